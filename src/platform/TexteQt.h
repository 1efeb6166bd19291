#pragma once
// The one bridge between the system's code page 1252 text and Qt's strings. Header only: the
// platform library itself has no Qt, and only code that already uses Qt includes this.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

#include "platform/Cp1252.h"

inline QString VersQ(std::string_view texte) { return QString::fromStdU16String(Cp1252VersUtf16(texte)); }
inline std::string DepuisQ(const QString& texte) { return Utf16VersCp1252(texte.toStdU16String()); }

// A path is the system's bytes: what a file dialog or an edit gives, and what a QFile or
// QFileInfo is given, goes through these, never through the code page. To name a path in a
// text of the program, use TexteDeChemin.
inline QString CheminVersQ(std::string_view chemin) {
    return QFile::decodeName(QByteArray(chemin.data(), static_cast<qsizetype>(chemin.size())));
}
inline std::string CheminDepuisQ(const QString& chemin) { return QFile::encodeName(chemin).toStdString(); }
