#pragma once
// The system's colours are Windows values, 0x00BBGGRR; this is their one conversion to Qt.
// Header only, like TexteQt.h: included only by code that already uses Qt.
#include <QColor>

inline QColor CouleurQt(int couleur) { return QColor(couleur & 0xFF, (couleur >> 8) & 0xFF, (couleur >> 16) & 0xFF); }
inline int CouleurWindows(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
