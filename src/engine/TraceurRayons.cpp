#include "engine/TraceurRayons.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <new>

#include "engine/Accumulation.h"
#include "engine/Diffraction.h"
#include "engine/ModeRecherche.h"
#include "engine/Moteur.h"
#include "platform/Cp1252.h"

namespace {

constexpr double kPiStack = 3.1415926535897;   // fan size: ⌈√(nbrayons × π)⌉
constexpr double kToleranceSortie = 1e-6;      // a coordinate below −1e-6 has left the room
constexpr double kTolerancePlanSorti = 0.05;   // a point within 5 cm of a plane lies on it (reports)
constexpr int kFluxDirectionSource = 1;       // random stream of the source rays' directions
constexpr int kFluxDiffraction = 4;           // random stream of the fans' directions

// Converted before main: memory has run out when it is written.
constexpr const char* kPileSansMemoire = "Structure PILERAYON : mémoire insuffisante\n"_cp1252;

[[noreturn]] void PileInsuffisante() {
    EcrireErreur("%s", kPileSansMemoire);
    TerminerMoteur(SORTIE_MEMOIRE);
}

void SignalerSortie() {
    if (FILE* journal = FichiersMoteur().Journal) std::fprintf(journal, "Sortie du local \n");
}

}  // namespace

CCompteursTrace& CompteursTrace() {
    static CCompteursTrace compteurs;
    return compteurs;
}

// --- Stack ----------------------------------------------------------------------------------------

bool CPileRayons::Agrandir(int taille) {
    if (taille < 1) return true;
    const std::size_t n = static_cast<std::size_t>(taille);
    if (n <= Rayons.size()) return true;
    // The capacity at least doubles, so that the stack is reallocated a few times per run, not
    // at every push; when twice the records do not fit, the exact size may still.
    if (n > Rayons.capacity()) {
        try {
            Rayons.reserve(std::max(n, 2 * Rayons.capacity()));
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
    }
    try {
        Rayons.resize(n);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// --- Geometry helpers -----------------------------------------------------------------------------

double NormeCarreeProduitVectoriel(const double a[3], const double b[3]) {
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    return x * x + y * y + z * z;
}

void ChercherPlanProche(CModeleCalcul& modele, const CRayonCourant& rayon, int premier, int fin, double& meilleure,
                        int& index, double& cosinus) {
    if (premier < 0) premier = 0;
    if (fin > static_cast<int>(modele.PLAN.size())) fin = static_cast<int>(modele.PLAN.size());
    for (int a = premier; a < fin; ++a) {
        if (modele.PlanMarque(a)) continue;
        const CPlanCalcul& p = modele.PLAN[a];
        // A screen face is seen only by rays travelling from it toward its twin.
        if (FaceEcranCachee(p, rayon.Direction)) continue;
        // Grazing rays take ±1e-4, so that the distance stays finite.
        const double k = CosinusRecherche(p.coef, rayon.Direction);
        const double t = DistanceRecherche(p.coef[3], ProduitScalaire(p.coef, rayon.Depart), k);
        if (t <= kDistanceMinimale) {
            modele.MarquerPlan(a);  // behind the ray or at its start: out of every later search of this step
        } else if (t < meilleure) {  // strict: equal distances keep the lower index
            meilleure = t;
            index = a;
            cosinus = k;
        }
    }
}

void PublierRayonCourant(const CRayonCourant& rayon) { RayonCourant = static_cast<const CEtatRayon&>(rayon); }

int TesterSortieLocal(CTraceEnCours& trace) {
    const CModeleCalcul& m = *trace.Modele;
    const double* p = trace.Rayon.Arrivee;
    const bool dehors = p[0] < -kToleranceSortie || p[1] < -kToleranceSortie || p[2] < -kToleranceSortie ||
                        p[0] > m.dimx || p[1] > m.dimy || p[2] > m.dimz;
    if (!dehors) return 0;
    CompterRayonSorti(trace);
    return 1;
}

void CompterRayonSorti(const CTraceEnCours& trace) {
    ++RayonsSortis;
    DecrireRayonSorti(trace);
    if (RayonsSortis >= trace.Modele->maxrayonssortis) ArreterRayonsSortis(trace);
    SignalerSortie();
}

void DecrireRayonSorti(const CTraceEnCours& trace) {
    FILE* journal = FichiersMoteur().Journal;
    if (!journal) return;
    const CModeleCalcul& m = *trace.Modele;
    const CRayonCourant& r = trace.Rayon;
    const int nbplans = std::min(m.nbplans, static_cast<int>(m.PLAN.size()));
    auto dansBoite = [&](int i, const double* q) {
        return i >= m.nbconts || (static_cast<std::size_t>(i) < m.CONT.size() && m.CONT[i].Contient(q[0], q[1], q[2]));
    };
    // Converted once: every ray that leaves the room is described.
    static const std::string depart = Utf8VersCp1252("Rayon sorti :\ndépart en %6.2f %6.2f %6.2f ");
    std::fprintf(journal, depart.c_str(), r.Depart[0], r.Depart[1], r.Depart[2]);
    for (int i = 0; i < nbplans; ++i) {
        if (std::fabs(EcartEquation(m.PLAN[i], r.Depart[0], r.Depart[1], r.Depart[2])) > kTolerancePlanSorti) continue;
        if (i >= m.nbconts)
            std::fprintf(journal, " Plan NCO %3d", i + 1);
        else if (dansBoite(i, r.Depart))
            std::fprintf(journal, " Plan CON %3d", i + 1);
    }
    std::fprintf(journal, "\nArrive en %6.2f %6.2f %6.2f ", r.Arrivee[0], r.Arrivee[1], r.Arrivee[2]);
    for (int i = 0; i < nbplans; ++i) {
        if (std::fabs(EcartEquation(m.PLAN[i], r.Arrivee[0], r.Arrivee[1], r.Arrivee[2])) > kTolerancePlanSorti)
            continue;
        if (dansBoite(i, r.Arrivee)) std::fprintf(journal, " Plan %3d", i + 1);
    }
    std::fprintf(journal, "\n");
}

void ArreterRayonsSortis(const CTraceEnCours& trace) {
    CFichiersMoteur& f = FichiersMoteur();
    const CRayonCourant& r = trace.Rayon;
    if (f.Journal) std::fprintf(f.Journal, "\n\nTrop de rayons sortis du local (%d)\n", RayonsSortis);
    EcrireErreur("Trop de rayons sortis du local (%d)\n", RayonsSortis);
    if (f.Resultats) {
        const char* format = "  %.3f  %.3f  %.3f\n";
        std::fprintf(f.Resultats, "\n\nTrop de rayons sortis du local (%d)\n", RayonsSortis);
        std::fputs(Utf8VersCp1252("\n\nPosition de départ du dernier rayon :").c_str(), f.Resultats);
        std::fprintf(f.Resultats, format, r.Depart[0], r.Depart[1], r.Depart[2]);
        std::fprintf(f.Resultats, "Position de fin :");
        std::fprintf(f.Resultats, format, r.Arrivee[0], r.Arrivee[1], r.Arrivee[2]);
        std::fprintf(f.Resultats, "\nVecteur u        :");
        std::fprintf(f.Resultats, format, r.Direction[0], r.Direction[1], r.Direction[2]);
        std::fprintf(f.Resultats, "Distance de parcours : %.3f\n", r.Parcours);
        std::fclose(f.Resultats);
        f.Resultats = nullptr;
    }
    if (f.Erreurs) {
        std::fclose(f.Erreurs);
        f.Erreurs = nullptr;
    }
    TerminerMoteur(SORTIE_TRACE);
}

// --- The tracer -----------------------------------------------------------------------------------

bool CTraceurRayons::CreerPileRayons() { return m_Trace.Pile.Agrandir(1); }

void CTraceurRayons::TracerSource(CModeleCalcul& modele, int source) {
    if (source < 0 || source >= static_cast<int>(modele.SOURCE.size())) return;
    const CSourceCalcul& s = modele.SOURCE[source];
    CTraceEnCours& t = m_Trace;
    t.Modele = &modele;
    t.Source = source;

    // Work tables sized once per source, before any ray: the loop below allocates nothing more.
    const std::size_t ncas = static_cast<std::size_t>(std::max(0, std::min(modele.ncas, kBandesMax)));
    for (std::vector<double>* v : {&modele.energie, &modele.energie_0, &modele.EnergieTrans, &modele.EnergieRef,
                                   &modele.RESIDS, &modele.RESID})
        if (v->size() < ncas) v->resize(ncas, 0.0);
    if (modele.CTEST.size() < modele.PLAN.size() + 1) modele.CTEST.resize(modele.PLAN.size() + 1, 0);
    if (!t.Pile.Agrandir(1)) PileInsuffisante();
    // The plane index, from the planes as they stand (its buffers are kept from one source to
    // the next, so a run allocates for it once).
    m_Indexee = ModeRechercheMoteur() == ModeRecherche::Indexee;
    if (m_Indexee) m_Index.Construire(modele);
    // The cell index of the run (rebuilt only for other cells). Without it every cell is visited,
    // which gives the same results.
    t.Cellules.Preparer(modele);

    // Source start: residues, fan size, streams, an empty stack with a clean record 0.
    for (std::size_t j = 0; j < ncas; ++j) modele.RESIDS[j] = 0;
    INI.nbrayonsdiffractes = std::ceil(std::sqrt(s.nbrayons * kPiStack));
    t.Aleatoire.Reinitialiser();
    t.Pile.L = 0;
    CRayonPile& zero = t.Pile.Rayons[0];
    zero.ordre = 0;
    zero.profondeur = 0;
    zero.distancesource = 0;
    zero.parcoursdiffracte = 0;
    zero.parcourstotal = 0;
    if (s.nbrayons < 1) return;
    t.RayonsNonLances = s.nbrayons;

    // Every source ray, each followed by the parts and fans it left on the stack.
    while (t.RayonsNonLances > 0 || t.Pile.L >= 1) {
        PrendreRayon(s);
        if (TracerRayon(s)) TerminerRayon();
    }
}

void CTraceurRayons::CalculerEnergiesArret(const CSourceCalcul& s) {
    CModeleCalcul& m = *m_Trace.Modele;
    double seuil = 0;
    switch (m.typecalcul) {
        case tcDL2: seuil = INI.seuildl2; break;
        case tcTr: seuil = INI.seuiltr; break;
        case tcD2S: seuil = INI.seuild2s; break;
        case tcDN: seuil = INI.seuildn; break;
        default: break;
    }
    for (int j = 0; j < m.ncas; ++j) {
        double e0 = 0;
        if (m.typecalcul == tcPropagation) {
            const double bdf = static_cast<std::size_t>(j) < m.SpecBdF.size() ? m.SpecBdF[j] : -999.0;
            e0 = std::pow(10.0, (bdf - INI.criterearret) / 10.0) / m.volumecellule / s.nbrayons;
        } else if (m.typecalcul >= tcDL2 && m.typecalcul <= tcDN) {
            const double p = static_cast<std::size_t>(j) < s.puissance.size() ? s.puissance[j] : 0.0;
            e0 = p / std::pow(10.0, (std::fabs(seuil) + INI.criterearret) / 10.0);
        }
        m.energie_0[j] = e0;
    }
}

void CTraceurRayons::PrendreRayon(const CSourceCalcul& s) {
    CTraceEnCours& t = m_Trace;
    CModeleCalcul& m = *t.Modele;
    CRayonCourant& r = t.Rayon;
    if (t.Pile.L < 1) {
        // A new ray from the source, its direction from stream 1.
        r.Depart[0] = s.x;
        r.Depart[1] = s.y;
        r.Depart[2] = s.z;
        TirerDirectionFlux(t.Aleatoire, kFluxDirectionSource, r.Direction);
        const double n = std::sqrt(ProduitScalaire(r.Direction, r.Direction));
        for (int a = 0; a < 3; ++a) {
            r.Direction[a] /= n;
            r.DirectionInitiale[a] = r.Direction[a];
        }
        for (int j = 0; j < m.ncas; ++j)
            m.energie[j] = static_cast<std::size_t>(j) < s.puissance.size() ? s.puissance[j] : 0.0;
        CalculerEnergiesArret(s);
        --t.RayonsNonLances;
        ++CompteursTrace().RayonsSource;
        r.PlanCourant = m.AucunPlan();
        r.Ordre = 0;
    } else {
        const CRayonPile& p = t.Pile.Sommet();
        for (int a = 0; a < 3; ++a) {
            r.Depart[a] = p.depart[a];
            r.Direction[a] = p.direction[a];
        }
        for (int j = 0; j < m.ncas; ++j) m.energie[j] = p.energies[j];
        r.PlanCourant = p.planorigine;
        r.Ordre = p.ordre;
    }
    r.Parcours = 0;
    for (int a = 0; a < 3; ++a) r.Arrivee[a] = r.Depart[a];
    PublierRayonCourant(r);
    // The zone of the start point and a fresh free path in every zone.
    r.Zone = TirerLibresParcoursRayon(m, t.Aleatoire, r.Depart);
}

bool CTraceurRayons::EnergieVivante(const double* energies, double p) const {
    const CModeleCalcul& m = *m_Trace.Modele;
    for (int j = 0; j < m.ncas; ++j)
        if (std::exp(-m.HUMID[j] * p) * energies[j] > m.energie_0[j]) return true;
    return false;
}

void CTraceurRayons::RechercherPlans() {
    CTraceEnCours& t = m_Trace;
    CModeleCalcul& m = *t.Modele;
    const int nbplans = std::min(m.nbplans, static_cast<int>(m.PLAN.size()));
    const int nbconts = std::min(m.nbconts, nbplans);
    CRecherchePlans& p = t.Plans;
    p = CRecherchePlans{};
    CompteursTrace().Recherches += 3;
    if (!m_Indexee) {
        ChercherPlanProche(m, t.Rayon, nbconts, nbplans, p.dp, p.bp, p.kp);
        ChercherPlanProche(m, t.Rayon, 0, nbconts, p.dc, p.bc, p.kc);
        ChercherPlanProche(m, t.Rayon, nbplans, static_cast<int>(m.PLAN.size()), p.dz, p.bz, p.kz);
        return;
    }
    // The zone limits are few: scanned. The constrained search takes dp and dz, to know which
    // boxes the tracer would test.
    m_Index.ChercherNonContraint(m, t.Rayon.Depart, t.Rayon.Direction, p.dp, p.bp, p.kp);
    m_Index.ChercherLimite(m, t.Rayon.Depart, t.Rayon.Direction, p.dz, p.bz, p.kz);
    m_Index.ChercherContraint(m, t.Rayon.Depart, t.Rayon.Direction, p.dp, p.dz, p.dc, p.bc, p.kc);
}

void CTraceurRayons::RechercherPlanContraint() {
    CTraceEnCours& t = m_Trace;
    CModeleCalcul& m = *t.Modele;
    CRecherchePlans& p = t.Plans;
    p.dc = kDistanceAucunPlan;
    p.bc = -1;
    ++CompteursTrace().Recherches;
    if (m_Indexee) {
        m_Index.ChercherContraint(m, t.Rayon.Depart, t.Rayon.Direction, p.dp, p.dz, p.dc, p.bc, p.kc);
    } else {
        const int nbplans = std::min(m.nbplans, static_cast<int>(m.PLAN.size()));
        ChercherPlanProche(m, t.Rayon, 0, std::min(m.nbconts, nbplans), p.dc, p.bc, p.kc);
    }
}

bool CTraceurRayons::TracerRayon(const CSourceCalcul& s) {
    CTraceEnCours& t = m_Trace;
    CModeleCalcul& m = *t.Modele;
    CRayonCourant& r = t.Rayon;
    CRecherchePlans& p = t.Plans;
    const int nbplans = std::min(m.nbplans, static_cast<int>(m.PLAN.size()));
    const std::size_t nbEnregistrements = m.PLAN.size();

    r.Vivant = EnergieVivante(m.energie.data(), 0);
    while (r.Ordre < m.ntraj && r.Vivant) {
        // The plane just left, and its twin, are out of this step's searches.
        if (m_Indexee)
            m_Index.DebuterEtape(m);
        else
            m.EffacerMarquesPlans();
        if (r.PlanCourant >= 0 && static_cast<std::size_t>(r.PlanCourant) < nbEnregistrements) {
            m.MarquerPlan(r.PlanCourant);
            m.MarquerPlan(m.PLAN[r.PlanCourant].jumeau);
        }
        RechercherPlans();

        // Choose the plane, crossing zone limits on the way, until the step ends in a reflection,
        // a scattering event or the ray's end.
        for (;;) {
            double e = 0, k = 0;
            int b = -1;
            bool limite = false;
            if (p.dz < p.dp && p.dz < p.dc) {
                e = p.dz, b = p.bz, k = p.kz, limite = true;
            } else if (p.dp <= p.dz && p.dp <= p.dc) {
                e = p.dp, b = p.bp, k = p.kp;
            } else if (p.dc <= p.dz && p.dc < p.dp) {
                // A constrained plane exists only strictly inside its box.
                if (HorsContrainte(m, p.bc, r.Depart, r.Direction, p.dc)) {
                    m.MarquerPlan(p.bc);
                    RechercherPlanContraint();
                    continue;
                }
                e = p.dc, b = p.bc, k = p.kc;
            } else {
                CFichiersMoteur& f = FichiersMoteur();
                const std::string erreur = Utf8VersCp1252("Erreur lors du test de proximité");
                EcrireErreur("%s\n", erreur.c_str());
                if (f.Resultats) {
                    std::fprintf(f.Resultats, "\n\n\t%s\n\n", erreur.c_str());
                    std::fprintf(f.Resultats, "Distance au plan      : %f\n", p.dp);
                    std::fprintf(f.Resultats, "Distance au plan contraint : %f\n", p.dc);
                    std::fprintf(f.Resultats, "Distance au plan de zone : %f\n", p.dz);
                }
                TerminerMoteur(SORTIE_TRACE);
            }

            // The free path of the zone runs out first: scattering before the plane.
            if (DiffusionAvantPlan(m, r.Zone, e)) {
                const double X = DebuterDiffusion(m, r, r.Ordre, r.Zone, r.PlanCourant);
                PublierRayonCourant(r);
                if (TesterSortieLocal(t)) return true;
                ++CompteursTrace().Segments;
                AccumulerSegment(t, X);
                TerminerDiffusion(m, t.Aleatoire, r, r.Zone, X);
                break;
            }

            // No plane ahead: the ray is not in a closed room any more, wherever it stands.
            if (b < 0) {
                CompterRayonSorti(t);
                return true;
            }
            // A segment that cannot be travelled (no positive finite length: only degenerate
            // geometry gives one) ends the ray here rather than tracing nonsense further.
            if (!(e > 0) || !std::isfinite(e)) return true;

            for (int a = 0; a < 3; ++a) r.Arrivee[a] = r.Depart[a] + e * r.Direction[a];
            PublierRayonCourant(r);
            if (TesterSortieLocal(t)) return true;
            ++CompteursTrace().Segments;
            AccumulerSegment(t, e);

            if (limite) {
                // Into the next zone; the planes found stay, nearer by e, the limits are searched again.
                r.Zone = TraverserZone(m, r, r.Zone, b, e, p.dp, p.dc);
                p.dz = kDistanceAucunPlan;
                p.bz = -1;
                ++CompteursTrace().Recherches;
                if (m_Indexee)
                    m_Index.ChercherLimite(m, r.Depart, r.Direction, p.dz, p.bz, p.kz);
                else
                    ChercherPlanProche(m, r, nbplans, static_cast<int>(nbEnregistrements), p.dz, p.bz, p.kz);
                continue;
            }

            // A plane: count the impact.
            const double debut[3] = {r.Depart[0], r.Depart[1], r.Depart[2]};
            r.Parcours += e;
            if (static_cast<std::size_t>(b) < m.IREFL.size()) {
                ++m.IREFL[b][3];
                if (r.Ordre >= 0 && r.Ordre <= 2) ++m.IREFL[b][r.Ordre];
            }
            ReduireLibreParcours(m, r.Zone, e);

            // Diffraction at the face's edges replaces the ray by a fan.
            const CPlanCalcul& plan = m.PLAN[b];
            const CRayonPile& origine = t.Pile.Sommet();
            if (auto prevue = PreparerDiffraction(plan, origine.profondeur, INI.profondeurdiffraction, r.Direction,
                                                  debut, r.Arrivee, origine.parcoursdiffracte, r.Parcours,
                                                  s.nbrayons)) {
                const int n = static_cast<int>(INI.nbrayonsdiffractes);
                if (!t.Pile.Agrandir(t.Pile.L + n + 1)) PileInsuffisante();
                t.Aleatoire.ChargerFlux(kFluxDiffraction);
                const int dessous = t.Pile.L > 0 ? t.Pile.L - 1 : 0;  // the fan replaces the current record
                t.Pile.L = DiffracterRayon(t.Pile.L, *prevue, t.Pile.Rayons.data(), m, n, b, r.Ordre,
                                           [&t] { return t.Aleatoire.TirerAleatoire(); });
                t.Aleatoire.RangerFlux(kFluxDiffraction);
                CompteursTrace().RayonsDiffractes += t.Pile.L - dessous;
                return false;
            }
            r.PlanCourant = b;

            // Transmission splits the ray when the transmitted part carries enough energy.
            const std::ptrdiff_t base = m.IndexPropriete(plan.type, 0);
            if (plan.transparence == 1 && base >= 0) {
                for (int j = 0; j < m.ncas; ++j) {
                    m.EnergieTrans[j] = m.TRANSMISS[base + j] * m.energie[j];
                    m.EnergieRef[j] = m.REFLEXTRANS[base + j] * m.energie[j];
                }
                const double parcours = t.Pile.L == 0 ? r.Parcours : t.Pile.Sommet().parcourstotal + r.Parcours;
                if (EnergieVivante(m.EnergieTrans.data(), parcours)) {
                    EmpilerParties(b, k);
                    return false;
                }
            }
            if (base >= 0)
                for (int j = 0; j < m.ncas; ++j) m.energie[j] *= m.REFLEX[base + j];
            Reflechir(b, k);
            for (int a = 0; a < 3; ++a) r.Depart[a] = r.Arrivee[a];
            break;
        }

        // After a reflection or a scattering event.
        r.Vivant = EnergieVivante(m.energie.data(), r.Parcours);
        ++r.Ordre;
    }
    return true;
}

void CTraceurRayons::Reflechir(int plan, double cosinus) {
    const CPlanCalcul& p = m_Trace.Modele->PLAN[plan];
    for (int a = 0; a < 3; ++a) m_Trace.Rayon.Direction[a] -= 2 * cosinus * p.coef[a];
}

void CTraceurRayons::EmpilerParties(int plan, double cosinus) {
    CTraceEnCours& t = m_Trace;
    CModeleCalcul& m = *t.Modele;
    CRayonCourant& r = t.Rayon;
    CPileRayons& pile = t.Pile;

    // The transmitted part: a new record 1 above a source ray, else the current ray's own record.
    int T = pile.L;
    if (pile.L == 0) {
        if (!pile.Agrandir(2)) PileInsuffisante();
        CRayonPile& un = pile.Rayons[1];
        const CRayonPile& zero = pile.Rayons[0];
        un.distancesource = 0;
        un.parcoursdiffracte = 0;
        un.parcourstotal = 0;
        un.angleincident = zero.angleincident;
        un.anglediffracte = zero.anglediffracte;
        un.sinbeta = zero.sinbeta;
        un.profondeur = zero.profondeur;
        T = 1;
    }
    if (!pile.Agrandir(T + 2)) PileInsuffisante();
    CRayonPile& tr = pile.Rayons[T];
    for (int a = 0; a < 3; ++a) {
        tr.depart[a] = r.Arrivee[a];
        tr.direction[a] = r.Direction[a];
    }
    tr.parcourstotal += r.Parcours;
    tr.parcoursdiffracte += r.Parcours;
    tr.planorigine = plan;
    tr.ordre = r.Ordre + 1;
    for (int j = 0; j < m.ncas; ++j) tr.energies[j] = m.EnergieTrans[j];

    // The reflected part, on top: traced first.
    Reflechir(plan, cosinus);
    pile.L = T + 1;
    CRayonPile& re = pile.Rayons[T + 1];
    for (int a = 0; a < 3; ++a) {
        re.depart[a] = r.Arrivee[a];
        re.direction[a] = r.Direction[a];
    }
    re.planorigine = plan;
    re.ordre = r.Ordre + 1;
    re.angleincident = tr.angleincident;
    re.anglediffracte = tr.anglediffracte;
    re.sinbeta = tr.sinbeta;
    re.profondeur = tr.profondeur;
    re.distancesource = tr.distancesource;
    re.parcoursdiffracte = tr.parcoursdiffracte;
    re.parcourstotal = tr.parcourstotal;
    for (int j = 0; j < m.ncas; ++j) re.energies[j] = m.EnergieRef[j];
}

void CTraceurRayons::TerminerRayon() {
    CTraceEnCours& t = m_Trace;
    CModeleCalcul& m = *t.Modele;
    // What the ray still carries is the residue.
    for (int j = 0; j < m.ncas; ++j) {
        const double reste = std::exp(-m.HUMID[j] * t.Rayon.Parcours) * m.volumecellule * m.energie[j];
        m.RESID[j] += reste;
        m.RESIDS[j] += reste;
    }
    if (t.Pile.L > 0) --t.Pile.L;
    EtapeProgression(t.RayonsNonLances);
}
