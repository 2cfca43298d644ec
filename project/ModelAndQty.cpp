#include "project/ModelAndQty.h"

#include "db/DbObject.h"

CTModelAndQty::~CTModelAndQty() {
  if (v_mustFreeModels) {
    delete v_model;
    delete v_auxObj;
  }
}
