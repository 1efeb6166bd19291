#pragma once
// What the chart and canvas tests share to read a rendering back: colours as the drawing code
// takes them (Windows numbers, 0x00BBGGRR), a pixel's colour as such a number, and the size the
// charts are rendered at.
#include <QRgb>

inline constexpr int kRouge = 0x0000FF, kVert = 0x00FF00, kBleu = 0xFF0000, kJaune = 0x00FFFF, kMagenta = 0xFF00FF;
inline constexpr int kLargeur = 400, kHauteur = 300;

inline int Windows(QRgb p) { return qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16); }
