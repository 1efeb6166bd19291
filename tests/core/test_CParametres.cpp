#include "core/CParametres.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <regex>
#include <string>

#include "core/CLangue.h"
#include "core/Services.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"
#include "support/EtatProcessusTest.h"

using namespace std::string_literals;

namespace {

class Parametres : public ::testing::Test {
protected:
    std::string Ecrire(const std::string& contenu) {
        const std::string chemin = m_Dossier.path().toStdString() + "/Parametres.ini";
        EXPECT_TRUE(EcrireFichierTest(chemin, contenu));
        return chemin;
    }
    const std::vector<CServicesScriptes::SMessage>& Messages() const { return m_Etat.Messages(); }

    CEtatProcessusTest m_Etat;   // no parameters loaded, before and after
    QTemporaryDir m_Dossier;
};

// ASCII text as UTF-16 with its byte-order mark, as a Windows editor's "Unicode" saves it.
std::string EnUtf16(const std::string& ascii, bool grosBoutDAbord) {
    std::string octets = grosBoutDAbord ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii) octets += grosBoutDAbord ? std::string{'\0', c} : std::string{c, '\0'};
    return octets;
}

const char* const kFichierLivre = HALVANE_SOURCES "/dist/solveur/acoustique/Parametres.ini";

// The shipped file gives every parameter its default: a key missing from it changes nothing.
TEST_F(Parametres, FichierLivreDonneChaqueValeur) {
    EXPECT_TRUE(CParametres::Instance()->Charger(kFichierLivre));
    EXPECT_TRUE(Messages().empty());
    const std::pair<ParametreCalcul, double> valeurs[] = {
        {PARAMETRE_SEUIL_DL2, 25.0}, {PARAMETRE_SEUIL_TR, 25.0}, {PARAMETRE_SEUIL_D2S, 30.0},
        {PARAMETRE_SEUIL_DN, 30.0}, {PARAMETRE_CRITERE_ARRET, 20.0}, {PARAMETRE_TEMPS_REVERB_SEUIL, 1.5},
        {PARAMETRE_TEMPS_AFFICHAGE, 2.0}, {PARAMETRE_PROFONDEUR_DIFFRACTION, 1.0},
    };
    for (const auto& [parametre, valeur] : valeurs) {
        SCOPED_TRACE(kDefinitionsParametres[parametre].Cle);
        EXPECT_EQ(CParametres::Instance()->Valeur(parametre), valeur);
        EXPECT_EQ(kDefinitionsParametres[parametre].Defaut, valeur);
    }
}

// The engine finds a value right after "key=" at the start of a line: no blanks, no comments.
TEST(ParametresLivres, FormeStricteLisibleParLeMoteur) {
    FILE* f = std::fopen(kFichierLivre, "r");
    ASSERT_NE(f, nullptr);
    const std::regex forme("[A-Z0-9_]+=[-+0-9.]+");
    std::string ligne;
    int lignes = 0;
    while (LireLigneTexte(f, ligne)) {
        ++lignes;
        EXPECT_TRUE(std::regex_match(ligne, forme)) << "ligne " << lignes << " : " << ligne;
    }
    std::fclose(f);
    EXPECT_EQ(lignes, 8);
}

TEST_F(Parametres, ClesAbsentesEtFichierAbsentDonnentLesDefauts) {
    CParametres* parametres = CParametres::Instance();
    EXPECT_EQ(parametres->Valeur(PARAMETRE_SEUIL_DL2), std::nullopt);  // before any load

    // A key written as an integer reads as that integer; comments and what follows a number
    // after a blank are left alone.
    ASSERT_TRUE(parametres->Charger(Ecrire("# seuils\n! suite\nSEUIL_CALCUL_TR = 40  dB\n")));
    EXPECT_EQ(parametres->Valeur(PARAMETRE_SEUIL_TR), 40.0);
    EXPECT_EQ(parametres->Valeur(PARAMETRE_SEUIL_DN), 30.0);
    EXPECT_EQ(parametres->Valeur(PARAMETRE_CRITERE_ARRET), 20.0);

    ASSERT_TRUE(parametres->Charger(Ecrire("")));
    EXPECT_EQ(parametres->Valeur(PARAMETRE_SEUIL_DL2), 25.0);
    EXPECT_TRUE(Messages().empty());

    // The byte-order mark many editors write before the first key is no part of it.
    ASSERT_TRUE(parametres->Charger(Ecrire("\xEF\xBB\xBFSEUIL_CALCUL_TR=40.0\r\n")));
    EXPECT_EQ(parametres->Valeur(PARAMETRE_SEUIL_TR), 40.0);
    EXPECT_TRUE(Messages().empty());

    // A missing file is reported, and the engine would run on the defaults: so does this program.
    const std::string absent = m_Dossier.path().toStdString() + "/absent.ini";
    EXPECT_FALSE(parametres->Charger(absent));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Texte, "Fichier des param\xe8tres de calcul absent : " + absent +
                                       "\nLes calculs utilisent les valeurs par d\xe9" "faut.");
    EXPECT_EQ(parametres->Valeur(PARAMETRE_SEUIL_D2S), 30.0);
    EXPECT_EQ(parametres->RefusPourCalcul(), "");
}

// Where the file is and what to do, after the reason of a refusal.
std::string Suite(const std::string& chemin) {
    return "\nFichier des param\xe8tres de calcul : " + chemin +
           "\nCorrigez ce fichier, ou supprimez-le pour calculer avec les valeurs par d\xe9" "faut, puis relancez le calcul.";
}

// A file the engine would refuse is refused here too, the reason first with its line and key:
// afterwards no parameter is available, rather than -9999 or 1e300 dB passed on to every window.
TEST_F(Parametres, FichierRefuseSignaleLigneEtCleSansAucuneValeur) {
    enum Forme { Ecrit, Illisible, Dossier };
    struct Cas {
        const char* nom;
        std::string contenu;
        std::string erreur;   // %s: the file's path
        Forme forme = Ecrit;
    };
    const std::string kReel = "un nombre de 1 \xe0 120 est attendu, \xe9" "crit en chiffres avec un point pour les d\xe9" "cimales";
    const std::string kCodage = "Le fichier n'est pas un texte simple dans le codage attendu (ANSI ou UTF-8) : ";
    const std::string kUtf16 = kCodage + "il est enregistr\xe9 en Unicode (UTF-16)";
    const std::string kNul = kCodage + "il contient des octets nuls";
    const Cas cas[] = {
        {"1e300", "SEUIL_CALCUL_DL2=1e300\n",
         "La valeur 1e300 de la cl\xe9 SEUIL_CALCUL_DL2 n'est pas entre 1 et 120 - Ligne 1 - Cl\xe9 SEUIL_CALCUL_DL2"},
        {"1.0e300", "SEUIL_CALCUL_TR=25.0\n\nSEUIL_CALCUL_D2S=1.0e300\n",
         "La valeur 1.0e300 de la cl\xe9 SEUIL_CALCUL_D2S n'est pas entre 1 et 120 - Ligne 3 - Cl\xe9 SEUIL_CALCUL_D2S"},
        {"1.0e999", "SEUIL_CALCUL_D2S=1.0e999\n",
         "La valeur 1.0e999 de la cl\xe9 SEUIL_CALCUL_D2S n'est pas entre 1 et 120 - Ligne 1 - Cl\xe9 SEUIL_CALCUL_D2S"},
        {"un mot", "SEUIL_CALCUL_DL2=abc\nSEUIL_CALCUL_TR=25.0\n",
         "La valeur abc de la cl\xe9 SEUIL_CALCUL_DL2 n'est pas un nombre : " + kReel + " - Ligne 1 - Cl\xe9 SEUIL_CALCUL_DL2"},
        // It read "Erreur de syntaxe d'un booleen", from its first letter.
        {"un mot qui commence comme FAUX", "SEUIL_CALCUL_TR=Vingt\n",
         "La valeur Vingt de la cl\xe9 SEUIL_CALCUL_TR n'est pas un nombre : " + kReel + " - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR"},
        {"un mot pour un entier", "PROFONDEUR_DIFFRACTION=deux\n",
         "La valeur deux de la cl\xe9 PROFONDEUR_DIFFRACTION n'est pas un nombre : un nombre entier de 0 \xe0 3 est attendu, "
         "\xe9" "crit en chiffres - Ligne 1 - Cl\xe9 PROFONDEUR_DIFFRACTION"},
        {"virgule decimale", "SEUIL_CALCUL_TR=25,5\n",
         "La valeur 25,5 de la cl\xe9 SEUIL_CALCUL_TR n'est pas un nombre : " + kReel + " - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR"},
        {"texte entre guillemets", "SEUIL_CALCUL_TR=\"25\" ! seuil\n",
         "La valeur \"25\" de la cl\xe9 SEUIL_CALCUL_TR n'est pas un nombre : " + kReel + " - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR"},
        {"sans valeur", "SEUIL_CALCUL_TR= # a remplir\n",
         "La cl\xe9 SEUIL_CALCUL_TR n'a pas de valeur : " + kReel + " - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR"},
        {"marque d'ordre avant une valeur refusee", "\xEF\xBB\xBFSEUIL_CALCUL_TR=0\n",
         "La valeur 0 de la cl\xe9 SEUIL_CALCUL_TR n'est pas entre 1 et 120 - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR"},
        {"cle repetee", "CRITERE_ARRET_SOUS_SEUIL=20.0\nCRITERE_ARRET_SOUS_SEUIL=20.0\n",
         "La cl\xe9 CRITERE_ARRET_SOUS_SEUIL est dupliqu\xe9" "e - Ligne 2 - Cl\xe9 CRITERE_ARRET_SOUS_SEUIL"},
        {"negatif", "SEUIL_CALCUL_DN=-30.0\n",
         "La valeur -30.0 de la cl\xe9 SEUIL_CALCUL_DN n'est pas entre 1 et 120 - Ligne 1 - Cl\xe9 SEUIL_CALCUL_DN"},
        {"zero", "SEUIL_CALCUL_TR=0\n",
         "La valeur 0 de la cl\xe9 SEUIL_CALCUL_TR n'est pas entre 1 et 120 - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR"},
        {"critere negatif", "CRITERE_ARRET_SOUS_SEUIL=-5\n",
         "La valeur -5 de la cl\xe9 CRITERE_ARRET_SOUS_SEUIL n'est pas entre 0 et 60 - Ligne 1 - Cl\xe9 CRITERE_ARRET_SOUS_SEUIL"},
        {"booleen", "TEMPS_REVERB_SEUIL=VRAI\n",
         "La valeur VRAI de la cl\xe9 TEMPS_REVERB_SEUIL n'est pas un nombre : un nombre de 0.1 \xe0 20 est attendu, \xe9"
         "crit en chiffres avec un point pour les d\xe9" "cimales - Ligne 1 - Cl\xe9 TEMPS_REVERB_SEUIL"},
        {"cle sans =", "SEUIL_CALCUL_TR 25\n",
         "La ligne \xab SEUIL_CALCUL_TR 25 \xbb n'est pas de la forme CLE=valeur - Ligne 1"},
        // It read "La valeur abc".
        {"ligne sans =", "SEUIL_CALCUL_TR=25\n  abc def\n", "La ligne \xab abc def \xbb n'est pas de la forme CLE=valeur - Ligne 2"},
        {"cle vide", "=25\n", "La ligne \xab =25 \xbb n'est pas de la forme CLE=valeur - Ligne 1"},
        // A Windows editor's "Unicode": it read "La valeur 40 de la cle \xff\xfeSEUIL_CALCUL_TR n'est ni un nombre...".
        {"UTF-16, petit bout d'abord", EnUtf16("SEUIL_CALCUL_TR=40\r\n", false), kUtf16},
        {"UTF-16, gros bout d'abord", EnUtf16("SEUIL_CALCUL_TR=40\r\n", true), kUtf16},
        {"UTF-16 sans marque", EnUtf16("SEUIL_CALCUL_TR=40\r\n", false).substr(2), kNul + " - Ligne 1"},
        {"octet nul apres une ligne saine", "SEUIL_CALCUL_TR=40\nSEUIL_CALCUL_DN=4\0" "0\n"s,
         kNul + " - Ligne 2"},
        // A text of the file reads as its user wrote it, in ANSI or UTF-8, cut on a character: the
        // value below was cut at 60 bytes, in the middle of its "\xe9".
        {"valeur UTF-8 coupee", "SEUIL_CALCUL_TR=" + std::string(59, 'x') + "\xC3\xA9y\n",
         "La valeur " + std::string(59, 'x') + "\xe9... de la cl\xe9 SEUIL_CALCUL_TR n'est pas un nombre : " + kReel +
             " - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR"},
        {"valeur ANSI", "SEUIL_CALCUL_TR=25\xB0\n",
         "La valeur 25\xb0 de la cl\xe9 SEUIL_CALCUL_TR n'est pas un nombre : " + kReel + " - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR"},
        {"valeur UTF-8", "SEUIL_CALCUL_TR=25\xC2\xB0\n",
         "La valeur 25\xb0 de la cl\xe9 SEUIL_CALCUL_TR n'est pas un nombre : " + kReel + " - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR"},
        {"ligne UTF-8 sans =", "DUR\xC3\x89" "E 3\n", "La ligne \xab DUR\xc9" "E 3 \xbb n'est pas de la forme CLE=valeur - Ligne 1"},
        {"caractere de controle", "SEUIL_CALCUL_TR=4\x1B" "0\n",
         "La valeur 4" + TexteDeChemin("\xEF\xBF\xBD") + "0 de la cl\xe9 SEUIL_CALCUL_TR n'est pas un nombre : " + kReel +
             " - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR"},
        // Lines ended by a lone carriage return, as an old Mac editor writes them, are lines: the
        // fault is named on the line the user sees it on.
        {"fins de ligne Mac", "SEUIL_CALCUL_TR=40\r\rSEUIL_CALCUL_DN=abc\r",
         "La valeur abc de la cl\xe9 SEUIL_CALCUL_DN n'est pas un nombre : " + kReel + " - Ligne 3 - Cl\xe9 SEUIL_CALCUL_DN"},
        {"illisible", "SEUIL_CALCUL_TR=25.0\n", "Le fichier %s est inaccessible", Illisible},
        {"dossier a son nom", "", "Le fichier %s est un dossier", Dossier},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.forme == Illisible && geteuid() == 0) continue;   // root reads any file
        CParametres* parametres = CParametres::Instance();
        ASSERT_TRUE(parametres->Charger(kFichierLivre));
        const size_t avant = Messages().size();
        const std::string chemin = m_Dossier.path().toStdString() + "/Parametres.ini";
        std::filesystem::remove_all(chemin);
        if (c.forme == Dossier) std::filesystem::create_directory(chemin);
        else Ecrire(c.contenu);
        if (c.forme == Illisible) std::filesystem::permissions(chemin, std::filesystem::perms::none);
        EXPECT_FALSE(parametres->Charger(chemin));
        std::string erreur = c.erreur;
        if (const size_t p = erreur.find("%s"); p != std::string::npos) erreur.replace(p, 2, chemin);
        ASSERT_EQ(Messages().size(), avant + 1);
        EXPECT_EQ(Messages().back().Texte, erreur + Suite(chemin));
        for (int p = 0; p < kNbParametresCalcul; ++p)
            EXPECT_EQ(parametres->Valeur(static_cast<ParametreCalcul>(p)), std::nullopt) << kDefinitionsParametres[p].Cle;
    }
}

// A file that cannot be opened, whoever runs the test: a link that names itself.
TEST_F(Parametres, LienSurLuiMemeEstRefuse) {
    const std::string chemin = m_Dossier.path().toStdString() + "/Parametres.ini";
    std::filesystem::create_symlink("Parametres.ini", chemin);
    EXPECT_FALSE(CParametres::Instance()->Charger(chemin));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Texte, "Le fichier " + chemin + " est inaccessible" + Suite(chemin));
    EXPECT_EQ(CParametres::Instance()->Valeur(PARAMETRE_SEUIL_TR), std::nullopt);
}

// A file written in ANSI or UTF-8, with a byte-order mark where files were put end to end, and
// lines ended in any of the three ways: its keys are named as their user wrote them (a UTF-8 key
// showed "DURÃ‰E"), the parameters it gives are taken (after a later line's mark,
// a parameter's key was an unknown one), on the lines its user sees.
TEST_F(Parametres, LesClesSontNommeesCommeEcritesSurLesLignesVues) {
    struct Cas {
        const char* nom;
        std::string contenu;
        std::vector<std::pair<int, std::string>> inconnues;   // line, key as shown
        double seuilTr = 25;
    };
    const std::string k59(59, 'K');
    const Cas cas[] = {
        {"cle UTF-8", "SEUIL_CALCUL_TR=40\nDUR\xC3\x89" "E_\xC3\x89T\xC3\x89=3\n", {{2, "DUR\xC9" "E_\xC9T\xC9"}}, 40},
        {"cle ANSI", "SEUIL_CALCUL_TR=40\nDUR\xC9" "E_\xC9T\xC9=3\n", {{2, "DUR\xC9" "E_\xC9T\xC9"}}, 40},
        {"cle hors de la page de code", "\xC5\xBB\xC3\xB3\xC5\x82w=1\n", {{1, TexteDeChemin("\xC5\xBB\xC3\xB3\xC5\x82w")}}},
        {"cle longue coupee sur un caractere", k59 + "\xC3\x89Z=1\n", {{1, k59 + "\xC9..."}}},
        {"marque d'ordre sur une ligne suivante", "SEUIL_CALCUL_DN=40\n\xEF\xBB\xBFSEUIL_CALCUL_TR=50\n", {}, 50},
        {"marque d'ordre avant une cle inconnue", "A=1\r\n\xEF\xBB\xBF" "DUR\xC3\x89" "E=2\r\n", {{1, "A"}, {2, "DUR\xC9" "E"}}},
        // A lone carriage return ends a line: the first line, a comment, hid the whole file.
        {"fins de ligne Mac", "# seuils\rSEUIL_CALCUL_TR=40\rAUTRE=1\r", {{3, "AUTRE"}}, 40},
        {"Mac puis Windows: deux fins", "SEUIL_CALCUL_TR=40\r\r\nAUTRE=1\r\n", {{3, "AUTRE"}}, 40},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const size_t avant = Messages().size();
        const std::string chemin = Ecrire(c.contenu);
        EXPECT_TRUE(CParametres::Instance()->Charger(chemin));
        EXPECT_EQ(CParametres::Instance()->Valeur(PARAMETRE_SEUIL_TR), c.seuilTr);
        if (c.inconnues.empty()) {
            EXPECT_EQ(Messages().size(), avant);
            continue;
        }
        std::string lignes;
        for (const auto& [ligne, cle] : c.inconnues) lignes += Texte("MSG_PARAMETRE_INCONNU", ligne, cle) + "\n";
        ASSERT_EQ(Messages().size(), avant + 1);
        EXPECT_EQ(Messages().back().Texte, Texte("MSG_PARAMETRES_INCONNUS", chemin, lignes));
    }
}

// A parameter file deleted after the start was not missed: the calculations ran on the defaults
// without a word. The first launch that finds it gone says so; the next ones do not, until it
// has come back and gone again. One missing at the start is said then, and not again.
TEST_F(Parametres, UnFichierSupprimeEstSignaleUneFois) {
    CParametres* parametres = CParametres::Instance();
    const std::string chemin = Ecrire("SEUIL_CALCUL_TR=40\n");
    ASSERT_TRUE(parametres->Charger(chemin));
    const std::string absent = Texte("MSG_PARAMETRES_ABSENTS", chemin);
    EXPECT_EQ(absent, "Fichier des param\xe8tres de calcul absent : " + chemin +
                          "\nLes calculs utilisent les valeurs par d\xe9" "faut.");
    for (int tour = 1; tour <= 2; ++tour) {
        SCOPED_TRACE(tour);
        std::filesystem::remove(chemin);
        EXPECT_EQ(parametres->RefusPourCalcul(), "");
        EXPECT_EQ(parametres->Avertissement(), absent);
        EXPECT_EQ(parametres->Valeur(PARAMETRE_SEUIL_TR), 25.0);
        EXPECT_EQ(parametres->RefusPourCalcul(), "");
        EXPECT_EQ(parametres->Avertissement(), "") << "said once";
        Ecrire("SEUIL_CALCUL_TR=40\n");
        EXPECT_EQ(parametres->RefusPourCalcul(), "");
        EXPECT_EQ(parametres->Avertissement(), "");
        EXPECT_EQ(parametres->Valeur(PARAMETRE_SEUIL_TR), 40.0);
    }
    EXPECT_TRUE(Messages().empty()) << "the launch shows what it is given";

    std::filesystem::remove(chemin);
    EXPECT_FALSE(parametres->Charger(chemin));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Texte, absent);
    EXPECT_EQ(parametres->RefusPourCalcul(), "");
    EXPECT_EQ(parametres->Avertissement(), "") << "said at the start";
}

// Before a launch the file is read again, as the engine will read it: a sound file broken since
// the start is refused there (it was taken as it had been read), with no value left; corrected,
// its values are taken and nothing stops the launch.
TEST_F(Parametres, LeFichierEstReluAvantChaqueCalcul) {
    CParametres* parametres = CParametres::Instance();
    EXPECT_EQ(parametres->RefusPourCalcul(), "") << "nothing loaded, nothing to read";
    const std::string chemin = Ecrire("SEUIL_CALCUL_TR=40\n");
    ASSERT_TRUE(parametres->Charger(chemin));
    Ecrire("SEUIL_CALCUL_TR=abc\n");
    const std::string refus = parametres->RefusPourCalcul();
    EXPECT_EQ(refus.substr(0, refus.find(" :")), "La valeur abc de la cl\xe9 SEUIL_CALCUL_TR n'est pas un nombre");
    EXPECT_EQ(parametres->Valeur(PARAMETRE_SEUIL_TR), std::nullopt);
    EXPECT_EQ(parametres->RefusPourCalcul(), refus) << "still refused";
    Ecrire("SEUIL_CALCUL_TR=50\n");
    EXPECT_EQ(parametres->RefusPourCalcul(), "");
    EXPECT_EQ(parametres->Valeur(PARAMETRE_SEUIL_TR), 50.0);
    EXPECT_TRUE(Messages().empty()) << "the launch shows what it is given";
}

// A key of no parameter was left alone without a word, and the value its user meant was lost:
// each such line is named, a parameter's key in other letter case with its spelling, and the
// file is read on with the other keys, whatever the value of the unknown ones.
TEST_F(Parametres, UneCleInconnueEstNommeeEtLesAutresSontPrises) {
    CParametres* parametres = CParametres::Instance();
    const std::string chemin = Ecrire("seuil_calcul_tr=40\nSEUIL_CALCUL_DN=40\nAUTRE=abc\nAUTRE=\"x\"\n");
    EXPECT_TRUE(parametres->Charger(chemin));
    EXPECT_EQ(parametres->Valeur(PARAMETRE_SEUIL_TR), 25.0);
    EXPECT_EQ(parametres->Valeur(PARAMETRE_SEUIL_DN), 40.0);
    const std::string lignes = Texte("MSG_PARAMETRE_CASSE", 1, "seuil_calcul_tr", "SEUIL_CALCUL_TR") + "\n" +
                               Texte("MSG_PARAMETRE_INCONNU", 3, "AUTRE") + "\n" + Texte("MSG_PARAMETRE_INCONNU", 4, "AUTRE") + "\n";
    const std::string attendu = Texte("MSG_PARAMETRES_INCONNUS", chemin, lignes);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Texte, attendu);
    EXPECT_EQ(parametres->Avertissement(), attendu);
    EXPECT_EQ(parametres->RefusPourCalcul(), "");
    EXPECT_EQ(parametres->Avertissement(), attendu) << "told again at each launch";

    // Many such lines: the first ones, then how many more.
    std::string contenu;
    for (int i = 1; i <= 25; ++i) contenu += "CLE_" + std::to_string(i) + "=1\n";
    Ecrire(contenu);
    EXPECT_EQ(parametres->RefusPourCalcul(), "");
    const std::string& avertissement = parametres->Avertissement();
    EXPECT_NE(avertissement.find(Texte("MSG_PARAMETRE_INCONNU", 10, "CLE_10")), std::string::npos);
    EXPECT_EQ(avertissement.find("CLE_11"), std::string::npos);
    EXPECT_NE(avertissement.find(Texte("MSG_PARAMETRES_INCONNUS_AUTRES", 15)), std::string::npos);

    Ecrire("SEUIL_CALCUL_TR=40\n");
    EXPECT_EQ(parametres->RefusPourCalcul(), "");
    EXPECT_EQ(parametres->Avertissement(), "");
}

}  // namespace
