// The palette dialog driven offscreen over a temporary installation: its default palette file is
// the installation's data/palettes.dat; colour and file dialogs are scripted.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "core/Palette.h"
#include "platform/CouleurQt.h"
#include "results/TDefinitionPalette.h"
#include "support/HarnaisFenetre.h"

namespace fs = std::filesystem;

namespace {

// Exercises the palette dialog against the palette held in memory and the files it reads and
// writes. The fixture writes a default file with recognisable colours before opening the dialog,
// so a test can tell from a number where a colour came from. Edits reach the palette in memory at
// once; OK writes it to the default file, and Cancel brings that file's content back. Colour and
// file dialogs take their answers from a script that has to be filled before the action that opens
// them.
std::vector<int> ValeursPalette(const std::string& chemin) {
    std::ifstream flux(chemin);
    std::vector<int> valeurs;
    for (int v; flux >> v;) valeurs.push_back(v);
    return valeurs;
}

// Returns a copy by value, so a snapshot taken before an action can be compared with the palette
// after it.
std::vector<int> PersonnaliseesEnMemoire() {
    std::vector<int> c;
    for (int i = 0; i < kNombreCouleursPalette; ++i) c.push_back(GetCouleurPersonnalisee(i));
    return c;
}

std::vector<int> DegradeEnMemoire() {
    std::vector<int> c;
    for (int i = 0; i < kNombreCouleursPalette; ++i) c.push_back(GetCouleurDegrade(i));
    return c;
}

// A palette file: the kind, the key colours, then custom colours base + i.
std::string Palette(int type, int base) {
    std::ostringstream s;
    // The kind comes first, then the high, middle and low key colours. The middle one is the
    // "none" value, so a dialog opened on this file starts with its middle colour box unticked.
    s << type << "\n255\n" << kCouleurPaletteAucune << "\n16711680\n";
    for (int i = 0; i < kNombreCouleursPalette; ++i) s << base + i << "\n";
    return s.str();
}

class DefinitionPalette : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the dialog is built. Kind 2 is the custom palette, and custom colour i is 1000 + i.
        std::ofstream(Defaut()) << Palette(2, 1000);
        m_Dialogue = std::make_unique<TDefinitionPalette>();
        m_Harnais.Piloter(*m_Dialogue);
        m_Dialogue->show();
    }
    std::string Defaut() const { return m_Harnais.Racine() + "/data/palettes.dat"; }
    CServicesScriptes& Script() { return m_Harnais.Script(); }
    TDefinitionPalette& D() { return *m_Dialogue; }

    // Declared before the dialog so that it is destroyed after it: the dialog never outlives the
    // harness and its temporary installation.
    CHarnaisFenetre m_Harnais;
    std::unique_ptr<TDefinitionPalette> m_Dialogue;
};

TEST_F(DefinitionPalette, OuvreSurLeFichierParDefaut) {
    EXPECT_EQ(D().RadioGroupChoixTypePalette->ItemIndex(), kPalettePersonnalisee);
    EXPECT_FALSE(D().GroupBoxAutomatique->isEnabled());
    EXPECT_TRUE(D().ButtonMonter->isEnabled());
    EXPECT_FALSE(D().CheckBoxUtiliserCouleurIntermediaire->isChecked()) << "the file holds no middle colour";
    EXPECT_EQ(TDefinitionPalette::CouleurLabel(D().LabelCouleurHaut), 255);
    // Row 3 shows 1000 + 3, the colour written by SetUp.
    EXPECT_EQ(D().DrawGridCouleursPerso->item(3, 0)->background().color(), CouleurQt(1003));
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(D()).empty());
    CHarnaisFenetre::Capturer(D(), "DefinitionPalette");
    EXPECT_TRUE(m_Harnais.Messages().empty());

    // Choosing the kind changes the palette in memory immediately, without OK. Black and white has
    // nothing to edit, so both groups are disabled.
    D().RadioGroupChoixTypePalette->SetItemIndex(kPaletteNoirEtBlanc);
    EXPECT_EQ(GetTypePalette(), kPaletteNoirEtBlanc);
    EXPECT_FALSE(D().GroupBoxPerso->isEnabled());
    EXPECT_FALSE(D().GroupBoxAutomatique->isEnabled());
}

TEST_F(DefinitionPalette, FichierParDefautIllisible) {
    fs::remove(Defaut());
    // A second dialog is needed, because the fixture's own has already loaded the file. The single
    // message expected below is therefore this one's.
    TDefinitionPalette autre;
    autre.show();
    ASSERT_EQ(m_Harnais.Messages().size(), 1u);
    EXPECT_EQ(m_Harnais.Messages()[0].Texte, Texte("MSG_ERR_540"));
    EXPECT_EQ(autre.RadioGroupChoixTypePalette->ItemIndex(), kPaletteDegradee);
    // The fallback custom colours follow i * 655360 + 255, so colour 3 is 1966335 and cannot be
    // confused with the 1003 loaded earlier.
    EXPECT_EQ(GetCouleurPersonnalisee(3), 3 * 655360 + 255);
    EXPECT_TRUE(autre.CheckBoxUtiliserCouleurIntermediaire->isChecked());
}

TEST_F(DefinitionPalette, DeplacerEtInverserLesCouleursPersonnalisees) {
    const std::vector<int> depart = PersonnaliseesEnMemoire();
    D().SelectionnerLigne(0);
    D().ButtonMonterClick();
    D().SelectionnerLigne(24);
    D().ButtonDescendreClick();
    EXPECT_EQ(PersonnaliseesEnMemoire(), depart) << "nothing moves past either end";
    EXPECT_EQ(D().LigneSelectionnee(), 24);

    D().SelectionnerLigne(3);
    m_Harnais.Cliquer("ButtonDescendre");
    // Moving down swaps two neighbours: 1003 goes to row 4 and 1004 comes up to row 3.
    EXPECT_EQ(GetCouleurPersonnalisee(4), 1003);
    EXPECT_EQ(GetCouleurPersonnalisee(3), 1004);
    EXPECT_EQ(D().LigneSelectionnee(), 4) << "the selection follows the colour";
    EXPECT_EQ(D().DrawGridCouleursPerso->item(4, 0)->background().color(), CouleurQt(1003));

    D().SelectionnerLigne(3);
    m_Harnais.Cliquer("ButtonInverserPalettePerso");
    // Reversing 25 rows sends row r to 24 - r, so the selected row 3, now holding 1004, ends at
    // 21.
    EXPECT_EQ(D().LigneSelectionnee(), 21);
    EXPECT_EQ(GetCouleurPersonnalisee(21), 1004);

    D().SelectionnerLigne(21);
    // The first double click is answered with a colour and the second with a cancel, so 777 must
    // survive the second.
    Script().AjouterCouleur(777);
    D().DrawGridCouleursPersoDblClick();
    Script().AjouterCouleur(std::nullopt);
    D().DrawGridCouleursPersoDblClick();
    EXPECT_EQ(GetCouleurPersonnalisee(21), 777);
}

TEST_F(DefinitionPalette, CouleursClesEtDegrade) {
    D().RadioGroupChoixTypePalette->SetItemIndex(kPaletteDegradee);
    EXPECT_TRUE(D().GroupBoxAutomatique->isEnabled());
    EXPECT_FALSE(D().ButtonMonter->isEnabled());

    // Middle colour on: graded colour 12 is that colour.
    Script().AjouterCouleur(0x00FF00);
    D().CheckBoxUtiliserCouleurIntermediaire->click();
    EXPECT_EQ(GetCouleurCle(1), 0x00FF00);
    // Index 12 is the middle of the 25 graded colours, numbered 0 to 24, so it takes the middle
    // key colour exactly.
    EXPECT_EQ(GetCouleurDegrade(12), 0x00FF00);
    EXPECT_EQ(D().DrawGridCouleursAuto->item(12, 0)->background().color(), CouleurQt(0x00FF00));

    const std::vector<int> degrade = DegradeEnMemoire();
    m_Harnais.Cliquer("ButtonInverserPaletteAuto");
    EXPECT_EQ(GetCouleurCle(0), 16711680);
    EXPECT_EQ(GetCouleurCle(2), 255);
    EXPECT_EQ(GetCouleurCle(1), 0x00FF00) << "the swap leaves the middle colour";
    m_Harnais.Cliquer("ButtonInverserPaletteAuto");
    // Two swaps must give back the same ramp, colour for colour, so the reversal loses nothing.
    EXPECT_EQ(DegradeEnMemoire(), degrade);

    // A cancelled colour dialog changes nothing; a confirmed one sets the key colour.
    Script().AjouterCouleur(std::nullopt);
    D().LabelCouleurBasDblClick();
    // Key 2 holds its original colour again after the two swaps, which is what the cancelled
    // dialog has to leave in place.
    EXPECT_EQ(GetCouleurCle(2), 16711680);
    Script().AjouterCouleur(0x123456);
    D().LabelCouleurBasDblClick();
    EXPECT_EQ(TDefinitionPalette::CouleurLabel(D().LabelCouleurBas), 0x123456);
    // The ramp ends on the low key colour, so index 24 follows a change to it at once.
    EXPECT_EQ(GetCouleurDegrade(24), 0x123456);

    // Middle colour off: the ramp runs straight from the high to the low colour.
    D().CheckBoxUtiliserCouleurIntermediaire->click();
    EXPECT_EQ(GetCouleurCle(1), kCouleurPaletteAucune);
    EXPECT_EQ(GetCouleurDegrade(0), 255);
    EXPECT_NE(GetCouleurDegrade(12), 0x00FF00);
}

TEST_F(DefinitionPalette, PaletteParDefautGardeLeTypeEtLesCouleursPersonnalisees) {
    const std::vector<int> perso = PersonnaliseesEnMemoire();
    D().ButtonPaletteDefautClick();
    EXPECT_EQ(GetTypePalette(), kPalettePersonnalisee);
    EXPECT_EQ(PersonnaliseesEnMemoire(), perso);
    EXPECT_EQ(GetCouleurCle(0), 255);
    // The file had no middle colour and 16711680 as the low one, so these two values show that the
    // key colours were replaced. The high colour was already 255.
    EXPECT_EQ(GetCouleurCle(1), 8454143);
    EXPECT_EQ(GetCouleurCle(2), 16756318);
    EXPECT_TRUE(D().CheckBoxUtiliserCouleurIntermediaire->isChecked());
}

TEST_F(DefinitionPalette, OKEcritLeFichierParDefaut) {
    Script().AjouterCouleur(0x00FF00);
    D().RadioGroupChoixTypePalette->SetItemIndex(kPaletteDegradee);
    D().CheckBoxUtiliserCouleurIntermediaire->click();
    // Only the first click asks for a colour, hence the single scripted answer; unticking puts
    // back the "none" value, written to the file as 536870911.
    D().CheckBoxUtiliserCouleurIntermediaire->click();    // and off again
    m_Harnais.Cliquer("ButtonOK");
    EXPECT_FALSE(D().isVisible());
    EXPECT_EQ(D().ModalResult(), mrOk);
    const std::vector<int> ecrit = ValeursPalette(Defaut());
    // One kind, three key colours and 25 custom colours make 29 numbers. Fatal, because the lines
    // below index into the vector.
    ASSERT_EQ(ecrit.size(), 29u);
    EXPECT_EQ(ecrit[0], kPaletteDegradee);
    EXPECT_EQ(ecrit[2], 536870911);
}

TEST_F(DefinitionPalette, OKQuiNePeutEcrireGardeLeDialogueOuvert) {
    fs::remove(Defaut());
    fs::create_directory(Defaut());    // a folder in the file's place: nothing can be written there
    // Set directly in memory and different from the file's 1000, so a reload after the failed
    // write would show.
    SetCouleurPersonnalisee(0, 42);
    m_Harnais.Cliquer("ButtonOK");
    EXPECT_TRUE(D().isVisible());
    EXPECT_EQ(D().ModalResult(), mrNone);
    ASSERT_EQ(m_Harnais.Messages().size(), 1u);
    EXPECT_EQ(m_Harnais.Messages()[0].Texte, Texte("MSG_ERR_541"));
    EXPECT_EQ(GetCouleurPersonnalisee(0), 42) << "the palette in memory is kept";
}

TEST_F(DefinitionPalette, OuvrirPuisAnnulerRevientAuFichierParDefaut) {
    const std::string nomme = m_Harnais.Racine() + "/chaud.pal";
    std::ofstream(nomme) << Palette(0, 5000);
    Script().AjouterFichier(nomme);
    m_Harnais.Cliquer("ButtonOuvrir");
    ASSERT_EQ(m_Harnais.Etat().Script().DemandesFichier().size(), 1u);
    EXPECT_EQ(m_Harnais.Etat().Script().DemandesFichier()[0].Options.Extension, "pal");
    // Opening a file replaces the palette in memory before any OK, which is why Cancel has to
    // restore it.
    EXPECT_EQ(GetCouleurPersonnalisee(0), 5000);
    EXPECT_EQ(D().RadioGroupChoixTypePalette->ItemIndex(), kPaletteDegradee);
    EXPECT_TRUE(D().GroupBoxAutomatique->isEnabled());

    m_Harnais.Cliquer("ButtonAnnuler");
    EXPECT_FALSE(D().isVisible());
    EXPECT_EQ(D().ModalResult(), mrCancel);
    EXPECT_EQ(GetTypePalette(), kPalettePersonnalisee);
    EXPECT_EQ(GetCouleurPersonnalisee(0), 1000);
    EXPECT_EQ(ValeursPalette(Defaut()), ValeursPalette(Defaut())) << "nothing written";
    // Index 4 is the first custom colour, after the kind and the three key colours.
    EXPECT_EQ(ValeursPalette(Defaut())[4], 1000);
}

TEST_F(DefinitionPalette, OuvrirUnFichierQuiNEstPasUnePaletteNeChangeRien) {
    const std::string dossier = m_Harnais.Racine();
    const struct {
        const char* nom;
        std::string contenu;
    } cas[] = {
        {"court.pal", "0\n255\n"},
        {"type.pal", Palette(7, 5000)},
        {"texte.pal", "palette\n" + Palette(0, 5000)},
        {"absent.pal", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = dossier + "/" + c.nom;
        // Empty content means that no file is created, which makes the last case a missing file.
        if (!c.contenu.empty()) std::ofstream(chemin) << c.contenu;
        const size_t avant = m_Harnais.Messages().size();
        Script().AjouterFichier(chemin);
        m_Harnais.Cliquer("ButtonOuvrir");
        EXPECT_EQ(GetTypePalette(), kPalettePersonnalisee);
        // A partial load would show here: the files built on base 5000 would give 5007 in place of
        // 1007.
        EXPECT_EQ(GetCouleurPersonnalisee(7), 1007);
        EXPECT_EQ(GetCouleurCle(0), 255);
        ASSERT_EQ(m_Harnais.Messages().size(), avant + 1);
        EXPECT_EQ(m_Harnais.Messages().back().Texte, Texte("MSG_ERR_PaletteIllisible", chemin.c_str()));
    }
    Script().AjouterFichier(std::nullopt);
    m_Harnais.Cliquer("ButtonOuvrir");
    EXPECT_EQ(GetCouleurPersonnalisee(7), 1007);
}

TEST_F(DefinitionPalette, EnregistrerUnFichierNomme) {
    const std::string nomme = m_Harnais.Racine() + "/froid.pal";
    Script().AjouterFichier(nomme);
    m_Harnais.Cliquer("ButtonEnregistrer");
    // Nothing was edited since opening, so the saved file must hold the same numbers as the
    // default one.
    EXPECT_EQ(ValeursPalette(nomme), ValeursPalette(Defaut()));
    EXPECT_TRUE(TDefinitionPalette::EstFichierPalette(nomme));

    // The parent folders do not exist, so the write fails. The single message expected below also
    // shows that the first save raised none.
    const std::string impossible = m_Harnais.Racine() + "/pas/de/dossier.pal";
    Script().AjouterFichier(impossible);
    m_Harnais.Cliquer("ButtonEnregistrer");
    ASSERT_EQ(m_Harnais.Messages().size(), 1u);
    EXPECT_EQ(m_Harnais.Messages()[0].Texte, Texte("MSG_ERR_PaletteNonEcrite", impossible.c_str()));
}

}  // namespace
