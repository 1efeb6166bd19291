/*
 * Checks how a CLocalisation takes its number from the open project's counter and how its one-line
 * record is written and read back, with the city as an optional last field. A filled site goes out
 * through TexteEcrit and comes back through LireTexte, and a second writing must give the same
 * text. Each case table is run through one loop of assertions, with the row's name traced on
 * failure.
 */
#include "model/eclairage/CLocalisation.h"

#include <string>

#include <gtest/gtest.h>

#include "EnregistrementTestOutils.h"
#include "support/ModeleTest.h"

namespace {

class Localisation : public EtatPropreTest {
protected:

    // The ten numeric values all differ, so two fields swapped in the record would change the text
    // compared below.
    static CLocalisation Paris(const std::string& ville) {
        CLocalisation l;
        l.SetLatitude(48.85);
        l.SetLongitude(2.35);
        l.SetMeridienStandard(-15);
        l.SetJour(21);
        l.SetMois(6);
        l.SetAnnee(2004);
        l.SetTypeDeCiel(1);
        l.SetCoefReflexionSol(0.2);
        l.SetOrientationBatiment(30);
        l.SetTempsStandard(12);
        l.SetVille(ville);
        return l;
    }
};

TEST_F(Localisation, NumeroPrisAuCompteurDuProjetOuvert) {
    CLocalisation a, b;
    EXPECT_EQ(a.GetNumeroEntite(), 1);
    EXPECT_EQ(b.GetNumeroEntite(), 2);
    // Construction alone moves the counter: a and b take 1 and 2, leaving index 0 at 2, while
    // index 1 is untouched.
    EXPECT_EQ(CompteurEntites(0, TYPE_LOCALISATION), 2);
    EXPECT_EQ(CompteurEntites(1, TYPE_LOCALISATION), 0);
}

TEST_F(Localisation, EnregistrementReluOctetPourOctet) {
    // Reals carry six decimals and integers none, and a tab closes each field. An empty city
    // therefore leaves two tabs in a row before the line end.
    const std::string champs = "48.850000\t2.350000\t-15.000000\t21\t6\t2004\t1\t0.200000\t30.000000\t12.000000\t";
    struct Cas { const char* nom; std::string ville; std::string attendu; };
    const Cas cas[] = {
        {"ville de la liste", "Lyon (69)", "loc1\t" + champs + "Lyon (69)\t\n"},
        {"sans ville: deux tabulations", "", "loc1\t" + champs + "\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CLocalisation l = Paris(c.ville);   // a copy: number 0
        l.SetNumeroEntite(1);
        const std::string texte = TexteEcrit(l);
        EXPECT_EQ(texte, c.attendu);

        CLocalisation relue;
        ASSERT_EQ(LireTexte(relue, texte), 1);
        EXPECT_EQ(relue.GetLatitude(), 48.85);
        EXPECT_EQ(relue.GetLongitude(), 2.35);
        EXPECT_EQ(relue.GetTypeDeCiel(), 1);
        EXPECT_EQ(relue.GetVille(), c.ville);
        // Set again so that the second text also starts with loc1, whatever number relue holds
        // after the reading.
        relue.SetNumeroEntite(1);
        EXPECT_EQ(TexteEcrit(relue), texte);
    }
}

TEST_F(Localisation, VilleFacultativeEtEnregistrementMalForme) {
    // Ends with the tab that closes the tenth value, so the rows built on it differ only in what
    // follows: nothing, a line end, or a city without its closing tab.
    const std::string champs = "loc1\t48.85\t2.35\t-15\t21\t6\t2004\t1\t0.2\t30\t12\t";
    struct Cas { const char* nom; std::string texte; int resultat; const char* ville; };
    const Cas cas[] = {
        {"ancien enregistrement sans ville", champs + "\n", 1, ""},
        {"ancien enregistrement, fin de ligne Windows", champs + "\r\n", 1, ""},
        {"ancien enregistrement en fin de fichier", champs, 1, ""},
        {"ville non terminee", champs + "Lyon\n", -1, "avant"},
        {"jour illisible", "loc1\t48.85\t2.35\t-15\tlundi\t6\t2004\t1\t0.2\t30\t12\t\t\n", -1, "avant"},
        {"ligne coupee", "loc1\t48.85\t2.35\t-15\t21\t6\n", -1, "avant"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CLocalisation l;
        // A marker that tells two outcomes apart: a record accepted without a city empties the
        // field, while a refused one leaves "avant" in place.
        l.SetVille("avant");
        EXPECT_EQ(LireTexte(l, c.texte), c.resultat);
        EXPECT_EQ(l.GetVille(), c.ville);
    }
}

}  // namespace
