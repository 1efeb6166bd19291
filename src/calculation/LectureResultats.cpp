#include "calculation/LectureResultats.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/Services.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CEnergiesNiveaux.h"
#include "model/acoustique/CNiveauxSources.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "platform/Cp1252.h"
#include "platform/ErreursSysteme.h"

namespace {

// A result file opened for line reading, with the size measured at opening as the end offset;
// closed on every way out. The engine ends every line, the last one too: a last line without
// its line end was cut short, and counts as missing. A hall's file holds hundreds of millions of
// lines: they are cut from a large block read at once, as LireLigne would read them one
// character at a time.
class CFichierResultats {
public:
    explicit CFichierResultats(const std::string& chemin) : m_Fichier(std::fopen(chemin.c_str(), "r")) {
        if (!m_Fichier) return;
        if (std::fseek(m_Fichier, 0, SEEK_END) == 0) m_Fin = std::max(std::ftell(m_Fichier), 0L);
        m_Fin = FinDerniereLigne();
        std::rewind(m_Fichier);
    }
    ~CFichierResultats() {
        if (m_Fichier) std::fclose(m_Fichier);
    }
    CFichierResultats(const CFichierResultats&) = delete;
    CFichierResultats& operator=(const CFichierResultats&) = delete;

    bool Ouvert() const { return m_Fichier != nullptr; }
    // False when the line is missing: the end offset was reached.
    bool Ligne(std::string& ligne) {
        ligne.clear();
        if (m_FluxDonne) {
            // Read through the stream meanwhile: the block starts where it stands.
            m_Debut = std::ftell(m_Fichier);
            m_Pos = m_Taille = 0;
            m_FluxDonne = false;
            if (m_Debut < 0) return false;
        }
        if (m_Debut + static_cast<long long>(m_Pos) >= m_Fin) return false;
        bool luQuelqueChose = false;
        for (;;) {
            if (m_Pos == m_Taille && !Remplir()) break;
            luQuelqueChose = true;
            const char* debut = m_Bloc.data() + m_Pos;
            const void* fin = std::memchr(debut, '\n', m_Taille - m_Pos);
            const size_t n = fin ? static_cast<size_t>(static_cast<const char*>(fin) - debut) : m_Taille - m_Pos;
            // One character past the longest line kept tells whether its last is a line end's.
            ligne.append(debut, std::min(n, kTailleLigneMax + 1 - std::min(ligne.size(), kTailleLigneMax + 1)));
            m_Pos += n;
            if (fin) {
                ++m_Pos;   // past the line end
                break;
            }
        }
        // "\r\n" ends a line as "\n" does, and so does a "\r" at the end of the file; any other
        // "\r" is a character of the line.
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        if (ligne.size() > kTailleLigneMax) ligne.resize(kTailleLigneMax);
        return luQuelqueChose;
    }
    // The stream at the next line, for readers that go on with LireLigne.
    FILE* Flux() {
        if (!m_FluxDonne) {
            std::fseek(m_Fichier, static_cast<long>(m_Debut + static_cast<long long>(m_Pos)), SEEK_SET);
            m_FluxDonne = true;
        }
        return m_Fichier;
    }
    long long Fin() const { return m_Fin; }

private:
    // The next block after the one read; false at the end of the file.
    bool Remplir() {
        m_Debut += static_cast<long long>(m_Taille);
        m_Pos = 0;
        m_Bloc.resize(kTailleBloc);
        m_Taille = std::fread(m_Bloc.data(), 1, m_Bloc.size(), m_Fichier);
        return m_Taille > 0;
    }

    // The offset just past the file's last line end (0 without any).
    long long FinDerniereLigne() {
        constexpr long long kBloc = 4096;
        char tampon[kBloc];
        for (long long fin = m_Fin; fin > 0;) {
            const long long debut = std::max(fin - kBloc, 0LL);
            if (std::fseek(m_Fichier, static_cast<long>(debut), SEEK_SET) != 0) return 0;
            const size_t lus = std::fread(tampon, 1, static_cast<size_t>(fin - debut), m_Fichier);
            for (size_t i = lus; i > 0; --i)
                if (tampon[i - 1] == '\n') return debut + static_cast<long long>(i);
            if (lus != static_cast<size_t>(fin - debut)) return 0;
            fin = debut;
        }
        return 0;
    }

    static constexpr size_t kTailleBloc = 1 << 20;
    FILE* m_Fichier = nullptr;
    long long m_Fin = 0;
    std::vector<char> m_Bloc;
    long long m_Debut = 0;   // the file offset of the block's first byte
    size_t m_Pos = 0;        // the next byte to read in the block
    size_t m_Taille = 0;     // the bytes the block holds
    bool m_FluxDonne = false;
};

// The steps of a reading, told to its progress one by one up to the total.
class CAvancement {
public:
    CAvancement(const FonctionProgression& progression, int total) : m_Progression(progression), m_Total(total) {}
    // False once the progress asked to stop.
    bool Avancer() {
        ++m_Fait;
        if (m_Progression && !m_Progression(m_Fait, m_Total)) m_Annulee = true;
        return !m_Annulee;
    }
    bool Annulee() const { return m_Annulee; }

private:
    const FonctionProgression& m_Progression;
    int m_Total = 0;
    int m_Fait = 0;
    bool m_Annulee = false;
};

// The messages of the level readers, by failure.
struct SMessagesLecture {
    const char* Sources;
    const char* Recepteurs;
    const char* Bandes;
    const char* Analyse;
    const char* EnteteBloc;
    const char* Valeur;
};
constexpr SMessagesLecture kMessagesPropagation = {"MSG_ERR_526", "MSG_ERR_527", "MSG_ERR_528",
                                                   "MSG_ERR_529", "MSG_ERR_530", "MSG_ERR_531"};
constexpr SMessagesLecture kMessagesZones = {"MSG_ERR_533", "MSG_ERR_534", "MSG_ERR_535",
                                             "MSG_ERR_536", "MSG_ERR_537", "MSG_ERR_538"};

int Refuser(const char* cle, const std::string& chemin) {
    Services().Message(Texte(cle, TexteDeChemin(chemin)));
    return -1;
}

// The levels read could not be kept aside (a full disk, most likely): the message names the
// place that refused them, the results' folder or the system's temporary folder.
int RefuserStockage(const std::string& chemin, const CTableauTemporaire& table, int erreur) {
    const std::string fichier = TexteDeChemin(chemin), raison = RaisonErreurSysteme(erreur);
    Services().Message(table.DansDossierTemporaire()
                           ? Texte("MSG_ERR_STOCKAGE_NIVEAUX_TEMPORAIRE", fichier, raison, TexteDeChemin(table.Dossier()))
                           : Texte("MSG_ERR_STOCKAGE_NIVEAUX", fichier, raison));
    return -1;
}

// Level columns per receiver: the bands or cases, and the dB(A) column in octave analysis.
int NbColonnes(const CProjet& projet) {
    return projet.GetNbCas() + (projet.GetTypeAnalyse() == ANALYSE_OCTAVE ? 1 : 0);
}

bool MotAnalyseResultatsAdmis(const CProjet& projet, const std::string& mot) {
    if (projet.GetTypeAnalyse() == ANALYSE_OCTAVE) return mot == "oct" || mot == "octave";
    if (projet.GetTypeAnalyse() == ANALYSE_CAS) return mot == "non" || mot == "cas" || mot == "case";
    return false;
}

// The integer a header word stands for (its leading digits, 0 without any).
long long ValeurMot(const std::string& mot) { return std::strtoll(mot.c_str(), nullptr, 10); }

// Title line, then the four words: sources, receivers, bands or cases, analysis. Null when they
// are the project's, else the key of the first that is not (a missing word counts as wrong).
const char* VerifierEntete(CFichierResultats& fichier, const CProjet& projet, int nbSources, int nbRecepteurs,
                           const SMessagesLecture& messages) {
    std::string titre, ligne;
    if (!fichier.Ligne(titre) || !fichier.Ligne(ligne)) return messages.Sources;
    std::istringstream mots(ligne);
    std::string mot;
    if (!(mots >> mot) || ValeurMot(mot) != nbSources) return messages.Sources;
    if (!(mots >> mot) || ValeurMot(mot) != nbRecepteurs) return messages.Recepteurs;
    if (!(mots >> mot) || ValeurMot(mot) != projet.GetNbCas()) return messages.Bandes;
    if (!(mots >> mot) || !MotAnalyseResultatsAdmis(projet, mot)) return messages.Analyse;
    return nullptr;
}

// The residue of a block header line "source column residue". The dB(A) block's header carries
// the two integers only: no residue.
bool ResiduEnteteBloc(const std::string& ligne, double& residu) {
    const char* p = ligne.c_str();
    char* fin = nullptr;
    for (int i = 0; i < 2; ++i) {
        std::strtol(p, &fin, 10);
        if (fin == p) return false;
        p = fin;
    }
    const double valeur = std::strtod(p, &fin);
    if (fin == p) return false;
    residu = valeur;
    return true;
}

// The leading real of a line, as a level the cells can hold: 0 when the line starts with no
// number (or with "nan"), bounded to the range of a float. A plain decimal number is read by
// from_chars, which rounds as strtod does, many times faster; anything else (leading blanks, a
// sign "+", hexadecimal, infinities, a value out of range) by strtod itself.
float NiveauLigneBorne(const std::string& ligne) {
    const char* p = ligne.c_str();
    const char* fin = p + ligne.size();
    double valeur = 0;
    const char* chiffre = p < fin && *p == '-' ? p + 1 : p;
    const bool simple = chiffre < fin && *chiffre >= '0' && *chiffre <= '9' &&
                        !(chiffre[0] == '0' && chiffre + 1 < fin && (chiffre[1] == 'x' || chiffre[1] == 'X'));
    const std::from_chars_result lu = simple ? std::from_chars(p, fin, valeur) : std::from_chars_result{p, std::errc::invalid_argument};
    if (lu.ec != std::errc()) valeur = std::strtod(p, nullptr);
    if (std::isnan(valeur)) return 0.0f;
    if (valeur > FLT_MAX) return FLT_MAX;
    if (valeur < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(valeur);
}

// --- Decay times of the Tr receivers

// The receivers of the Tr cases, case after case, each case's in its own order.
struct SCasTr {
    std::vector<CCelluleAcoustique*> Recepteurs;
};

std::vector<SCasTr> CasTr(const CProjet& projet) {
    std::vector<SCasTr> cas;
    for (int k = 0; k < projet.GetNbCalculsTr(); ++k) {
        SCasTr c;
        if (const CTypeCalculAcoustiqueTr* calcul = projet.GetCalculTr(k))
            for (int i = 0; i < calcul->GetNbCellules(); ++i) c.Recepteurs.push_back(calcul->GetCellule(i));
        cas.push_back(std::move(c));
    }
    return cas;
}

size_t NbRecepteurs(const std::vector<SCasTr>& cas) {
    size_t total = 0;
    for (const SCasTr& c : cas) total += c.Recepteurs.size();
    return total;
}

// Reads the decay blocks of every source (one per Tr case) into tr, one vector of n times per
// receiver in the global order; each receiver takes the blocks of its own case's source, and the
// progress, when given, a step per case. False when a line is missing or the progress stopped.
bool LireTrTemporaires(const CProjet& projet, FILE* fichier, long long finFichier, std::vector<std::vector<float>>& tr,
                       CAvancement* avancement = nullptr) {
    const std::vector<SCasTr> cas = CasTr(projet);
    const size_t total = NbRecepteurs(cas);
    const int n = projet.GetNbCas();
    tr.assign(total, std::vector<float>(static_cast<size_t>(std::max(n, 0)), 0.0f));
    std::string ligne;
    size_t decalage = 0;
    for (const SCasTr& c : cas) {
        for (size_t i = 0; i < total; ++i) {
            const bool duCas = i >= decalage && i < decalage + c.Recepteurs.size();
            for (int b = 0; b < n; ++b) {
                // Header, bin densities, smoothed values (the two long lines are only skipped),
                // then the decay time.
                for (int l = 0; l < 4; ++l)
                    if (LireLigne(ligne, fichier, finFichier) != 1) return false;
                if (duCas) tr[i][static_cast<size_t>(b)] = NiveauLigneBorne(ligne);
            }
        }
        decalage += c.Recepteurs.size();
        if (avancement && !avancement->Avancer()) return false;
    }
    return true;
}

void AffecterTr(const CProjet& projet, const std::vector<std::vector<float>>& tr) {
    const int n = projet.GetNbCas();
    size_t i = 0;
    for (const SCasTr& c : CasTr(projet))
        for (CCelluleAcoustique* recepteur : c.Recepteurs) {
            if (recepteur) {
                recepteur->DimensionnerTr(n);
                for (int b = 0; b < n; ++b) recepteur->SetTr(b, tr[i][static_cast<size_t>(b)]);
            }
            ++i;
        }
}

// --- Decay zones and calculation cases

// A decay zone or a calculation case: its source and its receivers in order.
struct SZoneRecepteurs {
    CSourceAcoustique* Source = nullptr;
    std::vector<CCelluleAcoustique*> Recepteurs;
};

std::vector<SZoneRecepteurs> ZonesDeDecroissance(const CProjet& projet) {
    std::vector<SZoneRecepteurs> zones;
    for (int k = 0; k < projet.GetNbZonesDeDecroissance(); ++k) {
        SZoneRecepteurs z;
        if (const CZoneDeDecroissance* zone = projet.GetZoneDeDecroissance(k)) {
            z.Source = zone->GetSource();
            for (int i = 0; i < zone->GetNbCellules(); ++i) z.Recepteurs.push_back(zone->GetCellule(i));
        }
        zones.push_back(std::move(z));
    }
    return zones;
}

std::vector<SZoneRecepteurs> CasDuType(const CProjet& projet) {
    std::vector<SZoneRecepteurs> zones;
    for (int k = 0; k < projet.GetNbCalculsDuType(); ++k) {
        SZoneRecepteurs z;
        if (const CTypeCalculAcoustique* calcul = projet.GetCalculDuType(k)) {
            z.Source = calcul->GetSource();
            for (int i = 0; i < calcul->GetNbCellules(); ++i) z.Recepteurs.push_back(calcul->GetCellule(i));
        }
        zones.push_back(std::move(z));
    }
    return zones;
}

// The level blocks of a DL2 or case file: source k's blocks give the receivers of zone k only.
// Everything goes into the scratch tables (levels: m per receiver, global order), a progress step
// per block; null on success (or when the progress stopped), else the key of the failure.
const char* LireBlocsZones(CFichierResultats& fichier, const CProjet& projet, const std::vector<SZoneRecepteurs>& zones,
                           std::vector<std::vector<float>>& niveaux, std::vector<std::vector<double>>& residus,
                           CAvancement& avancement) {
    size_t total = 0;
    for (const SZoneRecepteurs& z : zones) total += z.Recepteurs.size();
    if (const char* cle = VerifierEntete(fichier, projet, static_cast<int>(zones.size()), static_cast<int>(total),
                                         kMessagesZones))
        return cle;

    const int m = NbColonnes(projet);
    niveaux.assign(total, std::vector<float>(static_cast<size_t>(m), 0.0f));
    residus.assign(zones.size(), {});
    std::string ligne;
    size_t decalage = 0;
    for (size_t k = 0; k < zones.size(); ++k) {
        const size_t fin = decalage + zones[k].Recepteurs.size();
        for (int b = 0; b < m; ++b) {
            if (!fichier.Ligne(ligne)) return kMessagesZones.EnteteBloc;
            double residu = 0;
            if (ResiduEnteteBloc(ligne, residu)) residus[k].push_back(residu);
            for (size_t i = 0; i < total; ++i) {
                if (!fichier.Ligne(ligne)) return kMessagesZones.Valeur;
                if (i >= decalage && i < fin) niveaux[i][static_cast<size_t>(b)] = NiveauLigneBorne(ligne);
            }
            if (!avancement.Avancer()) return nullptr;
        }
        decalage = fin;
    }
    return nullptr;
}

void AffecterZones(const std::vector<SZoneRecepteurs>& zones, int m, bool saisis, std::vector<std::vector<float>>& niveaux,
                   std::vector<std::vector<double>>& residus) {
    size_t i = 0;
    for (size_t k = 0; k < zones.size(); ++k) {
        for (CCelluleAcoustique* recepteur : zones[k].Recepteurs) {
            if (recepteur) {
                recepteur->DimensionnerNiveaux(m);
                recepteur->DimensionnerNiveauxTotaux(0);
                recepteur->DimensionnerNiveauxSaisis(m);
                for (int b = 0; b < m; ++b) {
                    const float v = niveaux[i][static_cast<size_t>(b)];
                    if (saisis) recepteur->SetNiveauSaisi(b, v);
                    else recepteur->SetNiveau(b, v);
                }
            }
            ++i;
        }
        if (zones[k].Source) zones[k].Source->SetResidus(std::move(residus[k]));
    }
}

int LireResultatsZones(CProjet& projet, const std::string& chemin, bool saisis, const std::vector<SZoneRecepteurs>& zones,
                       bool avecTr, const FonctionProgression& progression) {
    CFichierResultats fichier(chemin);
    if (!fichier.Ouvert()) return -1;
    // A step per level block, then per Tr case.
    CAvancement avancement(progression, static_cast<int>(zones.size()) * NbColonnes(projet) +
                                            (avecTr ? projet.GetNbCalculsTr() : 0));
    std::vector<std::vector<float>> niveaux;
    std::vector<std::vector<double>> residus;
    if (const char* cle = LireBlocsZones(fichier, projet, zones, niveaux, residus, avancement))
        return Refuser(cle, chemin);
    if (avancement.Annulee()) return kLectureAnnulee;
    std::vector<std::vector<float>> tr;
    if (avecTr && !LireTrTemporaires(projet, fichier.Flux(), fichier.Fin(), tr, &avancement))
        return avancement.Annulee() ? kLectureAnnulee : Refuser(kMessagesZones.Valeur, chemin);

    // The whole file was read: the model takes it.
    AffecterZones(zones, NbColonnes(projet), saisis, niveaux, residus);
    if (avecTr) AffecterTr(projet, tr);
    return 1;
}

}  // namespace

int LireResultatsPropagation(CProjet& projet, const std::string& chemin, const FonctionProgression& progression) {
    CFichierResultats fichier(chemin);
    if (!fichier.Ouvert()) return -1;
    const int nbSources = projet.GetNbSourcesAcoustiques();
    const int nbCellules = projet.GetNbCellulesAcoustiques();
    if (const char* cle = VerifierEntete(fichier, projet, nbSources, nbCellules, kMessagesPropagation))
        return Refuser(cle, chemin);

    // Every block goes to the shared table as it is read; only the energy sums per cell and
    // column stay in memory. A progress step per block, then per cell summed.
    const int m = NbColonnes(projet);
    const size_t S = static_cast<size_t>(nbSources), M = static_cast<size_t>(m), C = static_cast<size_t>(nbCellules);
    CAvancement avancement(progression, nbSources * m + nbCellules);
    auto table = std::make_unique<CTableauTemporaire>();
    const std::string dossier = std::filesystem::path(chemin).parent_path().string();
    if (const int erreur = table->Creer(dossier)) return RefuserStockage(chemin, *table, erreur);
    std::vector<double> energies(C * M, 0.0);
    std::vector<std::vector<double>> residus(S);
    std::vector<float> bloc(C);
    CEnergiesNiveaux puissances;   // std::pow(10.0, bloc[c] / 10.0), by look-up
    std::string ligne;
    for (size_t s = 0; s < S; ++s)
        for (size_t b = 0; b < M; ++b) {
            if (!fichier.Ligne(ligne)) return Refuser(kMessagesPropagation.EnteteBloc, chemin);
            double residu = 0;
            if (ResiduEnteteBloc(ligne, residu)) residus[s].push_back(residu);
            for (size_t c = 0; c < C; ++c) {
                if (!fichier.Ligne(ligne)) return Refuser(kMessagesPropagation.Valeur, chemin);
                bloc[c] = NiveauLigneBorne(ligne);
                energies[c * M + b] += puissances.Energie(bloc[c]);
            }
            if (const int erreur = table->Ajouter(bloc)) return RefuserStockage(chemin, *table, erreur);
            if (!avancement.Avancer()) return kLectureAnnulee;
        }
    if (const int erreur = table->Terminer()) return RefuserStockage(chemin, *table, erreur);

    // Energy sum of the sources per column. An empty or overflowing sum has no level in dB.
    std::vector<std::vector<float>> totaux(C, std::vector<float>(M, 0.0f));
    for (size_t c = 0; c < C; ++c) {
        for (size_t b = 0; b < M; ++b) {
            const double energie = energies[c * M + b];
            const double total = 10.0 * std::log10(energie);
            if (!(energie > 0) || !std::isfinite(total)) {
                Services().Message(Texte("MSG_ERR_532"));
                return -1;
            }
            totaux[c][b] = static_cast<float>(total);
        }
        if (!avancement.Avancer()) return kLectureAnnulee;
    }

    // The whole file was read: the model takes it.
    const auto partages = std::make_shared<const CNiveauxSources>(nbSources, m, nbCellules, std::move(table));
    for (int c = 0; c < nbCellules; ++c) {
        CCelluleAcoustique* cellule = projet.GetCelluleAcoustique(c);
        if (!cellule) continue;
        cellule->SetNiveauxPartages(partages, c);   // the shape all cells share
        cellule->SetNiveauxTotaux(std::move(totaux[static_cast<size_t>(c)]));
        cellule->DimensionnerNiveauxSaisis(m);
    }
    for (int s = 0; s < nbSources; ++s)
        if (CSourceAcoustique* source = projet.GetSourceAcoustique(s))
            source->SetResidus(std::move(residus[static_cast<size_t>(s)]));
    projet.SetNatureCartographie(CARTO_CALCULEE);
    return 1;
}

int LireResultatsDecroissance(CProjet& projet, const std::string& chemin, bool saisis,
                              const FonctionProgression& progression) {
    return LireResultatsZones(projet, chemin, saisis, ZonesDeDecroissance(projet), false, progression);
}

int LireResultatsCasDeCalcul(CProjet& projet, const std::string& chemin, bool saisis,
                             const FonctionProgression& progression) {
    return LireResultatsZones(projet, chemin, saisis, CasDuType(projet),
                              projet.GetTypeCalculAcoustique() == CALCUL_TR, progression);
}

int LireTrRecepteurs(CProjet& projet, FILE* fichier, long long finFichier) {
    if (projet.GetNbCalculsTr() == 0) return 1;
    std::vector<std::vector<float>> tr;
    if (!LireTrTemporaires(projet, fichier, finFichier, tr)) return -1;
    AffecterTr(projet, tr);
    return 1;
}

int MoyenneEcartTypeTr(const CProjet& projet, std::vector<double>& moyenne, std::vector<double>& ecartType) {
    const size_t n = static_cast<size_t>(std::max(projet.GetNbCas(), 0));
    moyenne.assign(n, 0.0);
    ecartType.assign(n, 0.0);
    std::vector<double> carres(n, 0.0);
    size_t nombre = 0;
    for (const SCasTr& c : CasTr(projet))
        for (const CCelluleAcoustique* recepteur : c.Recepteurs) {
            if (!recepteur) continue;
            ++nombre;
            for (size_t b = 0; b < n; ++b) {
                const double tr = recepteur->GetTr(static_cast<int>(b));
                moyenne[b] += tr;
                carres[b] += tr * tr;
            }
        }
    if (nombre == 0) return 1;   // no receiver: every mean and deviation stays 0
    const double N = static_cast<double>(nombre);
    for (size_t b = 0; b < n; ++b) {
        moyenne[b] /= N;
        // Equal times can leave a tiny negative variance from rounding.
        ecartType[b] = std::sqrt(std::max(carres[b] / N - moyenne[b] * moyenne[b], 0.0));
    }
    return 1;
}

int LireTempsReverberationCalcules(CProjet& projet, const std::string& chemin, std::vector<double>& tr) {
    CFichierResultats fichier(chemin);
    if (!fichier.Ouvert()) return -1;

    // The header must describe the project's Tr cases: the level blocks are skipped by its counts.
    const std::vector<SCasTr> cas = CasTr(projet);
    std::string titre, ligne;
    if (!fichier.Ligne(titre) || !fichier.Ligne(ligne)) return -1;
    std::istringstream mots(ligne);
    long long nbSources = 0, nbRecepteurs = 0, nbBandes = 0;
    std::string analyse;
    if (!(mots >> nbSources >> nbRecepteurs >> nbBandes >> analyse)) return -1;
    if (nbSources != static_cast<long long>(cas.size()) ||
        nbRecepteurs != static_cast<long long>(NbRecepteurs(cas)) || nbBandes != projet.GetNbCas())
        return -1;

    // Level blocks of an octave file: per source, the bands and dB(A), each a header and a line
    // per receiver.
    const long long aSauter = (nbRecepteurs + 1) * nbSources * (nbBandes + 1);
    for (long long l = 0; l < aSauter; ++l)
        if (!fichier.Ligne(ligne)) return -1;

    std::vector<std::vector<float>> temps;
    if (!LireTrTemporaires(projet, fichier.Flux(), fichier.Fin(), temps)) return -1;
    AffecterTr(projet, temps);

    std::vector<double> moyenne, ecartType;
    MoyenneEcartTypeTr(projet, moyenne, ecartType);
    if (tr.size() < moyenne.size()) tr.resize(moyenne.size());
    for (size_t b = 0; b < moyenne.size(); ++b) tr[b] = moyenne[b];
    return 1;
}

int LireAbsorptionsMoyennes(const CProjet& projet, const std::string& chemin, std::vector<double>& eyring,
                            std::vector<double>& sabine) {
    CFichierResultats fichier(chemin);
    if (!fichier.Ouvert()) return -1;
    const int n = projet.GetNbCas();
    std::string ligne;
    while (fichier.Ligne(ligne)) {
        if (ligne != "MEAN ABSORP. ; REV. TIME / EMPTY HALL" && ligne != "ABSORPTIONS MOYENNES TR SANS ENCOMBREMENT")
            continue;
        if (!fichier.Ligne(ligne)) break;   // the blank line under the title
        for (int b = 0; b < n; ++b) {
            if (!fichier.Ligne(ligne)) break;
            // "Oct. 1K  Hz : coeff. Sabine moyen = 0.120  T.R. Eyring = 1.234 s  Sabine = 1.456 s"
            // or "Cas 3 : ..."; the same words fall on the same fields in both forms. The words
            // are not kept: they all go to one buffer as long as the line.
            std::vector<char> mot(ligne.size() + 1);
            char* w = mot.data();
            char c1, c2, c3, c4, c5;
            double te = 0, ts = 0;
            const int lus = std::sscanf(ligne.c_str(), "%s %s %s %c %s %s %s %c %s %s %s %s %lf %c %s %c %lf %c", w, w,
                                        w, &c1, w, w, w, &c2, w, w, w, w, &te, &c3, w, &c4, &ts, &c5);
            if (lus < 13) continue;   // not a value line: the lists keep what they held
            if (eyring.size() < static_cast<size_t>(n)) eyring.resize(static_cast<size_t>(n));
            eyring[static_cast<size_t>(b)] = te == 999999 ? 0.0 : te;
            if (lus < 17) continue;
            if (sabine.size() < static_cast<size_t>(n)) sabine.resize(static_cast<size_t>(n));
            sabine[static_cast<size_t>(b)] = ts;
        }
    }
    return 1;
}

void EffacerResultatsAcoustiques(CProjet& projet) {
    for (int c = 0; c < projet.GetNbCellulesAcoustiques(); ++c)
        if (CCelluleAcoustique* cellule = projet.GetCelluleAcoustique(c)) cellule->ViderResultats();
    for (int k = 0; k < projet.GetNbZonesDeDecroissance(); ++k)
        if (CZoneDeDecroissance* zone = projet.GetZoneDeDecroissance(k)) zone->ViderResultats();
}
