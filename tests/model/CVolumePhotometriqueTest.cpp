#include "model/eclairage/CVolumePhotometrique.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "EnregistrementTestOutils.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace {

// C 0 to 90 step 90 (2 planes), gamma 0 to 180 step 90 (3 angles).
CVolumePhotometrique VolumeDownlight() {
    CVolumePhotometrique v;
    v.SetNumeroEntite(2);
    v.SetNumero(1);
    v.SetNomVolume("Downlight");
    v.SetFinC(90);
    v.SetPasC(90);
    v.SetFinGamma(180);
    v.SetPasGamma(90);
    v.SetInterpolationDirecte(INTERPOLATION_COSINUS_DIRECTE);
    v.SetInterpolationIndirecte(INTERPOLATION_AXIALE_INDIRECTE);
    v.SetIndicateur(true);
    v.GetTableau().Redimensionner(2, 3, 1);
    for (unsigned i = 0; i < 2; ++i)
        for (unsigned j = 0; j < 3; ++j) v.GetTableau().SetValeur(i, j, 0, 100 * i + 10 * j + 0.1234567);
    return v;
}

TEST(CVolumePhotometrique, EnregistrementReluOctetPourOctet) {
    CVolumePhotometrique v = VolumeDownlight();
    const std::string texte = TexteEcrit(v);
    EXPECT_EQ(texte,
              "vp2\tDownlight\t0.000000\t90.000000\t90.000000\t0.000000\t180.000000\t90.000000\t1\t5\t1\t1\t2\t3\t"
              "0.123457\t10.123457\t20.123457\t100.123459\t110.123459\t120.123459\t\n");
    EXPECT_EQ(RelireEtReecrire<CVolumePhotometrique>(texte, 2), texte);

    CVolumePhotometrique relu;
    ASSERT_EQ(LireTexte(relu, texte), 1);
    EXPECT_EQ(relu.GetTableau().GetDim1(), 2u);
    EXPECT_EQ(relu.GetTableau().GetDim2(), 3u);
    EXPECT_EQ(relu.GetTableau().GetDim3(), 1u);
    EXPECT_NEAR(relu.GetTableau().GetValeur(1, 2, 0), 120.123459, 1e-5);
    EXPECT_TRUE(relu.GetIndicateur());

    // A new volume: a blank name and an empty table.
    CVolumePhotometrique nouveau;
    const std::string vide = TexteEcrit(nouveau);
    EXPECT_EQ(vide, "vp0\t \t0.000000\t0.000000\t0.000000\t0.000000\t0.000000\t0.000000\t0\t0\t0\t0\t0\t0\t\n");
    EXPECT_EQ(RelireEtReecrire<CVolumePhotometrique>(vide, 0), vide);
}

TEST(CVolumePhotometrique, EnregistrementMalFormeRefuse) {
    const std::string debut = "vp1\tV\t0\t90\t90\t0\t180\t90\t0\t3\t0\t1\t";
    struct Cas { const char* nom; std::string texte; };
    const Cas cas[] = {
        {"moins d'intensites que le tableau", debut + "2\t3\t1\t2\t3\t4\t5\t\n"},
        {"plus d'intensites que le tableau", debut + "1\t1\t1\t2\t\n"},
        {"dimension negative", debut + "-1\t3\t\n"},
        {"dimension demesuree", debut + "2\t3602\t\n"},
        {"intensite illisible", debut + "1\t1\tx\t\n"},
        {"angle illisible", "vp1\tV\t0\tnan\t90\t0\t180\t90\t0\t3\t0\t1\t0\t0\t\n"},
        // Written "0.000000", the step would give one C plane where there are four.
        {"pas de 1e-7", "vp1\tV\t0\t0.0000003\t0.0000001\t0\t180\t90\t0\t3\t0\t1\t0\t0\t\n"},
        {"intensite au-dela des float", debut + "1\t1\t3.5e38\t\n"},
        {"intensite negative au-dela des float", debut + "1\t1\t-3.5e38\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CVolumePhotometrique v = VolumeDownlight();
        EXPECT_EQ(LireTexte(v, c.texte), -1);
        EXPECT_EQ(v.GetNomVolume(), "Downlight");
        EXPECT_EQ(v.GetTableau().GetTaille(), 6u);
    }
}

// The curve file by path: the name, kinds and numbers stay; a refused or missing file, or a
// folder that cannot take the file, leaves everything as it was.
TEST(CVolumePhotometrique, CourbeParChemin) {
    const CDossierTemporaire dossier("courbe");
    const std::string chemin = dossier / "Downlight.cg";

    const CVolumePhotometrique v = VolumeDownlight();
    ASSERT_EQ(v.EcrireCourbe(chemin), 1);
    EXPECT_EQ(LireFichierTest(chemin),
              "0.000000\t90.000000\t90.000000\n0.000000\t180.000000\t90.000000\n1000.000000\n"
              "  0.12 100.12 \n 10.12 110.12 \n 20.12 120.12 \n");

    CVolumePhotometrique relu;
    relu.SetNomVolume("Autre");
    relu.SetNumero(4);
    relu.SetInterpolationDirecte(INTERPOLATION_AXIALE_DIRECTE);
    ASSERT_EQ(relu.LireCourbe(chemin), 1);
    EXPECT_EQ(relu.GetNomVolume(), "Autre");
    EXPECT_EQ(relu.GetNumero(), 4);
    EXPECT_EQ(relu.GetInterpolationDirecte(), INTERPOLATION_AXIALE_DIRECTE);
    EXPECT_EQ(relu.GetFinGamma(), 180);
    EXPECT_NEAR(relu.GetTableau().GetValeur(1, 2, 0), 120.12, 1e-4);

    ASSERT_TRUE(EcrireFichierTest(chemin, "0 90 90\n0 180 90\n1000\n1 2\n"));   // short
    EXPECT_EQ(relu.LireCourbe(chemin), -1);
    EXPECT_EQ(relu.LireCourbe(dossier / "absent.cg"), -1);
    EXPECT_EQ(relu.GetTableau().GetDim2(), 3u);
    EXPECT_NEAR(relu.GetTableau().GetValeur(1, 2, 0), 120.12, 1e-4);

    EXPECT_EQ(v.EcrireCourbe(dossier / "absent/x.cg"), -1);
}

std::string FixtureCourbe(const char* nom) { return std::string(HALVANE_FIXTURES) + "/courbes/" + nom; }

void ExpectMemeSolide(const CSolidePhotometrique& a, const CSolidePhotometrique& b) {
    EXPECT_EQ(a.DebutC, b.DebutC);
    EXPECT_EQ(a.FinC, b.FinC);
    EXPECT_EQ(a.PasC, b.PasC);
    EXPECT_EQ(a.DebutGamma, b.DebutGamma);
    EXPECT_EQ(a.FinGamma, b.FinGamma);
    EXPECT_EQ(a.PasGamma, b.PasGamma);
    ASSERT_EQ(a.Tableau.GetDim1(), b.Tableau.GetDim1());
    ASSERT_EQ(a.Tableau.GetDim2(), b.Tableau.GetDim2());
    ASSERT_EQ(a.Tableau.GetDim3(), b.Tableau.GetDim3());
    for (std::size_t n = 0; n < a.Tableau.GetTaille(); ++n)
        ASSERT_EQ(a.Tableau.GetValeur(n), b.Tableau.GetValeur(n)) << "element " << n;
}

// Curves as users keep them (intensities to the hundredth) read, written and read again give
// the same solid, and the written file is written again to the byte.
TEST(CVolumePhotometrique, CourbeRelueEcriteEtRelueInchangee) {
    const CDossierTemporaire dossier("courbes");
    for (const char* nom : {"symetrique.cg", "asymetrique.cg"}) {
        SCOPED_TRACE(nom);
        CVolumePhotometrique lu, relu;
        ASSERT_EQ(lu.LireCourbe(FixtureCourbe(nom)), 1);
        ASSERT_EQ(lu.GetTableau().GetDim1(), static_cast<std::uint32_t>(lu.GetSolide().NbC()));
        ASSERT_EQ(lu.GetTableau().GetDim2(), static_cast<std::uint32_t>(lu.GetSolide().NbGamma()));
        ASSERT_EQ(lu.EcrireCourbe(dossier / "premier.cg"), 1);
        ASSERT_EQ(relu.LireCourbe(dossier / "premier.cg"), 1);
        ExpectMemeSolide(lu.GetSolide(), relu.GetSolide());
        ASSERT_EQ(relu.EcrireCourbe(dossier / "second.cg"), 1);
        EXPECT_EQ(LireFichierTest(dossier / "second.cg"), LireFichierTest(dossier / "premier.cg"));
    }
}

// What no curve file written back could keep is refused, and the volume stays as it was: an
// intensity beyond the float range (stored, it became infinity, written "inf"), and steps of
// 1e-7, which "%lf" writes as 0 (4 x 2 nodes read back as 1 x 2).
TEST(CVolumePhotometrique, CourbeQueLeFormatNeTientPasRefusee) {
    for (const char* nom : {"intensite_1e300.cg", "pas_sept_decimales.cg"}) {
        SCOPED_TRACE(nom);
        CVolumePhotometrique v = VolumeDownlight();
        EXPECT_EQ(v.LireCourbe(FixtureCourbe(nom)), -1);
        EXPECT_EQ(v.GetFinC(), 90);
        EXPECT_EQ(v.GetPasGamma(), 90);
        EXPECT_EQ(v.GetTableau().GetTaille(), 6u);
        EXPECT_NEAR(v.GetTableau().GetValeur(1, 2, 0), 120.123459, 1e-5);
    }
}

// The volume answers with its solid's rules.
TEST(CVolumePhotometrique, IntensitesEtFluxDuSolide) {
    const CVolumePhotometrique v = VolumeDownlight();
    double intensite = 0, flux = 0;
    EXPECT_EQ(v.InterpolerLineaire(intensite, 45, 45), 1);
    EXPECT_NEAR(intensite, (0.1234567 + 5) + 50, 1e-4);
    EXPECT_EQ(v.InterpolerCosinus(intensite, 0, 90), 1);
    EXPECT_NEAR(intensite, 10.1234567, 1e-5);
    EXPECT_EQ(v.InterpolerAxiale(intensite, 90, 90), 1);
    EXPECT_NEAR(intensite, 110.1234567, 1e-4);
    EXPECT_EQ(v.CalculerFlux(7, flux), 1);
    EXPECT_EQ(flux, 0);
}

}  // namespace
