#pragma once
// One port of a combined BS box: a placement connected directly below the box, with the
// indoor units of that port below it. It has no fields of its own.

#include "project/BSBPlacement.h"

class Cls_DuvBSBModule : public Cls_DuvBSBPlacement {
  TAMBER_DB_CLASS(Cls_DuvBSBModule, Cls_DuvBSBPlacement, 247)

public:
  // The port's 1-based position below its box with the capacity-index suffix; empty without
  // a box.
  QString GetDescriptiveName() const override;
  // The box's model; nullptr without a box.
  CTDbObject* GetCachedModel() const override;
  // The shape of a box of one connection (60 wide), 24 lower in the piping diagram.
  void GetDiagramShapeDimensions(int& nW, int& nH, bool bForPiping) const override;
  static constexpr int kSingleBoxWidth = 60;
};
