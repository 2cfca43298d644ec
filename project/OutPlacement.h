#pragma once
// One refrigerant system: the placement of an outdoor unit, the root below which the indoor
// units, BS boxes and branch joints of the system hang. It keeps the system's design
// conditions and selection settings and, in memory, its piping node tree.

#include "project/DevicePlacement.h"

class Cls_DuvIndPlacement;
class Cls_DuvBSBPlacement;
class Cls_OutdoorUnit;
class TAir;
class IMessageList;
class CTDocTable;
class CTDocOutput;
struct CTSystemCalcState;
struct CTManualLengthResults;

class Cls_DuvOutPlacement : public Cls_DuvDevicePlacement {
  TAMBER_DB_CLASS(Cls_DuvOutPlacement, Cls_DuvDevicePlacement, 176)

public:
  ~Cls_DuvOutPlacement() override;
  const Cls_DuvOutPlacement* AsOutPlacement() const override { return this; }

  TAMBER_DB_DOUBLE(PipingHeightDiff, DuvOutPlacementFld::PipingHeightDiff)
  TAMBER_DB_DOUBLE(HeatOutdoorRH, DuvOutPlacementFld::HeatOutdoorRH)
  TAMBER_DB_DOUBLE(DistBranchToIndoors, DuvOutPlacementFld::DistBranchToIndoors)
  TAMBER_DB_DOUBLE(HeatOutdoorTemp, DuvOutPlacementFld::HeatOutdoorTemp)
  TAMBER_DB_DOUBLE(SelCombination, DuvOutPlacementFld::SelCombination)
  TAMBER_DB_INTEGER(Family, DuvOutPlacementFld::Family)
  TAMBER_DB_DOUBLE(PipingLength, DuvOutPlacementFld::PipingLength)
  TAMBER_DB_DOUBLE(CoolOutdoorRH, DuvOutPlacementFld::CoolOutdoorRH)
  TAMBER_DB_DOUBLE(CoolOutdoorTemp, DuvOutPlacementFld::CoolOutdoorTemp)
  TAMBER_DB_DOUBLE(DistToFuncUnit, DuvOutPlacementFld::DistToFuncUnit)
  TAMBER_DB_DOUBLE(SysLoadCooling, DuvOutPlacementFld::SysLoadCooling)
  TAMBER_DB_DOUBLE(SysLoadHeating, DuvOutPlacementFld::SysLoadHeating)
  TAMBER_DB_DOUBLE(SysLoadPercCooling, DuvOutPlacementFld::SysLoadPercCooling)
  TAMBER_DB_DOUBLE(SysLoadPercHeating, DuvOutPlacementFld::SysLoadPercHeating)
  TAMBER_DB_INTEGER(SysLoadMethodHeating, DuvOutPlacementFld::SysLoadMethodHeating)
  TAMBER_DB_INTEGER(SysLoadMethodCooling, DuvOutPlacementFld::SysLoadMethodCooling)
  TAMBER_DB_INTEGER(SubClass, DuvOutPlacementFld::SubClass)
  TAMBER_DB_INTEGER(MaxNbOfJRW, DuvOutPlacementFld::MaxNbOfJRW)
  TAMBER_DB_BOOLEAN(UseHeaders, DuvOutPlacementFld::UseHeaders)
  TAMBER_DB_BOOLEAN(MurlenManualIndoors, DuvOutPlacementFld::MurlenManualIndoors)
  TAMBER_DB_DOUBLE(EvaporatingTemp, DuvOutPlacementFld::EvaporatingTemp)
  TAMBER_DB_REFERENCE(DuvRoom, DuvOutPlacementFld::DuvRoom_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(DuvRoom, DuvOutPlacementFld::DuvRoom_CLS_REF)
  TAMBER_DB_GETALL(DuvPipingNode, ClassIndex::DuvPipingNode, 10)
  TAMBER_DB_GETALL(OUNotAllowed, 22, OUNotAllowedFld::DuvOutPlacement_CLS_REF)
  TAMBER_DB_GETTHE(CenCoOutdoorInGroup, ClassIndex::CenCoOutdoorInGroup, 5)
  // The manual-lengths flag (stored as Fld_Locked).
  bool GetManualLengths() const { return GetBooleanValue(DuvOutPlacementFld::Locked); }
  void SetManualLengths(bool b) { SetBooleanValue(DuvOutPlacementFld::Locked, b); }

  // --- Overrides ---
  QString GetDescriptiveName() const override;
  QString GetQualifier() const override;
  bool Edit(QObject* AOwner, bool bReadOnly, void* pExtraData) override;
  QString UniqueNamePfx() const override;
  void RetrieveDevicePreferences() override;
  void StoreDevicePreferences() override;
  void CollectInputProblems(CTInputProblems& problems) const override;
  bool DesignConditionsUsable() const;
  // The base's used options; for an outdoor unit the large-height-difference options (type
  // 4) follow the height difference: all the model offers when the difference exceeds the
  // model's main-pipe size-up limit and the model can size the main pipe up, none otherwise.
  std::unique_ptr<ObjectList> GetUsedOptions(CTDbObject* pModel, bool bAddRequired,
                                             bool bAddPreferred) override;
  // A new list of the used options that are large-height-difference options.
  std::unique_ptr<ObjectList> GetSelectedLargeHeightDiffOptions();

  // False when nothing is connected; else whether the worst error level of the system (a
  // placement that needs a model and has none counts 3; warnings never) is at most the given one.
  bool SystemOK(int nForErrorLevel) const;
  // The connection ratio up to which the system may be loaded: the selected combination, with
  // a model at most the model's maximum combination; the second form for a given outdoor model
  // (nullptr: none), as the selection tries each candidate.
  double GetUsedMaxCombination();
  double GetUsedMaxCombination(Cls_OutdoorUnit* pModel) const;
  // The largest equivalent length before size-up over the system's indoor placements (their
  // values of the last system calculation), in metres; 0 when there are none.
  double CalculateMaxEqLenBeforeSizeUp();

  // --- Selection of the system's models (OutdoorSelection.cpp) ---
  // Recalculates the system: the smallest fitting outdoor model of pAllOutModels, the indoor
  // models against it, pipe size-up and length corrections, the BS boxes and the system
  // checks, each of which may set an error state. pLvwPipErrors (nullptr: none) gets the
  // piping errors; bVerbose fills the piping nodes' verbose strings.
  virtual void CalculateOutdoorDevice(ObjectList* pAllOutModels, IMessageList* pLvwPipErrors,
                                      bool bVerbose);
  // Recalculates verbosely and lists the calculation details of one piping node.
  virtual void ListCalculationDetails(ObjectList* pAllOutModels, CTDbObject* pSelRef,
                                      IMessageList* pLvwDetails);
  // The state of one run of CalculateOutdoorDevice (OutdoorSelection.cpp).
  struct SSelectionRun;
  // The first candidate of the run that carries the indoor list (pass 1 also with indoor
  // units that find no model); nullptr when none does.
  Cls_OutdoorUnit* SelectOutdoorModel(int nPass, SSelectionRun& run);
  // The steps of one run, in their order.
  // The candidate models: of the system's kind, refrigerant, family, series and group, not
  // excluded by the project, smallest 100 % index first; and the running minimum ratio.
  void CollectOutdoorCandidates(ObjectList* pAllOutModels, SSelectionRun& run);
  // The main length and every indoor unit's equivalent length before size-up.
  void LengthsBeforeSelection(ObjectList* pNodes, SSelectionRun& run);
  // Both passes of the selection with the units' model writes held; without a model the
  // automatically selected units lose theirs.
  Cls_OutdoorUnit* SelectModels(SSelectionRun& run);
  // A candidate's lengths with its function unit, and whether its main pipe is sized up.
  struct SCandidateLengths {
    double le = 0;  // the system's equivalent length
    double lm = 0;  // the main length
    double fu = 0;  // the function unit's equivalent length
    bool mainSizedUp = false;
  };
  // The size-up messages and marks of the main and intermediate pipes for a candidate.
  void SizeUpPipesFor(Cls_OutdoorUnit* pCand, SSelectionRun& run, SCandidateLengths& len);
  // Every indoor unit's length after size-up and its capacity corrections for the candidate.
  void ApplyLengthCorrections(Cls_OutdoorUnit* pCand, SSelectionRun& run,
                              const SCandidateLengths& len);
  // The rounds of indoor selection against candidate nCandidate of the run; true when the
  // candidate carries the indoor list.
  bool RunCapacityRounds(Cls_OutdoorUnit* pCand, size_t nCandidate, int nPass, SSelectionRun& run);
  // The chosen model's comfort ratio, numbers of indoor units, minimum ratio and height
  // difference.
  void CheckModelLimits(Cls_OutdoorUnit* pModel, const CTSystemCalcState& st);
  // The lengths against the model: those entered on the diagram, or the system's own.
  void CheckLengths(Cls_OutdoorUnit* pModel, const CTSystemCalcState& st,
                    IMessageList* pLvwPipErrors, bool bManualLengths,
                    CTManualLengthResults& lengths);
  // Joints and headers of the tree without a kit.
  void CheckMissingKits(IMessageList* pLvwPipErrors);
  // Adds the indoor units and other ventilation devices below pPlac to pIndoors, in
  // connection order; heat-reclaim ventilation units are calculated on their own instead.
  // True when anything was added.
  bool CalculateConnectedIndoors(Cls_DuvDevicePlacement* pPlac, ObjectList& pIndoors);

  // --- Checks of the system after its model is chosen (SystemChecks.cpp) ---
  // Calculates the BS boxes below the system (also without a model) and checks the number of
  // close piping kits.
  void CheckClosePipingKits(const CTSystemCalcState& st);
  void CheckVentilationAllowed(const CTSystemCalcState& st);
  void CheckCoolingOnlyRatio(const CTSystemCalcState& st);
  void CheckVentilationMix(const CTSystemCalcState& st);
  void CheckConnectionRatios(const CTSystemCalcState& st);
  void CheckTechnicalCooling(const CTSystemCalcState& st);
  // The verbose detail lines of the system on its top piping node; pLengths: the results of
  // the manual-length validation (nullptr without manual lengths).
  void ListSystemDetails(const CTSystemCalcState& st, const CTManualLengthResults* pLengths);
  // Depth first below pPlac: every BS box placement (ports included) has its error cleared and
  // its model calculated with the system's model; a single box must hang below a joint or a
  // header (10379); the empty ports of combined boxes are counted into nOpenPorts; with
  // verbose output the boxes' details are listed. Nothing below a box is visited.
  void CalculateBSBoxes(Cls_DuvDevicePlacement* pPlac, const CTSystemCalcState& st,
                        int& nOpenPorts);
  // The verbose detail lines of a BS box on its piping node (and on its ports' nodes).
  void ListBSBoxDetails(Cls_DuvBSBPlacement* pBox);

  // --- Manual piping lengths (ManualLengths.cpp) ---
  bool HasAnyManualPipingLengthsFilledIn(bool bManual);
  bool HasAllPipingLengthsFilledIn(bool bManual);
  // Validates the lengths entered on the piping diagram against the model's limits; true
  // when no limit is exceeded and no length is missing.
  bool ValidateManualLengths(IMessageList* pLvw, CTManualLengthResults& results, bool bVerbose);
  // The additional refrigerant charge in kg, never negative; 0 without a model.
  double CalculateExtraCharge();
  // The largest equivalent length after size-up over the system's indoor placements.
  double CalculateMaxEqLenExact();

  // --- Capacities and power input of the system (OutdoorCapacity.cpp) ---
  // Capacities in kW, temperatures in degrees Celsius; every operation answers 0 without a
  // model. The outdoor temperature is always passed in: the "...At" forms take it from the
  // caller and are what a water-cooled system overrides; the plain forms use the project's
  // design temperature of this system. The stored design temperatures are never written.
  // Cooling: the model's used cooling capacity at the evaporating temperature, the indoor
  // dry bulb and humidity (pAir gives the wet bulb; nullptr: the dry bulb stands for it) and
  // the larger of nTotCapIndex and the model's 100 % index.
  virtual double CoolingCapacityAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp, double nIndoorTemp,
                                   double nIndoorRH, TAir* pAir, double nTotCapIndex,
                                   bool bInTableValues, int& nErrCode);
  virtual double HeatingCapacityAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp, double nIndoorTemp,
                                   double nTotCapIndex, bool bInTableValues, int& nErrCode);
  // Power input at nTotCapIndex as given (not raised to the 100 % index).
  virtual double CoolingPIAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp, double nIndoorTemp,
                             double nIndoorRH, TAir* pAir, double nTotCapIndex);
  virtual double CoolingPIForCapAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp, double nIndoorTemp,
                                   double nIndoorRH, TAir* pAir, double nCapUsed);
  virtual double HeatingPIAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp, double nIndoorTemp,
                             double nTotCapIndex);
  virtual double HeatingPIForCapAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp, double nIndoorTemp,
                                   double nCapUsed);
  double CoolingCapacity(Cls_OutdoorUnit* pModel, double nIndoorTemp, double nIndoorRH, TAir* pAir,
                         double nTotCapIndex, bool bInTableValues, int& nErrCode);
  double HeatingCapacity(Cls_OutdoorUnit* pModel, double nIndoorTemp, double nTotCapIndex,
                         bool bInTableValues, int& nErrCode);
  double CoolingPI(Cls_OutdoorUnit* pModel, double nIndoorTemp, double nIndoorRH, TAir* pAir,
                   double nTotCapIndex);
  double CoolingPIForCap(Cls_OutdoorUnit* pModel, double nIndoorTemp, double nIndoorRH, TAir* pAir,
                         double nCapUsed);
  double HeatingPI(Cls_OutdoorUnit* pModel, double nIndoorTemp, double nIndoorRH, TAir* pAir,
                   double nTotCapIndex);
  double HeatingPIForCap(Cls_OutdoorUnit* pModel, double nIndoorTemp, double nIndoorRH, TAir* pAir,
                         double nCapUsed);
  // The mixing limit of an indoor model in percent; 2147483647 without a model.
  virtual double MaxMixAirPercentageOf(const CTDbObject* pIndoorModel) const;
  // The project's design temperatures of this system (the stored ones without a project).
  double DesignOutdoorTemp(bool bCooling) const;

  // The load on the outdoor unit: the system's total capacity index for capacity calculation
  // and the indoor temperature and humidity weighted by the capacity index of the indoor
  // units that contribute in that mode (the preference room defaults when none does).
  void ConfigurationForCapCalc(bool bCooling, double& nTotCapIndex, double& nWeightedIndoorTemp,
                               double& nWeightedIndoorRH) const;
  // The system's capacity and power input with pModel at an outdoor temperature: with the
  // system's configuration, at the model's 100 % index, or at the model's nominal conditions.
  // 0 without a model, for heating of a cooling-only system and cooling of a heating-only one.
  double CalculateCapacity(Cls_OutdoorUnit* pModel, double nOutdoorTemp, bool bForCooling,
                           bool bInTableValues);
  double CalculateCapacity100(Cls_OutdoorUnit* pModel, double nOutdoorTemp, bool bForCooling);
  double CalculateNominalCapacity100(Cls_OutdoorUnit* pModel, bool bForCooling);
  double CalculatePI(Cls_OutdoorUnit* pModel, double nOutdoorTemp, bool bForCooling);
  double CalculatePI100(Cls_OutdoorUnit* pModel, double nOutdoorTemp, bool bForCooling);
  double CalculateNominalPI100(Cls_OutdoorUnit* pModel, bool bForCooling);

  // --- Diagram shapes (PlacementShapes.cpp) ---
  // The column pitch of the piping diagram: 254 when some indoor unit has an expansion-valve
  // box (drawn beside the unit), else 246.
  static int GetColumnPitch(bool bSomeHavePexoBox) { return bSomeHavePexoBox ? 254 : 246; }
  // The number of modules of the model (1 for a single unit or without model).
  int GetNbOutdoorModules() const;
  // Piping: 76 x 114 for a single unit, (82 n - 6) x 174 for n modules.
  void GetOutdoorShapeSize(int& nW, int& nH) const;
  // Piping as GetOutdoorShapeSize; wiring 76 x 42, or 76 x (48 n + 24) for n modules.
  void GetDiagramShapeDimensions(int& nW, int& nH, bool bForPiping) const override;
  // A single unit: its picture with the labels on top. Several modules: the system's labels
  // and each module's picture with its model label; the module pipes belong to the piping
  // drawing, which knows the lines of the system's pipe.
  void DrawPipingDiagramShape(CTVirtualCanvas* pCanv, int nX, int nY, int nW, int nH, bool bText,
                              bool bChangeDrawingPrims) override;

  // What the report writes under the system's piping diagram, after the diagram itself. The
  // plain system adds nothing; the reports pass the table they reuse and their writer.
  virtual void AddPipingDiagramExtraInfo(CTDocTable* pDocTab, CTDocOutput* pDocOut) {
    (void)pDocTab;
    (void)pDocOut;
  }

  // --- The piping services (PipingServices.h) ---
  void ConnectDevice(Cls_DuvDevicePlacement* pDev, Cls_DuvDevicePlacement* pParent,
                     Cls_DuvDevicePlacement* pBeforeSibling);
  void DisconnectDevice(Cls_DuvDevicePlacement* pDev);
  void ClearPiping();
  ObjectList* GetPipingNodes();
  CTDbObject* GetTopPipingNode();
  CTDbObject* FindPipingNodeReferringTo(int nClsID, int nObjID);
  std::unique_ptr<ObjectList> GetAllIUInSequence();
  Cls_DuvIndPlacement* GetNextIUWithRemCo(Cls_DuvIndPlacement* pIU);
  Cls_DuvIndPlacement* GetPrevIUWithRemCo(Cls_DuvIndPlacement* pIU);

  // The device-tree part of connecting: pDev leaves the connected list of its previous
  // in-memory parent, gets pParent as in-memory parent and stored parent reference (written),
  // is inserted into pParent's connected list in front of pBeforeSibling (appended when it is
  // nullptr or not a child of pParent), and pParent's subtree is renumbered.
  static void LinkIntoDeviceTree(Cls_DuvDevicePlacement* pDev, Cls_DuvDevicePlacement* pParent,
                                 Cls_DuvDevicePlacement* pBeforeSibling);

  // In-memory piping state, kept by the piping services.
  ObjectList* v_pipingNodes = nullptr;  // owned with its nodes; nullptr until loaded
  CTDbObject* v_topPipingNode = nullptr;
  QStringList v_pipingMessages;
  CTDbObject* v_functionUnit = nullptr;
  int v_wiringDiagramW = 0;
  int v_wiringDiagramH = 0;
  int v_nbOfAddressedIndoorsForCC = 0;
  int v_totalNbOfIndoorsForCC = 0;
};
