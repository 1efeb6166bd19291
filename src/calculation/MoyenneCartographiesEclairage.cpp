/*
 * Averages the lighting maps of several projects inside the grids of the current one.
 * MoyennerCartographiesEclairage copies the state it may change, reads the files of each set in
 * turn so that the grids hold running sums, then divides them by the number of sets. Natural light
 * takes an extra pass first, because a daylight factor must be computed while the sky grids and
 * the exterior illuminance of its own set are in the model. A file or a factor that fails sends
 * control through the copy, which restores the model before -1 is returned.
 */
#include "calculation/MoyenneCartographiesEclairage.h"

#include <memory>

#include "calculation/MoyenneEclairements.h"
#include "calculation/NomsCalcul.h"
#include "calculation/ParcoursEclairage.h"
#include "calculation/ResultatsEclairage.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CPlan.h"
#include "model/projet/CProjet.h"

namespace {

// The grids each place of the kind's walk reads into: the artificial one, or the three natural
// components and, on a work plane, the daylight factor.
std::vector<int> ComposantesMoyenne(const PlaceEclairage& place, bool naturel) {
    if (!naturel) return {kGrilleArtificielle};
    if (place.Cellule) return {RESULTAT_CIEL, RESULTAT_SOLEIL_DIRECT, RESULTAT_SOLEIL_INDIRECT,
                               RESULTAT_FACTEUR_LUMIERE_JOUR};
    return {RESULTAT_CIEL, RESULTAT_SOLEIL_DIRECT, RESULTAT_SOLEIL_INDIRECT};
}

ParcoursEclairage ParcoursMoyenne(const CProjet& projet, bool naturel) {
    return naturel ? ParcourirEclairageNaturel(projet) : ParcourirEclairageArtificiel(projet);
}

// What an averaging may change, copied before it starts, so that a failure puts it back: the
// grids, the map kind and the exterior sky illuminance.
class CEtatMoyenne {
public:
    CEtatMoyenne(CProjet& projet, bool naturel)
        : m_Projet(projet),
          m_Parcours(ParcoursMoyenne(projet, naturel)),
          m_Nature(projet.GetNatureCartographie()),
          m_Exterieur(projet.GetEclairementExterieurCiel()) {
        // The copies point into m_Parcours, so that list must stay as built for as long as
        // Restaurer may run.
        for (const PlaceEclairage& place : m_Parcours)
            for (const int c : ComposantesMoyenne(place, naturel)) {
                const CNiveauxEclairage* grille = place.Grille(c);
                // A place without a grid is recorded with null, so Restaurer hands null back to it
                // instead of leaving a grid it has gained since.
                m_Grilles.push_back({&place, c, grille ? std::make_unique<CNiveauxEclairage>(*grille) : nullptr});
            }
    }
    // Serves once: the copies are moved out into the model, so a second call would attach null
    // everywhere.
    void Restaurer() {
        for (SCopie& copie : m_Grilles) copie.Place->AttacherGrille(std::move(copie.Grille), copie.Composante);
        m_Projet.SetNatureCartographie(m_Nature);
        m_Projet.SetEclairementExterieurCiel(m_Exterieur);
    }

private:
    struct SCopie {
        const PlaceEclairage* Place;
        int Composante;
        std::unique_ptr<CNiveauxEclairage> Grille;
    };
    CProjet& m_Projet;
    ParcoursEclairage m_Parcours;
    std::vector<SCopie> m_Grilles;
    NatureCartographie m_Nature;
    double m_Exterieur;
};

// Runs a reader on a result file of the project; false with MSG_ERR_591 and the path when it fails.
template <class Lecture>
bool LireFichierMoyenne(const std::string& fichier, SEchecMoyenne& echec, Lecture&& lecture) {
    if (lecture(fichier) == 1) return true;
    echec.Cle = "MSG_ERR_591";
    echec.Chemin = fichier;
    return false;
}

// Natural light, first pass: each set's daylight factors from its own exterior illuminance, added
// up over the sets.
bool SommerFacteursLumiereDuJour(CProjet& projet, const std::string& base, bool premier, SEchecMoyenne& echec) {
    // The illuminance and the sky grids must come from the same set: the next set overwrites both,
    // so the factor is computed before going on.
    if (!LireFichierMoyenne(base + "_EclExt_H_ciel.dat", echec,
                            [&](const std::string& f) { return LireEclairementExterieurCiel(projet, f); }) ||
        !LireFichierMoyenne(base + "_EclairCiel.dat", echec, [&](const std::string& f) {
            // Replaces even for the later sets, since only the factors are summed in this pass.
            return LireEclairementsNaturels(projet, f, RESULTAT_CIEL, CARTO_IMPORTEE);
        }))
        return false;
    if (CalculerFacteurLumiereDuJour(projet, false, !premier) == 1) return true;
    echec.Cle = "MSG_ERR_587";
    echec.Chemin.clear();
    return false;
}

// Reads the maps of one set with the kind (3 replace, 0 add).
bool LireEnsembleMoyenne(CProjet& projet, const std::string& base, bool naturel, int nature, SEchecMoyenne& echec) {
    if (!naturel)
        return LireFichierMoyenne(base + "_Eclairmt.dat", echec,
                                  [&](const std::string& f) { return LireEclairements(projet, f, nature); });
    if (!LireFichierMoyenne(base + "_EclExt_H_ciel.dat", echec,
                            [&](const std::string& f) { return LireEclairementExterieurCiel(projet, f); }))
        return false;
    const std::pair<const char*, int> composantes[] = {{"_EclairCiel.dat", RESULTAT_CIEL},
                                                       {"_EclairSoleil.dat", RESULTAT_SOLEIL_DIRECT},
                                                       {"_EclairSoleil_ind.dat", RESULTAT_SOLEIL_INDIRECT}};
    for (const auto& [suffixe, composante] : composantes)
        if (!LireFichierMoyenne(base + suffixe, echec, [&, c = composante](const std::string& f) {
                // c copies the binding because C++17 does not let a lambda capture a structured
                // binding directly.
                return LireEclairementsNaturels(projet, f, c, nature);
            }))
            return false;
    return true;
}

// Divides every grid of the places by n.
void DiviserParcours(CProjet& projet, bool naturel, int n) {
    // place.Cellule is set whenever the component is the daylight factor, as ComposantesMoyenne
    // gives that one to work planes only.
    for (const PlaceEclairage& place : ParcoursMoyenne(projet, naturel))
        for (const int c : ComposantesMoyenne(place, naturel)) {
            // The daylight factor exists on the horizontal work planes only.
            if (c == RESULTAT_FACTEUR_LUMIERE_JOUR && !place.Cellule->EstHorizontal()) continue;
            if (CNiveauxEclairage* grille = place.Grille(c)) DiviserEclairements(projet, *grille, place.NX, n, place.NY);
        }
}

}  // namespace

// n stands between the two sizes, and as all three are int a swapped argument still compiles.
// Cells beyond NX, NY or the grid's own size are left alone: NX = 10 on a grid of 8 rows divides 8
// rows. n must not be 0; the averaging refuses lists of fewer than two projects beforehand.
void DiviserEclairements(const CProjet&, CNiveauxEclairage& grille, int NX, int n, int NY) {
    for (int r = 0; r < NX && r < grille.GetNbX(); ++r)
        for (int c = 0; c < NY && c < grille.GetNbY(); ++c)
            grille.SetEclairement(r, c, static_cast<float>(grille.GetEclairement(r, c) / n));
}

void MoyennerEclairementsArtificiels(CProjet& projet, int n) { DiviserParcours(projet, false, n); }

void MoyennerEclairementsNaturels(CProjet& projet, int n) { DiviserParcours(projet, true, n); }

std::string FichierTemoinMoyenne(const std::string& cheminProjet, bool naturel) {
    return BaseProjet(cheminProjet) + (naturel ? "_EclairCiel.dat" : "_Eclairmt.dat");
}

int MoyennerCartographiesEclairage(CProjet& projet, const std::vector<std::string>& projets, SEchecMoyenne& echec) {
    echec = {};
    const int n = static_cast<int>(projets.size());
    // Refused before the state is copied: nothing has changed and Indice stays -1.
    if (n < 2) {
        echec.Cle = "MSG_ERR_589";
        return -1;
    }
    const bool naturel = projet.GetTypeEclairage() == ECLAIRAGE_NATUREL;
    CEtatMoyenne etat(projet, naturel);
    const auto echouer = [&](int k) {
        echec.Indice = k;
        etat.Restaurer();
        return -1;
    };
    for (int j = 0; naturel && j < n; ++j)
        if (!SommerFacteursLumiereDuJour(projet, BaseProjet(projets[j]), j == 0, echec)) return echouer(j);
    for (int k = 0; k < n; ++k) {
        // The first set replaces, which also drops the sky values left by the daylight-factor
        // pass. A cell at 300, 400 and 500 lux goes 300, 700, 1200, and the division by 3 gives
        // 400.
        const int nature = k == 0 ? CARTO_IMPORTEE : CARTO_SOMME;
        if (!LireEnsembleMoyenne(projet, BaseProjet(projets[k]), naturel, nature, echec)) return echouer(k);
    }
    if (naturel)
        MoyennerEclairementsNaturels(projet, n);
    else
        MoyennerEclairementsArtificiels(projet, n);
    // Set last, since the readers were given other kinds; the list too is replaced only on
    // success.
    projet.SetNatureCartographie(CARTO_MOYENNE);
    GetCartographiesMoyennees() = projets;
    return 1;
}
