#include "model/projet/Enregistrement.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "model/geometrie/CPoint.h"
#include "model/geometrie/OutilsGeometrie.h"

namespace {

// "%lf" writes the largest doubles with 309 digits before the point (317 characters with the
// sign and the decimals); a longer field is damage.
constexpr std::size_t kLongueurMaxNombre = 400;

// A control character (a byte 0 included) in a field: a tab, a line end or anything a "%s"
// writer would cut at or a reader would not show.
bool EstControle(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Reads up to the next tab (consumed) into `champ`. False at a line end or the end of the file
// before the tab, or past `longueurMax` characters. Any other control character is damage that
// would not survive a save: it is taken as a blank, as the writers write it, so that a number
// holding one no longer parses whole and a text loads and saves again unchanged.
bool LireChamp(FILE* fichier, std::string& champ, std::size_t longueurMax) {
    champ.clear();
    for (;;) {
        const int c = std::getc(fichier);
        if (c == '\t') return true;
        if (c == EOF || c == '\n' || c == '\r') return false;
        if (champ.size() == longueurMax) return false;
        champ.push_back(EstControle(static_cast<unsigned char>(c)) ? ' ' : static_cast<char>(c));
    }
}

// A number field as the writers write it: not empty and not opening with a blank, which the
// C conversions would skip.
bool LireChampNombre(FILE* fichier, std::string& champ) {
    return LireChamp(fichier, champ, kLongueurMaxNombre) && !champ.empty() &&
           !std::isspace(static_cast<unsigned char>(champ[0]));
}

// "%lf" writes the value as digits that read back as the same double: what a save writes.
bool ReelSixDecimales(double valeur) {
    char texte[kLongueurMaxNombre];
    std::snprintf(texte, sizeof texte, "%lf", valeur);
    return std::strtod(texte, nullptr) == valeur;
}

// Some unit vector writes as these six-decimal components. Each stands for the values within
// half a millionth of it (a hair more, for the rounding of the decimal text into a double and
// of the unit vector's own length): some unit vector lies in that box when the box's nearest
// point is inside the unit sphere and its farthest outside.
bool UnitaireASixDecimales(const CPoint3D& lue) {
    constexpr double kDemiDecimale = 5e-7 * (1 + 1e-9);
    double proche = 0, loin = 0;
    for (const double c : {lue.x, lue.y, lue.z}) {
        const double a = std::fabs(c);
        proche += std::max(a - kDemiDecimale, 0.0) * std::max(a - kDemiDecimale, 0.0);
        loin += (a + kDemiDecimale) * (a + kDemiDecimale);
    }
    return proche <= 1.0 && loin >= 1.0;
}

}  // namespace

std::string TexteEnregistrable(const std::string& texte) {
    std::string ecrit = texte.substr(0, kLongueurMaxTexteEnregistrement);
    for (char& c : ecrit) {
        if (EstControle(static_cast<unsigned char>(c))) c = ' ';
    }
    return ecrit;
}

void EcrireTexteEnregistrement(FILE* fichier, const std::string& texte) {
    if (texte.empty()) {
        std::fputs(" \t", fichier);
        return;
    }
    std::fprintf(fichier, "%s\t", TexteEnregistrable(texte).c_str());
}

void EcrireReelsEnregistrement(FILE* fichier, const std::vector<double>& valeurs) {
    for (double v : valeurs) std::fprintf(fichier, "%lf\t", v);
}

bool LireTexteEnregistrement(FILE* fichier, std::string& texte) {
    std::string champ;
    if (!LireChamp(fichier, champ, kLongueurMaxTexteEnregistrement) || champ.empty()) return false;
    texte = std::move(champ);
    return true;
}

bool LireNaturelEnregistrement(FILE* fichier, uint32_t& valeur) {
    std::string champ;
    if (!LireChampNombre(fichier, champ) || !std::isdigit(static_cast<unsigned char>(champ[0]))) return false;
    char* fin = nullptr;
    errno = 0;
    const unsigned long long lu = std::strtoull(champ.c_str(), &fin, 10);
    if (*fin != '\0' || errno == ERANGE || lu > UINT32_MAX) return false;
    valeur = static_cast<uint32_t>(lu);
    return true;
}

bool LireEntierEnregistrement(FILE* fichier, int& valeur) {
    std::string champ;
    if (!LireChampNombre(fichier, champ)) return false;
    char* fin = nullptr;
    errno = 0;
    const long lu = std::strtol(champ.c_str(), &fin, 10);
    if (*fin != '\0' || errno == ERANGE || lu < INT_MIN || lu > INT_MAX) return false;
    valeur = static_cast<int>(lu);
    return true;
}

bool LireReelEnregistrement(FILE* fichier, double& valeur) {
    std::string champ;
    if (!LireChampNombre(fichier, champ)) return false;
    char* fin = nullptr;
    const double lu = std::strtod(champ.c_str(), &fin);
    if (*fin != '\0' || !std::isfinite(lu)) return false;
    valeur = lu;
    return true;
}

bool LireReelsEnregistrement(FILE* fichier, std::vector<double>& valeurs) {
    for (double& v : valeurs) {
        if (!LireReelEnregistrement(fichier, v)) return false;
    }
    return true;
}

bool LirePointEnregistrement(FILE* fichier, CPoint3D& point) {
    CPoint3D lu;
    if (!LireReelEnregistrement(fichier, lu.x) || !LireReelEnregistrement(fichier, lu.y) ||
        !LireReelEnregistrement(fichier, lu.z))
        return false;
    point = lu;
    return true;
}

CPoint3D DirectionLue(const CPoint3D& lue) {
    // Kept only when it is what a save writes: six decimals that some unit vector writes as.
    // Anything else, more decimals included, is divided by its length; that unit vector lies in
    // the box of the digits it writes, so they are kept at the next opening.
    if (ReelSixDecimales(lue.x) && ReelSixDecimales(lue.y) && ReelSixDecimales(lue.z) && UnitaireASixDecimales(lue))
        return lue;
    return VecteurUnitaire(lue);
}

bool LireDirectionEnregistrement(FILE* fichier, CPoint3D& direction) {
    CPoint3D lue;
    if (!LirePointEnregistrement(fichier, lue)) return false;
    direction = DirectionLue(lue);
    return true;
}

bool ChampSuivantEnregistrement(FILE* fichier) {
    const int c = std::getc(fichier);
    if (c == EOF) return false;
    std::ungetc(c, fichier);
    return c != '\n' && c != '\r';
}

bool FinEnregistrement(FILE* fichier) {
    const int c = std::getc(fichier);
    if (c == '\r') return std::getc(fichier) == '\n';
    return c == '\n' || c == EOF;
}
