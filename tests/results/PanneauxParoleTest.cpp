// The speech, ambient-noise and reverberation panels of the speech windows, driven through the
// STI per cell window (and, for the ambient floor of the STI window's check, a bare window of that
// kind), on small database files in a temporary installation and a decimal comma.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "results/acoustique/TResultatDN.h"
#include "FenetresParole.h"

using namespace parole;

namespace {

// The panels of the STI-against-distance window, without its chart.
class FenetreSTIEssai : public TFenetreParole {
public:
    FenetreSTIEssai() : TFenetreParole(GenreFenetreParole::STI, nullptr) {
        PanneauParole();
        PanneauAmbiant();
        PanneauTr();
    }
    void Remplir() { RemplirPanneaux(); }
    void Rafraichir() override {}
};

std::vector<std::string> Textes(const std::array<QLineEdit*, kNbBandesParole>& edits) {
    std::vector<std::string> textes;
    for (const QLineEdit* edit : edits) textes.push_back(DepuisQ(edit->text()));
    return textes;
}

std::vector<bool> Coches(const TFenetreParole& f) {
    return {f.RadioButtonTrSabine->isChecked(), f.RadioButtonTrEDT->isChecked(), f.RadioButtonTrEyring->isChecked(),
            f.RadioButtonTrAucun->isChecked()};
}

class PanneauxParole : public FenetresParoleTest {};

}  // namespace

// On show: the database list without selection, the third speech noise and its total, the
// background noises with the first chosen, the male talker, and the EDT times of the Tr file in
// three decimals; the Tr source falls back as the files allow.
TEST_F(PanneauxParole, RemplissageALAffichageEtSourceDesTemps) {
    const struct {
        const char* nom;
        SFichiers fichiers;
        std::string trSou;   // replaces the Tr file when not empty
        std::vector<bool> coches;
        std::vector<bool> actifs;
        std::string premierTemps;
    } cas[] = {
        {"both files: EDT", {}, "", {false, true, false, false}, {true, true, true, true}, "0,500"},
        {"no Tr file: Sabine", {true, false}, "", {true, false, false, false}, {true, false, true, true}, "2"},
        {"unreadable Tr file: Sabine", {}, "Essai\n9 9 7 oct\n", {true, false, false, false}, {true, false, true, true}, "2"},
        {"no file: Sabine disabled, no time", {false, false}, "", {true, false, false, false}, {false, false, false, true}, ""},
    };
    AjouterCasDN(3);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(m_Hote.Base + "_dn.res");
        std::filesystem::remove(m_Hote.Base + "_tr.sou");
        EcrireFichiers(c.fichiers);
        if (!c.trSou.empty()) {
            ASSERT_TRUE(EcrireFichierTest(m_Hote.Base + "_tr.sou", c.trSou));
        }
        TResultatDN f;
        Montrer(f);
        EXPECT_TRUE(Boites().empty());
        ASSERT_EQ(f.ListeBruitsDeParole->count(), 3);
        EXPECT_TRUE(f.ListeBruitsDeParole->selectedItems().isEmpty());
        EXPECT_EQ(T(f.EditBruitDeParole), "Normale");
        EXPECT_EQ(Textes(f.EditsNiveauParole), (std::vector<std::string>{"57,3", "60", "61", "58", "52", "46", "40,5"}));
        EXPECT_FALSE(T(f.EditNiveauGlobalParole).empty());
        EXPECT_EQ(f.ComboBoxBruitAmbiant->count(), 2);
        EXPECT_EQ(f.ComboBoxBruitAmbiant->currentIndex(), 0);
        EXPECT_EQ(T(f.EditsNiveauAmbiant[6]), "35");
        // 35 dB in every band, A-weighted: 35 + 7.0.
        EXPECT_EQ(T(f.EditBaNiveauGlobal), "42,0");
        EXPECT_TRUE(f.RadioButtonHomme->isChecked());
        EXPECT_EQ(Coches(f), c.coches);
        EXPECT_EQ((std::vector<bool>{f.RadioButtonTrSabine->isEnabled(), f.RadioButtonTrEDT->isEnabled(),
                                     f.RadioButtonTrEyring->isEnabled(), f.RadioButtonTrAucun->isEnabled()}),
                  c.actifs);
        EXPECT_EQ(T(f.EditsTr[0]), c.premierTemps);
        EXPECT_EQ(DepuisQ(f.StaticTextMessage->text()), c.premierTemps.empty() ? Texte("MSG_ERR_196") : "");
    }
}

// Eyring and "Aucun" load their times; "Aucun" stays checked; a typed time unchecks all four and
// a typed "." becomes a comma.
TEST_F(PanneauxParole, ChoixEtSaisieDesTemps) {
    EcrireFichiers({});
    AjouterCasDN(3);
    TResultatDN f;
    Montrer(f);
    f.RadioButtonTrEyring->click();
    EXPECT_EQ(Textes(f.EditsTr), (std::vector<std::string>{"1", "1,1", "1,2", "1,3", "1,4", "1,5", "1,6"}));
    EXPECT_EQ(f.SourceTr(), 3);
    f.RadioButtonTrAucun->click();
    EXPECT_EQ(Textes(f.EditsTr), std::vector<std::string>(7, "0"));
    EXPECT_EQ(Coches(f), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(f.SourceTr(), 0);
    ASSERT_TRUE(m_Harnais.Saisir("EditTr500", "0.8"));
    EXPECT_EQ(T(f.EditsTr[2]), "0,8");
    EXPECT_EQ(Coches(f), (std::vector<bool>{false, false, false, false}));
    f.RadioButtonTrSabine->click();
    EXPECT_EQ(T(f.EditsTr[2]), "2,2");
    EXPECT_TRUE(Boites().empty());
}

// A typed level forgets the database entry (speech label, ambient combo text); picking the entry
// again brings its label back.
TEST_F(PanneauxParole, UnNiveauSaisiOublieLEntreeDeLaBase) {
    EcrireFichiers({});
    AjouterCasDN(3);
    TResultatDN f;
    Montrer(f);
    ASSERT_TRUE(m_Harnais.Saisir("EditBpNiveau1000", "57.5"));
    EXPECT_EQ(T(f.EditsNiveauParole[3]), "57,5");
    EXPECT_EQ(T(f.EditBruitDeParole), "");
    f.ListeBruitsDeParole->setCurrentRow(2);
    f.ListeBruitsDeParoleClick();
    EXPECT_EQ(T(f.EditBruitDeParole), "Normale");
    EXPECT_EQ(T(f.EditsNiveauParole[3]), "58");

    ASSERT_TRUE(m_Harnais.Saisir("EditBaNiveau500", "36"));
    EXPECT_EQ(DepuisQ(f.ComboBoxBruitAmbiant->currentText()), "");
    f.ComboBoxBruitAmbiant->setCurrentIndex(1);
    f.ComboBoxBruitAmbiantChange();
    EXPECT_EQ(T(f.EditsNiveauAmbiant[2]), "43");
    EXPECT_EQ(DepuisQ(f.ComboBoxBruitAmbiant->currentText()), "Atelier");
}

// Unreadable database files: their message box, and the lists hold what was read; with fewer
// than three speech noises the speech panel is empty and the message line asks for the 125 Hz level.
TEST_F(PanneauxParole, BasesIllisiblesOuCourtes) {
    EcrireBases("Reference\t50\t50\t50\t50\t50\t50\t50\t\nCalme\t40\t40\t40\t40\t40\t40\t40\t\nCassee\tx\n", "");
    EcrireFichiers({});
    AjouterCasDN(3);
    TResultatDN f;
    Montrer(f);
    const std::vector<std::string> boites = Boites();
    ASSERT_EQ(boites.size(), 2u);
    EXPECT_EQ(boites[0].rfind(Texte("MSG_ERR_525"), 0), 0u) << boites[0];
    EXPECT_EQ(boites[1].rfind(Texte("MSG_ERR_524"), 0), 0u) << boites[1];
    EXPECT_EQ(f.ListeBruitsDeParole->count(), 2);
    EXPECT_EQ(f.ComboBoxBruitAmbiant->count(), 0);
    EXPECT_EQ(T(f.EditBruitDeParole), "");
    EXPECT_EQ(Textes(f.EditsNiveauParole), std::vector<std::string>(7, ""));
    EXPECT_EQ(DepuisQ(f.StaticTextMessage->text()), Texte("MSG_ERR_196"));
}

// The check stops at the first field that is not a number, in the panels' order: speech bands,
// speech total, ambient bands, ambient total, times; in the STI window the ambient floor comes
// last and names the band and the floor.
TEST_F(PanneauxParole, VerifierSaisieDansLOrdreDesPanneaux) {
    EcrireFichiers({});
    FenetreSTIEssai f;
    f.Remplir();
    std::string message;
    ASSERT_EQ(f.VerifierSaisie(message), 1) << message;
    const struct {
        const char* nom;
        std::vector<QLineEdit*> vides;
        std::string cle;
    } cas[] = {
        {"speech 8000 Hz before ambient 125 Hz", {f.EditsNiveauParole[6], f.EditsNiveauAmbiant[0]}, "MSG_ERR_202"},
        {"speech total", {f.EditNiveauGlobalParole, f.EditsTr[0]}, "MSG_ERR_608"},
        {"ambient 500 Hz before a time", {f.EditsNiveauAmbiant[2], f.EditsTr[0]}, "MSG_ERR_198"},
        {"ambient total", {f.EditBaNiveauGlobal}, "MSG_ERR_608"},
        {"time of 4000 Hz", {f.EditsTr[5]}, "MSG_ERR_201"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<QString> avant;
        // A total is emptied by hand; a level edit takes a text that is not a number.
        for (QLineEdit* edit : c.vides) {
            avant.push_back(edit->text());
            edit->setText(edit == f.EditNiveauGlobalParole || edit == f.EditBaNiveauGlobal ? "" : "x");
        }
        EXPECT_EQ(f.VerifierSaisie(message), -1);
        EXPECT_EQ(message, Texte(c.cle));
        for (size_t i = 0; i < c.vides.size(); ++i) c.vides[i]->setText(avant[i]);
    }

    // Floor 50 - 20 = 30 dB in every band: 29 dB at 8000 Hz fails with band 7.
    ASSERT_EQ(f.VerifierSaisie(message), 1) << message;
    f.EditsNiveauAmbiant[6]->setText("29");
    EXPECT_EQ(f.VerifierSaisie(message), -1);
    EXPECT_EQ(message, Texte("MSG_ERR_610", 7, FormatFloat("0.0", 30.0)));
    EXPECT_NE(message.find("30,0"), std::string::npos) << message;
}

// Adding a speech spectrum: refusals leave the database and its file alone; a label that differs
// only in letter case is added, selected and written.
TEST_F(PanneauxParole, AjouterALaBase) {
    EcrireFichiers({});
    AjouterCasDN(3);
    TResultatDN f;
    Montrer(f);
    CServicesScriptes& script = m_Harnais.Script();
    const std::string fichier = LireFichierTest(CheminParoles());

    f.EditBruitDeParole->clear();
    f.ButtonAjouterBaseClick();
    EXPECT_EQ(Boites(), std::vector<std::string>{Texte("MSG_ERR_606")});

    f.EditBruitDeParole->setText("Normale");
    script.AjouterReponse(IDNO);
    f.ButtonAjouterBaseClick();
    script.AjouterReponse(IDYES);
    f.ButtonAjouterBaseClick();
    ASSERT_EQ(Boites().size(), 4u);
    EXPECT_EQ(Boites()[1], Texte("MSG_QUES_065"));
    EXPECT_EQ(m_Harnais.Messages()[1].Titre, Texte("MSG_AVERTISSEMENT"));
    EXPECT_EQ(Boites()[3], Texte("MSG_ERR_609"));
    EXPECT_EQ(CBdd::Instance()->GetNbBruitsDeParole(), 3);
    EXPECT_EQ(LireFichierTest(CheminParoles()), fichier);

    f.EditBruitDeParole->setText("normale");
    script.AjouterReponse(IDYES);
    f.ButtonAjouterBaseClick();
    EXPECT_EQ(Boites().size(), 5u);
    ASSERT_EQ(f.ListeBruitsDeParole->count(), 4);
    EXPECT_EQ(f.ListeBruitsDeParole->currentRow(), 3);
    EXPECT_EQ(DepuisQ(f.ListeBruitsDeParole->item(3)->text()), "normale");
    const std::string ecrit = LireFichierTest(CheminParoles());
    EXPECT_EQ(ecrit.rfind(fichier, 0), 0u) << ecrit;
    EXPECT_EQ(ecrit.substr(fichier.size(), 13), "normale\t57.3\t") << ecrit;
    EXPECT_EQ(CBdd::Instance()->GetBruitDeParole(3)->GetNiveau(6), 40.5);
}

// A database that did not load whole is not written back: the database's reason is shown and the
// list shows the file again.
TEST_F(PanneauxParole, AjoutNonEcritSignale) {
    const std::string paroles = kParoles + "Cassee\tx\n";
    EcrireBases(paroles, kFonds);
    EcrireFichiers({});
    AjouterCasDN(3);
    TResultatDN f;
    Montrer(f);
    ASSERT_EQ(Boites().size(), 1u);
    f.EditBruitDeParole->setText("Nouvelle");
    m_Harnais.Script().AjouterReponse(IDYES);
    f.ButtonAjouterBaseClick();
    ASSERT_EQ(Boites().size(), 3u);
    EXPECT_FALSE(Boites()[2].empty());
    EXPECT_NE(Boites()[2], Texte("MSG_ERR_609"));
    EXPECT_EQ(LireFichierTest(CheminParoles()), paroles);
    EXPECT_EQ(f.ListeBruitsDeParole->count(), 3);
}
