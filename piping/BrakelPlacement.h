#pragma once
// A header placed in a project: connected like a device, with its own node in the piping tree
// (a header node) whose branches hang directly below it.

#include "catalog/BranchKit.h"
#include "project/DevicePlacement.h"

class Cls_DuvHJPipingNode;

namespace DuvBrakelPlacementOwnFld {
constexpr int NbConnections = 11;
constexpr int IsHeader = 12;
constexpr int RplDiagramCutName = 13;
constexpr int Floor_CLS_REF = 14;
constexpr int HeaderJoint_CLS_REF = 16;
}  // namespace DuvBrakelPlacementOwnFld

class Cls_DuvBrakelPlacement : public Cls_DuvDevicePlacement {
  TAMBER_DB_CLASS(Cls_DuvBrakelPlacement, Cls_DuvDevicePlacement, 220)

public:
  TAMBER_DB_INTEGER(NbConnections, DuvBrakelPlacementOwnFld::NbConnections)
  TAMBER_DB_BOOLEAN(IsHeader, DuvBrakelPlacementOwnFld::IsHeader)
  TAMBER_DB_STRING(RplDiagramCutName, DuvBrakelPlacementOwnFld::RplDiagramCutName)
  bool ChkNbConnections(QObject*) const { return true; }
  bool ChkIsHeader(QObject*) const { return true; }
  bool ChkRplDiagramCutName(QObject*) const { return true; }
  // The catalogue header the sizing chose.
  TAMBER_DB_REFERENCE_AS(HeaderJoint, DuvBrakelPlacementOwnFld::HeaderJoint_CLS_REF,
                         Cls_HeaderJoint)
  TAMBER_DB_REFERENCE_DROP(HeaderJoint, DuvBrakelPlacementOwnFld::HeaderJoint_CLS_REF)

  // Message 30 "Header".
  QString GetQualifier() const override;
  QString GetQualifiedName() const override { return GetQualifier(); }
  // The number of connections, with the capacity-index suffix.
  QString GetDescriptiveName() const override;
  // A header is its own model, so it always counts as having one.
  CTDbObject* GetCachedModel() const override;

  // A new copy of the one header node record that refers to this placement; nullptr.
  std::unique_ptr<Cls_DuvHJPipingNode> GetTheDuvHJPipingNode();
  // The catalogue header chosen for this placement, read through a fresh copy of its node
  // record. When the record has none yet, the system's piping is loaded and calculated; a tree
  // loaded for this purpose alone is released again, one that was loaded before stays.
  // nullptr without node record.
  Cls_HeaderJoint* GetHeaderModel();
};
