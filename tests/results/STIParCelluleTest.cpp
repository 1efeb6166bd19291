// The STI per cell window of a DN calculation: its grid of positions, attenuations and STI, the
// ambient floor, the talker's sex, the case chooser, the result table it opens, and what it shows
// without cells or without a reference speech spectrum.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "results/acoustique/TResultatDN.h"
#include "results/acoustique/TResultatTableauAcoustique.h"
#include "FenetresParole.h"

using namespace parole;

namespace {

class STIParCellule : public FenetresParoleTest {
protected:
    void SetUp() override {
        FenetresParoleTest::SetUp();
        EcrireFichiers({});
    }
    static std::vector<std::string> Ligne(const TResultatDN& f, int ligne) {
        std::vector<std::string> textes;
        for (int c = 0; c < TResultatDN::kNbColonnes; ++c) textes.push_back(f.Cellule(ligne, c));
        return textes;
    }
    static std::vector<std::string> ColonneSTI(const TResultatDN& f) {
        std::vector<std::string> textes;
        for (int r = 1; r < f.StringGridCellules->rowCount(); ++r) textes.push_back(f.Cellule(r, TResultatDN::kColonneSTI));
        return textes;
    }
    static std::string Message(const TResultatDN& f) { return DepuisQ(f.StaticTextMessage->text()); }
};

}  // namespace

// Cells 10 dB below the reference in every band: 10.0 in the seven band columns and as global
// attenuation (8.45 - 10 log10(7 x 0.1) = 9.999); positions in three decimals, an STI per cell.
TEST_F(STIParCellule, AttenuationsEtSTIDesCellules_Lisible) {
    AjouterCasDN(3, 10.0);
    TResultatDN f;
    Montrer(f);
    EXPECT_TRUE(Boites().empty());
    EXPECT_EQ(Message(f), "");
    EXPECT_EQ(T(f.EditLabel), "Poste 1");
    ASSERT_EQ(f.StringGridCellules->rowCount(), 4);
    EXPECT_EQ(Ligne(f, 0), (std::vector<std::string>{Texte("LIB_Cellule"), Texte("LIB_X"), Texte("LIB_Y"), Texte("LIB_Z"), "125",
                                                      "250", "500", "1000", "2000", "4000", "8000",
                                                      Texte("LIB_AttenuationAuPosteGlobale"), Texte("LIB_CelluleSTI")}));
    const std::vector<std::string> ligne2 = Ligne(f, 2);
    EXPECT_EQ(std::vector<std::string>(ligne2.begin(), ligne2.end() - 1),
              (std::vector<std::string>{"2", "2,000", "0,500", "1,200", "10,0", "10,0", "10,0", "10,0", "10,0", "10,0",
                                        "10,0", "10,0"}));
    double sti = 0;
    ASSERT_TRUE(TryStrToFloat(ligne2.back(), sti)) << ligne2.back();
    EXPECT_GT(sti, 0.0);
    EXPECT_LT(sti, 1.0);
    EXPECT_EQ(ligne2.back().size(), 5u) << ligne2.back();
    // Neither a level nor the case's label can be typed into the grid.
    EXPECT_EQ(f.StringGridCellules->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(f.ButtonAjouterDansRapport->isEnabled());

    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(f).empty());
    for (const std::string& coupe : CHarnaisFenetre::TextesCoupes(f)) ADD_FAILURE() << coupe;
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "TResultatDN").empty());
}

// An ambient level below its floor (reference 50 dB + threshold -20 dB) hides the STI; the
// message names the last band below it. "Femme" changes the STI column only.
TEST_F(STIParCellule, PlancherDuBruitAmbiantEtSexe) {
    AjouterCasDN(3, 10.0);
    TResultatDN f;
    Montrer(f);
    const std::vector<std::string> homme = ColonneSTI(f);
    const std::vector<std::string> attenuations = Ligne(f, 1);

    f.RadioButtonFemme->click();
    EXPECT_NE(ColonneSTI(f), homme);
    std::vector<std::string> femme = Ligne(f, 1);
    femme.back() = attenuations.back();
    EXPECT_EQ(femme, attenuations);

    ASSERT_TRUE(m_Harnais.Saisir("EditBaNiveau500", "29"));
    ASSERT_TRUE(m_Harnais.Saisir("EditBaNiveau2000", "29.5"));
    EXPECT_EQ(Message(f), Texte("MSG_ERR_610", 5, FormatFloat("0.0", 30.0)));
    EXPECT_EQ(ColonneSTI(f), std::vector<std::string>(3, "-"));
    EXPECT_EQ(f.Cellule(1, TResultatDN::kColonneGlobale), "10,0");
    ASSERT_TRUE(m_Harnais.Saisir("EditBaNiveau500", "31"));
    EXPECT_EQ(Message(f), Texte("MSG_ERR_610", 5, FormatFloat("0.0", 30.0)));
    EXPECT_EQ(ColonneSTI(f), std::vector<std::string>(3, "-"));
    ASSERT_TRUE(m_Harnais.Saisir("EditBaNiveau2000", "30"));
    EXPECT_EQ(Message(f), "");
    EXPECT_EQ(ColonneSTI(f).front().size(), 5u);
}

// Another case of 20 cells after one of 5 gives 21 rows numbered 1 to 20; a case without cells
// keeps the header row alone.
TEST_F(STIParCellule, ChoixDuCas) {
    AjouterCasDN(5);
    AjouterCasDN(20);
    AjouterCasDN(0);
    TResultatDN f;
    Montrer(f);
    ASSERT_EQ(f.ComboSource->count(), 3);
    EXPECT_EQ(f.StringGridCellules->rowCount(), 6);
    f.ComboSource->setCurrentIndex(1);
    f.ComboSourceChange();
    EXPECT_EQ(T(f.EditLabel), "Poste 2");
    ASSERT_EQ(f.StringGridCellules->rowCount(), 21);
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(f.Cellule(r, 0), std::to_string(r));
    EXPECT_FALSE(f.Cellule(20, TResultatDN::kColonneSTI).empty());

    f.ComboSource->setCurrentIndex(2);
    f.ComboSourceChange();
    EXPECT_EQ(f.StringGridCellules->rowCount(), 1);
    EXPECT_EQ(f.Cellule(0, 0), Texte("LIB_Cellule"));
    EXPECT_EQ(Message(f), "");
}

// Without any speech spectrum in the database nothing rests on a reference: the message line
// says so and the grid keeps its cell numbers.
TEST_F(STIParCellule, SansSpectreDeReference) {
    EcrireBases("", kFonds);
    AjouterCasDN(2);
    TResultatDN f;
    Montrer(f);
    ASSERT_EQ(Boites().size(), 1u);
    EXPECT_EQ(Boites()[0].rfind(Texte("MSG_ERR_525"), 0), 0u);
    // Even with a typed spectrum.
    for (int b = 0; b < kNbBandesParole; ++b) f.EditsNiveauParole[b]->setText("60");
    EXPECT_EQ(Message(f), Texte("MSG_ERR_525"));
    ASSERT_EQ(f.StringGridCellules->rowCount(), 3);
    EXPECT_EQ(Ligne(f, 2), (std::vector<std::string>{"2", "", "", "", "", "", "", "", "", "", "", "", ""}));
}

// The table button: a field that does not check shows its message in a box; otherwise the table
// receives the window's own spectra, the sex, the times and their source.
TEST_F(STIParCellule, TableauDesResultats) {
    AjouterCasDN(3);
    TResultatDN f;
    Montrer(f);
    f.EditsTr[3]->setText("x");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTableau"));
    EXPECT_EQ(Boites(), std::vector<std::string>{Texte("MSG_ERR_199")});

    f.RadioButtonTrSabine->click();
    f.RadioButtonFemme->click();
    bool montre = false;
    m_Harnais.Script().AjouterModal([&](QDialog& dialogue) {
        auto* tableau = dynamic_cast<TResultatTableauAcoustique*>(&dialogue);
        EXPECT_NE(tableau, nullptr);
        if (!tableau) return 0;
        montre = true;
        std::string libelle;
        m_Projet->GetLibelleTypeCalcul(libelle);
        EXPECT_EQ(DepuisQ(tableau->windowTitle()), libelle);
        EXPECT_EQ(tableau->GetBruitDeParole(), static_cast<const CBruit*>(f.BruitDeParole.get()));
        EXPECT_EQ(tableau->GetBruitDeFond(), static_cast<const CBruit*>(f.BruitDeFond.get()));
        EXPECT_FALSE(tableau->GetHomme());
        EXPECT_EQ(tableau->GetTr(), (std::vector<double>{2, 2.1, 2.2, 2.3, 2.4, 2.5, 2.6}));
        EXPECT_EQ(tableau->GetSourceTr(), 2);
        return 0;
    });
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTableau"));
    EXPECT_TRUE(montre);
    EXPECT_EQ(f.BruitDeParole->GetLibelle(), "Normale");
    EXPECT_EQ(f.BruitDeFond->GetLibelle(), "Bureau");
}
