#pragma once
// Drawing an outdoor system's piping diagram (or one of its sub-diagrams) on the virtual
// canvas after the layout: the device shapes, the pipes routed from every node to its parent
// as chains of straight pieces, the joint and header markers, the diameter texts, the kit
// names, the entered lengths and the sub-diagram labels; and the hit test that answers which
// node, pipe piece or corner lies under a point.
//
// Colours, widths and styles come from the diagram options. The piping pen of a node is the
// three-pipe option's when the node's pipe carries liquid, suction and discharge, else the
// two-pipe option's; a width above 1 becomes 1 at an x scale below 0.5.
//
// The pipe pieces are rebuilt at every drawing; they are transient objects owned by their
// node (never stored), identified by class 268 and an object id unique within the process,
// their start corners by class 269.

#include <QColor>
#include <QFont>
#include <QString>

class CTVirtualCanvas;
class Cls_DuvOutPlacement;
class Cls_DuvPipingNode;
struct CTCanvasPen;

// The flags of one node's drawing, in the order the drawing passes them on.
struct SPipingDrawFlags {
  bool bDrawDeviceNames = true;
  bool bDrawLengths = false;
  bool bDrawOtherLabels = true;
  bool bAllVertical = true;
  bool bForSelection = false;
  bool bDrawPipe = true;
  bool bDrawCutNames = false;
  bool bStopAtCuts = false;
  bool bStopAtCutsAtThisLevel = false;
};

class CTPipingDrawing {
public:
  // Colour of the sub-diagram labels (a dark green).
  static constexpr int kCutLabelColor = 40960;

  // Builds the tree and draws the whole diagram (no stop at cuts).
  static void DrawPipingDiagram(Cls_DuvOutPlacement* pSys, CTVirtualCanvas* pCanv,
                                bool bAllVertical, bool bDrawCutNames);
  // Draws the part that starts at pStartNode (nullptr: the top node), with the function unit
  // when it starts at the top. The layout must have been calculated for the same orientation.
  static void DrawPipingSubDiagram(Cls_DuvOutPlacement* pSys, CTVirtualCanvas* pCanv,
                                   Cls_DuvPipingNode* pStartNode, bool bAllVertical,
                                   bool bDrawCutNames, bool bStopAtCuts);
  // Lays the whole diagram out and answers the size of its picture and where the diagram's
  // origin lies in it: the laid-out size, widened to cover every text the drawing writes in
  // textFont (the diagram's font at 100 %). The diameter texts end left of their nodes, so a
  // long one below the outdoor unit starts left of the origin: the picture then moves the
  // drawing right by nOriginX (and down by nOriginY where a text reaches above it).
  static void CalcPipingPictureSize(Cls_DuvOutPlacement* pSys, int& nW, int& nH, int& nOriginX,
                                    int& nOriginY, bool bAllVertical, bool bDrawCutNames,
                                    const QFont& textFont);
  // Room kept beyond the outermost texts of a picture.
  static constexpr int kTextMargin = 4;
  // One node and, unless stopping, everything below it.
  static void DrawOn(Cls_DuvPipingNode* pNode, CTVirtualCanvas* pCanv, const SPipingDrawFlags& f);
  // Routes the node's pipe from its parent anew (its pieces) and draws it.
  static void DrawPipeFromParent(Cls_DuvPipingNode* pNode, CTVirtualCanvas* pCanv,
                                 const SPipingDrawFlags& f);
  // The node alone for selection with its pipe (DrawSelected) or without (DrawNodeSelected),
  // in the canvas's current pen and brush.
  static void DrawSelected(Cls_DuvPipingNode* pNode, CTVirtualCanvas* pCanv, bool bAllVertical);
  static void DrawNodeSelected(Cls_DuvPipingNode* pNode, CTVirtualCanvas* pCanv);

  // --- Hit test ---
  // The point lies in the node's bounding box, edges included.
  static bool IsNodeSelected(const Cls_DuvPipingNode* pNode, double nX, double nY);
  // With bCorner the start corners of the pieces from the second on (a hit answers 269 and
  // the piece's id), else the pieces (268 and the piece's id).
  static bool IsPipingSelected(const Cls_DuvPipingNode* pNode, double nX, double nY, bool bCorner,
                               int& nPipClsID, int& nPipObjID);
  // The node under the point: a node box (a port wins over its box), else a corner, else a
  // pipe piece (the piece or corner identity in the sub identities); nullptr.
  static Cls_DuvPipingNode* GetSelectedPipingNode(Cls_DuvOutPlacement* pSys, int nX, int nY,
                                                  int& nSubClsID, int& nSubObjID);

  // --- Pens and texts ---
  // Sets the piping pen of the node on the canvas (colour, width, style).
  static void SetPipingPen(const Cls_DuvPipingNode* pNode, CTVirtualCanvas* pCanv);
  static bool HasThreeLines(const Cls_DuvPipingNode* pNode);
  // The multi-module outdoor unit's pipes below its modules: module connections, oil
  // equalizing pipes and the collector.
  static void DrawOutdoorModulePipes(Cls_DuvOutPlacement* pSys, const Cls_DuvPipingNode* pTop,
                                     CTVirtualCanvas* pCanv, bool bText, bool bChangeDrawingPrims);
};
