#pragma once
// The report content the project model asks for: the document tables belong to the reports,
// above the model. The reports register their implementation here at start-up
// (SetReportServices); until then every request leaves the table as it is.

class CTDocTable;
class CTDocOutput;
class ObjectList;
class Cls_DuvProject;
class Cls_DuvProjectWaterCooled;

class IReportServices {
public:
  virtual ~IReportServices() = default;
  // Row nSeqNr of a two-column abbreviation table: the text of nMsgID1 in the first column,
  // of nMsgID2 in the second (a message number 0 leaves its cell empty); nSeqNr advances.
  virtual void AddAbbrevEntry(CTDocTable& pDocTab, int& nSeqNr, int nMsgID1, int nMsgID2) = 0;
  // The water-side outdoor table and its abbreviations over the water-cooled systems of
  // pSystems (other entries are skipped).
  virtual void FillDocTableForOutdoorReportPartWC(Cls_DuvProjectWaterCooled& pProject,
                                                  CTDocTable& pDocTab,
                                                  const ObjectList& pSystems) = 0;
  virtual void FillDocTableForOutdoorAbbrevWC(Cls_DuvProjectWaterCooled& pProject,
                                              CTDocTable& pDocTab, const ObjectList& pSystems) = 0;
  // The note under a water-cooled system's piping diagram that no strainer option is chosen
  // (a field-supplied strainer is needed), then an empty line; pDocTab is re-dimensioned.
  virtual void WriteStrainerNote(CTDocTable& pDocTab, CTDocOutput& pDocOut) = 0;
  // The air-cooled outdoor table and its abbreviations over the systems given (all of them
  // air-cooled). Reports that do not lay them out leave the table as it is.
  virtual void FillDocTableForOutdoorReportPartAC(Cls_DuvProject& pProject, CTDocTable& pDocTab,
                                                  const ObjectList& pSystems);
  virtual void FillDocTableForOutdoorAbbrevAC(Cls_DuvProject& pProject, CTDocTable& pDocTab,
                                              const ObjectList& pSystems);
};

// The registered services (borrowed; nullptr clears), answering the previous ones.
IReportServices* SetReportServices(IReportServices* pServices);
// The registered services, nullptr when none.
IReportServices* ReportServices();
