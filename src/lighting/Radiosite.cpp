#include "lighting/Radiosite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "lighting/Parallele.h"
#include "lighting/Traceur.h"

namespace lumex {

namespace {
namespace radiosite {

constexpr double kPi = std::numbers::pi;
// Patches whose links a thread computes at a time.
constexpr size_t kBlocPatches = 8;

bool Echange(const SEnregistrement& e) { return e.role == kRoleSurface || e.role == kRoleOuverture; }

double AireEnregistrement(const SEnregistrement& e) {
    const SVecteur o = e.points[0], u = e.points[1] - o, v = e.points[2] - o;
    switch (e.forme) {
        case EForme::Parallelogramme: return Norme(Vectoriel(u, v));
        case EForme::Disque: return kPi / 4 * Norme(Vectoriel(u, v));
        case EForme::Triangle: return Norme(Vectoriel(u, v)) / 2;
        case EForme::Quadrilatere:
            return (Norme(Vectoriel(u, e.points[3] - o)) + Norme(Vectoriel(e.points[3] - o, v))) / 2;
        case EForme::Cylindre: {
            const SVecteur axe = Unitaire(u);
            return 2 * kPi * Norme(v - Scalaire(v, axe) * axe) * Norme(u);
        }
    }
    return 0;
}

// Meshes whose count passes the budget by more than this are redone with larger patches.
constexpr double kDepassementBudget = 1.2;

// A grid of about cible pieces, at least minimum along the first length, its pieces as near square
// as the two lengths allow: the count follows the area, never the edges alone, so that a thin or
// warped record cannot take more than its share.
struct SGrille {
    int n1 = 1, n2 = 1;
};
SGrille Grille(double longueur1, double longueur2, double cible, int minimum) {
    const double plafond = std::max(1.0, cible);
    const double n1 = longueur2 > 0 ? std::sqrt(cible * longueur1 / longueur2) : plafond;
    SGrille g;
    g.n1 = std::max(minimum, static_cast<int>(std::lround(std::min(n1, plafond))));
    g.n2 = std::max(1, static_cast<int>(std::lround(cible / g.n1)));
    return g;
}

void Ajouter(std::vector<SPatch>& patches, const SEnregistrement& e, int indice, const SPolygone& polygone,
             SVecteur normale) {
    SPatch p;
    p.polygone = polygone;
    SVecteur n;
    p.aire = AirePolygone(polygone, p.centre, n);
    if (p.aire <= 0) return;
    p.normale = normale;
    p.enregistrement = indice;
    p.rho = e.rho;
    p.tau = e.tau;
    patches.push_back(p);
}

void Mailler(std::vector<SPatch>& patches, const SEnregistrement& e, int indice, double cote) {
    const SVecteur o = e.points[0], u = e.points[1] - o, v = e.points[2] - o;
    const SVecteur n = Unitaire(Vectoriel(u, v));
    const double cible = AireEnregistrement(e) / (cote * cote);
    switch (e.forme) {
        case EForme::Parallelogramme: {
            const auto [nu, nv] = Grille(Norme(u), Norme(v), cible, 1);
            for (int a = 0; a < nu; ++a)
                for (int b = 0; b < nv; ++b)
                    Ajouter(patches, e, indice,
                            Parallelogramme(o + (static_cast<double>(a) / nu) * u + (static_cast<double>(b) / nv) * v,
                                            (1.0 / nu) * u, (1.0 / nv) * v),
                            n);
            return;
        }
        case EForme::Triangle: {
            // The grid of the parallelogram, each cell cut by the diagonal s + t = 1.
            const auto [nu, nv] = Grille(Norme(u), Norme(v), 2 * cible, 1);
            for (int a = 0; a < nu; ++a)
                for (int b = 0; b < nv; ++b) {
                    const double s0 = static_cast<double>(a) / nu, s1 = static_cast<double>(a + 1) / nu;
                    const double t0 = static_cast<double>(b) / nv, t1 = static_cast<double>(b + 1) / nv;
                    const double coins[4][2] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
                    SPolygone p;
                    for (int k = 0; k < 4; ++k) {
                        const double* c = coins[k];
                        const double* d = coins[(k + 1) % 4];
                        const double fc = 1 - c[0] - c[1], fd = 1 - d[0] - d[1];
                        if (fc >= 0) p.Ajouter(o + c[0] * u + c[1] * v);
                        if ((fc >= 0) != (fd >= 0)) {
                            const double r = fc / (fc - fd);
                            p.Ajouter(o + (c[0] + r * (d[0] - c[0])) * u + (c[1] + r * (d[1] - c[1])) * v);
                        }
                    }
                    if (p.nombre >= 3) Ajouter(patches, e, indice, p, n);
                }
            return;
        }
        case EForme::Disque: {
            // Rings and sectors of the disc (an ellipse in a slanted parallelogram), each outer arc
            // by two chords.
            const SVecteur centre = o + 0.5 * u + 0.5 * v, a = 0.5 * u, b = 0.5 * v;
            const double rayon = std::max(Norme(a), Norme(b));
            const auto [ns, nr] = Grille(2 * kPi * rayon, rayon, cible, 4);
            auto point = [&](double r, double angle) {
                return centre + (r * std::cos(angle)) * a + (r * std::sin(angle)) * b;
            };
            for (int i = 0; i < nr; ++i)
                for (int j = 0; j < ns; ++j) {
                    const double r0 = static_cast<double>(i) / nr, r1 = static_cast<double>(i + 1) / nr;
                    const double p0 = 2 * kPi * j / ns, p1 = 2 * kPi * (j + 1) / ns;
                    SPolygone p;
                    p.Ajouter(point(r0, p0));
                    p.Ajouter(point(r1, p0));
                    p.Ajouter(point(r1, (p0 + p1) / 2));
                    p.Ajouter(point(r1, p1));
                    if (i > 0) p.Ajouter(point(r0, p1));
                    Ajouter(patches, e, indice, p, n);
                }
            return;
        }
        case EForme::Quadrilatere: {
            const SVecteur q = e.points[3];
            const auto [nu, nv] =
                Grille(std::max(Norme(u), Norme(q - v)), std::max(Norme(v), Norme(q - e.points[1])), cible, 1);
            auto point = [&](double s, double t) {
                return (1 - s) * (1 - t) * o + s * (1 - t) * e.points[1] + (1 - s) * t * e.points[2] + s * t * q;
            };
            for (int a = 0; a < nu; ++a)
                for (int b = 0; b < nv; ++b) {
                    const double s0 = static_cast<double>(a) / nu, s1 = static_cast<double>(a + 1) / nu;
                    const double t0 = static_cast<double>(b) / nv, t1 = static_cast<double>(b + 1) / nv;
                    SPolygone p;
                    p.Ajouter(point(s0, t0));
                    p.Ajouter(point(s1, t0));
                    p.Ajouter(point(s1, t1));
                    p.Ajouter(point(s0, t1));
                    SVecteur c, normale;
                    AirePolygone(p, c, normale);
                    Ajouter(patches, e, indice, p, normale);
                }
            return;
        }
        case EForme::Cylindre: {
            // Flat facets between rim points, facing out.
            const SVecteur axe = Unitaire(u);
            const SVecteur r0 = v - Scalaire(v, axe) * axe, r90 = Vectoriel(axe, r0);
            const double rayon = Norme(r0), longueur = Norme(u);
            const auto [nf, nh] = Grille(2 * kPi * rayon, longueur, cible, 6);
            auto radial = [&](double angle) { return std::cos(angle) * r0 + std::sin(angle) * r90; };
            for (int i = 0; i < nf; ++i)
                for (int k = 0; k < nh; ++k) {
                    const double p0 = 2 * kPi * i / nf, p1 = 2 * kPi * (i + 1) / nf;
                    const SVecteur h0 = o + (static_cast<double>(k) / nh) * u;
                    const SVecteur h1 = o + (static_cast<double>(k + 1) / nh) * u;
                    SPolygone p;
                    p.Ajouter(h0 + radial(p0));
                    p.Ajouter(h0 + radial(p1));
                    p.Ajouter(h1 + radial(p1));
                    p.Ajouter(h1 + radial(p0));
                    Ajouter(patches, e, indice, p, Unitaire(radial((p0 + p1) / 2)));
                }
            return;
        }
    }
}

}  // namespace radiosite
}  // namespace

std::vector<SPatch> MaillerPatches(const std::vector<SEnregistrement>& enregistrements, int budget) {
    double aire = 0;
    for (const SEnregistrement& e : enregistrements)
        if (radiosite::Echange(e)) aire += radiosite::AireEnregistrement(e);
    std::vector<SPatch> patches;
    if (aire <= 0) return patches;
    auto mailler = [&](double cote) {
        patches.clear();
        for (int k = 0; k < static_cast<int>(enregistrements.size()); ++k)
            if (radiosite::Echange(enregistrements[k])) radiosite::Mailler(patches, enregistrements[k], k, cote);
    };
    // Rounding and the least pieces of each record can pass the budget when records are many and
    // small: the patches then grow until the count holds or every record is down to its least.
    mailler(std::numeric_limits<double>::infinity());
    const double limite = std::max(radiosite::kDepassementBudget * std::max(1, budget),
                                   static_cast<double>(patches.size()));
    for (double cote = std::sqrt(aire / std::max(1, budget));; cote *= 1.25) {
        mailler(cote);
        if (static_cast<double>(patches.size()) <= limite) return patches;
    }
}

CRadiosite::CRadiosite(const std::vector<SEnregistrement>& enregistrements, const CTraceur& traceur,
                       const SOptionsRadiosite& options, int nbThreads)
    : m_Traceur(traceur), m_Options(options), m_Patches(MaillerPatches(enregistrements, options.budgetPatches)) {
    m_Actif = std::any_of(m_Patches.begin(), m_Patches.end(), [](const SPatch& p) { return p.rho > 0; });
    const size_t n = m_Patches.size();
    m_DebutsLiens.assign(n + 1, 0);
    if (!m_Actif) return;
    // Each patch's links computed alone (in parallel), then laid end to end in patch order.
    std::vector<std::vector<SLien>> liens(n);
    EnParallele(n, radiosite::kBlocPatches, nbThreads, [&](size_t debut, size_t fin) {
        for (size_t i = debut; i < fin; ++i) {
            const SPatch& recepteur = m_Patches[i];
            liens[i].reserve(n);  // once per patch, not per link
            for (size_t j = 0; j < n; ++j) {
                const SPatch& emetteur = m_Patches[j];
                if (emetteur.enregistrement == recepteur.enregistrement) continue;
                const double cote = Scalaire(recepteur.centre - emetteur.centre, emetteur.normale);
                if (cote == 0 || (cote < 0 && emetteur.tau <= 0)) continue;
                const double f = FacteurPointPolygone(recepteur.centre, recepteur.normale, emetteur.polygone);
                if (f <= 0) continue;
                const double v = m_Traceur.Visibilite(emetteur.centre, recepteur.centre, recepteur.enregistrement,
                                                      emetteur.enregistrement);
                if (v > 0) liens[i].push_back({static_cast<int>(j), cote > 0, f * v});
            }
        }
    });
    for (size_t i = 0; i < n; ++i) m_DebutsLiens[i + 1] = m_DebutsLiens[i] + liens[i].size();
    m_Liens.reserve(m_DebutsLiens[n]);
    for (auto& l : liens) {
        m_Liens.insert(m_Liens.end(), l.begin(), l.end());
        std::vector<SLien>().swap(l);
    }
}

int CRadiosite::Resoudre(const std::vector<double>& direct, SSortiesPatches& sorties) const {
    const size_t n = m_Patches.size();
    sorties.avant.assign(n, 0.0);
    sorties.arriere.assign(n, 0.0);
    if (!m_Actif) return 0;
    for (int iteration = 1; iteration <= m_Options.iterationsMax; ++iteration) {
        double changement = 0, plusGrande = 0;
        for (size_t i = 0; i < n; ++i) {
            double recu = 0;
            for (size_t k = m_DebutsLiens[i]; k < m_DebutsLiens[i + 1]; ++k) {
                const SLien& l = m_Liens[k];
                recu += l.facteur * (l.avant ? sorties.avant[l.patch] : sorties.arriere[l.patch]);
            }
            const SPatch& p = m_Patches[i];
            const double avant = p.rho * (direct[i] + recu), arriere = p.tau * recu;
            changement = std::max({changement, std::fabs(avant - sorties.avant[i]), std::fabs(arriere - sorties.arriere[i])});
            sorties.avant[i] = avant;
            sorties.arriere[i] = arriere;
            plusGrande = std::max({plusGrande, avant, arriere});
        }
        if (changement <= m_Options.tolerance * plusGrande) return iteration;
        if (iteration == m_Options.iterationsMax)
            std::fprintf(stderr,
                         "Lumex32: warning: the inter-reflections stopped after %d sweeps, the last change being "
                         "%g of the largest exitance\n",
                         iteration, plusGrande > 0 ? changement / plusGrande : 0.0);
    }
    return m_Options.iterationsMax;
}

void CRadiosite::Recueillir(SVecteur point, SVecteur normale, int exclu, const SSortiesPatches* solutions, int n,
                            double* resultats) const {
    for (int s = 0; s < n; ++s) resultats[s] = 0;
    if (!m_Actif) return;
    for (size_t j = 0; j < m_Patches.size(); ++j) {
        const SPatch& p = m_Patches[j];
        if (p.enregistrement == exclu) continue;
        const double cote = Scalaire(point - p.centre, p.normale);
        if (cote == 0) continue;
        bool lumineux = false;
        for (int s = 0; s < n; ++s) lumineux |= (cote > 0 ? solutions[s].avant[j] : solutions[s].arriere[j]) > 0;
        if (!lumineux) continue;
        const double f = FacteurPointPolygone(point, normale, p.polygone);
        if (f <= 0) continue;
        const double v = m_Traceur.Visibilite(p.centre, point, exclu, p.enregistrement);
        if (v <= 0) continue;
        for (int s = 0; s < n; ++s)
            resultats[s] += f * v * (cote > 0 ? solutions[s].avant[j] : solutions[s].arriere[j]);
    }
}

}  // namespace lumex
