#include "Cibles.h"

namespace fuzz {

std::span<const SCible> Cibles() {
    static constexpr SCible kCibles[] = {
        {"projet", Projet},
        {"groupe", Groupe},
        {"entree_moteur", EntreeMoteur},
        {"moteur", Moteur},
        {"cle_valeur", CleValeur},
        {"formateur", Formateur},
        {"fusion", Fusion},
        {"etat_gestionnaire", EtatGestionnaire},
        {"file_gestionnaire", FileGestionnaire},
        {"resultats", Resultats},
        {"base_reference", BaseReference},
    };
    return kCibles;
}

}  // namespace fuzz
