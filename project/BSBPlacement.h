#pragma once
// A branch-selector box placed in a system: a single box or a combined unit whose ports
// (Cls_DuvBSBModule, class 247) are the placements connected directly below it.

#include "project/ClassIndexes.h"
#include "project/DevicePlacement.h"

class Cls_OutdoorUnit;

class Cls_DuvBSBPlacement : public Cls_DuvDevicePlacement {
  TAMBER_DB_CLASS(Cls_DuvBSBPlacement, Cls_DuvDevicePlacement, 177)

public:
  // The class index of a port of a combined box.
  static constexpr int kModuleClassIndex = ClassIndex::DuvBSBModule;

  TAMBER_DB_INTEGER(NbConnections, DuvBSBPlacementFld::NbConnections)
  bool ChkNbConnections(QObject*) const { return true; }
  TAMBER_DB_REFERENCE(DuvRoom, DuvBSBPlacementFld::DuvRoom_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(DuvRoom, DuvBSBPlacementFld::DuvRoom_CLS_REF)

  // Whether this placement is a port of a combined box.
  bool IsModule() const { return IsOfClass(kModuleClassIndex); }

  QString GetDescriptiveName() const override;
  QString GetQualifier() const override;
  bool Edit(QObject* AOwner, bool bReadOnly, void* pExtraData) override;
  QString UniqueNamePfx() const override;
  void GetDiagramShapeDimensions(int& nW, int& nH, bool bForPiping) const override;
  // A combined unit: the framed box with its labels; a single box or a port: the picture,
  // labels below it unless it is a port (PlacementShapes.cpp).
  void DrawPipingDiagramShape(CTVirtualCanvas* pCanv, int nX, int nY, int nW, int nH, bool bText,
                              bool bChangeDrawingPrims) override;
  // Selects and stores the box's model for the system's outdoor model (nullptr: none) and
  // sets the error states; the caller clears this placement's error state first
  // (BSBSelection.cpp).
  void CalculateBSBoxDevice(Cls_OutdoorUnit* pOutModel);
  // The base's used options; for a combined box with a model exactly one close piping kit
  // (the model's first allowed option of type 2) per empty port.
  std::unique_ptr<ObjectList> GetUsedOptions(CTDbObject* pModel, bool bAddRequired,
                                             bool bAddPreferred) override;
};
