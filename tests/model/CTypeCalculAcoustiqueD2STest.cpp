// D2S case: speech levels at the cells and the decay line against log2 of the distance.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"

namespace {

// Takes a list of any length, which lets a test build a spectrum that is too short. The caller
// owns the result.
std::unique_ptr<CBruitDeParole> ParoleNommee(const char* libelle, const std::vector<double>& niveaux) {
    auto bruit = std::make_unique<CBruitDeParole>();
    bruit->SetLibelle(libelle);
    bruit->SetNiveaux(niveaux);
    return bruit;
}

// The reference speech spectrum 70, 71 ... 76 dB: the engine's levels are those of this talker.
class TypeCalculAcoustiqueD2S : public ::testing::Test {
protected:
    void SetUp() override {
        // The base is a single shared instance, so it is emptied first: speech left in it by
        // another test could otherwise serve as the reference.
        CBdd::Liberer();
        auto reference = ParoleNommee("Reference", {70, 71, 72, 73, 74, 75, 76});
        ASSERT_EQ(CBdd::Instance()->AjouterBruitDeParole(reference.get()), 1);
        // The base keeps the raw pointer once it has accepted it, so the unique_ptr must let go or
        // the object would be deleted twice. Releasing only after the assertion means that a
        // refused object is still freed here.
        reference.release();
    }
    void TearDown() override { CBdd::Liberer(); }

    // Cells on the x axis at these distances from a source at the origin; every band of a cell
    // holds the given level.
    static void Placer(CTypeCalculAcoustiqueD2S& calcul, const std::vector<double>& distances,
                       const std::vector<double>& niveaux) {
        // The two lists go together by index, so niveaux needs at least as many entries as
        // distances. The source is not placed here and stays at its default position.
        CCellulesAcoustiques cellules;
        for (size_t i = 0; i < distances.size(); ++i) {
            auto cellule = std::make_unique<CCelluleAcoustique>();
            cellule->SetCentre(distances[i], 0, 0);
            // Room for the bands has to be made before SetNiveau can fill them one by one.
            cellule->DimensionnerNiveaux(kNbBandesOctave);
            for (int b = 0; b < kNbBandesOctave; ++b) cellule->SetNiveau(b, static_cast<float>(niveaux[i]));
            cellules.push_back(std::move(cellule));
        }
        // The cells are handed over to the case, so nothing here can refer to them afterwards.
        calcul.SetCellules(std::move(cellules));
    }
};

// The speech level is the cell's level plus the chosen speech minus the reference, band by band.
// With the reference itself the shift is zero and the cell's 60 dB comes back unchanged.
TEST_F(TypeCalculAcoustiqueD2S, NiveauxDeParoleParBandeEtPondereA) {
    CTypeCalculAcoustiqueD2S calcul;
    Placer(calcul, {2}, {60});
    const auto reference = ParoleNommee("Reference", {70, 71, 72, 73, 74, 75, 76});
    const auto plusFort = ParoleNommee("Voix forte", {73, 74, 75, 76, 77, 78, 79});
    const auto incline = ParoleNommee("Inclinee", {70, 72, 74, 76, 78, 80, 82});

    double niveau = 0;
    ASSERT_EQ(calcul.NiveauParole(0, 0, niveau, reference.get()), 1);
    EXPECT_DOUBLE_EQ(niveau, 60);
    // The sloping spectrum equals the reference in band 0 and exceeds it by 6 dB in band 6, so a
    // single shift taken from one band for all of them would be caught here.
    ASSERT_EQ(calcul.NiveauParole(6, 0, niveau, incline.get()), 1);
    EXPECT_DOUBLE_EQ(niveau, 66);   // 60 + 82 - 76: each band is shifted by its own difference
    ASSERT_EQ(calcul.NiveauParole(3, 0, niveau, plusFort.get()), 1);
    // Band 3 gives 60 + 76 - 73 = 63.
    EXPECT_DOUBLE_EQ(niveau, 63);

    // A-weighted total of 60 dB in every band: 60 + 10 log10(sum of 10^(A/10)).
    ASSERT_EQ(calcul.NiveauParole(CTypeCalculAcoustiqueD2S::kBandeGlobaleA, 0, niveau, reference.get()), 1);
    EXPECT_NEAR(niveau, 66.985046148, 1e-8);
    ASSERT_EQ(calcul.NiveauParole(CTypeCalculAcoustiqueD2S::kBandeGlobaleA, 0, niveau, plusFort.get()), 1);
    // Raising every band by 3 dB raises the weighted total by exactly 3 dB, since a common factor
    // comes out of the energy sum.
    EXPECT_NEAR(niveau, 69.985046148, 1e-8);
}

// The line is level = ordonnee + pente x log2(distance). The distances are powers of two, so the
// abscissas are 1, 2, 3 and 4 and the points lie exactly on 66 - 6x. At 4 m, x is 2 and the level
// is 66 - 12 = 54.
TEST_F(TypeCalculAcoustiqueD2S, DecroissanceDeSixDecibelsParDoublement) {
    // 66 dB at 1 m, 6 dB less per doubling of the distance.
    CTypeCalculAcoustiqueD2S calcul;
    Placer(calcul, {2, 4, 8, 16}, {60, 54, 48, 42});
    const auto reference = ParoleNommee("Reference", {70, 71, 72, 73, 74, 75, 76});
    const auto plusFort = ParoleNommee("Voix forte", {73, 74, 75, 76, 77, 78, 79});
    // Louder speech moves the whole line up and leaves the slope alone: 3 dB more gives 57 at 4 m
    // and 69 at 1 m. The A total likewise adds the same 6.985 dB to both.
    const struct {
        const char* nom;
        int bande;
        const CBruit* parole;
        double niveau4m, ordonnee;
    } cas[] = {
        {"1000 Hz, parole de reference", 3, reference.get(), 54, 66},
        {"125 Hz, parole 3 dB plus forte", 0, plusFort.get(), 57, 69},
        {"total A, parole de reference", CTypeCalculAcoustiqueD2S::kBandeGlobaleA, reference.get(), 54 + 6.985046148,
         66 + 6.985046148},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        double niveau4m = 0, ordonnee = 0, pente = 0;
        ASSERT_EQ(calcul.CalculerD2S(c.bande, c.parole, niveau4m, ordonnee, pente), 1);
        EXPECT_NEAR(pente, -6, 1e-9);
        // The intercept is the level at 1 m, where log2 of the distance is zero.
        EXPECT_NEAR(ordonnee, c.ordonnee, 1e-8);
        EXPECT_NEAR(niveau4m, c.niveau4m, 1e-8);
    }
}

// A refusal returns -1 and writes none of the three results, so a caller's earlier values survive
// it. A single cell is refused because one point does not fix a slope.
TEST_F(TypeCalculAcoustiqueD2S, SansValeurQuandLaDroiteNePeutEtreTracee) {
    const auto parole = ParoleNommee("Parole", {70, 71, 72, 73, 74, 75, 76});
    const struct {
        const char* nom;
        std::vector<double> distances;
        const CBruit* parole;
        bool avecReference;
    } cas[] = {
        {"aucune cellule", {}, parole.get(), true},
        {"une cellule", {2}, parole.get(), true},
        {"sans bruit de parole", {2, 4}, nullptr, true},
        {"base sans parole de reference", {2, 4}, parole.get(), false},
        {"cellules a la meme distance", {3, -3, 3}, parole.get(), true},
        {"cellule a la source", {0, 4}, parole.get(), true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (!c.avecReference) CBdd::Instance()->ViderBruitsDeParole();
        CTypeCalculAcoustiqueD2S calcul;
        // The level list is sized from the distances, so the case without cells gets an empty list
        // too.
        Placer(calcul, c.distances, std::vector<double>(c.distances.size(), 50.0));
        // The value 123 is a marker that no result here would give: finding it afterwards shows
        // that the output was not touched.
        double niveau4m = 123, ordonnee = 123, pente = 123;
        EXPECT_EQ(calcul.CalculerD2S(3, c.parole, niveau4m, ordonnee, pente), -1);
        EXPECT_EQ(niveau4m, 123);
        EXPECT_EQ(ordonnee, 123);
        EXPECT_EQ(pente, 123);
    }
}

// Each call breaks one condition and keeps the others valid, so that the refusal has a single
// cause.
TEST_F(TypeCalculAcoustiqueD2S, NiveauDeParoleRefuseSansToucherAuNiveau) {
    CTypeCalculAcoustiqueD2S calcul;
    Placer(calcul, {2}, {60});
    const auto parole = ParoleNommee("Parole", {70, 71, 72, 73, 74, 75, 76});
    const auto court = ParoleNommee("Court", {70, 71, 72});
    double niveau = 123;
    EXPECT_EQ(calcul.NiveauParole(3, 1, niveau, parole.get()), -1);    // no such cell
    EXPECT_EQ(calcul.NiveauParole(8, 0, niveau, parole.get()), -1);    // no such band
    // The short spectrum has values for bands 0 to 2, and band 3 is asked for.
    EXPECT_EQ(calcul.NiveauParole(3, 0, niveau, court.get()), -1);     // 3 levels only
    // Emptying the base comes last, since the calls above need the reference in place to fail for
    // their own reason.
    CBdd::Instance()->ViderBruitsDeParole();
    EXPECT_EQ(calcul.NiveauParole(3, 0, niveau, parole.get()), -1);
    // One check is enough for the four calls, as niveau is not reset between them.
    EXPECT_EQ(niveau, 123);
}

}  // namespace
