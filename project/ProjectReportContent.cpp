// The project's part of the report content: material lines and the hand-over of the outdoor
// tables to the reports.

#include <memory>

#include "project/MaterialLines.h"
#include "project/Project.h"
#include "project/ReportServices.h"
#include "project/WaterCooledProject.h"

// Passes the project's material lines and outdoor tables on to a free function and the report
// service, and skips the call when the target list, table or service is null. Both outdoor table
// methods first filter the systems through one helper, so the service gets a new list without the
// water-cooled ones.
void Cls_DuvProject::AddToMaterialList(ObjectList* pMatLst, CTDbObject* pModel,
                                       CTDbObject* pAuxObject, bool bMustFreeModels,
                                       bool bSearchPrice, double nQty) {
  if (pMatLst)
    ::AddToMaterialList(*pMatLst, pModel, pAuxObject, bMustFreeModels, bSearchPrice, nQty);
}

// The sequence number still moves on when nothing can be written: with no table or no service, 4
// becomes 5.
void Cls_DuvProject::AddAbbrevEntry(CTDocTable* pDocTab, int& nSeqNr, int nMsgID1, int nMsgID2) {
  IReportServices* s = ReportServices();
  if (pDocTab && s)
    s->AddAbbrevEntry(*pDocTab, nSeqNr, nMsgID1, nMsgID2);
  else
    ++nSeqNr;
}

namespace {

// A null input gives an empty list, not a null pointer, so callers may dereference the result
// directly.
std::unique_ptr<ObjectList> AirCooledSystemsOf(const ObjectList* pSystems) {
  auto lst = std::make_unique<ObjectList>();
  if (pSystems)
    for (CTDbObject* o : pSystems->As<CTDbObject>())
      if (o && !o->IsOfClass(Cls_DuvOutPlacementWaterCooled::kClassIndex)) lst->Add(o);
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
