/*
 * Cuts a line into key and value without copying: the results are views into the caller's
 * characters, which must outlive them.
 */
#include "platform/LigneCleValeur.h"

#include "platform/Caracteres.h"

namespace {

std::string_view SansBlancsEnTete(std::string_view texte) {
    size_t i = 0;
    while (i < texte.size() && EstEspaceOuTabulation(texte[i])) ++i;
    return texte.substr(i);
}

}  // namespace

SLigneCleValeur DecouperLigneCleValeur(std::string_view ligne) {
    SLigneCleValeur lue;
    lue.Texte = SansBlancsEnTete(ligne);
    if (lue.Texte.empty() || lue.Texte[0] == '!' || lue.Texte[0] == '#') {
        lue.Commentaire = true;
        return lue;
    }
    size_t finCle = 0;
    while (finCle < lue.Texte.size() && !EstEspaceOuTabulation(lue.Texte[finCle]) && lue.Texte[finCle] != '=') ++finCle;
    lue.Cle = lue.Texte.substr(0, finCle);
    // When the key runs to the line's end, finCle equals the size and substr gives an empty view.
    // For "A B = 3" the rest is "B = 3", so Egal stays false and Valeur empty.
    const std::string_view suite = SansBlancsEnTete(lue.Texte.substr(finCle));
    lue.Egal = !suite.empty() && suite[0] == '=';
    if (lue.Egal) lue.Valeur = SansBlancsEnTete(suite.substr(1));
    return lue;
}

std::string_view MotEnTete(std::string_view valeur) {
    // With "12 ! note" this stops at the blank and gives "12".
    size_t fin = 0;
    while (fin < valeur.size() && !EstEspaceOuTabulation(valeur[fin]) && valeur[fin] != '!' && valeur[fin] != '#') ++fin;
    return valeur.substr(0, fin);
}
