#include "lighting/LumiereNaturelle.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "lighting/Geometrie.h"
#include "lighting/Traceur.h"

namespace lumex {

namespace {
namespace jour {

constexpr double kPi = std::numbers::pi;
// A part of a source is seen as one piece once the point lies at ten times its largest side: its
// luminance along the centre then stands for its mean within 0.3 % under the skies of the run.
constexpr double kRapportDistance = 10;
constexpr int kDecoupageMax = 6;
// Sectors round a cylinder of the exterior scene for its unobstructed illuminance.
constexpr int kSecteurs = 36;
// Exterior records crossed at most by one ray of a source.
constexpr int kTraverseesMax = 16;
// A dome element is gathered when its centre lies less than this far behind the opening's plane
// (cosine), along a direction moved just in front of it.
constexpr double kDerriere = -0.2, kDevant = 1e-3;

double Libre(const SVecteur&) { return 1; }

// True when some corner of the parallelogram lies in front of the point's plane.
bool Devant(SVecteur o, SVecteur u, SVecteur v, SVecteur point, SVecteur normale) {
    const SVecteur coins[4] = {o, o + u, o + u + v, o + v};
    for (const SVecteur& c : coins)
        if (Scalaire(c - point, normale) > 1e-9) return true;
    return false;
}

}  // namespace jour
}  // namespace

SBoussole::SBoussole(double orientation) {
    const double o = orientation * jour::kPi / 180;
    nord = {std::cos(o), std::sin(o), 0};
    est = {std::sin(o), -std::cos(o), 0};
}

CLumiereDuJour::CLumiereDuJour(const SEntrees& entrees, const CCiel& ciel, double orientation,
                               const CTraceur& traceur)
    : m_Entrees(entrees), m_Ciel(ciel), m_Boussole(orientation), m_Traceur(traceur) {
    static std::atomic<unsigned long long> numeros{0};
    m_Numero = ++numeros;
    m_VersSoleil = m_Boussole.VersBatiment(ciel.Soleil().direction);
    m_DirectNormal = ciel.EclairementDirectNormal();
    const double rho = entrees.site.reflexionSol;
    m_SolCiel = rho * ciel.EclairementHorizontal() / jour::kPi;
    m_SolSoleil = rho * m_DirectNormal * std::max(0.0, std::sin(ciel.Soleil().hauteur)) / jour::kPi;

    for (const SEnregistrement& e : entrees.exterieurs) {
        std::vector<SLumiereNaturelle> degages;
        if (e.forme != EForme::Cylindre) {
            degages.push_back(EclairementDegage(NormaleEnregistrement(e)));
        } else {
            for (int k = 0; k < jour::kSecteurs; ++k) {
                SEnregistrement tranche = e;
                tranche.nx = jour::kSecteurs;
                tranche.ny = 1;
                degages.push_back(EclairementDegage(Cellule(tranche, k, 0).normale));
            }
        }
        m_Degages.push_back(std::move(degages));
    }

    const auto& interieurs = entrees.surfaces.enregistrements;
    for (int k = 0; k < static_cast<int>(interieurs.size()); ++k) {
        const SEnregistrement& e = interieurs[k];
        if (e.role != kRoleOuverture) continue;
        const SVecteur u = e.points[1] - e.points[0], v = e.points[2] - e.points[0];
        const int nx = std::max(1, e.nbSourcesX), ny = std::max(1, e.nbSourcesY);
        for (int a = 0; a < nx; ++a)
            for (int b = 0; b < ny; ++b) {
                SSourceNaturelle s;
                s.u = (1.0 / nx) * u;
                s.v = (1.0 / ny) * v;
                s.o = e.points[0] + static_cast<double>(a) * s.u + static_cast<double>(b) * s.v;
                s.exterieur = -Unitaire(Vectoriel(u, v));
                s.ouverture = k;
                s.tau = e.tau;
                Recueillir(s);
                m_Sources.push_back(std::move(s));
            }
    }
}

SLumiereNaturelle CLumiereDuJour::EclairementDegage(SVecteur normale) const {
    SLumiereNaturelle l;
    const SCielEtSol dome = EclairementCielEtSolSepares(m_Ciel, m_Boussole.VersBoussole(normale), false, jour::Libre);
    const double sol = jour::kPi * (1 - normale.z) / 2;  // the ground's share, exact for a uniform ground
    l.ciel = dome.ciel + m_SolCiel * sol;
    l.soleil = m_DirectNormal * std::max(0.0, Scalaire(normale, m_VersSoleil));
    l.soleilIndirect = m_SolSoleil * sol;
    return l;
}

SLumiereNaturelle CLumiereDuJour::DegageExterieur(int indice, SVecteur normale) const {
    const std::vector<SLumiereNaturelle>& degages = m_Degages[indice];
    if (degages.size() == 1) return degages[0];
    const SEnregistrement& e = m_Entrees.exterieurs[indice];
    const SVecteur axe = Unitaire(e.points[1] - e.points[0]);
    const SVecteur r0 = Unitaire((e.points[2] - e.points[0]) - Scalaire(e.points[2] - e.points[0], axe) * axe);
    double angle = std::atan2(Scalaire(normale, Vectoriel(axe, r0)), Scalaire(normale, r0));
    if (angle < 0) angle += 2 * jour::kPi;
    const int k = std::min(jour::kSecteurs - 1, static_cast<int>(angle / (2 * jour::kPi) * jour::kSecteurs));
    return degages[k];
}

// Along each dome element, from the source's centre outwards: exterior records met on their
// front side give rho E / pi and pass tau of what lies behind them; the ray ends on the sky, the
// ground, or a record lying over another opening (the building's inside, dark).
void CLumiereDuJour::Recueillir(SSourceNaturelle& source) const {
    const auto& q = QuadratureSphere();
    source.ciel.assign(q.size(), 0.0);
    source.cielLibre.assign(q.size(), 0.0);
    source.soleil.assign(q.size(), 0.0);
    const SVecteur centre = source.o + 0.5 * source.u + 0.5 * source.v;
    const int nInterieurs = static_cast<int>(m_Entrees.surfaces.enregistrements.size());
    for (size_t i = 0; i < q.size(); ++i) {
        SVecteur d = m_Boussole.VersBatiment(q[i].direction);
        const double dm = Scalaire(d, source.exterieur);
        if (dm < jour::kDerriere) continue;
        if (dm < jour::kDevant) d = Unitaire(d + (jour::kDevant - dm) * source.exterieur);
        double transmis = 1, ciel = 0, libre = 0, soleil = 0, t = 0;
        for (int pas = 0; pas < jour::kTraverseesMax && transmis > 0; ++pas) {
            SImpactExterieur impact;
            if (!m_Traceur.PremierImpactExterieur(centre, d, t, source.ouverture, impact)) {
                if (d.z > 0) {
                    libre += transmis;
                } else {
                    ciel += transmis * m_SolCiel;
                    soleil += transmis * m_SolSoleil;
                }
                break;
            }
            const int indice = impact.enregistrement - nInterieurs;
            const SEnregistrement& e = m_Entrees.exterieurs[indice];
            const SLumiereNaturelle degage = DegageExterieur(indice, impact.normale);
            ciel += transmis * e.rho * degage.ciel / jour::kPi;
            soleil += transmis * e.rho * (degage.soleil + degage.soleilIndirect) / jour::kPi;
            if (impact.surOuverture) break;
            transmis *= e.tau;
            t = impact.t;
        }
        source.ciel[i] = ciel;
        source.cielLibre[i] = libre;
        source.soleil[i] = soleil;
    }
}

// A part of a source lights the point with its luminance along the part's centre: pi L F, F the
// exact factor of the part, times tau of the opening and the transmission between; a part nearer
// than kRapportDistance times its largest side is split in four. The horizon through the point
// cuts a part into the sky above it and the ground below, each lighting with its own luminance.
void CLumiereDuJour::Partie(const SSourceNaturelle& source, SVecteur o, SVecteur u, SVecteur v, int profondeur,
                            SVecteur point, SVecteur normale, int exclu, SLumiereNaturelle& somme) const {
    if (!jour::Devant(o, u, v, point, normale)) return;
    const SVecteur centre = o + 0.5 * u + 0.5 * v;
    const double cote = std::max(Norme(u), Norme(v));
    if (profondeur < jour::kDecoupageMax && Norme(point - centre) < jour::kRapportDistance * cote) {
        const SVecteur du = 0.5 * u, dv = 0.5 * v;
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
                Partie(source, o + static_cast<double>(a) * du + static_cast<double>(b) * dv, du, dv, profondeur + 1,
                       point, normale, exclu, somme);
        return;
    }
    const SPolygone partie = Parallelogramme(o, u, v);
    bool dessus = false, dessous = false;
    for (int k = 0; k < partie.nombre; ++k) {
        dessus |= partie.sommets[k].z > point.z;
        dessous |= partie.sommets[k].z < point.z;
    }
    if (!dessus || !dessous) {
        Morceau(source, partie, point, normale, exclu, somme);
        return;
    }
    const SVecteur haut{0, 0, 1};
    Morceau(source, CouperPolygone(partie, point, haut), point, normale, exclu, somme);
    Morceau(source, CouperPolygone(partie, point, -haut), point, normale, exclu, somme);
}

void CLumiereDuJour::Morceau(const SSourceNaturelle& source, const SPolygone& morceau, SVecteur point,
                             SVecteur normale, int exclu, SLumiereNaturelle& somme) const {
    if (morceau.nombre < 3) return;
    const double f = FacteurPointPolygone(point, normale, morceau);
    if (f <= 0) return;
    SVecteur centre, n;
    AirePolygone(morceau, centre, n);
    const SVecteur direction = m_Boussole.VersBoussole(Unitaire(centre - point));
    const int element = ElementDeDirection(direction);
    const double libre = source.cielLibre[element];
    const double ciel = source.ciel[element] + (libre > 0 ? libre * m_Ciel.Luminance(direction) : 0);
    const double soleil = source.soleil[element];
    if (ciel <= 0 && soleil <= 0) return;
    const double k = jour::kPi * f * source.tau * m_Traceur.Transmission(centre, point, exclu, source.ouverture);
    somme.ciel += k * ciel;
    somme.soleilIndirect += k * soleil;
}

// The dome's weights depend on the normal alone, which the points of a patch and the cells of a
// record share: each thread keeps those of the last normal.
const std::vector<SPoidsElement>& CLumiereDuJour::PoidsDome(SVecteur normale) const {
    struct SPoidsEnCache {
        unsigned long long numero = 0;
        SVecteur normale;
        std::vector<SPoidsElement> poids;
    };
    thread_local SPoidsEnCache cache;
    if (cache.numero != m_Numero || cache.normale.x != normale.x || cache.normale.y != normale.y ||
        cache.normale.z != normale.z) {
        lumex::PoidsDome(m_Ciel, m_Boussole.VersBoussole(normale), m_SolCiel > 0 || m_SolSoleil > 0, cache.poids);
        cache.numero = m_Numero;
        cache.normale = normale;
    }
    return cache.poids;
}

void CLumiereDuJour::Completer(SVecteur point, SVecteur normale, int exclu, const SCielEtSol& dome,
                               SLumiereNaturelle& l) const {
    l.ciel = dome.ciel + m_SolCiel * dome.sol;
    l.soleilIndirect = m_SolSoleil * dome.sol;
    // The sun through openings and exterior scene.
    const double cosinus = Scalaire(normale, m_VersSoleil);
    if (m_DirectNormal > 0 && cosinus > 0)
        l.soleil = m_DirectNormal * cosinus * m_Traceur.TransmissionDepuis(point, m_VersSoleil, exclu);
    // What comes through the openings, from the inner side of each.
    for (const SSourceNaturelle& s : m_Sources) {
        if (s.ouverture == exclu || Scalaire(point - s.o, s.exterieur) >= 0) continue;
        Partie(s, s.o, s.u, s.v, 0, point, normale, exclu, l);
    }
}

SLumiereNaturelle CLumiereDuJour::Eclairement(SVecteur point, SVecteur normale, int exclu) const {
    // The sky and ground seen directly: any record stops the ray. Every direction lies in front
    // of the point's plane: in a small scene, only the primitives reaching in front of it are
    // tried. Neighbouring rays mostly end on one wall, tried first.
    thread_local std::vector<int> devant;
    const bool parmi = m_Traceur.PrimitivesDevant(point, normale, exclu, devant);
    int bloquant = -1;
    const SCielEtSol dome = SommeDome(PoidsDome(normale), [&](const SVecteur& direction) {
        const SVecteur d = m_Boussole.VersBatiment(direction);
        return (parmi ? m_Traceur.LibreParmi(devant, point, d, bloquant) : m_Traceur.Libre(point, d, exclu, bloquant))
                   ? 1.0
                   : 0.0;
    });
    SLumiereNaturelle l;
    Completer(point, normale, exclu, dome, l);
    return l;
}

void CLumiereDuJour::Eclairements(const SPolygone& enveloppe, const SVecteur* points, int n, SVecteur normale,
                                  int exclu, SLumiereNaturelle* resultats) const {
    // The primitives that may stop a ray of some point: those reaching in front of the plane
    // through the corner lying least in front.
    int bas = 0;
    for (int k = 1; k < enveloppe.nombre; ++k)
        if (Scalaire(enveloppe.sommets[k], normale) < Scalaire(enveloppe.sommets[bas], normale)) bas = k;
    thread_local std::vector<int> groupe;
    const bool ensemble =
        enveloppe.nombre > 0 && m_Traceur.PrimitivesDevant(enveloppe.sommets[bas], normale, exclu, groupe);
    thread_local std::vector<std::vector<int>> devants;
    thread_local std::vector<int> parmi, bloquants;
    thread_local std::vector<SCielEtSol> domes;
    if (devants.size() < static_cast<size_t>(n)) devants.resize(n);
    parmi.assign(n, 0);
    bloquants.assign(n, -1);
    domes.assign(n, {});
    for (int j = 0; j < n; ++j) parmi[j] = m_Traceur.PrimitivesDevant(points[j], normale, exclu, devants[j]);
    // Each point's sum in the quadrature's order, as Eclairement makes it.
    for (const SPoidsElement& e : PoidsDome(normale)) {
        const SVecteur d = m_Boussole.VersBatiment(e.direction);
        const int commun = ensemble ? m_Traceur.LibreGroupe(groupe, enveloppe.sommets, enveloppe.nombre, d) : -1;
        if (commun == 0) continue;
        for (int j = 0; j < n; ++j) {
            if (commun < 0 && !(parmi[j] ? m_Traceur.LibreParmi(devants[j], points[j], d, bloquants[j])
                                         : m_Traceur.Libre(points[j], d, exclu, bloquants[j])))
                continue;
            if (e.ciel) domes[j].ciel += e.poids * 1.0;
            else domes[j].sol += e.poids * 1.0;
        }
    }
    for (int j = 0; j < n; ++j) {
        resultats[j] = {};
        Completer(points[j], normale, exclu, domes[j], resultats[j]);
    }
}

}  // namespace lumex
