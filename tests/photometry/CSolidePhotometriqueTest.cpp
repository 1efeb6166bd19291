/*
 * Checks a photometric solid, a table of intensities over C planes and gamma angles: its curve
 * file, the angle rules behind its node counts, its three interpolation rules and its flux sum.
 * Small solids are built from a formula for each node, so expected values can be worked out by
 * hand. The file tests go through memory streams, and the table sizes always follow from the
 * start, end and step of each angle. Refused input must return -1 and leave the solid or the
 * output value as it was, whereas the flux is still delivered with a -1.
 */
#include "photometry/CSolidePhotometrique.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A solid over C debutC .. finC by pasC and gamma 0 .. finGamma by pasGamma, its table sized
// from the counts and filled with valeur(i, j).
CSolidePhotometrique Solide(double debutC, double finC, double pasC, double finGamma, double pasGamma,
                            const std::function<double(int, int)>& valeur) {
    CSolidePhotometrique s;
    s.DebutC = debutC;
    s.FinC = finC;
    s.PasC = pasC;
    s.FinGamma = finGamma;
    s.PasGamma = pasGamma;
    // The angles must be set before this call, because NbC() and NbGamma() are computed from them.
    // The third dimension is 1 and its index is 0 throughout.
    s.Tableau.Redimensionner(s.NbC(), s.NbGamma(), 1);
    for (int i = 0; i < s.NbC(); ++i)
        for (int j = 0; j < s.NbGamma(); ++j) s.Tableau.SetValeur(i, j, 0, valeur(i, j));
    return s;
}

// C 0 to 360 and gamma 0 to 180, both by 10, with T(i, j) = 100 + 10 i + j: the linear rule
// then gives exactly 100 + C + gamma / 10, and each principal plane has its own values.
CSolidePhotometrique SolidePente() {
    return Solide(0, 360, 10, 180, 10, [](int i, int j) { return 100 + 10 * i + j; });
}

std::string TexteCourbe(const CSolidePhotometrique& s) {
    char* tampon = nullptr;
    std::size_t taille = 0;
    FILE* f = open_memstream(&tampon, &taille);
    EXPECT_EQ(s.EcrireCourbe(f), 1);
    // The buffer and its size are only dependable once the stream is flushed or closed, so the
    // close comes before the copy. The buffer then belongs to the caller and is released with
    // free.
    std::fclose(f);
    std::string texte(tampon, taille);
    std::free(tampon);
    return texte;
}

int LireCourbe(CSolidePhotometrique& s, const std::string& texte) {
    // fmemopen takes a pointer to writable memory, hence the copy, which must outlive the stream.
    std::string copie = texte;
    FILE* f = fmemopen(copie.data(), copie.size(), "r");
    if (!f) return LireCourbe(s, " ");   // fmemopen refuses an empty buffer: read a blank instead
    const int resultat = s.LireCourbe(f);
    std::fclose(f);
    return resultat;
}

std::vector<std::string> Lignes(const std::string& texte) {
    std::vector<std::string> lignes;
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
    return lignes;
}

// Counts numbers up to the end of the line or the first token that does not read as one.
int NombreDeValeurs(const std::string& ligne) {
    std::istringstream flux(ligne);
    int n = 0;
    for (double v; flux >> v;) ++n;
    return n;
}

// --- Curve file

TEST(CourbePhotometrique, AllerRetourArrondiAuCentieme) {
    // Both dimensions have 37 nodes (360 / 10 + 1 and 180 / 5 + 1), so sizes alone would not
    // reveal swapped indices. The term 37 i + j gives each node a value of its own, which does.
    const CSolidePhotometrique s =
        Solide(0, 360, 10, 180, 5, [](int i, int j) { return 0.1234 * (i * 37 + j) + 0.0061; });
    const std::string texte = TexteCourbe(s);
    const std::vector<std::string> lignes = Lignes(texte);
    // Two lines of angle ranges and the flux line, then one row for each of the 37 gamma angles.
    ASSERT_EQ(lignes.size(), 3u + 37u);
    EXPECT_EQ(lignes[0], "0.000000\t360.000000\t10.000000");
    EXPECT_EQ(lignes[1], "0.000000\t180.000000\t5.000000");
    EXPECT_EQ(lignes[2], "1000.000000");
    for (std::size_t l = 3; l < lignes.size(); ++l) {
        EXPECT_EQ(NombreDeValeurs(lignes[l]), 37) << "line " << l;
        EXPECT_EQ(lignes[l].back(), ' ');
    }

    CSolidePhotometrique relu;
    ASSERT_EQ(LireCourbe(relu, texte), 1);
    EXPECT_EQ(relu.FinC, 360);
    EXPECT_EQ(relu.PasGamma, 5);
    ASSERT_EQ(relu.Tableau.GetDim1(), 37u);
    ASSERT_EQ(relu.Tableau.GetDim2(), 37u);
    ASSERT_EQ(relu.Tableau.GetDim3(), 1u);
    for (std::uint32_t i = 0; i < 37; ++i)
        for (std::uint32_t j = 0; j < 37; ++j) {
            // Rounding to hundredths can move a value by up to 0.005, fifty times the tolerance,
            // so the test tells rounded values from the originals.
            const double arrondi = std::round(s.Tableau.GetValeur(i, j, 0) * 100) / 100;
            ASSERT_NEAR(relu.Tableau.GetValeur(i, j, 0), arrondi, 1e-4) << i << ", " << j;
        }
    // Row j of the file is gamma angle j, its values the C planes in order.
    EXPECT_NEAR(relu.Tableau.GetValeur(2, 1, 0), std::round((0.1234 * 75 + 0.0061) * 100) / 100, 1e-4);
}

TEST(CourbePhotometrique, LargeurDesValeurs) {
    // The row matches two decimals in a minimum width of six, followed by a space: 3.2 gets two
    // leading blanks, while 12345.678 exceeds the width and is written whole instead of being cut.
    CSolidePhotometrique s = Solide(0, 10, 10, 0, 10, [](int i, int) { return i == 0 ? 12345.678 : 3.2; });
    EXPECT_EQ(Lignes(TexteCourbe(s)).back(), "12345.68   3.20 ");
}

TEST(CourbePhotometrique, CompteTronqueEtPasNul) {
    // 0 to 355 by 10 is 35.5 steps: 36 planes. A step of 0 over a single angle is one node.
    CSolidePhotometrique s;
    // The lines end in CR LF, and the reader must take the CR as white space.
    std::string texte = "0 355 10\r\n45 45 0\r\n1000\r\n";
    for (int i = 0; i < 36; ++i) texte += std::to_string(i) + " ";
    ASSERT_EQ(LireCourbe(s, texte), 1);
    EXPECT_EQ(s.Tableau.GetDim1(), 36u);
    EXPECT_EQ(s.Tableau.GetDim2(), 1u);
    EXPECT_EQ(s.Tableau.GetValeur(35, 0, 0), 35);
    EXPECT_EQ(s.DebutGamma, 45);
}

TEST(CourbePhotometrique, FichierRefuseLaisseLeSolide) {
    // Combined with two ranges of 0 to 90 by 90 this text is valid, as the last check of the test
    // shows, so a refusal comes from the range lines put before it.
    const std::string valeurs4 = "1000\n1 2\n3 4\n";   // after the ranges: 2 planes x 2 angles
    struct Cas { const char* nom; std::string texte; };
    // The last two cases concern writing back: with six decimals a step of 0.0000001 becomes
    // 0.000000 and an end of 90.0000004 becomes 90.000000, so the saved file would describe other
    // ranges. The value 3.5e38 is a valid double but exceeds the largest float, about 3.4e38.
    const Cas cas[] = {
        {"vide", ""},
        {"trop de plans", "0 360 0.01\n0 90 90\n" + valeurs4},
        {"trop d'angles", "0 90 90\n0 180 0.001\n" + valeurs4},
        {"fin avant le debut", "90 0 90\n0 90 90\n" + valeurs4},
        {"pas nul, bornes distinctes", "0 90 0\n0 90 90\n" + valeurs4},
        {"pas negatif", "0 90 -90\n0 90 90\n" + valeurs4},
        {"angle illisible", "0 quatre-vingt-dix 90\n0 90 90\n" + valeurs4},
        {"angle infini", "0 inf 90\n0 90 90\n" + valeurs4},
        {"flux manquant", "0 90 90\n0 90 90\n"},
        {"intensite illisible", "0 90 90\n0 90 90\n1000\n1 2\n3 x\n"},
        {"intensite nan", "0 90 90\n0 90 90\n1000\n1 nan\n3 4\n"},
        {"fichier court", "0 90 90\n0 90 90\n1000\n1 2\n3\n"},
        {"intensite au-dela des float", "0 90 90\n0 90 90\n1000\n1 2\n3 3.5e38\n"},
        {"pas que %lf ecrit 0", "0 0.0000003 0.0000001\n0 90 90\n1000\n1 2 3 4\n5 6 7 8\n"},
        {"fin que %lf arrondit", "0 90.0000004 90\n0 90 90\n" + valeurs4},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Starts from a filled solid, so that a reader which changed angles or table before
        // finding the error would be caught. Node (1, 1) holds 100 + 10 + 1 = 111.
        CSolidePhotometrique s = SolidePente();
        EXPECT_EQ(LireCourbe(s, c.texte), -1);
        EXPECT_EQ(s.FinC, 360);
        EXPECT_EQ(s.PasGamma, 10);
        EXPECT_EQ(s.Tableau.GetDim1(), 37u);
        EXPECT_EQ(s.Tableau.GetValeur(1, 1, 0), 111);
    }
    // The same ranges with every value there are read.
    CSolidePhotometrique s = SolidePente();
    EXPECT_EQ(LireCourbe(s, "0 90 90\n0 90 90\n" + valeurs4), 1);
    // The rows are gamma angles: "3 4" is the second angle, and its second value belongs to the
    // second C plane.
    EXPECT_EQ(s.Tableau.GetValeur(1, 1, 0), 4);
}

// The node counts follow from the angles, so an angle must read back unchanged from the six
// decimals the files write.
TEST(AngleConservable, SixDecimalesExactes) {
    struct Cas { const char* nom; double angle; bool conservable; };
    // One third is written 0.333333 and reads back as another double. Infinity would survive a
    // round trip through text, yet it is refused, so comparing the value read back is not enough:
    // the angle must also be finite.
    const Cas cas[] = {
        {"entier", 90, true},
        {"demi-pas", 22.5, true},
        {"dixieme", 0.1, true},          // "0.100000" reads back as the same double
        {"six decimales", 0.000001, true},
        {"tres grand", 1e300, true},     // "%lf" writes every digit
        {"sept decimales", 0.0000001, false},
        {"negatif, sept decimales", -2.5000001, false},
        {"un tiers", 1.0 / 3.0, false},
        {"infini", std::numeric_limits<double>::infinity(), false},
        {"nan", std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Cas& c : cas) EXPECT_EQ(AngleConservable(c.angle), c.conservable) << c.nom;
}

TEST(NombreNoeuds, DesBornesEtDuPas) {
    struct Cas { const char* nom; double debut, fin, pas; int nombre; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The count is the whole number of steps plus one: 10 to 40 by 10 is 3 steps and 4 nodes.
    // Equal bounds give one node whatever the step, so a zero step is accepted there only. A
    // result of 0 marks a range that cannot be used.
    const Cas cas[] = {
        {"tour complet", 0, 360, 10, 37},
        {"compte tronque", 0, 355, 10, 36},
        {"debut non nul", 10, 40, 10, 4},
        {"un seul angle, pas nul", 45, 45, 0, 1},
        {"un seul angle, pas quelconque", 0, 0, 10, 1},
        {"pas nul, bornes distinctes", 0, 90, 0, 0},
        {"pas negatif", 0, 90, -10, 0},
        {"fin avant le debut", 90, 0, 10, 0},
        {"nan", 0, nan, 10, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(NombreNoeuds(c.debut, c.fin, c.pas), c.nombre);
    }
}

// --- Interpolation

enum class Regle { Lineaire, Cosinus, Axiale };

// Lets the tables below name a rule as data. The default branch is the axial rule and also ensures
// that every path returns a value.
int Interpoler(const CSolidePhotometrique& s, Regle regle, double& intensite, double c, double gamma) {
    switch (regle) {
        case Regle::Lineaire: return s.InterpolerLineaire(intensite, c, gamma);
        case Regle::Cosinus: return s.InterpolerCosinus(intensite, c, gamma);
        default: return s.InterpolerAxiale(intensite, c, gamma);
    }
}

TEST(InterpolationPhotometrique, CasDesTroisRegles) {
    const CSolidePhotometrique pente = SolidePente();
    // Gamma 0 holds 100 and gamma 10 holds 200 on every plane.
    const CSolidePhotometrique cosinus = Solide(0, 360, 10, 180, 10, [](int, int j) { return j == 0 ? 100 : 200; });
    // Planes 0, 60, 120, 180 holding 100 i: 60 and 120 have equal absolute cosines.
    const CSolidePhotometrique symetrique = Solide(0, 180, 60, 180, 10, [](int i, int) { return 100 * i; });
    const CSolidePhotometrique unPlan = Solide(0, 0, 10, 180, 10, [](int, int j) { return 10 * j; });
    const CSolidePhotometrique pasNul = Solide(30, 30, 0, 0, 0, [](int, int) { return 42; });
    CSolidePhotometrique axeNul = SolidePente();
    // The axial rule divides by the intensity at a pole, T(0, 0) for the upper angles, so a value
    // this near zero must be refused. On a principal plane nothing is divided and the same solid
    // still answers.
    axeNul.Tableau.SetValeur(0, 0, 0, 0.0009);
    // No plane 270: the lower half with C beyond 180 needs it across.
    const CSolidePhotometrique sans270 = Solide(0, 240, 10, 180, 10, [](int, int) { return 100; });

    struct Cas {
        const char* nom;
        const CSolidePhotometrique& solide;
        Regle regle;
        double c, gamma;
        int resultat;
        double intensite;   // when the result is 1
    };
    // On the sloping solid, C = 30 and gamma = 40 give 100 + 30 + 4 = 134. For the cosine rule
    // halfway between gamma 0 and 10, the fraction is (1 - cos 5°) / (1 - cos 10°) = 0.25048,
    // hence 125.048 where the linear rule gives 150. For the axial rule at (45, 30), the two
    // principal planes give 192.0705 and 102.2208, whose product over 100 is about 196.336.
    const Cas cas[] = {
        {"noeud", pente, Regle::Lineaire, 30, 40, 1, 134},
        {"milieu d'une cellule", pente, Regle::Lineaire, 35, 45, 1, 139.5},
        {"C = FinC: derniere cellule, fc = 1", pente, Regle::Lineaire, 360, 40, 1, 464},
        {"gamma = FinGamma", pente, Regle::Lineaire, 0, 180, 1, 118},
        {"C au-dela de FinC", pente, Regle::Lineaire, 360.5, 40, -1, 0},
        {"gamma negatif", pente, Regle::Lineaire, 30, -1, -1, 0},
        {"angle nan", pente, Regle::Cosinus, std::nan(""), 40, -1, 0},
        {"noeud, cosinus", pente, Regle::Cosinus, 30, 40, 1, 134},
        {"lineaire entre 100 et 200", cosinus, Regle::Lineaire, 20, 5, 1, 150},
        {"cosinus entre 100 et 200", cosinus, Regle::Cosinus, 20, 5, 1, 125.048},
        {"cosinus, noeuds symetriques: fraction lineaire", symetrique, Regle::Cosinus, 90 + 15, 0, 1, 175},
        {"un plan C, a C = 0", unPlan, Regle::Lineaire, 0, 25, 1, 25},
        {"un plan C, ailleurs", unPlan, Regle::Lineaire, 5, 25, -1, 0},
        {"un plan C, cosinus", unPlan, Regle::Cosinus, 0, 20, 1, 20},
        {"pas nul, un seul noeud", pasNul, Regle::Lineaire, 30, 0, 1, 42},
        {"axiale sur un plan principal", pente, Regle::Axiale, 90, 30, 1, 193},
        // A = -20.705, B = 22.208: lin(90, 20.705) x lin(0, 22.208) / T(0, 0).
        {"axiale (45, 30)", pente, Regle::Axiale, 45, 30, 1, (190 + 2.0705) * (100 + 2.2208) / 100},
        // A = -37.761, B = -129.232: lin(90, 142.239) x lin(180, 129.232) / T(0, 18).
        {"axiale (135, 120)", pente, Regle::Axiale, 135, 120, 1, (190 + 14.2239) * (280 + 12.9232) / 118},
        {"axiale, T(0, 0) < 0.001", axeNul, Regle::Axiale, 45, 30, -1, 0},
        {"axiale, T(0, 0) < 0.001, plan principal", axeNul, Regle::Axiale, 180, 30, 1, 283},
        {"axiale, plan 270 absent", sans270, Regle::Axiale, 200, 30, -1, 0},
        {"axiale hors des bornes", pente, Regle::Axiale, 45, 181, -1, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A value none of the cases expects, so that a write to the output on a refusal shows.
        double intensite = -7;
        ASSERT_EQ(Interpoler(c.solide, c.regle, intensite, c.c, c.gamma), c.resultat);
        EXPECT_NEAR(intensite, c.resultat == 1 ? c.intensite : -7, 1e-3);   // untouched on -1
    }
}

TEST(InterpolationPhotometrique, PasNulEntreDeuxBornesNeRepondJamais) {
    CSolidePhotometrique s = SolidePente();
    // The step is cleared after the table was filled, so the table still has 37 planes while the
    // range 0 to 360 no longer yields a node count. The solid pasNul above answers with a zero
    // step because its bounds are equal.
    s.PasC = 0;
    double intensite = -7;
    for (Regle regle : {Regle::Lineaire, Regle::Cosinus, Regle::Axiale}) EXPECT_EQ(Interpoler(s, regle, intensite, 30, 40), -1);
    EXPECT_EQ(intensite, -7);
}

// --- Flux

TEST(FluxPhotometrique, TableauUniforme) {
    const CSolidePhotometrique s = Solide(0, 360, 10, 180, 10, [](int, int) { return 1000; });
    for (std::uint8_t type = 0; type <= 5; ++type) {
        SCOPED_TRACE(static_cast<int>(type));
        double flux = -1;
        EXPECT_EQ(s.CalculerFlux(type, flux), 1);
        // On a uniform table the interpolation rule makes no difference, so kinds 0 to 2 share one
        // sum and kinds 3 to 5 another.
        EXPECT_NEAR(flux, type < 3 ? 6172.885 : 6392.210, 5e-4);
    }
    for (std::uint8_t type : {std::uint8_t{6}, std::uint8_t{255}}) {   // 255 is -1 as a signed kind
        // Starting from -1 shows that an unknown kind writes 0 to the output and still reports
        // success.
        double flux = -1;
        EXPECT_EQ(s.CalculerFlux(type, flux), 1);
        EXPECT_EQ(flux, 0);
    }
}

TEST(FluxPhotometrique, SommeMemeQuandLeDernierEchantillonManque) {
    // Up to C = 350 only: the last sample, C = 358, is refused, 176 of the 180 columns count.
    const CSolidePhotometrique jusqua350 = Solide(0, 350, 10, 180, 10, [](int, int) { return 1000; });
    double flux = 0;
    // The -1 does not mean that the flux is unset: the samples that could be read are still
    // summed. Columns are 2 degrees apart, so 0 to 350 gives 350 / 2 + 1 = 176 of them, and 352 to
    // 358 are lost.
    EXPECT_EQ(jusqua350.CalculerFlux(INTERPOLATION_LINEAIRE_DIRECTE, flux), -1);
    EXPECT_NEAR(flux, 6172.885 * 176 / 180, 1e-3);

    // A single C plane: one sample per row.
    const CSolidePhotometrique unPlan = Solide(0, 0, 10, 180, 10, [](int, int) { return 1000; });
    // Only C = 0 lies within the range, one column in 180. The variable still holds the previous
    // sum, so this also shows that each call starts again from zero.
    EXPECT_EQ(unPlan.CalculerFlux(INTERPOLATION_LINEAIRE_DIRECTE, flux), -1);
    EXPECT_NEAR(flux, 6172.885 / 180, 1e-5);
}

}  // namespace
