#pragma once
// The one bridge between the system's code page 1252 text and Qt's strings. Header only: the
// platform library itself has no Qt, and only code that already uses Qt includes this.
#include <QString>
#include <string>
#include <string_view>

#include "platform/Cp1252.h"

inline QString VersQ(std::string_view texte) { return QString::fromStdU16String(Cp1252VersUtf16(texte)); }
inline std::string DepuisQ(const QString& texte) { return Utf16VersCp1252(texte.toStdU16String()); }
