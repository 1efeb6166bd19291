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

// A receiving patch takes the mean of the factors over itself instead of the factor at its centre:
// at kPointsProches x kPointsProches points (and a ray from each) when the emitting patch's centre
// lies nearer than kRapportProche times its own radius, at kPointsMoyens x kPointsMoyens points
// (one ray) up to kRapportMoyen times.
constexpr double kRapportProche = 3, kRapportMoyen = 8;
constexpr int kPointsProches = 4, kPointsMoyens = 2;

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

// Line k of a grid of n pieces along an edge, as a share of it: the pieces next to both ends
// narrower (kLargeurBord of the others at the ends, widening by kElargissement a piece). Records
// meet at their edges, where the light changes fastest across a patch: the surface a patch's one
// exitance stands for is smallest there.
constexpr double kLargeurBord = 0.35, kElargissement = 0.25;
double LargeurPiece(int k, int n) { return std::min(1.0, kLargeurBord + kElargissement * std::min(k, n - 1 - k)); }
double Ligne(int k, int n) {
    double avant = 0, total = 0;
    for (int i = 0; i < n; ++i) {
        const double w = LargeurPiece(i, n);
        if (i < k) avant += w;
        total += w;
    }
    return k >= n ? 1.0 : avant / total;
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
                for (int b = 0; b < nv; ++b) {
                    const double s0 = Ligne(a, nu), s1 = Ligne(a + 1, nu);
                    const double t0 = Ligne(b, nv), t1 = Ligne(b + 1, nv);
                    Ajouter(patches, e, indice, Parallelogramme(o + s0 * u + t0 * v, (s1 - s0) * u, (t1 - t0) * v), n);
                }
            return;
        }
        case EForme::Triangle: {
            // The grid of the parallelogram, each cell cut by the diagonal s + t = 1.
            const auto [nu, nv] = Grille(Norme(u), Norme(v), 2 * cible, 1);
            for (int a = 0; a < nu; ++a)
                for (int b = 0; b < nv; ++b) {
                    const double s0 = Ligne(a, nu), s1 = Ligne(a + 1, nu);
                    const double t0 = Ligne(b, nv), t1 = Ligne(b + 1, nv);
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
                    const double s0 = Ligne(a, nu), s1 = Ligne(a + 1, nu);
                    const double t0 = Ligne(b, nv), t1 = Ligne(b + 1, nv);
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

// Gauss-Legendre nodes and weights on [0, 1], orders 1 to 4.
constexpr int kOrdreGaussMax = 4;
constexpr double kNoeudsGauss[kOrdreGaussMax][kOrdreGaussMax] = {
    {0.5},
    {0.21132486540518713, 0.7886751345948129},
    {0.1127016653792583, 0.5, 0.8872983346207417},
    {0.06943184420297371, 0.33000947820757187, 0.6699905217924281, 0.9305681557970262}};
constexpr double kPoidsGauss[kOrdreGaussMax][kOrdreGaussMax] = {
    {1},
    {0.5, 0.5},
    {0.2777777777777778, 0.4444444444444444, 0.2777777777777778},
    {0.17392742256872692, 0.3260725774312731, 0.3260725774312731, 0.17392742256872692}};

// Largest distance from the patch's centre to a vertex.
double Rayon(const SPatch& p) {
    double r = 0;
    for (int k = 0; k < p.polygone.nombre; ++k) r = std::max(r, Norme(p.polygone.sommets[k] - p.centre));
    return r;
}

}  // namespace radiosite
}  // namespace

void PointsPatch(const SPatch& patch, int n, std::vector<SPointPatch>& points) {
    points.clear();
    const SPolygone& p = patch.polygone;
    auto ajouter = [&](const SPolygone& morceau) {
        SPointPatch q;
        SVecteur normale;
        q.poids = AirePolygone(morceau, q.point, normale) / patch.aire;
        q.morceau = morceau;
        if (q.poids > 0) points.push_back(q);
    };
    if (p.nombre == 4 && n <= radiosite::kOrdreGaussMax) {
        // Gauss-Legendre of order n along both parameters of the bilinear quadrilateral, each
        // point weighted by the area element there.
        const double* x = radiosite::kNoeudsGauss[n - 1];
        const double* w = radiosite::kPoidsGauss[n - 1];
        const SVecteur a = p.sommets[0], b = p.sommets[1], c = p.sommets[2], d = p.sommets[3];
        auto point = [&](double s, double t) {
            return (1 - s) * (1 - t) * a + s * (1 - t) * b + s * t * c + (1 - s) * t * d;
        };
        double bornes[radiosite::kOrdreGaussMax + 1] = {0};
        for (int i = 0; i < n; ++i) bornes[i + 1] = i + 1 == n ? 1.0 : bornes[i] + w[i];
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double s = x[i], t = x[j];
                const SVecteur ds = (1 - t) * (b - a) + t * (c - d), dt = (1 - s) * (d - a) + s * (c - b);
                SPointPatch q;
                q.point = point(s, t);
                q.poids = w[i] * w[j] * Norme(Vectoriel(ds, dt)) / patch.aire;
                q.morceau.Ajouter(point(bornes[i], bornes[j]));
                q.morceau.Ajouter(point(bornes[i + 1], bornes[j]));
                q.morceau.Ajouter(point(bornes[i + 1], bornes[j + 1]));
                q.morceau.Ajouter(point(bornes[i], bornes[j + 1]));
                points.push_back(q);
            }
        return;
    }
    // The fan from the first vertex, each triangle cut into n x n triangles.
    for (int k = 1; k + 1 < p.nombre; ++k) {
        const SVecteur o = p.sommets[0], u = (1.0 / n) * (p.sommets[k] - o), v = (1.0 / n) * (p.sommets[k + 1] - o);
        for (int a = 0; a < n; ++a)
            for (int b = 0; a + b < n; ++b) {
                const SVecteur c = o + static_cast<double>(a) * u + static_cast<double>(b) * v;
                SPolygone morceau;
                morceau.Ajouter(c);
                morceau.Ajouter(c + u);
                morceau.Ajouter(c + v);
                ajouter(morceau);
                if (a + b + 1 < n) {
                    SPolygone inverse;
                    inverse.Ajouter(c + u);
                    inverse.Ajouter(c + u + v);
                    inverse.Ajouter(c + v);
                    ajouter(inverse);
                }
            }
    }
}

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
    m_DebutsPieces.assign(n + 1, 0);
    if (!m_Actif) return;
    std::vector<SPointPatch> pieces;
    for (size_t i = 0; i < n; ++i) {
        m_Rayons.push_back(radiosite::Rayon(m_Patches[i]));
        PointsPatch(m_Patches[i], kPointsDirectPatch, pieces);
        m_Pieces.insert(m_Pieces.end(), pieces.begin(), pieces.end());
        m_DebutsPieces[i + 1] = m_Pieces.size();
    }
    // Each patch's links computed alone (in parallel), then laid end to end in patch order.
    std::vector<std::vector<SLien>> liens(n);
    // A patch gathers the mean of the light over it: near another patch the factor changes fast
    // across it (next to a shared edge most), and its centre's factor would not give the flux it
    // receives, so what the room absorbs would not equal what it emits.
    EnParallele(n, radiosite::kBlocPatches, nbThreads, [&](size_t debut, size_t fin) {
        std::vector<SPointPatch> proches, moyens;
        for (size_t i = debut; i < fin; ++i) {
            const SPatch& recepteur = m_Patches[i];
            PointsPatch(recepteur, radiosite::kPointsProches, proches);
            PointsPatch(recepteur, radiosite::kPointsMoyens, moyens);
            liens[i].reserve(n);  // once per patch, not per link
            for (size_t j = 0; j < n; ++j) {
                const SPatch& emetteur = m_Patches[j];
                if (emetteur.enregistrement == recepteur.enregistrement) continue;
                const double cote = Scalaire(recepteur.centre - emetteur.centre, emetteur.normale);
                if (cote == 0 || (cote < 0 && emetteur.tau <= 0)) continue;
                const double distance = Norme(recepteur.centre - emetteur.centre);
                double fv = 0;
                if (distance < radiosite::kRapportProche * m_Rayons[i]) {
                    for (const SPointPatch& q : proches) {
                        const double f = FacteurPointPolygone(q.point, recepteur.normale, emetteur.polygone);
                        if (f > 0)
                            fv += q.poids * f *
                                  m_Traceur.Visibilite(emetteur.centre, q.point, recepteur.enregistrement,
                                                       emetteur.enregistrement);
                    }
                } else {
                    double f = 0;
                    if (distance < radiosite::kRapportMoyen * m_Rayons[i]) {
                        for (const SPointPatch& q : moyens)
                            f += q.poids * FacteurPointPolygone(q.point, recepteur.normale, emetteur.polygone);
                    } else {
                        f = FacteurPointPolygone(recepteur.centre, recepteur.normale, emetteur.polygone);
                    }
                    if (f > 0)
                        fv = f * m_Traceur.Visibilite(emetteur.centre, recepteur.centre, recepteur.enregistrement,
                                                      emetteur.enregistrement);
                }
                if (fv > 0) liens[i].push_back({static_cast<int>(j), cote > 0, fv});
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

int CRadiosite::Resoudre(const std::vector<double>& pieces, SSortiesPatches& sorties) const {
    const size_t n = m_Patches.size();
    sorties.avant.assign(n, 0.0);
    sorties.arriere.assign(n, 0.0);
    sorties.ecarts.assign(m_Pieces.size(), 0.0);
    if (!m_Actif) return 0;
    std::vector<double> direct(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        for (size_t k = m_DebutsPieces[i]; k < m_DebutsPieces[i + 1]; ++k) direct[i] += m_Pieces[k].poids * pieces[k];
        for (size_t k = m_DebutsPieces[i]; k < m_DebutsPieces[i + 1]; ++k)
            sorties.ecarts[k] = m_Patches[i].rho * (pieces[k] - direct[i]);
    }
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
        if (cote > 0 && Norme(point - p.centre) < radiosite::kRapportProche * m_Rayons[j]) {
            // Near its front, each piece with its own exitance: the direct light changes across
            // a patch most where records meet.
            double v = -1;
            for (size_t k = m_DebutsPieces[j]; k < m_DebutsPieces[j + 1]; ++k) {
                const double f = FacteurPointPolygone(point, normale, m_Pieces[k].morceau);
                if (f <= 0) continue;
                if (v < 0) v = m_Traceur.Visibilite(p.centre, point, exclu, p.enregistrement);
                if (v <= 0) break;
                for (int s = 0; s < n; ++s) resultats[s] += f * v * (solutions[s].avant[j] + solutions[s].ecarts[k]);
            }
            continue;
        }
        const double f = FacteurPointPolygone(point, normale, p.polygone);
        if (f <= 0) continue;
        const double v = m_Traceur.Visibilite(p.centre, point, exclu, p.enregistrement);
        if (v <= 0) continue;
        for (int s = 0; s < n; ++s)
            resultats[s] += f * v * (cote > 0 ? solutions[s].avant[j] : solutions[s].arriere[j]);
    }
}

}  // namespace lumex
