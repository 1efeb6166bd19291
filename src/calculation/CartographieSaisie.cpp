#include "calculation/CartographieSaisie.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/CFichierAtomique.h"

namespace {

// The longest number the reader takes; anything longer is not a number of this file.
constexpr size_t kTailleMotMax = 128;

// The blank-separated words of the next line (its "\r\n" or "\n" end consumed), at most maxMots
// of them; false at the end of the file. A line with more words, or a word too long, gives
// maxMots + 1 words so that it is told apart from a right one without holding all of it.
bool LireLigne(FILE* fichier, size_t maxMots, std::vector<std::string>& mots) {
    mots.clear();
    int c = std::getc(fichier);
    if (c == EOF) return false;
    std::string mot;
    auto finirMot = [&] {
        if (!mot.empty() && mots.size() <= maxMots) mots.push_back(mot);
        mot.clear();
    };
    for (; c != EOF && c != '\n'; c = std::getc(fichier)) {
        if (std::isspace(c)) {
            finirMot();
        } else if (mot.size() == kTailleMotMax) {
            mots.resize(maxMots + 1);   // no number of this file
        } else {
            mot.push_back(static_cast<char>(c));
        }
    }
    finirMot();
    return true;
}

bool LireEntier(const std::string& mot, int& valeur) {
    char* fin = nullptr;
    errno = 0;
    const long v = std::strtol(mot.c_str(), &fin, 10);
    if (mot.empty() || *fin != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    valeur = static_cast<int>(v);
    return true;
}

// A level the cells can hold: a finite number within the range of a float.
bool LireNiveau(const std::string& mot, float& valeur) {
    char* fin = nullptr;
    const double v = std::strtod(mot.c_str(), &fin);
    if (mot.empty() || *fin != '\0' || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
    valeur = static_cast<float>(v);
    return true;
}

void EcrireNiveauxSaisis(const CProjet& projet, FILE* fichier) {
    const int n = projet.GetNbCas();
    std::fprintf(fichier, "%d\t%d\n", n, projet.GetNbCellulesAcoustiques());
    for (int c = 0; c < projet.GetNbCellulesAcoustiques(); ++c) {
        const CCelluleAcoustique* cellule = projet.GetCelluleAcoustique(c);
        for (int j = 0; j < n; ++j)
            std::fprintf(fichier, "%lf\t",
                         static_cast<double>(cellule ? cellule->GetNiveauSaisi(j) : CCelluleAcoustique::kNiveauNonSaisi));
        std::fprintf(fichier, "\n");
    }
}

}  // namespace

int EcrireCartographieSaisie(const CProjet& projet, const std::string& chemin) {
    CFichierAtomique fichier;
    FILE* f = fichier.Ouvrir(chemin);
    if (!f) return -1;
    EcrireNiveauxSaisis(projet, f);
    return fichier.Valider() ? 1 : -1;
}

int LireCartographieSaisie(CProjet& projet, const std::string& chemin, int* ligneErreur) {
    if (ligneErreur) *ligneErreur = 0;
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) return -1;

    // Every value is read before any cell is changed: a short or damaged file changes nothing.
    // The file is read line by line, so that a line of another length is refused rather than
    // shifting every cell after it.
    const int n = projet.GetNbCas();
    const int nbCellules = projet.GetNbCellulesAcoustiques();
    const size_t parLigne = n > 0 ? static_cast<size_t>(n) : 0;
    std::vector<std::string> mots;
    int nbBandesLu = 0, nbCellulesLu = 0;
    bool lu = LireLigne(fichier, 2, mots) && mots.size() == 2 && LireEntier(mots[0], nbBandesLu) &&
              LireEntier(mots[1], nbCellulesLu) && nbBandesLu == n && nbCellulesLu == nbCellules;
    // The line at fault, when the fault is a line's rather than the counts' or a short file's.
    int erreur = 0;
    std::vector<float> niveaux;
    if (lu) {
        niveaux.resize(parLigne * static_cast<size_t>(nbCellules));
        auto niveau = niveaux.begin();
        int ligne = 1;
        for (int c = 0; c < nbCellules && lu; ++c) {
            ++ligne;
            if (!LireLigne(fichier, parLigne, mots)) {
                lu = false;   // fewer lines than cells
                break;
            }
            lu = mots.size() == parLigne;
            for (size_t j = 0; lu && j < parLigne; ++j) lu = LireNiveau(mots[j], *niveau++);
            if (!lu) erreur = ligne;
        }
        // Blank lines may end the file; nothing else may follow the last cell.
        while (lu && LireLigne(fichier, 0, mots)) {
            ++ligne;
            if (!mots.empty()) {
                lu = false;
                erreur = ligne;
            }
        }
    }
    std::fclose(fichier);
    if (!lu) {
        if (ligneErreur) *ligneErreur = erreur;
        return -1;
    }

    // A cell that never held results has no entered places yet: give it those the result readers
    // give (with the dB(A) place in octave analysis).
    const int m = n + (projet.GetTypeAnalyse() == ANALYSE_OCTAVE ? 1 : 0);
    size_t i = 0;
    for (int c = 0; c < nbCellules; ++c) {
        CCelluleAcoustique* cellule = projet.GetCelluleAcoustique(c);
        if (cellule && cellule->GetNbNiveauxSaisis() < m) cellule->DimensionnerNiveauxSaisis(m);
        for (int j = 0; j < n; ++j, ++i)
            if (cellule) cellule->SetNiveauSaisi(j, niveaux[i]);
    }
    return 1;
}
