#include "calculation/FileAttenteCalculs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "manager/CGestionnaireCalculs.h"
#include "platform/LimitesChemins.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace fs = std::filesystem;

namespace {

class FileAttente : public ::testing::Test {
protected:
    std::vector<std::string> Fichiers() const {
        std::vector<std::string> noms;
        for (const auto& entree : fs::directory_iterator(m_Dossier.Chemin())) noms.push_back(entree.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }
    void Occuper(int numero, const std::string& contenu = "/ancien\tN\t0\n") {
        ASSERT_TRUE(EcrireFichierTest(CheminFileAttente(m_Dossier.Texte(), numero), contenu));
    }

    CDossierTemporaire m_Dossier{"file"};
};

TEST(LigneFileAttente, CheminDrapeauEtDepart) {
    EXPECT_EQ(LigneFileAttente("/etudes/atelier_propa", false, "0"), "/etudes/atelier_propa\tN\t0\n");
    EXPECT_EQ(LigneFileAttente("/etudes/atelier_propa_12", true, "10/05/2030 14:05"),
              "/etudes/atelier_propa_12\tO\t10/05/2030 14:05\n");
}

TEST_F(FileAttente, LePremierNumeroLibreEstPrisSansToucherAuxAutres) {
    EXPECT_EQ(NumeroFileLibre(m_Dossier.Texte()), 0);
    Occuper(0);
    Occuper(1);
    Occuper(3);
    EXPECT_EQ(NumeroFileLibre(m_Dossier.Texte()), 2);

    std::string chemin;
    ASSERT_EQ(EcrireFileAttente(m_Dossier.Texte(), "/etudes/b\tN\t0\n", chemin), 1);
    EXPECT_EQ(chemin, m_Dossier / "liste_calculs_2.txt");
    EXPECT_EQ(LireFichierTest(chemin), "/etudes/b\tN\t0\n");
    EXPECT_EQ(LireFichierTest(CheminFileAttente(m_Dossier.Texte(), 0)), "/ancien\tN\t0\n");
    // No temporary file is left beside the queue files.
    EXPECT_EQ(Fichiers(), (std::vector<std::string>{"liste_calculs_0.txt", "liste_calculs_1.txt",
                                                    "liste_calculs_2.txt", "liste_calculs_3.txt"}));
}

// File 9 used to be written over when all ten numbers were taken, losing the requests the
// manager had not read yet.
TEST_F(FileAttente, DixFilesEnAttenteRefusentUneOnzieme) {
    for (int numero = 0; numero < 10; ++numero) Occuper(numero, "/ancien_" + std::to_string(numero) + "\tN\t0\n");
    EXPECT_EQ(NumeroFileLibre(m_Dossier.Texte()), -1);
    const std::vector<std::string> avant = Fichiers();

    std::string chemin = "inchange";
    EXPECT_EQ(EcrireFileAttente(m_Dossier.Texte(), "/etudes/b\tN\t0\n", chemin), -2);
    EXPECT_EQ(chemin, "inchange");
    EXPECT_EQ(LireFichierTest(CheminFileAttente(m_Dossier.Texte(), 9)), "/ancien_9\tN\t0\n");
    EXPECT_EQ(Fichiers(), avant);
}

TEST_F(FileAttente, UnDossierAbsentNeRecoitRien) {
    std::string chemin;
    EXPECT_EQ(EcrireFileAttente(m_Dossier / "absent", "/etudes/b\tN\t0\n", chemin), -1);
    EXPECT_TRUE(Fichiers().empty());
}

// What is written is what the calculation manager imports, line for line.
TEST_F(FileAttente, LeGestionnaireRelitLaFile) {
    const std::string contenu = LigneFileAttente("/etudes/mon atelier_propa", false, "0") +
                                LigneFileAttente("/etudes/mon atelier_dl2_1", true, "10/05/2030 14:05") +
                                LigneFileAttente("/etudes/mon atelier_dl2_2", true, "9 Mar 2030 14:05");
    std::string chemin;
    ASSERT_EQ(EcrireFileAttente(m_Dossier.Texte(), contenu, chemin), 1);

    CGestionnaireCalculs gestionnaire;
    ASSERT_EQ(gestionnaire.ImporterFichierFile(chemin), 3);
    const std::vector<LigneCalcul> attendues = {
        {"/etudes/mon atelier_propa", "N", kDepartImmediat, kEtatEnAttente, ""},
        {"/etudes/mon atelier_dl2_1", "O", "10/05/2030 14:05", kEtatEnAttente, ""},
        // A short date format with blanks of its own.
        {"/etudes/mon atelier_dl2_2", "O", "9 Mar 2030 14:05", kEtatEnAttente, ""},
    };
    EXPECT_EQ(gestionnaire.Lignes(), attendues);
}

TEST(RefusCheminCalcul, CaracteresFormeEtLongueurs) {
    // A base of the given length: "/" then as many letters as needed.
    const auto base = [](size_t longueur) {
        std::string chemin(longueur, 'a');
        chemin.front() = '/';
        return chemin;
    };
    const size_t limite = kLongueurCheminCalculMax;
    struct Cas {
        const char* nom;
        std::string base;
        int parties;
        RefusChemin refus;
    };
    const Cas cas[] = {
        {"ordinaire", "/etudes/mon atelier_propa", 0, CHEMIN_ACCEPTE},
        {"tabulation", "/etudes/mon\tatelier_propa", 0, CHEMIN_CARACTERE_INTERDIT},
        {"saut de ligne", "/etudes/atelier_propa\n", 0, CHEMIN_CARACTERE_INTERDIT},
        {"retour chariot", "/etudes/atelier\r_propa", 0, CHEMIN_CARACTERE_INTERDIT},
        {"vide", "", 0, CHEMIN_NON_ABSOLU},
        {"relatif", "etudes/atelier_propa", 0, CHEMIN_NON_ABSOLU},
        {"sans nom de fichier", "/etudes/", 0, CHEMIN_NON_ABSOLU},
        {"exactement la limite", base(limite), 0, CHEMIN_ACCEPTE},
        {"un de trop", base(limite + 1), 0, CHEMIN_TROP_LONG},
        {"9 parties, \"_9\" a la limite", base(limite - 2), 9, CHEMIN_ACCEPTE},
        {"10 parties: \"_10\" depasse", base(limite - 2), 10, CHEMIN_TROP_LONG},
        {"10 parties, \"_10\" a la limite", base(limite - 3), 10, CHEMIN_ACCEPTE},
        {"une partie compte \"_1\"", base(limite), 1, CHEMIN_TROP_LONG},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(RefusCheminCalcul(c.base, c.parties), c.refus);
    }
}

}  // namespace
