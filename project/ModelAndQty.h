#pragma once
// One line of a material list: a catalogue object (model or option) and its quantity. A
// material list is an ObjectList that owns its lines.
//
// Categories (v_sortOrder): 0 outdoor units, 1 BS boxes, 2 indoor units, 3 Hux units, 4
// branch kits, 5 centralized controllers, 1000 + table index for anything else.

#include <QString>

#include "db/ObjectList.h"

class CTDbObject;

class CTModelAndQty : public CTObject {
public:
  CTModelAndQty(CTDbObject* pModel, bool bMustFree, double nQty)
      : v_qty(nQty), v_model(pModel), v_mustFreeModels(bMustFree) {}
  ~CTModelAndQty() override;
  CTModelAndQty(const CTModelAndQty&) = delete;
  CTModelAndQty& operator=(const CTModelAndQty&) = delete;

  int v_sortOrder = 0;
  double v_qty = 0;
  CTDbObject* v_model = nullptr;
  bool v_mustFreeModels = false;
  QString v_description;
  CTDbObject* v_auxObj = nullptr;
  CTObject* v_price = nullptr;
  bool v_hasPrice = true;
};
