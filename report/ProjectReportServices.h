#pragma once
// The report content the project model hands to the reports (project/ReportServices.h):
// abbreviation rows and the outdoor tables of both kinds of system. RegisterProjectReportServices puts the
// reports' implementation in place; start-up calls it once.

#include "project/ReportServices.h"

class CTProjectReportServices : public IReportServices {
public:
  void AddAbbrevEntry(CTDocTable& pDocTab, int& nSeqNr, int nMsgID1, int nMsgID2) override;
  void FillDocTableForOutdoorReportPartWC(Cls_DuvProjectWaterCooled& pProject, CTDocTable& pDocTab,
                                          const ObjectList& pSystems) override;
  void FillDocTableForOutdoorAbbrevWC(Cls_DuvProjectWaterCooled& pProject, CTDocTable& pDocTab,
                                      const ObjectList& pSystems) override;
  void WriteStrainerNote(CTDocTable& pDocTab, CTDocOutput& pDocOut) override;
  void FillDocTableForOutdoorReportPartAC(Cls_DuvProject& pProject, CTDocTable& pDocTab,
                                          const ObjectList& pSystems) override;
  void FillDocTableForOutdoorAbbrevAC(Cls_DuvProject& pProject, CTDocTable& pDocTab,
                                      const ObjectList& pSystems) override;
};

// Registers the reports' services (one instance for the program's life).
void RegisterProjectReportServices();
