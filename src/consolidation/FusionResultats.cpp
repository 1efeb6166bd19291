#include "consolidation/FusionResultats.h"

#include "consolidation/FusionDonnees.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "consolidation/Consolidation.h"
#include "platform/Cp1252.h"

namespace {

using Fichier = FichierConsolidation;

Fichier Ouvrir(const std::string& chemin, const char* mode) { return Fichier(std::fopen(chemin.c_str(), mode)); }

// Messages of the log are code page 1252 like every file of the system.
std::string Message(const char* utf8) { return Utf8VersCp1252(utf8); }

// Reads text lines with their "\n" ("\r\n" becomes "\n"). A line longer than the read buffer is
// refused rather than cut: a cut line would be merged as two and shift every later line.
class CLecteurLignes {
public:
    enum Resultat { Ligne, Fin, TropLongue };

    CLecteurLignes(FILE* fichier, std::string chemin) : m_Fichier(fichier), m_Chemin(std::move(chemin)) {}

    Resultat Lire(std::string& ligne) {
        const int lu = LireLigneConsolidation(m_Fichier, ligne);
        if (lu < 0) return TropLongue;
        if (lu == 0) return Fin;
        if (ligne.size() >= 2 && ligne[ligne.size() - 2] == '\r' && ligne.back() == '\n') {
            ligne.erase(ligne.size() - 2, 1);
        }
        return Ligne;
    }

    std::string MessageTropLongue() const { return "Ligne trop longue dans le fichier " + TexteDeChemin(m_Chemin); }

private:
    FILE* m_Fichier;
    std::string m_Chemin;
};

void Ecrire(FILE* f, const std::string& texte) { std::fwrite(texte.data(), 1, texte.size(), f); }

// ---------------------------------------------------------------------------------------------
// Listings

constexpr double kPonderationA[7] = {-16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1};
constexpr double kSansNiveau = -99.0;
const char kTitreSources[] = "Position des sources \t/ Niveau de puissance\t/ Nombre de rayons\n";
const char kSeparateur[] = "===============";

// Energy of a level; a missing level (-99 or below) carries no energy.
double Energie(double niveau) { return niveau <= kSansNiveau ? 0.0 : std::pow(10.0, niveau / 10.0); }
double Niveau(double energie) { return energie > 0.0 ? 10.0 * std::log10(energie) : kSansNiveau; }

int LireNombres(const std::string& ligne, double valeurs[10]) {
    const int n = std::sscanf(ligne.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &valeurs[0], &valeurs[1],
                              &valeurs[2], &valeurs[3], &valeurs[4], &valeurs[5], &valeurs[6], &valeurs[7],
                              &valeurs[8], &valeurs[9]);
    return n > 0 ? n : 0;
}

struct CPartieRes {
    Fichier fichier;
    std::unique_ptr<CLecteurLignes> lecteur;
};

bool OuvrirPartie(const std::string& base, int k, CPartieRes& partie) {
    const std::string chemin = CheminFichierPartie(base, k, ".res");
    partie.fichier = Ouvrir(chemin, "rb");
    if (!partie.fichier) return false;
    partie.lecteur = std::make_unique<CLecteurLignes>(partie.fichier.get(), chemin);
    return true;
}

// Reads one line; false with the message set at the end of the file or on an over-long line.
bool LireLigneRes(CLecteurLignes& lecteur, std::string& ligne, std::string& erreur) {
    switch (lecteur.Lire(ligne)) {
    case CLecteurLignes::Ligne: return true;
    case CLecteurLignes::TropLongue: erreur = lecteur.MessageTropLongue(); return false;
    case CLecteurLignes::Fin: break;
    }
    erreur = "Erreur de lecture du fichier xxx_1.res";
    return false;
}

// Writes the summed residue over the five characters that follow " = ".
void RemplacerResidu(std::string& ligne, double niveau) {
    const size_t egal = ligne.find(" = ");
    if (egal == std::string::npos) return;
    char texte[64];
    std::snprintf(texte, sizeof texte, "%5.1f", niveau);
    const std::string valeur = std::string(texte).substr(0, 5);
    const size_t debut = egal + 3;
    size_t fin = ligne.size();
    if (fin > debut && ligne[fin - 1] == '\n') --fin;
    ligne.replace(debut, std::min<size_t>(valeur.size(), fin - std::min(fin, debut)), valeur);
}

// Where reading the tables in step, a line of every part in turn, first met the end of a part or
// a line too long: at that row of the tables, in the first part there. An end closes the merged
// tables before that row; a line too long refuses the merge.
struct CFinTables {
    long long rang = std::numeric_limits<long long>::max();
    int partie = 0;
    bool tropLongue = false;
    std::string message;
    bool Precede(long long r, int k) const { return std::tie(r, k) < std::tie(rang, partie); }
};

// The merged level tables in part 1's rows: a row without levels as its text, a row of levels as
// the summed energies and residues of its cells. A cell that some part reached has an energy above
// 0 (a level above -99 dB brings one, and nothing takes it away): only such a cell gets a level.
struct CTables {
    struct CRangee {
        int n;         // its levels; 0: a text
        size_t debut;  // where its cells start in energies and residus, or its text in textes
    };
    std::vector<CRangee> rangees;
    std::vector<std::string> textes;
    std::vector<double> energies, residus;
};

// The rows of the last part's tables that hold a separator: a block ends after each. Read ahead,
// since every part's residues depend on the block; whatever this part holds wrong is told when it
// is read in turn.
std::vector<long long> SeparateursDerniere(const std::string& base, int nbParties) {
    std::vector<long long> rangs;
    CPartieRes partie;
    if (!OuvrirPartie(base, nbParties, partie)) return rangs;
    std::string ligne;
    do {
        if (partie.lecteur->Lire(ligne) != CLecteurLignes::Ligne) return rangs;
    } while (ligne.find("TABLE DES NIVEAUX") == std::string::npos);
    for (long long rang = 0; partie.lecteur->Lire(ligne) == CLecteurLignes::Ligne; ++rang)
        if (ligne.find(kSeparateur) != std::string::npos) rangs.push_back(rang);
    return rangs;
}

// Adds part k's table rows, up to where no event of it could come before the one in fin: energies
// add, and a part without a level at a cell brings its residue of the block (residuPartie(bloc)).
// Part 0 lays the rows out. Parts are added in order, so each sum adds its terms as they always did.
template <class Residu>
void LireTablesPartie(CLecteurLignes& lecteur, int k, const std::vector<long long>& separateurs, int nbBlocs,
                      Residu residuPartie, CTables& tables, CFinTables& fin) {
    std::string ligne;
    int bloc = 0, nbSeparateurs = 0;
    size_t prochainSeparateur = 0;
    for (long long rang = 0; fin.Precede(rang, k); ++rang) {
        const CLecteurLignes::Resultat lu = lecteur.Lire(ligne);
        if (lu != CLecteurLignes::Ligne) {
            fin.rang = rang;
            fin.partie = k;
            fin.tropLongue = lu == CLecteurLignes::TropLongue;
            fin.message = fin.tropLongue ? lecteur.MessageTropLongue() : std::string();
            return;
        }
        double valeurs[10];
        const int n = LireNombres(ligne, valeurs);
        if (k == 0) {
            if (n == 0) {
                tables.rangees.push_back({0, tables.textes.size()});
                tables.textes.push_back(ligne);
            } else {
                tables.rangees.push_back({n, tables.energies.size()});
                tables.energies.resize(tables.energies.size() + n, 0.0);
                tables.residus.resize(tables.residus.size() + n, 0.0);
            }
        }
        const CTables::CRangee& rangee = tables.rangees[rang];
        if (rangee.n > 0) {
            const double residu = residuPartie(bloc);
            for (int i = 0; i < rangee.n && i < n; ++i) {
                if (valeurs[i] > kSansNiveau) tables.energies[rangee.debut + i] += Energie(valeurs[i]);
                else tables.residus[rangee.debut + i] += residu;
            }
        }
        if (prochainSeparateur < separateurs.size() && separateurs[prochainSeparateur] == rang) {
            ++prochainSeparateur;
            bloc = nbSeparateurs++ % nbBlocs;
        }
    }
}

void EcrireTables(const CTables& tables, long long nbRangees, FILE* out) {
    char texte[64];
    for (long long rang = 0; rang < nbRangees; ++rang) {
        const CTables::CRangee& rangee = tables.rangees[rang];
        if (rangee.n == 0) {
            Ecrire(out, tables.textes[rangee.debut]);
            continue;
        }
        for (int i = 0; i < rangee.n; ++i) {
            const double energie = tables.energies[rangee.debut + i];
            std::snprintf(texte, sizeof texte, "%6.1f",
                          energie > 0.0 ? Niveau(energie + tables.residus[rangee.debut + i]) : kSansNiveau);
            Ecrire(out, texte);
        }
        Ecrire(out, "\n");
    }
}

}  // namespace

int ConsoliderRes(const std::string& base, int nbBandes, const std::string& analyse, int& nbSources,
                  int& nbParties, std::string& erreur) {
    nbSources = 0;
    nbParties = 0;
    if (nbBandes < 1 || nbBandes > 10000) {
        erreur = Message("Erreur d'allocation mémoire de lineRes");
        return -1;
    }
    const bool octaves = analyse == "oct";
    CFichierFusionne sortie(base + ".res", "wb");
    if (!sortie.Fichier()) { erreur = "Erreur d'ouverture du fichier final"; return -1; }
    FILE* out = sortie.Fichier();
    std::string ligne;

    // Part 1's head, then its source lines.
    int drapeauOctave = 0;
    {
        CPartieRes partie;
        if (!OuvrirPartie(base, 1, partie)) { erreur = "Erreur d'ouverture du fichier xxx_1.res"; return -1; }
        for (;;) {
            if (!LireLigneRes(*partie.lecteur, ligne, erreur)) return -1;
            Ecrire(out, ligne);
            if (ligne == kTitreSources) break;
            if (ligne.find("octave") != std::string::npos) drapeauOctave = 1;
        }
        for (;;) {
            if (!LireLigneRes(*partie.lecteur, ligne, erreur)) return -1;
            if (ligne == "\n") break;
            Ecrire(out, ligne);
            ++nbSources;
        }
    }

    // The other parts' source lines.
    for (int k = 2;; ++k) {
        CPartieRes partie;
        if (!OuvrirPartie(base, k, partie)) break;
        do {
            if (!LireLigneRes(*partie.lecteur, ligne, erreur)) return -1;
        } while (ligne != kTitreSources);
        for (;;) {
            if (!LireLigneRes(*partie.lecteur, ligne, erreur)) return -1;
            if (ligne == "\n") break;
            Ecrire(out, ligne);
            ++nbSources;
        }
        nbParties = k;
    }
    if (nbParties == 0) nbParties = 1;
    const int P = nbParties;

    // Residues: per band and part; the totals go into the last part's residue lines.
    std::vector<double> residus(static_cast<size_t>(nbBandes) * P, kSansNiveau);  // [bande * P + partie]
    std::vector<double> energieA(P, 0.0);
    std::vector<std::string> lignesResidu(nbBandes);
    for (int k = 0; k < P; ++k) {
        CPartieRes partie;
        if (!OuvrirPartie(base, k + 1, partie)) { erreur = "Erreur de lecture du fichier xxx_1.res"; return -1; }
        bool apresSources = false, dansSources = false;
        for (;;) {
            if (!LireLigneRes(*partie.lecteur, ligne, erreur)) return -1;
            if (ligne.find("  RESIDU") != std::string::npos) break;
            if (k == 0) {
                if (!apresSources && dansSources && ligne == "\n") apresSources = true;
                if (apresSources) Ecrire(out, ligne);
                if (ligne == kTitreSources) dansSources = true;
            }
        }
        for (int b = 0;; ++b) {
            const size_t egal = ligne.find(" = ");
            double niveau = 0;
            if (b >= nbBandes || egal == std::string::npos || std::sscanf(ligne.c_str() + egal + 3, "%lf", &niveau) != 1) {
                erreur = "Erreur de lecture du fichier xxx_1.res";
                return -1;
            }
            residus[static_cast<size_t>(b) * P + k] = niveau;
            double somme = 0;
            for (int j = 0; j <= k; ++j) somme += Energie(residus[static_cast<size_t>(b) * P + j]);
            RemplacerResidu(ligne, Niveau(somme));
            lignesResidu[b] = ligne;
            if (octaves && b < 7 && niveau > kSansNiveau) energieA[k] += std::pow(10.0, (niveau + kPonderationA[b]) / 10.0);
            if (!LireLigneRes(*partie.lecteur, ligne, erreur)) return -1;
            if (ligne == "\n") {
                if (b + 1 != nbBandes) { erreur = "Erreur de lecture du fichier xxx_1.res"; return -1; }
                break;
            }
        }
    }
    for (const std::string& l : lignesResidu) Ecrire(out, l);
    Ecrire(out, "\n\n\n");

    // Level tables, read part after part: the last part's separators set the blocks, part 1's
    // rows the layout, and every part adds its energies and residues to the sums of its rows.
    const std::vector<long long> separateurs = SeparateursDerniere(base, P);
    CTables tables;
    CFinTables fin;
    for (int k = 0; k < P; ++k) {
        CPartieRes partie;
        if (!OuvrirPartie(base, k + 1, partie)) { erreur = "Erreur de lecture du fichier xxx_1.res"; return -1; }
        do {
            if (!LireLigneRes(*partie.lecteur, ligne, erreur)) return -1;
        } while (ligne.find("TABLE DES NIVEAUX") == std::string::npos);
        if (k == 0) Ecrire(out, ligne);
        const auto residuPartie = [&](int bloc) {
            return bloc < nbBandes ? Energie(residus[static_cast<size_t>(bloc) * P + k]) : energieA[k];
        };
        LireTablesPartie(*partie.lecteur, k, separateurs, nbBandes + drapeauOctave, residuPartie, tables, fin);
    }
    if (fin.tropLongue) { erreur = fin.message; return -1; }
    EcrireTables(tables, fin.rang, out);
    if (!sortie.Garder()) { erreur = Message("Erreur d'écriture du fichier final"); return -1; }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Source contributions

namespace {

// A temporary file removed when the merge ends, whatever the outcome.
struct CFichierTemporaire {
    std::string chemin;
    ~CFichierTemporaire() { std::remove(chemin.c_str()); }
};

enum class Lecture { Ok, Fin, Erreur };

Lecture LireLigneSou(CLecteurLignes& lecteur, std::string& ligne, std::string& erreur, const char* messageFin) {
    switch (lecteur.Lire(ligne)) {
    case CLecteurLignes::Ligne: return Lecture::Ok;
    case CLecteurLignes::TropLongue: erreur = lecteur.MessageTropLongue(); return Lecture::Erreur;
    case CLecteurLignes::Fin: break;
    }
    if (!messageFin) return Lecture::Fin;
    erreur = Message(messageFin);
    return Lecture::Erreur;
}

constexpr const char* kErreurLectureSou = "Erreur de lecture dans un fichier xxx_xx.sou";

// Copies the next n lines; a part that ends inside a block is a read error.
bool CopierLignes(CLecteurLignes& lecteur, FILE* sortie, long long n, std::string& ligne, std::string& erreur) {
    for (long long i = 0; i < n; ++i) {
        if (LireLigneSou(lecteur, ligne, erreur, kErreurLectureSou) != Lecture::Ok) return false;
        Ecrire(sortie, ligne);
    }
    return true;
}

}  // namespace

int ConsoliderSou(const std::string& base, int& nbBandes, std::string& analyse, std::string& erreur) {
    nbBandes = 0;
    analyse.clear();
    CFichierTemporaire tmp{base + ".tmp"}, edt{base + "_EDT.tmp"};
    Fichier sortieTmp = Ouvrir(tmp.chemin, "wb");
    if (!sortieTmp) { erreur = "Erreur d'ouverture du fichier temporaire"; return -1; }
    Fichier sortieEdt = Ouvrir(edt.chemin, "wb");
    if (!sortieEdt) { erreur = "Erreur d'ouverture du fichier temporaire contenant les EDT"; return -1; }

    // Gather the renumbered source blocks and the decay records of every part.
    std::string ligne, titre;
    int total = 0, g = 0, N = 0, B = 0, partiesLues = 0;
    std::string W;
    for (int k = 1;; ++k) {
        const std::string chemin = CheminFichierPartie(base, k, ".sou");
        Fichier partie = Ouvrir(chemin, "rb");
        if (!partie) break;
        CLecteurLignes lecteur(partie.get(), chemin);
        const Lecture l1 = LireLigneSou(lecteur, ligne, erreur, nullptr);
        if (l1 == Lecture::Erreur) return -1;
        if (l1 == Lecture::Fin) continue;  // an empty part holds nothing to merge
        if (partiesLues > 0 && ligne != titre) { erreur = Message("Fichiers .sou : ligne 1 différente"); return -1; }
        if (partiesLues == 0) { titre = ligne; Ecrire(sortieTmp.get(), ligne); }

        if (LireLigneSou(lecteur, ligne, erreur, kErreurLectureSou) != Lecture::Ok) return -1;
        int S = 0, n = 0, b = 0;
        char mot[16] = "";
        const int lus = std::sscanf(ligne.c_str(), "%d %d %d %15s", &S, &n, &b, mot);
        if (lus < 3 || S < 0 || n < 0 || b < 1 || (partiesLues > 0 && (n != N || b != B))) {
            erreur = Message("Fichiers .sou : ligne 2 différente");
            return -1;
        }
        if (partiesLues > 0 && W != mot) { erreur = Message("Ligne 2 différente"); return -1; }
        if (partiesLues == 0) {
            N = n;
            B = b;
            W = mot;
            std::fprintf(sortieTmp.get(), "%d %d %d %s\n", 0, N, B, W.c_str());
        }
        total += S;
        ++partiesLues;

        for (int s = 0; s < S; ++s) {
            ++g;
            for (int bande = 1; bande <= B; ++bande) {
                int i = 0, j = 0;
                float v = 0;
                if (LireLigneSou(lecteur, ligne, erreur, kErreurLectureSou) != Lecture::Ok) return -1;
                if (std::sscanf(ligne.c_str(), "%d %d %f", &i, &j, &v) != 3) { erreur = Message(kErreurLectureSou); return -1; }
                std::fprintf(sortieTmp.get(), "%d %d %f\n", g, bande, v);
                if (!CopierLignes(lecteur, sortieTmp.get(), N, ligne, erreur)) return -1;
            }
            if (W == "oct") {
                int i = 0, j = 0;
                if (LireLigneSou(lecteur, ligne, erreur, kErreurLectureSou) != Lecture::Ok) return -1;
                if (std::sscanf(ligne.c_str(), "%d %d", &i, &j) != 2) { erreur = Message(kErreurLectureSou); return -1; }
                std::fprintf(sortieTmp.get(), "%d %d\n", g, B + 1);
                if (!CopierLignes(lecteur, sortieTmp.get(), N, ligne, erreur)) return -1;
            }
        }
        for (;;) {
            const Lecture r = LireLigneSou(lecteur, ligne, erreur, nullptr);
            if (r == Lecture::Erreur) return -1;
            if (r == Lecture::Fin) break;
            Ecrire(sortieEdt.get(), ligne);
        }
    }
    sortieTmp.reset();
    sortieEdt.reset();
    if (partiesLues == 0) { erreur = Message("Aucun fichier .sou trouvé"); return -1; }

    Fichier lectureTmp = Ouvrir(tmp.chemin, "rb");
    if (!lectureTmp) { erreur = "Erreur d'ouverture du fichier temporaire"; return -1; }
    Fichier lectureEdt = Ouvrir(edt.chemin, "rb");
    if (!lectureEdt) { erreur = "Erreur d'ouverture du fichier temporaire contenant les EDT"; return -1; }
    Fichier sortie = Ouvrir(base + ".sou", "wb");
    if (!sortie) { erreur = Message("Erreur d'ouverture du fichier combiné"); return -1; }

    // Title, line 2 with the total source count, then every source block.
    CLecteurLignes lecteurTmp(lectureTmp.get(), tmp.chemin);
    if (LireLigneSou(lecteurTmp, ligne, erreur, kErreurLectureSou) != Lecture::Ok) return -1;
    Ecrire(sortie.get(), ligne);
    if (LireLigneSou(lecteurTmp, ligne, erreur, kErreurLectureSou) != Lecture::Ok) return -1;
    std::fprintf(sortie.get(), "%d %d %d %s\n", total, N, B, W.c_str());
    for (;;) {
        const Lecture r = LireLigneSou(lecteurTmp, ligne, erreur, nullptr);
        if (r == Lecture::Erreur) return -1;
        if (r == Lecture::Fin) break;
        Ecrire(sortie.get(), ligne);
    }

    // Decay records, renumbered in the order the parts and their sources came.
    CLecteurLignes lecteurEdt(lectureEdt.get(), edt.chemin);
    const Lecture premiere = LireLigneSou(lecteurEdt, ligne, erreur, nullptr);
    if (premiere == Lecture::Erreur) return -1;
    if (premiere == Lecture::Ok) {
        if (total == 0) { erreur = Message("Aucun fichier .sou trouvé"); return -1; }
        const long long nbEnregistrements = static_cast<long long>(total) * B * N;
        for (long long e = 0; e < nbEnregistrements; ++e) {
            int s = 0, b = 0, c = 0;
            if (e > 0 && LireLigneSou(lecteurEdt, ligne, erreur, kErreurLectureSou) != Lecture::Ok) return -1;
            if (std::sscanf(ligne.c_str(), "%d %d %d", &s, &b, &c) != 3) { erreur = Message(kErreurLectureSou); return -1; }
            std::fprintf(sortie.get(), "%lld %d %d \n", e / (static_cast<long long>(B) * N) + 1, b, c);
            if (!CopierLignes(lecteurEdt, sortie.get(), 2, ligne, erreur)) return -1;
            float t = 0;
            if (LireLigneSou(lecteurEdt, ligne, erreur, kErreurLectureSou) != Lecture::Ok) return -1;
            if (std::sscanf(ligne.c_str(), "%f", &t) != 1) { erreur = Message(kErreurLectureSou); return -1; }
            std::fprintf(sortie.get(), "%.3f\n", t);
        }
    }
    nbBandes = B;
    analyse = W;
    return 1;
}
