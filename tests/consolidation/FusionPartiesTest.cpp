// The impact and listing merges on many parts: the merged files byte for byte, the refusals with
// the message of the first fault in the order the parts were always read (line by line, every
// part in turn), and more parts than the process may hold open.
#include "consolidation/FusionDonnees.h"
#include "consolidation/FusionImpacts.h"
#include "consolidation/FusionResultats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/Cp1252.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace fs = std::filesystem;

namespace {

std::string Format(const char* format, auto... valeurs) {
    char texte[256];
    std::snprintf(texte, sizeof texte, format, valeurs...);
    return texte;
}

const std::string kTropLongue = std::string(TailleMaxLigneConsolidation + 10, ' ') + "\n";

// Part k of an engine's ".pln": 8 head lines, 4 planes and the obstacles (rows 8-12), 5 lines,
// 4 transmission rows (18-21) and the closing line (22). The labels carry the part's number: the
// merge takes the last part's.
std::string PlnPartie(int k) {
    const std::string egal51(51, '='), egal18(18, '=');
    std::string t = "\fTitre\n\n\t\tTABLE D'IMPACTS SUR LES PLANS\n\n     " + egal51;
    t += "\n     |  PLAN   |   1\xe8re  |   2\xe8me  |  3\xe8me   |  toutes |\n     |    #    |";
    t += " reflec. | reflec. | reflec. | reflec. |\n     " + egal51 + "\n";
    for (int p = 1; p <= 4; ++p) {
        const long long a = (k * 37 + p * 11) % 1000, b = (k * 13 + p) % 100, c = (k + p) % 7;
        t += Format("%5d|  %3d    |%8lld |%8lld |%8lld |%8lld |\n", k, p, a, b, c, a + b + c);
    }
    t += Format("     |Obstacles|%8d |%8d |%8d |%8d |\n", k, 2 * k, 3, 3 * k + 3);
    t += "     " + egal51 + "\n\n\tNOMBRE DE RAYONS TRANSMIS A TRAVERS PLAN\n\t(Rayons utiles)\n     " + egal18 + "\n";
    for (int p = 1; p <= 4; ++p) t += Format("     |  %3d |%8d |\n", p, (k * p) % 50);
    return t + "     " + egal18 + "\n\n";
}

// Part k of a ".cel": 5 head lines and 33 cells, ten to a row (rows 5-8). Some parts have one
// count fewer in their last row, some a line more at their end: neither is a fault.
std::string CelPartie(int k) {
    std::string t = "Titre\n\n\n\tNOMBRE D'IMPACTS PAR CELLULE :\n\n";
    const int cellules = k % 5 == 2 ? 32 : 33;
    for (int i = 0; i < cellules; ++i) {
        t += Format("%6d|", (k * 7 + i * 3) % 500);
        if (i % 10 == 9 || i == cellules - 1) t += "\n";
    }
    if (k % 7 == 3) t += "     1|\n";
    return t;
}

// Part k of P of an octave listing with 3 bands: its sources, residues, then five tables of two
// rows of 5 cells (the three bands, the A-weighted total, the diffracted first band, whose block
// wraps back to band 1). Some parts have a row with fewer cells, some end one line early (which
// ends the merged tables there); the last part holds a separator where the others have a blank
// line, which moves every later row to the next block.
std::string ResPartie(int k, int P) {
    std::string t = "Calcul " + std::to_string(k) + "\n\nAnalyse par bandes d'octave\n\n";
    t += "Position des sources \t/ Niveau de puissance\t/ Nombre de rayons\n";
    for (int s = 0; s < (k % 3 == 0 ? 2 : 1); ++s)
        t += Format("%6.2f %6.2f %6.2f  /  %5.2f  / 1000\n", k + 0.5 * s, 2.0 * k, 1.5, 80.0 + k % 11);
    t += "\n\nCriteres d'arret\n\n";
    for (int b = 0; b < 3; ++b)
        t += Format("  RESIDU %d  Hz = %5.1fdB\n", 125 << b, k % 4 == 0 ? -99.0 : 20.5 + (k * 3 + b) % 25);
    t += "\n";
    const char* titres[] = {"TABLE DES NIVEAUX (dB) 125 Hz", "TABLE DES NIVEAUX (dB) 250 Hz",
                            "TABLE DES NIVEAUX (dB) 500 Hz", "TABLE DES NIVEAUX (dB(A)) GLOBAL",
                            "TABLE DES NIVEAUX DIFFRACTES (dB) 125 Hz"};
    for (int bloc = 0; bloc < 5; ++bloc) {
        t += "\n\n\n\t\t" + std::string(titres[bloc]) + "\n\t\t" + std::string(39, '=') + "\n\n";
        for (int rang = 0; rang < 2; ++rang) {
            const int cellules = k % 4 == 1 && rang == 1 ? 4 : 5;
            for (int i = 0; i < cellules; ++i) {
                const bool atteinte = (k * 7 + rang * 5 + i * 3 + bloc) % 9 != 0 && (i != 4 || rang != 0 || k == 2);
                t += Format("%6.1f", atteinte ? 30.0 + (k * 11 + i * 5 + bloc * 3) % 40 + 0.1 * ((k + i) % 10) : -99.0);
            }
            t += "\n";
        }
        t += k == P && P > 1 && bloc == 0 ? "===============\n\n" : "\n\n";
    }
    if (k % 5 != 2) t += "\nTemps ecoule : 0 heures(s) 0 minute(s) 1.0 seconde(s)\n";
    return t;
}

// Line i (from 0) of a text replaced; an empty replacement cuts the text before it.
std::string Remplacer(const std::string& texte, int i, const std::string& ligne) {
    size_t debut = 0;
    for (int n = 0; n < i; ++n) debut = texte.find('\n', debut) + 1;
    const size_t fin = texte.find('\n', debut) + 1;
    if (ligne.empty()) return texte.substr(0, debut);
    return texte.substr(0, debut) + ligne + texte.substr(fin);
}

struct CFusion {
    const char* extension;
    std::function<std::string(int k, int P)> partie;
    std::function<int(const std::string& base, int nbParties, std::string& erreur)> consolider;
};

const CFusion kPln{".pln", [](int k, int) { return PlnPartie(k); }, ConsoliderPln};
const CFusion kCel{".cel", [](int k, int) { return CelPartie(k); }, ConsoliderCel};
const CFusion kRes{".res", ResPartie, [](const std::string& base, int nbParties, std::string& erreur) {
                       int nbSources = 0, lues = 0;
                       const int code = ConsoliderRes(base, 3, "oct", nbSources, lues, erreur);
                       return code == 1 && lues != nbParties ? -2 : code;
                   }};

class FusionParties : public ::testing::Test {
protected:
    std::string Partie(int k, const CFusion& f) const { return m_Base + "_" + std::to_string(k) + f.extension; }
    void EcrireParties(const CFusion& f, int P) const {
        for (int k = 1; k <= P; ++k) ASSERT_TRUE(EcrireFichierTest(Partie(k, f), f.partie(k, P)));
    }
    static std::string Attendu(const std::string& nom) {
        return LireFichierTest(std::string(HALVANE_FIXTURES) + "/fusion/" + nom);
    }

    CDossierTemporaire m_Dossier{"parties"};
    const std::string m_Base = m_Dossier / "calcul";
};

TEST_F(FusionParties, FichiersFusionnesOctetPourOctet) {
    for (const CFusion* f : {&kPln, &kCel, &kRes})
        for (int P : {3, 40}) {
            const std::string nom = "parties_" + std::to_string(P) + f->extension;
            SCOPED_TRACE(nom);
            EcrireParties(*f, P);
            std::string erreur;
            ASSERT_EQ(f->consolider(m_Base, P, erreur), 1) << erreur;
            const std::string attendu = Attendu(nom);
            ASSERT_FALSE(attendu.empty());
            EXPECT_EQ(LireFichierTest(m_Base + f->extension), attendu);
        }
}

// Each fault is made in 5 parts; when several are made, the first one met reading the parts line
// by line, every part in turn, is the one told.
TEST_F(FusionParties, RefusDeLaPremiereFauteRencontree) {
    struct CFaute {
        int partie, ligne;
        std::string texte;  // empty: the part ends before that line
    };
    struct CCas {
        const char* nom;
        const CFusion& fusion;
        std::vector<CFaute> fautes;
        int nbParties;
        std::string erreur;  // empty: merged
    };
    const std::string plnLecture = "Erreur de lecture des fichiers pln";
    const std::string plnLongue = "Erreur de lecture des fichiers pln : ligne trop longue";
    const std::string celLecture = "Erreur de lecture des fichiers cel";
    const std::string celLongue = "Erreur de lecture des fichiers cel : ligne trop longue";
    const std::string resLecture = "Erreur de lecture du fichier xxx_1.res";
    const auto resLongue = [&](int k) { return "Ligne trop longue dans le fichier " + TexteDeChemin(Partie(k, kRes)); };
    const std::string negatif = "    2|    2    |      -5 |       1 |       1 |       1 |\n";
    const std::string plein = "    1|    2    |9223372036854775800 |       1 |       1 |       1 |\n";
    const CCas cas[] = {
        {"pln: une partie de moins que prevu", kPln, {}, 6,
         "Erreur lors de l'ouverture des fichiers pln. Soit le Nombre de fichiers pln n'est pas compatible "
         "avec le nombre de fichiers du projet, soit un fichier pln est corrompu"},
        {"pln: partie courte", kPln, {{3, 20, ""}}, 5, plnLecture},
        {"pln: un plan de plus", kPln, {{2, 12, "    2|    5    |       1 |       1 |       1 |       3 |\n"}}, 5,
         plnLecture},
        {"pln: ligne trop longue apres un compte negatif au meme rang", kPln, {{2, 9, negatif}, {4, 9, kTropLongue}},
         5, plnLongue},
        {"pln: compte negatif avant une ligne trop longue", kPln, {{4, 9, negatif}, {2, 10, kTropLongue}}, 5,
         plnLecture},
        {"pln: somme qui deborde", kPln, {{1, 9, plein}, {4, 9, plein}, {2, 10, kTropLongue}}, 5, plnLecture},
        {"pln: ligne trop longue dans l'entete", kPln, {{3, 2, kTropLongue}}, 5, plnLongue},
        {"pln: premiere partie courte", kPln, {{1, 19, ""}, {3, 19, kTropLongue}}, 5, plnLecture},
        {"cel: une partie de moins que prevu", kCel, {}, 6,
         "Erreur lors de l'ouverture des fichiers cel. Soit le Nombre de fichiers cel n'est pas compatible "
         "avec le nombre de fichiers du projet, soit un fichier cel est corrompu"},
        {"cel: partie courte", kCel, {{3, 7, ""}}, 5, celLecture},
        {"cel: ligne trop longue avant un compte negatif, meme rang", kCel, {{2, 6, kTropLongue}, {4, 6, "    -1|\n"}},
         5, celLongue},
        {"cel: compte negatif avant une ligne trop longue, meme rang", kCel, {{2, 6, "    -1|\n"}, {4, 6, kTropLongue}},
         5, celLecture},
        {"cel: ligne trop longue au rang precedent", kCel, {{4, 5, kTropLongue}, {2, 6, "    -1|\n"}}, 5, celLongue},
        {"cel: entete courte", kCel, {{3, 1, ""}}, 5, celLecture},
        {"cel: premiere partie plus courte que les autres", kCel, {{1, 7, ""}, {3, 7, kTropLongue}}, 5, ""},
        {"res: une partie finit quand une suivante a une ligne trop longue", kRes, {{4, 64, kTropLongue}}, 5, ""},
        {"res: ligne trop longue avant la fin d'une partie suivante", kRes, {{1, 64, kTropLongue}}, 5, resLongue(1)},
        {"res: residu manquant", kRes, {{3, 11, ""}}, 5, resLecture},
        {"res: partie sans table apres une ligne trop longue dans une table", kRes,
         {{2, 20, kTropLongue}, {4, 16, ""}}, 5, resLecture},
        {"res: ligne trop longue dans l'entete", kRes, {{5, 1, kTropLongue}}, 5, resLongue(5)},
    };
    for (const CCas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (int k = 1; k <= 6; ++k) fs::remove(Partie(k, c.fusion));
        fs::remove(m_Base + c.fusion.extension);
        EcrireParties(c.fusion, 5);
        for (const CFaute& f : c.fautes) {
            const std::string texte = LireFichierTest(Partie(f.partie, c.fusion));
            ASSERT_TRUE(EcrireFichierTest(Partie(f.partie, c.fusion), Remplacer(texte, f.ligne, f.texte)));
        }
        std::string erreur;
        const int code = c.fusion.consolider(m_Base, c.nbParties, erreur);
        if (c.erreur.empty()) {
            EXPECT_EQ(code, 1) << erreur;
            continue;
        }
        EXPECT_EQ(code, -1);
        EXPECT_EQ(erreur, c.erreur);
        EXPECT_FALSE(fs::exists(m_Base + c.fusion.extension));  // nothing half-written left behind
    }
}

// The parts are read one after the other: 40 parts merge in a process that may hold 16 files open.
TEST_F(FusionParties, PlusDePartiesQueDeFichiersOuvertsPermis) {
    constexpr int kParties = 40;
    for (const CFusion* f : {&kPln, &kCel, &kRes}) EcrireParties(*f, kParties);
    std::fflush(nullptr);
    const pid_t enfant = fork();
    if (enfant == 0) {
        const rlimit limite{16, 16};
        if (setrlimit(RLIMIT_NOFILE, &limite) != 0) _exit(126);
        std::string erreur;
        for (const CFusion* f : {&kPln, &kCel, &kRes})
            if (f->consolider(m_Base, kParties, erreur) != 1) _exit(1);
        _exit(0);
    }
    int statut = 0;
    ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
    ASSERT_TRUE(WIFEXITED(statut));
    ASSERT_EQ(WEXITSTATUS(statut), 0);
    for (const CFusion* f : {&kPln, &kCel, &kRes}) {
        SCOPED_TRACE(f->extension);
        EXPECT_EQ(LireFichierTest(m_Base + f->extension), Attendu("parties_40" + std::string(f->extension)));
    }
}

}  // namespace
