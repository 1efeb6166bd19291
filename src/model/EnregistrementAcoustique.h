#pragma once
// Reading and writing the fields of the acoustic model's records in the project and group files:
// one record per line, every field followed by a tab, reals "%lf", labels as written (a single
// blank when empty).
//
// The readers stay on the current line: a field is missing when the line ends first, so a short
// record is seen as such instead of taking the fields of the next record. They answer false for
// a missing or malformed field and leave the value as it was.
#include <cstdio>
#include <string>
#include <vector>

// The longest label a record reader accepts.
inline constexpr int kLongueurMaxLibelleEnregistrement = 4096;

// The label and its tab; " \t" when empty. A tab or line end inside it would split the record,
// so each is written as a blank.
void EcrireLibelleEnregistrement(FILE* fichier, const std::string& libelle);
// Each value "%lf\t".
void EcrireReelsEnregistrement(FILE* fichier, const std::vector<double>& valeurs);

// Skips the tabs before the label, then reads it up to the next tab (blanks are part of it):
// false when the line ends before a tab, the label is empty or longer than
// kLongueurMaxLibelleEnregistrement.
bool LireLibelleEnregistrement(FILE* fichier, std::string& libelle);
// The next field of the line, read whole as a decimal int (false when out of the int range).
bool LireEntierEnregistrement(FILE* fichier, int& valeur);
// The next field of the line, read whole as a real.
bool LireReelEnregistrement(FILE* fichier, double& valeur);
// Fills every element with the next fields; on false, those before the failing field are filled.
bool LireReelsEnregistrement(FILE* fichier, std::vector<double>& valeurs);
// True when another field follows on the line (nothing is consumed but blanks).
bool ChampSuivantEnregistrement(FILE* fichier);
// True when only blanks are left on the line; they and the line end are consumed.
bool FinEnregistrement(FILE* fichier);
