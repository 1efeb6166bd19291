/*
 * Checks ConsoliderRes and ConsoliderSou on small projects of two parts. A test writes the parts
 * as "_1" and "_2" files under one base name in a temporary folder, runs the merge on that base,
 * then reads the merged file back and compares its bytes with a text built here. CListing lays out
 * both the listing parts and the expected listing, and Contributions builds the ".sou" parts. The
 * refusal tests cut, lengthen or alter one part and expect -1 with a given message.
 */
#include "consolidation/FusionDonnees.h"
#include "consolidation/FusionResultats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Cp1252.h"
#include "support/DossierTemporaire.h"

namespace fs = std::filesystem;

namespace {

class FusionResultats : public ::testing::Test {
protected:
    void Ecrire(const std::string& suffixe, const std::string& contenu) {
        // The temporary stream is destroyed at the end of this statement, so the part is flushed
        // and closed before a merge opens it. Binary mode keeps the bytes as given.
        std::ofstream(m_Base + suffixe, std::ios::binary) << contenu;
    }
    std::string Lire(const std::string& suffixe) {
        // A file that can't be opened reads as an empty string, so a missing result shows up as a
        // failed comparison.
        std::ifstream f(m_Base + suffixe, std::ios::binary);
        std::ostringstream o;
        o << f.rdbuf();
        return o.str();
    }

    // Must stay declared before m_Base, whose initializer uses it: members are initialized in
    // declaration order.
    CDossierTemporaire m_Dossier{"fusion"};
    // Named as its user may name a project: a message names it in program text.
    const std::string m_Base = m_Dossier / "calc été 日本";
};

const std::string kTitreSources = "Position des sources \t/ Niveau de puissance\t/ Nombre de rayons\n";

std::string Table(const std::string& titre, const std::string& rangee) {
    // The title, a rule of 39 signs, a blank line, the row of cells, then one more blank line.
    return "\n\n\n\t\t" + titre + "\n\t\t" + std::string(39, '=') + "\n\n" + rangee + "\n\n";
}

// A case listing with 2 cases and 4 cells: head, source lines, residues, total tables of both
// cases, then the diffracted table of case 1 (its block index wraps back to case 1's residue).
struct CListing {
    std::string entete = "Calcul test\n\nNombre de cas a calculer : 2\n";
    std::string sources;
    std::string residu1, residu2;  // five characters each, as "%5.1f" writes them
    std::string cas1, cas2, diffracte1;
    // Since parts and expected result share this layout, a comparison also catches a line the
    // merge should have copied but changed.
    std::string Texte() const {
        return entete + "\n" + kTitreSources + sources + "\n\nCriteres d'arret\n\n  RESIDU Cas 1 = " + residu1 +
               "dB\n  RESIDU Cas 2 = " + residu2 + "dB\n" + Table("TABLE DES NIVEAUX (dB) CAS # 1", cas1) +
               Table("TABLE DES NIVEAUX (dB) CAS # 2", cas2) +
               Table("TABLE DES NIVEAUX DIFFRACTES (dB) CAS # 1", diffracte1) +
               "\nTemps ecoule : 0 heures(s) 0 minute(s) 1.0 seconde(s)\n";
    }
};

// With Partie2, the four cells of case 1 cover each situation: reached by both parts (60.0 and
// 60.0), by neither, by the first only (50.0), by the second only (45.0). The head isn't given
// here and keeps its default.
CListing Partie1() {
    return {.sources = "  1.00   2.00   3.00  /  90.00  / 1000\n", .residu1 = " 40.0", .residu2 = "-99.0",
            .cas1 = "  60.0 -99.0  50.0 -99.0", .cas2 = "  30.0 -99.0 -99.0 -99.0",
            .diffracte1 = "  55.0 -99.0 -99.0 -99.0"};
}
CListing Partie2() {
    // A title other than part 1's, so that the merged head shows which part it was copied from.
    return {.entete = "Autre titre\n\nNombre de cas a calculer : 2\n",
            .sources = "  4.00   5.00   6.00  /  80.00  / 1000\n", .residu1 = " 40.0", .residu2 = " 20.0",
            .cas1 = "  60.0 -99.0 -99.0  45.0", .cas2 = " -99.0 -99.0 -99.0 -99.0",
            .diffracte1 = " -99.0 -99.0 -99.0 -99.0"};
}

TEST_F(FusionResultats, ListingsAdditionnentEnergiesEtResidus) {
    Ecrire("_1.res", Partie1().Texte());
    Ecrire("_2.res", Partie2().Texte());
    int nbSources = 0, nbParties = 0;
    std::string erreur;
    ASSERT_EQ(ConsoliderRes(m_Base, 2, "cas", nbSources, nbParties, erreur), 1) << erreur;
    EXPECT_EQ(nbSources, 2);
    EXPECT_EQ(nbParties, 2);

    // Head and non-numeric lines from part 1; 60+60 -> 63.0; a cell reached by one part only gets
    // the other part's residue of the block (50 + 40 -> 50.4, 45 + 40 -> 46.2, 30 + 20 -> 30.4,
    // diffracted 55 + 40 -> 55.1); a cell no part reached stays -99.0 whatever the residues.
    CListing attendu = Partie1();
    // The source lines follow one another in part order, and nbSources counts them over both
    // parts.
    attendu.sources += Partie2().sources;
    // Residues add as energies too: 40.0 and 40.0 give 43.0. In case 2 one part has -99.0, which
    // counts as no level, so 20.0 stays as it is.
    attendu.residu1 = " 43.0";
    attendu.residu2 = " 20.0";
    attendu.cas1 = "  63.0 -99.0  50.4  46.2";
    attendu.cas2 = "  30.4 -99.0 -99.0 -99.0";
    attendu.diffracte1 = "  55.1 -99.0 -99.0 -99.0";
    EXPECT_EQ(Lire(".res"), attendu.Texte());
}

// A cell with a level in one part and none in another once depended on which part came first:
// the missing level was taken as a level and the residue of that part was lost.
TEST_F(FusionResultats, ListingsIndependantsDeLOrdreDesParties) {
    CListing a = Partie1(), b = Partie2();
    // The merged file takes its head from the first part and lists the sources in part order. Both
    // are made equal here, or swapping the parts would change the text for that reason alone.
    b.entete = a.entete;
    b.sources = a.sources;
    auto fusion = [&](const CListing& premiere, const CListing& seconde) {
        Ecrire("_1.res", premiere.Texte());
        Ecrire("_2.res", seconde.Texte());
        int nbSources = 0, nbParties = 0;
        std::string erreur;
        EXPECT_EQ(ConsoliderRes(m_Base, 2, "cas", nbSources, nbParties, erreur), 1) << erreur;
        return Lire(".res");
    };
    const std::string ab = fusion(a, b);
    EXPECT_EQ(ab, fusion(b, a));
    // Two equal results could both be wrong, so the row of case 1 is also checked against its
    // expected values.
    EXPECT_NE(ab.find("  63.0 -99.0  50.4  46.2\n"), std::string::npos) << ab;
}

TEST_F(FusionResultats, ListingsRefusesHorsFormat) {
    struct Cas {
        const char* nom;
        std::string partie1;
        const char* message;
    };
    CListing longue = Partie1();
    // Adds one head line of eleven characters more than TailleMaxLigneConsolidation.
    longue.entete += std::string((TailleMaxLigneConsolidation + 1) + 10, 'x') + "\n";
    // The other two cases cut this text: one just after the source line, before the blank line
    // that ends the list, the other just before the second residue although the head announces two
    // cases.
    const std::string complet = Partie1().Texte();
    const Cas cas[] = {
        {"ligne plus longue que le tampon", longue.Texte(), "Ligne trop longue dans le fichier "},
        {"liste des sources sans ligne vide", complet.substr(0, complet.find("1000\n") + 5),
         "Erreur de lecture du fichier xxx_1.res"},
        {"un seul residu pour deux cas", complet.substr(0, complet.find("  RESIDU Cas 2")) + "\n",
         "Erreur de lecture du fichier xxx_1.res"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrire("_1.res", c.partie1);
        Ecrire("_2.res", Partie2().Texte());
        int nbSources = 0, nbParties = 0;
        std::string erreur;
        EXPECT_EQ(ConsoliderRes(m_Base, 2, "cas", nbSources, nbParties, erreur), -1);
        // Compares the start of the message only, because the one for a long line goes on with the
        // name of the file.
        EXPECT_EQ(erreur.rfind(c.message, 0), 0u) << erreur;
    }
}

// One source, 2 bands and 2 cells in octave layout, then its decay records (cell, band order).
std::string Contributions(double residu, const char* niveau, const char* tr) {
    char entete[64];
    std::string t = "Calcul test\n1 2 2 oct\n";
    for (int b = 1; b <= 2; ++b) {
        // "%3f" writes six decimals, so -99 becomes "-99.000000" and 12.5 becomes "12.500000", the
        // forms expected again in the merged file.
        std::snprintf(entete, sizeof entete, "1 %d %3f\n", b, residu);
        t += entete + std::string(niveau) + " \n" + niveau + " \n";
    }
    // The record that follows the bands bears the number 8 and no residue. The merged file is
    // expected to number it 3, one past its two bands.
    t += "1 8\n" + std::string(niveau) + " \n" + niveau + " \n";
    for (int c = 1; c <= 2; ++c)
        for (int b = 1; b <= 2; ++b)
            t += "1 " + std::to_string(b) + " " + std::to_string(c) + "\n1.000e-01 \n2.000e-01 \n" + tr + " \n";
    return t;
}

TEST_F(FusionResultats, ContributionsRenumeroteesSourceParSource) {
    Ecrire("_1.sou", Contributions(-99, "50.000", "1.250"));
    Ecrire("_2.sou", Contributions(12.5, "40.000", "0.800"));
    int nbBandes = 0;
    std::string analyse, erreur;
    ASSERT_EQ(ConsoliderSou(m_Base, nbBandes, analyse, erreur), 1) << erreur;
    EXPECT_EQ(nbBandes, 2);
    EXPECT_EQ(analyse, "oct");

    std::string attendu = "Calcul test\n2 2 2 oct\n";
    attendu += "1 1 -99.000000\n50.000 \n50.000 \n1 2 -99.000000\n50.000 \n50.000 \n1 3\n50.000 \n50.000 \n";
    attendu += "2 1 12.500000\n40.000 \n40.000 \n2 2 12.500000\n40.000 \n40.000 \n2 3\n40.000 \n40.000 \n";
    // Blanks differ from those of the parts: a decay header gains one before its line end, and the
    // last value of the record loses its own.
    for (const char* source : {"1", "2"})
        for (const char* cellule : {"1", "2"})
            for (const char* bande : {"1", "2"})
                attendu += std::string(source) + " " + bande + " " + cellule + " \n1.000e-01 \n2.000e-01 \n" +
                           (source[0] == '1' ? "1.250\n" : "0.800\n");
    EXPECT_EQ(Lire(".sou"), attendu);
    // A successful merge must not leave its working files beside the result.
    EXPECT_FALSE(fs::exists(m_Base + ".tmp"));
    EXPECT_FALSE(fs::exists(m_Base + "_EDT.tmp"));
}

TEST_F(FusionResultats, ContributionsRefusees) {
    struct Cas {
        const char* nom;
        std::string partie2;
        std::string message;
    };
    std::string autresCellules = Contributions(0, "40.000", "0.800");
    autresCellules.replace(autresCellules.find("1 2 2 oct"), 9, "1 3 2 oct");
    // In the first case substr(12) drops "Calcul test" and its line end, so just the title
    // changes. Expected texts with accents are converted because messages are in Cp1252, while the
    // literals here are UTF-8.
    const Cas cas[] = {
        {"titre different", "Autre\n" + Contributions(0, "1.000", "1.000").substr(12),
         Utf8VersCp1252("Fichiers .sou : ligne 1 différente")},
        {"nombre de cellules different", autresCellules, Utf8VersCp1252("Fichiers .sou : ligne 2 différente")},
        {"ligne plus longue que le tampon", "Calcul test\n1 2 2 oct\n" + std::string((TailleMaxLigneConsolidation + 1), '1'),
         "Ligne trop longue dans le fichier " + TexteDeChemin(m_Base + "_2.sou")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrire("_1.sou", Contributions(0, "50.000", "1.000"));
        Ecrire("_2.sou", c.partie2);
        int nbBandes = 0;
        std::string analyse, erreur;
        EXPECT_EQ(ConsoliderSou(m_Base, nbBandes, analyse, erreur), -1);
        EXPECT_EQ(erreur, c.message);
        // A refusal must clean up as well, even when it comes after the merge has started.
        EXPECT_FALSE(fs::exists(m_Base + ".tmp"));
    }
}

}  // namespace
