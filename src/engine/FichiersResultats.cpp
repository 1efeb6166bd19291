#include "engine/FichiersResultats.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>

#include "engine/ModeleCalcul.h"
#include "engine/Moteur.h"
#include "platform/Cp1252.h"

namespace {

// A value read from an accumulator that is not finite counts as nothing received.
double Fini(double x) { return std::isfinite(x) ? x : 0.0; }

bool TableBandesCellules(const CModeleCalcul& m, std::size_t taille) {
    return m.ncas >= 0 && m.nbrecepteurs >= 0 &&
           taille == static_cast<std::size_t>(m.ncas) * static_cast<std::size_t>(m.nbrecepteurs);
}

// Every band × cell table the writers walk has ncas × nbrecepteurs entries, and every per-band and
// per-cell table its count: the writers then index without further checks.
bool TablesEcritureDimensionnees(const CModeleCalcul& m) {
    const std::size_t nc = static_cast<std::size_t>(std::max(m.ncas, 0));
    const std::size_t nr = static_cast<std::size_t>(std::max(m.nbrecepteurs, 0));
    return TableBandesCellules(m, m.RECPS.size()) && TableBandesCellules(m, m.RECPSDif.size()) &&
           TableBandesCellules(m, m.RECPSTot.size()) && TableBandesCellules(m, m.RECP.size()) &&
           TableBandesCellules(m, m.RECPDif.size()) && TableBandesCellules(m, m.RECPTot.size()) &&
           TableBandesCellules(m, m.RECPRESSIONS.size()) &&
           TableBandesCellules(m, m.RECPRESSIONSDif.size()) &&
           TableBandesCellules(m, m.RECPRESSION.size()) &&
           TableBandesCellules(m, m.RECPRESSIONDif.size()) && m.CORR.size() == nc &&
           m.RESIDS.size() == nc && m.RESID.size() == nc && m.CELLULES.size() == nr &&
           m.CELLULEDIF.size() == nr;
}

// Prints the system's error text for a result file that cannot be opened.
void SignalerOuverture(const std::string& chemin) {
    std::fprintf(stderr, "%s: %s\n", chemin.c_str(), std::strerror(errno));
}

void EcrireSerie(FILE* f, char c, int n) {
    for (int i = 0; i < n; ++i) std::fputc(c, f);
}

// --- Decay ----------------------------------------------------------------------------------

constexpr double kConstanteLissage = 0.01;  // s
// The decay is measured from 5 dB to 25 dB below the integrated decay's maximum, and the time
// is three times that 20 dB span (the time of a 60 dB fall).
constexpr double kEcartDepart = 5;            // dB
constexpr double kEtendueDecroissance = 20;   // dB
constexpr double kFacteurTemps = 3;

// The start time of each bin, the divisor of its energy density and the decay of the smoothed sum
// over one bin: the same for every block, so computed once, with the very expressions the loops
// would evaluate for each block.
struct CTablesDecroissance {
    double debut[kCasesTemps];        // t_k
    double diviseur[kCasesTemps];     // (t_k + 1)·δ, δ the relative width of a bin
    double attenuation[kCasesTemps];  // exp((t_{k−2} − t_{k−1}) / τ), applied at bin k (t before bin 0: 0)
};

const CTablesDecroissance& TablesDecroissance() {
    static const CTablesDecroissance tables = [] {
        CTablesDecroissance t;
        const double d = std::sqrt(std::pow(10.0, 0.00065));
        const double delta = d - 1 / d;
        double tPrecedent = 0, tAvantPrecedent = 0;
        for (int k = 0; k < kCasesTemps; ++k) {
            t.debut[k] = DebutCaseTemps(k);
            t.diviseur[k] = (t.debut[k] + 1) * delta;
            t.attenuation[k] = std::exp((tAvantPrecedent - tPrecedent) / kConstanteLissage);
            tAvantPrecedent = tPrecedent;
            tPrecedent = t.debut[k];
        }
        return t;
    }();
    return tables;
}

// Room for one value written with "%.3e " ("-1.234e+308 " at most).
constexpr int kLargeurExposant = 16;

// Writes n values, each with "%.3e ", as one line without its end. The characters are printf's in
// the "C" locale: std::to_chars with a precision is specified as printf's conversion, and +0, by
// far the most frequent value of a decay block, is copied as printf writes it. printf itself was
// most of the time of a reverberation calculation.
template <class Valeur>
void EcrireLigneExposants(FILE* f, int n, Valeur&& valeur) {
    static constexpr char kZero[] = "0.000e+00 ";
    char ligne[kCasesTemps * kLargeurExposant];
    char* p = ligne;
    for (int k = 0; k < n; ++k) {
        if (p + kLargeurExposant > ligne + sizeof ligne) {
            std::fwrite(ligne, 1, static_cast<std::size_t>(p - ligne), f);
            p = ligne;
        }
        const double x = valeur(k);
        if (x == 0 && !std::signbit(x)) {
            std::memcpy(p, kZero, sizeof kZero - 1);
            p += sizeof kZero - 1;
            continue;
        }
        if (std::isfinite(x))
            p = std::to_chars(p, p + kLargeurExposant - 1, x, std::chars_format::scientific, 3).ptr;
        else
            p += std::snprintf(p, kLargeurExposant - 1, "%.3e", x);
        *p++ = ' ';
    }
    std::fwrite(ligne, 1, static_cast<std::size_t>(p - ligne), f);
}

}  // namespace

// --- ".sou" and ".coh" ---------------------------------------------------------------------------

int EcrireContributionsSources(CModeleCalcul& m, int source, FILE* sou, FILE* coh) {
    if (source < 0 || source >= m.nbsources || !TablesEcritureDimensionnees(m)) return -1;
    const int nr = m.nbrecepteurs;
    const int s = source + 1;

    for (int b = 0; b < m.ncas; ++b) {
        // The source's residue energy, spread as a diffuse field over every cell.
        const double r = m.CORR[b] * m.RESIDS[b];
        m.RESIDS[b] = r;
        std::fprintf(sou, "%d %d %3f\n", s, b + 1, NiveauEnergie(r));
        std::fprintf(coh, "%d %d\n", s, b + 1);

        for (int c = 0; c < nr; ++c) {
            const std::size_t i = static_cast<std::size_t>(b) * nr + c;
            // Into the totals first: they never hold the per-source residues.
            m.RECPRESSION[i] += m.RECPRESSIONS[i];
            m.RECPRESSIONDif[i] += m.RECPRESSIONSDif[i];
            m.RECPTot[i] += m.RECPSTot[i];
            m.RECPDif[i] += m.RECPSDif[i];
            m.RECP[i] += m.RECPS[i];
            m.RECPSTot[i] += r;

            // Coherent level of the direct and reflected field: the pressure sum over the crossings
            // that were not diffracted. A sum without such crossings has no level.
            const double p = std::abs(m.RECPRESSIONS[i]);
            const long long n = static_cast<long long>(m.CELLULES[c]) - m.CELLULEDIF[c];
            double nonDiffracte = kNiveauAbsent;
            if (std::isfinite(p) && p >= kSeuilNiveau && n > 0)
                nonDiffracte = 20 * std::log10(p / std::sqrt(static_cast<double>(n)));
            // The diffracted sum already carries energies.
            const double diffracte = NiveauEnergie(std::abs(m.RECPRESSIONSDif[i]));

            m.RECPSTot[i] = NiveauEnergie(m.RECPSTot[i]);
            std::fprintf(sou, "%.3f \n", m.RECPSTot[i]);
            std::fprintf(coh, "%.3f %.3f\n", diffracte, nonDiffracte);
        }
    }

    if (m.FormeOctave()) {
        std::fprintf(sou, "%d %d\n", s, kNombreOctaves + 1);
        for (int c = 0; c < nr; ++c) std::fprintf(sou, "%.3f \n", NiveauPondereA(&m.RECPSTot[c], nr));
    }

    std::fill(m.RECPRESSIONS.begin(), m.RECPRESSIONS.end(), std::complex<double>());
    std::fill(m.RECPRESSIONSDif.begin(), m.RECPRESSIONSDif.end(), std::complex<double>());
    std::fill(m.RECPSTot.begin(), m.RECPSTot.end(), 0.0);
    std::fill(m.RECPSDif.begin(), m.RECPSDif.end(), 0.0);
    std::fill(m.RECPS.begin(), m.RECPS.end(), 0.0);
    return 1;
}

void LisserHistogramme(const double* h, double* lisse) {
    // lisse[k] = somme_k / τ with somme_k = Σ_{l<k} h[l]·exp((t_l − t_{k−1}) / τ): each step decays
    // the running sum over one bin and adds the bin just passed, in place of the double sum. A sum
    // of exactly 0 (before the first arrival, and once it has died out) stays 0 through the decay
    // and the division: those terms are not computed.
    const CTablesDecroissance& t = TablesDecroissance();
    double somme = 0;
    lisse[0] = 0;
    for (int k = 1; k < kCasesTemps; ++k) {
        if (somme != 0) somme *= t.attenuation[k];
        somme += Fini(h[k - 1]);
        lisse[k] = somme == 0 ? somme : somme / kConstanteLissage;
    }
}

double TempsReverberation(const double* h) {
    // The backward-integrated decay: S(t_k), the energy still to arrive from the start of bin k,
    // falls from its maximum (everything) at the first arrival. The direct sound is only its start:
    // measured on the smoothed curve instead, a receiver near the source would take the fall of the
    // direct sound's peak for the room's decay.
    double total = 0;
    for (int k = 0; k < kCasesTemps; ++k) total += Fini(h[k]);
    if (!(total > 0) || !std::isfinite(total)) return kTempsReverberationAbsent;  // no energy at all

    // Start where S falls 5 dB below its maximum, end 20 dB further; each crossing interpolated in
    // dB between the starts of the two bins around it. The time is three times that 20 dB span.
    const double niveauDepart = 10 * std::log10(total) - kEcartDepart;
    const double niveauFin = niveauDepart - kEtendueDecroissance;
    const double* debut = TablesDecroissance().debut;
    double reste = total, niveauPrecedent = 10 * std::log10(total), debutDecroissance = -1;
    for (int k = 1; k < kCasesTemps; ++k) {
        reste -= Fini(h[k - 1]);
        const double niveau = reste > 0 ? 10 * std::log10(reste) : -std::numeric_limits<double>::infinity();
        const auto croisement = [&](double cible) {
            if (!std::isfinite(niveau)) return debut[k];
            return debut[k - 1] + (debut[k] - debut[k - 1]) * (niveauPrecedent - cible) / (niveauPrecedent - niveau);
        };
        if (debutDecroissance < 0 && niveau <= niveauDepart) debutDecroissance = croisement(niveauDepart);
        if (debutDecroissance >= 0 && niveau <= niveauFin)
            return kFacteurTemps * (croisement(niveauFin) - debutDecroissance);
        niveauPrecedent = niveau;
    }
    return kTempsReverberationAbsent;
}

int EcrireDecroissances(CModeleCalcul& m, int source, FILE* sou) {
    if (source < 0 || source >= m.nbsources || m.nbrecepteurs < 0 || m.ncas < 0) return -1;
    const std::ptrdiff_t fin = m.IndexHistogramme(m.nbsources - 1, m.nbrecepteurs - 1, m.ncas - 1, kCasesTemps - 1);
    if (m.nbrecepteurs > 0 && m.ncas > 0 &&
        (fin < 0 || static_cast<std::size_t>(fin) >= m.Etps.size() || m.ELeq.size() < kCasesTemps))
        return -1;

    const double* diviseur = TablesDecroissance().diviseur;
    double* lisse = m.ELeq.data();
    for (int c = 0; c < m.nbrecepteurs; ++c)
        for (int b = 0; b < m.ncas; ++b) {
            const double* h = &m.Etps[static_cast<std::size_t>(m.IndexHistogramme(source, c, b, 0))];
            std::fprintf(sou, "%d %d %d\n", source + 1, b + 1, c + 1);
            // Energy density of each bin: the bin's energy over its width (an empty bin has none).
            EcrireLigneExposants(sou, kCasesTemps, [&](int k) {
                const double e = Fini(h[k]);
                return e == 0 ? e : Fini(e / diviseur[k]);
            });
            LisserHistogramme(h, lisse);
            std::fputc('\n', sou);
            EcrireLigneExposants(sou, kCasesTemps, [&](int k) { return Fini(lisse[k]); });
            std::fprintf(sou, "\n%.3f \n", TempsReverberation(h));
        }
    return 1;
}

// --- ".cel" and ".pln" ---------------------------------------------------------------------------

int EcrireImpactsCellules(const CModeleCalcul& m, const std::string& cheminCalcul) {
    const std::string chemin = cheminCalcul + ".cel";
    FILE* f = std::fopen(chemin.c_str(), "w");
    if (!f) {
        SignalerOuverture(chemin);
        return -1;
    }
    std::fprintf(f, "%s\n\n\n", m.titre.c_str());
    std::fputs("\tNOMBRE D'IMPACTS PAR CELLULE :\n\n", f);
    const int n = std::min<int>(m.nbrecepteurs, static_cast<int>(m.CELLULES.size()));
    for (int c = 0; c < n; ++c) {
        std::fprintf(f, "%6ld|", static_cast<long>(m.CELLULES[c]));
        if (c % 10 == 9 || c == n - 1) std::fputc('\n', f);
    }
    std::fclose(f);
    return 1;
}

int EcrireImpactsPlans(const CModeleCalcul& m, const std::string& cheminCalcul) {
    const std::string chemin = cheminCalcul + ".pln";
    FILE* f = std::fopen(chemin.c_str(), "w");
    if (!f) {
        SignalerOuverture(chemin);
        return -1;
    }
    std::fprintf(f, "\f%s\n", m.titre.c_str());
    std::fputs("\n\t\tTABLE D'IMPACTS SUR LES PLANS\n\n     ", f);
    EcrireSerie(f, '=', 51);
    std::fputs(Utf8VersCp1252("\n     |  PLAN   |   1ère  |   2ème  |  3ème   ").c_str(), f);
    std::fputs("|  toutes |\n     |    #    |", f);
    for (int i = 0; i < 4; ++i) std::fputs(" reflec. |", f);
    std::fputs("\n     ", f);
    EcrireSerie(f, '=', 51);
    std::fputc('\n', f);
    // Input planes only: the zone-limit planes after them take no impact of their own.
    const int nbplans = std::min<int>(m.nbplans, static_cast<int>(m.IREFL.size()));
    for (int i = 0; i < nbplans; ++i) {
        std::fprintf(f, "     |  %3d    |", i + 1);
        for (int k = 0; k < 4; ++k) std::fprintf(f, "%8ld |", static_cast<long>(m.IREFL[i][k]));
        std::fputc('\n', f);
    }
    std::fputs("     |Obstacles|", f);
    for (int k = 0; k < 4; ++k) std::fprintf(f, "%8ld |", static_cast<long>(m.IOBST[k]));
    std::fputs("\n     ", f);
    EcrireSerie(f, '=', 51);
    std::fputs("\n\n", f);
    std::fputs("\tNOMBRE DE RAYONS TRANSMIS A TRAVERS PLAN\n", f);
    std::fputs(Utf8VersCp1252("\t(Rayons utiles seulement : rayons à faible énergie et rayons sortis du local "
                              "supprimés)\n").c_str(),
               f);
    std::fputs("     ", f);
    EcrireSerie(f, '=', 18);
    std::fputc('\n', f);
    for (int i = 0; i < m.nbplans; ++i) {
        const long transmis = i < static_cast<int>(m.ITRANS.size()) ? m.ITRANS[i] : 0;
        std::fprintf(f, "     |  %3d |%8ld |\n", i + 1, transmis);
    }
    std::fputs("     ", f);
    EcrireSerie(f, '=', 18);
    std::fputs("\n\n", f);
    std::fclose(f);
    return 1;
}

// --- ".res" --------------------------------------------------------------------------------------

void ConvertirTotauxEnNiveaux(CModeleCalcul& m) {
    if (!TablesEcritureDimensionnees(m)) return;
    const int nr = m.nbrecepteurs;
    for (int b = 0; b < m.ncas; ++b) {
        // The residual energy of all rays, spread as a diffuse field.
        double k = m.CORR[b] * m.RESID[b];
        if (!std::isfinite(k) || k < 0) k = 0;
        m.CORR[b] = k > 0 ? 10 * std::log10(k) : kNiveauAbsent;
        for (int c = 0; c < nr; ++c) {
            const std::size_t i = static_cast<std::size_t>(b) * nr + c;
            // Only a cell that received energy gets the residue.
            const double recu = m.RECPTot[i];
            m.RECPTot[i] = std::isfinite(recu) && recu >= kSeuilNiveau ? NiveauEnergie(recu + k) : kNiveauAbsent;
            m.RECPDif[i] = NiveauEnergie(m.RECPDif[i]);
            m.RECP[i] = NiveauEnergie(m.RECP[i]);
        }
    }
}

namespace {

struct CTableNiveaux {
    const char* TitreOctave;  // printf format taking the octave label
    const char* TitreCas;     // printf format taking the case number
    int Soulignement;         // length of the run of "="
    const char* TitreA;       // heading of the dB(A) block
    int SoulignementA;
};

void EcrireLignesNiveaux(FILE* f, int n, const auto& niveau) {
    for (int c = 0; c < n; ++c) {
        std::fprintf(f, "%6.1f", niveau(c));
        if (c % 10 == 9 || c == n - 1) std::fputc('\n', f);
    }
    std::fputc('\n', f);
}

void EcrireTableNiveaux(const CModeleCalcul& m, FILE* f, const std::vector<double>& table, const CTableNiveaux& t) {
    const int nr = m.nbrecepteurs;
    const bool octave = m.FormeOctave();
    for (int b = 0; b < m.ncas; ++b) {
        std::fputs("\n\n\n", f);
        if (octave) std::fprintf(f, t.TitreOctave, kLibellesOctavesNiveaux[b]);
        else std::fprintf(f, t.TitreCas, b + 1);
        EcrireSerie(f, '=', t.Soulignement);
        std::fputs("\n\n", f);
        EcrireLignesNiveaux(f, nr, [&](int c) { return table[static_cast<std::size_t>(b) * nr + c]; });
    }
    if (!octave) return;
    std::fputs(t.TitreA, f);
    EcrireSerie(f, '=', t.SoulignementA);
    std::fputs("\n\n", f);
    EcrireLignesNiveaux(f, nr, [&](int c) { return NiveauPondereA(&table[c], nr); });
}

}  // namespace

void EcrireNiveauxResultats(const CModeleCalcul& m, FILE* res) {
    if (!TablesEcritureDimensionnees(m)) return;
    for (int b = 0; b < m.ncas; ++b) {
        if (m.FormeOctave()) std::fprintf(res, "  RESIDU %s Hz = %5.1fdB\n", kLibellesOctavesNiveaux[b], m.CORR[b]);
        else std::fprintf(res, "  RESIDU Cas %1d = %5.1fdB\n", b + 1, m.CORR[b]);
    }
    EcrireTableNiveaux(m, res, m.RECPTot,
                       {"\t\tTABLE DES NIVEAUX (dB) OCTAVE %s Hz\n\t\t", "\t\tTABLE DES NIVEAUX (dB) CAS # %d\n\t\t", 39,
                        "\n\n\t\tTABLE DES NIVEAUX dB(A)\n\t\t", 27});
    EcrireTableNiveaux(m, res, m.RECPDif,
                       {"\t\tTABLE DES NIVEAUX DIFFRACTES (dB) OCTAVE %s Hz\n\t\t",
                        "\t\tTABLE DES NIVEAUX DIFFRACTES (dB) CAS # %d\n\t\t", 39,
                        "\n\n\t\tTABLE DES NIVEAUX POUR LE CHAMP DIFFRACTE dB(A)\n\t\t", 43});
    EcrireTableNiveaux(m, res, m.RECP,
                       {"\t\tTABLE DES NIVEAUX SANS DIFFRACTION (dB) OCTAVE %s Hz\n\t\t",
                        "\t\tTABLE DES NIVEAUX SANS DIFFRACTION (dB) CAS # %d\n\t\t", 54,
                        "\n\n\t\tTABLE DES NIVEAUX POUR LE CHAMP SANS DIFFRACTION dB(A)\n\t\t", 43});
}

// --- The run's forms -----------------------------------------------------------------------------

int EcrireContributionsSources(int source) {
    return EcrireContributionsSources(ModeleMoteur(), source, FichiersMoteur().Contributions, FichiersMoteur().Coherent);
}

int EcrireDecroissances(int source) { return EcrireDecroissances(ModeleMoteur(), source, FichiersMoteur().Contributions); }

void EcrireImpactsCellules() {
    if (EcrireImpactsCellules(ModeleMoteur(), FichiersMoteur().CheminCalcul) != 1) TerminerMoteur(SORTIE_FICHIERS);
}

void EcrireImpactsPlans() {
    if (EcrireImpactsPlans(ModeleMoteur(), FichiersMoteur().CheminCalcul) != 1) TerminerMoteur(SORTIE_FICHIERS);
}

void ConvertirTotauxEnNiveaux() { ConvertirTotauxEnNiveaux(ModeleMoteur()); }

void EcrireNiveauxResultats() { EcrireNiveauxResultats(ModeleMoteur(), FichiersMoteur().Resultats); }
