/*
 * Decides whether a ray that strikes a face gives way to rays leaving the face's nearest edge,
 * then supplies their directions and energy factors. PreparerDiffraction comes first: it runs the
 * tests in turn and fills the CDiffractionPrevue that ConeDiffraction and DirectionDiffractee
 * read. AnglesDiffraction turns each new direction into two angles, and FacteursDiffraction and
 * AppliquerChampLointain use them through the cosines of half their sum and half their difference.
 * Apart from constant tables nothing is shared between calls: results leave through return values
 * and output arguments, and AppliquerChampLointain scales the model's energies in place.
 */
#include "engine/Diffraction.h"

#include <algorithm>
#include <cmath>

#include "engine/Vecteurs.h"

namespace {

using Complexe = std::complex<double>;

// The output must be a different array from both inputs, because c[0] is written before a[0] and
// b[0] are read for the other components.
void Vectoriel(const double a[3], const double b[3], double c[3]) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

double Norme(const double a[3]) { return std::sqrt(ProduitScalaire(a, a)); }

// Divides by the length; a zero vector stays zero.
void Normer(double a[3]) {
    const double n = Norme(a);
    if (n > 0)
        for (int k = 0; k < 3; ++k) a[k] /= n;
}

void Sommet(const CPlanCalcul& plan, int i, double s[3]) {
    s[0] = plan.sommetx[i];
    s[1] = plan.sommety[i];
    s[2] = plan.sommetz[i];
}

// F(x) at x = 0, 0.1, ..., 5.0: real part, imaginary part.
constexpr int kLignesFresnel = 51;
// Row 50 serves only as the right end of the last interval, since FonctionFresnelTabulee switches
// to a formula at x = 5.
constexpr double kTableFresnel[kLignesFresnel][2] = {
    {0.5, 0},           {0.4603, -0.03515},  {0.4219, -0.06188},  {0.3857, -0.08165},  {0.352, -0.0958},
    {0.3213, -0.1054},  {0.2933, -0.1116},   {0.2682, -0.115},    {0.2457, -0.1164},   {0.2256, -0.1163},
    {0.2077, -0.1151},  {0.1918, -0.1131},   {0.1777, -0.1105},   {0.1651, -0.1076},   {0.1538, -0.1045},
    {0.1438, -0.1013},  {0.1348, -0.09807},  {0.1267, -0.09484},  {0.1195, -0.09167},  {0.1129, -0.08859},
    {0.107, -0.08552},  {0.1016, -0.08276},  {0.09673, -0.08003}, {0.09226, -0.07742}, {0.08816, -0.07493},
    {0.0844, -0.07257}, {0.08093, -0.07032}, {0.07773, -0.06818}, {0.07477, -0.06614}, {0.07203, -0.06421},
    {0.06947, -0.06238}, {0.06709, -0.06063}, {0.06486, -0.05897}, {0.06278, -0.05739}, {0.06083, -0.0558},
    {0.05899, -0.05444}, {0.05726, -0.05307}, {0.05563, -0.05177}, {0.05409, -0.05052}, {0.05264, -0.04933},
    {0.05126, -0.04818}, {0.04995, -0.04709}, {0.04871, -0.04605}, {0.04753, -0.04504}, {0.0464, -0.04408},
    {0.04533, -0.04316}, {0.0443, -0.04227},  {0.04333, -0.04142}, {0.04239, -0.0406},  {0.04149, -0.03981},
    {0.04064, -0.03905},
};

// √(πi), the principal root.
const Complexe kRacinePiI = std::sqrt(3.14159 / 2) * Complexe(1, 1);

// T(k·L′·sb²·2c²)/c. As c tends to 0 (the incident or reflection shadow boundary) the term tends to
// ±√(2k·L′·sb²)·√(πi)·2·conj(F(0)); the division would give infinity or 0/0 there.
Complexe TermeTransition(double kls2, double c) {
    // F(0) is 0.5, so the limit comes down to √(2·kls2)·√(πi). The positive value is taken on both
    // sides of c = 0.
    if (std::abs(c) < 1e-12) return 2.0 * std::sqrt(2 * kls2) * kRacinePiI * std::conj(Complexe(kTableFresnel[0][0], kTableFresnel[0][1]));
    return FonctionTransition(kls2 * 2 * c * c) / c;
}

// |U|² at frequency f; c1 = cos((ad + ai) / 2), c2 = cos((ai − ad) / 2) of the angles, which do not
// depend on the frequency.
double CarreModuleU(double f, double a, double b, double c1, double c2, double sb) {
    const double k = f * 6.2831853071794 / 340;
    // Symmetric in the two distances and governed by the shorter one: a = 1 and b = 3 give 0.75.
    const double lPrime = a * b / (a + b);
    const double kls2 = k * lPrime * sb * sb;
    const Complexe s = TermeTransition(kls2, c1) + TermeTransition(kls2, c2);
    // Zero when sb or f is zero, and s is divided by it; FacteursDiffraction turns away a
    // non-positive sinbeta before coming here.
    const double d0 = 2 * std::sqrt(6.2831853071794 * k) * sb;
    // The two roots together reduce to 1/√a, so b acts on the result only through lPrime.
    const Complexe u = s / d0 * std::sqrt((a + b) * b) / std::sqrt((a + b) * a * b);
    return std::norm(u);
}

// The phase at frequency f; tour = exp(−i·π/4·profondeur), which does not depend on it.
Complexe Phase(double f, double a, double b, Complexe tour) {
    // The result has modulus 1: it turns the phase and leaves the energy to CarreModuleU.
    const double k = f * 6.2831853071794 / 340;
    return -tour * std::exp(Complexe(0, -k * (a + b)));
}

// Each level of depth turns the phase back by an eighth of a circle: depth 4 gives −1, which
// cancels the minus sign in Phase, and depth 8 is back to 1.
Complexe TourProfondeur(int profondeur) { return std::exp(Complexe(0, -0.785398163397425 * profondeur)); }

}  // namespace

bool DiffractionPossible(const CPlanCalcul& plan, int profondeur, int profondeurMax, const double direction[3],
                         const double impact[3]) {
    if (plan.diffraction != 1 || profondeurMax == 0 || profondeur >= profondeurMax) return false;
    // A ray exactly parallel to the face gives 0 and is refused as well.
    if (ProduitScalaire(plan.ecartjumeau, direction) <= 0) return false;
    const double* sommets[3] = {plan.sommetx, plan.sommety, plan.sommetz};
    for (int axe = 0; axe < 3; ++axe) {
        const double* s = sommets[axe];
        const double mini = std::min({s[0], s[1], s[2], s[3]}), maxi = std::max({s[0], s[1], s[2], s[3]});
        // The box follows the coordinate axes, so a flat face at z = 3 has no thickness on that
        // axis but the margin: an impact at z = 3.00005 passes and one at 3.0002 fails. The
        // negated form also refuses a coordinate that is not a number.
        if (!(mini <= impact[axe] + kMargeBoiteFace && maxi >= impact[axe] - kMargeBoiteFace)) return false;
    }
    return true;
}

CAreteProche ChercherAreteProche(const CPlanCalcul& plan, const double point[3]) {
    CAreteProche proche;
    for (int k = 0; k < 4; ++k) {
        if (plan.arete[k] != 1) continue;
        double v[3], fin[3], e[3], pv[3], c[3];
        Sommet(plan, k, v);
        // Edge k runs from vertex k to the next one; the modulo closes the outline, edge 3 going
        // from vertex 3 back to vertex 0.
        Sommet(plan, (k + 1) % 4, fin);
        for (int i = 0; i < 3; ++i) {
            e[i] = fin[i] - v[i];
            pv[i] = point[i] - v[i];
        }
        const double e2 = ProduitScalaire(e, e);
        if (!(e2 > 0)) continue;  // a zero-length edge has no line to be near
        Vectoriel(pv, e, c);
        // |pv × e| / |e| is the distance to the infinite line. For an edge from (0,0,0) to (4,0,0)
        // and the point (1, 0.5, 0) it is 2 / 4 = 0.5.
        const double distance = Norme(c) / std::sqrt(e2);
        // The first candidate has to beat kDistanceAucuneArete, so an edge 1000 or more away
        // leaves arete at -1, as if the face had none.
        if (distance < proche.distance) {
            proche.distance = distance;
            proche.arete = k;
            // Position of the foot along the edge, 0 at its start and 1 at its end. It is not
            // clamped, so the foot can lie beyond either end. In the example above t = 4 / 16 =
            // 0.25 and the foot is (1, 0, 0).
            const double t = ProduitScalaire(pv, e) / e2;
            for (int i = 0; i < 3; ++i) proche.pied[i] = v[i] + t * e[i];
        }
    }
    return proche;
}

double LargeurTubeRayon(const double debut[3], const double fin[3], const CPlanCalcul& plan, int arete,
                        const double pied[3], double parcours, int nbrayons, CDiffractionPrevue& sortie) {
    // Leaves sortie untouched; the later return of 0 comes after its vectors have been filled.
    if (arete < 0 || arete > 3) return 0;
    double s0[3], s1[3], s2[3], a[3], b[3];
    Sommet(plan, 0, s0);
    Sommet(plan, 1, s1);
    Sommet(plan, 2, s2);
    for (int i = 0; i < 3; ++i) {
        sortie.d[i] = pied[i] - debut[i];
        a[i] = s1[i] - s0[i];
        b[i] = s2[i] - s1[i];
    }
    // Normal facing the incoming ray.
    Vectoriel(a, b, sortie.n);
    Normer(sortie.n);
    // d and n must point against each other; w is built from n below, so this flip has to come
    // first.
    if (ProduitScalaire(sortie.d, sortie.n) > 0)
        for (double& x : sortie.n) x = -x;
    // Edge direction.
    double v[3], w[3];
    Sommet(plan, arete, v);
    Sommet(plan, (arete + 1) % 4, w);
    for (int i = 0; i < 3; ++i) sortie.e[i] = w[i] - v[i];
    Normer(sortie.e);
    // Across the edge, pointing from the impact into the face.
    Vectoriel(sortie.n, sortie.e, sortie.w);
    Normer(sortie.w);
    double versCentre[3];
    for (int i = 0; i < 3; ++i) versCentre[i] = 0;
    for (int s = 0; s < 4; ++s) {
        versCentre[0] += plan.sommetx[s] / 4;
        versCentre[1] += plan.sommety[s] / 4;
        versCentre[2] += plan.sommetz[s] / 4;
    }
    for (int i = 0; i < 3; ++i) versCentre[i] -= fin[i];
    // The cross product gives w an arbitrary side, which depends on the vertex order. The mean of
    // the four vertices, seen from the impact, tells which side the face is on.
    if (ProduitScalaire(versCentre, sortie.w) < 0)
        for (double& x : sortie.w) x = -x;
    // The tube widens as the source's share of the sphere at distance T, stretched by the obliquity.
    double segment[3];
    for (int i = 0; i < 3; ++i) segment[i] = fin[i] - debut[i];
    const double longueur = Norme(segment);
    if (!(longueur > 0) || nbrayons <= 0) return 0;  // no direction to measure the obliquity by
    // Cosine of the angle between the ray and w: 0 for a ray square to the face, near 1 for one
    // grazing it across the edge.
    const double x = std::abs(ProduitScalaire(sortie.w, segment)) / longueur;
    // With 10000 rays and a path of 10, the width is 3.545 × 10 / 100 = 0.354 at x = 0, and 0.443
    // at x = 0.6, where the last root is 0.8. It grows without bound as x nears 1.
    return std::sqrt(12.5663708) * parcours / std::sqrt(static_cast<double>(nbrayons)) / std::sqrt(1 - x * x);
}

std::optional<CDiffractionPrevue> PreparerDiffraction(const CPlanCalcul& plan, int profondeur, int profondeurMax,
                                                      const double direction[3], const double debut[3],
                                                      const double fin[3], double parcoursDiffracte,
                                                      double longueur, int nbrayons) {
    if (!DiffractionPossible(plan, profondeur, profondeurMax, direction, fin)) return {};
    CDiffractionPrevue prevue;
    prevue.arete = ChercherAreteProche(plan, fin);
    if (prevue.arete.arete < 0) return {};
    // Must be set before the call below, which takes it as the path. That call receives prevue as
    // its output too, but writes only d, n, e and w, so the edge and foot it reads stay intact.
    prevue.parcours = parcoursDiffracte + longueur;
    prevue.largeur = LargeurTubeRayon(debut, fin, plan, prevue.arete.arete, prevue.arete.pied, prevue.parcours,
                                      nbrayons, prevue);
    // The tube has to reach past the edge: a width equal to the distance is refused, and so is the
    // width 0 that stands for no result.
    if (!(prevue.largeur > prevue.arete.distance)) return {};
    return prevue;
}

// Both angles are measured in the plane of w and the reversed incident vector l, with jj the part
// of l across w. Example: w = (1,0,0) and d = (0,0,−1) give jj = (0,0,1) and an incident angle of
// π/2; t = (0,0,−1), straight on, gives 3π/2. Half their difference is then π/2 in size, whose
// cosine is 0: the shadow boundary.
std::pair<double, double> AnglesDiffraction(const double d[3], const double w[3], const double t[3]) {
    double l[3], tt[3], ww[3], bb[3], jj[3];
    for (int i = 0; i < 3; ++i) {
        l[i] = -d[i];
        tt[i] = t[i];
        ww[i] = w[i];
    }
    Normer(l);
    Normer(tt);
    Normer(ww);
    Vectoriel(ww, l, bb);
    double incident = 0;
    const bool aligne = ProduitScalaire(bb, bb) == 0;
    // With l along w the cross product vanishes and fixes no plane, so t supplies it and the
    // incident angle keeps its 0.
    if (aligne) Vectoriel(ww, tt, bb);
    Normer(bb);
    Vectoriel(bb, ww, jj);
    if (!aligne) incident = std::atan2(ProduitScalaire(l, jj), ProduitScalaire(l, ww));
    double diffracte = std::atan2(ProduitScalaire(tt, jj), ProduitScalaire(tt, ww));
    // atan2 answers between −π and π; adding a turn to negative values brings −π/2 to 3π/2, for
    // example.
    if (incident < 0) incident += kDeuxPiDiffraction;
    if (diffracte < 0) diffracte += kDeuxPiDiffraction;
    return {incident, diffracte};
}

std::complex<double> FonctionFresnelTabulee(double x) {
    // First terms of the expansion for large x. At x = 5 they give 0.04069 and −0.03910 against
    // 0.04064 and −0.03905 in the last row, so the switch leaves a step under 0.0001.
    if (x >= 5) {
        const double c = 1 / (std::sqrt(25.1327416) * x), q = 1 / (2 * x * x);
        return {(1 + q) * c, (q - 1) * c};
    }
    if (!(x > 0)) return {kTableFresnel[0][0], kTableFresnel[0][1]};  // negative or not a number
    // Just below 5 the rounded index reaches the last row: use the last interval.
    int i = static_cast<int>(std::floor(x / 0.1 + 1e-9));
    // The small nudge matches the one used for i. Without it 0.3 / 0.1, which rounds to just under
    // 3, would pick row 2 while x0 was 0.3.
    double x0 = std::floor(10 * x + 1e-9) / 10;
    if (i > kLignesFresnel - 2) {
        i = kLignesFresnel - 2;
        x0 = 4.9;
    }
    const double* a = kTableFresnel[i];
    const double* b = kTableFresnel[i + 1];
    // For x = 0.25, i is 2 and x0 is 0.2, so the real part is 0.4219 − 0.362 × 0.05 = 0.4038.
    return {a[0] + (b[0] - a[0]) / 0.1 * (x - x0), a[1] + (b[1] - a[1]) / 0.1 * (x - x0)};
}

// At X = 1 row 10 gives about 0.232 + 0.809i. At X = 0 the result is 0, which is why
// TermeTransition cannot simply divide by a zero c.
std::complex<double> FonctionTransition(double X) {
    const double racine = std::sqrt(std::abs(X));
    return 2 * racine * kRacinePiI * std::conj(FonctionFresnelTabulee(racine));
}

void FacteursDiffraction(const CModeleCalcul& modele, int premiere, int nombre, double a, double b,
                         double angleIncident, double angleDiffracte, double sinbeta, int profondeur,
                         CFacteurDiffraction* sortie) {
    // Clearing first means the early returns and the bands without a frequency leave factor 0 and
    // phase 1, not stale values.
    for (int j = 0; j < nombre; ++j) sortie[j] = CFacteurDiffraction{};
    if (!(a > 0) || !(b > 0) || !(sinbeta > 0)) return;
    const double c1 = std::cos((angleDiffracte + angleIncident) / 2), c2 = std::cos((angleIncident - angleDiffracte) / 2);
    if (modele.ncas == kNombreOctaves) {
        const Complexe tour = TourProfondeur(profondeur);
        for (int j = 0; j < nombre; ++j) {
            const std::optional<double> f = modele.FrequenceBande(premiere + j);
            if (!f) continue;
            sortie[j].facteur = CarreModuleU(*f, a, b, c1, c2, sinbeta);
            sortie[j].phase = Phase(*f, a, b, tour);
        }
        return;
    }
    // Otherwise every band takes the mean over the calculation's frequencies.
    const int n = std::min<int>(modele.nbfrequences, static_cast<int>(modele.FREQUENCES.size()));
    // The mean below divides by n.
    if (n <= 0) return;
    double somme = 0;
    for (int i = 0; i < n; ++i) somme += CarreModuleU(modele.FREQUENCES[i], a, b, c1, c2, sinbeta);
    CFacteurDiffraction r;
    r.facteur = somme / n;
    // A mean over several frequencies has no single phase, so the phase stays 1 unless there is
    // exactly one.
    if (n == 1) r.phase = Phase(modele.FREQUENCES[0], a, b, TourProfondeur(profondeur));
    for (int j = 0; j < nombre; ++j) sortie[j] = r;
}

CFacteurDiffraction FacteurDiffraction(const CModeleCalcul& modele, int bande, double a, double b,
                                       double angleIncident, double angleDiffracte, double sinbeta, int profondeur) {
    CFacteurDiffraction r;
    FacteursDiffraction(modele, bande, 1, a, b, angleIncident, angleDiffracte, sinbeta, profondeur, &r);
    return r;
}

CConeDiffraction ConeDiffraction(const CDiffractionPrevue& prevue, int nbrayonsdiffractes) {
    CConeDiffraction cone;
    const double nd = Norme(prevue.d);
    if (!(nd > 0) || nbrayonsdiffractes <= 0) return cone;  // foot point at the segment's start: no incidence
    cone.cosbeta = ProduitScalaire(prevue.d, prevue.e) / nd;
    const double s2 = 1 - cone.cosbeta * cone.cosbeta;
    // Rounding can carry cosbeta² slightly above 1 for a ray along the edge; sinbeta is then 0 and
    // the fan is empty.
    cone.sinbeta = s2 > 0 ? std::sqrt(s2) : 0;
    if (!std::isfinite(cone.sinbeta)) return CConeDiffraction{};
    // Rounded up, so a ray even slightly off the edge gets at least one: 25 rays with sinbeta 0.5
    // give 12.5, hence 13.
    cone.nombre = std::min(static_cast<int>(std::ceil(nbrayonsdiffractes * cone.sinbeta)), nbrayonsdiffractes);
    return cone;
}

// Uses the same edge factor as CarreModuleU with the transition function at its large-argument
// modulus of 1, and without the distance a. It multiplies in place, so it must run once per
// diffraction and before the energies are copied into the fan.
void AppliquerChampLointain(CModeleCalcul& modele, double angleIncident, double angleDiffracte, double sinbeta) {
    const int ncas = std::min<int>(modele.ncas, static_cast<int>(modele.energie.size()));
    for (int j = 0; j < ncas; ++j) {
        const std::optional<double> f = modele.FrequenceBande(j);
        // A band without a frequency keeps its energy unchanged.
        if (!f) continue;
        const double k = *f * kDeuxPiDiffraction / 340;
        const double facteur = (1 / std::cos((angleIncident - angleDiffracte) / 2) +
                                1 / std::cos((angleDiffracte + angleIncident) / 2)) /
                               (2 * std::sqrt(kDeuxPiDiffraction * k) * sinbeta);
        modele.energie[j] *= facteur * facteur;
    }
}

// psi = 0 leans toward w, into the face, and psi = π/2 toward n, the side the ray came from. As w
// and n are perpendicular to e, turning psi leaves the component along the edge at cosbeta.
void DirectionDiffractee(const CDiffractionPrevue& prevue, const CConeDiffraction& cone, double psi, double sortie[3]) {
    const double c = std::cos(psi), s = std::sin(psi);
    for (int i = 0; i < 3; ++i)
        sortie[i] = cone.cosbeta * prevue.e[i] + cone.sinbeta * (c * prevue.w[i] + s * prevue.n[i]);
    Normer(sortie);
}
