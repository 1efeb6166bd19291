#include "calculation/FichierDonneesAcoustique.h"

#include <cerrno>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calculation/ElementsCalcul.h"
#include "calculation/PlanDecale.h"
#include "core/Appli.h"
#include "model/geometrie/CBatiment.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/eclairage/DecompositionPlans.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "photometry/CTableau3dim.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "platform/CFichierAtomique.h"

namespace {

// Natures of the plane lines, as the engine knows them.
enum NaturePlan : int {
    NATURE_PLAN_LOCAL = 1,
    NATURE_SURFACE_SUR_LOCAL = 2,
    NATURE_SURFACE_SUR_ECRAN = 3,
    NATURE_ECRAN = 4,
    NATURE_FACE_VOLUME = 5,
    NATURE_FACETTE_PROFILE = 6,
    NATURE_ECRAN_DIFFRACTANT = 7,
    NATURE_FACE_VOLUME_DIFFRACTANT = 8,
    NATURE_PUITS = 9,
};

// The two faces of a screen stand this far on each side of its plane, m.
constexpr double kEcartFacesEcran = 0.01;
// Included surfaces stand off a room plane by this, and off a screen or volume face by this
// (beyond the screen's own faces), m.
constexpr double kEcartSurfaceSurLocal = 0.005;
constexpr double kEcartSurfaceSurEcran = 0.015;
// A light well's walls are written this far on each side of their plane, and its opening this
// far off the room plane, m.
constexpr double kEcartParoisPuits = 0.01;
constexpr double kEcartOuverturePuits = 0.005;
// Values the engine reads in place of an undefined background level, and as its random seed.
constexpr double kBruitDeFondIndefini = -999.0;
constexpr int kGraineAleatoire = 12345;
// A talker's sound power lies this far above the speech level at 1 m, dB.
constexpr double kPuissanceParole = 11.0;
// The engine's line of a title holds at most this many characters.
constexpr std::size_t kLongueurTitre = 78;

struct SArete {
    int Diffractante = 0;
    CPoint3D Debut, Fin;
};

// One plane line of the file, and where its constraint box comes from.
struct SPlanDonnees {
    double a = 0, b = 0, c = 0, d = 0;
    const CProprieteAcoustique* Propriete = nullptr;
    double Surface = 0;
    int Transmission = 0, Diffraction = 0, Nature = 0, NbAretes = 0;
    bool AvecAretes = false;
    std::array<SArete, 4> Aretes;
    // The plane whose box the constraint section gives; null for an unconstrained room plane.
    const CPlan* Contrainte = nullptr;
    // A piece of a cut screen has no plane of its own in the model: the line keeps it alive.
    std::shared_ptr<const CPlan> Piece;
};

void Equation(const CPlan& plan, SPlanDonnees& ligne) {
    // A polygon that is not flat still gives the plane found; a degenerate one leaves zeros.
    double a = 0, b = 0, c = 0, d = 0;
    plan.CalculerEquation(a, b, c, d);
    ligne.a = a;
    ligne.b = b;
    ligne.c = c;
    ligne.d = d;
}

SPlanDonnees LignePlanDuLocal(const CPlanDuLocal& plan, const CIndexPlansCalcul& index) {
    SPlanDonnees ligne;
    Equation(plan, ligne);
    ligne.Propriete = plan.GetProprieteAcoustique(0);
    ligne.Surface = plan.CalculerSurfaceNette(&index);
    ligne.Nature = NATURE_PLAN_LOCAL;
    ligne.Contrainte = plan.PlanContraint ? &plan : nullptr;
    return ligne;
}

// Moves an edge's ends by `ecart` along the unit normal.
void Ecarter(SArete& arete, const CPoint3D& unitaire, double ecart) {
    for (CPoint3D* p : {&arete.Debut, &arete.Fin}) {
        p->x += ecart * unitaire.x;
        p->y += ecart * unitaire.y;
        p->z += ecart * unitaire.z;
    }
}

// A screen pierced by light-well openings: each piece goes as a plain screen (nature 4, no
// diffraction) on both sides. The engine reads four edge groups after every screen line, so each
// piece carries its own four edges, none diffracting.
void AjouterPiecesEcran(const CPlanEcranRectangulaire& ecran, const std::vector<Rectangle3D>& pieces,
                        bool transmission, const SPlanDonnees& base, const CPoint3D& unitaire, double norme,
                        std::vector<SPlanDonnees>& lignes) {
    for (const Rectangle3D& rectangle : pieces) {
        auto piece = std::make_shared<CPlan>();
        piece->SetSommets(std::span<const CPoint3D>(rectangle.Coins, 4));
        for (int face = 0; face < 2; ++face) {
            const double sens = face == 0 ? 1.0 : -1.0;
            SPlanDonnees ligne = base;
            ligne.d += sens * kEcartFacesEcran * norme;
            ligne.Propriete = ecran.GetProprieteAcoustique(face);
            ligne.Surface = piece->CalculerSurface();
            ligne.Transmission = transmission && ecran.GetTransmissionFace(face) ? 1 : 0;
            ligne.Nature = NATURE_ECRAN;
            ligne.AvecAretes = true;
            for (int e = 0; e < 4; ++e) {
                SArete& arete = ligne.Aretes[e];
                arete.Debut = rectangle.Coins[e];
                arete.Fin = rectangle.Coins[(e + 1) % 4];
                Ecarter(arete, unitaire, sens * kEcartFacesEcran);
            }
            ligne.Contrainte = piece.get();
            ligne.Piece = piece;
            lignes.push_back(ligne);
        }
    }
}

// Both faces of a screen, each 0.01 m off its plane on its own side, with their edges.
void AjouterEcran(const CProjet& projet, const CPlanEcranRectangulaire& ecran, bool transmission, bool diffraction,
                  const CIndexPlansCalcul& index, std::vector<SPlanDonnees>& lignes) {
    SPlanDonnees base;
    Equation(ecran, base);
    const double norme = std::sqrt(base.a * base.a + base.b * base.b + base.c * base.c);
    const CPoint3D unitaire = norme > 0 ? CPoint3D(base.a / norme, base.b / norme, base.c / norme) : CPoint3D();
    std::vector<Rectangle3D> pieces;
    DecomposerPlanRectangles(projet, ecran, -1, true, pieces);
    if (pieces.size() > 1) {
        AjouterPiecesEcran(ecran, pieces, transmission, base, unitaire, norme, lignes);
        return;
    }
    const bool diffracte = ecran.GetDiffraction();
    const int nbAretes = ecran.GetNbAretesDiffractantes();
    for (int face = 0; face < 2; ++face) {
        const double sens = face == 0 ? 1.0 : -1.0;
        SPlanDonnees ligne = base;
        ligne.d += sens * kEcartFacesEcran * norme;
        ligne.Propriete = ecran.GetProprieteAcoustique(face);
        ligne.Surface = ecran.CalculerSurfaceNette(&index);
        ligne.Transmission = transmission && ecran.GetTransmissionFace(face) ? 1 : 0;
        ligne.Diffraction = diffraction && diffracte ? 1 : 0;
        ligne.Nature = diffracte && nbAretes > 0 ? NATURE_ECRAN_DIFFRACTANT : NATURE_ECRAN;
        ligne.NbAretes = nbAretes;
        ligne.AvecAretes = true;
        const double ecart = sens * kEcartFacesEcran;
        for (int e = 0; e < CPlanEcranRectangulaire::kNbAretes; ++e) {
            SArete& arete = ligne.Aretes[e];
            ecran.GetArete(e, arete.Debut, arete.Fin);
            arete.Diffractante = ecran.GetAreteDiffractante(e) ? 1 : 0;
            Ecarter(arete, unitaire, ecart);
        }
        ligne.Contrainte = &ecran;
        lignes.push_back(ligne);
    }
}

void AjouterSurface(const CProjet& projet, const CPlanSurface& surface, bool transmission,
                    std::vector<SPlanDonnees>& lignes) {
    SPlanDonnees ligne;
    const bool surLocal = dynamic_cast<const CPlanDuLocal*>(surface.GetPlanSupport()) != nullptr;
    const double ecart = surLocal ? kEcartSurfaceSurLocal : kEcartSurfaceSurEcran;
    if (CalculerEquationPlanDecale(projet, surface, ecart, ligne.a, ligne.b, ligne.c, ligne.d) != 1) {
        // A shape without a reference rectangle: its own plane, moved along its own normal.
        Equation(surface, ligne);
        ligne.d += ecart * std::sqrt(ligne.a * ligne.a + ligne.b * ligne.b + ligne.c * ligne.c);
    }
    ligne.Propriete = surface.GetProprieteAcoustique(0);
    ligne.Surface = surface.CalculerSurface();
    const auto* rectangle = dynamic_cast<const CPlanSurfaceRectangulaire*>(&surface);
    ligne.Transmission = !surLocal && transmission && rectangle && rectangle->GetTransmission() ? 1 : 0;
    ligne.Nature = surLocal ? NATURE_SURFACE_SUR_LOCAL : NATURE_SURFACE_SUR_ECRAN;
    ligne.Contrainte = &surface;
    lignes.push_back(ligne);
}

// A window: the plane of its room plane moved 0.005 m off it, its front property and its area.
void AjouterFenetre(const CProjet& projet, const CPlanSurfaceRectangulaireFenetre& fenetre,
                    std::vector<SPlanDonnees>& lignes) {
    SPlanDonnees ligne;
    const CPlan* support = fenetre.GetPlanSupport();
    if (CalculerEquationPlanDecale(projet, support ? *support : fenetre, kEcartSurfaceSurLocal, ligne.a, ligne.b,
                                   ligne.c, ligne.d) != 1) {
        Equation(fenetre, ligne);
        ligne.d += kEcartSurfaceSurLocal * std::sqrt(ligne.a * ligne.a + ligne.b * ligne.b + ligne.c * ligne.c);
    }
    ligne.Propriete = fenetre.GetProprieteAcoustique(0);
    ligne.Surface = fenetre.CalculerSurface();
    ligne.Nature = NATURE_SURFACE_SUR_LOCAL;
    ligne.Contrainte = &fenetre;
    lignes.push_back(ligne);
}

// The six faces of a volume: equations and edge ends from a working copy moved off the room
// planes and screens; properties, areas and boxes from the volume itself.
void AjouterVolume(const CGroupeVolume& volume, bool transmission, bool diffraction, const CIndexPlansCalcul& index,
                   std::vector<SPlanDonnees>& lignes) {
    CGroupeVolume copie(volume);
    copie.EcarterPourCalcul(index);

    const bool diffracte = volume.GetDiffraction();
    const auto& drapeaux = volume.GetAretesDiffractantes();
    const bool uneArete = std::any_of(drapeaux.begin(), drapeaux.end(), [](bool d) { return d; });
    for (int face = 0; face < kNbFacesVolume; ++face) {
        const CPlan* plan = volume.Face(face);
        const CPlan* planCopie = copie.Face(face);
        if (!plan || !planCopie) continue;
        SPlanDonnees ligne;
        Equation(*planCopie, ligne);
        ligne.Propriete = plan->GetProprieteAcoustique(0);
        ligne.Surface = plan->CalculerSurface();
        ligne.Transmission = transmission && volume.GetTransmissionFace(face) ? 1 : 0;
        ligne.Diffraction = diffraction && diffracte ? 1 : 0;
        ligne.Nature = diffracte && uneArete ? NATURE_FACE_VOLUME_DIFFRACTANT : NATURE_FACE_VOLUME;
        ligne.NbAretes = volume.NombreAretesDiffractantesFace(face);
        ligne.AvecAretes = true;
        int aretes[kNbAretesParFaceVolume] = {0, 0, 0, 0};
        AretesFaceVolume(face, aretes);
        for (int e = 0; e < kNbAretesParFaceVolume; ++e) {
            ligne.Aretes[e].Diffractante = volume.GetAreteDiffractante(aretes[e]) ? 1 : 0;
            copie.ExtremitesArete(aretes[e], ligne.Aretes[e].Debut, ligne.Aretes[e].Fin);
        }
        ligne.Contrainte = plan;
        lignes.push_back(ligne);
    }
}

// A light well: each wall as two faces 0.01 m apart, the front one on the wall's back side, then
// its opening just off the room plane with the first glazed face's property and area.
void AjouterPuits(const CGroupePuitsDeLumiere& puits, std::vector<SPlanDonnees>& lignes) {
    for (int j = 0; j < puits.NombreParois(); ++j) {
        const CPlan* paroi = puits.GetFace(j);
        if (!paroi) continue;
        SPlanDonnees base;
        Equation(*paroi, base);
        const double norme = std::sqrt(base.a * base.a + base.b * base.b + base.c * base.c);
        base.Surface = paroi->CalculerSurface();
        base.Nature = NATURE_PUITS;
        base.Contrainte = paroi;
        for (int face = 0; face < 2; ++face) {
            SPlanDonnees ligne = base;
            ligne.d += (face == 0 ? -1.0 : 1.0) * kEcartParoisPuits * norme;
            ligne.Propriete = paroi->GetProprieteAcoustique(face);
            lignes.push_back(ligne);
        }
    }
    const CPlan* ouverture = puits.GetOuverture();
    const CPlan* vitre = puits.GetFaceVitree(0);
    SPlanDonnees ligne;
    Equation(*ouverture, ligne);
    ligne.d += kEcartOuverturePuits * std::sqrt(ligne.a * ligne.a + ligne.b * ligne.b + ligne.c * ligne.c);
    ligne.Propriete = vitre ? vitre->GetProprieteAcoustique(0) : nullptr;
    ligne.Surface = vitre ? vitre->CalculerSurface() : 0.0;
    ligne.Nature = NATURE_PUITS;
    ligne.Contrainte = ouverture;
    lignes.push_back(ligne);
}

// Every plane line of the file, in its order. The counts, the property numbering, the plane
// section and the constraint section all derive from this one list, so they always agree.
std::vector<SPlanDonnees> ListerPlans(const CProjet& projet, TypeCalcul type) {
    std::vector<SPlanDonnees> lignes;
    const CBatiment* batiment = projet.GetBatiment();
    const bool transmission = projet.GetTransmission(type);
    const bool diffraction = projet.GetDiffraction(type);
    const CIndexPlansCalcul index(projet);

    // Constrained room planes first: the engine pairs the first boxes with the first planes.
    if (batiment)
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            if (const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i); plan && plan->PlanContraint)
                lignes.push_back(LignePlanDuLocal(*plan, index));

    // Screens. Without light wells no opening cuts a screen: it is always one rectangle.
    for (int i = 0; i < projet.GetNbEcrans(); ++i)
        if (const CPlanEcranRectangulaire* ecran = EcranCalcule(projet.GetEcran(i)))
            AjouterEcran(projet, *ecran, transmission, diffraction, index, lignes);

    // Included surfaces, last to first.
    for (int i = projet.GetNbSurfaces() - 1; i >= 0; --i)
        if (const CPlanSurface* surface = projet.GetSurface(i); SurfaceCalculee(surface))
            AjouterSurface(projet, *surface, transmission, lignes);

    // Windows, list order.
    for (int i = 0; i < projet.GetNbFenetres(); ++i)
        if (const CPlanSurfaceRectangulaireFenetre* fenetre = projet.GetFenetre(i); fenetre && fenetre->EstCalculable())
            AjouterFenetre(projet, *fenetre, lignes);

    // Volumes, profiles, then light wells.
    for (int i = 0; i < projet.GetNbGroupes(); ++i)
        if (const CGroupeVolume* volume = VolumeCalcule(projet.GetGroupe(i)))
            AjouterVolume(*volume, transmission, diffraction, index, lignes);
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        const CGroupeProfile* profile = ProfileCalcule(projet.GetGroupe(i));
        if (!profile) continue;
        for (const CPlan* facette : FacettesProfile(*profile)) {
            SPlanDonnees ligne;
            Equation(*facette, ligne);
            ligne.Propriete = facette->GetProprieteAcoustique(0);
            ligne.Surface = facette->CalculerSurface();
            ligne.Nature = NATURE_FACETTE_PROFILE;
            ligne.Contrainte = facette;
            lignes.push_back(ligne);
        }
    }

    for (int i = 0; i < projet.GetNbGroupes(); ++i)
        if (const CGroupePuitsDeLumiere* puits = PuitsCalcule(projet.GetGroupe(i))) AjouterPuits(*puits, lignes);

    // Unconstrained room planes last: they have no box.
    if (batiment)
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            if (const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i); plan && !plan->PlanContraint)
                lignes.push_back(LignePlanDuLocal(*plan, index));
    return lignes;
}

// xmin, xmax, ymin, ymax, zmin, zmax of a constrained plane's box.
std::array<double, 6> BoiteContrainte(const CPlan& plan) {
    std::array<double, 6> b = {};
    if (plan.CalculerContraintes(b[0], b[1], b[2], b[3], b[4], b[5]) != 1) {
        // Every constrained plane needs its line, or the boxes after it would pair with the wrong
        // planes: a plane that gives no box gets the box of its vertices.
        b = {};
        CPoint3D min, max;
        if (plan.GetNbSommets() > 0 && plan.GetBoiteEnglobante(min, max) == 1)
            b = {min.x, max.x, min.y, max.y, min.z, max.z};
    }
    return b;
}

// The properties the file writes: those of the faces it writes, and no other, so that the
// highest number on a plane line is the number of coefficient lines.
std::set<const CProprieteAcoustique*> ProprietesEcrites(const std::vector<SPlanDonnees>& propagation) {
    std::set<const CProprieteAcoustique*> proprietes;
    for (const SPlanDonnees& ligne : propagation)
        if (ligne.Propriete) proprietes.insert(ligne.Propriete);
    return proprietes;
}

// The plane listings one file takes, each built once: the type's own (counts, planes), the
// current type's (constraint boxes) and propagation's (which properties are written).
class CListesPlans {
public:
    explicit CListesPlans(const CProjet& projet) : m_Projet(projet) {}
    const std::vector<SPlanDonnees>& Plans(TypeCalcul type) {
        std::optional<std::vector<SPlanDonnees>>& liste = m_Listes[type];
        if (!liste) liste = ListerPlans(m_Projet, type);
        return *liste;
    }

private:
    const CProjet& m_Projet;
    std::map<int, std::optional<std::vector<SPlanDonnees>>> m_Listes;
};

// The fitting grid when it has zones along every axis; otherwise the file holds one zone.
const CEncombrementAcoustique* Grille(const CProjet& projet) {
    const CEncombrementAcoustique* grille = projet.GetEncombrement();
    if (!grille || grille->GetNbZonesX() < 1 || grille->GetNbZonesY() < 1 || grille->GetNbZonesZ() < 1) return nullptr;
    return grille;
}

// The number of sources of the type, each its own part of a split calculation.
int NombreSources(const CProjet& projet, TypeCalcul type) {
    switch (type) {
        case CALCUL_PROPAGATION: return projet.GetNbSourcesAcoustiques();
        case CALCUL_DL2: return projet.GetNbZonesDeDecroissance();
        case CALCUL_TR: return projet.GetNbCalculsTr();
        case CALCUL_D2S: return projet.GetNbCalculsD2S();
        case CALCUL_DN: return projet.GetNbCalculsDN();
    }
    return 0;
}

const CTypeCalculAcoustique* Cas(const CProjet& projet, TypeCalcul type, int i) {
    switch (type) {
        case CALCUL_TR: return projet.GetCalculTr(i);
        case CALCUL_D2S: return projet.GetCalculD2S(i);
        case CALCUL_DN: return projet.GetCalculDN(i);
        default: return nullptr;
    }
}

// The sound power of a talker per band or case: in octave bands the reference speech levels
// + 11 dB; with cases, each case the A-weighted reference level + 11 dB. False without a
// complete reference speech spectrum.
bool PuissancesParole(const CProjet& projet, std::vector<double>& niveaux) {
    const CBruit* reference = CBdd::Instance()->GetBruitDeParoleReference();
    if (!reference || reference->GetNiveaux().size() < static_cast<std::size_t>(kNbBandesOctave)) return false;
    const int nb = projet.GetNbCas();
    niveaux.assign(static_cast<std::size_t>(nb), 0.0);
    if (projet.GetTypeAnalyse() != ANALYSE_CAS && nb == kNbBandesOctave) {
        for (int i = 0; i < nb; ++i) niveaux[i] = reference->GetNiveau(i) + kPuissanceParole;
        return true;
    }
    double octaves[kNbBandesOctave];
    for (int i = 0; i < kNbBandesOctave; ++i) octaves[i] = reference->GetNiveau(i);
    double global = 0;
    if (NiveauGlobalDBA(octaves, global) != 1) return false;
    std::fill(niveaux.begin(), niveaux.end(), global + kPuissanceParole);
    return true;
}

// The levels of a source type, one per band or case (0 where the type has none).
void EcrireNiveauxType(const CTypeSourceAcoustique* type, int nb, FILE* fichier) {
    for (int i = 0; i < nb; ++i) std::fprintf(fichier, "%lf ", type ? type->GetNiveau(i) : 0.0);
}

bool EstDirective(const CProjet& projet, const CSourceAcoustique& source) {
    return projet.GetTypeAnalyse() == ANALYSE_OCTAVE && source.GetTypeSource() &&
           source.GetTypeSource()->EstDirective();
}

// The sources written: all of them (partie -1) or the part's own.
void IntervalleSources(const CProjet& projet, TypeCalcul type, int partie, int& debut, int& fin) {
    debut = partie < 0 ? 0 : partie;
    fin = partie < 0 ? NombreSources(projet, type) : partie + 1;
}

}  // namespace

namespace {

using NumerosProprietes = std::map<const CProprieteAcoustique*, int>;

// The number of each property in the file: the written ones 1 to m in list order, the others the
// following numbers. The file depends on this order alone, not on the numbers the list holds.
NumerosProprietes Numeros(const CProjet& projet, const std::set<const CProprieteAcoustique*>& ecrites) {
    NumerosProprietes numeros;
    int numero = 0;
    for (bool utilisees : {true, false})
        for (int i = 0; i < projet.GetNbProprietesAcoustiques(); ++i) {
            const CProprieteAcoustique* propriete = projet.GetProprieteAcoustique(i);
            if ((ecrites.count(propriete) != 0) == utilisees) numeros[propriete] = ++numero;
        }
    return numeros;
}

int NumeroterProprietes(CProjet& projet, const std::set<const CProprieteAcoustique*>& ecrites) {
    const NumerosProprietes numeros = Numeros(projet, ecrites);
    for (int i = 0; i < projet.GetNbProprietesAcoustiques(); ++i) {
        CProprieteAcoustique* propriete = projet.GetProprieteAcoustique(i);
        propriete->SetNumero(numeros.at(propriete));
    }
    return projet.TrierProprietesAcoustiques();
}

void NombresPlans(const CProjet& projet, TypeCalcul type, const std::vector<SPlanDonnees>& lignes, FILE* fichier) {
    const auto nbContraintes = std::count_if(lignes.begin(), lignes.end(), [](const SPlanDonnees& l) {
        return l.Contrainte != nullptr;
    });
    const CEncombrementAcoustique* grille = Grille(projet);
    const int nbPlansZones = grille ? grille->GetNbZonesX() + grille->GetNbZonesY() + grille->GetNbZonesZ() - 3 : 0;
    std::fprintf(fichier, "%d %d %d %d\n", static_cast<int>(lignes.size()), static_cast<int>(nbContraintes),
                 nbPlansZones, projet.GetNbReflexions(type));
}

void PlansDonnees(const std::vector<SPlanDonnees>& lignes, const NumerosProprietes& numeros, FILE* fichier) {
    for (const SPlanDonnees& l : lignes) {
        int numero = 0;
        if (l.Propriete) {
            const auto trouve = numeros.find(l.Propriete);
            numero = trouve != numeros.end() ? trouve->second : l.Propriete->GetNumero();
        }
        std::fprintf(fichier, "%lf %lf %lf %lf %d %lf %d %d %d %d", l.a, l.b, l.c, l.d, numero, l.Surface,
                     l.Transmission, l.Diffraction, l.Nature, l.NbAretes);
        if (l.AvecAretes)
            for (const SArete& a : l.Aretes)
                std::fprintf(fichier, " %d %lf %lf %lf %lf %lf %lf", a.Diffractante, a.Debut.x, a.Debut.y, a.Debut.z,
                             a.Fin.x, a.Fin.y, a.Fin.z);
        std::fprintf(fichier, "\n");
    }
}

void Contraintes(const std::vector<SPlanDonnees>& lignes, FILE* fichier) {
    for (const SPlanDonnees& l : lignes) {
        if (!l.Contrainte) continue;
        const std::array<double, 6> b = BoiteContrainte(*l.Contrainte);
        std::fprintf(fichier, "%lf %lf %lf %lf %lf %lf\n", b[0], b[1], b[2], b[3], b[4], b[5]);
    }
}

void Coefficients(const CProjet& projet, const std::set<const CProprieteAcoustique*>& ecrites, FILE* fichier) {
    const int nb = projet.GetNbCas();
    for (bool absorption : {true, false})
        for (int i = 0; i < projet.GetNbProprietesAcoustiques(); ++i) {
            const CProprieteAcoustique* propriete = projet.GetProprieteAcoustique(i);
            if (!ecrites.count(propriete)) continue;
            for (int b = 0; b < nb; ++b)
                std::fprintf(fichier, "%lf ", absorption ? propriete->GetAbsorption(b) : propriete->GetTransmission(b));
            std::fprintf(fichier, "\n");
        }
}

}  // namespace

int NumeroterProprietesAcoustiques(CProjet& projet) {
    return NumeroterProprietes(projet, ProprietesEcrites(ListerPlans(projet, CALCUL_PROPAGATION)));
}

bool PlansEcrivables(const CProjet& projet, TypeCalcul type) {
    auto finis = [](std::initializer_list<double> valeurs) {
        return std::all_of(valeurs.begin(), valeurs.end(), [](double v) { return std::isfinite(v); });
    };
    for (const SPlanDonnees& l : ListerPlans(projet, type)) {
        if (!finis({l.a, l.b, l.c, l.d, l.Surface})) return false;
        if (l.AvecAretes)
            for (const SArete& a : l.Aretes)
                if (!finis({a.Debut.x, a.Debut.y, a.Debut.z, a.Fin.x, a.Fin.y, a.Fin.z})) return false;
        if (l.Contrainte) {
            const std::array<double, 6> b = BoiteContrainte(*l.Contrainte);
            if (!finis({b[0], b[1], b[2], b[3], b[4], b[5]})) return false;
        }
    }
    return true;
}

int EcrireTitreDonnees(const CProjet& projet, FILE* fichier) {
    std::string titre = projet.GetTitre() + "/" + projet.GetSousTitre();
    if (titre.size() > kLongueurTitre) titre.resize(kLongueurTitre);
    std::fprintf(fichier, "%s\n", titre.c_str());
    return 1;
}

int EcrireNombresPlans(const CProjet& projet, TypeCalcul type, FILE* fichier) {
    NombresPlans(projet, type, ListerPlans(projet, type), fichier);
    return 1;
}

int EcrirePlansDonnees(CProjet& projet, TypeCalcul type, FILE* fichier) {
    const std::set<const CProprieteAcoustique*> ecrites = ProprietesEcrites(ListerPlans(projet, CALCUL_PROPAGATION));
    NumeroterProprietes(projet, ecrites);
    PlansDonnees(ListerPlans(projet, type), Numeros(projet, ecrites), fichier);
    return 1;
}

int EcrireContraintes(const CProjet& projet, FILE* fichier) {
    Contraintes(ListerPlans(projet, projet.GetTypeCalculAcoustique()), fichier);
    return 1;
}

int EcrireModeCalcul(const CProjet& projet, FILE* fichier) {
    if (projet.GetTypeAnalyse() == ANALYSE_CAS)
        std::fprintf(fichier, "%d FREQ %d\n", projet.GetNbCas(), projet.GetFrequenceDiffractante());
    else if (projet.GetTypeAnalyse() == ANALYSE_OCTAVE)
        std::fprintf(fichier, "%d OCT\n", projet.GetNbCas());
    return 1;
}

int EcrireCoefficients(const CProjet& projet, FILE* fichier) {
    Coefficients(projet, ProprietesEcrites(ListerPlans(projet, CALCUL_PROPAGATION)), fichier);
    return 1;
}

int EcrireZonesDonnees(const CProjet& projet, FILE* fichier) {
    const int nb = projet.GetNbCas();
    const CEncombrementAcoustique* grille = Grille(projet);
    const CBatiment* batiment = projet.GetBatiment();
    if (!grille) {
        std::fprintf(fichier, "0 \n0 \n0 \n");
        std::fprintf(fichier, "%lf \n", 0.0);
        std::fprintf(fichier, "%lf \n", batiment ? batiment->CalculerVolume() : 0.0);
        for (int b = 0; b < nb; ++b) std::fprintf(fichier, "%lf ", 0.0);
        std::fprintf(fichier, "\n");
        return 1;
    }

    // Interior limit planes along X, Y and Z.
    const std::vector<double>* limites[3] = {&grille->GetLimitesX(), &grille->GetLimitesY(), &grille->GetLimitesZ()};
    for (int axe = 0; axe < 3; ++axe) {
        const int n = static_cast<int>(limites[axe]->size());
        std::fprintf(fichier, axe == 0 ? "%d " : "\n%d ", n - 1);
        for (int i = 0; i < n - 1; ++i) std::fprintf(fichier, "%lf ", (*limites[axe])[i]);
    }
    std::fprintf(fichier, "\n");

    // Zones with X running fastest. A zone never defined is empty: no scattering, no
    // absorption; so is a zone the matrix does not hold.
    const int nx = grille->GetNbZonesX(), ny = grille->GetNbZonesY(), nz = grille->GetNbZonesZ();
    const CMatrice3DProprietesZones& matrice = grille->GetMatrice();
    auto zone = [&](int i, int j, int k) -> const CProprietesZone* {
        if (i >= matrice.GetNbZonesX() || j >= matrice.GetNbZonesY() || k >= matrice.GetNbZonesZ()) return nullptr;
        const CProprietesZone& z = matrice.GetZone(i, j, k);
        return z.EstDefinie() ? &z : nullptr;
    };
    CTableau3dim volumes(nx, ny, nz);
    if (batiment) batiment->CalculerVolumesZones(grille, &volumes);

    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const CProprietesZone* z = zone(i, j, k);
                std::fprintf(fichier, "%lf ", z ? z->GetFrequenceDiffusion() : 0.0);
            }
    std::fprintf(fichier, "\n");
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) std::fprintf(fichier, "%lf ", volumes.GetValeur(i, j, k));
    std::fprintf(fichier, "\n");
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const CProprietesZone* z = zone(i, j, k);
                for (int b = 0; b < nb; ++b)
                    std::fprintf(fichier, "%lf ", z && b < z->GetNbValeurs() ? z->GetAbsorption(b) : 0.0);
                std::fprintf(fichier, "\n");
            }
    return 1;
}

int EcrireSourcesDonnees(const CProjet& projet, TypeCalcul type, int partie, FILE* fichier) {
    const int nb = projet.GetNbCas();
    const int nbSources = NombreSources(projet, type);
    if (partie < -1 || partie >= nbSources) return -1;
    std::vector<double> parole;
    if ((type == CALCUL_D2S || type == CALCUL_DN) && !PuissancesParole(projet, parole)) return -1;

    int debut = 0, fin = 0;
    IntervalleSources(projet, type, partie, debut, fin);
    std::fprintf(fichier, "%d\n", fin - debut);
    for (int s = debut; s < fin; ++s) {
        if (type == CALCUL_PROPAGATION) {
            const CSourceAcoustique* source = projet.GetSourceAcoustique(s);
            std::fprintf(fichier, "%lf %lf %lf ", source->GetX(), source->GetY(), source->GetZ());
            EcrireNiveauxType(source->GetTypeSource(), nb, fichier);
            std::fprintf(fichier, "%d %d\n", source->GetNbRayons(), EstDirective(projet, *source) ? 1 : 0);
            continue;
        }
        const CMontageAcoustique* montage = nullptr;
        if (type == CALCUL_DL2) montage = projet.GetZoneDeDecroissance(s);
        else montage = Cas(projet, type, s);
        std::fprintf(fichier, "%lf %lf %lf ", montage->GetX(), montage->GetY(), montage->GetZ());
        if (parole.empty()) EcrireNiveauxType(montage->GetTypeSource(), nb, fichier);
        else
            for (double niveau : parole) std::fprintf(fichier, "%lf ", niveau);
        // No directivity flag: the line ends right after the ray count.
        std::fprintf(fichier, "%d\n", montage->GetNbRayons());
    }

    // The directivity of the directive sources, one list of lobes per octave band.
    if (type != CALCUL_PROPAGATION) return 1;
    for (int s = debut; s < fin; ++s) {
        const CSourceAcoustique* source = projet.GetSourceAcoustique(s);
        if (!EstDirective(projet, *source)) continue;
        const CTypeSourceAcoustique* typeSource = source->GetTypeSource();
        CPoint3D axe;
        typeSource->GetAxe(axe);
        std::fprintf(fichier, "%lf %lf %lf\n", axe.x, axe.y, axe.z);
        // The engine reads one list per band: a band the type has no list for has no lobe.
        const auto& lobes = typeSource->GetLobes();
        for (int b = 0; b < nb; ++b) {
            const bool liste = b < static_cast<int>(lobes.size());
            std::fprintf(fichier, "%d ", liste ? static_cast<int>(lobes[b].size()) : 0);
            if (liste)
                for (const s_Lobe& lobe : lobes[b]) std::fprintf(fichier, "%lf %lf %lf ", lobe.Phi, lobe.L, lobe.DeltaPhi);
            std::fprintf(fichier, "\n");
        }
    }
    return 1;
}

namespace {

// The receivers of the type, in the order every result file shares; filtre >= 0 keeps those
// of one decay zone or case.
std::vector<const CCelluleAcoustique*> Recepteurs(const CProjet& projet, TypeCalcul type, int filtre) {
    std::vector<const CCelluleAcoustique*> recepteurs;
    if (type == CALCUL_PROPAGATION) {
        for (int i = 0; i < projet.GetNbCellulesAcoustiques(); ++i)
            recepteurs.push_back(projet.GetCelluleAcoustique(i));
        return recepteurs;
    }
    int debut = 0, fin = 0;
    IntervalleSources(projet, type, filtre, debut, fin);
    for (int s = debut; s < fin; ++s) {
        if (type == CALCUL_DL2) {
            const CZoneDeDecroissance* zone = projet.GetZoneDeDecroissance(s);
            if (!zone) continue;
            for (int i = 0; i < zone->GetNbCellules(); ++i) recepteurs.push_back(zone->GetCellule(i));
        } else if (const CTypeCalculAcoustique* cas = Cas(projet, type, s)) {
            for (int i = 0; i < cas->GetNbCellules(); ++i) recepteurs.push_back(cas->GetCellule(i));
        }
    }
    // The count line and the position lines both come from this list, so they always agree.
    recepteurs.erase(std::remove(recepteurs.begin(), recepteurs.end(), nullptr), recepteurs.end());
    return recepteurs;
}

}  // namespace

int EcrireNombreRecepteurs(const CProjet& projet, TypeCalcul type, int filtre, FILE* fichier) {
    std::fprintf(fichier, "%d %lf \n", static_cast<int>(Recepteurs(projet, type, filtre).size()),
                 CCelluleAcoustique::GetDiametre(type));
    return 1;
}

int EcrireAbsorptionAtmospherique(const CProjet& projet, FILE* fichier) {
    for (int i = 0; i < projet.GetNbCas(); ++i) {
        const double absorption = projet.GetAbsorptionAtmospherique(i);
        std::fprintf(fichier, "%lf ", absorption == kAbsorptionNonDonnee ? 0.0 : absorption);
    }
    return 1;
}

int EcrireDimensionsHorsTout(const CProjet& projet, FILE* fichier) {
    const CBatiment* batiment = projet.GetBatiment();
    std::fprintf(fichier, "\n%lf %lf %lf\n", batiment ? batiment->GetDimensionX() : 0.0,
                 batiment ? batiment->GetDimensionY() : 0.0, batiment ? batiment->GetDimensionZ() : 0.0);
    return 1;
}

int EcrirePositionsRecepteurs(const CProjet& projet, TypeCalcul type, int filtre, FILE* fichier) {
    for (const CCelluleAcoustique* cellule : Recepteurs(projet, type, filtre))
        std::fprintf(fichier, "%lf\t%lf\t%lf\n", cellule->GetX(), cellule->GetY(), cellule->GetZ());
    return 1;
}

int EcrireBruitDeFondDonnees(const CProjet& projet, TypeCalcul type, FILE* fichier) {
    // One value per band or case whatever the type, or the engine would read the calculation
    // type from a background level; only propagation has a background noise.
    const CBruitDeFond* bruit = type == CALCUL_PROPAGATION ? projet.GetBruitDeFond() : nullptr;
    for (int i = 0; i < projet.GetNbCas(); ++i)
        std::fprintf(fichier, "%lf ", bruit ? bruit->GetNiveau(i) : kBruitDeFondIndefini);
    std::fprintf(fichier, "\n%d\n", static_cast<int>(type) + 1);
    return 1;
}

namespace {

// The text `sections` put in a FILE*, or nothing when no memory stream can be had.
template <typename Ecriture>
std::optional<std::string> TexteEcrit(Ecriture&& sections) {
    char* tampon = nullptr;
    std::size_t taille = 0;
    FILE* flux = open_memstream(&tampon, &taille);
    if (!flux) return std::nullopt;
    sections(flux);
    const bool ferme = std::fclose(flux) == 0;
    std::optional<std::string> texte;
    if (ferme && tampon) texte.emplace(tampon, taille);
    std::free(tampon);
    return texte;
}

}  // namespace

namespace {

// The sections of the input every part shares, before and after the sources, as the file holds
// them; `ecrites` the properties it writes. What the file cannot describe is refused (-2) before
// anything is made; -1 when no memory stream can be had.
int SectionsCommunes(const CProjet& projet, TypeCalcul type, std::string& debut, std::string& fin,
                     std::set<const CProprieteAcoustique*>& ecrites) {
    if (type > CALCUL_DN || !projet.GetBatiment()) return -2;
    std::vector<double> parole;
    if ((type == CALCUL_D2S || type == CALCUL_DN) && !PuissancesParole(projet, parole)) return -2;
    CListesPlans listes(projet);
    for (const SPlanDonnees& ligne : listes.Plans(type))
        if (!ligne.Propriete) return -2;

    // Every section but the sources, in the order of the file.
    ecrites = ProprietesEcrites(listes.Plans(CALCUL_PROPAGATION));
    const NumerosProprietes numeros = Numeros(projet, ecrites);
    std::optional<std::string> avant = TexteEcrit([&](FILE* f) {
        EcrireTitreDonnees(projet, f);
        NombresPlans(projet, type, listes.Plans(type), f);
        PlansDonnees(listes.Plans(type), numeros, f);
        Contraintes(listes.Plans(projet.GetTypeCalculAcoustique()), f);
        EcrireModeCalcul(projet, f);
        Coefficients(projet, ecrites, f);
        EcrireZonesDonnees(projet, f);
    });
    std::optional<std::string> apres = TexteEcrit([&](FILE* f) {
        EcrireNombreRecepteurs(projet, type, -1, f);
        EcrireAbsorptionAtmospherique(projet, f);
        std::fprintf(f, "\n%d", kGraineAleatoire);
        EcrireDimensionsHorsTout(projet, f);
        EcrirePositionsRecepteurs(projet, type, -1, f);
        EcrireBruitDeFondDonnees(projet, type, f);
    });
    if (!avant || !apres) return -1;
    debut = std::move(*avant);
    fin = std::move(*apres);
    return 1;
}

}  // namespace

int TexteDonneesAcoustique(const CProjet& projet, TypeCalcul type, std::string& texte) {
    std::string debut, fin;
    std::set<const CProprieteAcoustique*> ecrites;
    if (const int prepare = SectionsCommunes(projet, type, debut, fin, ecrites); prepare != 1) return prepare;
    int sources = 1;
    std::optional<std::string> milieu = TexteEcrit([&](FILE* f) { sources = EcrireSourcesDonnees(projet, type, -1, f); });
    if (sources != 1) return -2;
    if (!milieu) return -1;
    texte = std::move(debut);
    texte += *milieu;
    texte += fin;
    return 1;
}

CEntreeDonneesAcoustique::CEntreeDonneesAcoustique(CProjet& projet, TypeCalcul type) : m_Projet(projet), m_Type(type) {}

int CEntreeDonneesAcoustique::Preparer() {
    std::set<const CProprieteAcoustique*> ecrites;
    const int prepare = SectionsCommunes(m_Projet, m_Type, m_Debut, m_Fin, ecrites);
    // The project's list takes the numbers and the order the file uses.
    if (prepare != -2) NumeroterProprietes(m_Projet, ecrites);
    return prepare;
}

int CEntreeDonneesAcoustique::Ecrire(const std::string& chemin, int partie, int& numero) {
    if (m_Preparation == 0) m_Preparation = Preparer();
    if (m_Preparation == -1) numero = ENOMEM;
    if (m_Preparation != 1) return m_Preparation;
    if (partie < -1 || partie >= NombreSources(m_Projet, m_Type)) return -2;

    CFichierAtomique fichier;
    FILE* f = fichier.Ouvrir(chemin);
    if (!f) {
        numero = fichier.NumeroErreur();
        return -1;
    }
    std::fwrite(m_Debut.data(), 1, m_Debut.size(), f);
    if (EcrireSourcesDonnees(m_Projet, m_Type, partie, f) != 1) return -2;
    std::fwrite(m_Fin.data(), 1, m_Fin.size(), f);
    if (fichier.Valider()) return 1;
    numero = fichier.NumeroErreur();
    return -1;
}

int CEntreeDonneesAcoustique::Ecrire(const std::string& chemin, int partie) {
    int numero = 0;
    const int ecrit = Ecrire(chemin, partie, numero);
    // Set once the writer is gone, whose clean-up would change it.
    if (ecrit == -1) errno = numero != 0 ? numero : EIO;
    return ecrit;
}

CEntreesLancement::CEntreesLancement(CProjet& projet, std::vector<SCalcul> calculs)
    : m_Projet(projet), m_Calculs(std::move(calculs)), m_Entrees(m_Calculs.size()) {}

CEntreesLancement::~CEntreesLancement() = default;

int CEntreesLancement::Ecrire(size_t calcul, size_t partie, const std::string& fichier) {
    const SCalcul& c = m_Calculs.at(calcul);
    std::unique_ptr<CEntreeDonneesAcoustique>& entree = m_Entrees[calcul];
    if (!entree) entree = std::make_unique<CEntreeDonneesAcoustique>(m_Projet, c.Type);
    const int ecrit = entree->Ecrire(fichier, c.Parties ? static_cast<int>(partie) : -1);
    // A project the file cannot describe has no system reason.
    if (ecrit == -2) errno = 0;
    return ecrit;
}

int EcrireFichierDonneesAcoustique(CProjet& projet, TypeCalcul type, const std::string& chemin, int partie) {
    return CEntreeDonneesAcoustique(projet, type).Ecrire(chemin, partie);
}

int EcrireFichierDonneesAcoustiqueCourant(CProjet& projet, const std::string& chemin, int partie) {
    return EcrireFichierDonneesAcoustique(projet, projet.GetTypeCalculAcoustique(), chemin, partie);
}
