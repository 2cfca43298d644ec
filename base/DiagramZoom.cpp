/*
 * Computes zoom scales, scroll positions and selection changes for diagram views from the values
 * passed in, keeping no state of its own. A view takes a new scale from FromText, FitScale or
 * ZoomBy; the last also moves the scroll position. Selection updates find an object through
 * IndexOf and then add, keep or free references in the caller's list.
 */
#include "base/DiagramZoom.h"

#include <algorithm>
#include <cmath>

#include "base/ObjectReference.h"

namespace DiagramZoom {

int FromText(const QString& szText) {
  QString digits;
  for (QChar c : szText)
    if (c.isDigit()) digits += c;
  bool ok = false;
  // Nine digits still fit an int. "80 %" gives 80, and text without digits gives 0, raised to 15.
  const qlonglong n = digits.left(9).toLongLong(&ok);
  return std::clamp<int>(ok ? static_cast<int>(n) : 0, kMin, kMax);
}

int FontHeight(int nScale) { return (nScale * -9) / 100; }

QFont TextFont(const QFont& font) {
  QFont f = font;
  f.setPixelSize(-FontHeight(100));
  return f;
}

bool ZoomBy(int& nScale, int nStep, QPoint point, QPoint& scrollPos) {
  const int next = nScale + nStep;
  if (next < kMin || next > kMax || nScale <= 0) return false;
  const double ratio = double(next) / nScale;
  auto axis = [&](int pos, int pt) {
    // From 50 to 100 with pos 100 and pt 40: 200 + 40 = 240. The content at 140 moves to 280,
    // still 40 into the view.
    return std::max(0,
                    static_cast<int>(std::lround(next * double(pos) / nScale + (ratio - 1) * pt)));
  };
  scrollPos = QPoint(axis(scrollPos.x(), point.x()), axis(scrollPos.y(), point.y()));
  nScale = next;
  return true;
}

int FitScale(int nWidth, int nHeight, int nClientWidth, int nClientHeight, int nCurrent) {
  if (nWidth <= 0 || nHeight <= 0 || nClientWidth <= 0 || nClientHeight <= 0) return nCurrent;
  // The tighter side decides: 1000 x 500 in 500 x 400 gives 0.5 and 0.8, so 50.
  const double factor = std::min(double(nClientWidth) / nWidth, double(nClientHeight) / nHeight);
  return std::clamp(static_cast<int>(factor * 100), kMin, kFitMax);
}

EEdgeScroll EdgeScrollOf(QPoint point, QSize client, QPoint scrollPos, QSize range) {
  // In a corner the vertical direction wins if it can scroll.
  if (point.y() < kEdgeZone && scrollPos.y() > 0) return EdgeUp;
  if (point.y() > client.height() - kEdgeZone && client.height() + scrollPos.y() < range.height())
    return EdgeDown;
  if (point.x() < kEdgeZone && scrollPos.x() > 0) return EdgeLeft;
  if (point.x() > client.width() - kEdgeZone && client.width() + scrollPos.x() < range.width())
    return EdgeRight;
  return EdgeNone;
}

}  // namespace DiagramZoom

namespace DiagramSelection {

int IndexOf(const ObjectList& selection, const CTObjectReference& object) {
  return CTObjectReference::IndexIn(&selection, object);
}

void Clear(ObjectList& selection) { selection.ClearAndDestroy(); }

bool Update(ObjectList& selection, const CTObjectReference& object, bool bFound, bool bCtrlExactly,
            bool bRightButton) {
  if (!bFound) {
    Clear(selection);
    return false;
  }
  if (bCtrlExactly || bRightButton) {
    const int ix = IndexOf(selection, object);
    if (ix >= 0) {
      if (bCtrlExactly) {
        // Delete(ix) takes out the entry without freeing it, so the object is freed here first.
        delete selection.Items(ix);
        selection.Delete(ix);
        return false;
      }
      return true;
    }
    if (!bCtrlExactly) Clear(selection);
  } else {
    Clear(selection);
  }
  selection.Add(new CTObjectReference(object));
  return true;
}

}  // namespace DiagramSelection
