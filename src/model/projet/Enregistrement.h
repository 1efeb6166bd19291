#pragma once
// Reading and writing the fields of one record line of the project and group files: every field
// followed by one tab, reals "%lf", texts with no tab or line end (a single blank when empty), the
// record ended by "\n" ("\r\n" is read as well).
//
// A control character (a byte 0 included) would cut or split a record: the writers write each as
// a blank, and the readers take one inside a field as a blank, so that a damaged text still loads
// and what is saved loads again.
//
// The readers take exactly what the writers write. The project reader has taken the entity name
// and its tab, so each reader starts on its field's first character and takes the field and its
// tab. A field that does not parse whole, a line that ends early or a text that is too long makes
// it answer false, leaving the value as it was; the caller then refuses the record. A reader never
// goes past the line end, so a short record is seen as such instead of taking the next one's fields.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CPoint3D;

// The longest text a reader takes (labels, names, the city); the writer cuts a longer one there.
inline constexpr std::size_t kLongueurMaxTexteEnregistrement = 4096;

// The text as a record holds it: cut at kLongueurMaxTexteEnregistrement, each control character
// (tab, line end, byte 0...) a blank, so that whatever is saved loads again.
std::string TexteEnregistrable(const std::string& texte);
// TexteEnregistrable(texte) and its tab; " \t" when empty.
void EcrireTexteEnregistrement(FILE* fichier, const std::string& texte);
// Each value "%lf\t".
void EcrireReelsEnregistrement(FILE* fichier, const std::vector<double>& valeurs);
// True when "%lf" writes the value as something other than 0: its magnitude is above 5e-7 (the
// double nearest 5e-7 lies just below it and is written 0.000000). A reader refuses a size that
// must not be 0 yet would be saved as 0, since the file could not be opened again.
inline bool ReelEcritNonNul(double valeur) { return valeur > 5e-7 || valeur < -5e-7; }

// Everything up to the next tab, and that tab (blanks are part of the text). False for an empty
// field, a line end before the tab and a text longer than kLongueurMaxTexteEnregistrement.
bool LireTexteEnregistrement(FILE* fichier, std::string& texte);
// A decimal integer within 0 and UINT32_MAX as "%u" writes it, then its tab.
bool LireNaturelEnregistrement(FILE* fichier, uint32_t& valeur);
// A decimal integer within the range of int, then its tab.
bool LireEntierEnregistrement(FILE* fichier, int& valeur);
// A finite real as "%lf" writes it, then its tab.
bool LireReelEnregistrement(FILE* fichier, double& valeur);
// Fills every element with the next fields; on false, those before the failing field are filled.
bool LireReelsEnregistrement(FILE* fichier, std::vector<double>& valeurs);
// x, y and z, each a real and its tab; on false the point is left as it was.
bool LirePointEnregistrement(FILE* fichier, CPoint3D& point);
// The unit direction a record's x, y and z stand for. "%lf" keeps six decimals, so a unit vector
// comes back a little off unit, and divided by its length again it could round to other digits
// at the next save. Six decimals that some unit vector writes as are kept as read; anything else
// (more decimals included) is divided by its length (a zero vector stays zero), and that writes
// as digits kept at the next reading: what a save writes opens again to the same bytes.
CPoint3D DirectionLue(const CPoint3D& lue);
// LirePointEnregistrement, then DirectionLue.
bool LireDirectionEnregistrement(FILE* fichier, CPoint3D& direction);
// True when another field follows on the line; nothing is consumed. Lets a reader take the
// trailing fields that older records do not have.
bool ChampSuivantEnregistrement(FILE* fichier);
// The end of the record: a line feed (after an optional carriage return), consumed, or the end
// of the file.
bool FinEnregistrement(FILE* fichier);
