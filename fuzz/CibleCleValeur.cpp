/*
 * Feeds the input, as one file, to the key-value table and then to the calculation parameters
 * reader, checking no returned value.
 */
#include <string>

#include "Cibles.h"
#include "Commun.h"
#include "platform/CFichierCleValeur.h"
#include "platform/ParametresCalcul.h"

namespace fuzz {

void CleValeur(const uint8_t* donnees, size_t taille) {
    DossierVide();
    const std::string chemin = EcrireFichier("textes.txt", donnees, taille);
    {
        CFichierCleValeur table;
        table.Charger(chemin);
        // A second load of the same file: every key a duplicate.
        table.Charger(chemin);
        std::string texte;
        double valeur = 0;
        // The same two variables serve every key, so a lookup may start with an earlier one's
        // values.
        for (const char* cle : {"A", "MSG_CONFIRMATION", "SEUIL_CALCUL_TR", ""}) {
            table.LireChaine(cle, texte);
            table.LireReel(cle, valeur);
        }
    }
    CParametresCalcul::Lire(chemin);
}

}  // namespace fuzz
