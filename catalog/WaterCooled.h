#pragma once
// Water-cooled outdoor units, their capacity rows per water flow rate and the geothermal length limits.

#include "catalog/CapacityTable.h"
#include "catalog/CatalogFields.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/TabularCap.h"

class Cls_GeoCorrection;

// The capacity tables of a water-cooled unit at one water flow rate, one table per connection
// ratio in each list. The entry owns its tables.
class TWFREntry : public CTObject {
public:
  explicit TWFREntry(double WFR) : v_WFR(WFR) {}
  TWFREntry(const TWFREntry&) = delete;
  TWFREntry& operator=(const TWFREntry&) = delete;

  double GetWFR() const { return v_WFR; }
  // The list of one row type: 2 to 4 cooling capacity, power input and leaving water
  // temperature, 5 to 7 the same in heating; nullptr for any other type.
  TTabularCapList* TablesOfType(int nType);

  double v_WFR;
  TTabularCapList v_CoolCapTables;
  TTabularCapList v_HeatCapTables;
  TTabularCapList v_CoolPowerTables;
  TTabularCapList v_HeatPowerTables;
  TTabularCapList v_OutletTCoolTables;
  TTabularCapList v_OutletTHeatTables;
};

// A water-cooled outdoor unit: its heat goes to (or comes from) a water circuit, so its tables
// run over the entering water temperature in place of the outdoor air, one set per water flow
// rate.
class Cls_OutdoorUnitWaterCooled : public Cls_OutdoorUnit {
  TAMBER_DB_CLASS(Cls_OutdoorUnitWaterCooled, Cls_OutdoorUnit, 194)
  TAMBER_DB_DOUBLE(DrainDiam, OutdoorUnitWaterCooledFld::DrainDiam)
  TAMBER_DB_DOUBLE(InletWaterDiam, OutdoorUnitWaterCooledFld::InletWaterDiam)
  TAMBER_DB_DOUBLE(OutletWaterDiam, OutdoorUnitWaterCooledFld::OutletWaterDiam)
  TAMBER_DB_BOOLEAN(IsGeothermal, OutdoorUnitWaterCooledFld::IsGeothermal)
  TAMBER_DB_GETALL(GeoCorrection, 330, GeoCorrectionFld::OutdoorUnitWaterCooled_CLS_REF)

  ~Cls_OutdoorUnitWaterCooled() override;

  // Releases the flow-rate entries and the geothermal rows, then the inherited caches.
  void ClearCache() override;
  // Groups the unit's table rows into one entry per water flow rate (once; every capacity
  // operation calls it first).
  void LoadCapacityTables() override;

  // --- Capacities over water flow rate (WFR, l/min) and entering water temperature ---
  // Every operation answers 0 where the tables give no value; the forms with nErrCode tell why
  // (5 no tables, 10 a flow rate outside the tables, else the codes of the air-cooled tables).
  // TE is accepted for symmetry with the air-cooled unit and not used.
  double CalcUsedHeatCap(double DBRATemp, double InletTemp, double WFR, double UsedCapIndex,
                         bool InTableValues, int& nErrCode);
  double CalcWaterPIForHeatCapIx(double DBRATemp, double InletTemp, double WFR, double UsedCapIndex,
                                 bool InTableValues);
  double CalcHeatOutletTemp(double DBRATemp, double InletTemp, double WFR, double UsedCapIndex,
                            bool InTableValues);
  double CalcWaterPIForHeatCap(double CalcCap, double DBRATemp, double InletTemp, double WFR,
                               bool InTableValues);
  double CalcHeatCapConnRatio(double CalcCap, double DBRATemp, double InletTemp, double WFR,
                              bool InTableValues);

  // Cooling: with pAir, DBRATemp is an indoor dry bulb at RARh and converted to the wet bulb;
  // without, DBRATemp is taken as the wet bulb.
  template <class AirPtr>
  double CalcUsedCoolCap(double TE, double DBRATemp, double RARh, double InletTemp, double WFR,
                         AirPtr pAir, double UsedCapIndex, bool InTableValues, int& nErrCode) {
    return CalcUsedCoolCap(TE, WetBulbOf(DBRATemp, RARh, pAir), InletTemp, WFR, UsedCapIndex,
                           InTableValues, nErrCode);
  }
  double CalcUsedCoolCap(double TE, double nWBRATemp, double InletTemp, double WFR,
                         double UsedCapIndex, bool InTableValues, int& nErrCode);
  template <class AirPtr>
  double CalcWaterPIForCoolCapIx(double TE, double DBRATemp, double RARh, double InletTemp,
                                 double WFR, AirPtr pAir, double UsedCapIndex, bool InTableValues) {
    return CalcWaterPIForCoolCapIx(TE, WetBulbOf(DBRATemp, RARh, pAir), InletTemp, WFR,
                                   UsedCapIndex, InTableValues);
  }
  double CalcWaterPIForCoolCapIx(double TE, double nWBRATemp, double InletTemp, double WFR,
                                 double UsedCapIndex, bool InTableValues);
  template <class AirPtr>
  double CalcCoolOutletTemp(double TE, double DBRATemp, double RARh, double InletTemp, double WFR,
                            AirPtr pAir, double UsedCapIndex, bool InTableValues) {
    return CalcCoolOutletTemp(TE, WetBulbOf(DBRATemp, RARh, pAir), InletTemp, WFR, UsedCapIndex,
                              InTableValues);
  }
  double CalcCoolOutletTemp(double TE, double nWBRATemp, double InletTemp, double WFR,
                            double UsedCapIndex, bool InTableValues);
  template <class AirPtr>
  double CalcWaterPIForCoolCap(double TE, double CalcCap, double DBRATemp, double RARh,
                               double InletTemp, double WFR, AirPtr pAir, bool InTableValues) {
    return CalcWaterPIForCoolCap(TE, CalcCap, WetBulbOf(DBRATemp, RARh, pAir), InletTemp, WFR,
                                 InTableValues);
  }
  double CalcWaterPIForCoolCap(double TE, double CalcCap, double nWBRATemp, double InletTemp,
                               double WFR, bool InTableValues);
  template <class AirPtr>
  double CalcCoolCapConnRatio(double TE, double CalcCap, double DBRATemp, double RARh,
                              double InletTemp, double WFR, AirPtr pAir, bool InTableValues) {
    return CalcCoolCapConnRatio(TE, CalcCap, WetBulbOf(DBRATemp, RARh, pAir), InletTemp, WFR,
                                InTableValues);
  }
  double CalcCoolCapConnRatio(double TE, double CalcCap, double nWBRATemp, double InletTemp,
                              double WFR, bool InTableValues);

  // --- The tables ---
  // The lowest and the highest flow rate of the tables; 0 without tables.
  double GetMinWfr();
  double GetMaxWfr();
  // The connection ratio of the first and of the last connection-ratio row; 0 without rows.
  double GetMinComb();
  double GetMaxComb();
  // The entering water temperatures of the first cooling (heating) capacity table of the
  // lowest flow rate; 0 and 0 without such a table.
  void GetInletLimits(bool ForCooling, double& MinInlet, double& MaxInlet);
  // The flow-rate entries, ascending (they belong to the unit); nullptr without tables.
  const ObjectList* GetWFRs();
  // The table of a row type (2 to 7) at a connection ratio and a flow rate, both compared
  // rounded to whole numbers; nullptr when none. The table belongs to the unit.
  const TTabularCap* GetPartialTable(int TableType, double ConnectionRatio, double WFR);

  // The entries around a flow rate (rounded to hundredths): 0 with the entry of that flow rate
  // alone or with the entries below and above it; 5 without tables; 10 outside the tables.
  int FindWFRBracket(double WFR, TWFREntry*& pLower, TWFREntry*& pUpper);

  // The maximum piping length of GetGeoCorrection when nothing limits it.
  static constexpr double kNoPipeLengthLimit = 2147483647.0;

  // The unit's geothermal rows ascending by entering water temperature (a new list for the
  // caller).
  std::unique_ptr<ObjectList> GetAllGeoCorrections();
  // The maximum piping length at an entering water temperature and a height difference: 0 when
  // the height allows no piping, kNoPipeLengthLimit when nothing limits it.
  double GetGeoCorrection(double InletTemp, double Height);
  // The same over rows sorted by Fld_EWT (the rule itself).
  static double GeoCorrectionOver(const ObjectList& rows, double InletTemp, double Height);

private:
  using TTableSelector = const TTabularCapList* (*)(const TWFREntry*);
  double InterpolateOverWFR(double WFR, TTableSelector pTables, bool InTableValues, int& nErrCode,
                            double UsedCapIndex, double InletTemp, double RATemp);
  double PIForRequiredCapOverWFR(double WFR, TTableSelector pCapTables, TTableSelector pPowerTables,
                                 bool InTableValues, double InletTemp, double RATemp,
                                 double CalcCap);
  double ConnRatioForRequiredCapOverWFR(double WFR, TTableSelector pCapTables, bool InTableValues,
                                        double InletTemp, double RATemp, double CalcCap);
  void ClearWaterCaches();

  ObjectList* v_WFRTables = nullptr;       // the TWFREntry objects, ascending by flow rate; owned
  ObjectList* v_GeoCorrections = nullptr;  // owned, sorted by Fld_EWT
};

// A capacity-table row of a water-cooled unit, at one water flow rate. Fld_Type: 0 and 1 the
// cooling and heating headers, 2 to 4 cooling capacity, power input and leaving water
// temperature, 5 to 7 the same in heating; Fld_Select is the entering water temperature.
class Cls_OutTabularCapWaterCooled : public Cls_OutTabularCap {
  TAMBER_DB_CLASS(Cls_OutTabularCapWaterCooled, Cls_OutTabularCap, 333)
  TAMBER_DB_DOUBLE(WFR, OutTabularCapWaterCooledFld::WFR)
};

// A geothermal piping-length limit at one entering water temperature: up to Height2 nothing
// limits the piping, from Height2 to Height1 the length falls from MaxPipeLength2 to
// MaxPipeLength1, above Height1 no piping is allowed.
class Cls_GeoCorrection : public CTDbObject {
  TAMBER_DB_CLASS(Cls_GeoCorrection, CTDbObject, 330)
  TAMBER_DB_DOUBLE(Height2, GeoCorrectionFld::Height2)
  TAMBER_DB_DOUBLE(Height1, GeoCorrectionFld::Height1)
  TAMBER_DB_DOUBLE(MaxPipeLength2, GeoCorrectionFld::MaxPipeLength2)
  TAMBER_DB_DOUBLE(MaxPipeLength1, GeoCorrectionFld::MaxPipeLength1)
  TAMBER_DB_DOUBLE(EWT, GeoCorrectionFld::EWT)
  TAMBER_DB_REFERENCE_AS(OutdoorUnitWaterCooled, GeoCorrectionFld::OutdoorUnitWaterCooled_CLS_REF,
                         Cls_OutdoorUnitWaterCooled)
};
