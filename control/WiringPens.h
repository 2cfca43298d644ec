#pragma once
// The pens and lines the wiring diagrams draw with: each kind of wire in the colour and line
// style of the diagram options, the font following the pen's colour, and wide pens drawn 1
// wide once the drawing is scaled below half its size.

#include <QPoint>
#include <algorithm>
#include <initializer_list>

#include "base/VirtualCanvas.h"
#include "project/DiagramOptions.h"

namespace WiringPens {

inline void UseStyle(CTVirtualCanvas* c, int nColour, const SLineStyle& ls) {
  c->Pen().Color = CTDiagramOptions::ToColor(nColour);
  int w = std::max(1, ls.width);
  if (w > 1 && c->GetScaleX() < 0.5) w = 1;
  c->Pen().Width = w;
  c->Pen().Style = CTDiagramOptions::ToPenStyle(ls.style);
  c->SetFontColor(c->Pen().Color);
}
// The power supply wires.
inline void UsePowerStyle(CTVirtualCanvas* c) {
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  UseStyle(c, o.clrWiringAC, o.lsWiringAC);
}
// The F1/F2 transmission wires.
inline void UseTransmissionStyle(CTVirtualCanvas* c) {
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  UseStyle(c, o.clrWiringF1F2, o.lsWiringF1F2);
}
// The links between the modules of an outdoor unit.
inline void UseModuleLinkStyle(CTVirtualCanvas* c) {
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  UseStyle(c, o.clrWiringQ1Q2, o.lsWiringQ1Q2);
}
// The other wires (external lines of the controllers).
inline void UseOtherStyle(CTVirtualCanvas* c) {
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  UseStyle(c, o.clrWiringOther, o.lsWiringOther);
}

// A line through the points, in order.
inline void Line(CTVirtualCanvas* c, std::initializer_list<QPoint> pts) {
  auto it = pts.begin();
  c->MoveTo(it->x(), it->y());
  for (++it; it != pts.end(); ++it) c->LineTo(it->x(), it->y());
}

}  // namespace WiringPens
