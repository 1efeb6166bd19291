#include "calculation/EstimationsCalcul.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "calculation/ElementsCalcul.h"
#include "calculation/NiveauxSources.h"
#include "core/CParametres.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/geometrie/CBatiment.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CProprietesZone.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "photometry/CTableau3dim.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"

namespace {

// In octave analysis the air absorbs from 1000 Hz up; the lower bands get no air term.
constexpr int kPremiereBandeAir = 3;
// The volume of a sphere over the cube of its radius.
constexpr double kQuatreTiersPi = 4.1887902047863905;
// Rays per receiver-cell volume of a diffuse room, and the factor of (Dmax / d)^2 otherwise.
constexpr double kRayonsParCellule = 50.0;
constexpr double kFacteurPartiellementDiffus = 160.0;
// The level a reflection count starts from lies this far above the level at 1 m.
constexpr double kMargeReflexions = 20.0;

int NbBandes(const CProjet& projet) { return projet.GetNbCas(); }

// alpha * s of one face added to every band.
void AjouterFace(const CPlan& plan, int face, double surface, std::vector<double>& aires) {
    const CProprieteAcoustique* propriete = plan.GetProprieteAcoustique(face);
    if (!propriete) return;
    for (size_t b = 0; b < aires.size(); ++b) aires[b] += propriete->GetAbsorption(static_cast<int>(b)) * surface;
}

// The absorption area of the fitting zones per band, and their surface, 4 nu v summed.
void AbsorptionEncombrement(const CProjet& projet, std::vector<double>& aires, double& surface) {
    const CEncombrementAcoustique* encombrement = projet.GetEncombrement();
    const CBatiment* batiment = projet.GetBatiment();
    if (!encombrement || !batiment) return;
    const int nx = encombrement->GetNbZonesX(), ny = encombrement->GetNbZonesY(), nz = encombrement->GetNbZonesZ();
    const CMatrice3DProprietesZones& matrice = encombrement->GetMatrice();
    // A matrix that does not match its grid gives no zone it could be trusted for.
    if (nx <= 0 || ny <= 0 || nz <= 0 || matrice.GetNbZonesX() != nx || matrice.GetNbZonesY() != ny ||
        matrice.GetNbZonesZ() != nz)
        return;
    const auto u = [](int v) { return static_cast<std::uint32_t>(v); };
    CTableau3dim volumes(u(nx), u(ny), u(nz));
    batiment->CalculerVolumesZones(encombrement, &volumes);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            for (int k = 0; k < nz; ++k) {
                const CProprietesZone& zone = matrice.GetZone(i, j, k);
                // A zone never defined holds -1 everywhere: it is an empty zone.
                if (!zone.EstDefinie()) continue;
                const double poids = 4.0 * zone.GetFrequenceDiffusion() * volumes.GetValeur(u(i), u(j), u(k));
                surface += poids;
                const size_t nb = std::min(aires.size(), static_cast<size_t>(zone.GetNbValeurs()));
                for (size_t b = 0; b < nb; ++b) aires[b] += poids * zone.GetAbsorption(static_cast<int>(b));
            }
}

double Volume(const CProjet& projet) {
    const CBatiment* batiment = projet.GetBatiment();
    return batiment ? batiment->CalculerVolume() : 0.0;
}

// The source position and the receiver centres of item `indice` of the type; false when there
// is no such item.
bool SourceEtRecepteurs(const CProjet& projet, int type, int indice, CPoint3D& source,
                        std::vector<CPoint3D>& recepteurs) {
    recepteurs.clear();
    auto cellules = [&](const CCellulesAcoustiques& liste) {
        for (const auto& c : liste)
            if (c) recepteurs.push_back(c->GetCentre());
    };
    const CTypeCalculAcoustique* cas = nullptr;
    switch (type) {
        case CALCUL_PROPAGATION: {
            const CSourceAcoustique* s = projet.GetSourceAcoustique(indice);
            if (!s) return false;
            source = s->GetPosition();
            for (int i = 0; i < projet.GetNbCellulesAcoustiques(); ++i)
                if (const CCelluleAcoustique* c = projet.GetCelluleAcoustique(i)) recepteurs.push_back(c->GetCentre());
            return true;
        }
        case CALCUL_DL2: {
            const CZoneDeDecroissance* zone = projet.GetZoneDeDecroissance(indice);
            if (!zone) return false;
            source = zone->GetPosition();
            for (int i = 0; i < zone->GetNbCellules(); ++i)
                if (const CCelluleAcoustique* c = zone->GetCellule(i)) recepteurs.push_back(c->GetCentre());
            return true;
        }
        case CALCUL_TR: cas = projet.GetCalculTr(indice); break;
        case CALCUL_D2S: cas = projet.GetCalculD2S(indice); break;
        case CALCUL_DN: cas = projet.GetCalculDN(indice); break;
        default: return false;
    }
    if (!cas) return false;
    source = cas->GetPosition();
    cellules(cas->GetCellules());
    return true;
}

// The ceiling of a count as an int: 0 for what is not a positive finite number, INT_MAX for
// what exceeds it.
int Plafond(double valeur) {
    if (std::isnan(valeur) || valeur <= 0.0) return 0;
    const double plafond = std::ceil(valeur);
    return plafond >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(plafond);
}

// A value of the list, or false when the list lacks it.
bool Valeur(const std::vector<double>& liste, int b, double& valeur) {
    if (b < 0 || static_cast<size_t>(b) >= liste.size()) return false;
    valeur = liste[static_cast<size_t>(b)];
    return true;
}

}  // namespace

void CalculerAbsorptionsLocal(const CProjet& projet, std::vector<double>& absorptionsMoyennes,
                              std::vector<double>& airesAbsorption) {
    // Built once, as the engine input's listing builds it: without it each net area would go
    // through every group of the project.
    const CIndexPlansCalcul index(projet);
    CalculerAbsorptionsLocal(projet, &index, absorptionsMoyennes, airesAbsorption);
}

void CalculerAbsorptionsLocal(const CProjet& projet, const CIndexPlansCalcul* index,
                              std::vector<double>& absorptionsMoyennes, std::vector<double>& airesAbsorption) {
    const int n = NbBandes(projet);
    std::vector<double> aires(static_cast<size_t>(n), 0.0);
    double surface = 0.0;

    // Room planes: face 0, the net area.
    if (const CBatiment* batiment = projet.GetBatiment())
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            if (const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i)) {
                const double s = plan->CalculerSurfaceNette(index);
                AjouterFace(*plan, 0, s, aires);
                surface += s;
            }
    // Screens absorb on both faces.
    for (int i = 0; i < projet.GetNbEcrans(); ++i) {
        const CPlanEcran* ecran = projet.GetEcran(i);
        if (!ecran || !ecran->EstCalculable()) continue;
        const double s = ecran->CalculerSurfaceNette(index);
        AjouterFace(*ecran, 0, s, aires);
        AjouterFace(*ecran, 1, s, aires);
        surface += 2.0 * s;
    }
    // Included surfaces: their area is already out of their support's net area.
    for (int i = 0; i < projet.GetNbSurfaces(); ++i) {
        const CPlanSurface* incluse = projet.GetSurface(i);
        if (incluse && incluse->EstCalculable()) AjouterFace(*incluse, 0, incluse->CalculerSurface(), aires);
    }
    // Windows, like included surfaces.
    for (int i = 0; i < projet.GetNbFenetres(); ++i) {
        const CPlanSurfaceRectangulaireFenetre* fenetre = projet.GetFenetre(i);
        if (fenetre && fenetre->EstCalculable()) AjouterFace(*fenetre, 0, fenetre->CalculerSurface(), aires);
    }
    // Faces of obstacle volumes, then facets of profiles, then light wells.
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        const auto* volume = dynamic_cast<const CGroupeVolume*>(projet.GetGroupe(i));
        if (!volume || !volume->EstCalculable()) continue;
        for (int f = 0; f < volume->NombreEntites(); ++f)
            if (const CPlan* face = volume->Face(f)) AjouterFace(*face, 0, face->CalculerSurface(), aires);
    }
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        const auto* profile = dynamic_cast<const CGroupeProfile*>(projet.GetGroupe(i));
        if (!profile || !profile->EstCalculable()) continue;
        for (int f = 0; f < profile->NombreEntites(); ++f)
            if (const CPlan* facette = profile->Facette(f)) AjouterFace(*facette, 0, facette->CalculerSurface(), aires);
    }
    // Light wells: their walls absorb on both sides, their first glazed face from inside.
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        const CGroupePuitsDeLumiere* puits = PuitsCalcule(projet.GetGroupe(i));
        if (!puits) continue;
        for (int f = 0; f < puits->NombreParois(); ++f) {
            const CPlan* paroi = puits->GetFace(f);
            if (!paroi) continue;
            const double s = paroi->CalculerSurface();
            AjouterFace(*paroi, 0, s, aires);
            AjouterFace(*paroi, 1, s, aires);
            surface += 2.0 * s;
        }
        if (const CPlan* vitre = puits->GetFaceVitree(0)) {
            const double s = vitre->CalculerSurface();
            AjouterFace(*vitre, 0, s, aires);
            surface += s;
        }
    }

    std::vector<double> airesEncombrement(static_cast<size_t>(n), 0.0);
    double surfaceEncombrement = 0.0;
    AbsorptionEncombrement(projet, airesEncombrement, surfaceEncombrement);

    const double volume = Volume(projet);
    const double surfaceTotale = surface + surfaceEncombrement;
    const bool parCas = projet.GetTypeAnalyse() == ANALYSE_CAS;
    absorptionsMoyennes.assign(static_cast<size_t>(n), 0.0);
    airesAbsorption.assign(static_cast<size_t>(n), 0.0);
    for (int b = 0; b < n; ++b) {
        const size_t i = static_cast<size_t>(b);
        const double a = aires[i] + airesEncombrement[i];
        if (surfaceTotale > 0.0) absorptionsMoyennes[i] = a / surfaceTotale;
        double air = 0.0;
        if (parCas || b >= kPremiereBandeAir) {
            air = projet.GetAbsorptionAtmospherique(b);
            if (air == kAbsorptionNonDonnee) air = 0.0;
        }
        airesAbsorption[i] = a + 4.0 * air * volume;
    }
}

void CalculerTrSabine(const CProjet& projet, const std::vector<double>& airesAbsorption, std::vector<double>& temps) {
    const int n = NbBandes(projet);
    const double volume = Volume(projet);
    temps.assign(static_cast<size_t>(n), kTrSabineSansAbsorption);
    for (int b = 0; b < n; ++b) {
        double aire = 0.0;
        if (Valeur(airesAbsorption, b, aire) && aire > 0.0) temps[static_cast<size_t>(b)] = 0.16 * volume / aire;
    }
}

int ProposerTypeLocal(const CProjet& projet, const std::vector<double>& airesAbsorption) {
    const std::optional<double> seuil = CParametres::Instance()->Valeur(PARAMETRE_TEMPS_REVERB_SEUIL);
    if (!seuil) return LOCAL_NON_CHOISI;
    std::vector<double> temps;
    CalculerTrSabine(projet, airesAbsorption, temps);
    for (double t : temps)
        if (t >= *seuil) return LOCAL_DIFFUS;
    return LOCAL_PARTIELLEMENT_DIFFUS;
}

double DistanceMaxSourceRecepteurs(const CProjet& projet, int typeCalcul, int indice) {
    CPoint3D source;
    std::vector<CPoint3D> recepteurs;
    double maximum = 0.0;
    if (!SourceEtRecepteurs(projet, typeCalcul, indice, source, recepteurs)) return maximum;
    for (const CPoint3D& r : recepteurs) maximum = std::fmax(maximum, source.Distance(r));
    return maximum;
}

int NombreRecepteursDansRayon(const CProjet& projet, int typeCalcul, int indice, double distance) {
    CPoint3D source;
    std::vector<CPoint3D> recepteurs;
    if (!SourceEtRecepteurs(projet, typeCalcul, indice, source, recepteurs)) return 0;
    int nombre = 0;
    for (const CPoint3D& r : recepteurs)
        if (source.Distance(r) <= distance) ++nombre;
    return nombre;
}

namespace {

// Rays for a diffuse room: they do not depend on the source.
int RayonsLocalDiffus(const CProjet& projet, double d) {
    const double rayon = d / 2.0;
    return Plafond(kRayonsParCellule * Volume(projet) / (kQuatreTiersPi * rayon * rayon * rayon));
}

// Rays for a partially diffuse room, from the source's farthest receiver.
int RayonsLocalPartiellementDiffus(double distanceMax, double d) {
    const double rapport = distanceMax / d;
    return Plafond(kFacteurPartiellementDiffus * rapport * rapport);
}

}  // namespace

int EstimerNombreRayons(const CProjet& projet, int typeCalcul, int typeLocal, int indice) {
    const double d = CCelluleAcoustique::GetDiametre(typeCalcul);
    if (!(d > 0.0)) return 0;
    if (typeLocal == LOCAL_DIFFUS) return RayonsLocalDiffus(projet, d);
    if (typeLocal == LOCAL_PARTIELLEMENT_DIFFUS)
        return RayonsLocalPartiellementDiffus(DistanceMaxSourceRecepteurs(projet, typeCalcul, indice), d);
    return 0;
}

namespace {

// The square of the distance as every walk over the receivers works it out: the bounds of the
// blocks go through the same operations, which round monotonically, so a receiver inside a box
// is never found farther than the box's farthest corner.
double CarreEcart(double dx, double dy, double dz) { return dx * dx + dy * dy + dz * dz; }

bool Fini(const CPoint3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

CRecepteursEnBlocs::CRecepteursEnBlocs(const std::vector<CPoint3D>& recepteurs) {
    std::vector<CPoint3D> finis;
    for (const CPoint3D& r : recepteurs) (Fini(r) ? finis : m_Autres).push_back(r);
    if (finis.empty()) return;
    // A grid over the plan of about as many cells as receivers a cell, the receivers ordered by
    // cell; each cell that holds some is a block.
    double xMin = finis[0].x, xMax = xMin, yMin = finis[0].y, yMax = yMin;
    for (const CPoint3D& r : finis) {
        xMin = std::min(xMin, r.x), xMax = std::max(xMax, r.x);
        yMin = std::min(yMin, r.y), yMax = std::max(yMax, r.y);
    }
    const auto cote = static_cast<size_t>(std::max(1.0, std::ceil(std::sqrt(std::sqrt(static_cast<double>(finis.size()))))));
    const auto colonne = [&](double v, double mini, double maxi) {
        // A span too wide for a double puts everything in the first column: slower, never wrong.
        const double position = (v - mini) / (maxi - mini) * static_cast<double>(cote);
        if (!(position > 0)) return size_t{0};
        return static_cast<size_t>(std::min(position, static_cast<double>(cote - 1)));
    };
    std::vector<size_t> cellules(finis.size()), debuts(cote * cote + 1, 0);
    for (size_t i = 0; i < finis.size(); ++i) {
        cellules[i] = colonne(finis[i].y, yMin, yMax) * cote + colonne(finis[i].x, xMin, xMax);
        ++debuts[cellules[i] + 1];
    }
    for (size_t c = 0; c < cote * cote; ++c) debuts[c + 1] += debuts[c];
    m_Points.resize(finis.size());
    std::vector<size_t> places(debuts.begin(), debuts.end() - 1);
    for (size_t i = 0; i < finis.size(); ++i) m_Points[places[cellules[i]]++] = finis[i];
    for (size_t c = 0; c < cote * cote; ++c) {
        if (debuts[c] == debuts[c + 1]) continue;
        SBloc bloc{{HUGE_VAL, HUGE_VAL, HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL}, debuts[c], debuts[c + 1]};
        for (size_t i = bloc.Debut; i < bloc.Fin; ++i) {
            const double v[3] = {m_Points[i].x, m_Points[i].y, m_Points[i].z};
            for (int a = 0; a < 3; ++a) bloc.Min[a] = std::min(bloc.Min[a], v[a]), bloc.Max[a] = std::max(bloc.Max[a], v[a]);
        }
        m_Blocs.push_back(bloc);
    }
}

double CRecepteursEnBlocs::CarreDistanceMax(const CPoint3D& source) {
    double carreMax = 0.0;
    const auto parcourir = [&](const CPoint3D* debut, const CPoint3D* fin) {
        for (const CPoint3D* r = debut; r != fin; ++r) {
            const double carre = CarreEcart(r->x - source.x, r->y - source.y, r->z - source.z);
            if (carre > carreMax) carreMax = carre;   // a NaN is passed over, as fmax does
        }
    };
    parcourir(m_Autres.data(), m_Autres.data() + m_Autres.size());
    if (!Fini(source)) {
        parcourir(m_Points.data(), m_Points.data() + m_Points.size());
        return carreMax;
    }
    // Each block's farthest corner, the farthest first; a block whose corner is no farther than
    // the best found holds no receiver farther either.
    m_Bornes.clear();
    const double s[3] = {source.x, source.y, source.z};
    for (size_t b = 0; b < m_Blocs.size(); ++b) {
        double e[3];
        for (int a = 0; a < 3; ++a) {
            const double bas = m_Blocs[b].Min[a] - s[a], haut = m_Blocs[b].Max[a] - s[a];
            e[a] = std::fabs(bas) > std::fabs(haut) ? bas : haut;
        }
        m_Bornes.emplace_back(CarreEcart(e[0], e[1], e[2]), b);
    }
    // A heap gives them in that order, and only the few walked are taken out of it.
    const auto plusProche = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::make_heap(m_Bornes.begin(), m_Bornes.end(), plusProche);
    for (auto fin = m_Bornes.end(); fin != m_Bornes.begin(); --fin) {
        const auto [borne, b] = m_Bornes.front();
        if (!(borne > carreMax)) break;
        std::pop_heap(m_Bornes.begin(), fin, plusProche);
        parcourir(m_Points.data() + m_Blocs[b].Debut, m_Points.data() + m_Blocs[b].Fin);
    }
    return carreMax;
}

std::vector<int> EstimerNombresRayons(const CProjet& projet, int typeCalcul, int typeLocal, int n) {
    std::vector<int> rayons(static_cast<size_t>(std::max(n, 0)), 0);
    const double d = CCelluleAcoustique::GetDiametre(typeCalcul);
    if (!(d > 0.0) || rayons.empty()) return rayons;
    if (typeLocal == LOCAL_DIFFUS) {
        std::fill(rayons.begin(), rayons.end(), RayonsLocalDiffus(projet, d));
    } else if (typeLocal == LOCAL_PARTIELLEMENT_DIFFUS && typeCalcul == CALCUL_PROPAGATION) {
        CPoint3D source;
        std::vector<CPoint3D> recepteurs;
        if (!SourceEtRecepteurs(projet, typeCalcul, 0, source, recepteurs)) return rayons;
        CRecepteursEnBlocs blocs(recepteurs);
        for (int i = 0; i < n; ++i) {
            const CSourceAcoustique* s = projet.GetSourceAcoustique(i);
            if (!s) continue;
            // The root is monotonic and correctly rounded: the root of the greatest square is
            // exactly the greatest distance, without a root per receiver.
            rayons[static_cast<size_t>(i)] =
                RayonsLocalPartiellementDiffus(std::sqrt(blocs.CarreDistanceMax(s->GetPosition())), d);
        }
    } else if (typeLocal == LOCAL_PARTIELLEMENT_DIFFUS) {
        // Each decay zone and case has receivers of its own.
        for (int i = 0; i < n; ++i)
            rayons[static_cast<size_t>(i)] =
                RayonsLocalPartiellementDiffus(DistanceMaxSourceRecepteurs(projet, typeCalcul, i), d);
    }
    return rayons;
}

void NiveauxSourceA1m(const CProjet& projet, int typeCalcul, int indice, std::vector<double>& niveaux) {
    niveaux.clear();
    const int n = NbBandes(projet);
    if (typeCalcul == CALCUL_PROPAGATION) {
        const CSourceAcoustique* source = projet.GetSourceAcoustique(indice);
        if (!source) return;
        const CTypeSourceAcoustique* type = source->GetTypeSource();
        for (int b = 0; b < n; ++b) niveaux.push_back((type ? type->GetNiveau(b) : 0.0) - kPuissanceVersNiveauA1m);
    } else if (typeCalcul > CALCUL_PROPAGATION && typeCalcul < kNbTypesCalcul) {
        niveaux.assign(static_cast<size_t>(n), 0.0);
    }
}

void NiveauxPlancher(const CProjet& projet, int typeCalcul, std::vector<double>& niveaux) {
    niveaux.clear();
    if (typeCalcul == CALCUL_PROPAGATION) {
        if (const CBruitDeFond* bruit = projet.GetBruitDeFond()) niveaux = bruit->GetNiveaux();
    } else if (typeCalcul > CALCUL_PROPAGATION && typeCalcul < kNbTypesCalcul) {
        if (const std::optional<double> plancher = NiveauSeuilTypeCalcul(typeCalcul, 0.0))
            niveaux.assign(static_cast<size_t>(NbBandes(projet)), *plancher);
    }
}

void NiveauxApresReflexions(const CProjet& projet, const std::vector<double>& niveauxA1m, int nbReflexions,
                            const std::vector<double>& absorptionsMoyennes, std::vector<double>& niveaux) {
    const int n = NbBandes(projet);
    niveaux.assign(static_cast<size_t>(n), kNiveauEchecReflexions);
    for (int b = 0; b < n; ++b) {
        double l = 0.0, alpha = 0.0;
        if (!Valeur(niveauxA1m, b, l) || !Valeur(absorptionsMoyennes, b, alpha) || !(alpha < 1.0)) continue;
        niveaux[static_cast<size_t>(b)] = l + kMargeReflexions + 10.0 * nbReflexions * std::log10(1.0 - alpha);
    }
}

int NombreReflexionsParDefaut(const CProjet& projet, int typeCalcul, const std::vector<double>& niveauxA1m,
                              const std::vector<double>& planchers, const std::vector<double>& absorptionsMoyennes) {
    int debut = 0, fin = 0;
    projet.GetBandesDuType(typeCalcul, debut, fin);
    int maximum = 0;
    for (int b = debut; b < fin; ++b) {
        double l = 0.0, plancher = 0.0, alpha = 0.0;
        if (!Valeur(niveauxA1m, b, l) || !Valeur(planchers, b, plancher) || !Valeur(absorptionsMoyennes, b, alpha))
            continue;
        // What one reflection takes off; none (alpha 0) or no logarithm (alpha >= 1) gives no count.
        if (!(alpha < 1.0)) continue;
        const double parReflexion = -10.0 * std::log10(1.0 - alpha);
        if (parReflexion == 0.0 || !std::isfinite(parReflexion)) continue;
        const double nombre = std::ceil((l - plancher + kMargeReflexions) / parReflexion);
        if (std::isnan(nombre) || nombre <= maximum) continue;
        // No more than the engine takes.
        maximum = nombre >= kNbReflexionsMax ? kNbReflexionsMax : static_cast<int>(nombre);
    }
    return maximum;
}
