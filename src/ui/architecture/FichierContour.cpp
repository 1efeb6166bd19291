#include "ui/architecture/FichierContour.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>

#include "model/geometrie/CBatimentContour.h"

namespace {

// Longest word of a contour file: a point's coordinate in fixed notation with 6 decimals stays
// far below it, whatever its size.
constexpr size_t kTailleMotContourMax = 512;

// The next word of the file, white space skipped; false at the end or past kTailleMotContourMax.
bool LireMotContour(FILE* fichier, std::string& mot) {
    mot.clear();
    int c = std::fgetc(fichier);
    while (c != EOF && std::isspace(c)) c = std::fgetc(fichier);
    while (c != EOF && !std::isspace(c)) {
        if (mot.size() == kTailleMotContourMax) return false;
        mot.push_back(static_cast<char>(c));
        c = std::fgetc(fichier);
    }
    return !mot.empty();
}

// The whole word as a number in the "C" locale, a leading "+" allowed.
template <typename T>
bool LireNombreContour(const std::string& mot, T& valeur) {
    const char* debut = mot.data();
    const char* fin = debut + mot.size();
    if (debut != fin && *debut == '+') ++debut;
    const auto [suite, erreur] = std::from_chars(debut, fin, valeur);
    return erreur == std::errc() && suite == fin;
}

}  // namespace

bool LireFichierContour(const std::string& chemin, std::vector<CPoint2D>& points) {
    const std::unique_ptr<FILE, int (*)(FILE*)> fichier(std::fopen(chemin.c_str(), "r"), std::fclose);
    if (!fichier) return false;
    std::string mot;
    int n = 0;
    if (!LireMotContour(fichier.get(), mot) || !LireNombreContour(mot, n) || n < 1 || n > CBatimentContour::kNbPointsMax) return false;
    std::vector<CPoint2D> lus(static_cast<size_t>(n));
    for (CPoint2D& p : lus) {
        for (double* coordonnee : {&p.x, &p.y}) {
            if (!LireMotContour(fichier.get(), mot) || !LireNombreContour(mot, *coordonnee) || !std::isfinite(*coordonnee) ||
                *coordonnee < 0)
                return false;
            *coordonnee += 0.0;   // "-0" is the origin's coordinate
        }
    }
    points = std::move(lus);
    return true;
}

std::string TexteFichierContour(const std::vector<CPoint2D>& points) {
    std::string texte = std::to_string(points.size()) + "\n";
    char tampon[400];   // a double in fixed notation with 6 decimals needs at most 317 characters
    auto ajouter = [&](double v, char fin) {
        const auto r = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::fixed, 6);
        texte.append(tampon, r.ptr);
        texte.push_back(fin);
    };
    for (const CPoint2D& p : points) {
        ajouter(p.x, ' ');
        ajouter(p.y, '\n');
    }
    return texte;
}
