#include "lighting/Ciel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumex {

// File-local helpers in a namespace of their own: the library is built in unity batches.
namespace {
namespace dome {

constexpr double kPi = std::numbers::pi;

// Bands of 5 degrees per hemisphere, each cut in azimuth into elements about as wide as high (at
// least 4): 828 sky elements and 828 ground ones, 1,656 in all.
constexpr int kBandes = 18;
// An element cut by the receiving plane is summed over kSousDivisions x kSousDivisions parts: a
// uniform sky then gives any plane its exact illuminance within 1e-4 (8 x 8: 2e-5, twice the time).
constexpr int kSousDivisions = 4;

// Parameters of the CIE general sky: gradation 1 + a exp(b / cos Z), indicatrix
// 1 + c (exp(d chi) - exp(d pi / 2)) + e cos^2 chi.
struct SParametresCIE {
    double a, b, c, d, e;
};
constexpr SParametresCIE kCielSerein{-1, -0.32, 10, -3, 0.45};             // type 12
constexpr SParametresCIE kCielPartiellementCouvert{0, -1, 5, -2.5, 0.30};  // type 7

// Diffuse horizontal illuminance A + B sin^C h (klx) and extinction c of the direct beam.
struct SClimat {
    double A, B, C, extinction;
};

SClimat Climat(ETypeCiel type) {
    switch (type) {
        case ETypeCiel::Serein: return {0.8, 15.5, 0.5, 0.21};
        case ETypeCiel::PartiellementCouvert: return {0.3, 45.0, 1.0, 0.80};
        default: return {0.3, 21.0, 1.0, 0};
    }
}

double Gradation(const SParametresCIE& p, double cosZ) {
    return cosZ > 0 ? 1 + p.a * std::exp(p.b / cosZ) : 1;
}

double Indicatrice(const SParametresCIE& p, double chi) {
    const double c = std::cos(chi);
    return 1 + p.c * (std::exp(p.d * chi) - std::exp(p.d * kPi / 2)) + p.e * c * c;
}

// Primitives along the height h of the moment's horizontal part (integral of cos^2 h) and of its
// vertical part (integral of sin h cos h), from the sine and cosine of h.
double PrimitiveHorizontale(double h, double s, double c) { return h / 2 + s * c / 2; }
double PrimitiveVerticale(double s) { return s * s / 2; }

SElementDome Element(double h1, double h2, double a1, double a2) {
    SElementDome e;
    e.hauteurMin = h1;
    e.hauteurMax = h2;
    e.azimutMin = a1;
    e.azimutMax = a2;
    e.sinHMin = std::sin(h1);
    e.cosHMin = std::cos(h1);
    e.sinHMax = std::sin(h2);
    e.cosHMax = std::cos(h2);
    e.cosAMin = std::cos(a1);
    e.sinAMin = std::sin(a1);
    e.cosAMax = std::cos(a2);
    e.sinAMax = std::sin(a2);
    e.angleSolide = (e.sinHMax - e.sinHMin) * (a2 - a1);
    const double horizontal =
        PrimitiveHorizontale(h2, e.sinHMax, e.cosHMax) - PrimitiveHorizontale(h1, e.sinHMin, e.cosHMin);
    e.moment = {horizontal * (e.sinAMax - e.sinAMin), horizontal * (e.cosAMin - e.cosAMax),
                (PrimitiveVerticale(e.sinHMax) - PrimitiveVerticale(e.sinHMin)) * (a2 - a1)};
    e.direction = Unitaire(e.moment);
    return e;
}

// Appends the elements of the band h1..h2, counterclockwise from east.
void AjouterBande(std::vector<SElementDome>& elements, double h1, double h2) {
    const double pas = kPi / 2 / kBandes;
    const double milieu = std::cos((h1 + h2) / 2);
    const int n = std::max(4, static_cast<int>(std::lround(2 * kPi * milieu / pas)));
    for (int j = 0; j < n; ++j) {
        const double a1 = 2 * kPi * j / n;
        const double a2 = j + 1 == n ? 2 * kPi : 2 * kPi * (j + 1) / n;
        elements.push_back(Element(h1, h2, a1, a2));
    }
}

std::vector<SElementDome> ConstruireQuadrature() {
    std::vector<SElementDome> elements;
    const double pas = kPi / 2 / kBandes;
    for (int b = 0; b < kBandes; ++b) AjouterBande(elements, b * pas, (b + 1) * pas);
    for (int b = 0; b < kBandes; ++b) AjouterBande(elements, -(b + 1) * pas, -b * pas);
    return elements;
}

// (u x v) >= 0 for plane vectors: v lies counterclockwise of u by at most pi.
bool Entre(double cu, double su, double cv, double sv, double cw, double sw) {
    return cu * sv - su * cv >= 0 && cv * sw - sv * cw >= 0;
}

// Least and greatest n . w over the directions w of the element. With n = nz up and nh along the
// horizontal direction (cx, cy), n . w = nz sin h + nh cos h cos(a - an): the cosine's bounds over
// the azimuths come first (1 or -1 when an or its opposite lies inside), then the extremes over
// the heights at the bounds or where the derivative vanishes. No trigonometric call.
void BornesCosinus(const SElementDome& e, double nz, double nh, double cx, double cy, double& fmin,
                   double& fmax) {
    double cmin = 0, cmax = 0;
    if (nh > 0) {
        const double c1 = e.cosAMin * cx + e.sinAMin * cy;
        const double c2 = e.cosAMax * cx + e.sinAMax * cy;
        cmin = std::min(c1, c2);
        cmax = std::max(c1, c2);
        if (Entre(e.cosAMin, e.sinAMin, cx, cy, e.cosAMax, e.sinAMax)) cmax = 1;
        if (Entre(e.cosAMin, e.sinAMin, -cx, -cy, e.cosAMax, e.sinAMax)) cmin = -1;
    }
    // g(h) = nz sin h + k cos h = r cos(h - h*) with (cos h*, sin h*) = (k, nz) / r.
    auto extremes = [&](double k, bool plusGrand) {
        const double g1 = nz * e.sinHMin + k * e.cosHMin;
        const double g2 = nz * e.sinHMax + k * e.cosHMax;
        double g = plusGrand ? std::max(g1, g2) : std::min(g1, g2);
        const double r = std::sqrt(nz * nz + k * k);
        const double signe = plusGrand ? 1 : -1;
        if (r > 0 && Entre(e.cosHMin, e.sinHMin, signe * k, signe * nz, e.cosHMax, e.sinHMax))
            g = signe * r;
        return g;
    };
    fmax = extremes(nh * cmax, true);
    fmin = extremes(nh * cmin, false);
}

// The element cut by the plane of normal n: the sum of max(0, n . moment) over a grid of parts
// (sines and cosines of the grid by rotation, in a fixed order), and the direction of the part in
// front, for the ray.
double PartDevant(const SElementDome& e, const SVecteur& n, SVecteur& direction) {
    constexpr int k = kSousDivisions;
    const double dh = (e.hauteurMax - e.hauteurMin) / k;
    const double da = (e.azimutMax - e.azimutMin) / k;
    double primH[k + 1], primV[k + 1], sinA[k + 1], cosA[k + 1];
    const double cdh = std::cos(dh), sdh = std::sin(dh), cda = std::cos(da), sda = std::sin(da);
    double s = e.sinHMin, c = e.cosHMin, sa = e.sinAMin, ca = e.cosAMin;
    for (int i = 0; i <= k; ++i) {
        if (i == k) s = e.sinHMax, c = e.cosHMax, sa = e.sinAMax, ca = e.cosAMax;
        primH[i] = PrimitiveHorizontale(i == k ? e.hauteurMax : e.hauteurMin + i * dh, s, c);
        primV[i] = PrimitiveVerticale(s);
        sinA[i] = sa;
        cosA[i] = ca;
        const double s2 = s * cdh + c * sdh, c2 = c * cdh - s * sdh;
        const double sa2 = sa * cda + ca * sda, ca2 = ca * cda - sa * sda;
        s = s2, c = c2, sa = sa2, ca = ca2;
    }
    double poids = 0;
    SVecteur devant{};
    for (int i = 0; i < k; ++i) {
        const double horizontal = primH[i + 1] - primH[i];
        const double vertical = (primV[i + 1] - primV[i]) * da;
        for (int j = 0; j < k; ++j) {
            const SVecteur m{horizontal * (sinA[j + 1] - sinA[j]), horizontal * (cosA[j] - cosA[j + 1]),
                             vertical};
            const double p = Scalaire(n, m);
            if (p > 0) {
                poids += p;
                devant = devant + m;
            }
        }
    }
    direction = Unitaire(devant);
    return poids;
}

}  // namespace dome
}  // namespace

const std::vector<SElementDome>& QuadratureSphere() {
    static const std::vector<SElementDome> elements = dome::ConstruireQuadrature();
    return elements;
}

int NombreElementsCiel() {
    static const int n = [] {
        const auto& q = QuadratureSphere();
        return static_cast<int>(std::count_if(q.begin(), q.end(),
                                              [](const SElementDome& e) { return e.hauteurMin >= 0; }));
    }();
    return n;
}

CCiel::CCiel(ETypeCiel type, const SSoleil& soleil, double luminanceUniforme)
    : m_Type(type), m_Soleil(soleil), m_LuminanceUniforme(luminanceUniforme) {
    const auto& q = QuadratureSphere();
    const int nCiel = NombreElementsCiel();
    m_LuminancesElements.resize(nCiel);
    if (type == ETypeCiel::Uniforme) {
        m_Echelle = luminanceUniforme;
    } else {
        // The relative sky, scaled so that its quadrature over the horizontal gives the diffuse
        // illuminance of the sun's height; the direct beam from the same height.
        const dome::SClimat climat = dome::Climat(type);
        const double sinH = std::max(0.0, std::sin(soleil.hauteur));
        double relatif = 0;
        for (int i = 0; i < nCiel; ++i) relatif += Relative(q[i].direction) * q[i].moment.z;
        m_Echelle = 1000 * (climat.A + climat.B * std::pow(sinH, climat.C)) / relatif;
        if (climat.extinction > 0 && sinH > 0)
            m_DirectNormal = 127500 * CorrectionDistanceTerreSoleil(soleil.jourAnnee) *
                             std::exp(-climat.extinction / sinH);
    }
    m_Horizontal = 0;
    for (int i = 0; i < nCiel; ++i) {
        m_LuminancesElements[i] = Luminance(q[i].direction);
        m_Horizontal += m_LuminancesElements[i] * q[i].moment.z;
    }
}

double CCiel::Relative(const SVecteur& d) const {
    if (d.z <= 0) return 0;
    switch (m_Type) {
        case ETypeCiel::Uniforme: return 1;
        case ETypeCiel::Couvert: return (1 + 2 * d.z) / 3;
        default: break;
    }
    // Relative to the zenith: f(chi) phi(Z) / (f(Zs) phi(0)).
    const dome::SParametresCIE& p =
        m_Type == ETypeCiel::Serein ? dome::kCielSerein : dome::kCielPartiellementCouvert;
    const double chi = std::acos(std::clamp(Scalaire(d, m_Soleil.direction), -1.0, 1.0));
    const double zs = dome::kPi / 2 - m_Soleil.hauteur;
    return dome::Indicatrice(p, chi) * dome::Gradation(p, d.z) /
           (dome::Indicatrice(p, zs) * dome::Gradation(p, 1));
}

double CCiel::Luminance(const SVecteur& direction) const { return m_Echelle * Relative(direction); }

double CCiel::EclairementHorizontal() const { return m_Horizontal; }

double CCiel::EclairementDirectNormal() const { return m_DirectNormal; }

void PoidsDome(const CCiel& ciel, const SVecteur& normale, bool avecSol, std::vector<SPoidsElement>& poids) {
    poids.clear();
    const auto& q = QuadratureSphere();
    const auto& luminances = ciel.LuminancesElements();
    const int nCiel = static_cast<int>(luminances.size());
    const int nElements = avecSol ? static_cast<int>(q.size()) : nCiel;
    const SVecteur n = Unitaire(normale);
    const double nh = std::sqrt(n.x * n.x + n.y * n.y);
    const double cx = nh > 0 ? n.x / nh : 1, cy = nh > 0 ? n.y / nh : 0;
    for (int i = 0; i < nElements; ++i) {
        const SElementDome& e = q[i];
        const double luminance = i < nCiel ? luminances[i] : 1;
        if (luminance <= 0) continue;
        double fmin = 0, fmax = 0;
        dome::BornesCosinus(e, n.z, nh, cx, cy, fmin, fmax);
        if (fmax <= 0) continue;  // behind the surface
        SVecteur direction = e.direction;
        const double p = fmin >= 0 ? Scalaire(n, e.moment) : dome::PartDevant(e, n, direction);
        if (p <= 0) continue;
        if (i < nCiel) poids.push_back({direction, luminance * p, true});
        else poids.push_back({direction, p, false});
    }
}

SCielEtSol EclairementCielEtSolSepares(const CCiel& ciel, const SVecteur& normale, bool avecSol,
                                       const std::function<double(const SVecteur&)>& transmission) {
    // No allocation after a thread's first call (the transmission never comes back here).
    thread_local std::vector<SPoidsElement> poids;
    PoidsDome(ciel, normale, avecSol, poids);
    return SommeDome(poids, transmission);
}

double EclairementCielEtSol(const CCiel& ciel, const SVecteur& normale, double luminanceSol,
                            const std::function<double(const SVecteur&)>& transmission) {
    const SCielEtSol r = EclairementCielEtSolSepares(ciel, normale, luminanceSol > 0, transmission);
    return r.ciel + luminanceSol * r.sol;
}

int ElementDeDirection(const SVecteur& direction) {
    // Per band (sky bands upwards, then ground bands downwards): its first element and count.
    struct SBande {
        int premier, nombre;
    };
    static const std::vector<SBande> bandes = [] {
        std::vector<SBande> liste;
        const auto& q = QuadratureSphere();
        for (int i = 0; i < static_cast<int>(q.size()); ++i)
            if (i == 0 || q[i].hauteurMin != q[i - 1].hauteurMin) liste.push_back({i, 1});
            else ++liste.back().nombre;
        return liste;
    }();
    const double pas = dome::kPi / 2 / dome::kBandes;
    const double hauteur = std::asin(std::clamp(direction.z, -1.0, 1.0));
    const int rang = std::min(dome::kBandes - 1, static_cast<int>(std::fabs(hauteur) / pas));
    const SBande& b = bandes[hauteur >= 0 ? rang : dome::kBandes + rang];
    double azimut = std::atan2(direction.y, direction.x);
    if (azimut < 0) azimut += 2 * dome::kPi;
    const int j = std::min(b.nombre - 1, static_cast<int>(azimut / (2 * dome::kPi) * b.nombre));
    return b.premier + j;
}

double LuminanceSol(const CCiel& ciel, double rho) {
    const double sinH = std::max(0.0, std::sin(ciel.Soleil().hauteur));
    return rho * (ciel.EclairementHorizontal() + ciel.EclairementDirectNormal() * sinH) / dome::kPi;
}

}  // namespace lumex
