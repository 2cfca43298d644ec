#pragma once
// A line of a material list: a catalogue model, pipe definition or other object, how many of
// it (pieces, or metres of pipe) and, looked up once and remembered, its entry in the loaded
// price file. A material list is an ObjectList that owns its lines.

#include <QString>
#include <memory>

#include "db/ObjectList.h"

class CTDbObject;

// Categories of material lines (the sort order the reports group them by).
namespace MaterialCategory {
inline constexpr int OutdoorUnits = 0;
inline constexpr int BSBoxes = 1;
inline constexpr int IndoorUnits = 2;
inline constexpr int HuxUnits = 3;
inline constexpr int BranchKits = 4;
inline constexpr int CentralControllers = 5;
// Anything else: 1000 + the table index of its model.
inline constexpr int OtherBase = 1000;
inline constexpr int Other(int nTableIndex) { return OtherBase + nTableIndex; }
}  // namespace MaterialCategory

class CTModelAndQty : public CTObject {
public:
  // Sort order 0, no description, no auxiliary object, price not looked up yet.
  CTModelAndQty(CTDbObject* pModel, bool bMustFree, double nQty);
  ~CTModelAndQty() override;
  CTModelAndQty(const CTModelAndQty&) = delete;
  CTModelAndQty& operator=(const CTModelAndQty&) = delete;

  // nullptr marks the line as having no price.
  void SetPrice(CTDbObject* pPrice);
  // The price entry (it belongs to the price file), looked up at most once: a pipe sold by
  // length by its first size among the diameters, anything else as itself. nullptr when the
  // price file has none.
  CTDbObject* GetPrice();

  // a before b: a's model name is smaller than b's by ordinal, case-sensitive comparison.
  static bool MAndQNameLT(CTObject* a, CTObject* b);
  // One line of quantity 0 per record of the class in the current project's factory, each
  // owning its model, sorted by model name.
  static std::unique_ptr<ObjectList> MAndQListFor(int nClsID);

  int v_sortOrder = 0;
  double v_qty = 0;
  CTDbObject* v_model = nullptr;
  bool v_mustFreeModels = false;
  QString v_description;
  CTDbObject* v_auxObj = nullptr;
  CTDbObject* v_price = nullptr;
  bool v_hasPrice = true;
};

// Adds nQty of a model to a material list: to the line of the same model (class index and
// ID) and auxiliary object when there is one, else as a new line of the category. The list
// owns its lines; with bMustFree the model (and the auxiliary object) belong to the list, and
// one that joins an existing line is freed at once. Answers the line.
CTModelAndQty* AddMaterialLine(ObjectList& pMatList, CTDbObject* pModel, bool bMustFree,
                               double nQty, int nSortOrder, CTDbObject* pAuxObj = nullptr);

// Adds nQty of a model to a material list as AddMaterialLine does; a new line takes its
// category and description from the auxiliary object when there is one, else from the model
// (MaterialCategoryOf), and with bSearchPrice its price is looked up at once. Nothing for a
// null model. Answers the line (nullptr for a null model).
CTModelAndQty* AddToMaterialList(ObjectList& pMatList, CTDbObject* pModel, CTDbObject* pAuxObj,
                                 bool bMustFree, bool bSearchPrice, double nQty);
inline CTModelAndQty* AddToMaterialList(ObjectList& pMatList, CTDbObject* pModel, bool bMustFree,
                                        bool bSearchPrice, double nQty) {
  return AddToMaterialList(pMatList, pModel, nullptr, bMustFree, bSearchPrice, nQty);
}

// The category a material line of the object is listed under, with the text of its
// description column: outdoor units (family and series), BS boxes, indoor units (the family's
// descriptive name), Hux units, branch kits, centralized controllers, anything else by its
// table.
int MaterialCategoryOf(const CTDbObject* pObj, QString& szDescription);
