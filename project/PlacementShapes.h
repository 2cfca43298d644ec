#pragma once
// What the placements' diagram shapes share: the window colour that means "no fill", the
// text measures of the canvas, and the pictures the shapes show.
//
// Pictures: the model's catalogue picture, else the project tree's image for the kind of
// placement (Cls_DuvProject::ImageFor over the registered image list, ProjectTree.h). Shapes
// draw the picture with the multiply raster operation, so its white leaves the fill showing.

#include <QColor>
#include <QImage>
#include <QString>

class CTDbObject;
class CTVirtualCanvas;

namespace PlacementShapes {

// The system window colour: the palette's base colour. A fill colour equal to it is no fill.
QColor WindowColor();
// The picture of a placement (and model, which may be nullptr); a null image when none.
QImage ImageFor(const CTDbObject* pElem, const CTDbObject* pModel);
// The canvas's text height rounded to an integer.
int TextHeight(CTVirtualCanvas* pCanv);
int TextWidth(CTVirtualCanvas* pCanv, const QString& szText);
// The font size the canvas draws with (points, or pixels for a font sized in pixels).
double FontSize(CTVirtualCanvas* pCanv);
// Texts other than the sub-diagram labels are drawn only with a font size above 2.
inline bool TextAllowed(CTVirtualCanvas* pCanv) { return FontSize(pCanv) > 2; }
// Writes a text at its top-left corner with a clear brush (the brush is restored).
void Text(CTVirtualCanvas* pCanv, double nX, double nY, const QString& szText);
// A stored diagram colour as a colour.
QColor Color(int nStored);

}  // namespace PlacementShapes
