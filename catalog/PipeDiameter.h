#pragma once
// Refrigerant pipe diameters, the diameters per capacity band of an outdoor device, and pipe and duct materials.

#include <QString>

#include "catalog/CatalogFields.h"
#include "db/DbObject.h"

class QObject;

// Reports a failed field check: constraint message nMsg with the caption that pRsc shows for
// szField as "$1", through the database message seam. Answers bOk.
bool PipingConstraint(QObject* pRsc, bool bOk, int nMsg, const char* szField);

// A refrigerant pipe diameter.
class Cls_Diameter : public CTDbObject {
  TAMBER_DB_CLASS(Cls_Diameter, CTDbObject, 103)
  TAMBER_DB_TEXT(MMString, DiameterFld::MMString)
  TAMBER_DB_TEXT(InchString, DiameterFld::InchString)
  TAMBER_DB_DOUBLE(Diameter, DiameterFld::Diameter)
  TAMBER_DB_BOOLEAN(IsLiquid, DiameterFld::IsLiquid)
  TAMBER_DB_BOOLEAN(IsAvailable, DiameterFld::IsAvailable)
  TAMBER_DB_GETALL(DiameterCapacity, 102, DiameterCapacityFld::Diameter_CLS_REF)
  TAMBER_DB_GETALL(DiameterCapacity2, 102, DiameterCapacityFld::Diameter2_CLS_REF)
  TAMBER_DB_GETALL(DiameterCapacity3, 102, DiameterCapacityFld::Diameter3_CLS_REF)
  TAMBER_DB_GETALL(RefChargeCoefficient, 127, RefChargeCoefficientFld::Diameter_CLS_REF)

  // Message 20001 unless the diameter is above 0.
  bool ChkDiameter(QObject* pRsc) const;

  // Every diameter of the catalogue (liquid ones included), respectively those offered for
  // liquid pipes, sorted by size ascending. Built together on first use; the lists borrow the
  // records of the catalogue's object cache and are dropped when that cache is emptied.
  static const ObjectList& GetCachedSortedDiametersGas();
  static const ObjectList& GetCachedSortedDiametersLiquid();
  // The diameter records in the object cache of the default factory, the cache first filled
  // with every record of the catalogue (in catalogue order). Borrowed.
  static const ObjectList& CachedDiameterRecords();
  // The first cached record of exactly that diameter, nullptr when none.
  static Cls_Diameter* CachedDiameterOf(double nDiamInMm);
  // Forgets the sorted lists (they are rebuilt on the next call).
  static void ClearSortedDiameters();

  // A diameter in millimetres as text: the catalogue's own text of that diameter when
  // bLookInTable and a record has exactly that value, else computed (DiameterText.h).
  static QString GetAsMmString(bool bLookInTable, double nDiamInMm);
  static QString GetAsInchString(bool bLookInTable, double nDiamInMm);
};

// The pipe diameters of an outdoor device up to a capacity index.
class Cls_DiameterCapacity : public CTDbObject {
  TAMBER_DB_CLASS(Cls_DiameterCapacity, CTDbObject, 102)
  TAMBER_DB_DOUBLE(MaxCapacity, DiameterCapacityFld::MaxCapacity)
  TAMBER_DB_BOOLEAN(IsSizeUp, DiameterCapacityFld::IsSizeUp)
  TAMBER_DB_DOUBLE(MaxCap, DiameterCapacityFld::MaxCap)
  TAMBER_DB_BOOLEAN(UseCapacityIndex, DiameterCapacityFld::UseCapacityIndex)
  TAMBER_DB_REFERENCE_AS(Diameter, DiameterCapacityFld::Diameter_CLS_REF, Cls_Diameter)
  TAMBER_DB_REFERENCE_AS(Diameter2, DiameterCapacityFld::Diameter2_CLS_REF, Cls_Diameter)
  TAMBER_DB_REFERENCE_AS(Diameter3, DiameterCapacityFld::Diameter3_CLS_REF, Cls_Diameter)
  TAMBER_DB_REFERENCE_DROP(Diameter3, DiameterCapacityFld::Diameter3_CLS_REF)
  TAMBER_DB_REFERENCE(ConnectedOutdoorDevice, DiameterCapacityFld::ConnectedOutdoorDevice_CLS_REF)

  // The cached diameter record that a reference of the row names (nFieldIx its _CLS_REF
  // field), nullptr when it names another table or a record the catalogue lacks.
  Cls_Diameter* CachedDiameterAt(int nFieldIx) const;
  // Makes the row (this copy only; nothing is stored) refer to pDiameter at nFieldIx.
  void PointAt(int nFieldIx, const Cls_Diameter* pDiameter);
};

// A pipe or duct material, used for priced material-list lines.
class Cls_PipeDefinition : public CTDbObject {
  TAMBER_DB_CLASS(Cls_PipeDefinition, CTDbObject, 66)
  TAMBER_DB_DOUBLE(Size1, PipeDefinitionFld::Size1)
  TAMBER_DB_BOOLEAN(DefaultMaterial, PipeDefinitionFld::DefaultMaterial)
  TAMBER_DB_DOUBLE(Roughness, PipeDefinitionFld::Roughness)
  TAMBER_DB_TEXT(Name, PipeDefinitionFld::Name)
  TAMBER_DB_BOOLEAN(Deleted, PipeDefinitionFld::Deleted)
  TAMBER_DB_INTEGER(Type, PipeDefinitionFld::Type)
  TAMBER_DB_GETALL(HuxPlacement, 43, 33)

  // A definition of this type is a pipe, priced by its first size as a diameter.
  static constexpr int kTypePipe = 1;

  // Message 20002 unless the value is 0 or more.
  bool ChkSize1(QObject* pRsc) const;
  bool ChkRoughness(QObject* pRsc) const;
};
