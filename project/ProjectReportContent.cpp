// The project's part of the report content: material lines and the hand-over of the outdoor
// tables to the reports.

#include <memory>

#include "base/BaseMsg.h"
#include "catalog/BSBox.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorDevice.h"
#include "db/BaseFactory.h"
#include "db/TableInfo.h"
#include "project/MaterialLines.h"
#include "project/PriceLookup.h"
#include "project/Project.h"
#include "project/ReportServices.h"

namespace {

constexpr int kBSBoxClass = 76;
constexpr int kCentralControllerClass = 80;
constexpr int kHeaderJointClass = 105;
constexpr int kIndoorUnitClass = 109;
constexpr int kOutdoorUnitClass = 119;
constexpr int kHuxClass = 144;
constexpr int kWaterCooledPlacementClass = 197;

constexpr int kMsgBranchSelectorUnit = 10157;
constexpr int kMsgBranchPipingKit = 10158;
constexpr int kMsgHuxDevice = 10289;

// Whether the object's table is nClsID or one derived from it.
bool IsOf(const CTDbObject* pObj, int nClsID) { return pObj && pObj->IsOfClass(nClsID); }

// The same stored record; objects that were never stored have no identity to compare.
bool SameRecord(const CTDbObject* a, const CTDbObject* b) {
  if (!a || !b) return a == b;
  return a->TableIndex() == b->TableIndex() && a->GetID() == b->GetID() && a->GetID() > 0;
}

// The category and description of a new line, decided on the auxiliary object when there is
// one, else on the model.
void Classify(const CTDbObject* pObj, int& nCategory, QString& szDescription) {
  if (IsOf(pObj, kOutdoorUnitClass)) {
    const auto* ou = dynamic_cast<const Cls_OutdoorDevice*>(pObj);
    nCategory = MaterialCategory::OutdoorUnits;
    if (ou)
      szDescription =
          Cls_OutdoorDevice::Family2Str(ou->GetFamily()) + QLatin1Char(' ') + ou->GetSeries();
  } else if (IsOf(pObj, kBSBoxClass)) {
    const auto* bs = dynamic_cast<const Cls_BSBox*>(pObj);
    nCategory = MaterialCategory::BSBoxes;
    szDescription = TBaseMsg::GetUnicodeString(kMsgBranchSelectorUnit) + QLatin1Char(' ') +
                    (bs ? bs->GetSeries() : QString());
  } else if (IsOf(pObj, kIndoorUnitClass)) {
    const auto* iu = dynamic_cast<const Cls_IndoorUnit*>(pObj);
    nCategory = MaterialCategory::IndoorUnits;
    szDescription = iu ? iu->GetFamily() : QString();
    if (Cls_IndFamily* fam = iu ? Cls_IndFamily::CachedIndFamily(szDescription) : nullptr)
      szDescription = fam->GetDescriptiveName();
  } else if (IsOf(pObj, kHuxClass)) {
    nCategory = MaterialCategory::HuxUnits;
    szDescription = TBaseMsg::GetUnicodeString(kMsgHuxDevice);
  } else if (IsOf(pObj, kHeaderJointClass)) {
    nCategory = MaterialCategory::BranchKits;
    szDescription = TBaseMsg::GetUnicodeString(kMsgBranchPipingKit);
  } else if (IsOf(pObj, kCentralControllerClass)) {
    nCategory = MaterialCategory::CentralControllers;
    szDescription = pObj->GetDescription();
  } else {
    nCategory = MaterialCategory::Other(pObj->TableIndex());
    szDescription = pObj->GetDescription();
  }
}

// The passed objects join a line: when they belong to the list they are freed, unless they
// are the line's own.
void FreeJoined(CTModelAndQty* pLine, CTDbObject* pModel, CTDbObject* pAuxObject, bool bMustFree) {
  if (!bMustFree) return;
  if (pModel != pLine->v_model) delete pModel;
  if (pAuxObject != pLine->v_auxObj) delete pAuxObject;
}

}  // namespace

void Cls_DuvProject::AddToMaterialList(ObjectList* pMatLst, CTDbObject* pModel,
                                       CTDbObject* pAuxObject, bool bMustFreeModels,
                                       bool bSearchPrice, double nQty) {
  if (!pMatLst || !pModel) return;
  for (CTModelAndQty* line : pMatLst->As<CTModelAndQty>()) {
    if (line && line->v_model == pModel && line->v_auxObj == pAuxObject) {
      line->v_qty += nQty;
      FreeJoined(line, pModel, pAuxObject, bMustFreeModels);
      return;
    }
  }
  for (CTModelAndQty* line : pMatLst->As<CTModelAndQty>()) {
    if (line && SameRecord(line->v_model, pModel) && SameRecord(line->v_auxObj, pAuxObject)) {
      line->v_qty += nQty;
      FreeJoined(line, pModel, pAuxObject, bMustFreeModels);
      return;
    }
  }
  auto line = std::make_unique<CTModelAndQty>(pModel, bMustFreeModels, nQty);
  line->v_auxObj = pAuxObject;
  Classify(pAuxObject ? pAuxObject : pModel, line->v_sortOrder, line->v_description);
  if (bSearchPrice) line->SetPrice(SearchPrice(pModel, false));
  pMatLst->Add(line.release());
}

void Cls_DuvProject::AddAbbrevEntry(CTDocTable* pDocTab, int& nSeqNr, int nMsgID1, int nMsgID2) {
  IReportServices* s = ReportServices();
  if (pDocTab && s)
    s->AddAbbrevEntry(*pDocTab, nSeqNr, nMsgID1, nMsgID2);
  else
    ++nSeqNr;
}

namespace {

std::unique_ptr<ObjectList> AirCooledSystemsOf(const ObjectList* pSystems) {
  auto lst = std::make_unique<ObjectList>();
  if (pSystems)
    for (CTDbObject* o : pSystems->As<CTDbObject>())
      if (o && !o->IsOfClass(kWaterCooledPlacementClass)) lst->Add(o);
  return lst;
}

}  // namespace

void Cls_DuvProject::FillDocTableForOutdoorReportPart1(CTDocTable* pDocTab,
                                                       const ObjectList* pSystems) {
  IReportServices* s = ReportServices();
  if (!pDocTab || !s) return;
  s->FillDocTableForOutdoorReportPartAC(*this, *pDocTab, *AirCooledSystemsOf(pSystems));
}

void Cls_DuvProject::FillDocTableForOutdoorAbbrev(CTDocTable* pDocTab, const ObjectList* pSystems) {
  IReportServices* s = ReportServices();
  if (!pDocTab || !s) return;
  s->FillDocTableForOutdoorAbbrevAC(*this, *pDocTab, *AirCooledSystemsOf(pSystems));
}
