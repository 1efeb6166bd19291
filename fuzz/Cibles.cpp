/*
 * Holds the table that ties each target's name to the body that runs it, and hands it out as a
 * read-only view. A caller can walk the table or look for a name without knowing the functions
 * themselves.
 */
#include "Cibles.h"

namespace fuzz {

std::span<const SCible> Cibles() {
    // Static because the returned span only refers to the table, which must outlive the call. A
    // new target needs its line here to be found by name.
    static constexpr SCible kCibles[] = {
        {"projet", Projet},
        {"projet_aller_retour", ProjetAllerRetour},
        {"projet_edition", ProjetEdition},
        {"groupe", Groupe},
        {"groupe_integration", GroupeIntegration},
        {"entree_moteur", EntreeMoteur},
        {"moteur", Moteur},
        {"entree_eclairage", EntreeEclairage},
        {"cle_valeur", CleValeur},
        {"formateur", Formateur},
        {"fusion", Fusion},
        {"etat_gestionnaire", EtatGestionnaire},
        {"file_gestionnaire", FileGestionnaire},
        {"plan_changement", PlanChangement},
        {"resultats", Resultats},
        {"base_reference", BaseReference},
        {"cartographie_saisie", CartographieSaisie},
        {"cartographie_importee", CartographieImportee},
        {"residus", Residus},
        {"courbe_photometrique", CourbePhotometrique},
        {"contour", Contour},
        {"palette", Palette},
        {"rapport_rtf", RapportRtf},
        {"materiau_optique", MateriauOptique},
        {"luminaire", Luminaire},
        {"villes", Villes},
        {"resultats_eclairage", ResultatsEclairage},
        {"resultats_eclairage_naturel", ResultatsEclairageNaturel},
    };
    return kCibles;
}

}  // namespace fuzz
