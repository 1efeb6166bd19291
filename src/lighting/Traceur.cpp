#include "lighting/Traceur.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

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
// for each whether it reaches the front side.
int Impacts(const SPrimitive& p, SVecteur origine, SVecteur d, double tmin, double tmax, bool avant[2]) {
    if (p.type != SPrimitive::Cylindre) {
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
        return 1;
    }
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
    const double ts[2] = {(-b - racine) / a, (-b + racine) / a};
    for (int k = 0; k < 2; ++k) {
        const double t = ts[k];
        if (!(t > tmin && t < tmax)) continue;
        const double h = wa + t * da;
        if (h < 0 || h > p.longueur) continue;
        avant[nombre++] = k == 0;  // the nearer root enters from outside
    }
    return nombre;
}

// What the primitive lets through of light crossing it along p + t d, tmin < t < tmax: tau for
// each front side crossed.
double FacteurPrimitive(const SPrimitive& p, SVecteur origine, SVecteur d, double tmin, double tmax) {
    bool avant[2];
    const int n = Impacts(p, origine, d, tmin, tmax, avant);
    double facteur = 1;
    for (int k = 0; k < n; ++k)
        if (avant[k]) facteur *= p.tau;
    return facteur;
}

bool CoupeBoite(SVecteur min, SVecteur max, SVecteur p, SVecteur inverse, double tmax) {
    double t0 = 0, t1 = tmax;
    for (int axe = 0; axe < 3; ++axe) {
        const double o = Composante(p, axe), i = Composante(inverse, axe);
        double ta = (Composante(min, axe) - o) * i, tb = (Composante(max, axe) - o) * i;
        if (std::isnan(ta) || std::isnan(tb)) {  // along the slab's plane: inside it or not
            if (o < Composante(min, axe) || o > Composante(max, axe)) return false;
            continue;
        }
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

CTraceur::CTraceur(const std::vector<SEnregistrement>& interieurs, const std::vector<SEnregistrement>& exterieurs) {
    int indice = 0;
    for (const auto* liste : {&interieurs, &exterieurs})
        for (const SEnregistrement& e : *liste) {
            if (e.Bloquant()) AjouterPrimitives(m_Primitives, e, indice);
            ++indice;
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
// child first; the visitor returns false to stop.
template <class Visiteur>
void CTraceur::Parcourir(SVecteur p, SVecteur d, double tmax, Visiteur&& visiteur) const {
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

double CTraceur::Transmission(SVecteur depart, SVecteur arrivee, int exclu) const {
    const SVecteur d = arrivee - depart;
    const double longueur = Norme(d);
    if (longueur <= 2 * kMarge) return 1;
    const double tmin = kMarge / longueur, tmax = 1 - tmin;
    double facteur = 1;
    Parcourir(depart, d, 1.0, [&](const SPrimitive& p) {
        if (p.enregistrement != exclu) facteur *= FacteurPrimitive(p, depart, d, tmin, tmax);
        return facteur > 0;
    });
    return facteur;
}

bool CTraceur::Libre(SVecteur depart, SVecteur direction, int exclu) const {
    bool libre = true;
    Parcourir(depart, direction, HUGE_VAL, [&](const SPrimitive& p) {
        if (p.enregistrement == exclu) return true;
        bool avant[2];
        libre = Impacts(p, depart, direction, kMarge, HUGE_VAL, avant) == 0;
        return libre;
    });
    return libre;
}

double CTraceur::TransmissionLineaire(SVecteur depart, SVecteur arrivee, int exclu) const {
    const SVecteur d = arrivee - depart;
    const double longueur = Norme(d);
    if (longueur <= 2 * kMarge) return 1;
    double facteur = 1;
    for (const SPrimitive& p : m_Primitives)
        if (p.enregistrement != exclu) facteur *= FacteurPrimitive(p, depart, d, kMarge / longueur, 1 - kMarge / longueur);
    return facteur;
}

bool CTraceur::LibreLineaire(SVecteur depart, SVecteur direction, int exclu) const {
    for (const SPrimitive& p : m_Primitives) {
        bool avant[2];
        if (p.enregistrement != exclu && Impacts(p, depart, direction, kMarge, HUGE_VAL, avant) > 0) return false;
    }
    return true;
}

}  // namespace lumex
