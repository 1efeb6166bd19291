#pragma once
// Fields of the lighting entities' records, read and written one at a time. Every field of a
// record is followed by one tab and the record ends with a line feed ("\r\n" is read as well).
// The readers take exactly what the writers write: a field that does not parse whole, a line
// that ends early or a text that is too long makes them answer false, and the caller refuses
// the record.
#include <cstddef>
#include <cstdio>
#include <string>

class CPoint3D;

namespace enregistrement {

// Longest text field the readers take (labels, names, the city).
inline constexpr std::size_t kLongueurTexteMax = 4095;

// "%s\t"; an empty text is written as one blank, and a tab or line break, which would split
// the record, is written as a blank.
void EcrireTexte(FILE* fichier, const std::string& texte);

// Everything up to the next tab, and that tab. False at a line end or the end of the file before
// the tab, for an empty field and for a text longer than kLongueurTexteMax.
bool LireTexte(FILE* fichier, std::string& texte);
// A decimal integer within the range of int, then its tab.
bool LireEntier(FILE* fichier, int& valeur);
// A finite real as "%lf" reads it, then its tab.
bool LireReel(FILE* fichier, double& valeur);
// x, y and z, each a real followed by its tab.
bool LirePoint(FILE* fichier, CPoint3D& point);
// The end of the record: a line feed (after an optional carriage return) or the end of the file.
bool LireFinLigne(FILE* fichier);

}  // namespace enregistrement
