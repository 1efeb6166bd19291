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

// The next blank-separated word of the file; false at the end of the file or for a word too long.
bool LireMot(FILE* fichier, std::string& mot) {
    mot.clear();
    int c;
    while ((c = std::getc(fichier)) != EOF && std::isspace(c)) {
    }
    while (c != EOF && !std::isspace(c)) {
        if (mot.size() == kTailleMotMax) return false;
        mot.push_back(static_cast<char>(c));
        c = std::getc(fichier);
    }
    return !mot.empty();
}

bool LireEntier(FILE* fichier, int& valeur) {
    std::string mot;
    if (!LireMot(fichier, mot)) return false;
    char* fin = nullptr;
    errno = 0;
    const long v = std::strtol(mot.c_str(), &fin, 10);
    if (*fin != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    valeur = static_cast<int>(v);
    return true;
}

// A level the cells can hold: a finite number within the range of a float.
bool LireNiveau(FILE* fichier, float& valeur) {
    std::string mot;
    if (!LireMot(fichier, mot)) return false;
    char* fin = nullptr;
    const double v = std::strtod(mot.c_str(), &fin);
    if (*fin != '\0' || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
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

int LireCartographieSaisie(CProjet& projet, const std::string& chemin) {
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) return -1;

    // Every value is read before any cell is changed: a short or damaged file changes nothing.
    const int n = projet.GetNbCas();
    const int nbCellules = projet.GetNbCellulesAcoustiques();
    int nbBandesLu = 0, nbCellulesLu = 0;
    bool lu = LireEntier(fichier, nbBandesLu) && LireEntier(fichier, nbCellulesLu) && nbBandesLu == n &&
              nbCellulesLu == nbCellules;
    std::vector<float> niveaux;
    if (lu) {
        niveaux.resize(static_cast<size_t>(n) * static_cast<size_t>(nbCellules));
        for (float& niveau : niveaux)
            if (!(lu = LireNiveau(fichier, niveau))) break;
    }
    std::fclose(fichier);
    if (!lu) return -1;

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
