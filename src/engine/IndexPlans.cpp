#include "engine/IndexPlans.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/ModeleCalcul.h"

namespace {

constexpr double kInfini = std::numeric_limits<double>::infinity();
// Planes per leaf of the hierarchy.
constexpr int kPlansParFeuille = 4;
// The hierarchy is split at the median, so its depth stays below 32 for any int count.
constexpr int kPileMax = 64;
// Ranges of at most this many planes are scanned: the scan then costs less than walking the index.
constexpr int kPlansBalayes = 64;
// Below this, a direction component moves the ray by less than rounding over any search distance.
constexpr double kComposanteNulle = 1e-200;

bool EquationFinie(const CPlanCalcul& p) {
    return std::isfinite(p.coef[0]) && std::isfinite(p.coef[1]) && std::isfinite(p.coef[2]) &&
           std::isfinite(p.coef[3]);
}

// A centre usable as a sort key (an unbounded box has none).
double Centre(double a, double b) {
    const double c = 0.5 * a + 0.5 * b;
    if (std::isnan(c)) return 0;
    return std::clamp(c, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

}  // namespace

// The best plane found so far: equal distances keep the lower index, and no plane at the
// distance the search started from is taken (the scan's strict "t < best").
struct CIndexPlans::CMeilleur {
    double t;
    int index = -1;
    double k = 0;
    bool trouve = false;

    bool Bat(double t2, int i2) const { return t2 < t || (trouve && t2 == t && i2 < index); }
    void Prendre(double t2, int i2, double k2) {
        t = t2;
        index = i2;
        k = k2;
        trouve = true;
    }
};

bool HorsContrainte(const CModeleCalcul& modele, int plan, const double depart[3], const double direction[3],
                    double t) {
    if (plan < 0 || static_cast<std::size_t>(plan) >= modele.CONT.size()) return true;
    double q[3];
    for (int a = 0; a < 3; ++a) q[a] = depart[a] + t * direction[a];
    return !modele.CONT[plan].ContientStrictement(q[0], q[1], q[2]);
}

// --- Building -------------------------------------------------------------------------------------

void CIndexPlans::Construire(const CModeleCalcul& modele) {
    m_NbPlans = std::max(0, std::min(modele.nbplans, static_cast<int>(modele.PLAN.size())));
    m_NbContraints = std::max(0, std::min(modele.nbconts, m_NbPlans));
    m_Chauds.resize(modele.PLAN.size());
    for (std::size_t i = 0; i < modele.PLAN.size(); ++i) {
        const CPlanCalcul& p = modele.PLAN[i];
        CPlanChaud& c = m_Chauds[i];
        for (int a = 0; a < 4; ++a) c.n[a] = p.coef[a];
        for (int a = 0; a < 3; ++a) c.ecart[a] = p.ecartjumeau[a];
        c.ecran = NatureFaceEcran(p.nature);
    }
    m_BalayerContraints = m_NbContraints <= kPlansBalayes;
    m_Ecrans.clear();
    for (int c = 0; c < m_NbContraints; ++c)
        if (m_Chauds[c].ecran) m_Ecrans.push_back(c);
    // The constrained equations by column, for the scan.
    m_Colonnes.assign(4 * static_cast<std::size_t>(m_NbContraints), 0.0);
    for (int c = 0; c < m_NbContraints; ++c)
        for (int a = 0; a < 4; ++a) m_Colonnes[a * static_cast<std::size_t>(m_NbContraints) + c] = modele.PLAN[c].coef[a];
    // The constrained boxes, for the scan's box test (a plane without one has NaN bounds, which
    // no point lies strictly inside).
    m_Boites.assign(static_cast<std::size_t>(m_NbContraints), CBoite{});
    for (int c = 0; c < m_NbContraints && static_cast<std::size_t>(c) < modele.CONT.size(); ++c) {
        const CContrainteCalcul& b = modele.CONT[c];
        m_Boites[c] = {{b.xmin, b.ymin, b.zmin}, {b.xmax, b.ymax, b.zmax}};
    }
    m_BalayageValide = false;
    m_BalayerNonContraints = m_NbPlans - m_NbContraints <= kPlansBalayes;
    ConstruireGroupes(modele, m_NbContraints, m_NbPlans, m_NonContraints);
    ConstruireGroupes(modele, 0, m_NbContraints, m_Contraints);

    // The boxes a constrained plane can be kept in: a plane with no box, or a box with no inside,
    // is always rejected and stays out of the hierarchy.
    m_Entrees.clear();
    double etendue = 0;
    for (int c = 0; c < m_NbContraints && static_cast<std::size_t>(c) < modele.CONT.size(); ++c) {
        const CContrainteCalcul& b = modele.CONT[c];
        if (!EquationFinie(modele.PLAN[c]) || !(b.xmin < b.xmax && b.ymin < b.ymax && b.zmin < b.zmax)) continue;
        CEntree e;
        e.plan = c;
        e.min[0] = b.xmin, e.min[1] = b.ymin, e.min[2] = b.zmin;
        e.max[0] = b.xmax, e.max[1] = b.ymax, e.max[2] = b.zmax;
        for (int a = 0; a < 3; ++a) etendue = std::max({etendue, std::fabs(e.min[a]), std::fabs(e.max[a])});
        m_Entrees.push_back(e);
    }
    // The boxes are widened well beyond the rounding of a hit point and of the box test, so that
    // a hit point found inside a box never lies on a ray the test says misses it. The rounding
    // grows with the coordinates; a ray starting further than m_PorteeMax visits every box.
    m_Marge = 1e-6 * (1 + etendue);
    m_PorteeMax = 1e3 * (1 + etendue);
    for (CEntree& e : m_Entrees)
        for (int a = 0; a < 3; ++a) {
            e.min[a] -= m_Marge;
            e.max[a] += m_Marge;
        }
    m_Noeuds.clear();
    if (!m_Entrees.empty()) ConstruireNoeud(0, static_cast<int>(m_Entrees.size()));

    // A step makes one constrained search, and one more after each zone limit it crosses at most.
    const std::size_t limites = modele.PLAN.size() - static_cast<std::size_t>(m_NbPlans);
    if (m_Recherches.size() < limites + 2) m_Recherches.resize(limites + 2);
    m_NombreRecherches = 0;
}

void CIndexPlans::ConstruireGroupes(const CModeleCalcul& modele, int premier, int fin, CGroupes& groupes) {
    groupes.Groupes.clear();
    groupes.Plans.clear();
    m_Tri.clear();
    // A plane whose equation is not finite is never found by a search: left out.
    for (int i = premier; i < fin; ++i)
        if (EquationFinie(modele.PLAN[i])) m_Tri.push_back(i);
    const auto cle = [&modele](int i, int a) { return std::bit_cast<std::uint64_t>(modele.PLAN[i].coef[a]); };
    std::sort(m_Tri.begin(), m_Tri.end(), [&](int a, int b) {
        for (int k = 0; k < 3; ++k)
            if (cle(a, k) != cle(b, k)) return cle(a, k) < cle(b, k);
        const double da = modele.PLAN[a].coef[3], db = modele.PLAN[b].coef[3];
        if (da != db) return da < db;
        return a < b;
    });
    for (const int i : m_Tri) {
        const CPlanCalcul& p = modele.PLAN[i];
        if (groupes.Groupes.empty() || cle(groupes.Plans.back().plan, 0) != cle(i, 0) ||
            cle(groupes.Plans.back().plan, 1) != cle(i, 1) || cle(groupes.Plans.back().plan, 2) != cle(i, 2)) {
            const int debut = static_cast<int>(groupes.Plans.size());
            groupes.Groupes.push_back({{p.coef[0], p.coef[1], p.coef[2]}, debut, debut});
        }
        groupes.Plans.push_back({p.coef[3], i, 0, 0});
        groupes.Groupes.back().fin = static_cast<int>(groupes.Plans.size());
    }
    for (const CGroupe& g : groupes.Groupes)
        for (int debut = g.debut, fin = g.debut; debut < g.fin; debut = fin) {
            while (fin < g.fin && groupes.Plans[fin].d == groupes.Plans[debut].d) ++fin;
            for (int i = debut; i < fin; ++i) {
                groupes.Plans[i].debutBloc = debut;
                groupes.Plans[i].finBloc = fin;
            }
        }
}

int CIndexPlans::ConstruireNoeud(int debut, int fin) {
    const int indice = static_cast<int>(m_Noeuds.size());
    m_Noeuds.push_back({});
    CNoeud n{};
    double cmin[3], cmax[3];
    for (int a = 0; a < 3; ++a) {
        n.min[a] = cmin[a] = kInfini;
        n.max[a] = cmax[a] = -kInfini;
    }
    for (int i = debut; i < fin; ++i) {
        const CEntree& e = m_Entrees[i];
        for (int a = 0; a < 3; ++a) {
            n.min[a] = std::min(n.min[a], e.min[a]);
            n.max[a] = std::max(n.max[a], e.max[a]);
            const double c = Centre(e.min[a], e.max[a]);
            cmin[a] = std::min(cmin[a], c);
            cmax[a] = std::max(cmax[a], c);
        }
    }
    if (fin - debut <= kPlansParFeuille) {
        n.premier = debut;
        n.nombre = fin - debut;
        m_Noeuds[indice] = n;
        return indice;
    }
    // Split at the median of the centres along their widest spread.
    int axe = 0;
    for (int a = 1; a < 3; ++a)
        if (cmax[a] - cmin[a] > cmax[axe] - cmin[axe]) axe = a;
    const int milieu = debut + (fin - debut) / 2;
    std::nth_element(m_Entrees.begin() + debut, m_Entrees.begin() + milieu, m_Entrees.begin() + fin,
                     [axe](const CEntree& x, const CEntree& y) {
                         const double cx = Centre(x.min[axe], x.max[axe]), cy = Centre(y.min[axe], y.max[axe]);
                         return cx < cy || (cx == cy && x.plan < y.plan);
                     });
    ConstruireNoeud(debut, milieu);  // right after this node
    n.droite = ConstruireNoeud(milieu, fin);
    n.nombre = 0;
    m_Noeuds[indice] = n;
    return indice;
}

// --- Searches -------------------------------------------------------------------------------------

void CIndexPlans::DebuterEtape(CModeleCalcul& modele) {
    modele.EffacerMarquesPlans();
    m_NombreRecherches = 0;
    m_BalayageValide = false;
}

bool CIndexPlans::Coupe(const CNoeud& noeud, const CRayonArbre& rayon, double borne, double& entree) const {
    if (rayon.exhaustif) {
        entree = -kInfini;
        return true;
    }
    double t0 = -kInfini, t1 = kInfini;
    for (int a = 0; a < 3; ++a) {
        if (rayon.plat[a]) {
            if (rayon.depart[a] < noeud.min[a] || rayon.depart[a] > noeud.max[a]) return false;
            continue;
        }
        double ta = (noeud.min[a] - rayon.depart[a]) * rayon.inverse[a];
        double tb = (noeud.max[a] - rayon.depart[a]) * rayon.inverse[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    entree = t0;
    return t0 <= t1 && t1 >= 0 && t0 <= borne;
}

// First position, counted in growing t, of the planes of the group ahead of the ray for which
// auDela holds (it holds from some distance on).
template <class AuDela>
int CIndexPlans::PremierAuDela(const std::vector<CPlanTrie>& plans, int debut, int fin, double nDepart, double k,
                               AuDela auDela) {
    int bas = 0, haut = fin - debut;
    while (bas < haut) {
        const int milieu = bas + (haut - bas) / 2;
        const double t = DistanceRecherche(plans[k > 0 ? debut + milieu : fin - 1 - milieu].d, nDepart, k);
        if (t > kDistanceMinimale && auDela(t))
            haut = milieu;
        else
            bas = milieu + 1;
    }
    return bas;
}

template <class AuDela, class Valide>
void CIndexPlans::ParcourirGroupes(const CGroupes& groupes, const double depart[3], const double direction[3],
                                   AuDela auDela, Valide valide, CMeilleur& meilleur) const {
    for (const CGroupe& g : groupes.Groupes) {
        // Every plane of the group has the same k and n·start: t follows d, growing with it when
        // k > 0 and shrinking when k < 0.
        const double k = CosinusRecherche(g.n, direction);
        const double nDepart = ProduitNormale(g.n, depart);
        const int premier = PremierAuDela(groupes.Plans, g.debut, g.fin, nDepart, k, auDela);
        if (premier == g.fin - g.debut) continue;
        // From there, block after block in growing t, the lowest valid index of each block, until
        // the distance exceeds the best.
        for (int i = k > 0 ? g.debut + premier : g.fin - 1 - premier; i >= g.debut && i < g.fin;) {
            const CPlanTrie& e = groupes.Plans[i];
            const double t = DistanceRecherche(e.d, nDepart, k);
            if (!(t <= meilleur.t)) break;
            for (int j = e.debutBloc; j < e.finBloc; ++j) {
                const int plan = groupes.Plans[j].plan;
                if (!meilleur.Bat(t, plan)) break;
                if (valide(plan, k)) {
                    meilleur.Prendre(t, plan, k);
                    break;
                }
            }
            i = k > 0 ? e.finBloc : e.debutBloc - 1;
        }
    }
}

template <class AuDela, class Valide>
void CIndexPlans::DernierRejete(const double depart[3], const double direction[3], double meilleure, AuDela auDela,
                                Valide valide, double& cosinus) const {
    // The rejected planes are those ahead for which auDela does not hold: the last one is the
    // farthest of them, the highest index at equal distances.
    CMeilleur dernier{0};
    for (const CGroupe& g : m_Contraints.Groupes) {
        const double k = CosinusRecherche(g.n, direction);
        const double nDepart = ProduitNormale(g.n, depart);
        const int premier = PremierAuDela(m_Contraints.Plans, g.debut, g.fin, nDepart, k, auDela);
        if (premier == 0) continue;
        // Block after block in shrinking t, the highest valid index of each block.
        for (int i = k > 0 ? g.debut + premier - 1 : g.fin - premier; i >= g.debut && i < g.fin;) {
            const CPlanTrie& e = m_Contraints.Plans[i];
            const double t = DistanceRecherche(e.d, nDepart, k);
            if (!(t > kDistanceMinimale) || (dernier.trouve && t < dernier.t)) break;
            if (t < meilleure)
                for (int j = e.finBloc - 1; j >= e.debutBloc; --j) {
                    const int plan = m_Contraints.Plans[j].plan;
                    if (dernier.trouve && t == dernier.t && plan < dernier.index) break;
                    if (valide(plan, k)) {
                        dernier.Prendre(t, plan, k);
                        break;
                    }
                }
            i = k > 0 ? e.debutBloc - 1 : e.finBloc;
        }
    }
    if (dernier.trouve) cosinus = dernier.k;
}

void CIndexPlans::Balayer(const CModeleCalcul& modele, CModeleCalcul* marques, int premier, int fin,
                          const double depart[3], const double direction[3], double& meilleure, int& index,
                          double& cosinus) const {
    if (premier < 0) premier = 0;
    fin = std::min(fin, static_cast<int>(m_Chauds.size()));
    for (int a = premier; a < fin; ++a) {
        if (modele.PlanMarque(a)) continue;
        const CPlanChaud& p = m_Chauds[a];
        if (p.ecran && ProduitNormale(p.ecart, direction) <= 0) continue;
        const double k = CosinusRecherche(p.n, direction);
        const double t = DistanceRecherche(p.n[3], ProduitNormale(p.n, depart), k);
        if (t <= kDistanceMinimale) {
            if (marques) marques->MarquerPlan(a);
        } else if (t < meilleure) {
            meilleure = t;
            index = a;
            cosinus = k;
        }
    }
}

void CIndexPlans::BalayerContraints(CModeleCalcul& modele, const double depart[3], const double direction[3],
                                    double dp, double dz, double& meilleure, int& index, double& cosinus) {
    // At most 64 planes: sets of them are bits of one word.
    const int fin = std::min(m_NbContraints, static_cast<int>(m_Chauds.size()));
    if (m_Distances.size() < 2 * static_cast<std::size_t>(fin)) m_Distances.resize(2 * fin);
    double* const td = m_Distances.data();
    double* const kd = td + fin;
    bool memeRayon = m_BalayageValide;
    for (int a = 0; a < 3 && memeRayon; ++a)
        memeRayon = m_DepartBalaye[a] == depart[a] && m_DirectionBalayee[a] == direction[a];
    if (!memeRayon) {
        // The distances of every plane at once (the same expressions, plane by plane, which the
        // compiler computes several at a time). From the same start in the same direction they
        // are the same bits, and are kept.
        const double* const nx = m_Colonnes.data();
        const double* const ny = nx + fin;
        const double* const nz = ny + fin;
        const double* const dd = nz + fin;
        const double ux = direction[0], uy = direction[1], uz = direction[2];
        const double px = depart[0], py = depart[1], pz = depart[2];
        for (int a = 0; a < fin; ++a) {
            const double k0 = nx[a] * ux + ny[a] * uy + nz[a] * uz;
            const double k = k0 < 0 ? std::min(k0, -kCosinusMin) : std::max(k0, kCosinusMin);
            kd[a] = k;
            td[a] = (dd[a] - (nx[a] * px + ny[a] * py + nz[a] * pz)) / k;
        }
        for (int a = 0; a < 3; ++a) {
            m_DepartBalaye[a] = depart[a];
            m_DirectionBalayee[a] = direction[a];
        }
        m_BalayageValide = true;
    }
    const auto bit = [](int a) { return std::uint64_t{1} << a; };
    // The planes the scan sees: not marked, and not screen faces turned away.
    const int marquables = std::min(fin, static_cast<int>(modele.CTEST.size()));
    const int* const ctest = modele.CTEST.data();
    const int marque = modele.MarqueCTEST;
    std::uint64_t vus = 0;
    for (int a = 0; a < marquables; ++a) vus |= static_cast<std::uint64_t>(ctest[a] != marque) << a;
    for (int a = marquables; a < fin; ++a) vus |= bit(a);
    for (const int a : m_Ecrans)
        if (a < fin && ProduitNormale(m_Chauds[a].ecart, direction) <= 0) vus &= ~bit(a);
    // Behind the ray (or at its start): marked. Ahead: the candidates. Neither: no distance.
    std::uint64_t devant = 0, derriere = 0;
    for (int a = 0; a < fin; ++a) {
        devant |= static_cast<std::uint64_t>(td[a] > kDistanceMinimale) << a;
        derriere |= static_cast<std::uint64_t>(td[a] <= kDistanceMinimale) << a;
    }
    for (std::uint64_t r = derriere & vus; r; r &= r - 1) modele.MarquerPlan(std::countr_zero(r));
    const std::uint64_t candidats = devant & vus;

    // The scan picks the candidates in growing distance, then index. The tracer, when it would
    // test the plane picked and the hit lies outside its box, marks it and searches again, so the
    // search ends on the first candidate nearer than meilleure that it keeps: one it would not
    // test now, or one hit inside its box. Every candidate before that one was picked, tested
    // and rejected. Found in one pass in growing index (a strict "nearer" keeps the lower index),
    // then the rejected ones are marked, with the same effect.
    int pris = -1;
    for (std::uint64_t r = candidats; r; r &= r - 1) {
        const int a = std::countr_zero(r);
        const double t = td[a];
        if (!(t < meilleure) || (pris >= 0 && !(t < td[pris]))) continue;
        if (ChoixContraint(dp, dz, t) && HorsBoite(a, depart, direction, t)) continue;
        pris = a;
    }
    // The rejected ones: the cosine left is that of the last one the scan rejected.
    int dernier = -1;
    for (std::uint64_t r = candidats; r; r &= r - 1) {
        const int a = std::countr_zero(r);
        const double t = td[a];
        if (!(t < meilleure)) continue;
        if (pris >= 0 && !(t < td[pris] || (t == td[pris] && a < pris))) continue;
        modele.MarquerPlan(a);
        if (dernier < 0 || t >= td[dernier]) dernier = a;
    }
    if (pris >= 0) {
        meilleure = td[pris];
        index = pris;
        cosinus = kd[pris];
    } else if (dernier >= 0) {
        cosinus = kd[dernier];
    }
}

void CIndexPlans::ChercherLimite(CModeleCalcul& modele, const double depart[3], const double direction[3],
                                 double& meilleure, int& index, double& cosinus) const {
    Balayer(modele, &modele, m_NbPlans, static_cast<int>(m_Chauds.size()), depart, direction, meilleure, index,
            cosinus);
}

void CIndexPlans::ChercherNonContraint(const CModeleCalcul& modele, const double depart[3], const double direction[3],
                                       double& meilleure, int& index, double& cosinus) const {
    // Searched once per step: the planes behind the ray need no mark.
    if (m_BalayerNonContraints) {
        Balayer(modele, nullptr, m_NbContraints, m_NbPlans, depart, direction, meilleure, index, cosinus);
        return;
    }
    CMeilleur meilleur{meilleure};
    ParcourirGroupes(
        m_NonContraints, depart, direction, [](double) { return true; },
        [&](int plan, double) { return !modele.PlanMarque(plan) && !FaceEcranCachee(modele.PLAN[plan], direction); },
        meilleur);
    if (!meilleur.trouve) return;
    meilleure = meilleur.t;
    index = meilleur.index;
    cosinus = meilleur.k;
}

bool CIndexPlans::MarqueParRecherches(const CPlanCalcul& plan, int index, double k) const {
    for (std::size_t j = 0; j < m_NombreRecherches; ++j) {
        const CRecherche& r = m_Recherches[j];
        const double t = DistanceRecherche(plan.coef[3], ProduitNormale(plan.coef, r.depart), k);
        // Behind the ray (or at its start) then.
        if (t <= kDistanceMinimale) return true;
        // Rejected then: a plane the tracer tested before reaching the plane that search gave.
        if (t < r.meilleure && ChoixContraint(r.dp, r.dz, t) && (t < r.t || (t == r.t && index < r.index)))
            return true;
    }
    return false;
}

void CIndexPlans::ChercherContraint(CModeleCalcul& modele, const double depart[3], const double direction[3],
                                    double dp, double dz, double& meilleure, int& index, double& cosinus) {
    // The scan keeps no record of the step's searches: it marks what they mark.
    if (m_BalayerContraints) {
        BalayerContraints(modele, depart, direction, dp, dz, meilleure, index, cosinus);
        return;
    }
    // A step longer than the record allows (not met: the tracer's steps fit) turns what the
    // record implies into marks and starts it again.
    if (m_NombreRecherches >= m_Recherches.size()) {
        for (int c = 0; c < m_NbContraints; ++c) {
            const CPlanCalcul& p = modele.PLAN[c];
            if (modele.PlanMarque(c) || FaceEcranCachee(p, direction)) continue;
            if (MarqueParRecherches(p, c, CosinusRecherche(p.coef, direction))) modele.MarquerPlan(c);
        }
        m_NombreRecherches = 0;
    }
    if (m_Recherches.empty()) m_Recherches.resize(1);

    const auto valide = [&](int plan, double k) {
        const CPlanCalcul& p = modele.PLAN[plan];
        return !modele.PlanMarque(plan) && !FaceEcranCachee(p, direction) && !MarqueParRecherches(p, plan, k);
    };
    CMeilleur meilleur{meilleure};

    // The nearest plane kept in its box, among those the tracer would test now: the ray passes
    // through the box, so the hierarchy visits only the boxes it meets before the nearest so far.
    if (!m_Noeuds.empty() && !std::isnan(dp) && !std::isnan(dz)) {
        double borne = std::min({dp, dz, meilleure});
        CRayonArbre rayon;
        rayon.exhaustif = false;
        for (int a = 0; a < 3; ++a) {
            rayon.depart[a] = depart[a];
            rayon.plat[a] = !(std::fabs(direction[a]) >= kComposanteNulle);
            rayon.inverse[a] = rayon.plat[a] ? 0.0 : 1.0 / direction[a];
            if (!(std::fabs(depart[a]) <= m_PorteeMax)) rayon.exhaustif = true;
        }
        struct CAttente {
            int noeud;
            double entree;
        } pile[kPileMax];
        int haut = 0;
        double entree = 0;
        if (Coupe(m_Noeuds[0], rayon, borne, entree)) pile[haut++] = {0, entree};
        while (haut > 0) {
            const CAttente suivant = pile[--haut];
            if (suivant.entree > borne) continue;
            const CNoeud& noeud = m_Noeuds[suivant.noeud];
            if (noeud.nombre > 0) {
                for (int i = noeud.premier; i < noeud.premier + noeud.nombre; ++i) {
                    const int c = m_Entrees[i].plan;
                    const CPlanCalcul& p = modele.PLAN[c];
                    if (modele.PlanMarque(c) || FaceEcranCachee(p, direction)) continue;
                    const double k = CosinusRecherche(p.coef, direction);
                    const double t = DistanceRecherche(p.coef[3], ProduitNormale(p.coef, depart), k);
                    if (!(t > kDistanceMinimale) || !ChoixContraint(dp, dz, t) || !meilleur.Bat(t, c)) continue;
                    if (HorsContrainte(modele, c, depart, direction, t) || MarqueParRecherches(p, c, k)) continue;
                    meilleur.Prendre(t, c, k);
                    borne = std::min(borne, t);
                }
                continue;
            }
            // Nearer child first.
            const int gauche = suivant.noeud + 1, droite = noeud.droite;
            double eg = 0, ed = 0;
            const bool cg = Coupe(m_Noeuds[gauche], rayon, borne, eg);
            const bool cd = Coupe(m_Noeuds[droite], rayon, borne, ed);
            if (cg && cd) {
                if (eg <= ed) {
                    pile[haut++] = {droite, ed};
                    pile[haut++] = {gauche, eg};
                } else {
                    pile[haut++] = {gauche, eg};
                    pile[haut++] = {droite, ed};
                }
            } else if (cg) {
                pile[haut++] = {gauche, eg};
            } else if (cd) {
                pile[haut++] = {droite, ed};
            }
        }
    }

    // None: every plane the tracer would test now is rejected, and the search ends on the
    // nearest one it would not test now, whatever its box.
    const auto auDela = [&](double t) { return !ChoixContraint(dp, dz, t); };
    if (!meilleur.trouve) ParcourirGroupes(m_Contraints, depart, direction, auDela, valide, meilleur);
    // None either: the scan leaves the cosine of the last plane it rejected.
    if (!meilleur.trouve) DernierRejete(depart, direction, meilleure, auDela, valide, cosinus);

    CRecherche& r = m_Recherches[m_NombreRecherches++];
    for (int a = 0; a < 3; ++a) r.depart[a] = depart[a];
    r.dp = dp;
    r.dz = dz;
    r.meilleure = meilleure;
    r.t = meilleur.trouve ? meilleur.t : meilleure;
    r.index = meilleur.trouve ? meilleur.index : INT_MAX;
    if (!meilleur.trouve) return;
    meilleure = meilleur.t;
    index = meilleur.index;
    cosinus = meilleur.k;
}
