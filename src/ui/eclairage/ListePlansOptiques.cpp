/*
 * Turns the faces of a lighting project into list lines with the material each one carries, and
 * turns a line back into a highlight index or into the face that receives a material. Both
 * directions meet on the label text: LignesPlansOptiquesDuProjet writes labels from language keys
 * or label functions, and FaceSurligneeOptique and LierMateriauALigne recognise a face by
 * comparing with text from such sources. A label changed on one side only would no longer find its
 * face. On a plane, face 0 is the inner or front side and face 1 the outer or back side, while
 * highlight numbers follow each kind's own numbering.
 */
#include "ui/eclairage/ListePlansOptiques.h"

#include "core/CLangue.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupePuitsDeLumiereDeuxPans.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CEntite.h"
#include "model/projet/CProjet.h"
#include "ui/commun/ListePlansProprietes.h"
#include "ui/commun/OutilsListesPlans.h"

namespace {

// The cylindrical screen is left out because it has a single line and only face 0, where the flat
// kinds have a front and a back.
bool EstEcranPlat(TypeEntite type) {
    return type == TYPE_PLAN_ECRAN_CIRCULAIRE || type == TYPE_PLAN_ECRAN_RECTANGULAIRE ||
           type == TYPE_PLAN_ECRAN_TRAPEZOIDAL || type == TYPE_PLAN_ECRAN_TRIANGULAIRE;
}
// These kinds carry one material, on face 0. The window type is absent: it has its own case in
// LierMateriauALigne, ahead of the default branch that calls this.
bool EstSurface(TypeEntite type) {
    return type == TYPE_PLAN_SURFACE_CIRCULAIRE || type == TYPE_PLAN_SURFACE_RECTANGULAIRE ||
           type == TYPE_PLAN_SURFACE_TRAPEZOIDALE;
}

// The label holds the text of the key (room planes and windows name their side so).
bool Contient(const std::string& libelle, const char* cle) {
    // An empty text must be refused, since find("") succeeds at position 0 and every label would
    // then seem to name the side.
    const std::string texte = Texte(cle);
    return !libelle.empty() && !texte.empty() && libelle.find(texte) != std::string::npos;
}

// The side a room plane's label names: 0 inner, 1 outer, -1 neither.
int CoteNomme(const std::string& libelle) {
    // The inner text is tried first, so a label that held both texts would count as inner.
    if (Contient(libelle, "LIB_Interieur")) return 0;
    if (Contient(libelle, "LIB_Exterieur")) return 1;
    return -1;
}

// A window's face by its label: 0 and 1 its sides, 2 the sun shade, -1 none.
int FaceFenetreNommee(const std::string& libelle) {
    // The sides are tried before the sun shade, so "LIB_Casquette" is looked up only when the
    // label names neither side.
    const int cote = CoteNomme(libelle);
    if (cote >= 0) return cote;
    return Contient(libelle, "LIB_Casquette") ? CPlanSurfaceRectangulaireFenetre::kFaceCasquette : -1;
}

// The skylight highlight of a label: face i's inner side i, its outer side i + n (n faces of the
// kind); -1 when no side of the kind bears the label.
int FacePuitsNommee(const std::string& libelle, int n, void (*interieure)(int, std::string&),
                    void (*exterieure)(int, std::string&)) {
    // The comparison is on the whole label, not on a part of it as in Contient. With n = 4, the
    // inner label of face 1 gives 1 and its outer label gives 1 + 4 = 5. When two sides bear the
    // same label, the first in this order wins.
    for (int i = 0; i < n; ++i) {
        std::string texte;
        interieure(i, texte);
        if (texte == libelle) return i;
    }
    for (int i = 0; i < n; ++i) {
        std::string texte;
        exterieure(i, texte);
        if (texte == libelle) return i + n;
    }
    return -1;
}

// Wraps the label methods that fill an out-parameter so that they can be used inside an
// expression; the member pointer chooses between inner, outer, wall and glazed labels.
std::string Libelle(const CGroupePuitsDeLumiere& puits, void (CGroupePuitsDeLumiere::*libelle)(int, std::string&) const,
                    int i) {
    std::string texte;
    (puits.*libelle)(i, texte);
    return texte;
}

// A null plane gives a null material, so the caller still adds the line and the list keeps its
// place for that face.
CProprieteEclairage* MateriauFace(const CPlan* plan, int face) {
    return plan ? plan->GetProprieteEclairage(face) : nullptr;
}

void AjouterLigne(std::vector<SLignePlanOptique>& lignes, const CEntite& entite, const std::string& libelle,
                  CProprieteEclairage* materiau) {
    lignes.push_back({TexteLignePlan(entite.GetNom(), libelle), materiau});
}

}  // namespace

std::vector<SLignePlanOptique> LignesPlansOptiquesDuProjet(const CProjet& projet) {
    std::vector<SLignePlanOptique> lignes;
    // Decides below which room plane sides are listed and whether exterior screens, surfaces and
    // volumes are kept. Windows, skylights and profiles are listed without looking at it.
    const bool naturel = projet.GetTypeEclairage() == ECLAIRAGE_NATUREL;

    // Room planes: in natural lighting every inner side comes before every outer side.
    if (const CBatiment* batiment = projet.GetBatiment()) {
        // In artificial lighting the label is empty. LierMateriauALigne reads such a line as face
        // 0, which is the face whose material is shown here.
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            if (const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i))
                AjouterLigne(lignes, *plan, naturel ? Texte("LIB_Interieur") : std::string(), MateriauFace(plan, 0));
        // A second pass is needed for the order: planes A and B give A inner, B inner, A outer, B
        // outer.
        if (naturel)
            for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
                if (const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i))
                    AjouterLigne(lignes, *plan, Texte("LIB_Exterieur"), MateriauFace(plan, 1));
    }

    // Artificial light stays inside: exterior screens and surfaces take no material then.
    std::vector<CPlanEcran*> ecrans;
    projet.GetListeEcrans(ecrans);
    for (const CPlanEcran* ecran : ecrans) {
        if (!naturel && !ecran->EstInterieur()) continue;
        if (ecran->GetTypeEntite() == TYPE_PLAN_ECRAN_CYLINDRIQUE) {
            // The text carries its own separator.
            lignes.push_back({ecran->GetNom() + Texte("LIB_FaceCylindre"), MateriauFace(ecran, 0)});
            continue;
        }
        // The 0 and 1 here must agree with LierMateriauALigne, which takes the front label as face
        // 0 and another non-empty label as face 1.
        AjouterLigne(lignes, *ecran, Texte("LIB_FaceAvant"), MateriauFace(ecran, 0));
        AjouterLigne(lignes, *ecran, Texte("LIB_FaceArriere"), MateriauFace(ecran, 1));
    }

    std::vector<CPlanSurface*> surfaces;
    projet.GetListeSurfaces(surfaces);
    for (const CPlanSurface* surface : surfaces)
        if (naturel || surface->EstInterieur()) AjouterLigne(lignes, *surface, {}, MateriauFace(surface, 0));

    // One list holds groups of several kinds. Each later loop keeps its own kind through
    // dynamic_cast, which gives null for the others, and the separate loops put windows between
    // volumes and skylights.
    std::vector<CGroupe*> groupes;
    projet.GetListeGroupes(groupes);
    for (const CGroupe* groupe : groupes) {
        const auto* volume = dynamic_cast<const CGroupeVolume*>(groupe);
        if (!volume || !volume->EstCalculable() || (!naturel && !volume->EstInterieur())) continue;
        // Each face of a volume is a plane of its own, so the label tells which plane and the
        // material is read from face 0 of it.
        for (int i = 0; i < volume->NombreEntites(); ++i) {
            std::string libelle;
            LibelleFaceVolume(i, libelle);
            AjouterLigne(lignes, *volume, libelle, MateriauFace(volume->Face(i), 0));
        }
    }

    std::vector<CPlanSurfaceRectangulaireFenetre*> fenetres;
    projet.GetListeFenetres(fenetres);
    for (const CPlanSurfaceRectangulaireFenetre* fenetre : fenetres) {
        AjouterLigne(lignes, *fenetre, Texte("LIB_Interieur"), fenetre->GetProprieteEclairage(0));
        AjouterLigne(lignes, *fenetre, Texte("LIB_Exterieur"), fenetre->GetProprieteEclairage(1));
        // Tests the material and not the sun shade itself, so a shade without material gets no
        // line, whereas the two sides are listed even when their material is null.
        if (CProprieteEclairage* casquette = fenetre->GetProprieteCasquette())
            AjouterLigne(lignes, *fenetre, Texte("LIB_Casquette"), casquette);
    }

    for (const CGroupe* groupe : groupes) {
        const auto* puits = dynamic_cast<const CGroupePuitsDeLumiere*>(groupe);
        if (!puits) continue;
        // Walls and glazed faces are numbered separately, each from 0, and have their own label
        // methods; i and j are not interchangeable.
        for (int i = 0; i < puits->NombreParois(); ++i) {
            const CPlan* face = puits->GetFace(i);
            AjouterLigne(lignes, *puits, Libelle(*puits, &CGroupePuitsDeLumiere::LibelleFaceInterieure, i),
                         MateriauFace(face, 0));
            AjouterLigne(lignes, *puits, Libelle(*puits, &CGroupePuitsDeLumiere::LibelleFaceExterieure, i),
                         MateriauFace(face, 1));
        }
        for (int j = 0; j < puits->NombreFacesVitrees(); ++j) {
            const CPlan* face = puits->GetFaceVitree(j);
            AjouterLigne(lignes, *puits, Libelle(*puits, &CGroupePuitsDeLumiere::LibelleFaceVitreeInterieure, j),
                         MateriauFace(face, 0));
            AjouterLigne(lignes, *puits, Libelle(*puits, &CGroupePuitsDeLumiere::LibelleFaceVitreeExterieure, j),
                         MateriauFace(face, 1));
        }
    }

    // One line stands for the whole profile and shows the material of facet 0. LierMateriauALigne
    // gives every facet the same material, so facet 0 speaks for them all after a link.
    for (const CGroupe* groupe : groupes)
        if (const auto* profile = dynamic_cast<const CGroupeProfile*>(groupe))
            AjouterLigne(lignes, *profile, {}, MateriauFace(profile->Facette(0), 0));
    return lignes;
}

// Works from the line's code and label alone, without looking up the entity, so it does not tell
// whether the entity exists.
int FaceSurligneeOptique(const SLigneLue& ligne) {
    const TypeEntite type = TypeDepuisCode(ligne.Code);
    // The predicate is tested ahead of the switch and the label is not read: a profile line has a
    // single highlight.
    if (EstProfileArcCercleCourbe(type)) return 0;
    switch (type) {
    case TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE:
        return FacePuitsNommee(ligne.Libelle, kNbFacesPuitsCheminee, LibelleFaceInterieurePuitsCheminee,
                               LibelleFaceExterieurePuitsCheminee);
    case TYPE_GROUPE_PUITS_DE_LUMIERE_DEUX_PANS:
        return FacePuitsNommee(ligne.Libelle, kNbFacesPuitsDeuxPans, LibelleFaceInterieurePuitsDeuxPans,
                               LibelleFaceExterieurePuitsDeuxPans);
    case TYPE_GROUPE_VOLUME:
        return FaceVolumeNommee(ligne.Libelle);
    case TYPE_PLAN_DU_LOCAL:
        // An unlabelled room plane line, as artificial lighting produces, gives -1 and so
        // highlights the whole plane, although LierMateriauALigne links the material of that same
        // line to face 0.
        return CoteNomme(ligne.Libelle);
    case TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE:
        return FaceFenetreNommee(ligne.Libelle);
    default:
        // A label other than the front one counts as the back. An unlabelled flat screen, a
        // cylindrical screen and a plain surface all end at -1.
        if (EstEcranPlat(type) && !ligne.Libelle.empty()) return ligne.Libelle == Texte("LIB_FaceAvant") ? 0 : 1;
        return -1;
    }
}

// Finds the entity, then either links directly (profile, sun shade) or lets the switch choose a
// plane and a side for the single link at the end. The cases must not modify anything before they
// are sure of the face, because a return of 0 promises an unchanged project.
int LierMateriauALigne(CProjet& projet, const SLigneLue& ligne, CProprieteEclairage* materiau) {
    CEntite* entite = projet.ChercherEntite(ligne.Code, ligne.Numero);
    if (!entite) return 0;
    // From here the entity's own type leads, not the code read from the line.
    const TypeEntite type = entite->GetTypeEntite();
    if (EstProfileArcCercleCourbe(type)) {
        auto* profile = dynamic_cast<CGroupeProfile*>(entite);
        if (!profile) return 0;
        for (int i = 0; i < profile->NombreEntites(); ++i)
            if (CPlan* facette = profile->Facette(i)) facette->SetProprieteEclairage(materiau, 0);
        return 1;
    }
    // The plane and face the line names.
    CPlan* plan = nullptr;
    // Stays -1 until a case recognises the face; the final test relies on it.
    int face = -1;
    switch (type) {
    case TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE:
    case TYPE_GROUPE_PUITS_DE_LUMIERE_DEUX_PANS: {
        auto* puits = dynamic_cast<CGroupePuitsDeLumiere*>(entite);
        // Inner labels of all faces are tried before outer ones. The break leaves only the inner
        // loop, and face < 0 in the outer condition then ends the search. The outer label of face
        // 2 gives plane 2 and side 1 here, where FaceSurligneeOptique returns 2 + n for it.
        for (int cote = 0; puits && cote < 2 && face < 0; ++cote)
            for (int i = 0; i < puits->NombreEntites(); ++i) {
                const auto libelle =
                    cote == 0 ? &CGroupePuitsDeLumiere::LibelleFaceInterieure : &CGroupePuitsDeLumiere::LibelleFaceExterieure;
                if (Libelle(*puits, libelle, i) != ligne.Libelle) continue;
                plan = puits->GetFace(i);
                face = cote;
                break;
            }
        break;
    }
    case TYPE_GROUPE_VOLUME: {
        auto* volume = dynamic_cast<CGroupeVolume*>(entite);
        // The index picks the plane within the volume, not a side: the side is 0 whatever the
        // index.
        const int i = FaceVolumeNommee(ligne.Libelle);
        if (volume && i >= 0) {
            plan = volume->Face(i);
            face = 0;
        }
        break;
    }
    case TYPE_PLAN_DU_LOCAL:
        plan = dynamic_cast<CPlan*>(entite);
        // Only the outer label leads to face 1; an inner label and no label both lead to face 0.
        face = CoteNomme(ligne.Libelle) == 1 ? 1 : 0;
        break;
    case TYPE_PLAN_ECRAN_CYLINDRIQUE:
        plan = dynamic_cast<CPlan*>(entite);
        face = 0;
        break;
    case TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE: {
        auto* fenetre = dynamic_cast<CPlanSurfaceRectangulaireFenetre*>(entite);
        const int i = FaceFenetreNommee(ligne.Libelle);
        if (!fenetre || i < 0) return 0;
        // The sun shade is not a side of the window plane, so its material goes through its own
        // setter and the case returns without reaching the common link. A window without a sun
        // shade is refused first.
        if (i == CPlanSurfaceRectangulaireFenetre::kFaceCasquette) {
            if (!fenetre->GetCasquette()) return 0;
            fenetre->SetProprieteCasquette(materiau);
            return 1;
        }
        plan = fenetre;
        face = i;
        break;
    }
    default:
        // A surface has one face to offer, so its label is ignored. Other types that reach this
        // branch unrecognised keep a null plane and are refused below.
        if (EstSurface(type)) {
            plan = dynamic_cast<CPlan*>(entite);
            face = 0;
        } else if (EstEcranPlat(type) && !ligne.Libelle.empty()) {
            plan = dynamic_cast<CPlan*>(entite);
            face = ligne.Libelle == Texte("LIB_FaceAvant") ? 0 : 1;
        }
        break;
    }
    // Catches a failed cast, a null plane and a label that matched nothing, in one place and
    // before the first change.
    if (!plan || face < 0) return 0;
    plan->SetProprieteEclairage(materiau, face);
    return 1;
}
