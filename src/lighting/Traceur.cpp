#include "lighting/Traceur.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "lighting/Geometrie.h"

namespace lumex {

namespace {

// A crossing nearer than this (m) to either end of a ray is the end itself: the luminaire on its
// ceiling, the cell on its plane.
constexpr double kMarge = 1e-6;
constexpr int kFeuilleMax = 4;
constexpr int kProfondeurMax = 64;

SVecteur Min(SVecteur a, SVecteur b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
SVecteur Max(SVecteur a, SVecteur b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
double Composante(SVecteur a, int axe) { return axe == 0 ? a.x : axe == 1 ? a.y : a.z; }

SPrimitive Plane(SPrimitive::EType type, SVecteur o, SVecteur u, SVecteur v, double tau, int indice) {
    SPrimitive p;
    p.type = type;
    p.o = o;
    p.u = u;
    p.v = v;
    const SVecteur n = Vectoriel(u, v);
    p.n = Unitaire(n);
    // (q - o) . gu and (q - o) . gv are the edge parameters of a point q of the plane.
    const SVecteur vn = Vectoriel(v, p.n), nu = Vectoriel(p.n, u);
    p.gu = (1.0 / Scalaire(u, vn)) * vn;
    p.gv = (1.0 / Scalaire(v, nu)) * nu;
    p.tau = tau;
    p.enregistrement = indice;
    p.min = Min(Min(o, o + u), Min(o + v, o + u + v));
    p.max = Max(Max(o, o + u), Max(o + v, o + u + v));
    return p;
}

void AjouterPrimitives(std::vector<SPrimitive>& liste, const SEnregistrement& e, int indice) {
    const SVecteur o = e.points[0], a = e.points[1], b = e.points[2];
    switch (e.forme) {
        case EForme::Parallelogramme: liste.push_back(Plane(SPrimitive::Parallelogramme, o, a - o, b - o, e.tau, indice)); break;
        case EForme::Disque: liste.push_back(Plane(SPrimitive::Disque, o, a - o, b - o, e.tau, indice)); break;
        case EForme::Triangle: liste.push_back(Plane(SPrimitive::Triangle, o, a - o, b - o, e.tau, indice)); break;
        case EForme::Quadrilatere: {
            // Two triangles sharing the diagonal O-C, each facing as the record does.
            const SVecteur q = e.points[3];
            liste.push_back(Plane(SPrimitive::Triangle, o, a - o, q - o, e.tau, indice));
            liste.push_back(Plane(SPrimitive::Triangle, o, q - o, b - o, e.tau, indice));
            break;
        }
        case EForme::Cylindre: {
            SPrimitive p;
            p.type = SPrimitive::Cylindre;
            p.o = o;
            p.u = a - o;
            p.n = Unitaire(p.u);
            p.longueur = Norme(p.u);
            p.v = (b - o) - Scalaire(b - o, p.n) * p.n;
            p.rayon = Norme(p.v);
            p.tau = e.tau;
            p.enregistrement = indice;
            const SVecteur r{p.rayon, p.rayon, p.rayon};
            p.min = Min(o, a) - r;
            p.max = Max(o, a) + r;
            liste.push_back(p);
            break;
        }
    }
}

// The crossings of the primitive by p + t d with tmin < t < tmax: their count (0 to 2), with
// for each its parameter and whether the ray reaches the front side there.
int ImpactsCylindre(const SPrimitive& p, SVecteur origine, SVecteur d, double tmin, double tmax, bool avant[2],
                    double ts[2]);

// Flat primitives, the many sky rays' case, inline; a cylinder's side apart.
inline int Impacts(const SPrimitive& p, SVecteur origine, SVecteur d, double tmin, double tmax, bool avant[2],
                   double ts[2]) {
    if (p.type == SPrimitive::Cylindre) return ImpactsCylindre(p, origine, d, tmin, tmax, avant, ts);
    const double dn = Scalaire(d, p.n);
    if (dn == 0) return 0;
    const double t = Scalaire(p.o - origine, p.n) / dn;
    if (!(t > tmin && t < tmax)) return 0;
    const SVecteur q = origine + t * d - p.o;
    const double s = Scalaire(q, p.gu), r = Scalaire(q, p.gv);
    if (s < 0 || s > 1 || r < 0 || r > 1) return 0;
    if (p.type == SPrimitive::Triangle && s + r > 1) return 0;
    if (p.type == SPrimitive::Disque && (2 * s - 1) * (2 * s - 1) + (2 * r - 1) * (2 * r - 1) > 1) return 0;
    avant[0] = dn < 0;
    ts[0] = t;
    return 1;
}

int ImpactsCylindre(const SPrimitive& p, SVecteur origine, SVecteur d, double tmin, double tmax, bool avant[2],
                    double ts[2]) {
    const SVecteur w = origine - p.o;
    const double da = Scalaire(d, p.n), wa = Scalaire(w, p.n);
    const SVecteur dp = d - da * p.n, wp = w - wa * p.n;
    const double a = Scalaire(dp, dp);
    if (a == 0) return 0;  // along the axis: never crosses the side
    const double b = Scalaire(dp, wp), c = Scalaire(wp, wp) - p.rayon * p.rayon;
    const double disc = b * b - a * c;
    if (disc <= 0) return 0;
    const double racine = std::sqrt(disc);
    int nombre = 0;
    const double racines[2] = {(-b - racine) / a, (-b + racine) / a};
    for (int k = 0; k < 2; ++k) {
        const double t = racines[k];
        if (!(t > tmin && t < tmax)) continue;
        const double h = wa + t * da;
        if (h < 0 || h > p.longueur) continue;
        ts[nombre] = t;
        avant[nombre++] = k == 0;  // the nearer root enters from outside
    }
    return nombre;
}

// One slab of the box: narrows [t0, t1] to where the segment lies between its planes.
inline bool Tranche(double min, double max, double o, double inverse, double& t0, double& t1) {
    double ta = (min - o) * inverse, tb = (max - o) * inverse;
    if (std::isnan(ta) || std::isnan(tb)) return o >= min && o <= max;  // along the slab's plane: inside it or not
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    return t0 <= t1;
}

inline bool CoupeBoite(SVecteur min, SVecteur max, SVecteur p, SVecteur inverse, double tmax) {
    double t0 = 0, t1 = tmax;
    return Tranche(min.x, max.x, p.x, inverse.x, t0, t1) && Tranche(min.y, max.y, p.y, inverse.y, t0, t1) &&
           Tranche(min.z, max.z, p.z, inverse.z, t0, t1);
}

}  // namespace

CTraceur::CTraceur(const std::vector<SEnregistrement>& interieurs, const std::vector<SEnregistrement>& exterieurs) {
    int indice = 0;
    for (const auto* liste : {&interieurs, &exterieurs})
        for (const SEnregistrement& e : *liste) {
            const size_t premier = m_Primitives.size();
            if (e.Bloquant()) AjouterPrimitives(m_Primitives, e, indice);
            for (size_t k = premier; k < m_Primitives.size(); ++k) {
                m_Primitives[k].tauDos = e.role == kRoleOuverture ? e.tau : 1;
                m_Primitives[k].exterieur = liste == &exterieurs;
            }
            ++indice;
        }
    // The exterior flat records lying over an opening: parallel to it, within a centimetre of its
    // plane (walls on it, glass 0.002 outside), their box meeting its box.
    constexpr double kEcartTrou = 0.01;
    for (SPrimitive& p : m_Primitives) {
        if (!p.exterieur || p.type == SPrimitive::Cylindre) continue;
        p.premierTrou = static_cast<int>(m_Trous.size());
        for (int k = 0; k < static_cast<int>(interieurs.size()); ++k) {
            const SEnregistrement& e = interieurs[k];
            if (e.role != kRoleOuverture) continue;
            const SPrimitive o = Plane(SPrimitive::Parallelogramme, e.points[0], e.points[1] - e.points[0],
                                       e.points[2] - e.points[0], 0, k);
            if (std::fabs(Scalaire(o.n, p.n)) < 1 - 1e-6 || std::fabs(Scalaire(p.o - o.o, o.n)) > kEcartTrou) continue;
            const SVecteur marge{kEcartTrou, kEcartTrou, kEcartTrou};
            const SVecteur a = Max(o.min - marge, p.min), b = Min(o.max + marge, p.max);
            if (a.x > b.x || a.y > b.y || a.z > b.z) continue;
            m_Trous.push_back({o.o, o.gu, o.gv, k});
        }
        p.nombreTrous = static_cast<int>(m_Trous.size()) - p.premierTrou;
    }
    for (SPrimitive& p : m_Primitives) {  // a flat box still has some thickness
        const SVecteur marge{kMarge, kMarge, kMarge};
        p.min = p.min - marge;
        p.max = p.max + marge;
    }
    if (!m_Primitives.empty()) Construire(0, static_cast<int>(m_Primitives.size()), 0);
}

// Splits at the median of the box centres along the longest side of the node's box; equal
// centres keep their order of input, so the tree is always the same.
int CTraceur::Construire(int debut, int fin, int profondeur) {
    const int indice = static_cast<int>(m_Noeuds.size());
    m_Noeuds.push_back({});
    SVecteur min = m_Primitives[debut].min, max = m_Primitives[debut].max;
    for (int k = debut + 1; k < fin; ++k) {
        min = Min(min, m_Primitives[k].min);
        max = Max(max, m_Primitives[k].max);
    }
    m_Noeuds[indice].min = min;
    m_Noeuds[indice].max = max;
    if (fin - debut <= kFeuilleMax || profondeur >= kProfondeurMax / 2) {
        m_Noeuds[indice].debut = debut;
        m_Noeuds[indice].nombre = fin - debut;
        return indice;
    }
    const SVecteur etendue = max - min;
    const int axe = etendue.x >= etendue.y && etendue.x >= etendue.z ? 0 : etendue.y >= etendue.z ? 1 : 2;
    const int milieu = (debut + fin) / 2;
    auto centre = [axe](const SPrimitive& p) { return Composante(p.min, axe) + Composante(p.max, axe); };
    std::stable_sort(m_Primitives.begin() + debut, m_Primitives.begin() + fin,
                     [&](const SPrimitive& a, const SPrimitive& b) { return centre(a) < centre(b); });
    Construire(debut, milieu, profondeur + 1);
    const int droite = Construire(milieu, fin, profondeur + 1);
    m_Noeuds[indice].droite = droite;
    return indice;
}

// Visits the primitives of every leaf whose box the segment p + t d, 0 <= t <= tmax, meets, left
// child first (or every primitive in turn when lineaire); the visitor returns false to stop.
template <class Visiteur>
void CTraceur::Parcourir(SVecteur p, SVecteur d, double tmax, bool lineaire, Visiteur&& visiteur) const {
    if (lineaire) {
        for (const SPrimitive& primitive : m_Primitives)
            if (!visiteur(primitive)) return;
        return;
    }
    if (m_Noeuds.empty()) return;
    const SVecteur inverse{1 / d.x, 1 / d.y, 1 / d.z};
    int pile[kProfondeurMax];
    int haut = 0;
    pile[haut++] = 0;
    while (haut > 0) {
        const SNoeud& noeud = m_Noeuds[pile[--haut]];
        if (!CoupeBoite(noeud.min, noeud.max, p, inverse, tmax)) continue;
        if (noeud.nombre > 0) {
            for (int k = noeud.debut; k < noeud.debut + noeud.nombre; ++k)
                if (!visiteur(m_Primitives[k])) return;
            continue;
        }
        if (haut + 2 > kProfondeurMax) std::abort();  // the build keeps the depth far below
        const int gauche = static_cast<int>(&noeud - m_Noeuds.data()) + 1;
        pile[haut++] = noeud.droite;
        pile[haut++] = gauche;
    }
}

int CTraceur::Trou(const SPrimitive& p, SVecteur point) const {
    constexpr double kTolerance = 1e-9;
    for (int k = p.premierTrou; k < p.premierTrou + p.nombreTrous; ++k) {
        const STrou& t = m_Trous[k];
        const double s = Scalaire(point - t.o, t.gu), r = Scalaire(point - t.o, t.gv);
        if (s >= -kTolerance && s <= 1 + kTolerance && r >= -kTolerance && r <= 1 + kTolerance) return t.ouverture;
    }
    return -1;
}

// What the primitive lets through of light crossing it along p + t d, tmin < t < tmax (the light
// going along -d when inverse): tau at a front side, tauDos at a back side, everything over an
// opening; exchanged light (Diffus) stops at the front side of a record of Surface.dat.
double CTraceur::Facteur(const SPrimitive& p, SVecteur origine, SVecteur d, double tmin, double tmax, bool inverse,
                         EPassage passage) const {
    bool avant[2];
    double ts[2];
    const int n = Impacts(p, origine, d, tmin, tmax, avant, ts);
    double facteur = 1;
    for (int k = 0; k < n; ++k) {
        if (p.nombreTrous > 0 && Trou(p, origine + ts[k] * d) >= 0) continue;
        const bool devant = avant[k] != inverse;
        if (devant) facteur *= passage == EPassage::Diffus && !p.exterieur ? 0 : p.tau;
        else facteur *= passage == EPassage::Diffus && !p.exterieur ? 1 : p.tauDos;
    }
    return facteur;
}

double CTraceur::Segment(SVecteur depart, SVecteur arrivee, int exclu, int exclu2, EPassage passage,
                         bool lineaire) const {
    const SVecteur d = arrivee - depart;
    const double longueur = Norme(d);
    if (longueur <= 2 * kMarge) return 1;
    const double tmin = kMarge / longueur, tmax = 1 - tmin;
    double facteur = 1;
    Parcourir(depart, d, 1.0, lineaire, [&](const SPrimitive& p) {
        if (p.enregistrement != exclu && p.enregistrement != exclu2)
            facteur *= Facteur(p, depart, d, tmin, tmax, false, passage);
        return facteur > 0;
    });
    return facteur;
}

double CTraceur::Transmission(SVecteur depart, SVecteur arrivee, int exclu, int exclu2) const {
    return Segment(depart, arrivee, exclu, exclu2, EPassage::Droit, false);
}

double CTraceur::Visibilite(SVecteur depart, SVecteur arrivee, int exclu, int exclu2) const {
    return Segment(depart, arrivee, exclu, exclu2, EPassage::Diffus, false);
}

double CTraceur::TransmissionLineaire(SVecteur depart, SVecteur arrivee, int exclu, int exclu2) const {
    return Segment(depart, arrivee, exclu, exclu2, EPassage::Droit, true);
}

double CTraceur::VisibiliteLineaire(SVecteur depart, SVecteur arrivee, int exclu, int exclu2) const {
    return Segment(depart, arrivee, exclu, exclu2, EPassage::Diffus, true);
}

double CTraceur::TransmissionDepuis(SVecteur depart, SVecteur versSource, int exclu) const {
    double facteur = 1;
    Parcourir(depart, versSource, HUGE_VAL, false, [&](const SPrimitive& p) {
        if (p.enregistrement != exclu) facteur *= Facteur(p, depart, versSource, kMarge, HUGE_VAL, true, EPassage::Droit);
        return facteur > 0;
    });
    return facteur;
}

bool CTraceur::LibreSelon(SVecteur depart, SVecteur direction, int exclu, bool lineaire, int* bloquant) const {
    bool avant[2];
    double ts[2];
    if (bloquant && *bloquant >= 0) {
        // A primitive the half-line crosses lies in every box of the tree holding it: the tree
        // would find a crossing too.
        const SPrimitive& p = m_Primitives[*bloquant];
        if (p.enregistrement != exclu && Impacts(p, depart, direction, kMarge, HUGE_VAL, avant, ts) > 0) return false;
    }
    bool libre = true;
    Parcourir(depart, direction, HUGE_VAL, lineaire, [&](const SPrimitive& p) {
        if (p.enregistrement == exclu) return true;
        libre = Impacts(p, depart, direction, kMarge, HUGE_VAL, avant, ts) == 0;
        if (!libre && bloquant) *bloquant = static_cast<int>(&p - m_Primitives.data());
        return libre;
    });
    return libre;
}

bool CTraceur::Libre(SVecteur depart, SVecteur direction, int exclu) const {
    return LibreSelon(depart, direction, exclu, false, nullptr);
}

bool CTraceur::Libre(SVecteur depart, SVecteur direction, int exclu, int& bloquant) const {
    return LibreSelon(depart, direction, exclu, false, &bloquant);
}

bool CTraceur::PrimitivesDevant(SVecteur point, SVecteur normale, int exclu, std::vector<int>& liste) const {
    // More than this, the tree's walk is the cheaper.
    constexpr size_t kListeMax = 24;
    // A box this far behind the plane cannot hold a point a ray in front reaches, whatever the
    // rounding.
    constexpr double kDerriere = 1e-9;
    liste.clear();
    const double plan = Scalaire(point, normale);
    for (int k = 0; k < static_cast<int>(m_Primitives.size()); ++k) {
        const SPrimitive& p = m_Primitives[k];
        if (p.enregistrement == exclu) continue;
        const double devant = std::max(normale.x * p.min.x, normale.x * p.max.x) +
                              std::max(normale.y * p.min.y, normale.y * p.max.y) +
                              std::max(normale.z * p.min.z, normale.z * p.max.z) - plan;
        if (devant < -kDerriere) continue;
        if (liste.size() == kListeMax) {
            liste.clear();
            return false;
        }
        liste.push_back(k);
    }
    return true;
}

bool CTraceur::LibreParmi(const std::vector<int>& liste, SVecteur depart, SVecteur direction, int& bloquant) const {
    bool avant[2];
    double ts[2];
    if (bloquant >= 0 && Impacts(m_Primitives[bloquant], depart, direction, kMarge, HUGE_VAL, avant, ts) > 0)
        return false;
    for (const int k : liste) {
        if (k == bloquant || Impacts(m_Primitives[k], depart, direction, kMarge, HUGE_VAL, avant, ts) == 0) continue;
        bloquant = k;
        return false;
    }
    return true;
}

int CTraceur::LibreGroupe(const std::vector<int>& liste, const SVecteur* coins, int nombre,
                          SVecteur direction) const {
    // Edge parameters and distances are affine in the starting point: bounds at the corners hold
    // over their hull. 0: the primitive stops every point's ray; 1: none; -1: not told.
    constexpr double kNet = 1e-9;
    auto classer = [&](const SPrimitive& p) {
        if (p.type == SPrimitive::Cylindre) return -1;
        const double dn = Scalaire(direction, p.n);
        if (dn == 0) return 1;  // parallel: no point's ray crosses it
        double ts[kSommetsPolygoneMax];
        double tMin = HUGE_VAL, tMax = -HUGE_VAL;
        for (int k = 0; k < nombre; ++k) {
            ts[k] = Scalaire(p.o - coins[k], p.n) / dn;
            tMin = std::min(tMin, ts[k]);
            tMax = std::max(tMax, ts[k]);
        }
        if (tMax < kMarge - kNet) return 1;  // behind every point
        double sMin = HUGE_VAL, sMax = -HUGE_VAL, rMin = HUGE_VAL, rMax = -HUGE_VAL, somme = -HUGE_VAL,
               disque = -HUGE_VAL;
        for (int k = 0; k < nombre; ++k) {
            const SVecteur q = coins[k] + ts[k] * direction - p.o;
            const double s = Scalaire(q, p.gu), r = Scalaire(q, p.gv);
            sMin = std::min(sMin, s);
            sMax = std::max(sMax, s);
            rMin = std::min(rMin, r);
            rMax = std::max(rMax, r);
            somme = std::max(somme, s + r);
            disque = std::max(disque, (2 * s - 1) * (2 * s - 1) + (2 * r - 1) * (2 * r - 1));
        }
        if (sMax < -kNet || sMin > 1 + kNet || rMax < -kNet || rMin > 1 + kNet) return 1;  // beside every point
        const bool tous = tMin > kMarge + kNet && sMin > kNet && sMax < 1 - kNet && rMin > kNet &&
                          rMax < 1 - kNet && (p.type != SPrimitive::Triangle || somme < 1 - kNet) &&
                          (p.type != SPrimitive::Disque || disque < 1 - kNet);
        return tous ? 0 : -1;
    };
    bool incertain = false;
    for (const int indice : liste) {
        const int c = classer(m_Primitives[indice]);
        if (c == 0) return 0;
        incertain |= c < 0;
    }
    return incertain ? -1 : 1;
}

bool CTraceur::LibreLineaire(SVecteur depart, SVecteur direction, int exclu) const {
    return LibreSelon(depart, direction, exclu, true, nullptr);
}

// The nearest wins; at equal distances the lowest record.
bool CTraceur::PremierImpactExterieur(SVecteur depart, SVecteur direction, double tMin, int ouverture,
                                      SImpactExterieur& impact) const {
    impact = {};
    impact.t = HUGE_VAL;
    Parcourir(depart, direction, HUGE_VAL, false, [&](const SPrimitive& p) {
        if (!p.exterieur) return true;
        bool avant[2];
        double ts[2];
        const int n = Impacts(p, depart, direction, tMin + kMarge, impact.t + kMarge, avant, ts);
        for (int k = 0; k < n; ++k) {
            if (!avant[k]) continue;
            const double t = ts[k];
            if (t > impact.t || (t == impact.t && p.enregistrement >= impact.enregistrement)) continue;
            const SVecteur point = depart + t * direction;
            const int trou = p.nombreTrous > 0 ? Trou(p, point) : -1;
            if (trou == ouverture) continue;
            impact.t = t;
            impact.enregistrement = p.enregistrement;
            impact.surOuverture = trou >= 0;
            if (p.type == SPrimitive::Cylindre) {
                const SVecteur w = point - p.o;
                impact.normale = Unitaire(w - Scalaire(w, p.n) * p.n);
            } else {
                impact.normale = p.n;
            }
        }
        return true;
    });
    return impact.enregistrement >= 0;
}

}  // namespace lumex
