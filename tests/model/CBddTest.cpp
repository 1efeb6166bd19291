/*
 * Loads, extends and writes back the acoustic reference lists held by one CBdd object: materials,
 * source types, background noises and speech noises. A test writes a text into a temporary folder,
 * or takes a fixture or the delivered data, reads it, and then checks the return code, the count,
 * the error line and the error text. The tests share one contract: 1 means success with an empty
 * error text, -1 means failure with a text that names the file. What a reading leaves behind
 * governs the next write, since a list that was read in part may not be written back. Written
 * files are compared byte for byte with the expected content.
 */
#include "model/acoustique/CBdd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/CLangue.h"
#include "model/acoustique/CBruit.h"
#include "model/geometrie/CPoint.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "support/ModeleTest.h"
#include "support/ServicesTest.h"

using ::testing::HasSubstr;

namespace {

// The macro must expand to a string literal, because it is joined to "/bdd/" by the compiler's
// concatenation of adjacent literals.
const std::string kFixtures = HALVANE_FIXTURES "/bdd/";
const std::string kBaseLivree = HALVANE_SOURCES "/data/acoustique/";

// Binary mode keeps CR and LF as they are on disk, so comparisons see the real line ends on every
// platform. A file that cannot be opened gives an empty string, which is why callers first assert
// that the write succeeded.
std::string LireOctets(const std::string& chemin) {
    std::ifstream flux(chemin, std::ios::binary);
    std::ostringstream contenu;
    contenu << flux.rdbuf();
    return contenu.str();
}

// Seven values "v\t", as a line of the materials or noise files carries them.
std::string Sept(const char* v) {
    std::string s;
    // The tab also follows the seventh value, so two calls placed end to end give 14
    // well-separated fields, and cutting the last character removes just the final tab.
    for (int i = 0; i < 7; ++i) s += std::string(v) + "\t";
    return s;
}

// The failures are texts of the UI table, which must name the file and the line.
class Bdd : public EtatPropreTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // folder to write in.
        ASSERT_TRUE(m_Dossier.isValid());
        // The pointer is borrowed from the singleton: the fixture never deletes it.
        m_Base = CBdd::Instance();
    }

    std::string Chemin(const std::string& nom) const { return m_Dossier.path().toStdString() + "/" + nom; }
    // Writes the content under the temporary folder and returns the full path, ready to pass to a
    // Lire method. EXPECT is used because the ASSERT macros return void and do not compile in a
    // function that returns a string.
    std::string Fichier(const std::string& nom, const std::string& contenu) const {
        const std::string chemin = Chemin(nom);
        EXPECT_TRUE(EcrireFichierTest(chemin, contenu));
        return chemin;
    }

    CServicesScriptesTest& m_Services = m_Etat->Services();
    // QTemporaryDir deletes its folder when destroyed, so the files of one test are gone before
    // the next one starts.
    QTemporaryDir m_Dossier;
    CBdd* m_Base = nullptr;
};

// Runs texts at the edge of the format through the four readers. A malformed line stops the
// reading: the elements before it stay in the list, and the reader gives -1 with the number of
// that line.
TEST_F(Bdd, LecturesDesCasLimites) {
    // Seven absorptions then seven transmissions, each followed by a tab. Cases that need a line
    // without its last tab cut one character off this string.
    const std::string kMat14 = Sept("0.1") + Sept("0.2");
    struct Cas {
        const char* nom;
        // Pointers to members let one loop drive the four lists, which differ just in the reader
        // and the counter they use.
        int (CBdd::*lire)(const std::string&);
        int (CBdd::*nombre)() const;
        std::string contenu;
        int resultat;
        // Count after the reading. The same base serves all the cases, so these numbers also
        // require a reading to replace the list instead of adding to it.
        int elements;
        // Lines are numbered from 1. A 0 means that no line is to blame, which is also the answer
        // for a failure such as an empty materials file.
        int ligneErreur;
    };
    const Cas cas[] = {
        {"materiaux vides", &CBdd::LireMateriaux, &CBdd::GetNbMateriaux, "", -1, 0, 0},
        {"types de source vides", &CBdd::LireTypesSource, &CBdd::GetNbTypesSource, "", 1, 0, 0},
        {"bruits de fond vides", &CBdd::LireBruitsDeFond, &CBdd::GetNbBruitsDeFond, "", -1, 0, 0},
        {"bruits de parole: une ligne vide", &CBdd::LireBruitsDeParole, &CBdd::GetNbBruitsDeParole, "\n", -1, 0, 0},
        {"materiau sans tabulation apres 14 valeurs", &CBdd::LireMateriaux, &CBdd::GetNbMateriaux,
         "a\t" + kMat14.substr(0, kMat14.size() - 1) + "\nb\t" + kMat14 + "\n", -1, 0, 1},
        {"derniere ligne sans tabulation ni fin de ligne", &CBdd::LireMateriaux, &CBdd::GetNbMateriaux,
         "a\t" + kMat14 + "\nb\t" + kMat14.substr(0, kMat14.size() - 1), 1, 2, 0},
        {"fins de ligne CRLF", &CBdd::LireMateriaux, &CBdd::GetNbMateriaux,
         "a\t" + kMat14 + "\r\nb\t" + kMat14 + "\r\n", 1, 2, 0},
        {"libelle vide", &CBdd::LireMateriaux, &CBdd::GetNbMateriaux, "a\t" + kMat14 + "\n\t" + kMat14 + "\n", -1, 1, 2},
        {"libelle sur deux lignes", &CBdd::LireMateriaux, &CBdd::GetNbMateriaux, "a\nb\t" + kMat14 + "\n", -1, 0, 1},
        {"libelle trop long", &CBdd::LireMateriaux, &CBdd::GetNbMateriaux,
         std::string(CBdd::kLongueurMaxLibelleMateriau + 1, 'x') + "\t" + kMat14 + "\n", -1, 0, 1},
        {"libelle a la limite", &CBdd::LireMateriaux, &CBdd::GetNbMateriaux,
         std::string(CBdd::kLongueurMaxLibelleMateriau, 'x') + "\t" + kMat14 + "\n", 1, 1, 0},
        {"type de source finissant par une tabulation", &CBdd::LireTypesSource, &CBdd::GetNbTypesSource,
         "p\t1\t2\t3\t4\t5\t6\t7\t0\t\nq\t1\t2\t3\t4\t5\t6\t7\t0\n", -1, 0, 1},
        {"type de source sans drapeau puis un autre", &CBdd::LireTypesSource, &CBdd::GetNbTypesSource,
         "p\t1\t2\t3\t4\t5\t6\t7\nq\t1\t2\t3\t4\t5\t6\t7\t0\n\n", 1, 2, 0},
        {"nombre de lobes negatif", &CBdd::LireTypesSource, &CBdd::GetNbTypesSource,
         "p\t1\t2\t3\t4\t5\t6\t7\t1\t1\t0\t0\t-1\t0\t0\t0\t0\t0\t0\n", -1, 0, 1},
        {"nombre de lobes demesure", &CBdd::LireTypesSource, &CBdd::GetNbTypesSource,
         "p\t1\t2\t3\t4\t5\t6\t7\t1\t1\t0\t0\t2000000000\n", -1, 0, 1},
        {"ligne vide au milieu des types de source", &CBdd::LireTypesSource, &CBdd::GetNbTypesSource,
         "p\t1\t2\t3\t4\t5\t6\t7\t0\n\t1\t2\t3\t4\t5\t6\t7\t0\nq\t1\t2\t3\t4\t5\t6\t7\t0\n", -1, 1, 2},
        {"bruit sans tabulation finale", &CBdd::LireBruitsDeFond, &CBdd::GetNbBruitsDeFond,
         "a\t1\t2\t3\t4\t5\t6\t7\nb\t" + Sept("1") + "\n", -1, 0, 1},
        {"dernier bruit sans tabulation finale", &CBdd::LireBruitsDeFond, &CBdd::GetNbBruitsDeFond,
         "a\t" + Sept("1") + "\nb\t1\t2\t3\t4\t5\t6\t7\n", 1, 2, 0},
        {"niveau manquant en ligne 3", &CBdd::LireBruitsDeParole, &CBdd::GetNbBruitsDeParole,
         "a\t" + Sept("1") + "\nb\t" + Sept("2") + "\nc\t1\t2\t3\t4\t5\t6\t\n", -1, 2, 3},
        {"niveau non numerique", &CBdd::LireBruitsDeParole, &CBdd::GetNbBruitsDeParole,
         "a\t1\t2\tx\t4\t5\t6\t7\t\n", -1, 0, 1},
    };
    // std::invoke rather than ->*: on a ->* call anywhere in a test's body, GCC's alignment check
    // (-fsanitize=undefined) stops the run with a false report, "member access within misaligned
    // address" for the fixture's type at an address that is not the fixture. std::invoke makes
    // the same call without it.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The same file name is overwritten for each case, so nothing from the previous text can
        // be read again.
        const std::string chemin = Fichier("base.txt", c.contenu);
        EXPECT_EQ(std::invoke(c.lire, m_Base, chemin), c.resultat);
        EXPECT_EQ(std::invoke(c.nombre, m_Base), c.elements);
        EXPECT_EQ(m_Base->GetLigneErreur(), c.ligneErreur);
        // Several successes come after failures in the table, so the empty text also shows that a
        // good reading clears the error left by an earlier one.
        if (c.resultat == 1) EXPECT_EQ(m_Base->GetErreur(), "");
        else EXPECT_THAT(m_Base->GetErreur(), HasSubstr(chemin));
    }
}

TEST_F(Bdd, MateriauxSansTransmissionsEtDoublonNumerote) {
    // Four lines give three materials. The values of b are separated by spaces, which the reader
    // accepts as it does tabs.
    const std::string chemin = Fichier("bdd_mat.txt",
                                       "a\t" + Sept("0.1") + "\n"              // no transmissions, tab before the line end
                                       "b\t0.1 0.1 0.1 0.1 0.1 0.1 0.1\n"       // nor here, no tab either
                                       "a\t" + Sept("0.5") + Sept("0.3") + "\n"  // duplicate: dropped, number 3 used
                                       "c\t" + Sept("0.4") + Sept("0.25") + "\n");
    // Neither a duplicate label nor missing transmissions makes the file malformed: the reading
    // still returns 1.
    ASSERT_EQ(m_Base->LireMateriaux(chemin), 1);
    ASSERT_EQ(m_Base->GetNbMateriaux(), 3);
    const CProprieteAcoustique* a = m_Base->GetMateriau(0);
    // The first line of a label wins: a keeps 0.1 and the 0.5 of the later line is lost.
    EXPECT_EQ(a->GetAbsorptions(), std::vector<double>(7, 0.1));
    // Absent transmissions are stored as seven zeros, not as an empty vector, so code that walks
    // the bands needs no special case.
    EXPECT_EQ(a->GetTransmissions(), std::vector<double>(7, 0.0));
    EXPECT_EQ(m_Base->GetMateriau(1)->GetTransmissions(), std::vector<double>(7, 0.0));
    const CProprieteAcoustique* c = m_Base->GetMateriau(2);
    EXPECT_EQ(c->GetLibelle(), "c");
    // Index and number part ways after a duplicate: c is at index 2 but has number 4, because the
    // dropped line used up number 3.
    EXPECT_EQ(c->GetNumero(), 4);
    EXPECT_EQ(c->GetTransmissions(), std::vector<double>(7, 0.25));
    // An index one past the end, like a negative one, gives a null pointer rather than an access
    // outside the list.
    EXPECT_EQ(m_Base->GetMateriau(3), nullptr);
    EXPECT_EQ(m_Base->GetMateriau(-1), nullptr);
}

TEST_F(Bdd, DirectiviteDesTypesDeSource) {
    // After the label and seven levels comes the directivity flag. With flag 1 the line goes on
    // with the three axis coordinates, then, for each of the seven bands, a lobe count followed by
    // that many triples. Flags 0 and 2 both read as not directive.
    const std::string chemin = Fichier("bdd_sour.txt",
                                       "zero\t1\t2\t3\t4\t5\t6\t7\t0\n"
                                       "deux\t1\t2\t3\t4\t5\t6\t7\t2\n"
                                       "lobes\t1\t2\t3\t4\t5\t6\t7\t1\t0\t0\t1"
                                       "\t2\t10\t3\t20\t30\t-2\t40\t0\t0\t1\t5\t6\t7\t0\t0\t0\n");
    ASSERT_EQ(m_Base->LireTypesSource(chemin), 1);
    ASSERT_EQ(m_Base->GetNbTypesSource(), 3);
    for (int i : {0, 1}) {
        SCOPED_TRACE(m_Base->GetTypeSource(i)->GetLibelle());
        const CTypeSourceAcoustique* t = m_Base->GetTypeSource(i);
        // The axis starts at a value no line contains, so finding (0, 0, 0) afterwards proves that
        // GetAxe wrote it.
        CPoint3D axe(9, 9, 9);
        t->GetAxe(axe);
        EXPECT_FALSE(t->EstDirective());
        EXPECT_TRUE(axe == CPoint3D(0, 0, 0));
        EXPECT_TRUE(t->GetLobes().empty());
        EXPECT_EQ(t->GetNumero(), i + 1);
    }
    const CTypeSourceAcoustique* t = m_Base->GetTypeSource(2);
    ASSERT_TRUE(t->EstDirective());
    CPoint3D axe;
    t->GetAxe(axe);
    EXPECT_TRUE(axe == CPoint3D(0, 0, 1));
    // Traced from the text: count 2 takes 10 3 20 and 30 -2 40 for the first band, two zeros leave
    // the next bands empty, count 1 takes 5 6 7 for the fourth, and three zeros finish the seven.
    const std::vector<std::vector<s_Lobe>> attendus = {
        {{10, 3, 20}, {30, -2, 40}}, {}, {}, {{5, 6, 7}}, {}, {}, {}};
    EXPECT_EQ(t->GetLobes(), attendus);
}

// Reading a file and writing the list at once must give the same bytes. This holds for files
// already in the writer's own number format, so a data file edited by hand in another format fails
// here.
TEST_F(Bdd, RelectureReecritLesOctetsLus) {
    struct Cas {
        const char* fichier;
        int (CBdd::*lire)(const std::string&);
        int (CBdd::*ecrire)(const std::string&);
    };
    const Cas cas[] = {
        {"bdd_mat.txt", &CBdd::LireMateriaux, &CBdd::EcrireMateriaux},
        {"bdd_sour.txt", &CBdd::LireTypesSource, &CBdd::EcrireTypesSource},
        {"bdd_bdf.txt", &CBdd::LireBruitsDeFond, &CBdd::EcrireBruitsDeFond},
        {"bdd_bdp.txt", &CBdd::LireBruitsDeParole, &CBdd::EcrireBruitsDeParole},
    };
    for (const std::string& dossier : {kFixtures, kBaseLivree}) {
        for (const Cas& c : cas) {
            SCOPED_TRACE(dossier + c.fichier);
            ASSERT_EQ(std::invoke(c.lire, m_Base, dossier + c.fichier), 1) << m_Base->GetErreur();
            // The copy goes to the temporary folder, never over the fixtures or the delivered
            // data. The second pass of the outer loop replaces the copies of the first.
            const std::string copie = Chemin(c.fichier);
            ASSERT_EQ(std::invoke(c.ecrire, m_Base, copie), 1) << m_Base->GetErreur();
            EXPECT_EQ(LireOctets(copie), LireOctets(dossier + c.fichier));
        }
    }

    // "%g" keeps six significant digits.
    ASSERT_EQ(m_Base->LireMateriaux(Fichier("arrondi.txt", "a\t0.123456789\t" + Sept("0").substr(2) + Sept("0"))), 1);
    ASSERT_EQ(m_Base->EcrireMateriaux(Chemin("arrondi.txt")), 1);
    // Dropping two characters from Sept("0") leaves six zeros, so the line has 1 + 6 + 7 = 14
    // values. The source text had no line end, and the writer adds one.
    EXPECT_EQ(LireOctets(Chemin("arrondi.txt")), "a\t0.123457\t" + Sept("0").substr(2) + Sept("0") + "\n");
}

// A load that stopped at a malformed line left the lines after it unread: writing the list
// back would have replaced the file by its first lines only.
TEST_F(Bdd, BaseLueEnPartieNestPasReecrite) {
    // The test overwrites this file, so it works on a copy of the fixture.
    const std::string chemin = Chemin("bdd_mat.txt");
    const std::string original = LireOctets(kFixtures + "bdd_mat_ligne2_tronquee.txt");
    ASSERT_TRUE(EcrireFichierTest(chemin, original));

    // The element read before the bad line stays usable in memory although the reading failed.
    EXPECT_EQ(m_Base->LireMateriaux(chemin), -1);
    EXPECT_EQ(m_Base->GetNbMateriaux(), 1);
    EXPECT_EQ(m_Base->GetLigneErreur(), 2);
    EXPECT_THAT(m_Base->GetErreur(), HasSubstr(chemin));
    EXPECT_THAT(m_Base->GetErreur(), HasSubstr("ligne 2"));

    // The base takes over the object when AjouterMateriau returns 1, so the test does not delete
    // it.
    auto ajoute = new CProprieteAcoustique(7);
    ASSERT_EQ(ajoute->SetLibelle("Nouveau"), 1);
    ASSERT_EQ(m_Base->AjouterMateriau(ajoute), 1);
    // A successful addition does not lift the refusal: the list still lacks the lines that were
    // never read.
    EXPECT_EQ(m_Base->EcrireMateriaux(chemin), -1);
    EXPECT_THAT(m_Base->GetErreur(), HasSubstr(chemin));
    // The refusal must come before the file is opened for writing, since opening would already
    // have emptied it.
    EXPECT_EQ(LireOctets(chemin), original);

    // Once the file loads whole again, it may be rewritten.
    ASSERT_TRUE(EcrireFichierTest(chemin, LireOctets(kFixtures + "bdd_mat.txt")));
    ASSERT_EQ(m_Base->LireMateriaux(chemin), 1);
    EXPECT_EQ(m_Base->EcrireMateriaux(chemin), 1);
    // The text of the earlier refusal is gone after a successful write.
    EXPECT_EQ(m_Base->GetErreur(), "");

    // A failed write leaves a text too.
    EXPECT_EQ(m_Base->EcrireMateriaux(Chemin("absent/bdd_mat.txt")), -1);
    // The folder "absent" does not exist and the writer does not create it, which is what makes
    // this write fail.
    EXPECT_THAT(m_Base->GetErreur(), HasSubstr("absent/bdd_mat.txt"));
}

TEST_F(Bdd, AjoutsRefusentLesDoublonsEtCeQuiNeSeRelirait) {
    // Builds a noise with seven levels of 40. SetLibelle accepts even the empty and the overlong
    // labels used below, so the refusal has to come from the base when the noise is added.
    auto bruit = [](const std::string& libelle) {
        auto b = new CBruitDeFond(7);
        b->GetNiveaux().assign(7, 40.0);
        EXPECT_EQ(b->SetLibelle(libelle), 1);
        return b;
    };
    // The pointer is kept to check later that the list holds this very object and not a copy.
    CBruitDeFond* premier = bruit("Bureau");
    ASSERT_EQ(m_Base->AjouterBruitDeFond(premier), 1);
    const std::string fichier = Chemin("bdd_bdf.txt");
    ASSERT_EQ(m_Base->EcrireBruitsDeFond(fichier), 1);
    const std::string ecrit = LireOctets(fichier);

    // Valid in every respect except the number of levels, so the refusal can have no other cause.
    CBruitDeFond* troisNiveaux = bruit("Trois niveaux");
    troisNiveaux->GetNiveaux().resize(3);
    struct Cas { const char* nom; CBruitDeFond* bruit; };
    const Cas refus[] = {
        {"libelle deja present", bruit("Bureau")},
        {"libelle vide", bruit("")},
        {"libelle trop long", bruit(std::string(CBdd::kLongueurMaxLibelleBruit + 1, 'x'))},
        {"trois niveaux au lieu de sept", troisNiveaux},
    };
    for (const Cas& c : refus) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(m_Base->AjouterBruitDeFond(c.bruit), -1);
        // Ownership moves on success alone. Deleting an accepted object instead would leave the
        // base with a dangling pointer.
        delete c.bruit;  // refused: still the caller's
    }
    EXPECT_EQ(m_Base->AjouterBruitDeFond(nullptr), -1);
    EXPECT_EQ(m_Base->GetNbBruitsDeFond(), 1);
    EXPECT_EQ(m_Base->GetBruitDeFond(0), premier);
    EXPECT_EQ(m_Base->GetBruitDeFond(1), nullptr);
    // Additions change the list in memory; the file changes when an Ecrire method is called.
    EXPECT_EQ(LireOctets(fichier), ecrit);

    // Labels are compared byte for byte: case counts.
    EXPECT_EQ(m_Base->AjouterBruitDeFond(bruit("bureau")), 1);

    // A directive type must carry a lobe list for each of the 7 bands, as its line does.
    CTypeSourceAcoustique type(7);
    // An object on the stack is acceptable here because the addition must be refused. If it were
    // accepted, the base would own memory it cannot free.
    ASSERT_EQ(type.SetLibelle("Directif"), 1);
    type.SetDirective(true);
    type.GetLobes().resize(3);
    EXPECT_EQ(m_Base->AjouterTypeSource(&type), -1);
    EXPECT_EQ(m_Base->GetNbTypesSource(), 0);
}

// Guards the data delivered with the program: a malformed line, a duplicate or a reordered speech
// list in those files fails here.
TEST_F(Bdd, BaseLivreeSeChargeEnEntier) {
    ASSERT_EQ(m_Base->LireTypesSource(kBaseLivree + "bdd_sour.txt"), 1) << m_Base->GetErreur();
    ASSERT_EQ(m_Base->LireMateriaux(kBaseLivree + "bdd_mat.txt"), 1) << m_Base->GetErreur();
    ASSERT_EQ(m_Base->LireBruitsDeFond(kBaseLivree + "bdd_bdf.txt"), 1) << m_Base->GetErreur();
    ASSERT_EQ(m_Base->LireBruitsDeParole(kBaseLivree + "bdd_bdp.txt"), 1) << m_Base->GetErreur();
    // Lower bounds rather than exact counts, so entries can be added to the data without touching
    // the test.
    EXPECT_GE(m_Base->GetNbMateriaux(), 20);
    EXPECT_GE(m_Base->GetNbTypesSource(), 10);
    EXPECT_GE(m_Base->GetNbBruitsDeFond(), 3);

    // The reference spectrum is the normal vocal effort of the open-plan office standard.
    const CBruitDeParole* reference = m_Base->GetBruitDeParoleReference();
    ASSERT_NE(reference, nullptr);
    // The reference is found by position, as the first noise of the file, and the default below as
    // the third. Reordering the file therefore changes both.
    EXPECT_EQ(reference, m_Base->GetBruitDeParole(0));
    EXPECT_EQ(reference->GetLibelle(), "Voix normale (ISO 3382-3)");
    EXPECT_EQ(reference->GetNiveaux(), (std::vector<double>{49.9, 54.3, 58.0, 52.0, 44.8, 38.8, 33.5}));
    ASSERT_NE(m_Base->GetBruitDeParoleDefaut(), nullptr);
    EXPECT_EQ(m_Base->GetBruitDeParoleDefaut(), m_Base->GetBruitDeParole(2));
    // The labels are Latin-1 bytes, with \xE9 for the accented e. The literal is split because a
    // hexadecimal escape takes all the hex digits that follow, so a plain "e" right after it would
    // be swallowed.
    EXPECT_EQ(m_Base->GetBruitDeParoleDefaut()->GetLibelle(), "Voix \xE9" "lev\xE9" "e");

    // Every material is admissible with its transmission, and some source type is directive
    // with one lobe list per band.
    for (int i = 0; i < m_Base->GetNbMateriaux(); ++i) {
        SCOPED_TRACE(m_Base->GetMateriau(i)->GetLibelle());
        EXPECT_TRUE(m_Base->GetMateriau(i)->ValeursValides(true));
        // Numbers without a gap show that no line was dropped as a duplicate, since a dropped line
        // still uses its number.
        EXPECT_EQ(m_Base->GetMateriau(i)->GetNumero(), i + 1);
    }
    bool directif = false;
    for (int i = 0; i < m_Base->GetNbTypesSource(); ++i)
        if (m_Base->GetTypeSource(i)->EstDirective()) directif = m_Base->GetTypeSource(i)->GetLobes().size() == 7;
    EXPECT_TRUE(directif);
}

TEST_F(Bdd, ParoleParDefautDemandeTroisBruits) {
    // With one noise there is a reference at index 0, but nothing at index 2 to serve as the
    // default.
    ASSERT_EQ(m_Base->LireBruitsDeParole(Fichier("un.txt", "a\t" + Sept("50") + "\n")), 1);
    EXPECT_EQ(m_Base->GetBruitDeParoleReference(), m_Base->GetBruitDeParole(0));
    EXPECT_EQ(m_Base->GetBruitDeParoleDefaut(), nullptr);
    ASSERT_EQ(m_Base->LireBruitsDeParole(kFixtures + "bdd_bdp.txt"), 1);
    EXPECT_EQ(m_Base->GetBruitDeParoleDefaut(), nullptr);
    // Emptying the list makes the reference null too, so callers must test it before use.
    m_Base->ViderBruitsDeParole();
    EXPECT_EQ(m_Base->GetBruitDeParoleReference(), nullptr);
}

}  // namespace
