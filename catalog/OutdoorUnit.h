#pragma once
// The catalogue outdoor unit.

#include <QString>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "catalog/CatalogFields.h"
#include "catalog/OutdoorCombinations.h"
#include "catalog/OutdoorPiping.h"

class TTabularCap;
class TOutdoorCapacity;
class TFreezeUp;

// The catalogue outdoor unit.
class Cls_OutdoorUnit : public Cls_ConnectedOutdoorDevice {
  TAMBER_DB_CLASS(Cls_OutdoorUnit, Cls_ConnectedOutdoorDevice, 119)
  TAMBER_DB_BOOLEAN(SupportsHighCombPerc, OutdoorUnitFld::SupportsHighCombPerc)
  TAMBER_DB_DOUBLE(NomIndoorTempHeating, OutdoorUnitFld::NomIndoorTempHeating)
  TAMBER_DB_DOUBLE(MaxActualLength, OutdoorUnitFld::MaxActualLength)
  TAMBER_DB_DOUBLE(MaxLastBranchToIndoor, OutdoorUnitFld::MaxLastBranchToIndoor)
  TAMBER_DB_DOUBLE(NomAmbientTempCooling, OutdoorUnitFld::NomAmbientTempCooling)
  TAMBER_DB_DOUBLE(MaxPipingDiff, OutdoorUnitFld::MaxPipingDiff)
  TAMBER_DB_DOUBLE(NomAmbientTempHeating, OutdoorUnitFld::NomAmbientTempHeating)
  TAMBER_DB_DOUBLE(NomIndoorTempCooling, OutdoorUnitFld::NomIndoorTempCooling)
  TAMBER_DB_DOUBLE(HeightDiffSizeUpMainOUAbove, OutdoorUnitFld::HeightDiffSizeUpMainOUAbove)
  TAMBER_DB_DOUBLE(MaxConnRatio, OutdoorUnitFld::MaxConnRatio)
  TAMBER_DB_DOUBLE(HeightDiffSizeUpMainOUBelow, OutdoorUnitFld::HeightDiffSizeUpMainOUBelow)
  TAMBER_DB_BOOLEAN(SingleUseable, OutdoorUnitFld::SingleUseable)
  TAMBER_DB_DOUBLE(MaxTotalRefrigCharge, OutdoorUnitFld::MaxTotalRefrigCharge)
  TAMBER_DB_DOUBLE(LengthForSizeUpOthers, OutdoorUnitFld::LengthForSizeUpOthers)
  TAMBER_DB_DOUBLE(MinAutoRechargeConnectionRatio, OutdoorUnitFld::MinAutoRechargeConnectionRatio)
  TAMBER_DB_BOOLEAN(AutoRecharge, OutdoorUnitFld::AutoRecharge)
  TAMBER_DB_DOUBLE(MaxFirstBranchToIndoor, OutdoorUnitFld::MaxFirstBranchToIndoor)
  TAMBER_DB_DOUBLE(AdjIndoors, OutdoorUnitFld::AdjIndoors)
  TAMBER_DB_DOUBLE(GasPipes, OutdoorUnitFld::GasPipes)
  TAMBER_DB_DOUBLE(LiquidPipes, OutdoorUnitFld::LiquidPipes)
  TAMBER_DB_INTEGER(MaxIndoorUnits, OutdoorUnitFld::MaxIndoorUnits)
  TAMBER_DB_BOOLEAN(IsDefault, OutdoorUnitFld::IsDefault)
  TAMBER_DB_DOUBLE(MaxLength, OutdoorUnitFld::MaxLength)
  TAMBER_DB_DOUBLE(BaseCharge, OutdoorUnitFld::BaseCharge)
  TAMBER_DB_DOUBLE(LengthForSizeUpMain, OutdoorUnitFld::LengthForSizeUpMain)
  TAMBER_DB_DOUBLE(OilEqualizingPipe, OutdoorUnitFld::OilEqualizingPipe)
  TAMBER_DB_DOUBLE(MaxTotalPipingLength, OutdoorUnitFld::MaxTotalPipingLength)
  TAMBER_DB_DOUBLE(MinConnRatio, OutdoorUnitFld::MinConnRatio)
  TAMBER_DB_INTEGER(LiquidPipeSide, OutdoorUnitFld::LiquidPipeSide)
  TAMBER_DB_DOUBLE(DischargePipes, OutdoorUnitFld::DischargePipes)
  TAMBER_DB_INTEGER(Horsepower, OutdoorUnitFld::Horsepower)
  TAMBER_DB_DOUBLE(LiquidPipeXY, OutdoorUnitFld::LiquidPipeXY)
  TAMBER_DB_DOUBLE(FUEquivalentLength, OutdoorUnitFld::FUEquivalentLength)
  TAMBER_DB_DOUBLE(FUMaxDistance, OutdoorUnitFld::FUMaxDistance)
  TAMBER_DB_DOUBLE(HighPressureEqualizingPipe, OutdoorUnitFld::HighPressureEqualizingPipe)
  TAMBER_DB_INTEGER(MinIndoorUnits, OutdoorUnitFld::MinIndoorUnits)
  TAMBER_DB_DOUBLE(MinRatioTechnicalCooling, OutdoorUnitFld::MinRatioTechnicalCooling)
  TAMBER_DB_DOUBLE(MaxRatioTechnicalCooling, OutdoorUnitFld::MaxRatioTechnicalCooling)
  TAMBER_DB_DOUBLE(MaxLevelDiffAboveTechnicalCooling,
                   OutdoorUnitFld::MaxLevelDiffAboveTechnicalCooling)
  TAMBER_DB_DOUBLE(MaxLevelDiffBelowTechnicalCooling,
                   OutdoorUnitFld::MaxLevelDiffBelowTechnicalCooling)
  TAMBER_DB_BOOLEAN(MayConnectToVentilationDevices, OutdoorUnitFld::MayConnectToVentilationDevices)
  TAMBER_DB_INTEGER(MaxClosePipingKits, OutdoorUnitFld::MaxClosePipingKits)
  TAMBER_DB_DOUBLE(LengthCorrectionCooling, OutdoorUnitFld::LengthCorrectionCooling)
  TAMBER_DB_DOUBLE(LengthCorrectionHeating, OutdoorUnitFld::LengthCorrectionHeating)
  TAMBER_DB_BOOLEAN(AllowTechnicalCooling, OutdoorUnitFld::AllowTechnicalCooling)
  TAMBER_DB_DOUBLE(MinAllowedDXConnRatio, OutdoorUnitFld::MinAllowedDXConnRatio)
  TAMBER_DB_DOUBLE(MinAllowedTotalConnRatio, OutdoorUnitFld::MinAllowedTotalConnRatio)
  TAMBER_DB_BOOLEAN(RequiresHydrobox, OutdoorUnitFld::RequiresHydrobox)
  TAMBER_DB_DOUBLE(MaxCoolingOnlyIU, OutdoorUnitFld::MaxCoolingOnlyIU)
  TAMBER_DB_DOUBLE(DefaultTE, OutdoorUnitFld::DefaultTE)
  TAMBER_DB_GETALL(FreezeUp, 104, FreezeUpFld::OutdoorUnit_CLS_REF)
  TAMBER_DB_GETALL(OBCombination, 112, OBCombinationFld::OutdoorUnit_CLS_REF)
  TAMBER_DB_GETALL(OutCombination, 117, OutCombinationFld::OutdoorUnit_CLS_REF)
  TAMBER_DB_GETALL(OutTabularCap, 332, OutTabularCapFld::OutdoorUnit_CLS_REF)
  TAMBER_DB_GETALL(OutLengthCorrection, 334, OutLengthCorrectionFld::OutdoorUnit_CLS_REF)

  // --- Record: caches, removal, names, checks --------------------------------------------------

  ~Cls_OutdoorUnit() override;

  // Releases the record caches (the connection-ratio rows, the allowed indoor units) and the
  // capacity caches, sets the 100 % capacity index back to 0, then clears the caches of the
  // connected device.
  void ClearCache() override;

  // Removes every related record of the unit (power-supply and option links, allowed indoor
  // units and branch kits, capacity variations, pipe diameters, allowed branch-selector boxes,
  // modules, capacity tables, freeze-up rows, length corrections, connection-ratio rows), its
  // documentation record, and then the unit.
  void Remove() override;

  // "Outdoor unit"; the qualified name is the unit's name alone.
  QString GetQualifier() const override;
  QString GetQualifiedName() const override { return GetName(); }

  // The main-pipe size-up length must be above 0 (message 20001).
  bool ChkLengthForSizeUpMain(QObject* pRsc) const;

  // Outdoor units of a series (compared without regard to case) and a family that are not
  // withdrawn, in catalogue order; with bAlsoDerived the water-cooled units too. The caller
  // owns the list and its units.
  static std::unique_ptr<ObjectList> GetUnitsOfSeries(const QString& szSeries, int nFamily,
                                                      bool bAlsoDerived = true,
                                                      CTBaseFactory* pFactory = nullptr);

  // --- Connection-ratio rows -----------------------------------------------------------------
  // Every query reads the rows through GetConnectionRatios.

  // The unit's connection-ratio rows sorted by combination, fetched once and kept (the unit
  // owns them). Fetching them sets the 100 % capacity index: that of the (last) row whose
  // combination rounds to 100, 0 when none.
  const ObjectList& GetConnectionRatios();
  // The capacity index at a connection ratio: the 100 % index x nPercentage / 100.
  double GetCombCapIndex(double nPercentage);
  // A system's connection ratio in percent: its total capacity index x 100 / the 100 % index;
  // 0 when the unit has no 100 % index.
  double GetConnectionRatio(double nTotalCapIndex);
  // OUT_MaxConnRatio when high combinations are not allowed and the field is not 0; else the
  // larger of the field and the last row's combination.
  double GetMaxCombination(bool bAllowHigh);
  double GetMaxCapIndex(bool bAllowHigh) { return GetCombCapIndex(GetMaxCombination(bAllowHigh)); }
  // The first row's capacity index; 0 without rows.
  double GetMinCapIndex();
  // Not withdrawn, with rows, and no row with a capacity index of exactly 0.
  bool IsSelectable();
  // The allowed height difference of the last row; 0 without rows.
  double GetMaxLevelDiffOUBelow();
  double GetMaxLevelDiffOUAbove();
  // The first height difference given (not 0) on that side; 0 when none.
  double GetMinGivenLevelDiffOUBelow();
  double GetMinGivenLevelDiffOUAbove();
  // The combination of the first row whose allowed height difference on that side reaches
  // nLevelDiff; 0 when none.
  double GetMinCombForOUBelow(double nLevelDiff);
  double GetMinCombForOUAbove(double nLevelDiff);
  // The extra charge of the last row whose capacity index does not exceed nCapIx; 0 when the
  // first row already exceeds it.
  double GetExtraRefrigerantChargeForCapIx(double nCapIx);

  // --- Allowed combinations ------------------------------------------------------------------

  // The indoor units allowed with the unit (its indoor combination rows), taken from the
  // catalogue's object cache and sorted by capacity index ascending; built once and kept.
  // The list belongs to the unit, the units to the cache. Rows whose unit is not found are
  // skipped.
  const ObjectList& GetAllowedIUSortedOnCapIx();
  // A new list of the branch kits allowed with the unit: with bJoints those with exactly two
  // connections, otherwise those with more. The caller owns the list and its kits.
  std::unique_ptr<ObjectList> GetHeadersJoints(bool bJoints);

  // --- Piping: pipe diameters, branch kits, branch-selector boxes ----------------------------
  // Answered by the unit's piping cache (OutdoorPiping.h), which fills on first use and is
  // emptied by ClearCache.

  const ObjectList& DiameterCapacities() { return v_piping.DiameterCapacities(*this); }
  Cls_DiameterCapacity* SizeUpDiameterForMainPipe() {
    return v_piping.SizeUpDiameterForMainPipe(*this);
  }
  bool HasSizeUpDiameterForMainPipe() { return v_piping.HasSizeUpDiameterForMainPipe(*this); }
  bool SizeUpDiameterMaterialAvailable() { return v_piping.SizeUpDiameterMaterialAvailable(*this); }
  Cls_DiameterCapacity* BandFor(double nCapIx) { return v_piping.BandFor(*this, nCapIx); }
  Cls_DiameterCapacity* MainPipeSizeUp(double nTotalEquivalentLength, double nPipingHDiff) {
    return v_piping.MainPipeSizeUp(*this, nTotalEquivalentLength, nPipingHDiff);
  }
  const ObjectList& GetAllowedHJCombs() { return v_piping.GetAllowedHJCombs(*this); }
  Cls_HeaderJoint* SelectHJ(double nCapIxTotal, double nCapIxLargestBranch, double& nMaxCapIx,
                            int nNbConnections, bool bFirstBranch, double nLiquid,
                            double nGasSuction, double nGasDischarge, Cls_HeaderJoint*& pSizedUp,
                            bool& bNbConnNotFound, bool& bCapIxLargestBranchNotFound,
                            bool& bNbPipesNotFound) {
    return v_piping.SelectHJ(*this, nCapIxTotal, nCapIxLargestBranch, nMaxCapIx, nNbConnections,
                             bFirstBranch, nLiquid, nGasSuction, nGasDischarge, pSizedUp,
                             bNbConnNotFound, bCapIxLargestBranchNotFound, bNbPipesNotFound);
  }
  const ObjectList& GetAllowedBS() { return v_piping.GetAllowedBS(*this); }

protected:
  double v_capIndex100 = 0;
  LTOutdoorPipingCache v_piping;
  std::unique_ptr<ObjectList> v_OutConnectionRatios;  // owned with its rows
  std::unique_ptr<ObjectList> v_cachedIU;             // the units belong to the object cache

  // ---- Capacities, power input and capacity corrections ------------------------------------
  // Temperatures in degrees Celsius, capacities in kW; TE is the evaporating temperature, -273
  // standing for the unit's default (OUT_DefaultTE). Capacity look-ups return 0 and an error
  // code on failure (0 none, 1/2 outside the cooling/heating envelope, 3/4 outside a cooling/
  // heating table, 5 no table data, 8 TE outside the tables, 9 RA correction outside them).
  // The tables and corrections are read on first use and kept until ClearCapacityCaches.
public:
  virtual void GetHeatTableLimits(double& MinX, double& MaxX, double& MinY, double& MaxY);
  virtual double CalcUsedHeatCap(double DBRATemp, double OATemp, double UsedCapIndex,
                                 bool InTableValues, int& nErrCode);
  virtual double CalcAirPIForHeatCapIx(double DBRATemp, double OATemp, double UsedCapIndex);
  virtual void GetCoolTableLimits(double TE, double& MinX, double& MaxX, double& MinY,
                                  double& MaxY);
  // Cooling from the indoor wet bulb (a water-cooled unit: the leaving water temperature).
  virtual double CalcUsedCoolCap(double TE, double nWBRATempOrLWT, double OATemp,
                                 double UsedCapIndex, bool InTableValues, int& nErrCode);
  virtual double CalcAirPIForCoolCapIx(double TE, double nWBRATempOrLWT, double OATemp,
                                       double UsedCapIndex);
  virtual void LoadCapacityTables();

  // Cooling from the indoor dry bulb and relative humidity: pAir (a pointer to a psychrometric
  // calculator with ConvertDBRH2WB, such as TAir) gives the wet bulb; without it (nullptr) the
  // dry bulb stands for the wet bulb.
  template <class AirPtr>
  double CalcUsedCoolCap(double TE, double DBRATemp, double RARh, double OATemp, AirPtr pAir,
                         double UsedCapIndex, bool InTableValues, int& nErrCode) {
    return CalcUsedCoolCap(TE, WetBulbOf(DBRATemp, RARh, pAir), OATemp, UsedCapIndex, InTableValues,
                           nErrCode);
  }
  template <class AirPtr>
  double CalcAirPIForCoolCapIx(double TE, double DBRATemp, double RARh, double OATemp, AirPtr pAir,
                               double UsedCapIndex) {
    return CalcAirPIForCoolCapIx(TE, WetBulbOf(DBRATemp, RARh, pAir), OATemp, UsedCapIndex);
  }
  template <class AirPtr>
  double CalcAirPIForCoolCap(double TE, double CalcCap, double DBRATemp, double RARh, double OATemp,
                             AirPtr pAir, bool InTableValues) {
    return CalcAirPIForCoolCap(TE, CalcCap, WetBulbOf(DBRATemp, RARh, pAir), OATemp, InTableValues);
  }
  template <class AirPtr>
  double CalcCoolCapConnRatio(double TE, double CalcCap, double DBRATemp, double RARh,
                              double OATemp, AirPtr pAir, bool InTableValues) {
    return CalcCoolCapConnRatio(TE, CalcCap, WetBulbOf(DBRATemp, RARh, pAir), OATemp,
                                InTableValues);
  }
  template <class AirPtr>
  static double WetBulbOf(double DBRATemp, double RARh, AirPtr pAir) {
    if constexpr (std::is_same_v<AirPtr, std::nullptr_t>)
      return DBRATemp;
    else
      return pAir ? pAir->ConvertDBRH2WB(DBRATemp, RARh) : DBRATemp;
  }

  // The power input at which capacity CalcCap is delivered, and the connection ratio (percent).
  double CalcAirPIForCoolCap(double TE, double CalcCap, double nWBRATempOrLWT, double OATemp,
                             bool InTableValues);
  double CalcCoolCapConnRatio(double TE, double CalcCap, double nWBRATempOrLWT, double OATemp,
                              bool InTableValues);
  double CalcAirPIForHeatCap(double CalcCap, double DBRATemp, double OATemp, bool InTableValues);
  double CalcHeatCapConnRatio(double CalcCap, double DBRATemp, double OATemp, bool InTableValues);

  // The evaporating temperature after PrevTE: -273 gives the default, then the tables' ones
  // ascending, then -273.
  double GetNextTE(double PrevTE);
  // A single table: TableType 2/3 cooling capacity/power, 5/6 heating; nullptr when none.
  const TTabularCap* GetPartialCoolTable(double TE, double ConnectionRatio, int TableType);
  const TTabularCap* GetPartialHeatTable(double ConnectionRatio, int TableType);
  // The loaded tables.
  const TOutdoorCapacity& GetCapacityTables();

  // Heating capacity factor for frosting at outdoor temperature nOATemp.
  double CalcFreezeUpCorrection(double nOATemp);
  const TFreezeUp* GetFreezeUpTable();
  // The piping-length correction polynomial of the mode at Length metres (cooling: plus
  // 0.098 per metre of Height); 1 without one or for a value outside (0, 1].
  double GetLengthCorrection(bool ForCooling, double Length, double Height);
  bool HasLengthCorrections();

  // Releases the capacity tables and corrections.
  void ClearCapacityCaches();

private:
  struct TCapacityCache;
  TCapacityCache& CapacityCache();
  // Shared only so that the cache's type may stay incomplete here.
  std::shared_ptr<TCapacityCache> v_CapacityCache;
};
