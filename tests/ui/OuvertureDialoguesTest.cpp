// The main window's own ways into the dialogs, acoustic, architectural and lighting: its menu
// entries, its views' Enter, double-click and paste box, the edit of a picked entity or of a
// summary line, and a launch from the calculation window that runs through the manager to the
// results. The dialogs themselves are tested on the test host; here only what needs the main
// window.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadBase.h"
#include "cad/CadVue.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "core/EtatCalcul.h"
#include "manager/CGestionnaireCalculs.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CLocalisation.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CBatimentContour.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CBatimentShed.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanEcranTrapezoidal.h"
#include "model/geometrie/CPlanEcranTriangulaire.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/FichiersTest.h"
#include "support/ConventionsFrancaisesEssai.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "support/VerrouTenuEssai.h"
#include "ui/acoustique/TCalculAcoustique.h"
#include "ui/acoustique/TDefinitionEmissionSonoreOctave.h"
#include "ui/acoustique/TDefinitionProprietesOctave.h"
#include "ui/acoustique/TDefinitionRecepteurAcoustique.h"
#include "ui/acoustique/TDefinitionSourceAcoustique.h"
#include "ui/acoustique/TDefinitionTypeCalculAcoustique.h"
#include "ui/acoustique/TDefinitionZoneEncombrement.h"
#include "ui/architecture/TDefinitionArchitectureBatiment.h"
#include "ui/architecture/TDefinitionArchitectureEcran.h"
#include "ui/architecture/TDefinitionArchitectureVolume.h"
#include "ui/architecture/TDefinitionBatimentCubique.h"
#include "ui/architecture/TDefinitionBatimentGeneral.h"
#include "ui/architecture/TDefinitionBatimentShed.h"
#include "ui/architecture/TDefinitionEcranRectangle.h"
#include "ui/architecture/TDefinitionEcransEclairage.h"
#include "ui/architecture/TDefinitionSurfaceCercle.h"
#include "ui/architecture/TSelectionFaceVolume.h"
#include "ui/commun/ListePlansProprietes.h"
#include "ui/commun/ModeVue.h"
#include "ui/commun/TDefinitionRepereLocal.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"
#include "ui/eclairage/TDefinitionArchitecturePuitsDeLumiere.h"
#include "ui/eclairage/TDefinitionFenetre.h"
#include "ui/eclairage/TDefinitionLocalisation.h"
#include "ui/eclairage/TDefinitionPuitsDeLumiereCheminee.h"
#include "ui/eclairage/TDefinitionRecepteurOptique.h"
#include "ui/eclairage/TDefinitionSourceOptique.h"
#include "ui/eclairage/TDefinitionVolumePhotometrique.h"
#include "ui/principal/EditionEntites.h"
#include "ui/principal/TDefinitionDuProjet.h"
#include "ui/principal/TEditionGroupe.h"
#include "ui/principal/TEditionResume.h"
#include "ui/principal/TGraphique.h"
#include "ui/principal/TPositionGroupe.h"
#include "DialoguesBatiment.h"
#include "FenetreAvecProjets.h"
#include "GroupesDuProjet.h"
#include "PilotageResume.h"
#include "ProjetEclairageOuvert.h"
#include "TypesAcoustiques.h"
#include "TypesOptiques.h"
#include "VerificationsDefinitionProjet.h"

// The main window's own ways into the volume, screen and surface dialogs: Enter or a double-click
// in a view in a placing mode, and the edit of a picked entity or of a summary line; and the
// optical plane-type window those dialogs open while the main window holds loaded results.
namespace {

class OuvertureVolumesEcransTest : public FenetreAvecProjetsTest {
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
TEST_F(OuvertureVolumesEcransTest, EntreeDansUneVueOuvreLeVolume) {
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
TEST_F(OuvertureVolumesEcransTest, EditionDUnVolumeOuSonRefus) {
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
TEST_F(OuvertureVolumesEcransTest, LaVueDemandeLaFaceDuVolumePointe) {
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
TEST_F(OuvertureVolumesEcransTest, LaVueOuvreLeRectangleSansMontrerLeChoix) {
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
TEST_F(OuvertureVolumesEcransTest, LesEditeursOuvrentLEcranRectangulaire) {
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
TEST_F(OuvertureVolumesEcransTest, LesEditeursOuvrentChaqueEcranDEclairage) {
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
TEST_F(OuvertureVolumesEcransTest, AvecDesResultatsLaFenetreOptiqueMontreSeulement) {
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

// The main window's building entry: it opens the building chooser, which opens the dialog of the
// shape picked and closes with its result; the building made is drawn and the entry disabled.
namespace {

class OuvertureBatimentTest : public FenetreAvecProjetsTest {
protected:
    // An acoustic octave-band project without a building, saved and opened in the main window as
    // the user would; no message left to look at.
    OuvertureBatimentTest() {
        const std::string chemin = m_Dossier + "/batiment.hvn";
        EXPECT_EQ(ProjetEssai().Octaves().Construire()->Sauver(chemin), 1);
        Ouvrir(chemin);
        m_Projet = Fenetre().Projet();
        Montres();
    }

    // The chooser, when it comes, picks the shape and presses OK; `resultat` gets its result.
    void ChoisirForme(QRadioButton* TDefinitionArchitectureBatiment::*forme, int* resultat = nullptr) {
        Script().AjouterModal([forme, resultat](QDialog& dialogue) {
            auto* choix = qobject_cast<TDefinitionArchitectureBatiment*>(&dialogue);
            if (!choix) return int(mrCancel);
            choix->show();
            EXPECT_TRUE(choix->Type1->isChecked()) << "the box comes first";
            EXPECT_TRUE((choix->*forme)->isEnabled());
            (choix->*forme)->setChecked(true);
            choix->ButtonOK->click();
            if (resultat) *resultat = choix->result();
            return choix->result();
        });
    }
    // The shape dialog T, when it comes, is filled by `remplir`, given the types (`n` planes of
    // p) and closed with OK.
    template <class T, class Remplir>
    void Construire(Remplir remplir, int n, CProprieteAcoustique* p) {
        Script().AjouterModal([this, remplir, n, p](QDialog& dialogue) {
            auto* d = qobject_cast<T*>(&dialogue);
            if (!d) return int(mrCancel);
            d->show();
            m_Harnais.Piloter(*d);
            remplir(*d);
            TypesAcoustiques(Script(), m_Recu, std::vector<CProprieteAcoustique*>(n, p));
            m_Harnais.Cliquer("ButtonTypeDePlan");
            m_Harnais.Cliquer("ButtonOK");
            return d->result();
        });
    }
    void Saisir(std::initializer_list<std::pair<const char*, const char*>> champs) {
        for (const auto& [nom, texte] : champs) m_Harnais.Saisir(nom, texte);
    }
    // A 10 x 5 m rectangle, 3 m high, in the contour dialog.
    void SaisirContour(TDefinitionBatimentGeneral& d) {
        const char* lignes[][2] = {{"0", "0"}, {"10", "0"}, {"10", "5"}, {"0", "5"}};
        d.GrilleCoord->setRowCount(5);
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 2; ++c) d.GrilleCoord->setItem(i + 1, c, new QTableWidgetItem(QString::fromLatin1(lignes[i][c])));
        Saisir({{"H", "3"}});
    }
    void VerifierPlansDessines() const {
        const CBatiment* batiment = m_Projet->GetBatiment();
        ASSERT_NE(batiment, nullptr);
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            EXPECT_NE(batiment->GetPlanDuLocal(i)->GetEntiteDessin(), kCadAucun) << "room plane " << i << " is drawn";
    }

    CProjet* m_Projet = nullptr;
    SRecuTypes m_Recu;
};

TEST_F(OuvertureBatimentTest, LeMenuConstruitLeBatimentParLeChoixDeForme) {
    CProprieteAcoustique* p = AjouterTypeAcoustique(*m_Projet, "p");
    ASSERT_TRUE(Fenetre().MenuDefinitionArchitectureBatiment->isEnabled());
    int choixVu = -1;
    ChoisirForme(&TDefinitionArchitectureBatiment::Type1, &choixVu);
    Construire<TDefinitionBatimentCubique>([this](auto&) { Saisir({{"A", "10"}, {"B", "5"}, {"C", "4"}}); }, 6, p);
    Fenetre().MenuDefinitionArchitectureBatiment->trigger();
    EXPECT_EQ(choixVu, mrOk);
    ASSERT_NE(m_Projet->GetBatiment(), nullptr);
    EXPECT_EQ(ProprietesDesPlans(*m_Projet), std::vector<CProprieteAcoustique*>(6, p));
    VerifierPlansDessines();
    EXPECT_FALSE(Fenetre().MenuDefinitionArchitectureBatiment->isEnabled());
    EXPECT_TRUE(Montres().empty());
    Script().VerifierScriptEpuise();
}

// Cancelling the building dialog closes the chooser with it, and leaves no building.
TEST_F(OuvertureBatimentTest, AnnulerLaFormeFermeLeChoixSansBatiment) {
    int resultatChoix = -1;
    ChoisirForme(&TDefinitionArchitectureBatiment::Type1, &resultatChoix);
    Script().AjouterModal([](QDialog& dialogue) {
        dialogue.show();
        dialogue.findChild<QPushButton*>(QStringLiteral("ButtonAnnuler"))->click();
        return dialogue.result();
    });
    Fenetre().MenuDefinitionArchitectureBatiment->trigger();
    EXPECT_EQ(resultatChoix, mrCancel);
    EXPECT_EQ(m_Projet->GetBatiment(), nullptr);
    Script().VerifierScriptEpuise();
}

// The building's volume used to show only once a saved project was opened again: it now follows
// the building each shape's dialog builds, shows while that dialog builds and drops one, and goes
// with a project that has no building.
TEST_F(OuvertureBatimentTest, LeVolumeSuitLeBatiment) {
    const CConventionsFrancaisesEssai francais;
    const std::string chemin = Fenetre().NomFichier;
    const auto volume = [this] { return DepuisQ(Fenetre().VolumeDuBatiment->text()); };
    struct Cas {
        const char* nom;
        std::function<void(CProprieteAcoustique*)> construire;
        const char* attendu;   // null: the building's own volume, for the shed's sloping roofs
    };
    const Cas cas[] = {
        {"boite", [this](CProprieteAcoustique* p) {
             ChoisirForme(&TDefinitionArchitectureBatiment::Type1);
             Construire<TDefinitionBatimentCubique>([this](auto&) { Saisir({{"A", "12,5"}, {"B", "8"}, {"C", "4,5"}}); }, 6, p);
         }, "450,00"},
        {"shed", [this](CProprieteAcoustique* p) {
             ChoisirForme(&TDefinitionArchitectureBatiment::Type2);
             Construire<TDefinitionBatimentShed>(
                 [this](auto&) { Saisir({{"A", "20"}, {"B", "30"}, {"C", "4"}, {"H", "2"}, {"I", "0,5"}, {"N", "1"}}); }, 7, p);
         }, nullptr},
        {"contour", [this](CProprieteAcoustique* p) {
             ChoisirForme(&TDefinitionArchitectureBatiment::Type3);
             Construire<TDefinitionBatimentGeneral>([this](TDefinitionBatimentGeneral& d) { SaisirContour(d); }, 6, p);
         }, "150,00"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The project without a building, opened again over the last one's.
        if (m_Projet) m_Projet->SetModifie(false);
        Ouvrir(chemin);
        m_Projet = Fenetre().Projet();
        ASSERT_NE(m_Projet, nullptr);
        EXPECT_EQ(volume(), "");
        c.construire(AjouterTypeAcoustique(*m_Projet, "p"));
        Fenetre().MenuDefinitionArchitectureBatiment->trigger();
        Script().VerifierScriptEpuise();
        ASSERT_NE(m_Projet->GetBatiment(), nullptr);
        EXPECT_EQ(volume(), c.attendu ? std::string(c.attendu) : FloatToStrF(m_Projet->GetBatiment()->CalculerVolume(), ffFixed, 10, 2));
        EXPECT_NE(volume(), "");
    }

    // A new project has no building.
    m_Projet->SetModifie(false);
    Fenetre().FileNew();
    EXPECT_EQ(volume(), "");

    // While the box's dialog is open, each build shows its volume and a dropped building none.
    Ouvrir(chemin);
    m_Projet = Fenetre().Projet();
    ASSERT_NE(m_Projet, nullptr);
    CProprieteAcoustique* p = AjouterTypeAcoustique(*m_Projet, "p");
    std::vector<std::string> vus;
    ChoisirForme(&TDefinitionArchitectureBatiment::Type1);
    Script().AjouterModal([&](QDialog& dialogue) {
        dialogue.show();
        m_Harnais.Piloter(dialogue);
        for (const char* a : {"10", "12,5"}) {
            Saisir({{"A", a}, {"B", "8"}, {"C", "4,5"}});
            TypesAcoustiques(Script(), m_Recu, std::vector<CProprieteAcoustique*>(6, p));
            m_Harnais.Cliquer("ButtonTypeDePlan");
            vus.push_back(volume());
        }
        Script().AjouterReponse(IDYES);
        m_Harnais.Cliquer("ButtonAnnuler");
        vus.push_back(volume());
        return dialogue.result();
    });
    Fenetre().MenuDefinitionArchitectureBatiment->trigger();
    EXPECT_EQ(vus, (std::vector<std::string>{"360,00", "450,00", ""}));
    EXPECT_EQ(m_Projet->GetBatiment(), nullptr);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_004")});
    Script().VerifierScriptEpuise();
}

TEST_F(OuvertureBatimentTest, LeChoixDeFormeOuvreLeShed) {
    CProprieteAcoustique* p = AjouterTypeAcoustique(*m_Projet, "p");
    ChoisirForme(&TDefinitionArchitectureBatiment::Type2);
    Construire<TDefinitionBatimentShed>(
        [this](auto&) { Saisir({{"A", "20"}, {"B", "30"}, {"C", "4"}, {"H", "2"}, {"I", "0.5"}, {"N", "1"}}); }, 7, p);
    Fenetre().MenuDefinitionArchitectureBatiment->trigger();
    ASSERT_NE(dynamic_cast<const CBatimentShed*>(m_Projet->GetBatiment()), nullptr);
    EXPECT_EQ(ProprietesDesPlans(*m_Projet), std::vector<CProprieteAcoustique*>(7, p));
    Script().VerifierScriptEpuise();
}

TEST_F(OuvertureBatimentTest, LeChoixDeFormeOuvreLeContour) {
    CProprieteAcoustique* p = AjouterTypeAcoustique(*m_Projet, "p");
    ChoisirForme(&TDefinitionArchitectureBatiment::Type3);
    Construire<TDefinitionBatimentGeneral>([this](TDefinitionBatimentGeneral& d) { SaisirContour(d); }, 6, p);
    Fenetre().MenuDefinitionArchitectureBatiment->trigger();
    std::vector<CPoint2D> contour;
    if (const auto* b = dynamic_cast<const CBatimentContour*>(m_Projet->GetBatiment())) b->GetContour(contour);
    std::vector<std::pair<double, double>> points;
    for (const CPoint2D& point : contour) points.emplace_back(point.x, point.y);
    EXPECT_EQ(points, (std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 5}, {0, 5}}));
    EXPECT_EQ(ProprietesDesPlans(*m_Projet), std::vector<CProprieteAcoustique*>(6, p));
    VerifierPlansDessines();
    EXPECT_TRUE(Montres().empty());
    Script().VerifierScriptEpuise();
}

}  // namespace

// The main window opens the source, receiver, case and decay-zone windows on their index from its
// menu, its views' Enter, an entity picked in a view and the summary editor; and a launch from the
// calculation window on the main window runs through the manager to the results.
namespace {

class OuvertureSourcesRecepteursTest : public FenetreAvecProjetsTest {
protected:
    ~OuvertureSourcesRecepteursTest() override {
        // The views' entered point and marker are the process's.
        PointSaisi = {};
        Marqueur = kCadAucun;
    }

    // The built project, of that calculation type, saved and opened in the main window.
    CProjet& OuvrirProjet(ProjetEssai& essai, TypeCalcul type = CALCUL_PROPAGATION) {
        essai.Projet().SetTypeCalculAcoustique(type);
        const std::string chemin = m_Dossier + "/essai" + std::to_string(++m_Numero) + ".hvn";
        EXPECT_TRUE(EcrireFichierTest(chemin, OctetsProjet(essai.Projet())));
        Ouvrir(chemin);
        Montres();
        return *Fenetre().Projet();
    }

    int m_Numero = 0;

    // What the next modal show was given: the window's class, its index and its owner.
    struct SOuverture {
        std::string Classe;
        int Indice = -99;
        QWidget* Proprietaire = nullptr;
    };
    void Attendre(SOuverture& ouverture) {
        ouverture = {};
        Script().AjouterModal([&ouverture](QDialog& d) {
            ouverture.Proprietaire = d.parentWidget();
            ouverture.Classe = d.metaObject()->className();
            if (auto* s = qobject_cast<TDefinitionSourceAcoustique*>(&d)) ouverture.Indice = s->GetIndiceEdition();
            if (auto* r = qobject_cast<TDefinitionRecepteurAcoustique*>(&d)) ouverture.Indice = r->GetIndiceEdition();
            if (auto* c = qobject_cast<TDefinitionTypeCalculAcoustique*>(&d)) ouverture.Indice = c->GetIndiceEdition();
            return int(mrCancel);
        });
    }
};

// The views' Enter in the source and receiver modes, and the edit of a source or a cell from the
// summary or the views, open the windows with their index.
TEST_F(OuvertureSourcesRecepteursTest, LesOuvreursDesSourcesEtRecepteursDonnentLeurIndice) {
    ProjetEssai essai;
    essai.Octaves().Boite().TypesSource(2).Source(1, {4, 1, 1}, "pompe").Source(1, {5, 1, 1}, "moteur");
    auto cellule = std::make_unique<CCelluleAcoustique>();
    cellule->SetCentre(2, 2, 1);
    ASSERT_EQ(essai.Projet().AjouterCelluleAcoustique(std::move(cellule)), 1);
    CProjet& projet = OuvrirProjet(essai);
    ASSERT_EQ(projet.GetNbSourcesAcoustiques(), 2);

    SOuverture o;
    Attendre(o);
    Fenetre().MenuDefinitionSourcesClick(nullptr);
    Fenetre().VueDessus->FormKeyDown(kToucheEntree);
    EXPECT_EQ(o.Classe, "TDefinitionSourceAcoustique");
    EXPECT_EQ(o.Indice, -2);
    EXPECT_EQ(o.Proprietaire, Fenetre().VueDessus);
    EXPECT_EQ(Fenetre().VueDessus->Mode, MODE_SOURCE);   // cancelled: the mode stays for another try

    Attendre(o);
    Fenetre().MenuDefinitionRecepteursClick(nullptr);
    Fenetre().VueFace->FormKeyDown(kToucheEntree);
    EXPECT_EQ(o.Classe, "TDefinitionRecepteurAcoustique");
    EXPECT_EQ(o.Indice, -1);

    projet.GetSourceAcoustique(1)->Selectionner(-1);
    Attendre(o);
    Fenetre().EditerEntite(projet.GetSourceAcoustique(1));
    EXPECT_EQ(o.Classe, "TDefinitionSourceAcoustique");
    EXPECT_EQ(o.Indice, 1);
    EXPECT_EQ(o.Proprietaire, &Fenetre());

    Attendre(o);
    EXPECT_TRUE(EditerEntiteParType(*projet.GetCelluleAcoustique(0), 0, OuvreurEdition::Resume, &Fenetre()));
    EXPECT_EQ(o.Classe, "TDefinitionRecepteurAcoustique");
    EXPECT_EQ(o.Indice, 0);
    Attendre(o);
    EXPECT_TRUE(EditerEntiteParType(*projet.GetSourceAcoustique(0), 0, OuvreurEdition::Resume, &Fenetre()));
    EXPECT_EQ(o.Indice, 0);
    EXPECT_TRUE(Montres().empty());
}

// The menu opens the window of the current type (none for Propagation); a case picked in a view
// opens its window on its index, and a Cancel leaves it deselected.
TEST_F(OuvertureSourcesRecepteursTest, LeMenuEtLEditionOuvrentLaFenetreDuType) {
    SOuverture o;
    OuvrirProjet(ProjetEssai().Octaves().Boite(), CALCUL_TR);
    Attendre(o);
    Fenetre().MenuDefinitionTypeCalculClick();
    EXPECT_EQ(o.Classe, "TDefinitionTypeCalculAcoustique");
    EXPECT_EQ(o.Indice, -2);

    OuvrirProjet(ProjetEssai().Octaves().Boite(), CALCUL_DL2);
    Attendre(o);
    Fenetre().MenuDefinitionTypeCalculClick();
    EXPECT_EQ(o.Classe, "TDefinitionZoneDeDecroissance");

    // An unscripted show would fail the test.
    OuvrirProjet(ProjetEssai().Octaves().Boite(), CALCUL_PROPAGATION);
    Fenetre().MenuDefinitionTypeCalculClick();

    ProjetEssai essai;
    essai.Octaves().Boite();
    for (double x : {3.0, 4.0}) {
        auto cas = std::make_unique<CTypeCalculAcoustiqueDN>();
        cas->SetPosition(2, 2, 1.5);
        CCellulesAcoustiques cellules;
        cellules.push_back(std::make_unique<CCelluleAcoustique>());
        cellules.back()->SetCentre(x, 2, 1.2);
        cas->SetCellules(std::move(cellules));
        ASSERT_EQ(essai.Projet().AjouterCalculDN(std::move(cas)), 1);
    }
    CProjet& projet = OuvrirProjet(essai, CALCUL_DN);
    ASSERT_EQ(projet.GetNbCalculsDN(), 2);
    CTypeCalculAcoustiqueDN* second = projet.GetCalculDN(1);
    second->Selectionner(-1);
    Attendre(o);
    Fenetre().EditerEntite(second);
    EXPECT_EQ(o.Classe, "TDefinitionTypeCalculAcoustique");
    EXPECT_EQ(o.Indice, 1);
    EXPECT_FALSE(second->EstSelectionne());
    Script().VerifierScriptEpuise();
}

// From the window to the results: the launch queued, the manager's scan starting the built engine,
// the type label telling the run, and the result menus open once it ends.
class OuvertureLancementTest : public FenetreAvecProjetsTest {
protected:
    OuvertureLancementTest() : FenetreAvecProjetsTest({.Moteurs = true, .Parametres = true}) {}
};

TEST_F(OuvertureLancementTest, LeCalculLanceTourneEtOuvreSesResultats) {
    namespace fs = std::filesystem;
    const std::string chemin = m_Dossier + "/atelier.hvn";
    fs::copy_file(kAtelier, chemin);
    Ouvrir(chemin);
    ASSERT_NE(Fenetre().Projet(), nullptr);
    Montres();
    CVerrouTenuEssai gestionnaire(CheminVerrouGestionnaire());   // the running manager, told by the window
    TCalculAcoustique dialogue(Fenetre(), &Fenetre());
    dialogue.FormShow();
    // A short run: few rays and reflections for every source.
    dialogue.ListeSourceAcoustique->selectAll();
    dialogue.EditNbRayons->Edit->setText("1000");
    dialogue.ButtonAppliquerClick();
    dialogue.EditNbReflexions->Edit->setText("10");
    // The changed settings are saved under the project's own name.
    if (dialogue.ParametresModifies()) Script().AjouterFichier(Fenetre().NomFichier);
    dialogue.ButtonOKClick();
    ASSERT_EQ(dialogue.ModalResult(), mrOk);
    ASSERT_EQ(Montres(), std::vector<std::string>{});

    const std::string base = Fenetre().GetBaseCalcul(CALCUL_PROPAGATION);
    const std::string libelle = Texte("LIB_Propagation");
    const std::string enCours = libelle + " / " + Texte("LIB_CalculEnCours");
    CGestionnaireCalculs calculs;
    EXPECT_TRUE(calculs.Scruter(1)) << "the window's signal";
    ASSERT_EQ(calculs.Lignes().size(), 1u);
    EXPECT_EQ(calculs.Lignes()[0].Chemin, base);
    EXPECT_FALSE(fs::exists(m_Harnais.Solveur() + "/liste_calculs_0.txt")) << "imported and deleted";

    // Whenever the run was under way before and after the status timer, the label said so. A
    // loaded machine may let the engine end before the first look: that run tells nothing of it.
    int contredits = 0;
    for (int essai = 0; essai < 60000; ++essai) {
        const CodeEtatCalcul avant = EtatCalcul(base);
        if (avant != ETAT_EN_ATTENTE && avant != ETAT_EN_COURS) break;
        Fenetre().TimerMenuResultatsAcoustiqueTimer();
        const bool dit = DepuisQ(Fenetre().LabelTypeCalcul->text()) == enCours;
        if (avant == ETAT_EN_COURS && EtatCalcul(base) == ETAT_EN_COURS && !dit) ++contredits;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    calculs.Scruter(1);
    ASSERT_EQ(EtatCalcul(base), ETAT_TERMINE) << LireFichierTest(base + ".err");
    EXPECT_EQ(calculs.Lignes()[0].Etat, kEtatOK);
    EXPECT_EQ(contredits, 0);

    Fenetre().TimerMenuResultatsAcoustiqueTimer();
    EXPECT_EQ(DepuisQ(Fenetre().LabelTypeCalcul->text()), libelle);
    EXPECT_TRUE(Fenetre().MenuResultatTableauxNiveaux->isEnabled());
    EXPECT_TRUE(Fenetre().MenuResultatVisualiser->isEnabled());
    ASSERT_EQ(Fenetre().ChargerResultats(false), 1);
    EXPECT_TRUE(Fenetre().ResultatsCharges);
    const CProjet& projet = *Fenetre().Projet();
    ASSERT_GT(projet.GetNbCellulesAcoustiques(), 0);
    EXPECT_FALSE(projet.GetCelluleAcoustique(0)->GetNiveaux().empty());
    EXPECT_EQ(Montres(), std::vector<std::string>{});
}

}  // namespace

// The main window's own entries that open the acoustic property, emission, background-noise,
// atmospheric-absorption and fitting-zone dialogs, and the editing openers of the views and the
// summary editor: each opens the window of the project's analysis, in the mode of its entry, and
// a fitting grid reaches the project only when it changed.
namespace {

class OuvertureProprietesEmissionsTest : public FenetreAvecProjetsTest {
protected:
    // The project built by `projet`, saved and opened through the menu as the user would.
    CProjet& Projet(ProjetEssai& projet) {
        const std::string chemin = m_Dossier + "/projet" + std::to_string(++m_Projets) + ".hvn";
        {
            const std::unique_ptr<CProjet> construit = projet.Construire();
            const CProjetCourantGarde garde(construit.get());
            EXPECT_EQ(construit->Sauver(chemin), 1);
        }
        Ouvrir(chemin);
        CProjet* ouvert = Fenetre().Projet();
        EXPECT_NE(ouvert, nullptr) << chemin;
        Montres();
        return *ouvert;
    }
    CProjet& Projet(ProjetEssai&& projet) { return Projet(projet); }

    // Scripts the next modal show: the window's class name goes to `ouverte`, closed with Cancel.
    void NoterOuverture(std::string& ouverte) {
        Script().AjouterModal([&ouverte](QDialog& dialogue) {
            ouverte = dialogue.metaObject()->className();
            return int(mrCancel);
        });
    }

    int m_Projets = 0;
};

TEST_F(OuvertureProprietesEmissionsTest, LesOuvreursDesProprietesDonnentLeMode) {
    CProjet& projet = Projet(ProjetEssai().Octaves().Boite());
    auto propriete = std::make_unique<CProprieteAcoustique>();
    propriete->SetNumero(1);
    CProprieteAcoustique* a = propriete.get();
    ASSERT_EQ(projet.AjouterProprieteAcoustique(std::move(propriete)), 1);
    struct Vu {
        int type = -99;
        bool geometrie = true;
        int lignes = -1;
    };
    auto etape = [this](Vu& vu) {
        Script().AjouterModal([&vu](QDialog& dialogue) {
            auto* d = qobject_cast<TDefinitionProprietesOctave*>(&dialogue);
            if (!d) {
                ADD_FAILURE() << "not the octave window";
                return int(QDialog::Rejected);
            }
            d->show();
            vu = {d->GetTypeDePlanEdite(), d->DepuisGeometrie, d->ListePlans->count()};
            d->ButtonAnnuler->click();
            return d->result();
        });
    };
    Vu menu, creation, edition;
    etape(menu);
    Fenetre().MenuDefinitionProprietes->trigger();
    EXPECT_EQ(menu.type, kChoixPropriete);
    EXPECT_FALSE(menu.geometrie);
    EXPECT_EQ(menu.lignes, static_cast<int>(LignesPlansDuProjet(projet).size()));
    etape(creation);
    OuvrirCreationProprieteAcoustique(&Fenetre());
    EXPECT_EQ(creation.type, kCreationPropriete);
    EXPECT_EQ(creation.lignes, 0);
    etape(edition);
    EXPECT_TRUE(EditerEntiteParType(*a, 0, OuvreurEdition::Resume, &Fenetre()));
    EXPECT_EQ(edition.type, 0);
    Script().VerifierScriptEpuise();
}

// The Definition menu's emission entry: the type is chosen in the window, not from the source window.
TEST_F(OuvertureProprietesEmissionsTest, LeMenuDeLEmissionLaisseChoisirLeType) {
    Projet(ProjetEssai().Octaves().Boite());
    Script().AjouterModal([](QDialog& fenetre) {
        auto& d = dynamic_cast<TDefinitionEmissionSonoreOctave&>(fenetre);
        EXPECT_FALSE(d.DepuisSource);
        EXPECT_EQ(d.GetIndiceEdition(), kChoixTypeSource);
        return int(mrCancel);
    });
    Fenetre().MenuDefinitionEmissionSonoreClick();
    Script().VerifierScriptEpuise();
}

// The Definition menu's entries open the window of the project's analysis.
TEST_F(OuvertureProprietesEmissionsTest, LesEntreesDuMenuOuvrentLesFenetresDuBruitEtDeLAbsorption) {
    struct Cas {
        int nbCas;
        QAction* TMainFenetre::*entree;
        const char* classe;
    };
    const Cas cas[] = {
        {0, &TMainFenetre::MenuDefinitionBruitDeFond, "TDefinitionBruitDeFondOctave"},
        {3, &TMainFenetre::MenuDefinitionBruitDeFond, "TDefinitionBruitDeFondCas"},
        {0, &TMainFenetre::MenuDefinitionAbsorptionAtmospherique, "TDefinitionAbsorptionAtmospherique"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.classe);
        ProjetEssai projet;
        if (c.nbCas > 0)
            projet.Cas(c.nbCas);
        else
            projet.Octaves();
        Projet(projet.Boite());
        std::string ouverte;
        NoterOuverture(ouverte);
        QAction* action = Fenetre().*c.entree;
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(ouverte, c.classe);
        Script().VerifierScriptEpuise();
    }
}

// The fitting grid: the menu and the views' opener edit a copy of the project's grid, which the
// project takes only when it changed; without a building neither opens anything.
TEST_F(OuvertureProprietesEmissionsTest, LesOuvreursDeLEncombrementDonnentLaGrilleAuProjet) {
    // Two zones along x, both defined.
    auto grilleDefinie = [](const CProjet& projet) {
        auto g = std::make_unique<CEncombrementAcoustique>(projet.GetNbCas());
        g->SetNbZonesX(2);
        g->SetNbZonesY(1);
        g->SetNbZonesZ(1);
        g->GetMatrice() = CMatrice3DProprietesZones(2, 1, 1, projet.GetNbCas());
        g->SetLimiteX(0, 5);
        g->SetLimiteX(1, 10);
        g->SetLimiteY(0, 5);
        g->SetLimiteZ(0, 4);
        for (int i = 0; i < 2; ++i) {
            CProprietesZone& zone = g->GetMatrice().GetZone(i, 0, 0);
            zone.SetDefinie(true);
            zone.SetFrequenceDiffusion(100);
            for (int v = 0; v < zone.GetNbValeurs(); ++v) zone.SetAbsorption(v, 0.5);
        }
        return g;
    };
    CProjet& projet = Projet(ProjetEssai().Octaves().Boite(10, 5, 4));
    projet.SetEncombrement(grilleDefinie(projet));
    projet.SetModifie(false);

    // The menu: the first plane moved, the project takes the new grid.
    Script().AjouterModal([](QDialog& q) {
        auto& d = dynamic_cast<TDefinitionZoneEncombrement&>(q);
        EXPECT_NE(d.Encombrement, nullptr);
        d.show();
        d.GridX->setCurrentCell(1, 0);
        d.GridX->item(1, 0)->setText(QStringLiteral("4"));
        d.ButtonOKClick();
        const int r = d.ModalResult();
        d.close();
        return r;
    });
    Fenetre().MenuDefinitionEncombrementClick();
    ASSERT_NE(projet.GetEncombrement(), nullptr);
    EXPECT_EQ(projet.GetEncombrement()->GetLimitesX(), (std::vector<double>{4, 10}));
    EXPECT_TRUE(projet.EstModifie());

    // Unchanged: OK closes with Cancel and the project stays unmarked, from either opener.
    projet.SetModifie(false);
    const CEncombrementAcoustique* grille = projet.GetEncombrement();
    for (int ouvreur = 0; ouvreur < 2; ++ouvreur) {
        SCOPED_TRACE(ouvreur);
        int resultat = -1;
        Script().AjouterModal([&resultat](QDialog& q) {
            auto& d = dynamic_cast<TDefinitionZoneEncombrement&>(q);
            EXPECT_NE(d.Encombrement, nullptr);
            d.show();
            d.ButtonOKClick();
            resultat = d.ModalResult();
            d.close();
            return resultat;
        });
        if (ouvreur == 0)
            Fenetre().MenuDefinitionEncombrementClick();
        else
            EditerEntiteParType(*projet.GetEncombrement(), 0, OuvreurEdition::Vue, &Fenetre());
        EXPECT_EQ(resultat, mrCancel);
        EXPECT_EQ(projet.GetEncombrement(), grille);
        EXPECT_FALSE(projet.EstModifie());
    }

    // Without a building nothing opens.
    CProjet& sansBatiment = Projet(ProjetEssai().Octaves());
    sansBatiment.SetEncombrement(grilleDefinie(sansBatiment));
    sansBatiment.SetModifie(false);
    Fenetre().MenuDefinitionEncombrementClick();
    EditerEntiteParType(*sansBatiment.GetEncombrement(), 0, OuvreurEdition::Vue, &Fenetre());
    EXPECT_FALSE(sansBatiment.EstModifie());
    Script().VerifierScriptEpuise();
}

}  // namespace

// The main window's own handlers that open the dialogs of the project definition, the optical
// properties, the groups and the summary: the menu entries, the paste from a view and the edit of
// an entity from the summary editor, driven through a main window that is never shown.
namespace {

const std::string kBureauH5 = std::string(HALVANE_SOURCES) + "/samples/bureau.hvn";

// The project definition from its menu.
class OuvertureDefinitionProjetTest : public FenetreAvecProjetsTest, protected CVerificationsDefinitionProjet {
protected:
    // A copy of the workshop sample, opened through the menu.
    CProjet& OuvrirAtelier() {
        const std::string chemin = m_Dossier + "/atelier.hvn";
        std::filesystem::copy_file(kAtelier, chemin, std::filesystem::copy_options::overwrite_existing);
        Ouvrir(chemin);
        EXPECT_NE(Fenetre().Projet(), nullptr);
        Montres();
        return *Fenetre().Projet();
    }
    CProjet& NouveauProjet() {
        Fenetre().FileNew(Fenetre().MenuFichierNouveau);
        EXPECT_NE(Fenetre().Projet(), nullptr);
        Montres();
        return *Fenetre().Projet();
    }
    // The window opened from the menu; `etape` acts on it once shown and a window it leaves open
    // is cancelled. The window's result.
    int ParLeMenu(const std::function<void(TDefinitionDuProjet&)>& etape) {
        int resultat = -1;
        Script().AjouterModal([&](QDialog& d) {
            auto* fenetre = dynamic_cast<TDefinitionDuProjet*>(&d);
            EXPECT_NE(fenetre, nullptr);
            if (!fenetre) return int(QDialog::Rejected);
            fenetre->show();
            m_Harnais.Piloter(*fenetre);
            etape(*fenetre);
            if (fenetre->isVisible()) fenetre->ButtonAnnuler->click();
            resultat = fenetre->result();
            return resultat;
        });
        Fenetre().MenuDefinitionProjet->trigger();
        return resultat;
    }
    // The texts shown, with a check that each question is a Yes/No warning.
    std::vector<std::string> Questions() {
        VerifierQuestions(Messages(), m_Harnais.DepartMontres());
        return Montres();
    }
};

TEST_F(OuvertureDefinitionProjetTest, UnNouveauProjetDevientAcoustiqueSansQuestion) {
    CProjet& projet = NouveauProjet();
    ASSERT_EQ(projet.GetDomaine(), DOMAINE_AUCUN);
    ASSERT_NE(BaseDessin, nullptr);
    const CadHandle repere = CreerCube(0, 0, 0, 1);
    ASSERT_NE(BaseDessin->Entite(repere), nullptr);

    const int resultat = ParLeMenu([&](TDefinitionDuProjet& f) {
        // A new project: octave analysis, Propagation, nothing defined; no domain choice shown.
        EXPECT_FALSE(f.RadioAcoustique->isVisibleTo(&f));
        EXPECT_FALSE(f.RadioEclairage->isVisibleTo(&f));
        EXPECT_FALSE(f.GroupBoxEclairage->isVisibleTo(&f));
        EXPECT_TRUE(f.RadioAcoustique->isChecked());
        ASSERT_EQ(f.ComboBoxTypeCalcul->count(), kNbTypesCalcul);
        for (int t = 0; t < kNbTypesCalcul; ++t) EXPECT_EQ(f.ComboBoxTypeCalcul->itemData(t).toInt(), t);
        EXPECT_EQ(f.ComboBoxTypeCalcul->currentData().toInt(), CALCUL_PROPAGATION);
        EXPECT_TRUE(f.PlusieursBandes->isChecked());
        EXPECT_FALSE(f.NombreDeCas->isEnabled());
        EXPECT_FALSE(f.Abso->isEnabled());
        EXPECT_EQ(f.Abso->currentIndex(), 1);
        EXPECT_EQ(f.CheckBoxPropagationDefini->checkState(), Qt::Unchecked);
        EXPECT_FALSE(f.PanelProjetsDefinis->isEnabled());

        f.Titre->setText(VersQ("Atelier neuf"));
        ChoisirType(f, CALCUL_DL2);
        m_Harnais.Cliquer("PlusieursCas");
        EXPECT_TRUE(f.NombreDeCas->isEnabled());
        EXPECT_TRUE(f.Abso->isEnabled());
        m_Harnais.Saisir("NombreDeCas", "4");
        m_Harnais.Cliquer("ButtonOK");
    });

    EXPECT_EQ(resultat, mrOk);
    EXPECT_EQ(Questions(), std::vector<std::string>{});
    EXPECT_EQ(projet.GetDomaine(), DOMAINE_ACOUSTIQUE);
    EXPECT_EQ(projet.GetTypeAnalyse(), ANALYSE_CAS);
    EXPECT_EQ(projet.GetTypeCalculAcoustique(), CALCUL_DL2);
    EXPECT_EQ(projet.GetTitre(), "Atelier neuf");
    EXPECT_EQ(Absorptions(projet), std::vector<double>(4, 0.00138));
    VerifierSpectres(projet, 4);
    EXPECT_TRUE(Fenetre().ProjetDefini);
    EXPECT_EQ(DepuisQ(Fenetre().windowTitle()), Fenetre().NomFichier + " [" + Texte("LIB_DL2") + "]");
    EXPECT_NE(BaseDessin->Entite(repere), nullptr) << "no building: the drawing is not made again";
}

TEST_F(OuvertureDefinitionProjetTest, AnnulerNeChangeRien) {
    CProjet& projet = OuvrirAtelier();
    MarquerACalculer(projet);
    Fenetre().ProjetDefini = false;
    const CProjetInchange inchange(projet);
    const int resultat = ParLeMenu([&](TDefinitionDuProjet& f) {
        f.Titre->setText(VersQ("Autre"));
        ChoisirType(f, CALCUL_TR);
        m_Harnais.Cliquer("ButtonAnnuler");
    });
    EXPECT_EQ(resultat, mrCancel);
    EXPECT_TRUE(inchange.Inchange());
    EXPECT_FALSE(Fenetre().ProjetDefini);
    EXPECT_TRUE(projet.GetACalculer(CALCUL_DL2));
}

TEST_F(OuvertureDefinitionProjetTest, UnAutreTypeRedessineLeProjetEtOublieLesResultats) {
    CProjet& projet = OuvrirAtelier();
    MarquerACalculer(projet);
    Fenetre().ResultatsCharges = true;
    auto dessine = [](const CEntiteGraphique* entite) {
        const CadHandle dessin = entite->GetEntiteDessin();
        return dessin != kCadAucun && BaseDessin && BaseDessin->Entite(dessin) != nullptr;
    };
    ASSERT_GT(projet.GetNbCalculsTr(), 0);
    ASSERT_GT(projet.GetCalculTr(0)->GetNbCellules(), 0);
    const CSourceAcoustique* source = projet.GetSourceAcoustique(0);
    const CCelluleAcoustique* recepteurTr = projet.GetCalculTr(0)->GetCellule(0);
    ASSERT_TRUE(dessine(source));
    ASSERT_FALSE(dessine(recepteurTr));
    for (TGraphique* vue : {Fenetre().VueDessus, Fenetre().VueFace, Fenetre().VueCote, Fenetre().Vue3D})
        vue->Vue()->ZoomFacteur(4, 0, 0);

    const int resultat = ParLeMenu([&](TDefinitionDuProjet& f) {
        // What the project defines; nothing is computed.
        const std::pair<QCheckBox*, bool> definis[] = {
            {f.CheckBoxPropagationDefini, true}, {f.CheckBoxDL2Defini, true}, {f.CheckBoxTrDefini, true},
            {f.CheckBoxD2SDefini, false},        {f.CheckBoxDNDefini, false}};
        for (const auto& [coche, oui] : definis)
            EXPECT_EQ(coche->checkState(), oui ? Qt::PartiallyChecked : Qt::Unchecked) << DepuisQ(coche->objectName());
        for (QCheckBox* coche : {f.CheckBoxPropagationCalcule, f.CheckBoxDL2Calcule, f.CheckBoxTrCalcule,
                                 f.CheckBoxD2SCalcule, f.CheckBoxDNCalcule})
            EXPECT_EQ(coche->checkState(), Qt::Unchecked);
        ChoisirType(f, CALCUL_TR);
        m_Harnais.Cliquer("ButtonOK");
    });

    EXPECT_EQ(resultat, mrOk);
    EXPECT_EQ(Questions(), std::vector<std::string>{});
    EXPECT_EQ(projet.GetTypeCalculAcoustique(), CALCUL_TR);
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    EXPECT_FALSE(dessine(source));
    EXPECT_TRUE(dessine(recepteurTr));
    VerifierRienACalculer(projet);
    // Each view shows the whole drawing: zooming to it again changes nothing.
    for (TGraphique* vue : {Fenetre().VueDessus, Fenetre().VueFace, Fenetre().VueCote, Fenetre().Vue3D}) {
        ASSERT_NE(vue->Vue(), nullptr);
        const double hauteur = vue->Vue()->HauteurVue();
        vue->ZoomTout(true);
        EXPECT_NEAR(vue->Vue()->HauteurVue(), hauteur, 1e-9 * hauteur);
    }
}

// User groups on the workshop sample, through the main window: the Édition menu's group of the
// selection, the paste of its clipboard and the import of a group file.
class OuvertureGroupesTest : public FenetreAvecProjetsTest {
protected:
    OuvertureGroupesTest() : FenetreAvecProjetsTest({.Parametres = true}) {}
    // A copy: opening a project takes its folder's lock, whose file is made there.
    void SetUp() override {
        Ouvrir(CopieAtelier());
        ASSERT_NE(Fenetre().Projet(), nullptr);
        Montres();
    }

    CProjet& Projet() { return *Fenetre().Projet(); }
    template <typename T = CEntiteGraphique>
    T* Entite(const char* code, int numero) {
        return CGroupesDuProjet::Entite<T>(Projet(), code, numero);
    }
    CGroupeDissociable* Groupe(const char* nom, std::vector<CEntiteGraphique*> membres) {
        return CGroupesDuProjet::Groupe(Projet(), nom, std::move(membres));
    }
    // Selects the entities in this order, as clicks in a view do.
    void Selectionner(const std::vector<CEntiteGraphique*>& entites) {
        for (CEntiteGraphique* entite : entites) {
            entite->Selectionner(-1);
            Fenetre().GetSelection()->AjouterEntite(entite);
        }
    }
    std::string TexteDe(const char* nom) { return DepuisQ(m_Harnais.Controle<QLineEdit>(nom)->text()); }
};

// The paste through the views: the Édition menu's paste box starts at the copy's lowest corner,
// the user moves it and presses Enter in a view; OK in the placement window pastes a copy there,
// the clipboard stays for another paste and the views go back to selection.
TEST_F(OuvertureGroupesTest, EntreeDansLaBoiteDeCollageColleUneCopie) {
    CSourceAcoustique* presse = Entite<CSourceAcoustique>("soa", 1);
    const CPoint3D position = presse->GetPosition();
    Selectionner({presse});
    Fenetre().CopierSelection();
    Fenetre().MenuEditionCollerClick(Fenetre().MenuEditionColler);
    ASSERT_EQ(Fenetre().VueDessus->Mode, MODE_COLLAGE);
    DeplacerBoiteCollage({20, 5, 2});
    const int sources = Projet().GetNbSourcesAcoustiques();

    Script().AjouterModal([&](QDialog& d) {
        d.show();
        m_Harnais.Piloter(d);
        EXPECT_EQ(TexteDe("EditX"), "20");
        m_Harnais.Cliquer("ButtonOK");
        return d.result();
    });
    Fenetre().VueDessus->FormKeyDown(kToucheEntree);
    Script().VerifierScriptEpuise();
    ASSERT_EQ(Projet().GetNbSourcesAcoustiques(), sources + 1);
    EXPECT_EQ(Projet().GetSourceAcoustique(sources)->GetPosition(), CPoint3D(20, 5, 2));
    EXPECT_EQ(presse->GetPosition(), position);
    EXPECT_NE(Fenetre().GetPressePapier(), nullptr);   // it may be pasted again
    EXPECT_EQ(Fenetre().VueDessus->Mode, MODE_NORMAL);
}

TEST_F(OuvertureGroupesTest, LeMenuGroupesFaitUnGroupeDeLaSelection) {
    CEntiteGraphique* presse = Entite("soa", 1);
    CEntiteGraphique* ecran = Entite("pler", 1);
    Selectionner({presse, ecran});
    const int groupes = Projet().GetNbGroupesDissociables();

    Script().AjouterModal([&](QDialog& d) {
        auto& edition = dynamic_cast<TEditionGroupe&>(d);
        EXPECT_EQ(edition.GetIndiceEdition(), -1);
        edition.show();
        m_Harnais.Piloter(edition);
        EXPECT_EQ(edition.ListeEntiteSelectionnee->count(), 2);
        m_Harnais.Saisir("EditNom", "Machines");
        m_Harnais.Cliquer("ButtonOK");
        return d.result();
    });
    Fenetre().MenuEditionGroupesClick(Fenetre().MenuEditionGroupes);

    ASSERT_EQ(Projet().GetNbGroupesDissociables(), groupes + 1);
    EXPECT_EQ(Projet().GetGroupeDissociable(groupes)->Entites(), (CGroupe::ListeEntites{presse, ecran}));
    EXPECT_EQ(Fenetre().GetSelection()->NombreEntites(), 0);
    EXPECT_FALSE(presse->EstSelectionne() || ecran->EstSelectionne());
    EXPECT_TRUE(Montres().empty());
}

// Group files made from the office sample, then the workshop open again.
class OuvertureImportGroupeTest : public OuvertureGroupesTest {
protected:
    void SetUp() override {
        const std::string bureau = m_Dossier + "/bureau.hvn";
        std::filesystem::copy_file(kBureauH5, bureau);
        Ouvrir(bureau);
        ASSERT_NE(Fenetre().Projet(), nullptr);
        Groupe("Cloisons", {Entite("pler", 1), Entite("pler", 5), Entite("soa", 1)});
        ASSERT_EQ(Projet().SauverGroupe(m_Cloisons, 0), 1);
        // A circular screen has no acoustic calculation: its group is not valid.
        auto* cercle = new CPlanEcranCirculaire({10, 4, 0}, {11, 4, 0}, {10, 4, 1});
        ASSERT_EQ(Projet().AjouterEcran(std::unique_ptr<CPlanEcran>(cercle)), 1);
        Groupe("Cercle", {cercle});
        ASSERT_EQ(Projet().SauverGroupe(m_Cercle, 1), 1);
        std::ofstream(m_Vide).flush();
        std::ofstream(m_Abime) << "xyz1\t1.000000\t\n";

        Script().AjouterReponse(IDNO);   // the office's changes are not saved
        OuvertureGroupesTest::SetUp();
    }
    // Imports the file; the placement window, when it opens, is closed with that button.
    void Importer(const std::string& chemin, const char* bouton) {
        Script().AjouterFichier(chemin);
        Script().AjouterModal([this, bouton](QDialog& d) {
            d.show();
            m_Harnais.Piloter(d);
            m_Nom = TexteDe("EditGroupe");
            m_Harnais.Cliquer(bouton);
            return d.result();
        });
        Fenetre().MenuFichierImporterClick(Fenetre().MenuFichierImporter);
    }

    std::string m_Cloisons = m_Dossier + "/cloisons.grd", m_Cercle = m_Dossier + "/cercle.grd";
    std::string m_Vide = m_Dossier + "/vide.grd", m_Abime = m_Dossier + "/abime.grd";
    std::string m_Nom;
};

TEST_F(OuvertureImportGroupeTest, UnGroupeDuBureauEntreDansLAtelierEtSeRetireEnLeSupprimant) {
    const std::string avant = Enregistrements(Projet());
    const int proprietes = Projet().GetNbProprietesAcoustiques(), types = Projet().GetNbTypesSource();
    Importer(m_Cloisons, "ButtonOK");
    EXPECT_EQ(m_Nom, "Cloisons");
    EXPECT_TRUE(Montres().empty());
    const SOptionsFichier& options = Script().DemandesFichier().back().Options;
    EXPECT_EQ(options.Filtre, Texte("LIB_FichierGroupe"));
    EXPECT_EQ(options.Extension, "grd");
    EXPECT_EQ(Fenetre().GetGroupeImporte(), nullptr);

    // The office's partition property and speech source type follow the workshop's own.
    ASSERT_EQ(Projet().GetNbProprietesAcoustiques(), proprietes + 1);
    EXPECT_EQ(Projet().GetProprieteAcoustique(proprietes)->GetNom(), "pra8");
    EXPECT_EQ(Projet().GetProprieteAcoustique(proprietes)->GetLibelle(), "Cloisonnette de bureau, tissu");
    ASSERT_EQ(Projet().GetNbTypesSource(), types + 1);
    EXPECT_EQ(Projet().GetTypeSource(types)->GetNom(), "tsa5");
    CGroupeDissociable* importe = Projet().GetGroupeDissociable(Projet().GetNbGroupesDissociables() - 1);
    EXPECT_EQ(importe->GetNomGroupe(), "Cloisons");
    std::vector<std::string> membres;
    for (const CEntiteGraphique* membre : importe->Entites()) membres.push_back(membre->GetNom());
    EXPECT_EQ(membres, (std::vector<std::string>{"pler4", "pler5", "soa5"}));

    // Deleting the group, then what only it used, gives the workshop back.
    CGroupeDissociable selection;
    selection.AjouterEntite(importe);
    selection.RetirerDuProjet();
    selection.ViderEntites();
    EXPECT_EQ(Projet().SupprimerProprieteAcoustique(proprietes), 1);
    EXPECT_EQ(Projet().SupprimerTypeSource(types), 1);
    EXPECT_EQ(Enregistrements(Projet()), avant);
}

TEST_F(OuvertureImportGroupeTest, UnFichierRefuseOuUnPlacementAnnuleLaissentLeProjet) {
    const struct {
        const char* nom;
        std::string chemin;
        std::string message;   // its start; empty: no message
    } cas[] = {
        {"fichier illisible", m_Abime, Texte("MSG_ERR_511", "")},
        {"aucun groupe", m_Vide, Texte("MSG_ERR_509")},
        {"groupe non valide", m_Cercle, Texte("MSG_ERR_510")},
        {"placement annule", m_Cloisons, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const CProjetInchange avant(Projet());
        if (!c.message.empty()) {
            Script().AjouterFichier(c.chemin);
            Fenetre().MenuFichierImporterClick(Fenetre().MenuFichierImporter);
        } else {
            Importer(c.chemin, "ButtonAnnuler");
        }
        const std::vector<std::string> montres = Montres();
        if (c.message.empty()) {
            EXPECT_TRUE(montres.empty());
        } else {
            ASSERT_EQ(montres.size(), 1u);
            EXPECT_EQ(montres[0].rfind(c.message, 0), 0u) << montres[0];
        }
        EXPECT_EQ(Fenetre().GetGroupeImporte(), nullptr);
        EXPECT_EQ(ProjetCourant, &Projet());
        EXPECT_TRUE(avant.Inchange());
        Script().VerifierScriptEpuise();
    }
}

// The optical properties window of a lighting project, from the Définition menu (every face,
// listed by the window) and from the summary editor's edit of a material (on that material).
class OuvertureOptiqueTest : public FenetreAvecProjetsTest {};

TEST_F(OuvertureOptiqueTest, LeMenuEtLEditionDUnMateriauOuvrentLaFenetreOptique) {
    Fenetre().FileNew(Fenetre().MenuFichierNouveau);
    ASSERT_NE(Fenetre().Projet(), nullptr);
    CProjet& projet = *Fenetre().Projet();
    projet.SetDomaine(DOMAINE_ECLAIRAGE);
    projet.SetTypeEclairage(ECLAIRAGE_ARTIFICIEL);
    projet.SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
    Fenetre().ProjetDefini = true;
    Fenetre().MettreAJourMenus();
    CProprieteEclairage* materiau = AjouterMateriauOptique(projet);

    SRecuOptique recu;
    TypesOptiques(Script(), recu, {}, mrCancel);
    Fenetre().MenuDefinitionProprietes->trigger();
    EXPECT_TRUE(recu.Montre);
    EXPECT_FALSE(recu.ParDialogue);
    EXPECT_EQ(recu.Mode, TDefinitionProprietesOptique::kChoix);
    EXPECT_EQ(recu.Lignes.size(), 6u) << "the six room planes";

    TypesOptiques(Script(), recu, {}, mrCancel);
    EXPECT_TRUE(EditerEntiteParType(*materiau, 0, OuvreurEdition::Resume, &Fenetre()));
    EXPECT_TRUE(recu.Montre);
    EXPECT_FALSE(recu.ParDialogue);
    EXPECT_EQ(recu.Mode, 0);
    EXPECT_TRUE(recu.Lignes.empty());
    Script().VerifierScriptEpuise();
}

// The summary editor from its menu, on the workshop sample.
class OuvertureResumeTest : public FenetreAvecProjetsTest, protected CPilotageResume {
protected:
    OuvertureResumeTest() {
        Ouvrir(CopieAtelier());
        m_Projet = Fenetre().Projet();
        EXPECT_NE(m_Projet, nullptr);
        Montres();
    }

    // Opens the editor from its menu; `etape` acts on it while it is shown. Left open, it is
    // closed by "Fermer" after the step.
    void Resume(const std::function<void(TEditionResume&)>& etape) {
        Script().AjouterModal([etape](QDialog& d) {
            auto* editeur = qobject_cast<TEditionResume*>(&d);
            if (!editeur) {
                ADD_FAILURE() << "the modal window is no summary editor";
                return int(QDialog::Rejected);
            }
            editeur->show();
            etape(*editeur);
            if (editeur->isVisible()) editeur->ButtonFermer->click();
            return editeur->result();
        });
        Fenetre().MenuEditionResumeClick(Fenetre().MenuEditionResume);
    }

    CProjet* m_Projet = nullptr;
};

// The summary editor's edit goes through the table of every kind's dialog, which reaches the
// project through the main window.
TEST_F(OuvertureResumeTest, EditerUnGroupeOuvreLEditionDuGroupe) {
    auto groupe = std::make_unique<CGroupeDissociable>();
    groupe->AjouterEntite(m_Projet->GetSourceAcoustique(0));
    ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::move(groupe)), 1);
    bool ouvert = false;
    Resume([&](TEditionResume& e) {
        Script().AjouterModal([&](QDialog& d) {
            ouvert = qobject_cast<TEditionGroupe*>(&d) != nullptr;
            EXPECT_EQ(d.parentWidget(), &e);
            return int(QDialog::Rejected);
        });
        Choisir(e, "LIB_GroupesDissociables");
        EXPECT_EQ(Lignes(e), Noms{"grd1"});
        Selectionner(e, {"grd1"});
        e.ButtonEditer->click();
        EXPECT_TRUE(e.isVisible());
    });
    EXPECT_TRUE(ouvert);
    EXPECT_TRUE(Montres().empty());
}

// A surface or profile dialog left without OK leaves its entity deselected, as from a view.
TEST_F(OuvertureResumeTest, EditerUneSurfaceAnnuleeLaDeselectionne) {
    CPlanSurface* surface = m_Projet->GetSurface(0);
    std::string ouvert;
    Resume([&](TEditionResume& e) {
        Script().AjouterModal([&](QDialog& d) {
            ouvert = d.metaObject()->className();
            return int(QDialog::Rejected);
        });
        Choisir(e, "LIB_SurfacesIncluses");
        Selectionner(e, {surface->GetNom()});
        ASSERT_TRUE(surface->EstSelectionne());
        e.ButtonEditer->click();
        EXPECT_FALSE(surface->EstSelectionne());
    });
    EXPECT_EQ(ouvert, "TDefinitionSurfaceRectangle");
    EXPECT_TRUE(Montres().empty());
}

// A placement closes the editor and leaves the views in the mode that places the kind.
TEST_F(OuvertureResumeTest, CreerUnePlacementMetLesVuesDansSonMode) {
    struct Cas {
        const char* filtre;
        ModeVue mode;
        ModeVue mode3D;   // the 3-D view takes no point entry
        bool reperes;
    };
    for (const Cas& c : {Cas{"LIB_Ecrans", MODE_ECRAN_INTERIEUR, MODE_NORMAL, false},
                         Cas{"LIB_SurfacesIncluses", MODE_SURFACE_INTERIEURE, MODE_SURFACE_INTERIEURE, true}}) {
        SCOPED_TRACE(c.filtre);
        int resultat = -1;
        Resume([&](TEditionResume& e) {
            Choisir(e, c.filtre);
            ASSERT_TRUE(e.ButtonCreer->isEnabled());
            e.ButtonCreer->click();
            EXPECT_FALSE(e.isVisible());
            resultat = e.result();
        });
        EXPECT_EQ(resultat, mrOk);
        for (TGraphique* vue : {Fenetre().VueDessus, Fenetre().VueFace, Fenetre().VueCote}) {
            ASSERT_NE(vue, nullptr);
            EXPECT_EQ(vue->Mode, c.mode);
        }
        ASSERT_NE(Fenetre().Vue3D, nullptr);
        EXPECT_EQ(Fenetre().Vue3D->Mode, c.mode3D);
        const CBatiment* batiment = m_Projet->GetBatiment();
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            EXPECT_EQ(batiment->GetPlanDuLocal(i)->GetEntiteRepere() != kCadAucun, c.reperes) << i;
    }
}

}  // namespace

// --- The lighting dialogs

// The main window's ways into the lighting dialogs, in a project it opened and drew: the site
// location dialog (one for the run, made at the first use and shown again at every use); the
// skylight and window dialogs, from a room plane double-clicked in their placing mode, a double
// click on a skylight or a window, and the summary editor's "Editer" and filters; the photometric
// volume window, from the Définition menu (the volume chosen in the window) and the summary
// editor's edit and "Créer"; and the light source and work-plane windows, from Enter in a view in
// the source and receiver modes, a double click and the edit of a summary line, after which OK
// repaints and anything else deselects.
namespace {

class OuvertureEclairageTest : public ProjetEclairageOuvertTest, protected CPilotageResume {
protected:
    // A 10 x 5 x 4 box building of that domain.
    CProjet& OuvrirBoite(Domaine domaine) {
        ProjetEssai essai(domaine);
        if (domaine == DOMAINE_ECLAIRAGE) essai.Eclairage(ECLAIRAGE_ARTIFICIEL);
        else essai.Octaves();
        return OuvrirEssai(essai.Boite());
    }
    // The lit box with one photometric volume, "A".
    CProjet& OuvrirAvecVolume() {
        ProjetEssai essai(DOMAINE_ECLAIRAGE);
        essai.Eclairage(ECLAIRAGE_ARTIFICIEL).Boite();
        essai.VolumePhotometrique("A", {.FinC = 0, .PasC = 0, .FinGamma = 0, .PasGamma = 0, .Intensite = 0});
        return OuvrirEssai(essai);
    }
    // The lit box with a source S1 at (2, 2, 3) and a 3 x 3 m work plane at 0.8.
    CProjet& OuvrirAvecSourceEtPlanDeTravail() {
        ProjetEssai essai(DOMAINE_ECLAIRAGE);
        essai.Eclairage(ECLAIRAGE_ARTIFICIEL).Boite(10, 5, 4).SourceEclairage("S1", {2, 2, 3}, 0.3);
        essai.CelluleEclairage({6, 1, 0.8}, {9, 1, 0.8}, {6, 4, 0.8}, 3, 3);
        return OuvrirEssai(essai);
    }

    // The frame picker closes with OK on the plane it was given, which it records.
    void RepereAccepte(const CEntite*& plan) {
        Script().AjouterModal([this, &plan](QDialog& d) {
            auto& repere = dynamic_cast<TDefinitionRepereLocal&>(d);
            d.show();
            m_Harnais.Piloter(d);
            plan = repere.GetPlan();
            m_Harnais.Cliquer("ButtonOK");
            return d.result();
        });
    }
    // A chimney skylight 1 x 1 on the ceiling, typed.
    CGroupePuitsDeLumiere* AjouterPuits() {
        CPlanDuLocal* plafond = PlanDuLocal([](const CCoinsPlan& c) { return c[0].z == 4 && c[2].z == 4; });
        auto puits = std::make_unique<CGroupePuitsDeLumiereCheminee>();
        CCoinsPlan c;
        plafond->GetRectangleRepere(c);
        puits->SetPlanDuLocal(plafond);
        puits->SetOrigineRepere(c[0]);
        puits->SetDirectionX(c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z);
        puits->SetDirectionY(c[3].x - c[0].x, c[3].y - c[0].y, c[3].z - c[0].z);
        puits->SetX(2);
        puits->SetY(2);
        puits->SetLongueur(1);
        puits->SetHauteur(1);
        puits->SetHauteurPuits(1);
        puits->SetNbSourcesX(2);
        puits->SetNbSourcesY(2);
        EXPECT_EQ(puits->ConstruireGeometrie(), 1);
        CGroupePuitsDeLumiere* brut = puits.get();
        EXPECT_EQ(m_Projet->AjouterGroupe(std::move(puits)), 1);
        return brut;
    }
    // The room plane whose reference rectangle passes the test.
    CPlanDuLocal* PlanDuLocal(bool (*test)(const CCoinsPlan&)) const {
        const CBatiment* batiment = m_Projet->GetBatiment();
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i) {
            CCoinsPlan c;
            batiment->GetPlanDuLocal(i)->GetRectangleRepere(c);
            if (test(c)) return dynamic_cast<CPlanDuLocal*>(batiment->GetPlanDuLocal(i));
        }
        ADD_FAILURE() << "no such room plane";
        return nullptr;
    }

    // Scripts the next modal show: the volume window's mode goes to `mode`, then `etape` acts on
    // the window shown, or Annuler closes it.
    void NoterVolume(int& mode, std::function<void(TDefinitionVolumePhotometrique&)> etape = {}) {
        Script().AjouterModal([&mode, etape](QDialog& dialogue) {
            auto* d = qobject_cast<TDefinitionVolumePhotometrique*>(&dialogue);
            if (!d) {
                ADD_FAILURE() << "not the photometric volume window: " << dialogue.metaObject()->className();
                return int(QDialog::Rejected);
            }
            mode = d->GetIndiceEdition();
            d->show();
            if (etape) etape(*d);
            if (d->isVisible()) d->ButtonAnnuler->click();
            return d->result();
        });
    }

    // What the next modal show was given: the window's class and its index.
    struct SOuverture {
        std::string Classe;
        int Indice = -99;
    };
    void Attendre(SOuverture& ouverture, int resultat = mrCancel) {
        ouverture = {};
        Script().AjouterModal([&ouverture, resultat](QDialog& d) {
            ouverture.Classe = d.metaObject()->className();
            if (auto* s = qobject_cast<TDefinitionSourceOptique*>(&d)) ouverture.Indice = s->GetIndiceEdition();
            if (auto* r = qobject_cast<TDefinitionRecepteurOptique*>(&d)) ouverture.Indice = r->GetIndiceEdition();
            return resultat;
        });
    }
};

TEST_F(OuvertureEclairageTest, UnSeulDialogueDeLocalisation) {
    CProjet& projet = PlacerProjet(ProjetEssai(DOMAINE_ECLAIRAGE).Eclairage(ECLAIRAGE_NATUREL).Construire());
    EXPECT_EQ(Fenetre().DefinitionLocalisation(), nullptr);

    const QDialog* montre[2] = {nullptr, nullptr};
    Script().AjouterModal([&montre](QDialog& dialogue) {
        montre[0] = &dialogue;
        auto* d = dynamic_cast<TDefinitionLocalisation*>(&dialogue);
        if (!d) return int(mrCancel);
        d->show();
        EXPECT_GT(d->ComboBoxVilles->count(), 0);   // the shipped city list
        d->EditLatitude->setText(QStringLiteral("45"));
        d->EditLongitude->setText(QStringLiteral("5"));
        d->RadioButtonCouvert->setChecked(true);
        d->EditCoefReflexionSol->setText(QStringLiteral("0.2"));
        d->EditOrientationBatiment->setText(QStringLiteral("0"));
        d->EditTempsStandard->setText(QStringLiteral("10"));
        d->ButtonOKClick();
        d->close();
        return d->ModalResult();
    });
    Script().AjouterModal([&montre](QDialog& dialogue) {
        montre[1] = &dialogue;
        return int(mrCancel);
    });
    Fenetre().MenuDefinitionLocalisationClick();
    ASSERT_NE(Fenetre().DefinitionLocalisation(), nullptr);
    EXPECT_EQ(montre[0], Fenetre().DefinitionLocalisation());
    ASSERT_NE(projet.GetLocalisation(), nullptr);
    EXPECT_EQ(projet.GetLocalisation()->GetTypeDeCiel(), 2);
    EXPECT_TRUE(Montres().empty());

    // The second use shows the same dialog, owned by no window.
    Fenetre().MenuDefinitionLocalisationClick();
    EXPECT_EQ(montre[1], montre[0]);
    EXPECT_EQ(Fenetre().DefinitionLocalisation()->parent(), nullptr);
    Script().VerifierScriptEpuise();
}

// A room plane double-clicked in the skylight mode opens the kind chooser with the plane picked
// (in an acoustic project the chimney dialog, the chooser not shown), in the window mode the
// window dialog on it; cancelled, the mode stays for another try.
TEST_F(OuvertureEclairageTest, UnPlanChoisiOuvreLeDialogueDuMode) {
    struct Cas {
        const char* nom;
        Domaine domaine;
        ModeVue mode;
        const char* classe;
    };
    for (const Cas& c : {Cas{"puits en eclairage", DOMAINE_ECLAIRAGE, MODE_PUITS_DE_LUMIERE,
                             "TDefinitionArchitecturePuitsDeLumiere"},
                         Cas{"puits en acoustique", DOMAINE_ACOUSTIQUE, MODE_PUITS_DE_LUMIERE,
                             "TDefinitionPuitsDeLumiereCheminee"},
                         Cas{"fenetre", DOMAINE_ECLAIRAGE, MODE_FENETRE, "TDefinitionFenetre"}}) {
        SCOPED_TRACE(c.nom);
        OuvrirBoite(c.domaine);
        const CEntite* plan = nullptr;
        RepereAccepte(plan);
        std::string ouvert;
        const CPlan* support = nullptr;
        Script().AjouterModal([&](QDialog& d) {
            ouvert = d.metaObject()->className();
            if (auto* choix = qobject_cast<TDefinitionArchitecturePuitsDeLumiere*>(&d)) support = choix->Placement.PlanSupport;
            if (auto* placement = dynamic_cast<TDialoguePlacement*>(&d)) {
                support = placement->PlanSupport;
                EXPECT_EQ(placement->IndiceEdition(), -1);
            }
            if (auto* fenetre = qobject_cast<TDefinitionFenetre*>(&d)) {
                EXPECT_EQ(DepuisQ(fenetre->Numero->text()), plan ? plan->GetNom() : "");
            }
            if (auto* cheminee = qobject_cast<TDefinitionPuitsDeLumiereCheminee*>(&d)) {
                auto* choix = qobject_cast<TDefinitionArchitecturePuitsDeLumiere*>(cheminee->parentWidget());
                EXPECT_TRUE(choix && !choix->isVisible());
            }
            return int(mrCancel);
        });
        TGraphique* face = Fenetre().VueFace;
        Fenetre().SetModeVues(c.mode);
        const QPoint plafond = Pixel(face, {5, 0, 4});
        face->FormDblClick(plafond.x(), plafond.y());
        EXPECT_EQ(ouvert, c.classe);
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(support, plan);
        EXPECT_EQ(face->Mode, c.mode);
        EXPECT_TRUE(Montres().empty());
        Fenetre().SetModeVues(MODE_NORMAL);
    }
}

// A double click on a skylight or a window opens its dialog on its index, and so does "Editer"
// of the summary editor; its two filters list them.
TEST_F(OuvertureEclairageTest, LesEditeursOuvrentPuitsEtFenetres) {
    OuvrirBoite(DOMAINE_ECLAIRAGE);
    AjouterPuits();
    CGroupePuitsDeLumiere* puits = AjouterPuits();   // the second group
    // A window 1 x 1 on the front wall.
    ProjetEssai essai(*m_Projet);
    essai.Fenetre(0, {.Longueur = 1, .Hauteur = 1, .NbSourcesX = 2, .NbSourcesY = 2});
    CPlanSurfaceRectangulaireFenetre* fenetre = essai.DerniereFenetre();
    Fenetre().RafraichirVues(false);
    ASSERT_EQ(m_Projet->GetNbGroupes(), 2);

    struct Ouvert {
        std::string classe;
        int indice = -9;
    } ouvert;
    const auto ouverture = [&] {
        ouvert = {};
        Script().AjouterModal([&](QDialog& d) {
            ouvert.classe = d.metaObject()->className();
            if (auto* placement = dynamic_cast<TDialoguePlacement*>(&d)) ouvert.indice = placement->IndiceEdition();
            return int(mrCancel);
        });
    };

    ouverture();
    EXPECT_TRUE(EditerEntiteParType(*puits, 1, OuvreurEdition::Vue, &Fenetre()));
    EXPECT_EQ(ouvert.classe, "TDefinitionPuitsDeLumiereCheminee");
    EXPECT_EQ(ouvert.indice, 1);
    ouverture();
    Fenetre().EditerEntite(fenetre);
    EXPECT_EQ(ouvert.classe, "TDefinitionFenetre");
    EXPECT_EQ(ouvert.indice, 0);

    // A double click on the window in the front view.
    ouverture();
    const CPoint3D a = fenetre->GetSommets()[0], b = fenetre->GetSommets()[1];
    const QPoint p = Pixel(Fenetre().VueFace, {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
    Fenetre().VueFace->FormDblClick(p.x(), p.y());
    EXPECT_EQ(ouvert.classe, "TDefinitionFenetre");
    EXPECT_EQ(ouvert.indice, 0);
    EXPECT_FALSE(fenetre->EstSelectionne());   // not OK: deselected

    // The summary editor.
    Script().AjouterModal([&](QDialog& d) {
        auto* e = qobject_cast<TEditionResume*>(&d);
        if (!e) return int(QDialog::Rejected);
        e->show();
        Choisir(*e, "LIB_PuitsDeLumiere");
        EXPECT_EQ(Lignes(*e), (Noms{m_Projet->GetGroupe(0)->GetNom(), puits->GetNom()}));
        Choisir(*e, "LIB_Fenetres");
        EXPECT_EQ(Lignes(*e), Noms{fenetre->GetNom()});
        ouverture();
        Selectionner(*e, {fenetre->GetNom()});
        e->ButtonEditer->click();
        if (e->isVisible()) e->ButtonFermer->click();
        return e->result();
    });
    Fenetre().MenuEditionResumeClick(Fenetre().MenuEditionResume);
    EXPECT_EQ(ouvert.classe, "TDefinitionFenetre");
    EXPECT_EQ(ouvert.indice, 0);
    EXPECT_TRUE(Montres().empty());
}

TEST_F(OuvertureEclairageTest, LeMenuLaisseChoisirLeVolume) {
    OuvrirAvecVolume();
    int mode = 0, choix = 0;
    NoterVolume(mode, [&choix](TDefinitionVolumePhotometrique& d) { choix = d.ComboNumero->count(); });
    Fenetre().MenuDefinitionVolumePhotometrique->trigger();
    EXPECT_EQ(mode, TDefinitionVolumePhotometrique::kChoix);
    EXPECT_EQ(choix, 2);   // "Nouveau" and volume 1
    Script().VerifierScriptEpuise();
}

TEST_F(OuvertureEclairageTest, LeResumeEditeEtCreeUnVolume) {
    OuvrirAvecVolume();
    TEditionResume e(Fenetre(), &Fenetre());
    e.show();
    Choisir(e, "LIB_VolumesPhotometriques");
    EXPECT_EQ(Lignes(e), Noms{"vp1"});

    int edition = -99;
    NoterVolume(edition);
    Selectionner(e, {"vp1"});
    e.ButtonEditer->click();
    EXPECT_EQ(edition, 0);

    // A new volume of one plane of three angles, accepted, is listed at once.
    int creation = -99;
    NoterVolume(creation, [](TDefinitionVolumePhotometrique& d) {
        d.EditNom->setText(QStringLiteral("B"));
        d.EditFinC->setText(QStringLiteral("0"));
        d.ButtonAppliquerClick();
        for (int j = 0; j < d.TableauGamma->rowCount(); ++j) d.TableauGamma->item(j, 1)->setText(QStringLiteral("5"));
        d.ButtonOK->click();
    });
    ASSERT_TRUE(e.ButtonCreer->isEnabled());
    e.ButtonCreer->click();
    EXPECT_EQ(creation, TDefinitionVolumePhotometrique::kNouveau);
    EXPECT_EQ(Lignes(e), (Noms{"vp1", "vp2"}));
    ASSERT_EQ(m_Projet->GetNbVolumesPhotometriques(), 2);
    EXPECT_EQ(m_Projet->GetVolumePhotometrique(1)->GetNumero(), 2);
    EXPECT_TRUE(e.isVisible());
    Script().VerifierScriptEpuise();
}

TEST_F(OuvertureEclairageTest, EntreeDansUneVueOuvreSourceEtPlanDeTravail) {
    OuvrirAvecSourceEtPlanDeTravail();
    Fenetre().CreerVues();
    SOuverture o;
    const std::pair<ModeVue, std::pair<const char*, int>> cas[] = {
        {MODE_SOURCE, {"TDefinitionSourceOptique", -2}},
        {MODE_RECEPTEUR, {"TDefinitionRecepteurOptique", -1}},
    };
    for (const auto& [mode, attendu] : cas) {
        SCOPED_TRACE(attendu.first);
        Fenetre().SetModeVues(mode);
        PointSaisi = {3, 2, 0};
        Attendre(o);
        Fenetre().VueDessus->FormKeyDown(kToucheEntree);
        EXPECT_EQ(o.Classe, attendu.first);
        EXPECT_EQ(o.Indice, attendu.second);
    }
    Fenetre().SetModeVues(MODE_NORMAL);
    EXPECT_TRUE(Montres().empty());
    Script().VerifierScriptEpuise();
}

// A double click on a source or a work plane opens its window on its index; a Cancel leaves the
// entity deselected, an OK repaints.
TEST_F(OuvertureEclairageTest, DoubleClicEtResumeOuvrentLesFenetres) {
    CProjet& projet = OuvrirAvecSourceEtPlanDeTravail();
    projet.Dessiner();
    Fenetre().CreerVues();
    Fenetre().InitialiserVues();
    Cadrer();
    TGraphique* dessus = Fenetre().VueDessus;
    Fenetre().SetModeVues(MODE_NORMAL);

    struct Cas {
        const char* classe;
        CEntiteGraphique* entite;
        CPoint3D point;
    };
    const Cas cas[] = {
        {"TDefinitionSourceOptique", projet.GetSourceEclairage(0), {2.3, 2, 3}},
        {"TDefinitionRecepteurOptique", projet.GetCelluleEclairage(0), {6, 2.5, 0.8}},
    };
    SOuverture o;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.classe);
        Attendre(o);
        const QPoint pixel = Pixel(dessus, c.point);
        dessus->FormDblClick(pixel.x(), pixel.y());
        EXPECT_EQ(o.Classe, c.classe);
        EXPECT_EQ(o.Indice, 0);
        EXPECT_FALSE(c.entite->EstSelectionne());

        Attendre(o, mrOk);
        EXPECT_TRUE(EditerEntiteParType(*c.entite, 0, OuvreurEdition::Resume, &Fenetre()));
        EXPECT_EQ(o.Classe, c.classe);
        EXPECT_EQ(o.Indice, 0);
    }
    EXPECT_TRUE(Montres().empty());
    Script().VerifierScriptEpuise();
}

}  // namespace
