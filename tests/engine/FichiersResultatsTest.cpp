#include "engine/FichiersResultats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ModeleCalcul.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace {

std::string Attendu(const std::string& nom) {
    return LireFichierTest(std::string(HALVANE_FIXTURES) + "/moteur/resultats/" + nom);
}

// A model with every table the writers walk, cleared, as the reader leaves it.
CModeleCalcul ModeleVide(char mode, int ncas, int nbsources, int nbrecepteurs, int nbplans) {
    CModeleCalcul m;
    m.titre = "Essai r\xE9sultats";
    m.modecalcul = mode;
    m.ncas = ncas;
    m.nbsources = nbsources;
    m.nbrecepteurs = nbrecepteurs;
    m.nbplans = nbplans;
    m.SOURCE.resize(nbsources);
    const std::size_t n = static_cast<std::size_t>(ncas) * nbrecepteurs;
    for (auto* t : {&m.RECPS, &m.RECPSDif, &m.RECPSTot, &m.RECP, &m.RECPDif, &m.RECPTot}) t->assign(n, 0.0);
    for (auto* t : {&m.RECPRESSIONS, &m.RECPRESSIONSDif, &m.RECPRESSIONSTot, &m.RECPRESSION, &m.RECPRESSIONDif,
                    &m.RECPRESSIONTot})
        t->assign(n, {});
    m.CORR.assign(ncas, 0.5);
    m.RESIDS.assign(ncas, 0.0);
    m.RESID.assign(ncas, 0.0);
    m.CELLULES.assign(nbrecepteurs, 0);
    m.CELLULEDIF.assign(nbrecepteurs, 0);
    m.IREFL.assign(nbplans, {0, 0, 0, 0});
    m.ITRANS.assign(nbplans, 0);
    m.PLAN.resize(nbplans);
    return m;
}

std::size_t I(const CModeleCalcul& m, int bande, int cellule) {
    return static_cast<std::size_t>(m.IndexBandeCellule(bande, cellule));
}

// The two header lines the reader writes to ".sou" and ".coh".
void EcrireEntete(const CModeleCalcul& m, FILE* f) {
    std::fprintf(f, "%s\n%d %d %d %s\n", m.titre.c_str(), m.nbsources, m.nbrecepteurs, m.ncas,
                 m.FormeOctave() ? "oct" : "cas");
}

// Octave calculation, two sources, two cells, two input planes and one zone-limit plane:
//   source 1 reaches cell 1 only (direct field, coherent sum 3 + 4i over 25 crossings) and leaves a
//   residue of 0 dB, so the unreached cell 2 shows the residue in ".sou" and nothing in ".coh";
//   source 2 reaches cell 2 only by diffraction: a non-diffracted coherent sum with no
//   non-diffracted crossing has no level.
CModeleCalcul ModeleOctaves() {
    CModeleCalcul m = ModeleVide('O', 7, 2, 2, 2);
    m.PLAN.push_back(PlanLimiteZone(0, 5.0));
    m.IREFL = {{10, 5, 2, 17}, {1234567890, 0, 0, 1234567890}};
    m.IOBST = {3, 2, 1, 6};
    for (int b = 0; b < 7; ++b) m.RESID[b] = b < 4 ? 2.0 : 0.0;  // the totals' residue: 0 dB up to 1000 Hz
    return m;
}

void TracerSource1(CModeleCalcul& m) {
    for (int b = 0; b < 7; ++b) {
        m.RECPSTot[I(m, b, 0)] = m.RECPS[I(m, b, 0)] = 100;
        m.RECPRESSIONS[I(m, b, 0)] = {3, 4};
        m.RESIDS[b] = 2;
    }
    m.CELLULES[0] = 25;
}

void TracerSource2(CModeleCalcul& m) {
    for (int b = 0; b < 7; ++b) {
        m.RECPSTot[I(m, b, 1)] = m.RECPSDif[I(m, b, 1)] = 10;
        m.RECPRESSIONSDif[I(m, b, 1)] = {0, 1000};
        m.RECPRESSIONS[I(m, b, 1)] = {1, 0};
        m.RESIDS[b] = 0;
    }
    m.CELLULES[1] = m.CELLULEDIF[1] = 4;
}

// What the run does after the last source: ".cel", the levels, ".pln", the end of ".res".
void TerminerCalcul(CModeleCalcul& m, const CDossierTemporaire& dossier) {
    ASSERT_EQ(EcrireImpactsCellules(m, dossier / "calc"), 1);
    ConvertirTotauxEnNiveaux(m);
    ASSERT_EQ(EcrireImpactsPlans(m, dossier / "calc"), 1);
    FILE* res = std::fopen((dossier / "calc.res").c_str(), "w");
    ASSERT_NE(res, nullptr);
    EcrireNiveauxResultats(m, res);
    std::fclose(res);
}

}  // namespace

TEST(FichiersResultats, CalculEnOctavesFichiersComplets) {
    CDossierTemporaire dossier;
    CModeleCalcul m = ModeleOctaves();
    FILE* sou = std::fopen((dossier / "calc.sou").c_str(), "w");
    FILE* coh = std::fopen((dossier / "calc.coh").c_str(), "w");
    ASSERT_TRUE(sou && coh);
    EcrireEntete(m, sou);
    EcrireEntete(m, coh);
    TracerSource1(m);
    EXPECT_EQ(EcrireContributionsSources(m, 0, sou, coh), 1);
    EXPECT_DOUBLE_EQ(m.RESIDS[0], 1.0);  // CORR × RESIDS
    EXPECT_EQ(m.RECPSTot[I(m, 0, 0)], 0.0);
    EXPECT_EQ(m.RECPRESSIONS[I(m, 0, 0)], std::complex<double>());
    TracerSource2(m);
    EXPECT_EQ(EcrireContributionsSources(m, 1, sou, coh), 1);
    std::fclose(sou);
    std::fclose(coh);
    // The totals never hold the per-source residues.
    EXPECT_EQ(m.RECPTot[I(m, 0, 0)], 100.0);
    EXPECT_EQ(m.RECPTot[I(m, 0, 1)], 10.0);
    EXPECT_EQ(m.RECPRESSIONDif[I(m, 6, 1)], std::complex<double>(0, 1000));

    TerminerCalcul(m, dossier);
    for (const char* ext : {"sou", "coh", "cel", "pln", "res"}) {
        SCOPED_TRACE(ext);
        EXPECT_EQ(LireFichierTest(dossier / (std::string("calc.") + ext)), Attendu(std::string("octaves.") + ext));
    }
}

// Seven cases are not octaves: case headings, no dB(A) block or table. Eleven cells break every
// row after ten values; the last cell, never reached, shows the residue in ".sou" and -99.0 in the
// listing's total table although the residue is positive.
TEST(FichiersResultats, CalculEnCasFichiersComplets) {
    CDossierTemporaire dossier;
    CModeleCalcul m = ModeleVide('F', 7, 1, 11, 1);
    for (int b = 0; b < 7; ++b) {
        for (int c = 0; c < 10; ++c) m.RECPSTot[I(m, b, c)] = m.RECPS[I(m, b, c)] = std::pow(10.0, (b + c) / 10.0);
        m.RESIDS[b] = 2;
        m.RESID[b] = 2;
    }
    for (int c = 0; c < 11; ++c) m.CELLULES[c] = 100000 * c;
    FILE* sou = std::fopen((dossier / "calc.sou").c_str(), "w");
    FILE* coh = std::fopen((dossier / "calc.coh").c_str(), "w");
    ASSERT_TRUE(sou && coh);
    EcrireEntete(m, sou);
    EXPECT_EQ(EcrireContributionsSources(m, 0, sou, coh), 1);
    std::fclose(sou);
    std::fclose(coh);

    TerminerCalcul(m, dossier);
    for (const char* ext : {"sou", "cel", "res"}) {
        SCOPED_TRACE(ext);
        EXPECT_EQ(LireFichierTest(dossier / (std::string("calc.") + ext)), Attendu(std::string("cas.") + ext));
    }
}

TEST(FichiersResultats, SansCelluleNiPlan) {
    CDossierTemporaire dossier;
    CModeleCalcul m = ModeleVide('O', 7, 1, 0, 0);
    TerminerCalcul(m, dossier);
    EXPECT_EQ(LireFichierTest(dossier / "calc.cel"), "Essai r\xE9sultats\n\n\n\tNOMBRE D'IMPACTS PAR CELLULE :\n\n");
    // Each table keeps its heading and its closing empty line.
    const std::string res = LireFichierTest(dossier / "calc.res");
    EXPECT_NE(res.find("  RESIDU 8000 Hz = -99.0dB\n\n\n\n\t\tTABLE DES NIVEAUX (dB) OCTAVE 125  Hz\n\t\t"
                       "=======================================\n\n\n"),
              std::string::npos)
        << res;
}

// Accumulators that went wrong (not finite) and levels that have none never print a non-finite
// number: the level files show -99, the listing -99.0.
TEST(FichiersResultats, AucuneValeurNonFinie) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CDossierTemporaire dossier;
    CModeleCalcul m = ModeleVide('O', 7, 1, 3, 0);
    for (int b = 0; b < 7; ++b) {
        m.RECPSTot[I(m, b, 0)] = m.RECPS[I(m, b, 0)] = nan;
        m.RECPSTot[I(m, b, 1)] = inf;
        m.RECPRESSIONS[I(m, b, 1)] = {inf, 0};
        m.RECPRESSIONSDif[I(m, b, 2)] = {nan, 1};
        m.RESIDS[b] = nan;
        m.RESID[b] = inf;
    }
    FILE* sou = std::fopen((dossier / "calc.sou").c_str(), "w");
    FILE* coh = std::fopen((dossier / "calc.coh").c_str(), "w");
    ASSERT_TRUE(sou && coh);
    EXPECT_EQ(EcrireContributionsSources(m, 0, sou, coh), 1);
    std::fclose(sou);
    std::fclose(coh);
    TerminerCalcul(m, dossier);
    for (const char* ext : {"sou", "coh", "res"}) {
        SCOPED_TRACE(ext);
        const std::string texte = LireFichierTest(dossier / (std::string("calc.") + ext));
        EXPECT_FALSE(texte.empty());
        EXPECT_EQ(texte.find("nan"), std::string::npos) << texte;
        EXPECT_EQ(texte.find("inf"), std::string::npos) << texte;
    }
}

TEST(FichiersResultats, Refus) {
    CDossierTemporaire dossier;
    CModeleCalcul m = ModeleVide('O', 7, 1, 2, 1);
    FILE* sou = std::fopen((dossier / "calc.sou").c_str(), "w");
    FILE* coh = std::fopen((dossier / "calc.coh").c_str(), "w");
    ASSERT_TRUE(sou && coh);
    EXPECT_EQ(EcrireContributionsSources(m, 1, sou, coh), -1);   // source beyond the model
    EXPECT_EQ(EcrireContributionsSources(m, -1, sou, coh), -1);
    EXPECT_EQ(EcrireDecroissances(m, 0, sou), -1);               // no decay histograms
    m.RECPS.pop_back();                                          // a table not sized for the model
    EXPECT_EQ(EcrireContributionsSources(m, 0, sou, coh), -1);
    std::fclose(sou);
    std::fclose(coh);
    EXPECT_EQ(LireFichierTest(dossier / "calc.sou"), "");
    EXPECT_EQ(LireFichierTest(dossier / "calc.coh"), "");

    const std::string absent = dossier / "absent/calc";
    EXPECT_EQ(EcrireImpactsCellules(m, absent), -1);
    EXPECT_EQ(EcrireImpactsPlans(m, absent), -1);
}

// --- Decay ---------------------------------------------------------------------------------------

namespace {

// The arrival histogram of an ideal diffuse room whose reverberation time is tr: energy arriving
// with the density A·exp(−a·t), a = ln(10^6) / tr, integrated over each bin. The peak of the
// smoothed curve is about 1.2 dB below 10·log10(A).
std::vector<double> HistogrammeSalle(double niveauDb, double tr) {
    const double amplitude = std::pow(10.0, niveauDb / 10);
    const double a = 6 * std::log(10.0) / tr;
    std::vector<double> h(kCasesTemps);
    for (int k = 0; k < kCasesTemps; ++k)
        h[k] = amplitude / a * (std::exp(-a * DebutCaseTemps(k)) - std::exp(-a * DebutCaseTemps(k + 1)));
    return h;
}

double TempsDe(const std::vector<double>& h) { return TempsReverberation(h.data()); }

std::vector<std::string> Lignes(const std::string& texte) {
    std::vector<std::string> lignes;
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
    return lignes;
}

}  // namespace

// The same room measured with a source 20 dB stronger gives the same time: the decay is measured
// from the curve's own maximum.
TEST(FichiersResultats, TempsReverberationIndependantDuNiveau) {
    CDossierTemporaire dossier;
    CModeleCalcul m = ModeleVide('O', 1, 1, 2, 0);
    m.typecalcul = tcTr;
    m.Etps.assign(2 * kCasesTemps, 0.0);
    m.ELeq.assign(2 * kCasesTemps, 0.0);
    const std::vector<double> h110 = HistogrammeSalle(100, 1.2), h130 = HistogrammeSalle(120, 1.2);
    std::copy(h110.begin(), h110.end(), m.Etps.begin() + m.IndexHistogramme(0, 0, 0, 0));
    std::copy(h130.begin(), h130.end(), m.Etps.begin() + m.IndexHistogramme(0, 1, 0, 0));

    FILE* sou = std::fopen((dossier / "calc.sou").c_str(), "w");
    ASSERT_NE(sou, nullptr);
    EXPECT_EQ(EcrireDecroissances(m, 0, sou), 1);
    std::fclose(sou);

    // Per cell: its header, the bin densities, the smoothed values, the time.
    const std::vector<std::string> lignes = Lignes(LireFichierTest(dossier / "calc.sou"));
    ASSERT_EQ(lignes.size(), 8u);
    EXPECT_EQ(lignes[0], "1 1 1");
    EXPECT_EQ(lignes[4], "1 1 2");
    double temps[2] = {0, 0};
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        for (int l = 1; l <= 2; ++l) {
            std::istringstream valeurs(lignes[4 * c + l]);
            int n = 0;
            for (double v; valeurs >> v;) ++n;
            EXPECT_EQ(n, kCasesTemps);
        }
        EXPECT_EQ(lignes[4 * c + 3].back(), ' ');
        temps[c] = std::atof(lignes[4 * c + 3].c_str());
        EXPECT_NEAR(temps[c], 1.2, 0.03);
    }
    EXPECT_NEAR(temps[0], temps[1], 0.01);
}

TEST(FichiersResultats, TempsReverberationAbsent) {
    std::vector<double> infinie(kCasesTemps, 1e308), nonFinie = HistogrammeSalle(120, 1.0), nulle = nonFinie;
    nonFinie[0] = std::numeric_limits<double>::quiet_NaN();
    nulle[0] = 0;
    struct Cas { const char* nom; std::vector<double> h; double attendu; };
    const Cas cas[] = {
        {"aucune energie", std::vector<double>(kCasesTemps, 0.0), kTempsReverberationAbsent},
        {"energie sans somme finie", infinie, kTempsReverberationAbsent},
        {"valeur non finie comptee nulle", nonFinie, TempsDe(nulle)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_DOUBLE_EQ(TempsDe(c.h), c.attendu);
    }
    EXPECT_NEAR(TempsDe(nonFinie), 1.0, 0.03);
}

// Near the source the direct sound carries most of the energy. Its peak is no decay of the room:
// the time stays near the room's (the 20 dB measured start a little into the reverberant tail),
// where the fall of the smoothed peak gave a third of it.
TEST(FichiersResultats, SonDirectNeRaccourcitPasLaDecroissance) {
    std::vector<double> h = HistogrammeSalle(100, 1.2);
    double reverbere = 0;
    for (double e : h) reverbere += e;
    h[10] += 4 * reverbere;
    const double temps = TempsDe(h);
    EXPECT_GT(temps, 0.85 * 1.2);
    EXPECT_LT(temps, 1.2);
}

// The running sum equals the smoothing's double sum, (1/0.01)·Σ_{l<k} h_l·exp((t_l − t_{k−1})/0.01).
TEST(FichiersResultats, LissageEgalASommeDouble) {
    std::vector<double> h(kCasesTemps, 0.0), lisse(kCasesTemps);
    for (int k = 0; k < 600; ++k) h[k] = 1e6 * (1 + (k * 7919) % 13);
    LisserHistogramme(h.data(), lisse.data());
    for (int k : {0, 1, 2, 50, 599, 600, 700, 1999}) {
        SCOPED_TRACE(k);
        double somme = 0;
        const double tPrecedent = k > 0 ? DebutCaseTemps(k - 1) : 0;
        for (int l = 0; l < k; ++l) somme += h[l] * std::exp((DebutCaseTemps(l) - tPrecedent) / 0.01);
        EXPECT_NEAR(lisse[k], somme / 0.01, 1e-9 * somme / 0.01 + 1e-300);
    }
}

// The decay writer skips the terms that are exactly zero, computes the bins' constants once and
// formats without printf: its blocks must stay, byte for byte, what the term-by-term computation
// printed with "%.3e" — for empty bins, runs of them long enough for the smoothed sum to die out
// to exactly 0, values of every magnitude down to the subnormals, negative zeros and non-finite
// entries.
TEST(FichiersResultats, DecroissancesIdentiquesAuCalculTermeATerme) {
    CDossierTemporaire dossier;
    CModeleCalcul m = ModeleVide('F', 2, 1, 3, 0);
    m.typecalcul = tcTr;
    m.Etps.assign(3 * 2 * kCasesTemps, 0.0);
    m.ELeq.assign(kCasesTemps, 0.0);
    std::uint64_t x = 88172645463325252ull;  // xorshift: the same values everywhere
    auto tirer = [&x] {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        return static_cast<double>(x >> 11) / 9007199254740992.0;
    };
    for (int c = 1; c < 3; ++c)
        for (int b = 0; b < 2; ++b) {
            double* h = &m.Etps[static_cast<std::size_t>(m.IndexHistogramme(0, c, b, 0))];
            for (int k = 0; k < kCasesTemps; ++k) {
                // Bursts of arrivals between long silent runs (the late ones let the sum die out).
                const bool silence = (k / 150) % 3 == (c + b) % 3 || (k > 1400 && k < 1900);
                if (!silence && tirer() < 0.6) h[k] = std::pow(10.0, -315 + 560 * tirer());
            }
            h[7] = -0.0;
            if (c == 2) h[3] = std::numeric_limits<double>::quiet_NaN();
        }
    FILE* sou = std::fopen((dossier / "calc.sou").c_str(), "w");
    ASSERT_NE(sou, nullptr);
    EXPECT_EQ(EcrireDecroissances(m, 0, sou), 1);
    std::fclose(sou);

    // Every term computed and printed.
    auto fini = [](double v) { return std::isfinite(v) ? v : 0.0; };
    const double d = std::sqrt(std::pow(10.0, 0.00065)), delta = d - 1 / d;
    std::string attendu;
    char tampon[64];
    std::vector<double> lisse(kCasesTemps);
    for (int c = 0; c < 3; ++c)
        for (int b = 0; b < 2; ++b) {
            const double* h = &m.Etps[static_cast<std::size_t>(m.IndexHistogramme(0, c, b, 0))];
            attendu += "1 " + std::to_string(b + 1) + " " + std::to_string(c + 1) + "\n";
            for (int k = 0; k < kCasesTemps; ++k) {
                std::snprintf(tampon, sizeof tampon, "%.3e ", fini(fini(h[k]) / ((DebutCaseTemps(k) + 1) * delta)));
                attendu += tampon;
            }
            double somme = 0, tPrecedent = 0, tAvantPrecedent = 0;
            for (int k = 0; k < kCasesTemps; ++k) {
                const double t = DebutCaseTemps(k);
                if (k > 0) somme = somme * std::exp((tAvantPrecedent - tPrecedent) / 0.01) + fini(h[k - 1]);
                lisse[k] = somme / 0.01;
                tAvantPrecedent = tPrecedent;
                tPrecedent = t;
            }
            attendu += "\n";
            for (int k = 0; k < kCasesTemps; ++k) {
                std::snprintf(tampon, sizeof tampon, "%.3e ", fini(lisse[k]));
                attendu += tampon;
            }
            std::snprintf(tampon, sizeof tampon, "\n%.3f \n", TempsReverberation(h));
            attendu += tampon;
        }
    const std::string ecrit = LireFichierTest(dossier / "calc.sou");
    // The blocks do hold subnormal values, negative zeros and smoothed sums that died out.
    EXPECT_NE(ecrit.find("e-31"), std::string::npos);
    EXPECT_NE(ecrit.find("-0.000e+00"), std::string::npos);
    EXPECT_EQ(ecrit, attendu);
}
