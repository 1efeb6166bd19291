// The texts drawn inside the result charts and the lists of the result windows, on samples the
// built engine computed with few rays: an imported or combined acoustic map and the D2S-STI window
// of the office, each read whole through the window harness.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <map>
#include <memory>
#include <optional>
#include <qcustomplot.h>
#include <string>

#include "calculation/LectureResultats.h"
#include "calculation/NomsCalcul.h"
#include "model/acoustique/CBdd.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteResultats.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"
#include "results/acoustique/TResultatImporterCartographieAcoustique.h"
#include "results/acoustique/TResultatSTI.h"
#include "support/CalculEssai.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/HarnaisFenetre.h"
#include "support/HoteEssai.h"

namespace {

// The sample's calculation of that type, computed once per test program with few rays: the base
// path of its files (<base>.sou, <base>.res). Its folder goes when the program ends.
std::string BaseCalculee(const std::string& echantillon, TypeCalcul type) {
    static std::map<std::string, std::string> bases;
    static std::map<std::string, CDossierTemporaire> dossiers;
    const std::string cle = echantillon + std::to_string(type);
    if (bases.count(cle)) return bases[cle];
    const std::string dossier = dossiers.try_emplace(cle, "graphes").first->second.Texte();
    if (dossier.empty()) return {};
    std::unique_ptr<CProjet> projet;
    std::string erreur;
    int ligne = 0;
    EXPECT_EQ(CProjet::ChargerNouveau(HALVANE_SOURCES "/samples/" + echantillon, projet, erreur, ligne), 1) << erreur;
    CProjetCourantGarde courant(projet.get());
    // The speech calculations need the reference speech spectrum of the database.
    EXPECT_EQ(CBdd::Instance()->LireBruitsDeParole(HALVANE_SOURCES "/data/acoustique/bdd_bdp.txt"), 1);
    const std::string base = GetBaseCalcul(dossier + "/etude.hvn", type);
    EXPECT_EQ(CalculerEssai(*projet, type, base, 300, dossier), 0) << LireFichierTest(base + ".err");
    return bases[cle] = base;
}

class GraphesEtListes : public ::testing::Test {
protected:
    void SetUp() override {
        m_Precedent = InstallerHoteResultats(&m_Hote);
        m_Separateur = SeparateurDecimal();
        DefinirSeparateurDecimal(',');
    }
    void TearDown() override {
        DefinirSeparateurDecimal(m_Separateur);
        InstallerHoteResultats(m_Precedent);
        m_Courant.reset();
        m_Projet.reset();
        CBdd::Liberer();
    }

    // The sample, current, with the results of its calculation of that type read; the base path
    // of the calculation, which the host gives the windows.
    std::string Charger(const std::string& echantillon, TypeCalcul type) {
        const std::string base = BaseCalculee(echantillon, type);
        std::string erreur;
        int ligne = 0;
        EXPECT_EQ(CProjet::ChargerNouveau(HALVANE_SOURCES "/samples/" + echantillon, m_Projet, erreur, ligne), 1) << erreur;
        m_Courant.emplace(m_Projet.get());
        m_Projet->SetTypeCalculAcoustique(type);
        if (type == CALCUL_PROPAGATION) EXPECT_EQ(LireResultatsPropagation(*m_Projet, base + ".sou"), 1);
        else EXPECT_EQ(LireResultatsCasDeCalcul(*m_Projet, base + ".sou", false), 1);
        m_Hote.Base = base.substr(0, base.rfind('_'));
        return base;
    }

    CHarnaisFenetre m_Harnais;
    CHoteEssai m_Hote;
    CHoteResultats* m_Precedent = nullptr;
    char m_Separateur = '.';
    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;
};

// The workshop's map combined with its own calculation: the subtitle that names the combination
// ("…de deux cartographies", "Écart relatif entre deux cartographies") was cut at the chart's
// right edge.
TEST_F(GraphesEtListes, CarteImporteeOuCombinee_Lisible) {
    const struct {
        const char* nom;
        QRadioButton* TResultatImporterCartographieAcoustique::*bouton;
    } cas[] = {
        {"Remplacer", &TResultatImporterCartographieAcoustique::RadioButtonRemplacer},
        {"Ajouter", &TResultatImporterCartographieAcoustique::RadioButtonAjouter},
        {"Soustraire", &TResultatImporterCartographieAcoustique::RadioButtonSoustraire},
        {"Ecart relatif", &TResultatImporterCartographieAcoustique::RadioButtonEcartRelatif},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string base = Charger("atelier.hvn", CALCUL_PROPAGATION);
        {
            TResultatImporterCartographieAcoustique import(*m_Projet);
            (import.*c.bouton)->setChecked(true);
            import.EditFichier->setText(VersQ(base + ".sou"));
            import.ButtonOKClick();
            ASSERT_EQ(import.ModalResult(), mrOk);
        }
        TResultatCartographieAcoustique carte;
        m_Harnais.Piloter(carte);
        carte.show();
        QCoreApplication::processEvents();
        ASSERT_FALSE(carte.LigneSousTitre(0).empty());
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(carte), Noms{});
        CHarnaisFenetre::Capturer(carte, std::string("carte_importee_") + c.nom);
    }
}

// The office's D2S-STI window: its list of speech spectra showed "Voix normale (ISO 338" over a
// sideways scroll bar, and its STI chart, while it had no series to draw (a level missing), was
// drawn in a strip at the top of its frame, the tick labels of its STI axis over each other.
TEST_F(GraphesEtListes, FenetreSTIDuBureau_Lisible) {
    Charger("bureau.hvn", CALCUL_D2S);
    TResultatSTI fenetre;
    m_Harnais.Piloter(fenetre);
    fenetre.show();
    QCoreApplication::processEvents();
    ASSERT_GT(fenetre.ListeBruitsDeParole->count(), 0);
    ASSERT_GT(fenetre.ChartSTI->graphCount(), 0) << DepuisQ(fenetre.StaticTextMessage->text());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(fenetre), Noms{});
    CHarnaisFenetre::Capturer(fenetre, "sti_bureau");

    // A speech level erased: the chart is empty and says why below it, in the same room.
    fenetre.EditsNiveauParole[0]->clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(fenetre.ChartSTI->graphCount(), 0);
    EXPECT_FALSE(fenetre.StaticTextMessage->text().isEmpty());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(fenetre), Noms{}) << "without a series";
    CHarnaisFenetre::Capturer(fenetre, "sti_bureau_vide");
}

}  // namespace
