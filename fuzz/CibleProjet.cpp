#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Cibles.h"
#include "Commun.h"
#include "calculation/FichierDonneesAcoustique.h"
#include "calculation/VerificationsCalcul.h"
#include "engine/Moteur.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/Degenerescence.h"
#include "model/projet/CProjet.h"

namespace fuzz {

namespace {

// The engine input of the project's current type, written when the calculation checks pass,
// must read in the engine without a read error: a value Halvane writes is one the engine reads.
void VerifierEntreeMoteur(CProjet& projet) {
    if (VerifierDonneesCalculCourant(projet) != 1 || VerifierProprietesFacesEcrans(projet) != 1 ||
        VerifierCoefficientsValides(projet) != 1 ||
        VerifierGeometrieEcrite(projet, projet.GetTypeCalculAcoustique()) != 1)
        return;
    const std::string calcul = Chemin("calcul");
    if (EcrireFichierDonneesAcoustiqueCourant(projet, calcul + ".dat", -1) != 1) return;
    const int code = ExecuterMoteurInterne(calcul, true);
    if (code == SORTIE_LECTURE)
        Echec("the engine cannot read the input written from a checked project:\n" + LireOctets(calcul + ".err"));
}

// Saved, opened and saved again, the project must give the same bytes; then the engine input.
void VerifierAllerRetour(CProjet& projet) {
    std::string erreur;
    int ligne = 0;
    const std::string premier = Chemin("premier.hvn");
    if (projet.Sauver(premier) != 1) Echec("a project that opened cannot be saved");
    std::unique_ptr<CProjet> relu;
    if (CProjet::ChargerNouveau(premier, relu, erreur, ligne) != 1)
        Echec("the saved project does not open again: line " + std::to_string(ligne) + ": " + erreur);
    {
        const CProjetCourantGarde courantRelu(relu.get());
        const std::string second = Chemin("second.hvn");
        if (relu->Sauver(second) != 1) Echec("the reopened project cannot be saved");
        const std::string a = LireOctets(premier), b = LireOctets(second);
        if (a != b) {
            // The first line that differs, as each save wrote it.
            std::size_t i = 0, debut = 0;
            for (; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
                if (a[i] == '\n') debut = i + 1;
            const auto ligneDe = [debut](const std::string& s) { return s.substr(debut, s.find('\n', debut) - debut); };
            Echec("saved, opened and saved again, the project changed:\n  first:  " + ligneDe(a) + "\n  second: " +
                  ligneDe(b));
        }
    }
    VerifierEntreeMoteur(projet);
}

// What is typed in the group placement window, one set per choice: the scale factors, the turn
// about Z in degrees, and whether the position typed is the corner the group was exported from
// (else the origin the window proposes). The uneven turns give directions whose six written
// decimals, normalised again, would round to other digits; turned where it was, a skylight stays
// on its roof.
struct SPlacement {
    double X, Y, Z, RotationZ;
    bool OuIlEtait;
};
constexpr SPlacement kPlacements[] = {
    {0, 0, 0, 0, false}, {1e-7, 1e-7, 1e-7, 0, false}, {0.5, 0.5, 0.5, 0, false}, {2, 2, 2, 0, false},
    {1, 0.5, 2, 0, false}, {1, 1, 1, 72.919, true},    {1, 1, 1, 12.425, true},
};
constexpr int kNbChoix = 1 + static_cast<int>(std::size(kPlacements));

// The checks of the group placement window on OK, through the model functions it calls: a scale
// that is not uniform is refused for a group carrying included surfaces, profiles or circular
// screens; then a copy placed where the group would go must be refused nothing. True when the
// window takes the placement.
bool FenetrePlacementAccepte(const CGroupeDissociable& groupe, const SPlacement& f, const CPoint3D& origine) {
    constexpr double kToleranceEchelle = 1e-5;
    const bool uniforme = EgaliteReels(f.X, f.Y, kToleranceEchelle) && EgaliteReels(f.X, f.Z, kToleranceEchelle);
    if (!uniforme && *RefusEchelleNonUniforme(groupe)) return false;
    CGroupeLibre essai(std::unique_ptr<CGroupeDissociable>(static_cast<CGroupeDissociable*>(groupe.Cloner().release())),
                       CGroupeLibre::Contenu::Entites);
    essai->Placer(origine);
    return !*RefusPlacement(*essai);
}

// One entity of each kind the project holds: the first screen, included surface, group of each
// kind (volumes, profiles, skylights), window, source and receiver.
std::vector<CEntiteGraphique*> UnParEspece(const CProjet& projet) {
    std::vector<CEntiteGraphique*> entites;
    if (projet.GetNbEcrans() > 0) entites.push_back(projet.GetEcran(0));
    if (projet.GetNbSurfaces() > 0) entites.push_back(projet.GetSurface(0));
    std::vector<int> especes;
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        CGroupe* groupe = projet.GetGroupe(i);
        if (!groupe || std::find(especes.begin(), especes.end(), groupe->GetTypeEntite()) != especes.end()) continue;
        especes.push_back(groupe->GetTypeEntite());
        entites.push_back(groupe);
    }
    if (projet.GetNbFenetres() > 0) entites.push_back(projet.GetFenetre(0));
    if (projet.GetNbSourcesAcoustiques() > 0) entites.push_back(projet.GetSourceAcoustique(0));
    if (projet.GetNbCellulesAcoustiques() > 0) entites.push_back(projet.GetCelluleAcoustique(0));
    if (projet.GetNbSourcesEclairage() > 0) entites.push_back(projet.GetSourceEclairage(0));
    if (projet.GetNbCellulesEclairage() > 0) entites.push_back(projet.GetCelluleEclairage(0));
    entites.erase(std::remove(entites.begin(), entites.end(), nullptr), entites.end());
    return entites;
}

// As the user does it: the entity made a group (which stays), the group exported, imported again,
// placed with the factors and the turn at the position of the choice, and taken in when the
// window accepts.
void PlacerCopie(CProjet& projet, CEntiteGraphique* entite, const SPlacement& f) {
    auto nouveau = std::make_unique<CGroupeDissociable>();
    nouveau->AjouterEntite(entite);
    CPoint3D min, max;
    nouveau->GetBoiteEnglobante(min, max);
    nouveau->SetOrigine(min);
    projet.AjouterGroupeDissociable(std::move(nouveau));
    const std::string chemin = Chemin("groupe.grd");
    if (projet.SauverGroupe(chemin, projet.GetNbGroupesDissociables() - 1) != 1) return;
    CGroupeLibre importe;
    std::string erreur;
    int ligne = 0;
    if (projet.ImporterGroupe(chemin, importe, erreur, ligne) != 1 || !importe->EstCalculable()) return;
    const CPoint3D origine = f.OuIlEtait ? min : importe->GetOrigine();
    importe->SetRotations(0, 0, f.RotationZ);
    importe->SetFacteursEchelle(f.X, f.Y, f.Z);
    if (!FenetrePlacementAccepte(*importe, f, origine)) return;
    importe->Placer(origine);
    projet.IntegrerGroupeImporte(std::move(importe));
}

}  // namespace

void Projet(const uint8_t* donnees, size_t taille) {
    EtatPropre();
    const std::string entree = EcrireFichier("entree.hvn", donnees, taille);
    std::unique_ptr<CProjet> projet;
    std::string erreur;
    int ligne = 0;
    if (CProjet::ChargerNouveau(entree, projet, erreur, ligne) == 1) {
        // What the project holds goes while it is current, as when the program closes it.
        const CProjetCourantGarde courant(projet.get());
        projet.reset();
    }
    EtatPropre();
}

void ProjetAllerRetour(const uint8_t* donnees, size_t taille) {
    DossierVide();
    EtatPropre();
    const std::string entree = EcrireFichier("entree.hvn", donnees, taille);
    std::unique_ptr<CProjet> projet;
    std::string erreur;
    int ligne = 0;
    if (CProjet::ChargerNouveau(entree, projet, erreur, ligne) != 1) return;
    {
        const CProjetCourantGarde courant(projet.get());
        VerifierAllerRetour(*projet);
    }
    EtatPropre();
}

void ProjetEdition(const uint8_t* donnees, size_t taille) {
    if (taille == 0) return;
    DossierVide();
    EtatPropre();
    const int choix = ((donnees[0] - '0') % kNbChoix + kNbChoix) % kNbChoix;
    const std::string entree = EcrireFichier("entree.hvn", donnees + 1, taille - 1);
    std::unique_ptr<CProjet> projet;
    std::string erreur;
    int ligne = 0;
    if (CProjet::ChargerNouveau(entree, projet, erreur, ligne) != 1) return;
    {
        const CProjetCourantGarde courant(projet.get());
        if (choix == 0) {
            // The building dialog's box, of the old building's extents.
            const CBatiment* ancien = projet->GetBatiment();
            const double a = ancien ? ancien->GetDimensionX() : 10, b = ancien ? ancien->GetDimensionY() : 8,
                         c = ancien ? ancien->GetDimensionZ() : 3;
            auto batiment = std::make_unique<CBatimentCubique>(a, b, c);
            if (batiment->GetPlanDuLocal(0)) projet->SetBatiment(std::move(batiment));
        } else {
            for (CEntiteGraphique* entite : UnParEspece(*projet)) PlacerCopie(*projet, entite, kPlacements[choix - 1]);
        }
        VerifierAllerRetour(*projet);
    }
    EtatPropre();
}

}  // namespace fuzz
