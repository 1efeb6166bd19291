/*
 * Reads a text result file of acoustic levels into one table per receiver cell, then combines that
 * table with the levels the cells hold. LireCartographie walks the file through CFichierCarte,
 * checking the header against the project before it takes values. CombinerCartographies needs a
 * table of exactly the project's dimensions, computes the per-source values first and the totals
 * second, and passes each result through Stocker, which refuses what a float cannot hold. Both
 * work in a local object and move it to the caller's only at the end, and neither changes the
 * project.
 */
#include "calculation/CartographieImportee.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Appli.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"

namespace {

// Lines and header words longer than this are not those of a result file.
constexpr size_t kTailleTexteMax = 511;

// The file with its size at opening as the end offset; closed on every way out.
class CFichierCarte {
public:
    // Binary mode keeps ftell a byte offset and leaves "\r" visible to FinDeLigne. A failing ftell
    // gives -1, which the max turns into an end offset of 0.
    explicit CFichierCarte(const std::string& chemin) : m_Fichier(std::fopen(chemin.c_str(), "rb")) {
        if (!m_Fichier) return;
        if (std::fseek(m_Fichier, 0, SEEK_END) == 0) m_Fin = std::max(std::ftell(m_Fichier), 0L);
        std::rewind(m_Fichier);
    }
    ~CFichierCarte() {
        if (m_Fichier) std::fclose(m_Fichier);
    }
    CFichierCarte(const CFichierCarte&) = delete;
    CFichierCarte& operator=(const CFichierCarte&) = delete;

    bool Ouvert() const { return m_Fichier != nullptr; }
    // The next line; false when it is missing or too long.
    bool Ligne(std::string& ligne) {
        // The size test sets the limit: a line of 511 characters passes, one of 512 is refused.
        return LireLigne(ligne, m_Fichier, m_Fin, kTailleTexteMax + 1) == 1 && ligne.size() <= kTailleTexteMax;
    }
    // The next blank-separated word; false at the end of the file or for a word too long.
    bool Mot(std::string& mot) {
        mot.clear();
        int c;
        // Line ends count as blanks here, so the header words may be spread over several lines.
        while ((c = std::getc(m_Fichier)) != EOF && std::isspace(c)) {
        }
        while (c != EOF && !std::isspace(c)) {
            if (mot.size() == kTailleTexteMax) return false;
            mot.push_back(static_cast<char>(c));
            c = std::getc(m_Fichier);
        }
        // The blank that ends the word goes back to the stream: FinDeLigne must still find the
        // line end after the last header word, or it would eat the first character of the next
        // line.
        if (c != EOF) std::ungetc(c, m_Fichier);
        return !mot.empty();
    }
    // Moves past the end of the line that holds the last word ("\n" or "\r\n"); false at the end
    // of the file.
    bool FinDeLigne() {
        const int c = std::getc(m_Fichier);
        if (c == EOF) return false;
        if (c == '\r') {
            const int suivant = std::getc(m_Fichier);
            // After a lone "\r" the character read ahead belongs to the next line and is given
            // back.
            if (suivant != '\n' && suivant != EOF) std::ungetc(suivant, m_Fichier);
        }
        return true;
    }

private:
    FILE* m_Fichier = nullptr;
    long long m_Fin = 0;
};

// The match is case-sensitive. compare(0, 3, ...) accepts a word shorter than three letters and
// simply finds it different; an analysis of another type admits no word.
bool MotAnalyseCartographieAdmis(const CProjet& projet, const std::string& mot) {
    if (projet.GetTypeAnalyse() == ANALYSE_OCTAVE) return mot == "oct" || mot == "octave";
    if (projet.GetTypeAnalyse() == ANALYSE_CAS) return mot == "non" || mot.compare(0, 3, "cas") == 0;
    return false;
}

// strtoll stops at the first character that is no digit, so "12.0" matches an expected 12.
bool MotEntier(const std::string& mot, int attendu) { return std::strtoll(mot.c_str(), nullptr, 10) == attendu; }

// The level a value line begins with: a finite number a cell can hold.
bool LireNiveauLigne(const std::string& ligne, float& niveau) {
    const char* debut = ligne.c_str();
    char* fin = nullptr;
    const double valeur = std::strtod(debut, &fin);
    // fin == debut means that no number was found. What follows the number is ignored, so "63.5
    // dB" gives 63.5. The range is tested before the cast because converting a double beyond
    // FLT_MAX, such as 1e39, to float is undefined.
    if (fin == debut || !std::isfinite(valeur) || std::fabs(valeur) > FLT_MAX) return false;
    niveau = static_cast<float>(valeur);
    return true;
}

// Decibels cannot be added directly, so sums go through relative energy: 60 dB gives 1e6 and 0 dB
// gives 1, not 0. Niveau is the inverse, and yields -infinity for an energy of 0.
double Energie(double niveau) { return std::pow(10.0, niveau / 10.0); }
double Niveau(double energie) { return 10.0 * std::log10(energie); }

// Stores a computed value: false when it is not a finite number a cell can hold.
bool Stocker(double valeur, float& cible) {
    // Catches the infinities and NaN that a logarithm of 0 or a division by 0 leaves in the
    // formulas of CombinerCartographies, which therefore don't test their operands.
    if (!std::isfinite(valeur) || std::fabs(valeur) > FLT_MAX) return false;
    cible = static_cast<float>(valeur);
    return true;
}

}  // namespace

int NbLignesCartographie(const CProjet& projet) {
    return projet.GetNbCas() + (projet.GetTypeAnalyse() == ANALYSE_OCTAVE ? 1 : 0);
}

int LireCartographie(const CProjet& projet, const std::string& chemin, CartographieImportee& carte) {
    carte.clear();
    const int nbSources = projet.GetNbSourcesAcoustiques();
    const int nbCellules = projet.GetNbCellulesAcoustiques();
    const int nbLignes = NbLignesCartographie(projet);
    CFichierCarte fichier(chemin);
    if (!fichier.Ouvert()) return -1;

    // Title line, then the four header words and the end of their line.
    std::string texte;
    if (!fichier.Ligne(texte)) return -1;
    if (!fichier.Mot(texte) || !MotEntier(texte, nbSources)) return -1;
    if (!fichier.Mot(texte) || !MotEntier(texte, nbCellules)) return -1;
    if (!fichier.Mot(texte) || !MotEntier(texte, projet.GetNbCas())) return -1;
    if (!fichier.Mot(texte) || !MotAnalyseCartographieAdmis(projet, texte)) return -1;
    if (!fichier.FinDeLigne()) return -1;

    // Per source and row: the block's header line, then one value line per cell.
    CartographieImportee lue(static_cast<size_t>(nbCellules));
    for (std::vector<float>& valeurs : lue) valeurs.reserve(static_cast<size_t>(nbSources) * nbLignes);
    // The file runs by source, row, then cell, while the table is held by cell. Appending one
    // value to each cell per block puts (s, j) at s * nbLignes + j: with 9 rows, source 1 and row
    // 2 land at index 11.
    for (int s = 0; s < nbSources; ++s)
        for (int j = 0; j < nbLignes; ++j) {
            // The block's header line is read only to step over it; its text is not checked.
            if (!fichier.Ligne(texte)) return -1;
            for (std::vector<float>& valeurs : lue) {
                float niveau = 0;
                if (!fichier.Ligne(texte) || !LireNiveauLigne(texte, niveau)) return -1;
                valeurs.push_back(niveau);
            }
        }
    carte = std::move(lue);
    return 1;
}

int CombinerCartographies(const CProjet& projet, const CartographieImportee& carte, OperationCartographie operation,
                          SCartographieCombinee& resultat, const char*& cleMessage) {
    cleMessage = nullptr;
    const int nbSources = projet.GetNbSourcesAcoustiques();
    const int nbCellules = projet.GetNbCellulesAcoustiques();
    const int nbLignes = NbLignesCartographie(projet);
    const size_t taille = static_cast<size_t>(nbSources) * static_cast<size_t>(nbLignes);
    // The loops below index the table without bounds checks, so every dimension is verified first.
    if (carte.size() != static_cast<size_t>(nbCellules)) return -1;
    for (const std::vector<float>& valeurs : carte)
        if (valeurs.size() != taille) return -1;

    // A relative difference to an imported 0 has no value: the whole combination fails at once.
    if (operation == OperationCartographie::EcartRelatif)
        for (const std::vector<float>& valeurs : carte)
            for (float imp : valeurs)
                if (imp == 0.0f) return -1;

    SCartographieCombinee combinee;
    combinee.Niveaux.assign(static_cast<size_t>(nbCellules), std::vector<float>(taille));
    combinee.Totaux.assign(static_cast<size_t>(nbCellules), std::vector<float>(static_cast<size_t>(nbLignes)));

    // The per-source values.
    const char* clePerSource = operation == OperationCartographie::Ajouter ? "MSG_ERR_478" : nullptr;
    for (int k = 0; k < nbCellules; ++k) {
        const CCelluleAcoustique* cellule = projet.GetCelluleAcoustique(k);
        for (size_t i = 0; i < taille; ++i) {
            // A missing cell counts as 0 dB, which is an energy of 1 in a sum and not silence.
            const double cur = cellule ? cellule->GetNiveau(static_cast<int>(i)) : 0.0;
            const double imp = carte[static_cast<size_t>(k)][i];
            double valeur = imp;
            switch (operation) {
            // An energy sum: 60 dB and 60 dB give about 63 dB. The difference below is a plain
            // subtraction of decibels, and the relative one is a ratio: 66 against 60 gives 0.1.
            case OperationCartographie::Ajouter: valeur = Niveau(Energie(cur) + Energie(imp)); break;
            case OperationCartographie::Soustraire: valeur = cur - imp; break;
            case OperationCartographie::EcartRelatif: valeur = (cur - imp) / imp; break;
            case OperationCartographie::Remplacer: break;
            }
            if (!Stocker(valeur, combinee.Niveaux[static_cast<size_t>(k)][i])) {
                cleMessage = clePerSource;
                return -1;
            }
        }
    }

    // The totals of each row over the sources.
    const char* cleTotaux = "MSG_ERR_482";
    // The key set before the switch is the one Remplacer keeps.
    switch (operation) {
    case OperationCartographie::Ajouter: cleTotaux = "MSG_ERR_479"; break;
    case OperationCartographie::Soustraire: cleTotaux = "MSG_ERR_480"; break;
    case OperationCartographie::EcartRelatif: cleTotaux = "MSG_ERR_481"; break;
    case OperationCartographie::Remplacer: break;
    }
    for (int k = 0; k < nbCellules; ++k) {
        const CCelluleAcoustique* cellule = projet.GetCelluleAcoustique(k);
        for (int j = 0; j < nbLignes; ++j) {
            double sommeCur = 0, sommeImp = 0;
            for (int s = 0; s < nbSources; ++s) {
                const int i = s * nbLignes + j;
                // Totals start again from the original levels, not from combinee.Niveaux: a
                // difference of levels is no level and cannot be summed as energy. Without sources
                // both sums stay 0, their logarithm is not finite, and Stocker refuses the total.
                sommeCur += Energie(cellule ? cellule->GetNiveau(i) : 0.0);
                sommeImp += Energie(carte[static_cast<size_t>(k)][static_cast<size_t>(i)]);
            }
            double total = 0;
            switch (operation) {
            case OperationCartographie::Ajouter: total = Niveau(sommeCur + sommeImp); break;
            // The difference of the two totals: two sources at 60 dB against two at 50 dB give 63
            // - 53 = 10.
            case OperationCartographie::Soustraire: total = Niveau(sommeCur) - Niveau(sommeImp); break;
            case OperationCartographie::EcartRelatif:
                // The factor 10 of the decibel cancels out, so this is the relative difference of
                // the total levels: sums of 1e6 and 1e5 give (6 - 5) / 5 = 0.2. An imported total
                // of 0 dB divides by 0 and is refused by Stocker.
                total = (std::log10(sommeCur) - std::log10(sommeImp)) / std::log10(sommeImp);
                break;
            case OperationCartographie::Remplacer: total = Niveau(sommeImp); break;
            }
            if (!Stocker(total, combinee.Totaux[static_cast<size_t>(k)][static_cast<size_t>(j)])) {
                cleMessage = cleTotaux;
                return -1;
            }
        }
    }
    resultat = std::move(combinee);
    return 1;
}

NatureCartographie NatureApresOperation(OperationCartographie operation) {
    switch (operation) {
    case OperationCartographie::Ajouter: return CARTO_SOMME;
    case OperationCartographie::Soustraire: return CARTO_DIFFERENCE;
    case OperationCartographie::EcartRelatif: return CARTO_DIFFERENCE_RELATIVE;
    case OperationCartographie::Remplacer: break;
    }
    return CARTO_IMPORTEE;
}
