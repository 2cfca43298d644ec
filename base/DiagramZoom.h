#pragma once
// The rules the diagram views share (the piping editor, the wiring frame, the control wiring
// page): the zoom in percent and its scale box, Fit Window, the scroll positions that keep the
// point under the mouse in place, the edge zones that scroll while dragging, and how a click
// changes the selection. Plain functions: the windows call them, tests drive them without one.

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

class CTObjectReference;
class ObjectList;

namespace DiagramZoom {

constexpr int kMin = 15;
constexpr int kMax = 150;
constexpr int kFitMax = 100;
constexpr int kWheelStep = 5;
// While dragging, a mouse this close to an edge of the view scrolls it one line (kScrollLine
// pixels) every kScrollInterval milliseconds, as long as it can scroll that way.
constexpr int kEdgeZone = 20;
constexpr int kScrollLine = 32;
constexpr int kScrollInterval = 150;

// The scale the scale box's text asks for: its digits, limited to 15 to 150.
int FromText(const QString& szText);
// The font height of the diagram at a scale in percent (negative: a character height of 9
// pixels at 100 %).
int FontHeight(int nScale);
// The font a diagram writes in at 100 %, of the family of font: what sizes are measured with.
QFont TextFont(const QFont& font);
// Zooms from nScale by nStep around the point: false (nothing changes) unless the new scale
// lies in 15 to 150; else the scale and the scroll position that keeps the point in place
// (each axis at least 0).
bool ZoomBy(int& nScale, int nStep, QPoint point, QPoint& scrollPos);
// The scale that fits a drawing into the client area, limited to 15 to 100; nCurrent when a
// size is zero.
int FitScale(int nWidth, int nHeight, int nClientWidth, int nClientHeight, int nCurrent);

// The edge zone a drag position lies in, as the scroll timer's tag: 0 up, 1 down, 10 left,
// 11 right, -1 none (or the view cannot scroll that way). point is in the view's client
// coordinates, scrollPos the scroll bars' positions, range the scrolled extent.
enum EEdgeScroll { EdgeNone = -1, EdgeUp = 0, EdgeDown = 1, EdgeLeft = 10, EdgeRight = 11 };
EEdgeScroll EdgeScrollOf(QPoint point, QSize client, QPoint scrollPos, QSize range);

}  // namespace DiagramZoom

namespace DiagramSelection {

// How a release on an object changes a diagram's selection (a list of CTObjectReference the
// list owns): Ctrl alone toggles the object; the right button keeps a selection the object is
// already part of, else selects it alone; any other release selects it alone. bFound: the
// object is part of the shown system (else the selection is cleared). Answers whether the
// object is selected afterwards.
bool Update(ObjectList& selection, const CTObjectReference& object, bool bFound, bool bCtrlExactly,
            bool bRightButton);
// Clears the selection, freeing its references.
void Clear(ObjectList& selection);
// The index of the object in the selection; -1 when not selected.
int IndexOf(const ObjectList& selection, const CTObjectReference& object);

}  // namespace DiagramSelection
