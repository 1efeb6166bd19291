/*
 * Checks the colour palette: a type, three key colours, 25 graded colours computed from the keys,
 * and 25 custom colours, with their reading from and writing to a text file. The palette is state
 * shared by the whole process, so what one test sets is still there in the next. Most tests
 * therefore start by loading a path that does not exist, which returns 0 but puts the defaults
 * back. Those that check a reading change the state first, so that the expected values must come
 * from the load.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "core/Appli.h"
#include "core/Palette.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace fs = std::filesystem;

namespace {

// Colours hold red in the low byte, then green, then blue: 8454143 is 0x80FFFF, red 255, green
// 255, blue 128, and 16756318 is 0xFFAE5E, red 94, green 174, blue 255.
constexpr int kRouge = 255, kJaunePale = 8454143, kBleuClair = 16756318;

// The palette a missing file gives: kind 0, default key and custom colours.
void PaletteDeDepart() { ASSERT_EQ(LirePalettes("/nonexistent/halvane/palettes.dat"), 0); }

TEST(Palette, FichierAbsentDonneLesDefauts) {
    SetTypePalette(2);
    SetCouleurPersonnalisee(3, 1234);
    PaletteDeDepart();
    EXPECT_EQ(GetTypePalette(), 0);
    EXPECT_EQ(GetCouleurCle(0), kRouge);
    EXPECT_EQ(GetCouleurCle(1), kJaunePale);
    EXPECT_EQ(GetCouleurCle(2), kBleuClair);
    EXPECT_EQ(GetCouleurPersonnalisee(0), 0x0000FF) << "pure red";
    EXPECT_EQ(GetCouleurPersonnalisee(3), 0x1E00FF);
    EXPECT_EQ(GetCouleurPersonnalisee(24), 0xF000FF) << "red 255, blue 240";
    EXPECT_EQ(GetCouleurDegrade(0), kRouge);
    EXPECT_EQ(GetCouleurDegrade(12), kJaunePale);
    EXPECT_EQ(GetCouleurDegrade(24), kBleuClair);
}

TEST(Palette, LeFichierLivreDonneLaPaletteParDefaut) {
    PaletteDeDepart();
    SetTypePalette(1);
    SetCouleurCle(0, 0);
    ASSERT_EQ(LirePalettes(std::string(HALVANE_SOURCES) + "/data/palettes.dat"), 1);
    EXPECT_EQ(GetTypePalette(), 0);
    const int cles[] = {kRouge, kJaunePale, kBleuClair};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GetCouleurCle(i), cles[i]);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(GetCouleurPersonnalisee(i), i * 0xA0000 + 255);
}

// Truncating the rounding of a negative difference left the low end one step short of its key
// colour (red 255 -> 94 gave 95): the graded colours end exactly on the key colours.
TEST(Palette, DegradeDeCleEnCle) {
    // Without a middle key the gradient runs straight from the first key to the last, and step 12
    // is their mean, halves going up: red (255 + 94) / 2 = 174.5 gives 175, green 174 / 2 = 87,
    // blue 127.5 gives 128. With a middle key, step 12 is that key itself.
    const struct {
        const char* nom;
        int haut, milieu, bas;
        int degrade12;
    } cas[] = {
        {"defaut", kRouge, kJaunePale, kBleuClair, kJaunePale},
        {"defaut sans intermediaire", kRouge, kCouleurPaletteAucune, kBleuClair, 175 | (87 << 8) | (128 << 16)},
        {"blanc vers noir", 0xFFFFFF, kCouleurPaletteAucune, 0x000000, 0x808080},
        {"noir, vert, blanc", 0x000000, 0x00FF00, 0xFFFFFF, 0x00FF00},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        SetCouleurCle(0, c.haut);
        SetCouleurCle(1, c.milieu);
        SetCouleurCle(2, c.bas);
        EXPECT_EQ(GetCouleurDegrade(0), c.haut);
        EXPECT_EQ(GetCouleurDegrade(12), c.degrade12);
        EXPECT_EQ(GetCouleurDegrade(24), c.bas);
    }
}

TEST(Palette, InverserEtRecalculer) {
    PaletteDeDepart();
    int avant[25];
    for (int i = 0; i < 25; ++i) avant[i] = GetCouleurDegrade(i);
    InverserDegrade();
    EXPECT_EQ(GetCouleurDegrade(0), kBleuClair);
    EXPECT_EQ(GetCouleurDegrade(24), kRouge);
    InverserDegrade();
    for (int i = 0; i < 25; ++i) EXPECT_EQ(GetCouleurDegrade(i), avant[i]) << i;

    // The inversion touches the graded colours alone: setting a key to the value it already has is
    // enough to bring red back to step 0.
    InverserDegrade();
    SetCouleurCle(1, kJaunePale);
    EXPECT_EQ(GetCouleurDegrade(0), kRouge) << "setting a key colour recomputes in the normal order";

    InverserCouleursPersonnalisees();
    EXPECT_EQ(GetCouleurPersonnalisee(0), 0xF000FF);
    EXPECT_EQ(GetCouleurPersonnalisee(24), 0x0000FF);
}

TEST(Palette, AllerRetourParFichier) {
    CDossierTemporaire dossier("palette");
    const std::string chemin = dossier / "essai.pal";
    PaletteDeDepart();
    SetTypePalette(2);
    SetCouleurCle(1, kCouleurPaletteAucune);
    SetCouleurCle(2, 0x123456);
    for (int i = 0; i < 25; ++i) SetCouleurPersonnalisee(i, 1000 + i);
    ASSERT_EQ(EcrirePalettes(chemin), 1);

    // One decimal number per line: type, three keys, 25 custom colours. The absent middle key is
    // written as 536870911, and 0x123456 as 1193046. The graded colours are not stored.
    std::string attendu = "2\n255\n536870911\n1193046\n";
    for (int i = 0; i < 25; ++i) attendu += std::to_string(1000 + i) + "\n";
    EXPECT_EQ(LireFichierTest(chemin), attendu);

    PaletteDeDepart();
    ASSERT_EQ(LirePalettes(chemin), 1);
    EXPECT_EQ(GetTypePalette(), 2);
    EXPECT_EQ(GetCouleurCle(1), kCouleurPaletteAucune);
    EXPECT_EQ(GetCouleurCle(2), 0x123456);
    EXPECT_EQ(GetCouleurDegrade(24), 0x123456) << "the graded colours are recomputed on reading";
    EXPECT_EQ(GetCouleurPersonnalisee(24), 1024);

    // Written again, byte for byte, and nothing left beside it.
    ASSERT_EQ(EcrirePalettes(chemin), 1);
    EXPECT_EQ(LireFichierTest(chemin), attendu);
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier.Chemin()), fs::directory_iterator()), 1);
}

TEST(Palette, FichiersIncompletsOuFautifs) {
    // A short or faulty file still loads and returns 1. The last colour read fills every place
    // after it, 0 if none was read; the type does not count as a colour. In the second case 255
    // goes to key 0, reading stops at abc, the 7 is ignored and 255 fills the rest.
    const struct {
        const char* nom;
        const char* texte;
        int type, cles[3], personnalisee0, personnalisee24;
    } cas[] = {
        {"coupe apres la premiere ligne", "2\n", 2, {0, 0, 0}, 0, 0},
        {"valeur illisible: la derniere lue se repete", "1\n255\nabc\n7\n", 1, {255, 255, 255}, 255, 255},
        {"type illisible: inchange", "x\n", 0, {0, 0, 0}, 0, 0},
        {"fins de ligne Windows", "2\r\n1\r\n2\r\n3\r\n", 2, {1, 2, 3}, 3, 3},
    };
    CDossierTemporaire dossier("palette");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Needed for each case: the unreadable type keeps the current one, which would otherwise
        // be the 1 left by the case before.
        PaletteDeDepart();
        EcrireFichierTest(dossier / "p.pal", c.texte);
        ASSERT_EQ(LirePalettes(dossier / "p.pal"), 1);
        EXPECT_EQ(GetTypePalette(), c.type);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(GetCouleurCle(i), c.cles[i]);
        EXPECT_EQ(GetCouleurPersonnalisee(0), c.personnalisee0);
        EXPECT_EQ(GetCouleurPersonnalisee(24), c.personnalisee24);
    }
}

TEST(Palette, EcritureImpossible) {
    CDossierTemporaire dossier("palette");
    PaletteDeDepart();
    EXPECT_EQ(EcrirePalettes(dossier / "absent/p.pal"), 0);
    EXPECT_FALSE(fs::exists(dossier / "absent"));

    // The name is taken by a folder: the rename fails, the folder stays and no temporary is left.
    fs::create_directories(dossier / "pris/dedans");
    EXPECT_EQ(EcrirePalettes(dossier / "pris"), 0);
    EXPECT_TRUE(fs::is_directory(dossier / "pris/dedans"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier.Chemin()), fs::directory_iterator()), 1);
    EXPECT_EQ(LirePalettes(dossier / "pris"), 0) << "a folder is not a palette file";
}

TEST(Palette, CheminVideFichierDeLInstallation) {
    CDossierTemporaire dossier("palette");
    // Writing does not create a missing parent folder, so data must exist first.
    fs::create_directories(dossier / "data");
    DefinirRepertoireRacine(dossier.Texte());
    PaletteDeDepart();
    SetTypePalette(2);
    EXPECT_EQ(EcrirePalettes(""), 1);
    // Changed in memory only, so the 2 expected below can come only from the file.
    SetTypePalette(0);
    EXPECT_EQ(LirePalettes(""), 1);
    DefinirRepertoireRacine("");
    EXPECT_EQ(GetTypePalette(), 2);
    EXPECT_TRUE(fs::exists(dossier / "data/palettes.dat"));
}

}  // namespace
