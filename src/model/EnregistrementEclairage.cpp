/*
 * Writes and reads the tab-terminated fields of a record. The readers for text and numbers go
 * through LireChamp, which consumes the tab, and they set the caller's value only once the whole
 * field is valid. After a failure the stream stays wherever reading stopped.
 */
#include "model/EnregistrementEclairage.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "model/CPoint.h"

namespace enregistrement {

namespace {

// A number field is short; anything longer is not one.
constexpr std::size_t kLongueurNombreMax = 64;

// Reads up to the next tab (consumed) into `champ`. False at a line end or the end of the file
// before the tab, or past `longueurMax` characters.
bool LireChamp(FILE* fichier, std::string& champ, std::size_t longueurMax) {
    champ.clear();
    for (;;) {
        const int c = std::getc(fichier);
        if (c == '\t') return true;
        // The line end is consumed too, so a caller that skips another line after a failure loses
        // a record.
        if (c == EOF || c == '\n' || c == '\r') return false;
        if (champ.size() == longueurMax) return false;
        champ.push_back(static_cast<char>(c));
    }
}

}  // namespace

void EcrireTexte(FILE* fichier, const std::string& texte) {
    if (texte.empty()) {
        std::fputs(" \t", fichier);
        return;
    }
    for (const char c : texte) std::fputc(c == '\t' || c == '\n' || c == '\r' ? ' ' : c, fichier);
    std::fputc('\t', fichier);
}

bool LireTexte(FILE* fichier, std::string& texte) {
    std::string champ;
    if (!LireChamp(fichier, champ, kLongueurTexteMax) || champ.empty()) return false;
    texte = std::move(champ);
    return true;
}

bool LireEntier(FILE* fichier, int& valeur) {
    std::string champ;
    if (!LireChamp(fichier, champ, kLongueurNombreMax) || champ.empty()) return false;
    char* fin = nullptr;
    // strtol sets errno on overflow but does not clear it.
    errno = 0;
    const long lu = std::strtol(champ.c_str(), &fin, 10);
    // ERANGE catches overflow where long is as wide as int, the bounds where it is wider.
    if (*fin != '\0' || errno == ERANGE || lu < INT_MIN || lu > INT_MAX) return false;
    valeur = static_cast<int>(lu);
    return true;
}

bool LireReel(FILE* fichier, double& valeur) {
    std::string champ;
    if (!LireChamp(fichier, champ, kLongueurNombreMax) || champ.empty()) return false;
    char* fin = nullptr;
    const double lu = std::strtod(champ.c_str(), &fin);
    // strtod also accepts "inf" and "nan".
    if (*fin != '\0' || !std::isfinite(lu)) return false;
    valeur = lu;
    return true;
}

bool LirePoint(FILE* fichier, CPoint3D& point) {
    // Read into a local so that a bad z cannot leave the caller's point half changed.
    CPoint3D lu;
    if (!LireReel(fichier, lu.x) || !LireReel(fichier, lu.y) || !LireReel(fichier, lu.z)) return false;
    point = lu;
    return true;
}

bool LireFinLigne(FILE* fichier) {
    int c = std::getc(fichier);
    if (c == '\r') c = std::getc(fichier);
    return c == '\n' || c == EOF;
}

}  // namespace enregistrement
