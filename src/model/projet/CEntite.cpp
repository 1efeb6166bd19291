/*
 * Splits entity names into kind and number, builds them back, and numbers entities from one table
 * of counters indexed by project, then kind. Fresh and adopted numbers go through the same
 * counter, so a fresh number exceeds those given in its row and kind since the last reset. A reset
 * leaves the entities' own numbers alone, so numbers drawn afterwards can repeat ones still held.
 */
#include "model/projet/CEntite.h"

#include <climits>

namespace {

// Process-wide, like the program: single-threaded, read and written on the message-loop thread.
int CompteursEntites[kNbIndexProjets][kNbTypesEntites] = {};

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }

bool IndexValides(int indexProjet, int type) {
    return indexProjet >= 0 && indexProjet < kNbIndexProjets && type >= 0 && type < kNbTypesEntites;
}

}  // namespace

TypeEntite TypeDepuisCode(std::string_view code) {
    for (int i = 0; i < kNbTypesEntites; ++i) {
        if (code == TableTypesEntites[i]) {
            if (i != TYPE_INCONNU) return static_cast<TypeEntite>(i);
            break;
        }
    }
    // The DN cases also answer to "sti".
    return code == "sti" ? TYPE_CALCUL_DN : TYPE_INCONNU;
}

void DecomposerNom(std::string_view nom, std::string& code, int& numero) {
    size_t i = 0;
    while (i < nom.size() && !EstChiffre(nom[i])) ++i;
    // For "plsr3", i stops at 4: the code is "plsr" and the loop below reads 3.
    code.assign(nom.substr(0, i));

    // Only the leading digits count; a number past INT_MAX is held there.
    long long valeur = 0;
    for (; i < nom.size() && EstChiffre(nom[i]); ++i) {
        valeur = valeur * 10 + (nom[i] - '0');
        // Testing after each digit keeps valeur small enough that the next multiplication by ten
        // cannot overflow.
        if (valeur > INT_MAX) {
            valeur = INT_MAX;
            break;
        }
    }
    numero = static_cast<int>(valeur);
}

std::string CEntite::GetNom() const { return GetCodeType() + std::to_string(m_Numero); }

const char* CEntite::GetCodeType() const {
    const int type = GetTypeEntite();
    return TableTypesEntites[type < kNbTypesEntites ? type : TYPE_INCONNU];
}

void RemettreCompteursAZero(int indexProjet) {
    if (indexProjet < 0 || indexProjet >= kNbIndexProjets) return;
    for (int& compteur : CompteursEntites[indexProjet]) compteur = 0;
}

void NumeroterEntite(CEntite& entite, int indexProjet) {
    const int type = entite.GetTypeEntite();
    if (entite.GetNumeroEntite() != 0 || !IndexValides(indexProjet, type)) return;
    int& compteur = CompteursEntites[indexProjet][type];
    // Incrementing past INT_MAX would be signed overflow, which is undefined.
    if (compteur == INT_MAX) return;
    entite.SetNumeroEntite(++compteur);
}

void AdopterNumero(CEntite& entite, int numero, int indexProjet) {
    const int type = entite.GetTypeEntite();
    if (!IndexValides(indexProjet, type)) return;
    entite.SetNumeroEntite(numero);
    int& compteur = CompteursEntites[indexProjet][type];
    // With the counter at 5, adopting 12 makes the next fresh number 13, while adopting 3 leaves
    // it at 6.
    if (compteur < numero) compteur = numero;
}

int CompteurEntites(int indexProjet, TypeEntite type) {
    return IndexValides(indexProjet, type) ? CompteursEntites[indexProjet][type] : 0;
}
