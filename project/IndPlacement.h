#pragma once
// The placement of an indoor unit, and the other indoor-side kinds derived from it: Hux and
// Rux ventilation units, Qel fresh-air units, Tovo expansion-valve kits, air curtains and
// hydroboxes. Every indoor-side placement belongs to a room, which holds its design
// conditions and requirements.

#include "project/DevicePlacement.h"

class Cls_DuvRoom;
class TAir;
class Cls_DuvProject;
class Cls_RuxPlacement;
class Cls_DuvOutPlacement;
class Cls_OutdoorUnit;
class Cls_IndoorUnit;

class Cls_DuvIndPlacement : public Cls_DuvDevicePlacement {
  TAMBER_DB_CLASS(Cls_DuvIndPlacement, Cls_DuvDevicePlacement, 175)

public:
  // Fields kept from older projects (the rooms hold the requirements now).
  TAMBER_DB_DOUBLE(CoolCapReqTotal, DuvIndPlacementFld::CoolCapReqTotal)
  TAMBER_DB_BOOLEAN(ManualSelect, DuvIndPlacementFld::ManualSelect)
  TAMBER_DB_DOUBLE(HeatIndoorRH, DuvIndPlacementFld::HeatIndoorRH)
  TAMBER_DB_DOUBLE(CoolCapReqTotalRevised, DuvIndPlacementFld::CoolCapReqTotalRevised)
  TAMBER_DB_DOUBLE(HeatIndoorTemp, DuvIndPlacementFld::HeatIndoorTemp)
  TAMBER_DB_DOUBLE(CoolIndoorTemp, DuvIndPlacementFld::CoolIndoorTemp)
  TAMBER_DB_DOUBLE(CoolCapReqSensible, DuvIndPlacementFld::CoolCapReqSensible)
  TAMBER_DB_DOUBLE(HeatCapReq, DuvIndPlacementFld::HeatCapReq)
  TAMBER_DB_DOUBLE(CoolIndoorRH, DuvIndPlacementFld::CoolIndoorRH)
  TAMBER_DB_BOOLEAN(UseDeviations, DuvIndPlacementFld::UseDeviations)
  // Current fields.
  TAMBER_DB_INTEGER(RemoteType, DuvIndPlacementFld::RemoteType)
  TAMBER_DB_INTEGER(IuSeqNr, DuvIndPlacementFld::IuSeqNr)
  TAMBER_DB_STRING(Family, DuvIndPlacementFld::Family)
  TAMBER_DB_BOOLEAN(TechCooling, DuvIndPlacementFld::TechCooling)
  TAMBER_DB_DOUBLE(SelectedCapIx, DuvIndPlacementFld::SelectedCapIx)
  TAMBER_DB_BOOLEAN(UsedForOperationalLoad, DuvIndPlacementFld::UsedForOperationalLoad)
  TAMBER_DB_BOOLEAN(HasGroupAddress, DuvIndPlacementFld::HasGroupAddress)
  TAMBER_DB_REFERENCE(DuvRoom, DuvIndPlacementFld::DuvRoom_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(DuvRoom, DuvIndPlacementFld::DuvRoom_CLS_REF)
  TAMBER_DB_REFERENCE(CalculatedDevice, DuvIndPlacementFld::IndoorDevice_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(CalculatedDevice, DuvIndPlacementFld::IndoorDevice_CLS_REF)
  TAMBER_DB_REFERENCE_AS(ControllingIndoor, DuvIndPlacementFld::DuvIndPlacement_CLS_REF,
                         Cls_DuvIndPlacement)
  TAMBER_DB_REFERENCE_DROP(ControllingIndoor, DuvIndPlacementFld::DuvIndPlacement_CLS_REF)
  TAMBER_DB_GETALL(ControlledIndoor, kClassIndex, DuvIndPlacementFld::DuvIndPlacement_CLS_REF)
  // The stored room reference with its class id range-checked (see GetParentRef).
  void GetRoomRef(int& nClsID, int& nObjID) const;

  // --- The room ---
  void SetRoom(Cls_DuvRoom* pRoom) { v_room = pRoom; }
  Cls_DuvRoom* GetRoom() const { return v_room; }
  double GetIUCoolIndoorTemp() const;
  double GetIUCoolIndoorRH() const;
  double GetIUCoolCapReqTotal() const;
  double GetIUCoolCapReqSensible() const;
  double GetIUHeatIndoorTemp() const;
  double GetIUHeatIndoorRH() const;
  double GetIUHeatCapReq() const;
  bool GetIUUseDeviations() const;
  // The setters write the room and check the new value (ValidateInputRanges).
  void SetIUCoolIndoorTemp(double n);
  void SetIUCoolIndoorRH(double n);
  void SetIUCoolCapReqTotal(double n);
  void SetIUCoolCapReqSensible(double n);
  void SetIUHeatIndoorTemp(double n);
  void SetIUHeatIndoorRH(double n);
  void SetIUHeatCapReq(double n);
  void SetIUUseDeviations(bool b);

  // --- Virtual operations of the indoor side ---
  virtual bool HasCapacity() const { return true; }
  virtual bool IsNolraIndoorUnit() const { return true; }
  virtual bool IsOtherVentilationDevice() const { return false; }
  virtual bool CanCool() const;
  virtual bool CanHeat() const;
  // The model's capacity index when the model is an indoor unit and the unit can cool
  // (bCooling) or heat; else 0. The system checks and the piping sum it.
  double GetTotalCapIxForChecks(bool bCooling) const override;
  virtual bool HasRemoteController(bool bRecalc);
  virtual bool OthersCanConnectToController() const { return true; }
  virtual bool HasRemoteSensor(bool bRecalc);
  virtual bool IsWiredRemoteController(const CTDbObject* pOption) const;
  virtual bool IsWirelessRemoteController(const CTDbObject* pOption) const;
  virtual bool IsRemoteSensor(const CTDbObject* pOption) const;
  virtual bool HasKMW384Option();
  virtual void SetIUManualSelect(bool b);
  virtual bool GetIUManualSelect() const;

  // --- Overrides ---
  QString GetDescriptiveName() const override;
  QString GetQualifier() const override;
  void Update() override;
  void Remove() override;
  bool Edit(QObject* AOwner, bool bReadOnly, void* pExtraData) override;
  QString UniqueNamePfx() const override;
  void RetrieveDevicePreferences() override;
  void StoreDevicePreferences() override;
  int NumberOfIndoors() const override { return 1; }
  void CollectInputProblems(CTInputProblems& problems) const override;

  // Sets the model; for an indoor unit whose capacity index differs from the stored one the
  // index is stored and the record written. While the model is held (below) both change in
  // memory only.
  void SetDeviceModel(CTDbObject* pModel);
  // The capacity rounds of a system's selection clear and set the model of every unit up to
  // five times per outdoor candidate. Between HoldModelWrites and WriteHeldModel the model
  // reference and the selected capacity index change in memory only; WriteHeldModel then
  // writes each of them once, and only when it differs from what this object held when the
  // hold began. Nothing else of the record is held.
  void HoldModelWrites();
  void WriteHeldModel();
  bool IsModelHeld() const { return v_modelHeld; }

  // --- Remote controllers ---
  QString GetRemoteControllerName() const;
  bool HasPexoBox(bool bRecalc);
  CTDbObject* GetUsedPexoBox();
  void SetSomeHavePexoBox(bool b) { v_someHavePexoBox = b; }
  // --- Diagram shapes (PlacementShapes.cpp) ---
  // The base's size, 8 wider while some indoor unit of the system has an expansion-valve box.
  void GetDiagramShapeDimensions(int& nW, int& nH, bool bForPiping) const override;
  // The picture with the placement's name, then the expansion-valve box mark in the 8 units
  // at the right.
  void DrawPipingDiagramShape(CTVirtualCanvas* pCanv, int nX, int nY, int nW, int nH, bool bText,
                              bool bChangeDrawingPrims) override;
  // Only for a unit with an expansion-valve box (the cached answer): a rectangle from (x, y)
  // to (x + 8, y + h), framed in the shape colour and filled with one third of it and two
  // thirds of the fill colour.
  void DrawPexoBoxMark(CTVirtualCanvas* pCanv, int nX, int nY, int nW, int nH,
                       bool bChangeDrawingPrims) const;
  // Counts the units sharing this unit's remote controller and the controller's maximum.
  void GatherConnectedRemoteControllers(int& nConnected, int& nMaxConnected);
  // The controls editor's change of the remote-controller arrangement; refusals are shown
  // in an error box and change nothing.
  void SetRemoteControllerType(QObject* pCaller, int nType, bool bAuto,
                               Cls_DuvIndPlacement* pConnDevice);

  // --- Requirements and capacity errors of the indoor selection (IndoorSelection.cpp) ---
  // The room's requirement raised by the project's tolerance t ((100 + t) / 100) when t is
  // above 0 or the room uses tolerances; 0 when the room has no cooling (heating).
  double GetDeviatedCoolCapReqTotal() const;
  double GetDeviatedCoolCapReqSensible() const;
  double GetDeviatedHeatCapReq() const;
  // The placement error (level 3) of a capacity look-up's error code in the mode; nothing
  // for code 0. Answers whether an error was set.
  bool SetCapacityCalcError(int nErrCode, bool bCooling);
  // The unit's share of its system's capacity (kW) with its model, at the system's total
  // index limited to the outdoor model's maximum and raised to its 100 % index (always that
  // with bAt100Percent); cooling is bounded by the model's own total capacity, and with
  // bTotal false is its sensible part. 0 without an indoor model, an outdoor system with a
  // model above (BS boxes skipped) or the mode, and 0 when the outdoor model has no 100 % row.
  double CalculateCapacity(bool bForCooling, bool bTotal, bool bInTableValues, int& nErrCode,
                           TAir* pAir, bool bAt100Percent);
  // The same at an outdoor temperature given by the caller (the report's discharge
  // temperatures ask for the heating capacity at a chosen ambient); the system's design
  // temperatures are neither read nor written.
  double CalculateCapacityAt(double nOutdoorTemp, bool bForCooling, bool bTotal,
                             bool bInTableValues, int& nErrCode, TAir* pAir, bool bAt100Percent);
  // The message of a capacity look-up's error code in the mode; 0 for code 0.
  static int CapacityCalcErrorMessage(int nErrCode, bool bCooling);

private:
  // nullptr: the project's design temperature of the unit's system.
  double CapacityAtOutdoor(const double* pOutdoorTemp, bool bForCooling, bool bTotal,
                           bool bInTableValues, int& nErrCode, TAir* pAir, bool bAt100Percent);

public:
  // Selects the model of the unit against the outdoor model of its system (or checks the
  // model chosen by hand) and sets the error state; pParentOU and pOutModel may be nullptr.
  // nTotCapIxCool/Heat: the system's totals of capacity index of the last round.
  virtual void CalculateIndoorDevice(Cls_DuvOutPlacement* pParentOU, Cls_OutdoorUnit* pOutModel,
                                     double nTotCapIxCool, double nTotCapIxHeat, TAir* pAir,
                                     bool bVerbose);
  // The capacity (kW) the unit asks of its outdoor unit in the mode: a ventilation device its
  // room's requirement, a unit chosen by hand its model's own capacity, an automatically
  // selected unit its room's requirement with the project's tolerance.
  double GetCapacityRequiredFromOutdoor(bool bCooling, bool bExplicitIndoors,
                                        TAir* pAir) const override;
  // The calculation log of the unit's capacity against the outdoor model at the totals given.
  void FillInVerboseStrings(TAir* pAir, Cls_OutdoorUnit* pOutModel, double nTotCapIxCool,
                            double nTotCapIxHeat);
  // The log lines of the model's connection-ratio and mixing limits.
  void FillInOtherConstraints();

  // --- Remote controllers (IndoorControllers.cpp) ---
  // Checks the unit's remote-controller arrangement after its model selection; nothing when
  // the placement already has an error.
  void ValidateControllers(Cls_DuvOutPlacement* pParentOU);

  void ResetCachedCoveredLoads() {
    v_cachedCapCoolTotal = v_cachedCapCoolSensible = v_cachedCapHeat = 0;
  }

  // In-memory values of the system calculation.
  CTDbObject* v_remControl = nullptr;  // an option of the factory cache
  CTDbObject* v_remSensor = nullptr;
  bool v_hasPexoBox = false;
  bool v_someHavePexoBox = false;
  double v_corrCool = 1.0;
  double v_corrHeat = 1.0;
  double v_eqLenBeforeSizeUp = 0.0;
  double v_eqLenAfterSizeUp = 0.0;
  double v_cachedCapCoolTotal = 0.0;
  double v_cachedCapCoolSensible = 0.0;
  double v_cachedCapHeat = 0.0;

protected:
  // The dialog the placement's Edit opens.
  virtual int EditDialogKind() const;
  // The first used option of the model (a catalogue option of the factory cache) that pTest
  // accepts; nullptr without model.
  CTDbObject* FindUsedOption(bool (Cls_DuvIndPlacement::*pTest)(const CTDbObject*) const);
  // The same for several tests from one reading of the used options: found[i] is the first
  // option that tests[i] accepts (nullptr for all without model).
  using UsedOptionTest = bool (Cls_DuvIndPlacement::*)(const CTDbObject*) const;
  void FindUsedOptions(const UsedOptionTest* tests, CTDbObject** found, int nTests);
  bool IsAnyRemoteController(const CTDbObject* pOption) const;
  bool IsKMW384(const CTDbObject* pOption) const;
  bool IsPexoBox(const CTDbObject* pOption) const;

private:
  // The steps of CalculateIndoorDevice (IndoorSelection.cpp) and what they share.
  struct SIndoorRun;
  struct SIndoorNeeds;
  // A model chosen by hand: a candidate for a placement without one, then the checks against
  // the outdoor model and its capacity look-ups. Answers whether the run ends there.
  bool CheckManualModel(const SIndoorRun& run);
  // The automatic selection: the room's requirements shared among its providers, the modes
  // the system's family refuses, the outdoor capacity and the first fitting candidate.
  // Answers whether the run ends there.
  bool SelectAutomaticModel(const SIndoorRun& run);
  void ShareRoomRequirements(const SIndoorRun& run, double& rs, double& rt, double& rh) const;
  // The smallest candidate that covers the needs (its covered capacities kept); nullptr with
  // the error of the last candidate's failure.
  Cls_IndoorUnit* FirstFittingCandidate(const SIndoorRun& run, const SIndoorNeeds& need);
  // A unit directly on a heat-recovery unit.
  void CheckDirectHeatRecoveryConnection(const SIndoorRun& run);

  Cls_DuvRoom* v_room = nullptr;
  // The held model (see HoldModelWrites): the model last set, and the reference and
  // selected capacity index the object had when the hold began.
  bool v_modelHeld = false;
  CTDbObject* v_heldModel = nullptr;
  int v_heldFromCls = 0;
  int v_heldFromObj = 0;
  double v_heldFromCapIx = 0;
};

// Heat-reclaim ventilation unit.
class Cls_DuvHuxPlacement : public Cls_DuvIndPlacement {
  TAMBER_DB_CLASS(Cls_DuvHuxPlacement, Cls_DuvIndPlacement, 227)
public:
  QString GetQualifier() const override;
  void RetrieveDevicePreferences() override {}
  void StoreDevicePreferences() override;
  bool HasCapacity() const override { return false; }
  bool IsNolraIndoorUnit() const override { return false; }
  bool OthersCanConnectToController() const override { return false; }
  bool IsWiredRemoteController(const CTDbObject* pOption) const override;
  bool IsWirelessRemoteController(const CTDbObject* pOption) const override;
  bool IsRemoteSensor(const CTDbObject*) const override { return false; }

protected:
  int EditDialogKind() const override;
};

// Ventilation unit with a refrigerant coil.
class Cls_DuvRuxPlacement : public Cls_DuvIndPlacement {
  TAMBER_DB_CLASS(Cls_DuvRuxPlacement, Cls_DuvIndPlacement, 228)
public:
  TAMBER_DB_REFERENCE(RuxPlacement, DuvRuxPlacementFld::RuxPlacement_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(RuxPlacement, DuvRuxPlacementFld::RuxPlacement_CLS_REF)
  QString GetQualifier() const override;
  void RetrieveDevicePreferences() override;
  void StoreDevicePreferences() override;
  bool HasCapacity() const override { return false; }
  bool IsOtherVentilationDevice() const override { return true; }
  bool OthersCanConnectToController() const override { return false; }

protected:
  int EditDialogKind() const override;
};

// Fresh-air treatment unit; the only kind whose remote controller others may share.
class Cls_DuvQelPlacement : public Cls_DuvRuxPlacement {
  TAMBER_DB_CLASS(Cls_DuvQelPlacement, Cls_DuvRuxPlacement, 256)
public:
  bool OthersCanConnectToController() const override { return true; }
};

// Expansion-valve kit for an air-handling unit.
class Cls_DuvTovoPlacement : public Cls_DuvIndPlacement {
  TAMBER_DB_CLASS(Cls_DuvTovoPlacement, Cls_DuvIndPlacement, 275)
public:
  void RetrieveDevicePreferences() override {}
  QString GetModelName(bool bForWiringDiagram) const override;
  bool HasCapacity() const override { return false; }
  bool IsOtherVentilationDevice() const override { return true; }
  bool OthersCanConnectToController() const override { return false; }

protected:
  int EditDialogKind() const override;
};

// Air curtain.
class Cls_DuvVelantPlacement : public Cls_DuvIndPlacement {
  TAMBER_DB_CLASS(Cls_DuvVelantPlacement, Cls_DuvIndPlacement, 277)
public:
  TAMBER_DB_DOUBLE(SelDoorWidth, DuvVelantPlacementFld::SelDoorWidth)
  TAMBER_DB_DOUBLE(SelDoorMinHeight, DuvVelantPlacementFld::SelDoorMinHeight)
  TAMBER_DB_STRING(SelColor, DuvVelantPlacementFld::SelColor)
  TAMBER_DB_BOOLEAN(SelHasController, DuvVelantPlacementFld::SelHasController)
  void RetrieveDevicePreferences() override {}
  double GetTotalCapIxForChecks(bool bCooling) const override;
  bool HasCapacity() const override { return false; }
  bool IsOtherVentilationDevice() const override { return true; }
  bool CanCool() const override { return false; }
  bool CanHeat() const override { return true; }
  bool OthersCanConnectToController() const override { return false; }

protected:
  int EditDialogKind() const override;
};

// Hydrobox (water module). Its Fld_HeatIndoorTemp holds the leaving water temperature.
class Cls_DuvHydroboxPlacement : public Cls_DuvIndPlacement {
  TAMBER_DB_CLASS(Cls_DuvHydroboxPlacement, Cls_DuvIndPlacement, 336)
public:
  double GetTotalCapIxForCapCalc(bool bCooling) const override;
  double GetTotalCapIxForChecks(bool bCooling) const override;
  bool HasCapacity() const override { return false; }
  bool IsOtherVentilationDevice() const override { return true; }
  bool CanCool() const override { return false; }
  bool CanHeat() const override { return true; }
  bool OthersCanConnectToController() const override { return false; }
  void CollectInputProblems(CTInputProblems& problems) const override;

protected:
  int EditDialogKind() const override;
};
