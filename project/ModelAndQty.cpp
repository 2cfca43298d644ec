/*
 * Supplies the material-line functions only when project/MaterialLines.h does not exist; the
 * header included here then defines the macro tested below, and otherwise nothing in this file is
 * compiled.
 */
#include "project/ModelAndQty.h"

#ifdef TAMBER_MATERIAL_LINES_LEAST_FORM
#include "db/DbObject.h"

namespace {
bool Same(const CTDbObject* a, const CTDbObject* b) {
  return a == b || (a && b && a->TableIndex() == b->TableIndex() && a->GetID() == b->GetID());
}
}  // namespace

CTModelAndQty::CTModelAndQty(CTDbObject* pModel, bool bMustFree, double nQty)
    : v_qty(nQty), v_model(pModel), v_mustFreeModels(bMustFree) {}

CTModelAndQty::~CTModelAndQty() {
  if (v_mustFreeModels) {
    delete v_model;
    delete v_auxObj;
  }
}

CTModelAndQty* AddMaterialLine(ObjectList& pMatList, CTDbObject* pModel, bool bMustFree, double nQty, int nSortOrder,
                               CTDbObject* pAuxObj) {
  for (CTModelAndQty* l : pMatList.As<CTModelAndQty>())
    if (l && Same(l->v_model, pModel) && Same(l->v_auxObj, pAuxObj)) {
      l->v_qty += nQty;
      if (bMustFree) {
        // The line keeps the objects it already holds and only passed copies are freed, so callers
        // must go on with the returned line, not with pModel.
        if (l->v_model != pModel) delete pModel;
        if (l->v_auxObj != pAuxObj) delete pAuxObj;
      }
      return l;
    }
  auto* line = new CTModelAndQty(pModel, bMustFree, nQty);
  line->v_sortOrder = nSortOrder;
  line->v_auxObj = pAuxObj;
  pMatList.Add(line);
  return line;
}
#endif
