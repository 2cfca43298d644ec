#pragma once
// Indoor devices, indoor units, their combinations with outdoor devices and branch-selector
// boxes, their families and capacity rows, and the capacity look-ups of an indoor unit.
//
// Units of the stored values: temperatures in degrees Celsius, ratios and percentages in
// percent, capacities and power inputs in kW, pipe diameters in mm. Airflows ("Fld_LowFan",
// "Fld_HighFan") are stored in l/s, the storage unit of airflows (catalog/Airflow.h). The
// psychrometric calculations (TAir) and the airflow formatter take m3/h: read the airflows
// for them through GetLowFanM3h / GetHighFanM3h, or let CalcSensibleCoolCap do it, never
// through the raw getters.

#include <memory>
#include <vector>

#include "catalog/Airflow.h"
#include "catalog/BSBox.h"
#include "catalog/CapacityTable.h"
#include "catalog/CatalogFields.h"
#include "catalog/Device.h"
#include "catalog/OutdoorCombinations.h"
#include "catalog/Ventilation.h"

class TAir;
class Cls_IndTabularCap;

// Everything on the indoor side of a refrigerant system.
class Cls_IndoorDevice : public Cls_Device {
  TAMBER_DB_ABSTRACT_CLASS(Cls_IndoorDevice, Cls_Device, 169)
  TAMBER_DB_INTEGER(LiquidPipeSide, IndoorDeviceFld::LiquidPipeSide)
  TAMBER_DB_DOUBLE(PipLiquid, IndoorDeviceFld::PipLiquid)
  TAMBER_DB_INTEGER(DrainPipeSide, IndoorDeviceFld::DrainPipeSide)
  TAMBER_DB_DOUBLE(LiquidPipeXY, IndoorDeviceFld::LiquidPipeXY)
  TAMBER_DB_DOUBLE(PipDrainExt, IndoorDeviceFld::PipDrainExt)
  TAMBER_DB_DOUBLE(PipGas, IndoorDeviceFld::PipGas)
  TAMBER_DB_DOUBLE(PipDrainInt, IndoorDeviceFld::PipDrainInt)
  TAMBER_DB_DOUBLE(LowFan, IndoorDeviceFld::LowFan)
  TAMBER_DB_DOUBLE(LowBypass, IndoorDeviceFld::LowBypass)
  TAMBER_DB_DOUBLE(HighBypass, IndoorDeviceFld::HighBypass)
  TAMBER_DB_DOUBLE(HighFan, IndoorDeviceFld::HighFan)
  TAMBER_DB_BOOLEAN(HasDucting, IndoorDeviceFld::HasDucting)
  TAMBER_DB_DOUBLE(DrainPipeXY, IndoorDeviceFld::DrainPipeXY)
  TAMBER_DB_STRING(Series, IndoorDeviceFld::Series)
  TAMBER_DB_DOUBLE(CapIndex, IndoorDeviceFld::CapIndex)
  TAMBER_DB_INTEGER(CanBeRotated, IndoorDeviceFld::CanBeRotated)
  TAMBER_DB_INTEGER(PlacementType, IndoorDeviceFld::PlacementType)
  TAMBER_DB_GETALL(DuvIndPlacement, 175, 31)

public:
  // The fan airflows in m3/h (stored in l/s), for the psychrometric calculations.
  double GetLowFanM3h() const { return AirflowToM3h(GetLowFan()); }
  double GetHighFanM3h() const { return AirflowToM3h(GetHighFan()); }

  // Field checks: "HighFan" and "CapIndex" greater than 0 (20001), "Series" non-empty (20004).
  bool ChkHighFan(QObject* pRsc) const;
  bool ChkSeries(QObject* pRsc) const;
  bool ChkCapIndex(QObject* pRsc) const;
};

// One capacity set of an indoor unit: the rows of one evaporating temperature and the column
// values computed from them. Column indexes run from 1 to 7.
class TCacheCapacities {
public:
  explicit TCacheCapacities(double TE) : v_TE(TE) {}

  // Total cooling capacity of column TempIndex: the total row's value when it holds absolute
  // values, else its factor times the default set's total capacity. 0 without a total row,
  // for a column outside 1..7, and for factors that refer to themselves (a default set of
  // factor rows).
  double GetTC(int TempIndex, TCacheCapacities& DefaultCap);
  // Sensible cooling capacity of column TempIndex: the sensible row's value when absolute;
  // else the total capacity times the default set's sensible ratio scaled by the row's
  // factor, the ratio capped at 1.
  double GetSC(int TempIndex, TCacheCapacities& DefaultCap);
  // Whether the set can give totals: it has a total row, and it is absolute or the default
  // set's is.
  bool CanGiveTotals(const TCacheCapacities& DefaultCap) const;

  double v_TE;
  // Computed column values (index 0 = column 1); 0 means not computed yet.
  TTabTable v_TotalCool{};
  TTabTable v_SensibleCool{};
  TTabTable v_Bypass{};
  // The total row (type 2 or 11) and the sensible row (type 8 or 12) of the set's
  // temperature, owned by the unit's row list; nullptr until bound.
  Cls_IndTabularCap* v_Total = nullptr;
  Cls_IndTabularCap* v_Sensible = nullptr;
};

// A direct-expansion indoor unit (or a hydrobox, or the indoor record of a ventilation unit).
class Cls_IndoorUnit : public Cls_IndoorDevice {
  TAMBER_DB_CLASS(Cls_IndoorUnit, Cls_IndoorDevice, 109)
  TAMBER_DB_DOUBLE(MaxConnRatio, IndoorUnitFld::MaxConnRatio)
  TAMBER_DB_STRING(Family, IndoorUnitFld::Family)
  TAMBER_DB_DOUBLE(MaxMixAirPercentage, IndoorUnitFld::MaxMixAirPercentage)
  TAMBER_DB_DOUBLE(MaxMixWaterPercentage, IndoorUnitFld::MaxMixWaterPercentage)
  TAMBER_DB_DOUBLE(MaxInletWaterTemp, IndoorUnitFld::MaxInletWaterTemp)
  TAMBER_DB_DOUBLE(DoorWidth, IndoorUnitFld::DoorWidth)
  TAMBER_DB_DOUBLE(MinDoorHeight, IndoorUnitFld::MinDoorHeight)
  TAMBER_DB_DOUBLE(MaxDoorHeight, IndoorUnitFld::MaxDoorHeight)
  TAMBER_DB_STRING(Color, IndoorUnitFld::Color)
  TAMBER_DB_BOOLEAN(HasController, IndoorUnitFld::HasController)
  TAMBER_DB_DOUBLE(PIFanMotor, IndoorUnitFld::PIFanMotor)
  TAMBER_DB_INTEGER(FanPosition, IndoorUnitFld::FanPosition)
  TAMBER_DB_DOUBLE(ExtraCharge, IndoorUnitFld::ExtraCharge)
  TAMBER_DB_DOUBLE(NominalHeatIndTemp, IndoorUnitFld::NominalHeatIndTemp)
  TAMBER_DB_DOUBLE(NominalCoolIndTemp, IndoorUnitFld::NominalCoolIndTemp)
  TAMBER_DB_DOUBLE(NominalHydroBoxCap, IndoorUnitFld::NominalHydroBoxCap)
  TAMBER_DB_DOUBLE(MaxHydroBoxConnRatio, IndoorUnitFld::MaxHydroBoxConnRatio)
  TAMBER_DB_DOUBLE(MaxDXConnRatio, IndoorUnitFld::MaxDXConnRatio)
  TAMBER_DB_DOUBLE(MinDXConnRatio, IndoorUnitFld::MinDXConnRatio)
  TAMBER_DB_REFERENCE_AS(Hux, IndoorUnitFld::HUX_CLS_REF, Cls_Hux)
  TAMBER_DB_GETALL(IBCombination, 106, IBCombinationFld::IndoorUnit_CLS_REF)
  TAMBER_DB_GETALL(OICombination, 114, OICombinationFld::IndoorUnit_CLS_REF)
  TAMBER_DB_GETALL(IndTabularCap, 335, IndTabularCapFld::IndoorUnit_CLS_REF)

public:
  ~Cls_IndoorUnit() override;

  // ---- Record ---------------------------------------------------------------------------
  // "Indoor unit" (base message 31); the qualified name is the name alone.
  QString GetQualifier() const override;
  QString GetQualifiedName() const override { return GetName(); }
  // Removes the unit's power-supply links, option links, BS-box and outdoor combinations and
  // capacity rows, then its documentation row, then the unit.
  void Remove() override;
  // "PIFanMotor" greater than 0 (20001).
  bool ChkPIFanMotor(QObject* pRsc) const;

  // The series and family as they were when the object was read; the selection compares
  // them (ignoring case) without reading the stored values again.
  const QString& CachedSeries() const { return v_cachedSeries; }
  const QString& CachedFamily() const { return v_cachedFamily; }

  // Whether the unit is the indoor record of a ventilation-side device (both parts of the
  // "IND_HUX" reference set).
  bool HasHuxLink() const;
  // Whether no outdoor combination of the unit names a row of the outdoor-unit table itself
  // (rows of derived tables such as water-cooled units do not count).
  bool HasNoListedOutdoorCombination();

  // Sound pressure from the documentation record: low "-" high, or the one of them that is
  // not 0; empty when both are 0 or there is no documentation.
  QString SoundPressureString();

  // Sensible part of a total cooling capacity TotalCap (kW) for room air at DBRoomTemp and
  // RoomRH, at the high fan speed (converted to m3/h) and the high-fan bypass factor.
  double CalcSensibleCoolCap(double TotalCap, double DBRoomTemp, double RoomRH,
                             const TAir& Air) const;

  // ---- Class-level lists (new lists of new objects that the caller owns) -----------------
  // Every unit without a ventilation-device link.
  static std::unique_ptr<ObjectList> GetRealIndoors();
  // The real units that some outdoor unit (outdoor-unit table itself) may take.
  static std::unique_ptr<ObjectList> GetAppliedIndoors();
  // The applied units that are not withdrawn.
  static std::unique_ptr<ObjectList> GetAllowedIndoors();
  // The allowed units of a family (short name, ignoring ASCII case), ascending by capacity
  // index; with a non-empty series also of that series (ignoring case).
  static std::unique_ptr<ObjectList> GetIndoorsOfFamily(const QString& szFamily,
                                                        const QString& szSeries = QString());

  // ---- Capacities ------------------------------------------------------------------------
  // Evaporating temperature that stands for the unit's default capacity set.
  static constexpr double kDefaultTE = -273;
  // Row types of the capacity table.
  enum TIndRowType : int {
    rtCoolHeader = 0,
    rtHeatHeader = 1,
    rtTotalCool = 2,
    rtCoolPI = 3,
    rtHeatCap = 5,
    rtHeatPI = 6,
    rtSensibleCool = 8,
    rtHydroboxIndex = 9,
    rtCoolDBHeader = 10,
    rtTotalCoolFactor = 11,
    rtSensibleCoolFactor = 12,
  };
  // Error codes of the look-ups.
  static constexpr int kErrNone = 0;
  static constexpr int kErrCoolTable = 3;
  static constexpr int kErrHeatTable = 4;
  static constexpr int kErrNoRow = 5;

  // Total cooling capacity for room air at DBRoomTemp / RoomRH (wet bulb by Air) and TE.
  double GetTCoolCap(double TE, double DBRoomTemp, double RoomRH, const TAir& Air, int& ErrCode);
  // Total cooling capacity at a room wet bulb and TE (-273: the default set). A TE without
  // a set of its own gives the default set's capacity. 0 with error 3 outside the cooling
  // header; 0 with error 5 when the set cannot give totals (a catalogue error).
  double GetTCoolCap(double TE, double WBRoomTemp, int& ErrCode);
  // The first total-cooling row (type 2) at a room wet bulb.
  double GetTCoolCap(double WBRoomTemp, int& ErrCode);
  // The first heating-capacity row at a room dry bulb.
  double GetHeatCap(double RoomTemp, int& ErrCode);
  // The first heating power-input row.
  double GetHeatPI(double RoomTemp, int& ErrCode);
  // The first cooling power-input row at a room wet bulb.
  double GetCoolPI(double WBRoomTemp, int& ErrCode);
  // The capacity index of a hydrobox at a water temperature (0 outside the heating header).
  double GetHydroboxCapIndex(double WaterTemp);
  // The first row of TableType over the cooling header; no error.
  double GetDBCoolCap(int TableType, double WBRoomTemp);
  // The first row of TableType at exactly TE over the cooling header; no error.
  double GetCorrDBCoolCap(int TableType, double TE, double WBRoomTemp);
  // The room dry bulb that goes with a wet bulb (cooling dry-bulb header over the cooling
  // header); 0 with error 3 outside the cooling header.
  double GetCoolDBTemp(double WBRoomTemp, int& ErrCode);
  // A copy of a header: 0 cooling, 1 heating, 10 cooling dry bulb; other types 0 and zeros.
  void GetTempData(int TableType, int& TempIndex, TTabTable& TempData);
  // Heating: a heating header; cooling: a cooling header and, with NeedDB, a dry-bulb one.
  bool HasCapacities(bool ForCooling, bool NeedDB);
  // The evaporating temperature of the first set above PrevTE; -273 when there is none.
  double GetNextTE(double PrevTE);

  // The set for TE (-273 the default set, a TE without set the default set as well), its
  // rows bound; nullptr when the unit has no set. The set belongs to the unit.
  TCacheCapacities* GetCachedCapacities(double TE);
  // Reads, sorts and splits the capacity rows once; nothing when loaded already.
  void LoadCapacityTables();
  // Releases the rows and sets and zeroes the headers; the next look-up loads again.
  void ClearCache();

private:
  static bool IsNewTe(const std::vector<std::unique_ptr<TCacheCapacities>>& Sets, double TE);
  double GetTableValue(int nType, bool bCooling, int& ErrCode, double Temp);
  double GetCorrTableValue(int nType, double TE, int& ErrCode, double Temp);

  QString v_cachedSeries{GetUntranslatedStringValue(IndoorDeviceFld::Series)};
  QString v_cachedFamily{GetUntranslatedStringValue(IndoorUnitFld::Family)};

  bool v_tablesLoaded = false;
  int v_CoolTempIndex = 0;
  int v_CoolDBTempIndex = 0;
  int v_HeatTempIndex = 0;
  TTabTable v_CoolTempdata{};
  TTabTable v_CoolDBTempData{};
  TTabTable v_HeatTempData{};
  // Value rows (headers removed), ascending by evaporating temperature.
  std::vector<std::unique_ptr<Cls_IndTabularCap>> v_IndTabCapacities;
  // Capacity sets ascending by evaporating temperature; the first is the default set.
  std::vector<std::unique_ptr<TCacheCapacities>> v_CachedCapacities;
};

// An indoor unit allowed with an outdoor device.
class Cls_OICombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_OICombination, CTDbObject, 114)
  TAMBER_DB_REFERENCE_AS(IndoorUnit, OICombinationFld::IndoorUnit_CLS_REF, Cls_IndoorUnit)
  TAMBER_DB_REFERENCE_AS(ConnectedOutdoorDevice, OICombinationFld::ConnectedOutdoorDevice_CLS_REF,
                         Cls_ConnectedOutdoorDevice)
};

// An indoor unit allowed with a branch-selector box.
class Cls_IBCombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_IBCombination, CTDbObject, 106)
  TAMBER_DB_REFERENCE_AS(BSBox, IBCombinationFld::BSBox_CLS_REF, Cls_BSBox)
  TAMBER_DB_REFERENCE_AS(IndoorUnit, IBCombinationFld::IndoorUnit_CLS_REF, Cls_IndoorUnit)
};

// A family of indoor units.
class Cls_IndFamily : public CTDbObject {
  TAMBER_DB_CLASS(Cls_IndFamily, CTDbObject, 108)
  TAMBER_DB_STRING(Short, IndFamilyFld::Short)
  TAMBER_DB_TEXT(Name, IndFamilyFld::Name)

public:
  // Short name, " - ", translated name; the short name alone when the name is empty.
  QString GetDescriptiveName() const override;
  // "Short" non-empty (20004).
  bool ChkShort(QObject* pRsc) const;
  // The first family of the family table's object cache that is not withdrawn and whose
  // short name equals szShortName ignoring ASCII case; nullptr when none. The object
  // belongs to the cache, which holds the families once the catalogue has been cached.
  static Cls_IndFamily* CachedIndFamily(const QString& szShortName);
};

// A capacity-table row of an indoor unit.
class Cls_IndTabularCap : public Cls_Tabular {
  TAMBER_DB_CLASS(Cls_IndTabularCap, Cls_Tabular, 335)
  TAMBER_DB_REFERENCE_AS(IndoorUnit, IndTabularCapFld::IndoorUnit_CLS_REF, Cls_IndoorUnit)
};
