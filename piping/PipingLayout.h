#pragma once
// The automatic layout of an outdoor system's piping diagram: the position and size of every
// node in diagram world units (Fld_PipX, Fld_PipY, Fld_PipW, Fld_PipH, top-left corners) and
// the size of the drawing, for the whole tree or for one sub-diagram that starts at a cut.
//
// Two layouts exist. Vertical: the tree grows downwards, one row per branch, the indoor units
// right-aligned in one column. Horizontal: the pipe runs to the right along a row and the
// devices hang below it. The pipe of a node enters and leaves at height y + 21.
//
// Every size calculation lays the whole tree out anew from the top node and writes the values
// into the node records in memory (they are stored only when a record is written for another
// reason); the drawing recalculates them before every drawing.

class Cls_DuvOutPlacement;
class Cls_DuvPipingNode;

class CTPipingLayout {
public:
  // --- Constants ---
  static constexpr int kTopX = 10;
  static constexpr int kTopY = 16;
  static constexpr int kPitch = 246;
  static constexpr int kPitchWithPexoBox = 254;
  static constexpr int kRowStepV = 82;
  static constexpr int kRowStepH = 64;
  static constexpr int kFunctionUnitShift = 152;
  static constexpr int kPortOffsetX = 12;
  static constexpr int kMultiBoxTop = 30;
  static constexpr int kPortMargin = 6;
  static constexpr int kPortChildDrop = 18;
  static constexpr int kMultiBoxExtraX = 38;
  static constexpr int kMaxCutOffset = 40;
  static constexpr int kDeviceShift = 10;

  // --- The system ---
  // The column pitch: 254 when some indoor unit of the system has an expansion-valve box.
  static int GetColumnPitch(bool bSomeHavePexoBox) {
    return bSomeHavePexoBox ? kPitchWithPexoBox : kPitch;
  }
  // Builds the tree, lays it out and answers the size of the whole diagram (no stop at cuts),
  // rounded to integers.
  static void CalcPipingDiagramSize(Cls_DuvOutPlacement* pSys, int& nW, int& nH, bool bAllVertical);
  // Lays the whole tree out and answers the size of the part that starts at pStartNode
  // (nullptr: the top node): measured with the start node's parent moved to the top node's
  // place and the start node at most 40 units right of and below it.
  static void CalcPipingSubDiagramSize(Cls_DuvOutPlacement* pSys, double& nW, double& nH,
                                       Cls_DuvPipingNode* pStartNode, bool bAllVertical,
                                       bool bStopAtCuts);
  // Whether pNode belongs to the part that starts at pStartNode: for the top node the top and
  // its descendants, otherwise the start node's parent, the start node and its descendants;
  // with bStopAtCuts not below further cut nodes (a cut node itself belongs to the part).
  static bool InPart(const Cls_DuvPipingNode* pNode, const Cls_DuvPipingNode* pStartNode,
                     const Cls_DuvPipingNode* pTop, bool bStopAtCuts);

  // --- Node operations ---
  static void CalculatePositionV(Cls_DuvPipingNode* pNode, int nSmallIncX, int nLargeIncX,
                                 int nIncY, double& nOffsetY);
  static void CalculatePositionH(Cls_DuvPipingNode* pNode, int nSmallIncX, int nLargeIncX,
                                 int nIncY);
  // The largest x (y) of the node and its subtree; a multi-port BS box adds 38 to the x in the
  // horizontal layout and 1.5 x its height to the y in the vertical one.
  static double GetMaxX(const Cls_DuvPipingNode* pNode, bool bAllVertical);
  static double GetMaxY(const Cls_DuvPipingNode* pNode, bool bAllVertical);
  // An indoor unit's y; for any other node the largest value of its children (0 without).
  static double GetMaxYIndoors(const Cls_DuvPipingNode* pNode);
  // The box the hit test and the sizes use: a device node its position and size (its
  // device's piping shape size while the stored size is 0, then 76); a header
  // (x - 5, y + 6, 10, 30); a joint (x - 6, y + 9, 12, 24).
  static void BoundingBox(const Cls_DuvPipingNode* pNode, double& nX, double& nY, double& nW,
                          double& nH);
  // Move a node with its whole subtree.
  static void IncrementXPos(Cls_DuvPipingNode* pNode, double nInc);
  static void IncrementYPos(Cls_DuvPipingNode* pNode, double nInc);
  // The largest x + width in a subtree.
  static double GetMaxXOfSubtree(const Cls_DuvPipingNode* pNode);
  // Below pNode: every indoor-unit node and every header node is lowered with its subtree;
  // all other nodes are descended through.
  static void LowerIndoorBranches(Cls_DuvPipingNode* pNode, double nInc);
  // A device node with two or more children puts each child at the index of its device in
  // the device's connected devices.
  static void ReorderConnectedNodes(Cls_DuvPipingNode* pNode);
  // The piping shape size of a device node's placement (76 x 76 without placement).
  static void ShapeSize(const Cls_DuvPipingNode* pNode, int& nW, int& nH);

  // --- Kinds used by the layout and the drawing ---
  static bool IsIndoorNode(const Cls_DuvPipingNode* pNode);
  // A BS box with more than one connection (not one of its ports).
  static bool IsMultiPortBox(const Cls_DuvPipingNode* pNode);
};
