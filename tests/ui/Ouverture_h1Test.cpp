// The main window's own ways into the volume, screen and surface dialogs: Enter or a double-click
// in a view in a placing mode, and the edit of a picked entity or of a summary line; and the
// optical plane-type window those dialogs open while the main window holds loaded results.
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "cad/CadVue.h"
#include "core/CLangue.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatimentContour.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanEcranTrapezoidal.h"
#include "model/geometrie/CPlanEcranTriangulaire.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeVolume.h"
#include "platform/TexteQt.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "ui/architecture/TDefinitionArchitectureEcran.h"
#include "ui/architecture/TDefinitionArchitectureVolume.h"
#include "ui/architecture/TDefinitionEcranRectangle.h"
#include "ui/architecture/TDefinitionEcransEclairage.h"
#include "ui/architecture/TDefinitionSurfaceCercle.h"
#include "ui/architecture/TSelectionFaceVolume.h"
#include "ui/principal/EditionEntites.h"
#include "ui/principal/ModeVue.h"
#include "ui/principal/TDefinitionRepereLocal.h"
#include "ui/principal/TGraphique.h"
#include "FenetreAvecProjets.h"
#include "TypesAcoustiques.h"
#include "TypesOptiques.h"

namespace {

class Ouverture_h1Test : public FenetreAvecProjetsTest {
protected:
    // Saves the project and opens it in the main window, as the user would; no message left to
    // look at.
    bool Prendre(ProjetEssai& essai) {
        const std::string chemin = m_Dossier + "/essai.hvn";
        EXPECT_EQ(essai.Construire()->Sauver(chemin), 1);
        Ouvrir(chemin);
        m_Projet = Fenetre().Projet();
        Montres();
        return m_Projet != nullptr;
    }
    // The project with a building standing around the origin, from -demi to demi along x and y,
    // 4 high.
    static ProjetEssai& AuCentre(ProjetEssai& essai, double demi) {
        essai.Projet().SetBatiment(std::make_unique<CBatimentContour>(
            4.0, std::vector<CPoint2D>{{-demi, -demi}, {demi, -demi}, {demi, demi}, {-demi, demi}}));
        return essai;
    }
    CGroupeVolume* AjouterVolume(CPoint3D o) {
        CGroupeVolume* volume = VolumeBoite(o);
        EXPECT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(volume)), 1);
        return volume;
    }
    CPlanEcran* AjouterEcran(std::unique_ptr<CPlanEcran> ecran) {
        CPlanEcran* brut = ecran.get();
        EXPECT_EQ(m_Projet->AjouterEcran(std::move(ecran)), 1);
        return brut;
    }

    CProjet* m_Projet = nullptr;
};

// Enter in a volume-placing view opens the dialog on a new volume, exterior in mode 4, from the
// point the view entered.
TEST_F(Ouverture_h1Test, EntreeDansUneVueOuvreLeVolume) {
    ASSERT_TRUE(Prendre(ProjetEssai().Octaves().Boite(10, 5, 4)));
    Fenetre().CreerVues();
    for (ModeVue mode : {MODE_VOLUME_INTERIEUR, MODE_VOLUME_EXTERIEUR}) {
        SCOPED_TRACE(mode);
        Fenetre().SetModeVues(mode);
        PointSaisi = {3, 2, 0};
        struct {
            int indice = -2;
            std::string x;
            bool exterieur = false;
        } vu;
        Script().AjouterModal([&vu, this](QDialog& dialogue) {
            auto* d = dynamic_cast<TDefinitionArchitectureVolume*>(&dialogue);
            if (!d) return int(mrCancel);
            d->show();
            vu.indice = d->GetIndiceEdition();
            vu.x = DepuisQ(d->X->text());
            // An exterior volume is refused inside the building, an interior one accepted.
            for (QLineEdit* champ : {d->A, d->B, d->C}) champ->setText(QStringLiteral("1"));
            vu.exterieur = d->Valider(false) == -1 && Montres() == std::vector<std::string>{Texte("MSG_ERR_579")};
            d->close();
            Montres();
            return int(mrCancel);
        });
        if (mode == MODE_VOLUME_INTERIEUR) Script().AjouterReponse(IDYES);   // abandon the volume built
        Fenetre().VueDessus->FormKeyDown(kToucheEntree);
        EXPECT_EQ(vu.indice, -1);
        EXPECT_EQ(vu.x, "3");
        EXPECT_EQ(vu.exterieur, mode == MODE_VOLUME_EXTERIEUR);
        EXPECT_EQ(m_Projet->GetNbGroupes(), 0);
        PointSaisi = {};
    }
    Script().VerifierScriptEpuise();
}

// The edit of a picked volume and the summary editor open the dialog on it, unless a surface or
// a profile stands on one of its faces.
TEST_F(Ouverture_h1Test, EditionDUnVolumeOuSonRefus) {
    ASSERT_TRUE(Prendre(ProjetEssai().Octaves().Boite(10, 5, 4)));
    AjouterVolume({8, 4, 0});
    CGroupeVolume* volume = AjouterVolume({2, 1, 0});
    for (OuvreurEdition ouvreur : {OuvreurEdition::Vue, OuvreurEdition::Resume}) {
        int indice = -2;
        Script().AjouterModal([&indice](QDialog& dialogue) {
            if (auto* d = dynamic_cast<TDefinitionArchitectureVolume*>(&dialogue)) indice = d->GetIndiceEdition();
            return int(mrCancel);
        });
        if (ouvreur == OuvreurEdition::Vue) Fenetre().EditerEntite(volume);
        else EXPECT_TRUE(EditerEntiteParType(*volume, 1, ouvreur, &Fenetre()));
        EXPECT_EQ(indice, 1);
    }

    CGroupeProfileCercle* profile = CercleSur(volume->Face(FACE_VOLUME_DESSUS), {2, 1, 1}, {1, 0, 0}, {0, 1, 0});
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(profile)), 1);
    volume->Selectionner(-1);
    Fenetre().EditerEntite(volume);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_582")});
    EXPECT_FALSE(volume->EstSelectionne());
    EXPECT_FALSE(EditerEntiteParType(*volume, 1, OuvreurEdition::Resume, &Fenetre()));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_582")});

    // Removing the volume takes the profile with it.
    ASSERT_EQ(m_Projet->SupprimerGroupe(1), 1);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 1);
    EXPECT_EQ(m_Projet->ChercherEntite("grpc", 1), nullptr);
    Script().VerifierScriptEpuise();
}

// A double-click on a volume in a surface-placing view asks for the face, which becomes the
// plane of the frame picker.
TEST_F(Ouverture_h1Test, LaVueDemandeLaFaceDuVolumePointe) {
    ASSERT_TRUE(Prendre(ProjetEssai().Octaves().Boite(10, 5, 4)));
    CGroupeVolume* cube = AjouterVolume({2, 1, 0});
    m_Projet->Dessiner();
    Fenetre().CreerVues();
    Fenetre().InitialiserVues();
    TGraphique* dessus = Fenetre().VueDessus;
    dessus->Vue()->Redimensionner(400, 300);
    ASSERT_TRUE(dessus->Vue()->MontrerFenetre({-2, -2, 18, 13}));
    Fenetre().SetModeVues(MODE_SURFACE_INTERIEURE);

    const CPlan* planRepere = nullptr;
    Script().AjouterModal([cube](QDialog& dialogue) {
        auto* s = dynamic_cast<TSelectionFaceVolume*>(&dialogue);
        if (!s) return int(mrCancel);
        EXPECT_EQ(s->Volume, cube);
        s->show();
        s->ListePlans->setCurrentRow(FACE_VOLUME_DESSUS);
        s->ListePlansClick();
        s->ButtonOK->click();
        return s->ModalResult();
    });
    Script().AjouterModal([&planRepere](QDialog& dialogue) {
        if (auto* repere = dynamic_cast<TDefinitionRepereLocal*>(&dialogue))
            planRepere = dynamic_cast<const CPlan*>(repere->GetPlan());
        return int(mrCancel);
    });
    const CadPoint2D pixel = dessus->Vue()->ModeleVersPixel({2.5, 1, 1});
    dessus->FormDblClick(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(planRepere, cube->Face(FACE_VOLUME_DESSUS));
    Script().VerifierScriptEpuise();
    Fenetre().SetModeVues(MODE_NORMAL);
}

// In an acoustic project Enter in a screen-placing view goes to the rectangle's dialog, the
// chooser driven without being shown.
TEST_F(Ouverture_h1Test, LaVueOuvreLeRectangleSansMontrerLeChoix) {
    ASSERT_TRUE(Prendre(AuCentre(ProjetEssai().Octaves(), 5)));
    Fenetre().CreerVues();
    Fenetre().InitialiserVues();
    for (const bool exterieur : {false, true}) {
        SCOPED_TRACE(exterieur ? "exterieur" : "interieur");
        bool ouvert = false;
        Script().AjouterModal([&](QDialog& dialogue) {
            auto* d = qobject_cast<TDefinitionEcranRectangle*>(&dialogue);
            ouvert = d != nullptr;
            if (!d) return int(mrCancel);
            EXPECT_EQ(d->IndiceEdition(), -1);
            EXPECT_EQ(d->Exterieur(), exterieur);
            auto* choix = qobject_cast<TDefinitionArchitectureEcran*>(d->parentWidget());
            EXPECT_NE(choix, nullptr);
            if (choix) { EXPECT_FALSE(choix->isVisible()); }
            return int(mrCancel);
        });
        Fenetre().SetModeVues(exterieur ? MODE_ECRAN_EXTERIEUR : MODE_ECRAN_INTERIEUR);
        Fenetre().VueDessus->FormKeyDown(kToucheEntree);
        EXPECT_TRUE(ouvert);
        Fenetre().SetModeVues(MODE_NORMAL);
    }
    Script().VerifierScriptEpuise();
}

// A picked rectangular screen and its summary line open its dialog on it.
TEST_F(Ouverture_h1Test, LesEditeursOuvrentLEcranRectangulaire) {
    ASSERT_TRUE(Prendre(AuCentre(ProjetEssai().Octaves(), 5)));
    CProprieteAcoustique* p = AjouterTypeAcoustique(*m_Projet, "p");
    CPlanEcran* ecran = nullptr;
    for (const auto& points : {std::vector<CPoint3D>{{1, 1, 0}, {2, 1, 0}, {1, 1, 1}},
                               std::vector<CPoint3D>{{0, 0, 0}, {4, 0, 0}, {0, 0, 3}}}) {
        auto rectangle = std::make_unique<CPlanEcranRectangulaire>(points[0], points[1], points[2]);
        for (int face = 0; face < 2; ++face) rectangle->SetProprieteAcoustique(p, face);
        ecran = AjouterEcran(std::move(rectangle));
    }
    for (const OuvreurEdition ouvreur : {OuvreurEdition::Vue, OuvreurEdition::Resume}) {
        int indice = -9;
        Script().AjouterModal([&](QDialog& dialogue) {
            auto* d = qobject_cast<TDefinitionEcranRectangle*>(&dialogue);
            if (d) indice = d->IndiceEdition();
            return int(mrCancel);
        });
        if (ouvreur == OuvreurEdition::Vue) Fenetre().EditerEntite(ecran);
        else EXPECT_TRUE(EditerEntiteParType(*ecran, 1, ouvreur, &Fenetre()));
        EXPECT_EQ(indice, 1);
    }
    EXPECT_TRUE(Montres().empty());
    Script().VerifierScriptEpuise();
}

// A picked lighting screen and its summary line open the dialog of its shape on it.
TEST_F(Ouverture_h1Test, LesEditeursOuvrentChaqueEcranDEclairage) {
    ASSERT_TRUE(Prendre(AuCentre(ProjetEssai(DOMAINE_ECLAIRAGE).Eclairage(ECLAIRAGE_ARTIFICIEL), 10)));
    AjouterEcran(std::make_unique<CPlanEcranCylindrique>(CPoint3D{0, 0, 0}, CPoint3D{1, 0, 0}, CPoint3D{0, 0, 3}));
    AjouterEcran(std::make_unique<CPlanEcranCirculaire>(CPoint3D{5, 5, 1}, CPoint3D{6, 5, 1}, CPoint3D{5, 5, 2}));
    AjouterEcran(std::make_unique<CPlanEcranTrapezoidal>(CPoint3D{0, 0, 0}, CPoint3D{2, 0, 0}, CPoint3D{0, 0, 2},
                                                         CPoint3D{1, 0, 2}));
    AjouterEcran(std::make_unique<CPlanEcranTriangulaire>(CPoint3D{0, 0, 0}, CPoint3D{2, 0, 0}, CPoint3D{0, 0, 2}));
    const char* classes[] = {"TDefinitionEcranCylindre", "TDefinitionEcranCercle", "TDefinitionEcranTrapeze",
                             "TDefinitionEcranTriangle"};
    for (int i = 0; i < 4; ++i) {
        for (const OuvreurEdition ouvreur : {OuvreurEdition::Vue, OuvreurEdition::Resume}) {
            SCOPED_TRACE(classes[i]);
            std::string classe;
            int indice = -9;
            Script().AjouterModal([&](QDialog& dialogue) {
                classe = dialogue.metaObject()->className();
                if (auto* d = qobject_cast<TDialogueEcran*>(&dialogue)) indice = d->IndiceEdition();
                return int(mrCancel);
            });
            CPlanEcran* ecran = m_Projet->GetEcran(i);
            if (ouvreur == OuvreurEdition::Vue) Fenetre().EditerEntite(ecran);
            else EXPECT_TRUE(EditerEntiteParType(*ecran, i, ouvreur, &Fenetre()));
            EXPECT_EQ(classe, classes[i]);
            EXPECT_EQ(indice, i);
        }
    }
    EXPECT_TRUE(Montres().empty());
    Script().VerifierScriptEpuise();
}

// While the main window holds results, the optical window that a screen or a surface opens only
// shows the types: its OK cannot be pressed.
TEST_F(Ouverture_h1Test, AvecDesResultatsLaFenetreOptiqueMontreSeulement) {
    ASSERT_TRUE(Prendre(AuCentre(ProjetEssai(DOMAINE_ECLAIRAGE).Eclairage(ECLAIRAGE_ARTIFICIEL), 10)));
    CProprieteEclairage* o = AjouterMateriauOptique(*m_Projet);
    auto trapeze = std::make_unique<CPlanEcranTrapezoidal>(CPoint3D{0, 0, 0}, CPoint3D{2, 0, 0}, CPoint3D{0, 0, 2},
                                                           CPoint3D{1, 0, 2});
    for (int face = 0; face < 2; ++face) trapeze->SetProprieteEclairage(o, face);
    AjouterEcran(std::move(trapeze));
    Fenetre().ResultatsCharges = true;

    TDefinitionEcranTrapeze ecran(Fenetre(), &Fenetre());
    ecran.SetIndiceEdition(0);
    TDefinitionSurfaceCercle disque(Fenetre(), &Fenetre());
    disque.SetIndiceEdition(-1);
    for (TFormHalvane* dialogue : std::initializer_list<TFormHalvane*>{&ecran, &disque}) {
        SCOPED_TRACE(dialogue->objectName().toStdString());
        const CProjetInchange inchange(*m_Projet);
        dialogue->show();
        m_Harnais.Piloter(*dialogue);
        SRecuOptique recu;
        TypesOptiques(Script(), recu, {}, mrCancel);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        EXPECT_TRUE(recu.Montre);
        EXPECT_FALSE(recu.OkActif);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
        EXPECT_TRUE(inchange.Inchange());
    }
    Fenetre().ResultatsCharges = false;
    Script().VerifierScriptEpuise();
}

}  // namespace
