#include "photometry/CSolidePhotometrique.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

// The degree-to-radian factor and its inverse as the cosine and axial rules have always used
// them: the fluxes and intensities users compare with stay what they were.
constexpr double kDegreRegles = 0.01745329252;
constexpr double kRadianRegles = 57.29577951289617;
// The flux integrates with the exact factor.
constexpr double kDegre = std::numbers::pi / 180.0;
// The reference flux a curve file carries; the solid keeps none.
constexpr double kFluxReference = 1000.0;
// Two nodes symmetric about a multiple of 90 degrees have equal absolute cosines; with the
// rules' factor the two differ by a few 1e-12 rather than nothing, so a cosine span below this
// counts as none.
constexpr double kEcartCosinusMin = 1e-9;
// Below this axis intensity the axial rule has nothing to scale by.
constexpr double kIntensiteAxeMin = 0.001;

// One direction of the table, its nodes at debut + i x pas for i < nb.
struct CAxe {
    double debut, fin, pas;
    int nb;

    bool Contient(double angle) const { return angle >= debut && angle <= fin; }   // false for NaN
    double Noeud(long i) const { return debut + static_cast<double>(i) * pas; }
    // The first node of the cell holding the angle; the last angle belongs to the last cell.
    long Cellule(double angle) const {
        if (nb < 2) return 0;
        if (angle == fin) return nb - 2;
        // No cell past the last one, even where a count too large for an int was cut short.
        return static_cast<long>(std::min(std::floor((angle - debut) / pas), nb - 1.0));
    }
    // Where the angle lies between nodes i and i + 1 (0 along a direction of one node).
    double FractionLineaire(long i, double angle) const {
        return nb < 2 ? 0.0 : (angle - Noeud(i)) / pas;
    }
    double FractionCosinus(long i, double angle) const {
        if (nb < 2) return 0.0;
        const double debutCellule = std::abs(std::cos(kDegreRegles * Noeud(i)));
        const double h = std::abs(std::cos(kDegreRegles * Noeud(i + 1))) - debutCellule;
        // Nodes symmetric about a multiple of 90 degrees span no cosine: fall back on the angle.
        if (std::abs(h) < kEcartCosinusMin) return FractionLineaire(i, angle);
        return (std::abs(std::cos(kDegreRegles * angle)) - debutCellule) / h;
    }
};

enum class Regle { Lineaire, Cosinus };

CAxe AxeC(const CSolidePhotometrique& s) { return {s.DebutC, s.FinC, s.PasC, s.NbC()}; }
CAxe AxeGamma(const CSolidePhotometrique& s) { return {s.DebutGamma, s.FinGamma, s.PasGamma, s.NbGamma()}; }

// The table reads 0 outside itself, which the interpolators rely on just past its last node.
double T(const CSolidePhotometrique& s, long i, long j) {
    if (i < 0 || j < 0 || i > UINT32_MAX || j > UINT32_MAX) return 0.0;
    return s.Tableau.GetValeur(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), 0);
}

bool DansLesBornes(const CAxe& axeC, const CAxe& axeG, double c, double gamma) {
    return axeC.nb >= 1 && axeG.nb >= 1 && axeC.Contient(c) && axeG.Contient(gamma);
}

// Interpolates along gamma on the two C planes of the cell, then between them.
int Interpoler(const CSolidePhotometrique& s, Regle regle, double& intensite, double c, double gamma) {
    const CAxe axeC = AxeC(s), axeG = AxeGamma(s);
    if (!DansLesBornes(axeC, axeG, c, gamma)) return -1;
    const long ic = axeC.Cellule(c), ig = axeG.Cellule(gamma);
    const bool cosinus = regle == Regle::Cosinus;
    const double fg = cosinus ? axeG.FractionCosinus(ig, gamma) : axeG.FractionLineaire(ig, gamma);
    const double fc = cosinus ? axeC.FractionCosinus(ic, c) : axeC.FractionLineaire(ic, c);
    const double bas = T(s, ic, ig) + (T(s, ic, ig + 1) - T(s, ic, ig)) * fg;
    const double haut = T(s, ic + 1, ig) + (T(s, ic + 1, ig + 1) - T(s, ic + 1, ig)) * fg;
    intensite = bas + fc * (haut - bas);
    return 1;
}

// Reads one number of a curve file; false at the end of the file, on text that is not a
// number, or on a number that does not fit a double.
bool LireNombre(FILE* fichier, double& valeur) {
    return std::fscanf(fichier, "%lf", &valeur) == 1 && std::isfinite(valeur);
}

}  // namespace

int NombreNoeuds(double debut, double fin, double pas) {
    if (debut == fin) return 1;
    if (!(pas > 0.0)) return 0;
    const long double n = std::trunc((static_cast<long double>(fin) - debut) / pas + 1.0L);
    if (!(n >= 1.0L)) return 0;
    return n >= static_cast<long double>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

bool AngleConservable(double angle) {
    if (!std::isfinite(angle)) return false;
    // "%lf" of the largest double holds 309 digits before its point.
    char texte[400];
    std::snprintf(texte, sizeof texte, "%lf", angle);
    return std::strtod(texte, nullptr) == angle;
}

// --- Curve file

int CSolidePhotometrique::EcrireCourbe(FILE* fichier) const {
    std::fprintf(fichier, "%lf\t%lf\t%lf\n", DebutC, FinC, PasC);
    std::fprintf(fichier, "%lf\t%lf\t%lf\n", DebutGamma, FinGamma, PasGamma);
    std::fprintf(fichier, "%lf\n", kFluxReference);
    for (std::uint32_t j = 0; j < Tableau.GetDim2(); ++j) {
        for (std::uint32_t i = 0; i < Tableau.GetDim1(); ++i) std::fprintf(fichier, "%6.2lf ", Tableau.GetValeur(i, j, 0));
        std::fputc('\n', fichier);
    }
    return std::ferror(fichier) ? -1 : 1;
}

int CSolidePhotometrique::LireCourbe(FILE* fichier) {
    // The ranges and the reference flux, which is not kept.
    double angles[6], flux = 0;
    for (double& angle : angles)
        if (!LireNombre(fichier, angle) || !AngleConservable(angle)) return -1;
    if (!LireNombre(fichier, flux)) return -1;
    const int nbC = NombreNoeuds(angles[0], angles[1], angles[2]);
    const int nbGamma = NombreNoeuds(angles[3], angles[4], angles[5]);
    if (nbC < 1 || nbGamma < 1 || nbC > kNbAnglesPhotometriquesMax || nbGamma > kNbAnglesPhotometriquesMax)
        return -1;

    // One row per gamma angle. The values are gathered first: the table is sized only once the
    // file has proved to hold them, so the memory follows the file's length, not its header.
    std::vector<double> valeurs;
    const std::size_t nombre = static_cast<std::size_t>(nbC) * static_cast<std::size_t>(nbGamma);
    for (std::size_t n = 0; n < nombre; ++n) {
        double valeur = 0;
        if (!LireNombre(fichier, valeur) || !CTableau3dim::ValeurAdmise(valeur)) return -1;
        valeurs.push_back(valeur);
    }

    DebutC = angles[0];
    FinC = angles[1];
    PasC = angles[2];
    DebutGamma = angles[3];
    FinGamma = angles[4];
    PasGamma = angles[5];
    Tableau.Redimensionner(static_cast<std::uint32_t>(nbC), static_cast<std::uint32_t>(nbGamma), 1);
    std::size_t n = 0;
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(nbGamma); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(nbC); ++i) Tableau.SetValeur(i, j, 0, valeurs[n++]);
    return 1;
}

// --- Interpolation

int CSolidePhotometrique::InterpolerLineaire(double& intensite, double c, double gamma) const {
    return Interpoler(*this, Regle::Lineaire, intensite, c, gamma);
}

int CSolidePhotometrique::InterpolerCosinus(double& intensite, double c, double gamma) const {
    return Interpoler(*this, Regle::Cosinus, intensite, c, gamma);
}

int CSolidePhotometrique::InterpolerAxiale(double& intensite, double c, double gamma) const {
    const CAxe axeG = AxeGamma(*this);
    if (!DansLesBornes(AxeC(*this), axeG, c, gamma)) return -1;
    // On a principal plane the curve itself answers.
    if (std::fmod(c, 90.0) == 0.0) return InterpolerLineaire(intensite, c, gamma);

    // Split the direction into A across the C0-C180 plane and B within it.
    const double k = kDegreRegles;
    const double a = std::clamp(-std::asin(std::sin(k * c) * std::sin(k * gamma)) * kRadianRegles, -90.0, 90.0);
    double b = std::clamp(std::atan(std::cos(k * c) * std::tan(k * gamma)) * kRadianRegles, -90.0, 90.0);
    if (gamma > 90.0) b += (c < 90.0 || c > 270.0) ? 180.0 : -180.0;
    const bool moitieBasse = b >= -90.0 && b <= 90.0;

    const double reference = T(*this, 0, moitieBasse ? 0 : static_cast<long>(axeG.nb) - 1);
    if (reference < kIntensiteAxeMin) return -1;

    double travers = 0, leLong = 0;
    int resultat = 0;
    if (moitieBasse)
        resultat = a >= 0 ? InterpolerLineaire(travers, 270.0, a) : InterpolerLineaire(travers, 90.0, -a);
    else
        resultat = a >= 0 ? InterpolerLineaire(travers, 270.0, 180.0 - a) : InterpolerLineaire(travers, 90.0, 180.0 + a);
    if (resultat != 1) return -1;
    if ((b >= 0 ? InterpolerLineaire(leLong, 0.0, b) : InterpolerLineaire(leLong, 180.0, -b)) != 1) return -1;
    intensite = travers * leLong / reference;
    return 1;
}

// --- Flux

int CSolidePhotometrique::CalculerFlux(std::uint8_t type, double& flux) const {
    flux = 0.0;
    const int genre = static_cast<std::int8_t>(type);
    if (genre < INTERPOLATION_LINEAIRE_DIRECTE || genre > INTERPOLATION_AXIALE_INDIRECTE) return 1;
    const double gamma0 = genre >= INTERPOLATION_LINEAIRE_INDIRECTE ? 90.0 : 0.0;
    const int regle = genre % 3;   // 0 linear, 1 cosine, 2 axial

    // 45 rows of 2 degrees over the half, 180 columns of 2 degrees around the axis.
    constexpr int kNbLignes = 45, kNbColonnes = 180;
    const double angleSolide = 4.0 * kDegre * kDegre;
    int resultat = 1;
    for (int ligne = 0; ligne < kNbLignes; ++ligne) {
        const double gamma = gamma0 + 2.0 * ligne;
        const double poids = std::sin(gamma * kDegre) * angleSolide;
        for (int colonne = 0; colonne < kNbColonnes; ++colonne) {
            const double c = 2.0 * colonne;
            double intensite = 0.0;
            if (regle == 0)
                resultat = InterpolerLineaire(intensite, c, gamma);
            else if (regle == 1)
                resultat = InterpolerCosinus(intensite, c, gamma);
            else
                resultat = InterpolerAxiale(intensite, c, gamma);
            if (resultat != -1) flux += intensite * poids;
        }
    }
    return resultat;
}
