/*
 * Keeps one borrowed pointer to the registered report services for the whole program; setting it
 * hands back the previous one so a caller can restore it, and the air-cooled tables default to
 * doing nothing.
 */
#include "project/ReportServices.h"

namespace {
IReportServices* s_services = nullptr;
}  // namespace

void IReportServices::FillDocTableForOutdoorReportPartAC(Cls_DuvProject&, CTDocTable&,
                                                         const ObjectList&) {}
void IReportServices::FillDocTableForOutdoorAbbrevAC(Cls_DuvProject&, CTDocTable&,
                                                     const ObjectList&) {}

IReportServices* SetReportServices(IReportServices* pServices) {
  IReportServices* previous = s_services;
  s_services = pServices;
  return previous;
}

IReportServices* ReportServices() { return s_services; }
