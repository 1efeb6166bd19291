#include "model/EnregistrementAcoustique.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

// "%lf" writes the largest doubles with 309 digits before the point; a longer field is damage.
constexpr size_t kLongueurMaxNombre = 400;

// Separators within a line; '\r' is what remains of a line end written on Windows.
bool EstBlanc(int c) { return c == ' ' || c == '\t' || c == '\r'; }

// Skips the blanks of the line; answers the next character, left unread.
int SauterBlancs(FILE* fichier) {
    int c;
    while ((c = std::fgetc(fichier)) != EOF && EstBlanc(c)) {
    }
    if (c != EOF) std::ungetc(c, fichier);
    return c;
}

// The next field of the line, up to a blank or the line end (left unread).
bool LireChamp(FILE* fichier, std::string& champ) {
    champ.clear();
    int c = SauterBlancs(fichier);
    if (c == EOF || c == '\n') return false;
    while ((c = std::fgetc(fichier)) != EOF && !EstBlanc(c) && c != '\n') {
        if (champ.size() == kLongueurMaxNombre) return false;
        champ.push_back(static_cast<char>(c));
    }
    if (c != EOF) std::ungetc(c, fichier);
    return true;
}

}  // namespace

void EcrireLibelleEnregistrement(FILE* fichier, const std::string& libelle) {
    if (libelle.empty()) {
        std::fputs(" \t", fichier);
        return;
    }
    // Cut to what the readers accept, so that whatever is saved loads again.
    std::string ecrit = libelle.substr(0, kLongueurMaxLibelleEnregistrement);
    for (char& c : ecrit) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    std::fprintf(fichier, "%s\t", ecrit.c_str());
}

void EcrireReelsEnregistrement(FILE* fichier, const std::vector<double>& valeurs) {
    for (double v : valeurs) std::fprintf(fichier, "%lf\t", v);
}

bool LireLibelleEnregistrement(FILE* fichier, std::string& libelle) {
    int c;
    while ((c = std::fgetc(fichier)) == '\t') {
    }
    std::string lu;
    while (c != EOF && c != '\t' && c != '\n') {
        if (lu.size() == static_cast<size_t>(kLongueurMaxLibelleEnregistrement)) return false;
        lu.push_back(static_cast<char>(c));
        c = std::fgetc(fichier);
    }
    if (c != EOF) std::ungetc(c, fichier);
    if (c != '\t' || lu.empty()) return false;
    libelle = std::move(lu);
    return true;
}

bool LireEntierEnregistrement(FILE* fichier, int& valeur) {
    std::string champ;
    if (!LireChamp(fichier, champ)) return false;
    char* fin = nullptr;
    errno = 0;
    const long lu = std::strtol(champ.c_str(), &fin, 10);
    if (fin != champ.c_str() + champ.size() || errno == ERANGE || lu < INT_MIN || lu > INT_MAX) return false;
    valeur = static_cast<int>(lu);
    return true;
}

bool LireReelEnregistrement(FILE* fichier, double& valeur) {
    std::string champ;
    if (!LireChamp(fichier, champ)) return false;
    char* fin = nullptr;
    const double lu = std::strtod(champ.c_str(), &fin);
    if (fin != champ.c_str() + champ.size()) return false;
    valeur = lu;
    return true;
}

bool LireReelsEnregistrement(FILE* fichier, std::vector<double>& valeurs) {
    for (double& v : valeurs) {
        if (!LireReelEnregistrement(fichier, v)) return false;
    }
    return true;
}

bool ChampSuivantEnregistrement(FILE* fichier) {
    const int c = SauterBlancs(fichier);
    return c != EOF && c != '\n';
}

bool FinEnregistrement(FILE* fichier) {
    const int c = SauterBlancs(fichier);
    if (c == '\n') std::fgetc(fichier);
    return c == '\n' || c == EOF;
}
