// The Edition menu (cut, copy, paste, delete, redraw), the placing entries of the Définition
// menu, the edit of an entity picked in a view, and the faces picked for a lighting map.
#include "ui/principal/TMainFenetre.h"

#include <QListWidget>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "core/TFormHalvane.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "results/eclairage/TResultatCartographieEclairage.h"
#include "results/eclairage/TResultatSaisieCartographieEclairage.h"
#include "ui/architecture/TDefinitionArchitectureBatiment.h"
#include "ui/principal/EditionEntites.h"
#include "ui/principal/TListeSelection.h"

namespace {

// After the selected entities left the project: nothing selected, the views back to selection.
void FinirRetrait(TMainFenetre& fenetre) {
    fenetre.AnnulerSelection();
    if (CProjet* projet = fenetre.Projet()) projet->DeselectionnerTout();
    fenetre.SetModeVues(MODE_NORMAL);
    fenetre.RafraichirVues(false);
    fenetre.MettreAJourMenus();
}

}  // namespace

// --- Edition menu

void TMainFenetre::MenuEditionCouperClick(QObject*) {
    CSablier sablier;
    CouperSelection();
    FinirRetrait(*this);
}

void TMainFenetre::MenuEditionCopierClick(QObject*) {
    CSablier sablier;
    CopierSelection();
    RafraichirVues(false);
    MettreAJourMenus();
}

void TMainFenetre::MenuEditionCollerClick(QObject*) {
    if (!PressePapier) return;
    CPoint3D min, max;
    if (PressePapier->NeContientQueDesElementsPoses()) {
        // Placed elements are carried onto a plane the user picks.
        const bool interieur = PressePapier->EstInterieur();
        SetModeVues(interieur ? MODE_TRANSLATION_INTERIEURE : MODE_TRANSLATION_EXTERIEURE);
        PressePapier->GetBoiteEnglobante(min, max);
        DessinerBoiteCollage({min.x, min.y, min.z}, {max.x, max.y, max.z});
        if (interieur) AfficherReperesLocaux();
        MettreAJourMenus();
        return;
    }
    // Any other group is placed by its lowest corner, where the paste box starts.
    SetModeVues(MODE_COLLAGE);
    PressePapier->GetBoiteEnglobante(min, max);
    PressePapier->SetOrigine(min);
    DessinerBoiteCollage({min.x, min.y, min.z}, {max.x, max.y, max.z});
    RafraichirVues(false);
}

void TMainFenetre::MenuEditionSupprimerClick(QObject*) {
    if (Services().Message(Texte("MSG_QUES_061"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question,
                           MB_OKCANCEL) != IDOK)
        return;
    CSablier sablier;
    // Its result only tells whether the last entity was already gone: all are gone either way.
    m_Selection->RetirerDuProjet();
    FinirRetrait(*this);
}

void TMainFenetre::MenuEditionRedessinerToutClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    RafraichirVues(false);
}

// --- Placing entries

void TMainFenetre::EntrerModePlacement(ModeVue mode, bool reperes) {
    SetModeVues(mode);
    if (reperes) AfficherReperesLocaux();
}

void TMainFenetre::AfficherReperesLocaux() {
    if (CBatiment* batiment = m_Projet ? m_Projet->GetBatiment() : nullptr) batiment->AfficherReperesLocaux();
    RafraichirVues(false);
}

void TMainFenetre::MenuDefinitionArchitectureBatimentClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!m_Projet || m_Projet->GetBatiment()) return;   // a project holds one building at most
    {
        TDefinitionArchitectureBatiment choix(*this, this);
        Services().MontrerModal(choix);
    }
    if (!m_Projet->GetBatiment()) return;
    RafraichirVues(true);
    MettreAJourMenus();
}
void TMainFenetre::MenuDefinitionArchitectureEcransClick(QObject*) { EntrerModePlacement(MODE_ECRAN_INTERIEUR, false); }
void TMainFenetre::MenuDefinitionArchitectureSurfacesClick(QObject*) { EntrerModePlacement(MODE_SURFACE_INTERIEURE, true); }
void TMainFenetre::MenuDefinitionArchitectureVolumesClick(QObject*) { EntrerModePlacement(MODE_VOLUME_INTERIEUR, false); }
void TMainFenetre::MenuDefinitionArchitectureProfilesClick(QObject*) { EntrerModePlacement(MODE_PROFILE, true); }
void TMainFenetre::MenuDefinitionArchitectureFenetresClick(QObject*) { EntrerModePlacement(MODE_FENETRE, true); }
void TMainFenetre::MenuDefinitionArchitectureExterieureVolumesClick(QObject*) {
    EntrerModePlacement(MODE_VOLUME_EXTERIEUR, false);
}
void TMainFenetre::MenuDefinitionArchitectureExterieureEcransClick(QObject*) {
    EntrerModePlacement(MODE_ECRAN_EXTERIEUR, false);
}
void TMainFenetre::MenuDefinitionArchitectureExterieureSurfacesInclusesClick(QObject*) {
    EntrerModePlacement(MODE_SURFACE_EXTERIEURE, false);
}
void TMainFenetre::MenuDefinitionSourcesClick(QObject*) { EntrerModePlacement(MODE_SOURCE, false); }
void TMainFenetre::MenuDefinitionRecepteursClick(QObject*) { EntrerModePlacement(MODE_RECEPTEUR, false); }

// --- Entity picked in a view

void TMainFenetre::EditerEntite(CEntite* entite) {
    if (!entite || !m_Projet) return;
    int indice = -1;
    m_Projet->ChercherEntite(entite->GetCodeType(), entite->GetNumeroEntite(), &indice);
    // A refused entity ends the command at once.
    if (!EditerEntiteParType(*entite, indice, OuvreurEdition::Vue, this)) return;
    MettreAJourMenus();
}

// --- Lighting-map faces

int TMainFenetre::ChoisirLigne(const std::vector<std::string>& lignes) {
    TListeSelection liste(*this, this);
    liste.CartesCalculees = CartesCalculees;
    for (const std::string& ligne : lignes) liste.ListePlans->addItem(VersQ(ligne));
    if (Services().MontrerModal(liste) != mrOk) return -1;
    return liste.LigneChoisie;
}

int TMainFenetre::ChoisirFaceCarteEclairage(s_SelCartoEclairage& selection) {
    CEntite* entite = selection.EntiteChoisie;
    selection.EntiteCartographiee = entite;
    selection.Face = 0;
    if (!entite) return 2;
    const std::string prefixe = entite->GetNom() + " : ";
    // One line per face, each label given by `libelle`.
    auto lignes = [&prefixe](int nombre, void (*libelle)(int, std::string&)) {
        std::vector<std::string> resultat;
        for (int i = 0; i < nombre; ++i) {
            std::string texte;
            libelle(i, texte);
            resultat.push_back(prefixe + texte);
        }
        return resultat;
    };

    if (dynamic_cast<CSourceEclairage*>(entite)) {
        EditerEntite(entite);
        return 2;
    }
    if (auto* ecran = dynamic_cast<CPlanEcran*>(entite)) {
        // An entered map of a cylinder has one side: nothing to ask.
        if (!dynamic_cast<CPlanEcranCylindrique*>(ecran) || CartesCalculees) {
            const int choix = ChoisirLigne(lignes(2, LibelleFaceEcran));
            if (choix < 0) return 2;
            selection.Face = choix;
        }
    } else if (auto* volume = dynamic_cast<CGroupeVolume*>(entite)) {
        const int choix = ChoisirLigne(lignes(volume->NombreEntites(), LibelleFaceVolume));
        if (choix < 0) return 2;
        selection.EntiteCartographiee = volume->Face(choix);
        // The face number labels the map in the report; the map shows the face's side 0.
        selection.Face = choix;
    } else if (auto* profile = dynamic_cast<CGroupeProfile*>(entite)) {
        if (!CartesCalculees) {
            std::vector<std::string> facettes;
            for (int i = 0; i < profile->NombreEntites(); ++i) facettes.push_back(prefixe + std::to_string(i));
            const int choix = ChoisirLigne(facettes);
            if (choix < 0) return 2;
            selection.EntiteCartographiee = profile->Facette(choix);
        } else if (dynamic_cast<CGroupeProfileCercle*>(profile)) {
            const int choix = ChoisirLigne(lignes(2, LibelleFaceProfile));
            if (choix < 0) return 2;
            selection.Face = choix;
        }
    } else if (auto* puits = dynamic_cast<CGroupePuitsDeLumiere*>(entite)) {
        // Both sides of every wall, then of every glazed face: the members in their order.
        std::vector<std::string> faces;
        for (int j = 0; j < puits->NombreParois() + puits->NombreFacesVitrees(); ++j) {
            std::string interieure, exterieure;
            puits->LibelleFaceInterieure(j, interieure);
            puits->LibelleFaceExterieure(j, exterieure);
            faces.push_back(prefixe + interieure);
            faces.push_back(prefixe + exterieure);
        }
        const int choix = ChoisirLigne(faces);
        if (choix < 0) return 2;
        selection.Face = choix % 2;
        selection.EntiteCartographiee = puits->GetFace(choix / 2);
    }

    if (CartesCalculees) return 1;
    // Entered maps: the entry window on the plane picked, side 0 of a volume's face.
    const int cote = dynamic_cast<CGroupeVolume*>(entite) ? 0 : selection.Face;
    OuvrirSaisieCartographieEclairage(*this, this, selection.EntiteCartographiee, cote);
    return 2;
}

void TMainFenetre::AjouterSelectionCarteEclairage(const s_SelCartoEclairage& selection) {
    SelectionsCartesEclairage.push_back(selection);
}

void TMainFenetre::ViderSelectionsCartesEclairage() { SelectionsCartesEclairage.clear(); }

void TMainFenetre::OuvrirCarteEclairage() {
    if (SelectionsCartesEclairage.empty()) return;
    delete CarteEclairage;
    CarteEclairage = new TResultatCartographieEclairage(*this, this);
    Services().MontrerModal(*CarteEclairage);
    ViderSelectionsCartesEclairage();
    if (m_Projet) m_Projet->DeselectionnerTout();
    RafraichirVues(false);
}
