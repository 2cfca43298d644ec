#pragma once
// The controller calculation of a control group.
//
// The systems of a group are packed into F1/F2 lines (the control bus of the centralized
// controllers) within the limits of the chosen controllers; each line gets the controller
// instances that serve its addressed indoor units, and the lines hang on the ports of the
// multi-port controller instances. The result is a small tree of wiring nodes, calculated
// afresh whenever it is needed and released by its caller; only the order of the group's
// systems and their split flags are stored.

#include <QStringList>
#include <memory>
#include <vector>

#include "db/ObjectList.h"

class CTVirtualCanvas;
class Cls_CenCoControllerGroup;
class Cls_CenCoControllerModel;
class Cls_CenCoOutdoorInGroup;
class Cls_CentralController;
class Cls_DeviceOption;
class Cls_DuvOutPlacement;

// The starting limits of one F1/F2 line.
namespace F1F2Limits {
constexpr int MaxSystems = 10;
constexpr int MaxIndoors = 128;
constexpr int MaxAddressed = 64;
// The addressed limit of a controller model with n control points is this divided by n.
constexpr int AddressedPointBudget = 293;
}  // namespace F1F2Limits

// A node of the central control wiring: its box in world units (x fixed per column, y set
// by the layout of the group's diagram).
class CTCentralWiringNode : public CTObject {
public:
  // Draws the node; with bChangePrims the node sets its own pens, brush and font colour and
  // puts the canvas's back afterwards. bWithText: the labels of connection lines and the port
  // numbers (box texts only need a font large enough).
  virtual void DrawOn(CTVirtualCanvas*, bool /*bWithText*/, bool /*bChangePrims*/) {}
  // The box with up to two text lines centred in it.
  void DrawNodeBox(CTVirtualCanvas* pCanv, const QString& szFirstLine, bool bChangePrims,
                   bool bFill, bool bOutline, bool bDrawSecondLine, bool bDrawFirstLine,
                   const QString& szSecondLine) const;
  // The bottom row of the box, where the F1/F2 wires meet it.
  int Bottom() const { return v_y + v_h - 1; }

  int v_x = 0, v_y = 0, v_w = 100, v_h = 35;
  CTCentralWiringNode* v_parent = nullptr;
};

// One system on a line (the system is not owned).
class CTOutdoorInGroupRef : public CTCentralWiringNode {
public:
  explicit CTOutdoorInGroupRef(Cls_DuvOutPlacement* pSystem) : v_system(pSystem) { v_x = 60; }
  // "Name (addressed)" over the outdoor model's name.
  void DrawOn(CTVirtualCanvas* pCanv, bool bWithText, bool bChangePrims) override;
  Cls_DuvOutPlacement* v_system;
};

// One instance of a (non multi-port) controller model on a line.
class CTControllerInstance : public CTCentralWiringNode {
public:
  explicit CTControllerInstance(Cls_CenCoControllerModel* pModel) : v_model(pModel) { v_x = 300; }
  // The other-type-of-connection option of the model's controller; nullptr.
  virtual Cls_DeviceOption* ConnectionCountOption() const;
  int MaxNumberOfConnectedOptions() const;
  Cls_CentralController* Controller() const;
  // The controller's box with its power, external and option-board connections; nothing
  // without a model.
  void DrawOn(CTVirtualCanvas* pCanv, bool bWithText, bool bChangePrims) override;
  // A horizontal line leaving the box on one side at v_y + nYOffset, nLength long, with its
  // label above it.
  void DrawConnectionLine(CTVirtualCanvas* pCanv, const QString& szLabel, bool bLeftSide,
                          bool bWithText, int nLength, int nYOffset) const;

  Cls_CenCoControllerModel* v_model;  // not owned; nullptr for the instance without model
  CTControllerInstance* v_previous = nullptr;
  bool v_optionUsed = false;
};

// One F1/F2 line: its systems and the controller instances connected to it (both owned).
class CTF1F2Group : public CTCentralWiringNode {
public:
  CTF1F2Group() = default;
  ~CTF1F2Group() override;
  CTF1F2Group(const CTF1F2Group&) = delete;
  CTF1F2Group& operator=(const CTF1F2Group&) = delete;
  int NumberOfAddressedIndoors() const;
  // The wires of the line (down the systems, down the controllers, from the port of the
  // multi-port controller), then the boxes of its systems and controllers.
  void DrawOn(CTVirtualCanvas* pCanv, bool bWithText, bool bChangePrims) override;
  Cls_DuvOutPlacement* SystemAt(int i) const {
    return v_systems.ItemAs<CTOutdoorInGroupRef>(i)->v_system;
  }

  ObjectList v_systems;      // CTOutdoorInGroupRef
  ObjectList v_controllers;  // CTControllerInstance
};

// One instance of the multi-port controller (or the one instance without a model) with the
// lines on its ports (owned).
class CTMultiportControllerInstance : public CTControllerInstance {
public:
  CTMultiportControllerInstance(Cls_CenCoControllerModel* pModel, bool bFirst);
  ~CTMultiportControllerInstance() override;
  // The alternative-number-of-ports option of the controller, else its added-ports option.
  Cls_DeviceOption* ConnectionCountOption() const override;
  // The port count when the option is used: 0 without; an alternative count; the ports plus
  // the added ones.
  int NumberOfPortsIfUsingOption() const;
  // The ports drawn on the box: the option's count when the instance uses it, else the
  // controller's own ports; at least 2.
  int NumberOfDrawnPorts() const;
  // The x of port nPortNr (from 1) on the box; v_x without a model.
  int DrawingXPosForPortNr(int nPortNr) const;
  // The box with its port ticks and connections (only with a model), then every line.
  void DrawOn(CTVirtualCanvas* pCanv, bool bWithText, bool bChangePrims) override;
  CTF1F2Group* LineAt(int i) const { return v_lines.ItemAs<CTF1F2Group>(i); }

  ObjectList v_lines;  // CTF1F2Group
  bool v_firstInstance;
};

// The packing of systems into lines.
class CTOutdoorSolutionGrid {
public:
  static constexpr int kCells = 128;
  // A new list of lines (CTF1F2Group, without parents) holding the systems; a system that
  // fits no line is on none. The limits are clamped: systems into 1..10, addressed into
  // 1..64; the indoor limit is always 128.
  static std::unique_ptr<ObjectList> CalculateSolution(
      const std::vector<Cls_DuvOutPlacement*>& systems, int nMaxSystems, int nMaxIndoors,
      int nMaxAddressed);
  // Comes-before order of a batch: larger sum of addressed and total counts, then more
  // addressed units, then the name without case.
  static bool CompareSystemsForGrid(const Cls_DuvOutPlacement* a, const Cls_DuvOutPlacement* b);
};

// The wiring-node tree of a calculation, released with its nodes.
using CTControllerInstances = std::unique_ptr<ObjectList, void (*)(ObjectList*)>;
void ReleaseControllerInstances(ObjectList* pList);

// The calculation of one group. pAllSystems: the project's outdoor systems; pGlobalModels:
// the verified global controller models. Never empty.
CTControllerInstances CalculateControllers(Cls_CenCoControllerGroup* pGroup,
                                           const ObjectList* pAllSystems,
                                           const ObjectList* pGlobalModels);
// Adds the controllers and options of a calculation to a material list (CTModelAndQty lines,
// quantity 1 each; equal lines are merged by the material list).
void AddCalculatedControllersToMatList(ObjectList* pMatList, const ObjectList* pInstances);
void AddAllToMatList(Cls_CenCoControllerGroup* pGroup, ObjectList* pMatList,
                     const ObjectList* pAllSystems, const ObjectList* pGlobalModels);

// The counts of a system's indoor units for centralized control: every indoor placement but
// expansion-valve kits and hydroboxes counts, and is addressed when the project addresses all
// units or the placement has its own group address. Placements below an indoor placement are
// not visited.
void CacheNbOfIndoorsForCC(Cls_DuvOutPlacement* pSystem);
// The system's name and its addressed count: "System 1 (8)".
QString GetDescriptiveNameForCC(const Cls_DuvOutPlacement* pSystem);
