#pragma once
// Water-cooled projects and their systems. The condensers of a water-cooled system exchange
// heat with a water circuit instead of outside air: the project holds the water side all its
// systems share (glycol and its percentage, entering water temperatures), each system its
// water flow rate per module. Capacities, power inputs and leaving water temperatures come
// from the unit's water-flow tables, corrected for the project's glycol.

#include "project/OutPlacement.h"
#include "project/Project.h"

class Cls_DeviceOption;
class Cls_OutdoorUnitWaterCooled;
class Cls_DuvOutPlacementWaterCooled;

class Cls_DuvProjectWaterCooled : public Cls_DuvProject {
  TAMBER_DB_CLASS(Cls_DuvProjectWaterCooled, Cls_DuvProject, 196)

public:
  TAMBER_DB_DOUBLE(GlycolPercentage, DuvProjectWaterCooledFld::GlycolPercentage)
  TAMBER_DB_DOUBLE(CoolInletWaterTemp, DuvProjectWaterCooledFld::CoolInletWaterTemp)
  TAMBER_DB_DOUBLE(HeatInletWaterTemp, DuvProjectWaterCooledFld::HeatInletWaterTemp)

  // The project's preferences, then the entering water temperatures, the glycol percentage
  // and the glycol of new water-cooled projects.
  void RetrievePreferences() override;
  void StorePreferences() override;
  int GetDefaultOutPlacementClassID() const override;
  // A field-supplied strainer for every module of each water-cooled system (of pSystems;
  // nullptr: all) that has a model and no strainer option; all of them on one line.
  void AddAdditionalMaterial(const ObjectList* pSystems, ObjectList* pMatLst) const override;
  // The outdoor tables of a water-cooled project show the water side.
  void FillDocTableForOutdoorReportPart1(CTDocTable* pDocTab, const ObjectList* pSystems) override;
  void FillDocTableForOutdoorAbbrev(CTDocTable* pDocTab, const ObjectList* pSystems) override;

  // The water-cooled systems of pSystems (nullptr: none), in their order; a new list that
  // owns nothing.
  static std::unique_ptr<ObjectList> WaterCooledSystemsOf(const ObjectList* pSystems);
  // The current project when it is a water-cooled one; nullptr otherwise.
  static Cls_DuvProjectWaterCooled* Current();
};

class Cls_DuvOutPlacementWaterCooled : public Cls_DuvOutPlacement {
  TAMBER_DB_CLASS(Cls_DuvOutPlacementWaterCooled, Cls_DuvOutPlacement, 197)

public:
  // Water flow rate per outdoor module, l/min.
  TAMBER_DB_DOUBLE(Wfr, DuvOutPlacementWaterCooledFld::Wfr)
  TAMBER_DB_BOOLEAN(ModulesAreStacked, DuvOutPlacementWaterCooledFld::ModulesAreStacked)

  void RetrieveDevicePreferences() override;
  void StoreDevicePreferences() override;

  // The outdoor system's selection and checks, then the water side: the entering water
  // against the fresh-air units' limit and, for a geothermal system, its piping limits.
  void CalculateOutdoorDevice(ObjectList* pAllOutModels, IMessageList* pLvwPipErrors,
                              bool bVerbose) override;
  // Error 15 (level 3) when the project's cooling entering water is warmer than the lowest
  // maximum entering water temperature of the fresh-air units (Qel) below the system. True
  // when the check set the error.
  // The water-side checks that follow the air-side calculation: the fresh-air units' inlet
  // limit, then the geothermal limits; nothing when the system already has an error.
  void CheckWaterSide();
  bool CheckMaxInletWaterTemp();
  // The piping limits of a geothermal system with a height difference, against the largest
  // equivalent length nMaxEqLen: 10390 when the height allows no piping at the cooling
  // entering water temperature, 10391 when the length exceeds the allowed one (level 2).
  // True when the check set an error.
  bool CheckGeothermalLimits(double nMaxEqLen);

  // The water side of the capacity and power look-ups. The outdoor temperature plays no part:
  // the unit is judged at the project's entering water temperature for the mode and the
  // system's flow rate, and the result is corrected for the project's glycol.
  double CoolingCapacityAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp, double nIndoorTemp,
                           double nIndoorRH, TAir* pAir, double nTotCapIndex, bool bInTableValues,
                           int& nErrCode) override;
  double HeatingCapacityAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp, double nIndoorTemp,
                           double nTotCapIndex, bool bInTableValues, int& nErrCode) override;
  double CoolingPIAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp, double nIndoorTemp,
                     double nIndoorRH, TAir* pAir, double nTotCapIndex) override;
  double CoolingPIForCapAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp, double nIndoorTemp,
                           double nIndoorRH, TAir* pAir, double nCapUsed) override;
  double HeatingPIAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp, double nIndoorTemp,
                     double nTotCapIndex) override;
  double HeatingPIForCapAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp, double nIndoorTemp,
                           double nCapUsed) override;
  // The indoor model's maximum water-mix percentage; 2147483647 without a model.
  double MaxMixAirPercentageOf(const CTDbObject* pIndoorModel) const override;

  // The leaving water temperature at the system's load in the mode; 0 without a model and for
  // a mode the system's family does not have.
  double CalculateOutletT(Cls_OutdoorUnit* pModel, bool bForCooling);
  // The unit's leaving water temperature from its tables (no glycol correction); 0 without a
  // water-cooled model.
  double CoolingOutletT(Cls_OutdoorUnit* pModel, double nIndoorTemp, double nIndoorRH, TAir* pAir,
                        double nTotCapIndex);
  double HeatingOutletT(Cls_OutdoorUnit* pModel, double nIndoorTemp, double nTotCapIndex);

  // The strainer among the used options of the model (the catalogue option, from the factory
  // cache); nullptr without a model or without a strainer option.
  Cls_DeviceOption* UsedStrainer();
  // The pressure drop of the used strainer at the system's flow rate, read on the strainer's
  // curve within its flow range; 0 without a strainer or a curve for it.
  double StrainerPressureDrop();

  // The outdoor system's extra information, then, without a strainer option, the note that
  // a strainer must be supplied in the field.
  void AddPipingDiagramExtraInfo(CTDocTable* pDocTab, CTDocOutput* pDocOut) override;

  // The outdoor shape, then the water connections of each module above and to the left of
  // it: inlet with strainer and flow switch, outlet and drain, and their headers.
  void DrawPipingDiagramShape(CTVirtualCanvas* pCanv, int nX, int nY, int nW, int nH, bool bText,
                              bool bChangeDrawingPrims) override;

  // The project's entering water temperature of the mode (the current water-cooled project;
  // 0 without one).
  static double InletWaterTemp(bool bForCooling);
};

inline int Cls_DuvProjectWaterCooled::GetDefaultOutPlacementClassID() const {
  return Cls_DuvOutPlacementWaterCooled::kClassIndex;
}
