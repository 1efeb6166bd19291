// The main window's building entry: it opens the building chooser, which opens the dialog of the
// shape picked and closes with its result; the building made is drawn and the entry disabled.
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/DessinCAO.h"
#include "model/geometrie/CBatimentContour.h"
#include "model/geometrie/CBatimentShed.h"
#include "ui/architecture/TDefinitionArchitectureBatiment.h"
#include "ui/architecture/TDefinitionBatimentCubique.h"
#include "ui/architecture/TDefinitionBatimentGeneral.h"
#include "ui/architecture/TDefinitionBatimentShed.h"
#include "DialoguesBatiment.h"
#include "FenetreAvecProjets.h"

namespace {

// Runs the building menu entry through two nested dialogs, the shape chooser and then the dialog
// of the shape picked, and checks the building left in the project. ChoisirForme and Construire
// only queue script steps; nothing opens until the menu action is triggered. They must be called
// in the order the windows appear, chooser first. The trigger returns once both dialogs are
// closed, so results are read after it.
class OuvertureBatimentTest : public FenetreAvecProjetsTest {
protected:
    // An acoustic octave-band project without a building, saved and opened in the main window as
    // the user would; no message left to look at.
    OuvertureBatimentTest() {
        const std::string chemin = m_Dossier + "/batiment.hvn";
        EXPECT_EQ(ProjetEssai().Octaves().Construire()->Sauver(chemin), 1);
        Ouvrir(chemin);
        m_Projet = Fenetre().Projet();
        // Reading the messages here lets the later checks for an empty list see only those of the
        // test itself.
        Montres();
    }

    // The chooser, when it comes, picks the shape and presses OK; `resultat` gets its result.
    void ChoisirForme(QRadioButton* TDefinitionArchitectureBatiment::*forme, int* resultat = nullptr) {
        // The step runs after this function has returned, so it captures by value. The integer
        // behind `resultat` must outlive the menu's trigger.
        Script().AjouterModal([forme, resultat](QDialog& dialogue) {
            auto* choix = qobject_cast<TDefinitionArchitectureBatiment*>(&dialogue);
            // Another window is cancelled and `resultat` keeps its starting value, which the
            // caller's check then catches.
            if (!choix) return int(mrCancel);
            choix->show();
            EXPECT_TRUE(choix->Type1->isChecked()) << "the box comes first";
            EXPECT_TRUE((choix->*forme)->isEnabled());
            (choix->*forme)->setChecked(true);
            // The shape dialog runs inside this click and uses up the next scripted step, so the
            // chooser's result is known only afterwards.
            choix->ButtonOK->click();
            if (resultat) *resultat = choix->result();
            return choix->result();
        });
    }
    // The shape dialog T, when it comes, is filled by `remplir`, given the types (`n` planes of
    // p) and closed with OK.
    template <class T, class Remplir>
    void Construire(Remplir remplir, int n, CProprieteAcoustique* p) {
        // `remplir` is copied because the step outlives this call.
        Script().AjouterModal([this, remplir, n, p](QDialog& dialogue) {
            auto* d = qobject_cast<T*>(&dialogue);
            if (!d) return int(mrCancel);
            d->show();
            // Saisir and Cliquer find their widgets by name in the dialog being driven, so this
            // comes before both.
            m_Harnais.Piloter(*d);
            remplir(*d);
            // The types window is scripted before the button that opens it is pressed. It is given
            // one type per plane: with n = 6, six pointers to the same p.
            TypesAcoustiques(Script(), m_Recu, std::vector<CProprieteAcoustique*>(n, p));
            m_Harnais.Cliquer("ButtonTypeDePlan");
            m_Harnais.Cliquer("ButtonOK");
            return d->result();
        });
    }
    void Saisir(std::initializer_list<std::pair<const char*, const char*>> champs) {
        for (const auto& [nom, texte] : champs) m_Harnais.Saisir(nom, texte);
    }
    void VerifierPlansDessines() const {
        const CBatiment* batiment = m_Projet->GetBatiment();
        // A fatal failure leaves only this helper, not the test that called it, but it keeps the
        // loop from using a null building.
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
    // A box has six planes: four walls, the floor and the ceiling.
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
    // Starts at -1, so a chooser that never came up cannot pass for a cancelled one.
    int resultatChoix = -1;
    ChoisirForme(&TDefinitionArchitectureBatiment::Type1, &resultatChoix);
    // Scripted directly because Construire would close the dialog with OK.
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

TEST_F(OuvertureBatimentTest, LeChoixDeFormeOuvreLeShed) {
    CProprieteAcoustique* p = AjouterTypeAcoustique(*m_Projet, "p");
    ChoisirForme(&TDefinitionArchitectureBatiment::Type2);
    // These dimensions, with N at 1, call for seven types, one more than the box.
    Construire<TDefinitionBatimentShed>(
        [this](auto&) { Saisir({{"A", "20"}, {"B", "30"}, {"C", "4"}, {"H", "2"}, {"I", "0.5"}, {"N", "1"}}); }, 7, p);
    Fenetre().MenuDefinitionArchitectureBatiment->trigger();
    // The cast gives null both for no building and for another shape, so one check covers the two.
    ASSERT_NE(dynamic_cast<const CBatimentShed*>(m_Projet->GetBatiment()), nullptr);
    EXPECT_EQ(ProprietesDesPlans(*m_Projet), std::vector<CProprieteAcoustique*>(7, p));
    Script().VerifierScriptEpuise();
}

TEST_F(OuvertureBatimentTest, LeChoixDeFormeOuvreLeContour) {
    CProprieteAcoustique* p = AjouterTypeAcoustique(*m_Projet, "p");
    ChoisirForme(&TDefinitionArchitectureBatiment::Type3);
    Construire<TDefinitionBatimentGeneral>(
        [this](TDefinitionBatimentGeneral& d) {
            const char* lignes[][2] = {{"0", "0"}, {"10", "0"}, {"10", "5"}, {"0", "5"}};
            // Row 0 is left alone and the four points go to rows 1 to 4, hence five rows. The rows
            // must exist before setItem can fill them.
            d.GrilleCoord->setRowCount(5);
            for (int i = 0; i < 4; ++i)
                for (int c = 0; c < 2; ++c) d.GrilleCoord->setItem(i + 1, c, new QTableWidgetItem(QString::fromLatin1(lignes[i][c])));
            Saisir({{"H", "3"}});
        },
        6, p);
    Fenetre().MenuDefinitionArchitectureBatiment->trigger();
    // Stays empty if the building is missing or of another shape, so the comparison below fails
    // without a null being used.
    std::vector<CPoint2D> contour;
    if (const auto* b = dynamic_cast<const CBatimentContour*>(m_Projet->GetBatiment())) b->GetContour(contour);
    std::vector<std::pair<double, double>> points;
    // The points are turned into pairs to be compared in order: the contour must start at 0, 0 and
    // keep the sequence typed.
    for (const CPoint2D& point : contour) points.emplace_back(point.x, point.y);
    EXPECT_EQ(points, (std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 5}, {0, 5}}));
    // Four sides, the floor and the ceiling make six planes, all of type p.
    EXPECT_EQ(ProprietesDesPlans(*m_Projet), std::vector<CProprieteAcoustique*>(6, p));
    VerifierPlansDessines();
    EXPECT_TRUE(Montres().empty());
    Script().VerifierScriptEpuise();
}

}  // namespace
