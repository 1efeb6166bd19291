/*
 * Walks the project's elements before an acoustic calculation and gives up with -1 at the first
 * fault found. The same filters (EcranCalcule, SurfaceCalculee, VolumeCalcule, ProfileCalcule,
 * PuitsCalcule) choose what is looked at, so an element left out of the calculation cannot block
 * it. VerifierDonneesCalculAcoustique asks whether each face has a property, and
 * VerifierCoefficientsValides goes over the same faces to judge the properties themselves. A new
 * kind of element therefore has to be added to both walks. The project is only read and nothing is
 * kept between calls.
 */
#include "calculation/VerificationsCalcul.h"

#include "calculation/ElementsCalcul.h"
#include "calculation/FichierDonneesAcoustique.h"
#include "core/CLangue.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/geometrie/CBatiment.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"

namespace {

// A null plane counts as a face without its property, so the callers can pass on what a getter
// returns without testing it first.
bool AFace(const CPlan* plan, int face) { return plan && plan->GetProprieteAcoustique(face); }

// Something to calculate for the type: its sources and receivers, or its set-ups.
bool ElementsDuType(const CProjet& projet, TypeCalcul type) {
    // Propagation needs both sides: sources without a single map cell fail, as do cells without a
    // source. The other types need one set-up at least.
    switch (type) {
        case CALCUL_PROPAGATION:
            return projet.GetNbSourcesAcoustiques() > 0 && projet.GetNbCellulesAcoustiques() > 0;
        case CALCUL_DL2: return projet.GetNbZonesDeDecroissance() > 0;
        case CALCUL_TR: return projet.GetNbCalculsTr() > 0;
        case CALCUL_D2S: return projet.GetNbCalculsD2S() > 0;
        case CALCUL_DN: return projet.GetNbCalculsDN() > 0;
    }
    // A type outside the five above is not refused here.
    return true;
}

// The property is physically admissible under that transmission flag; a missing one is not.
bool Valide(const CPlan* plan, int face, bool transmission) {
    // A null plane and a plane without a property both end as a null pointer, hence as not valid.
    const CProprieteAcoustique* propriete = plan ? plan->GetProprieteAcoustique(face) : nullptr;
    return propriete && propriete->ValeursValides(transmission);
}

}  // namespace

int VerifierDiametreCellules(TypeCalcul type, std::string& message) {
    // Must come before GetDiametre, which is asked only for types below kNbTypesCalcul. The
    // message stays as the caller gave it whenever the answer is 1.
    if (type >= kNbTypesCalcul) return 1;
    const double diametre = CCelluleAcoustique::GetDiametre(type);
    if (CCelluleAcoustique::DiametreValide(diametre)) return 1;
    message = Texte("ERR_CALCUL_DIAMETRE_CELLULE", diametre, CCelluleAcoustique::kDiametreMin,
                    CCelluleAcoustique::kDiametreMax);
    return -1;
}

int VerifierDonneesCalculAcoustique(const CProjet& projet, TypeCalcul type) {
    // Without an analysis the engine input has no band line.
    if (projet.GetTypeAnalyse() != ANALYSE_OCTAVE && projet.GetTypeAnalyse() != ANALYSE_CAS) return -1;
    const CBatiment* batiment = projet.GetBatiment();
    if (!batiment) return -1;
    if (!ElementsDuType(projet, type)) return -1;
    // Needed for the call only: the text is dropped here, and a caller that wants to show it calls
    // VerifierDiametreCellules itself.
    std::string message;
    if (VerifierDiametreCellules(type, message) != 1) return -1;

    // Exactly the faces whose property the engine input writes. Room planes count whether
    // calculable or not; an entry without its plane cannot be written at all.
    for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
        if (!AFace(batiment->GetPlanDuLocal(i), 0)) return -1;
    for (int i = 0; i < projet.GetNbEcrans(); ++i) {
        // Null for a screen that is not calculated, which is then skipped and not counted as a
        // failure. A calculated one needs a property on both faces.
        const CPlanEcranRectangulaire* ecran = EcranCalcule(projet.GetEcran(i));
        if (ecran && (!AFace(ecran, 0) || !AFace(ecran, 1))) return -1;
    }
    for (int i = 0; i < projet.GetNbSurfaces(); ++i) {
        const CPlanSurface* surface = projet.GetSurface(i);
        if (SurfaceCalculee(surface) && !AFace(surface, 0)) return -1;
    }
    for (int i = 0; i < projet.GetNbFenetres(); ++i) {
        const CPlanSurfaceRectangulaireFenetre* fenetre = projet.GetFenetre(i);
        if (fenetre->EstCalculable() && !AFace(fenetre, 0)) return -1;
    }
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        // Each of the three tests below picks out one kind of group. A group that none of them
        // accepts passes without being looked at.
        if (const CGroupeVolume* volume = VolumeCalcule(projet.GetGroupe(i))) {
            for (int face = 0; face < kNbFacesVolume; ++face)
                if (!AFace(volume->Face(face), 0)) return -1;
        }
        if (const CGroupeProfile* profile = ProfileCalcule(projet.GetGroupe(i))) {
            for (const CPlan* facette : FacettesProfile(*profile))
                if (!AFace(facette, 0)) return -1;
        }
        if (const CGroupePuitsDeLumiere* puits = PuitsCalcule(projet.GetGroupe(i))) {
            // A wall of the well needs a property on both its sides, the glazed face on side 0
            // only.
            for (int paroi = 0; paroi < puits->NombreParois(); ++paroi)
                if (!AFace(puits->GetFace(paroi), 0) || !AFace(puits->GetFace(paroi), 1)) return -1;
            if (!AFace(puits->GetFaceVitree(0), 0)) return -1;
        }
    }
    return 1;
}

int VerifierDonneesCalculCourant(const CProjet& projet) {
    return VerifierDonneesCalculAcoustique(projet, projet.GetTypeCalculAcoustique());
}

int VerifierProprietesFacesEcrans(const CProjet& projet) {
    // A screen is one wall written as two faces: sound must pass through both alike.
    for (int i = 0; i < projet.GetNbEcrans(); ++i) {
        const CPlanEcranRectangulaire* ecran = EcranCalcule(projet.GetEcran(i));
        if (!ecran) continue;
        // The flags are compared first because the properties matter only when sound passes: an
        // opaque screen may have a different property on each face and still pass.
        const bool avant = ecran->GetTransmissionFace(0), arriere = ecran->GetTransmissionFace(1);
        if (avant != arriere) return -1;
        if (!avant) continue;
        const CProprieteAcoustique* p0 = ecran->GetProprieteAcoustique(0);
        const CProprieteAcoustique* p1 = ecran->GetProprieteAcoustique(1);
        // Only an answer of exactly 1 from MemeTransmission counts as equal. A transmitting screen
        // that lacks a property fails here too.
        if (!p0 || !p1 || p0->MemeTransmission(*p1) != 1) return -1;
    }
    return 1;
}

int VerifierCoefficientsValides(const CProjet& projet) {
    // Without a building this part is skipped and the answer can still be 1; it is
    // VerifierDonneesCalculAcoustique that refuses such a project.
    if (const CBatiment* batiment = projet.GetBatiment()) {
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            if (!Valide(batiment->GetPlanDuLocal(i), 0, false)) return -1;
    }
    for (int i = 0; i < projet.GetNbEcrans(); ++i) {
        const CPlanEcranRectangulaire* ecran = EcranCalcule(projet.GetEcran(i));
        if (!ecran) continue;
        // Each face is judged under its own flag. Whether the two flags agree is left to
        // VerifierProprietesFacesEcrans.
        if (!Valide(ecran, 0, ecran->GetTransmissionFace(0))) return -1;
        if (!Valide(ecran, 1, ecran->GetTransmissionFace(1))) return -1;
    }
    for (int i = 0; i < projet.GetNbSurfaces(); ++i) {
        const CPlanSurface* surface = projet.GetSurface(i);
        if (!SurfaceCalculee(surface)) continue;
        // The transmission flag is read from rectangular surfaces only. For any other shape the
        // cast gives null and the property is judged as not transmitting.
        const auto* rectangle = dynamic_cast<const CPlanSurfaceRectangulaire*>(surface);
        if (!Valide(surface, 0, rectangle && rectangle->GetTransmission())) return -1;
    }
    for (int i = 0; i < projet.GetNbFenetres(); ++i) {
        const CPlanSurfaceRectangulaireFenetre* fenetre = projet.GetFenetre(i);
        if (fenetre->EstCalculable() && !Valide(fenetre, 0, false)) return -1;
    }
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        if (const CGroupeVolume* volume = VolumeCalcule(projet.GetGroupe(i))) {
            // The flag is held face by face, so one volume can mix transmitting and opaque faces.
            for (int face = 0; face < kNbFacesVolume; ++face)
                if (!Valide(volume->Face(face), 0, volume->GetTransmissionFace(face))) return -1;
        }
        if (const CGroupeProfile* profile = ProfileCalcule(projet.GetGroupe(i))) {
            for (const CPlan* facette : FacettesProfile(*profile))
                if (!Valide(facette, 0, false)) return -1;
        }
        if (const CGroupePuitsDeLumiere* puits = PuitsCalcule(projet.GetGroupe(i))) {
            // Both sides of each wall, as in the presence check, and always as not transmitting.
            for (int paroi = 0; paroi < puits->NombreParois(); ++paroi)
                if (!Valide(puits->GetFace(paroi), 0, false) || !Valide(puits->GetFace(paroi), 1, false)) return -1;
            if (!Valide(puits->GetFaceVitree(0), 0, false)) return -1;
        }
    }
    return 1;
}

// Turns the yes or no of PlansEcrivables into the 1 or -1 of the other checks.
int VerifierGeometrieEcrite(const CProjet& projet, TypeCalcul type) { return PlansEcrivables(projet, type) ? 1 : -1; }
