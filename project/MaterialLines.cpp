// Material-list lines and their price look-up.

#include "project/MaterialLines.h"

#include <QLocale>

#include "base/BaseMsg.h"
#include "catalog/BSBox.h"
#include "catalog/BranchKit.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorDevice.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PipeDiameter.h"
#include "catalog/Ventilation.h"
#include "db/DbObject.h"
#include "project/PriceLookup.h"
#include "project/Project.h"

namespace {

constexpr int kDiameterTable = 103;
// The catalogue table of centralized controllers (its class lives with the controls).
constexpr int kCentralControllerTable = 80;
constexpr int kMsgBranchSelectorUnit = 10157;
constexpr int kMsgBranchKit = 10158;
constexpr int kMsgHuxDevice = 10289;

// The shortest decimal text of a value with the program's decimal separator.
QString FloatToStr(double nValue) {
  // Uses the shortest digits that read back as the same double, so 12.7 gives "12.7" without a
  // tail of rounding digits, or "12,7" when the separator is a comma.
  QString sz = QString::number(nValue, 'g', QLocale::FloatingPointShortest);
  sz.replace(QLatin1Char('.'), TBaseMsg::DecimalSeparator());
  return sz;
}

// Two nulls count as the same, which lets lines without an auxiliary object match. Distinct
// objects match by table and ID only when the ID is above 0, so two separate records that both
// have ID 0 stay on separate lines.
bool SameObject(const CTDbObject* a, const CTDbObject* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->TableIndex() == b->TableIndex() && a->GetID() == b->GetID() && a->GetID() > 0;
}

}  // namespace

CTModelAndQty::CTModelAndQty(CTDbObject* pModel, bool bMustFree, double nQty)
    : v_qty(nQty), v_model(pModel), v_mustFreeModels(bMustFree) {}

CTModelAndQty::~CTModelAndQty() {
  // A line made without bMustFree only borrows its objects. The price entry is not freed in either
  // case.
  if (v_mustFreeModels) {
    delete v_model;
    delete v_auxObj;
  }
}

// Passing nullptr also settles the look-up: v_hasPrice turns false and GetPrice answers nullptr
// without searching.
void CTModelAndQty::SetPrice(CTDbObject* pPrice) {
  v_price = pPrice;
  v_hasPrice = pPrice != nullptr;
}

// v_hasPrice true with v_price null means not looked up yet. A hit is kept in v_price and a miss
// clears v_hasPrice, so in both cases the next call returns before the search.
CTDbObject* CTModelAndQty::GetPrice() {
  if (!v_hasPrice) return nullptr;
  if (v_price) return v_price;
  CTDbObject* found = nullptr;
  // A pipe of first size 9.5 is searched by the text "9.5", with the program's separator, and not
  // by its own record. Pipe definitions of other types fall through to the search for the model
  // itself.
  if (auto* pipe = dynamic_cast<Cls_PipeDefinition*>(v_model);
      pipe && pipe->GetType() == Cls_PipeDefinition::kTypePipe)
    found = SearchPrice(kDiameterTable, 0, FloatToStr(pipe->GetSize1()), true);
  else if (v_model)
    found = SearchPrice(v_model, false);
  if (found)
    v_price = found;
  else
    v_hasPrice = false;
  return found;
}

// A line without a model compares as an empty name and so sorts before the named ones.
bool CTModelAndQty::MAndQNameLT(CTObject* a, CTObject* b) {
  const auto* la = static_cast<CTModelAndQty*>(a);
  const auto* lb = static_cast<CTModelAndQty*>(b);
  const QString na = la->v_model ? la->v_model->GetName() : QString();
  const QString nb = lb->v_model ? lb->v_model->GetName() : QString();
  return na.compare(nb, Qt::CaseSensitive) < 0;
}

std::unique_ptr<ObjectList> CTModelAndQty::MAndQListFor(int nClsID) {
  auto res = std::make_unique<ObjectList>();
  CTBaseFactory* factory =
      CurrentProject ? CurrentProject->GetFactory() : CTDbObject::GetDefaultFactory();
  std::unique_ptr<ObjectList> records = CTDbObject::GetAllRecordsOf(nClsID, false, factory);
  for (CTDbObject* o : records->As<CTDbObject>()) res->Add(new CTModelAndQty(o, true, 0));
  // The new lines own the records from here on; the list only lets go of them.
  records->Clear();
  res->Sort(&CTModelAndQty::MAndQNameLT);
  return res;
}

CTModelAndQty* AddMaterialLine(ObjectList& pMatList, CTDbObject* pModel, bool bMustFree,
                               double nQty, int nSortOrder, CTDbObject* pAuxObj) {
  // The very objects first, then equal records (same table and id).
  CTModelAndQty* same = nullptr;
  // This pass covers the whole list before equality is tried, so an equal record further up cannot
  // take the quantity from the line that holds these very objects.
  for (CTModelAndQty* line : pMatList.As<CTModelAndQty>())
    if (line && line->v_model == pModel && line->v_auxObj == pAuxObj) {
      same = line;
      break;
    }
  if (!same)
    for (CTModelAndQty* line : pMatList.As<CTModelAndQty>())
      if (line && SameObject(line->v_model, pModel) && SameObject(line->v_auxObj, pAuxObj)) {
        same = line;
        break;
      }
  if (same) {
    same->v_qty += nQty;
    // The line keeps its own objects; passed copies that it does not hold are freed.
    if (bMustFree) {
      // With bMustFree the caller must not touch pModel or pAuxObj after a merge, only the
      // returned line. The comparison with pModel prevents a second delete when one object is
      // passed in both roles.
      if (pModel != same->v_model) delete pModel;
      if (pAuxObj != same->v_auxObj && pAuxObj != pModel) delete pAuxObj;
    }
    return same;
  }
  auto* line = new CTModelAndQty(pModel, bMustFree, nQty);
  line->v_sortOrder = nSortOrder;
  line->v_auxObj = pAuxObj;
  pMatList.Add(line);
  return line;
}

int MaterialCategoryOf(const CTDbObject* pObj, QString& szDescription) {
  szDescription.clear();
  if (!pObj) return MaterialCategory::Other(0);
  if (const auto* ou = dynamic_cast<const Cls_OutdoorUnit*>(pObj)) {
    szDescription =
        Cls_OutdoorDevice::Family2Str(ou->GetFamily()) + QLatin1Char(' ') + ou->GetSeries();
    return MaterialCategory::OutdoorUnits;
  }
  if (const auto* bs = dynamic_cast<const Cls_BSBox*>(pObj)) {
    szDescription =
        TBaseMsg::GetUnicodeString(kMsgBranchSelectorUnit) + QLatin1Char(' ') + bs->GetSeries();
    return MaterialCategory::BSBoxes;
  }
  if (const auto* iu = dynamic_cast<const Cls_IndoorUnit*>(pObj)) {
    szDescription = iu->GetFamily();
    if (Cls_IndFamily* fam = Cls_IndFamily::CachedIndFamily(szDescription))
      szDescription = fam->GetDescriptiveName();
    return MaterialCategory::IndoorUnits;
  }
  if (dynamic_cast<const Cls_Hux*>(pObj)) {
    szDescription = TBaseMsg::GetUnicodeString(kMsgHuxDevice);
    return MaterialCategory::HuxUnits;
  }
  if (dynamic_cast<const Cls_HeaderJoint*>(pObj)) {
    szDescription = TBaseMsg::GetUnicodeString(kMsgBranchKit);
    return MaterialCategory::BranchKits;
  }
  szDescription = pObj->GetDescription();
  // Controllers are recognised by table index alone: table 80 gives category 5, while an object of
  // table 103 that matched no class above gives 1000 + 103 = 1103.
  if (pObj->TableIndex() == kCentralControllerTable) return MaterialCategory::CentralControllers;
  return MaterialCategory::Other(pObj->TableIndex());
}

CTModelAndQty* AddToMaterialList(ObjectList& pMatList, CTDbObject* pModel, CTDbObject* pAuxObj,
                                 bool bMustFree, bool bSearchPrice, double nQty) {
  if (!pModel) return nullptr;
  const int before = pMatList.Count();
  CTModelAndQty* line = AddMaterialLine(pMatList, pModel, bMustFree, nQty, 0, pAuxObj);
  // An unchanged count means the quantity joined an existing line, which keeps its category,
  // description and price. Returning here is also necessary because the merge may have freed
  // pModel and pAuxObj, which the lines below read.
  if (pMatList.Count() == before) return line;
  line->v_sortOrder = MaterialCategoryOf(pAuxObj ? pAuxObj : pModel, line->v_description);
  // A search without a hit marks the line as having no price, so GetPrice will not search again.
  if (bSearchPrice) line->SetPrice(SearchPrice(pModel, false));
  return line;
}
