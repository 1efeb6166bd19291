#include "calculation/MoyenneCartographiesEclairage.h"

#include <memory>

#include "calculation/MoyenneEclairements.h"
#include "calculation/ParcoursEclairage.h"
#include "calculation/ResultatsEclairage.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CPlan.h"
#include "model/projet/CProjet.h"

namespace {

// The grids an averaging may change, copied before it starts, so that a failure puts them back.
class CEtatMoyenne {
public:
    CEtatMoyenne(CProjet& projet, bool naturel)
        : m_Projet(projet),
          m_Parcours(ParcourirEclairageArtificiel(projet)),
          m_Nature(projet.GetNatureCartographie()) {
        (void)naturel;
        for (const PlaceEclairage& place : m_Parcours) {
            const CNiveauxEclairage* grille = place.Grille();
            m_Grilles.push_back(grille ? std::make_unique<CNiveauxEclairage>(*grille) : nullptr);
        }
    }
    void Restaurer() {
        for (size_t i = 0; i < m_Parcours.size(); ++i) {
            const PlaceEclairage& place = m_Parcours[i];
            if (place.Cellule)
                place.Cellule->SetNiveauxEclairage(std::move(m_Grilles[i]));
            else
                place.Plan->SetNiveauxEclairage(std::move(m_Grilles[i]), place.Face);
        }
        m_Projet.SetNatureCartographie(m_Nature);
    }

private:
    CProjet& m_Projet;
    ParcoursEclairage m_Parcours;
    std::vector<std::unique_ptr<CNiveauxEclairage>> m_Grilles;
    NatureCartographie m_Nature;
};

// Reads the result files of one project of the list with the kind (3 replace, 0 add).
bool LireEnsembleMoyenne(CProjet& projet, const std::string& cheminProjet, bool naturel, int nature,
                         SEchecMoyenne& echec) {
    (void)naturel;
    const std::string fichier = BaseProjetEclairage(cheminProjet) + "_Eclairmt.dat";
    if (LireEclairements(projet, fichier, nature) == 1) return true;
    echec.Cle = "MSG_ERR_591";
    echec.Chemin = fichier;
    return false;
}

}  // namespace

void DiviserEclairements(const CProjet&, CNiveauxEclairage& grille, int NX, int n, int NY) {
    for (int r = 0; r < NX && r < grille.GetNbX(); ++r)
        for (int c = 0; c < NY && c < grille.GetNbY(); ++c)
            grille.SetEclairement(r, c, static_cast<float>(grille.GetEclairement(r, c) / n));
}

void MoyennerEclairementsArtificiels(CProjet& projet, int n) {
    for (const PlaceEclairage& place : ParcourirEclairageArtificiel(projet))
        if (CNiveauxEclairage* grille = place.Grille()) DiviserEclairements(projet, *grille, place.NX, n, place.NY);
}

void MoyennerEclairementsNaturels(CProjet& projet, int n) { (void)projet, (void)n; }

std::string BaseProjetEclairage(const std::string& cheminProjet) {
    const size_t point = cheminProjet.rfind('.');
    const size_t dossier = cheminProjet.find_last_of('/');
    if (point == std::string::npos || (dossier != std::string::npos && point < dossier)) return cheminProjet;
    return cheminProjet.substr(0, point);
}

std::string FichierTemoinMoyenne(const std::string& cheminProjet, bool naturel) {
    return BaseProjetEclairage(cheminProjet) + (naturel ? "_EclairCiel.dat" : "_Eclairmt.dat");
}

int MoyennerCartographiesEclairage(CProjet& projet, const std::vector<std::string>& projets, SEchecMoyenne& echec) {
    echec = {};
    const int n = static_cast<int>(projets.size());
    if (n < 2) {
        echec.Cle = "MSG_ERR_589";
        return -1;
    }
    const bool naturel = projet.GetTypeEclairage() == ECLAIRAGE_NATUREL;
    CEtatMoyenne etat(projet, naturel);
    for (int k = 0; k < n; ++k) {
        if (LireEnsembleMoyenne(projet, projets[k], naturel, k == 0 ? CARTO_IMPORTEE : CARTO_SOMME, echec)) continue;
        echec.Indice = k;
        etat.Restaurer();
        return -1;
    }
    if (naturel)
        MoyennerEclairementsNaturels(projet, n);
    else
        MoyennerEclairementsArtificiels(projet, n);
    projet.SetNatureCartographie(CARTO_MOYENNE);
    GetCartographiesMoyennees() = projets;
    return 1;
}
