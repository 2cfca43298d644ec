#pragma once
// The material-list line the controls add their controllers with.
//
// The project model's material lines (project/MaterialLines.h) are used where they are
// built. Until then this header carries the least of them that the controls need, with the
// same names, so the real ones replace it without a change to their callers.

#if __has_include("project/MaterialLines.h")
#include "project/MaterialLines.h"
#else
#define TAMBER_MATERIAL_LINES_LEAST_FORM 1

#include <QString>

#include "db/ObjectList.h"

class CTDbObject;

namespace MaterialCategory {
inline constexpr int OutdoorUnits = 0;
inline constexpr int BSBoxes = 1;
inline constexpr int IndoorUnits = 2;
inline constexpr int HuxUnits = 3;
inline constexpr int BranchKits = 4;
inline constexpr int CentralControllers = 5;
inline constexpr int OtherBase = 1000;
inline constexpr int Other(int nTableIndex) { return OtherBase + nTableIndex; }
}  // namespace MaterialCategory

class CTModelAndQty : public CTObject {
public:
  CTModelAndQty(CTDbObject* pModel, bool bMustFree, double nQty);
  ~CTModelAndQty() override;
  CTModelAndQty(const CTModelAndQty&) = delete;
  CTModelAndQty& operator=(const CTModelAndQty&) = delete;

  int v_sortOrder = 0;
  double v_qty = 0;
  CTDbObject* v_model = nullptr;
  bool v_mustFreeModels = false;
  QString v_description;
  CTDbObject* v_auxObj = nullptr;
  CTDbObject* v_price = nullptr;
  bool v_hasPrice = true;
};

// Adds nQty of a model to the line of the same model and auxiliary object, else as a new
// line of the category; answers the line.
CTModelAndQty* AddMaterialLine(ObjectList& pMatList, CTDbObject* pModel, bool bMustFree, double nQty, int nSortOrder,
                               CTDbObject* pAuxObj = nullptr);
#endif
