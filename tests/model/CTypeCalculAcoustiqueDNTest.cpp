// Speech transmission index of the cells of a case and the distraction and privacy distances.
// The expected indices were computed from the indirect method independently of this code.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"

namespace {

// Gives one value per octave band, the length that the speech, the noise and the reverberation
// times must all have.
std::vector<double> Uniforme(double valeur) { return std::vector<double>(kNbBandesOctave, valeur); }

std::unique_ptr<CBruitDeParole> Parole(const std::vector<double>& niveaux) {
    auto bruit = std::make_unique<CBruitDeParole>();
    bruit->SetLibelle("Parole");
    bruit->SetNiveaux(niveaux);
    return bruit;
}

// The number of levels is taken from the list and given to the constructor, so a noise with too
// few bands can be built for the refusal test.
std::unique_ptr<CBruitDeFond> Fond(const std::vector<double>& niveaux) {
    auto bruit = std::make_unique<CBruitDeFond>(static_cast<int>(niveaux.size()));
    bruit->SetNiveaux(niveaux);
    return bruit;
}

// A reference speech spectrum of 0 dB in every band, so that the speech level at a cell is the
// chosen speech level plus the cell's computed level.
class TypeCalculAcoustiqueDN : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from an empty shared base, so that the 0 dB spectrum added next is the only
        // speech in it.
        CBdd::Liberer();
        // With a zero reference nothing is subtracted: 70 dB of speech at a cell of level -6 gives
        // 64 dB there.
        auto reference = Parole(Uniforme(0));
        ASSERT_EQ(CBdd::Instance()->AjouterBruitDeParole(reference.get()), 1);
        // Ownership has passed to the base, which frees the object in Liberer. Keeping it here as
        // well would delete it twice.
        reference.release();
    }
    void TearDown() override { CBdd::Liberer(); }

    // Cells on the x axis of a source at the origin; every band of a cell holds its level.
    void Placer(const std::vector<double>& distances, const std::vector<double>& niveaux) {
        // Can be called several times in a test: the new list replaces the cells of the previous
        // call.
        CCellulesAcoustiques cellules;
        for (size_t i = 0; i < distances.size(); ++i) {
            auto cellule = std::make_unique<CCelluleAcoustique>();
            cellule->SetCentre(distances[i], 0, 0);
            cellule->DimensionnerNiveaux(kNbBandesOctave);
            for (int b = 0; b < kNbBandesOctave; ++b) cellule->SetNiveau(b, static_cast<float>(niveaux[i]));
            cellules.push_back(std::move(cellule));
        }
        m_Calcul.SetCellules(std::move(cellules));
    }

    // Supplies both the source and the cells to CalculerSTI. The source is never moved, so the
    // distances given to Placer are measured from it.
    CTypeCalculAcoustiqueDN m_Calcul;
};

// The cases isolate one effect at a time, then combine them in an office. Noise as loud as the
// speech is a ratio of 0 dB, the middle of the range from -15 to +15 dB, so the index comes out
// close to (0 + 15) / 30 = 0.5. The man's and woman's spectra differ little: with 1 s of
// reverberation, only from the fourth decimal on.
TEST_F(TypeCalculAcoustiqueDN, IndiceDeCasConnus) {
    const std::vector<double> bureau = {50, 55, 58, 52, 47, 42, 36};
    const std::vector<double> fondBureau = {45, 40, 37, 35, 33, 30, 28};
    const std::vector<double> trBureau = {0.9, 0.8, 0.7, 0.6, 0.6, 0.5, 0.5};
    const struct {
        const char* nom;
        std::vector<double> parole, fond, tr;
        // Non-zero selects the male speech weighting and zero the female one.
        unsigned char homme;
        double sti;
    } cas[] = {
        // Every band clear of threshold and noise and no reverberation: every MTI is 1.
        {"ni bruit ni reverberation, homme", Uniforme(65), Uniforme(0), Uniforme(0), 1, 1.0},
        {"ni bruit ni reverberation, femme", Uniforme(65), Uniforme(0), Uniforme(0), 0, 1.0},
        {"bruit egal a la parole", Uniforme(60), Uniforme(60), Uniforme(0), 1, 0.499347170210357},
        {"reverberation de 1 s, homme", Uniforme(65), Uniforme(0), Uniforme(1), 1, 0.587517868316799},
        {"reverberation de 1 s, femme", Uniforme(65), Uniforme(0), Uniforme(1), 0, 0.587932453319915},
        // 45 dB is not masked; 45.01 dB is, which outweighs the louder speech.
        {"parole a 45 dB", Uniforme(45), Uniforme(0), Uniforme(0.5), 1, 0.722735731927361},
        {"parole a 45.01 dB", Uniforme(45.01), Uniforme(0), Uniforme(0.5), 1, 0.722663575002614},
        {"bureau, homme", bureau, fondBureau, trBureau, 1, 0.644536836331302},
        {"bureau, femme", bureau, fondBureau, trBureau, 0, 0.651778834978595},
    };
    // The cell's level is 0 dB, so the speech level at the cell is exactly the spectrum of the
    // case. One placement serves them all, as the calculation leaves the cells alone.
    Placer({3}, {0});
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto parole = Parole(c.parole);
        const auto fond = Fond(c.fond);
        std::vector<double> sti;
        // One cell: its index is given, the distances are out of reach and no line is written.
        double intimite = 0, distraction = 0, ordonnee = 123, pente = 123;
        // The privacy distance comes before the distraction distance in the argument list. Both
        // are plain doubles, so exchanging them would compile and go unnoticed until the values
        // are compared.
        ASSERT_EQ(CalculerSTI(m_Calcul.GetSource(), m_Calcul.GetCellules(), parole.get(), intimite, distraction,
                              ordonnee, pente, sti, c.tr, fond.get(), c.homme),
                  1);
        ASSERT_EQ(sti.size(), 1u);
        // The tolerance has to be tight: the cases at 45 and 45.01 dB differ by only about
        // 0.00007.
        EXPECT_NEAR(sti[0], c.sti, 1e-12);
        EXPECT_EQ(intimite, kDistanceHorsDePortee);
        EXPECT_EQ(distraction, kDistanceHorsDePortee);
        EXPECT_EQ(ordonnee, 123);
        EXPECT_EQ(pente, 123);
    }
}

// The speech levels at the cells are 70, 64, 58, 52 and 46 dB, that is 20, 14, 8, 2 and -4 dB
// relative to the noise, so the index falls from one cell to the next.
TEST_F(TypeCalculAcoustiqueDN, DistancesDUneSerieDecroissante) {
    // 70 dB speech at 1 m losing 6 dB per doubling, against 50 dB of noise.
    Placer({1, 2, 4, 8, 16}, {0, -6, -12, -18, -24});
    const auto parole = Parole(Uniforme(70));
    const auto fond = Fond(Uniforme(50));
    std::vector<double> sti;
    double intimite = 0, distraction = 0, ordonnee = 0, pente = 0;
    ASSERT_EQ(CalculerSTI(m_Calcul.GetSource(), m_Calcul.GetCellules(), parole.get(), intimite, distraction, ordonnee,
                          pente, sti, Uniforme(0.6), fond.get(), 1),
              1);
    // The indices come back in the order of the cells.
    const std::vector<double> attendus = {0.687065978087283, 0.656860318535840, 0.581984256095920,
                                          0.457461674267364, 0.288924750744693};
    ASSERT_EQ(sti.size(), attendus.size());
    for (size_t i = 0; i < sti.size(); ++i) EXPECT_NEAR(sti[i], attendus[i], 1e-12) << "cellule " << i;
    // This is the least-squares slope against log2 of the distance, whose values are 0 to 4 here:
    // (-2 x 0.6871 - 0.6569 + 0.4575 + 2 x 0.2889) / 10 = -0.0996 per doubling.
    EXPECT_NEAR(pente, -0.0995681098953655, 1e-12);
    EXPECT_NEAR(ordonnee, 0.733595615336951, 1e-12);
    // The line reaches 0.5 at log2(d) = (0.5 - 0.7336) / -0.0996 = 2.346, so d is 5.08 m.
    EXPECT_NEAR(distraction, 5.084439273130708, 1e-9);
    // The target of 0.2 is reached at an exponent of 5.36. The result lies well beyond the last
    // cell at 16 m: the line is extended, not cut off at the cells.
    EXPECT_NEAR(intimite, 41.04406117424938, 1e-9);
}

// The distance is 2 to the power (target - intercept) / slope. For 0.7 and -0.1 the exponents are
// 2 and 5, hence 4 m and 32 m. A line that starts below the target gives 0. An exponent of 15
// already counts as out of reach: 0.6171875 and -0.0078125 are exact in binary, so the quotient is
// exactly 15 and tests the limit itself. A flat line never meets the target and must not lead to a
// division by zero.
TEST_F(TypeCalculAcoustiqueDN, DistanceOuLaDroiteAtteintLaCible) {
    const struct {
        const char* nom;
        double ordonnee, pente, distraction, intimite;
    } cas[] = {
        {"0.7 et -0.1 par doublement", 0.7, -0.1, 4, 32},
        {"depart sous 0.5", 0.45, -0.05, 0, 32},
        {"depart sous 0.2", 0.15, -0.1, 0, 0},
        {"pente trop faible", 0.7, -0.01, kDistanceHorsDePortee, kDistanceHorsDePortee},
        {"exposant de 15 tout juste", 0.6171875, -0.0078125, kDistanceHorsDePortee, kDistanceHorsDePortee},
        {"droite plate", 0.6, 0.0, kDistanceHorsDePortee, kDistanceHorsDePortee},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_NEAR(DistanceCibleSTI(0.5, c.ordonnee, c.pente), c.distraction, 1e-9);
        EXPECT_NEAR(DistanceCibleSTI(0.2, c.ordonnee, c.pente), c.intimite, 1e-9);
    }
}

// Inputs are checked before any output is written. The reverberation times must number exactly
// seven, so both six and eight are refused.
TEST_F(TypeCalculAcoustiqueDN, EntreesManquantesRefuseesSansRienEcrire) {
    Placer({2, 4}, {0, -6});
    const auto parole = Parole(Uniforme(60));
    const auto fond = Fond(Uniforme(30));
    const auto fondCourt = Fond({30, 30, 30});
    const struct {
        const char* nom;
        const CBruit* parole;
        const CBruit* fond;
        std::vector<double> tr;
        bool avecReference;
    } cas[] = {
        {"sans bruit de parole", nullptr, fond.get(), Uniforme(0.5), true},
        {"sans bruit de fond", parole.get(), nullptr, Uniforme(0.5), true},
        {"bruit de fond de trois niveaux", parole.get(), fondCourt.get(), Uniforme(0.5), true},
        {"six durees de reverberation", parole.get(), fond.get(), {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, true},
        {"huit durees de reverberation", parole.get(), fond.get(), {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, true},
        {"base sans parole de reference", parole.get(), fond.get(), Uniforme(0.5), false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // The loop does not refill the base, so this case has to stay last: one placed after it
        // would be refused for want of a reference, whatever its own fault.
        if (!c.avecReference) CBdd::Instance()->ViderBruitsDeParole();
        // Three marked entries for two cells, so resizing the list would show as well as
        // overwriting it.
        std::vector<double> sti = {9, 9, 9};
        double intimite = 123, distraction = 123, ordonnee = 123, pente = 123;
        EXPECT_EQ(CalculerSTI(m_Calcul.GetSource(), m_Calcul.GetCellules(), c.parole, intimite, distraction, ordonnee,
                              pente, sti, c.tr, c.fond, 1),
                  -1);
        EXPECT_EQ(sti, (std::vector<double>{9, 9, 9}));
        EXPECT_EQ(intimite, 123);
        EXPECT_EQ(distraction, 123);
        EXPECT_EQ(ordonnee, 123);
        EXPECT_EQ(pente, 123);
    }
}

// Unlike bad input, cells that do not allow a line still get their indices. Two cells 2 m away on
// either side of the source share one abscissa, and a cell at the source has no log2 of its
// distance: both return -1 and leave the distances alone. Having no cell at all is a success, with
// both distances out of reach.
TEST_F(TypeCalculAcoustiqueDN, SansDroiteQuandLesDistancesNeLePermettentPas) {
    const auto parole = Parole(Uniforme(60));
    const auto fond = Fond(Uniforme(30));
    const struct {
        const char* nom;
        std::vector<double> distances;
        int resultat;
        bool horsDePortee;   // both distances out of reach, or left alone
    } cas[] = {
        {"aucune cellule", {}, 1, true},
        {"cellules a la meme distance", {2, -2}, -1, false},
        {"cellule a la source", {0, 4}, -1, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Placer(c.distances, std::vector<double>(c.distances.size(), 0.0));
        // The three old entries must disappear: the list is expected to end up as long as the list
        // of cells, even when that is zero.
        std::vector<double> sti = {9, 9, 9};
        double intimite = 123, distraction = 123, ordonnee = 123, pente = 123;
        EXPECT_EQ(CalculerSTI(m_Calcul.GetSource(), m_Calcul.GetCellules(), parole.get(), intimite, distraction,
                              ordonnee, pente, sti, Uniforme(0.5), fond.get(), 0),
                  c.resultat);
        // The indices are given even when no line can be fitted through them.
        ASSERT_EQ(sti.size(), c.distances.size());
        // Speech 30 dB above the noise with 0.5 s of reverberation keeps every index above the
        // distraction target, so a bound is enough here.
        for (double valeur : sti) EXPECT_GT(valeur, 0.5);
        const double attendue = c.horsDePortee ? kDistanceHorsDePortee : 123;
        EXPECT_EQ(intimite, attendue);
        EXPECT_EQ(distraction, attendue);
        EXPECT_EQ(ordonnee, 123);
        EXPECT_EQ(pente, 123);
    }
}

}  // namespace
