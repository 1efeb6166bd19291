#pragma once
// Paints what a CadVue sees with a QPainter: lines and polylines with their colour and
// linetype, meshes as wireframes, texts in their own plane, inserts through their blocks.
// CadView uses it for the screen; printing and tests render into a QImage.
#include <QColor>
#include <QImage>

#include "cad/CadTypes.h"

class CadVue;
class QPainter;

namespace CadPeintre {

// The light grey the view windows show the drawing on.
inline const QColor kFondVue{0xF5, 0xF5, 0xF5};

// Fills the view's window with `fond`, then paints every entity the view draws, in order.
void PeindreTout(QPainter& peintre, const CadVue& vue, const QColor& fond);
// Paints one entity over what is there; nothing when the view does not draw it. `fond` only
// chooses black or white for colour 7.
void PeindreEntite(QPainter& peintre, const CadVue& vue, CadHandle handle, const QColor& fond);
// The whole view as an image of its window's size.
QImage Rendre(const CadVue& vue, const QColor& fond = kFondVue);

}  // namespace CadPeintre
