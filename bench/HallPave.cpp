/*
 * Builds a large test hall by repeating a sample workshop k by k times, then supplies made-up
 * acoustic results for it without running a calculation. GenererHallPave loads the sample, widens
 * its building and pastes the workshop's entities at each further tile. The results come from one
 * formula based on distance and source number, which EcrireSouHall prints as text and
 * DonnerResultatsHall stores in the project's cells, so both routes give the same levels for the
 * same project. LireBddAcoustique stands apart and loads the acoustic databases from four text
 * files.
 */
#include "HallPave.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "model/acoustique/CBdd.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CEnergiesNiveaux.h"
#include "model/acoustique/CNiveauxSources.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/projet/CProjet.h"
#include "model/projet/GenresEntites.h"

namespace {

// The entities a "select all" gathers to copy: every kind a group holds, but the placed elements
// (they come with the screens and volumes they stand on) and the members of dissociable groups
// (they come with their groups).
void SelectionnerTout(const CProjet& projet, CGroupeDissociable& tuile) {
    // Candidates are gathered by kind first and filtered afterwards, because whether one belongs
    // to a dissociable group can only be judged once the outermost groups are known.
    std::vector<CEntiteGraphique*> candidats;
    std::vector<CPlanEcran*> ecrans;
    projet.GetListeEcrans(ecrans);
    candidats.insert(candidats.end(), ecrans.begin(), ecrans.end());
    std::vector<CGroupe*> groupes;
    projet.GetListeGroupes(groupes);
    for (CGroupe* g : groupes)
        if (!dynamic_cast<CGroupeProfile*>(g) && !EstPuitsDeLumiere(g->GetTypeEntite())) candidats.push_back(g);
    for (int i = 0; i < projet.GetNbSourcesAcoustiques(); ++i) candidats.push_back(projet.GetSourceAcoustique(i));
    for (int i = 0; i < projet.GetNbCellulesAcoustiques(); ++i) candidats.push_back(projet.GetCelluleAcoustique(i));
    for (int i = 0; i < projet.GetNbZonesDeDecroissance(); ++i) candidats.push_back(projet.GetZoneDeDecroissance(i));
    for (int i = 0; i < projet.GetNbCalculsTr(); ++i) candidats.push_back(projet.GetCalculTr(i));
    for (int i = 0; i < projet.GetNbCalculsD2S(); ++i) candidats.push_back(projet.GetCalculD2S(i));
    for (int i = 0; i < projet.GetNbCalculsDN(); ++i) candidats.push_back(projet.GetCalculDN(i));
    for (int i = 0; i < projet.GetNbSourcesEclairage(); ++i) candidats.push_back(projet.GetSourceEclairage(i));
    for (int i = 0; i < projet.GetNbCellulesEclairage(); ++i) candidats.push_back(projet.GetCelluleEclairage(i));

    std::vector<CGroupeDissociable*> dissociables;
    for (int i = 0; i < projet.GetNbGroupesDissociables(); ++i) {
        CGroupeDissociable* g = projet.GetGroupeDissociable(i);
        // Only the outermost groups: an inner one comes with the group holding it.
        bool interieur = false;
        // Each group is tested against all the others, j != i keeping it from being tested against
        // itself, and the search stops at the first group found to hold it.
        for (int j = 0; j < projet.GetNbGroupesDissociables() && !interieur; ++j)
            interieur = j != i && projet.GetGroupeDissociable(j)->DependDe(g, nullptr);
        if (!interieur) dissociables.push_back(g);
    }
    for (CEntiteGraphique* e : candidats) {
        if (!e || !PeutEtreMembreDeGroupe(e->GetTypeEntite())) continue;
        bool dansUnGroupe = false;
        // An entity already held by an outermost group is left out here, since adding that group
        // below brings it along; adding both would paste it twice.
        for (const CGroupeDissociable* g : dissociables) dansUnGroupe = dansUnGroupe || g->ContientEntite(e);
        if (!dansUnGroupe) tuile.AjouterEntite(e);
    }
    for (CGroupeDissociable* g : dissociables) tuile.AjouterEntite(g);
}

// The building k times as long and as wide, its room planes keeping their properties.
bool AgrandirBatiment(CProjet& projet, int k) {
    const auto* ancien = dynamic_cast<const CBatimentCubique*>(projet.GetBatiment());
    if (!ancien) return false;
    // Work is done on a copy, so every false return leaves the project with its former building.
    // The height is not changed.
    auto batiment = std::make_unique<CBatimentCubique>(*ancien);
    batiment->SetLongueur(k * ancien->GetLongueur());
    batiment->SetLargeur(k * ancien->GetLargeur());
    if (batiment->ConstruirePlansDuLocal() != 1) return false;
    // The rebuilt planes take their properties from the old ones by index, on both faces. This
    // relies on ConstruirePlansDuLocal giving the planes the same order whatever the dimensions.
    for (int i = 0; i < ancien->GetNbPlansDuLocal(); ++i) {
        const CPlanDuLocal* source = ancien->GetPlanDuLocal(i);
        CPlanDuLocal* plan = batiment->GetPlanDuLocal(i);
        if (!source || !plan) return false;
        for (int face = 0; face < 2; ++face) {
            plan->SetProprieteAcoustique(source->GetProprieteAcoustique(face), face);
            plan->SetProprieteEclairage(source->GetProprieteEclairage(face), face);
        }
    }
    // Handed over last, because ancien points to the building being replaced and must not be used
    // after this.
    projet.SetBatiment(std::move(batiment));
    return true;
}

}  // namespace

// Returns the tiled project, or null if k is below 1, the sample does not load, its building is
// not a CBatimentCubique or the enlargement fails. With k = 1 nothing is pasted and the hall is
// the workshop itself.
std::unique_ptr<CProjet> GenererHallPave(const std::string& echantillon, int k) {
    if (k < 1) return nullptr;
    std::unique_ptr<CProjet> projet;
    std::string erreur;
    int ligne = 0;
    if (CProjet::ChargerNouveau(echantillon, projet, erreur, ligne) != 1) return nullptr;
    {
        // Current while it is changed, and again if it is refused, so that nothing reaches the open one.
        const CProjetCourantGarde courant(projet.get());
        const auto* batiment = dynamic_cast<const CBatimentCubique*>(projet->GetBatiment());
        if (!batiment) {
            projet.reset();
            return nullptr;
        }
        // The tile size is copied out now: enlarging replaces the building that batiment points
        // to, and the tiles must be spaced by the original size, not the enlarged one.
        const double longueur = batiment->GetLongueur(), largeur = batiment->GetLargeur();
        // The building first, so that every tile is pasted inside it.
        if (!AgrandirBatiment(*projet, k)) {
            projet.reset();
            return nullptr;
        }

        // The workshop, gathered once as a selection is, then pasted at each tile but the first.
        CGroupeDissociable tuile;
        // Gathered before any paste, so the selection holds the first workshop alone and the
        // number of entities grows with k * k instead of compounding.
        SelectionnerTout(*projet, tuile);
        tuile.SetOrigine(CPoint3D(0, 0, 0));
        for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i) {
                // The loaded workshop already fills tile (0, 0). For k = 3, eight copies are
                // pasted; with a length of 20, those at i = 2 start at x = 40 in a building 60
                // long.
                if (i == 0 && j == 0) continue;
                // Every tile gets its own copy of the selection, since placing and integrating it
                // must not disturb tuile, which serves the next tile.
                CGroupeLibre copie(std::make_unique<CGroupeDissociable>(tuile), CGroupeLibre::Contenu::Entites);
                copie->Placer(CPoint3D(i * longueur, j * largeur, 0));
                projet->IntegrerCopieGroupe(copie);
            }
    }
    // Set after the guard's scope has closed. The caller receives ownership, so it must keep the
    // project alive for as long as it is the current one.
    ProjetCourant = projet.get();
    return projet;
}

namespace {

// The levels of source s at every cell: a point source of about 100 dB of power in free field
// (Lp = Lw - 20 log d - 11), the sources of a workshop not all alike.
void NiveauxDeLaSource(const CProjet& projet, const std::vector<CPoint3D>& centres, int s, std::vector<double>& niveaux) {
    const CSourceAcoustique* source = projet.GetSourceAcoustique(s);
    const CPoint3D position = source ? source->GetPosition() : CPoint3D(0, 0, 0);
    niveaux.resize(centres.size());
    for (size_t c = 0; c < centres.size(); ++c) {
        const CPoint3D& p = centres[c];
        const double d = std::hypot(p.x - position.x, p.y - position.y, p.z - position.z);
        // 89 is 100 - 11, and s % 7 adds 0 to 6 dB. Source 0 at distance 10 gives 89 - 20 = 69.
        // The floor of 0.5 avoids the logarithm of zero when a cell lies on the source, and caps
        // source 0 at about 95.
        niveaux[c] = 89.0 + (s % 7) - 20.0 * std::log10(std::max(d, 0.5));
    }
}

// A missing cell still gets an entry, at the origin, so that index c in the result remains the
// cell's number in the project.
std::vector<CPoint3D> CentresDesCellules(const CProjet& projet) {
    std::vector<CPoint3D> centres;
    for (int c = 0; c < projet.GetNbCellulesAcoustiques(); ++c) {
        const CCelluleAcoustique* cellule = projet.GetCelluleAcoustique(c);
        centres.push_back(cellule ? cellule->GetCentre() : CPoint3D(0, 0, 0));
    }
    return centres;
}

// The mid bands loudest; the dB(A) column (b = n) 3 dB above the source's level.
double Spectre(int b, int n) { return b == n ? 3.0 : -2.0 * std::abs(b - n / 2); }

}  // namespace

// Writes the title, a line of counts, then for each source and band a heading line followed by one
// level per cell. Numbers in the headings start at 1.
bool EcrireSouHall(const CProjet& projet, const std::string& chemin) {
    FILE* fichier = std::fopen(chemin.c_str(), "w");
    if (!fichier) return false;
    const int sources = projet.GetNbSourcesAcoustiques(), cellules = projet.GetNbCellulesAcoustiques();
    const int n = projet.GetNbCas();
    const bool octaves = projet.GetTypeAnalyse() == ANALYSE_OCTAVE;
    std::fprintf(fichier, "%s\n%d %d %d %s\n", projet.GetTitre().c_str(), sources, cellules, n, octaves ? "oct" : "cas");
    const std::vector<CPoint3D> centres = CentresDesCellules(projet);
    std::vector<double> niveaux;
    for (int s = 0; s < sources; ++s) {
        NiveauxDeLaSource(projet, centres, s, niveaux);
        for (int b = 0; b < n; ++b) {
            std::fprintf(fichier, "%d %d %f\n", s + 1, b + 1, -30.0 - b);
            for (const double niveau : niveaux) std::fprintf(fichier, "%.3f \n", niveau + Spectre(b, n));
        }
        // Octave analysis adds a block numbered n + 1 for the dB(A) column, whose heading has no
        // third value.
        if (octaves) {
            std::fprintf(fichier, "%d %d\n", s + 1, n + 1);
            for (const double niveau : niveaux) std::fprintf(fichier, "%.3f \n", niveau + Spectre(n, n));
        }
    }
    // Closing flushes the buffered text, so a write that fails at that point is reported as false.
    return std::fclose(fichier) == 0;
}

bool DonnerResultatsHall(CProjet& projet, const std::string& dossier) {
    const int sources = projet.GetNbSourcesAcoustiques(), cellules = projet.GetNbCellulesAcoustiques();
    const int n = projet.GetNbCas();
    // m counts the columns per source: the n bands, plus dB(A) in octave analysis, which is the
    // one case where Spectre receives b == n.
    const int m = n + (projet.GetTypeAnalyse() == ANALYSE_OCTAVE ? 1 : 0);
    const std::vector<CPoint3D> centres = CentresDesCellules(projet);
    auto table = std::make_unique<CTableauTemporaire>();
    if (table->Creer(dossier) != 0) return false;
    // Energies are laid out cell by cell, m columns each: with m = 9, cell 2 and column 4 is at 2
    // * 9 + 4 = 22.
    std::vector<double> niveaux, energies(static_cast<size_t>(cellules) * static_cast<size_t>(m), 0.0);
    std::vector<float> bloc(static_cast<size_t>(cellules));
    CEnergiesNiveaux puissances;
    for (int s = 0; s < sources; ++s) {
        NiveauxDeLaSource(projet, centres, s, niveaux);
        for (int b = 0; b < m; ++b) {
            for (size_t c = 0; c < bloc.size(); ++c) {
                // To the thousandth, as the engine writes them and a read gives them.
                bloc[c] = static_cast<float>(std::nearbyint((niveaux[c] + Spectre(b, n)) * 1000.0) / 1000.0);
                energies[c * static_cast<size_t>(m) + static_cast<size_t>(b)] += puissances.Energie(bloc[c]);
            }
            // Blocks go in by source, then by column, one value per cell; the sizes given to
            // CNiveauxSources below describe this same layout.
            if (table->Ajouter(bloc) != 0) return false;
        }
    }
    if (table->Terminer() != 0) return false;
    const auto partages = std::make_shared<const CNiveauxSources>(sources, m, cellules, std::move(table));
    for (int c = 0; c < cellules; ++c) {
        CCelluleAcoustique* cellule = projet.GetCelluleAcoustique(c);
        if (!cellule) continue;
        // All cells share the one table, each with its own index c. No cell is touched until the
        // table is complete, so a failed write leaves the earlier results in place.
        cellule->SetNiveauxPartages(partages, c);
        std::vector<float> totaux(static_cast<size_t>(m));
        for (int b = 0; b < m; ++b)
            totaux[static_cast<size_t>(b)] = static_cast<float>(
                10.0 * std::log10(energies[static_cast<size_t>(c) * static_cast<size_t>(m) + static_cast<size_t>(b)]));
        cellule->SetNiveauxTotaux(std::move(totaux));
        cellule->DimensionnerNiveauxSaisis(m);
    }
    projet.SetNatureCartographie(CARTO_CALCULEE);
    return true;
}

bool LireBddAcoustique(const std::string& dossier, std::string& erreur) {
    CBdd* bdd = CBdd::Instance();
    // The files are read in this order and the first failure stops the chain, the remaining ones
    // being left unread. erreur is written only on failure.
    const bool lue = bdd->LireMateriaux(dossier + "/bdd_mat.txt") == 1 &&
                     bdd->LireTypesSource(dossier + "/bdd_sour.txt") == 1 &&
                     bdd->LireBruitsDeFond(dossier + "/bdd_bdf.txt") == 1 &&
                     bdd->LireBruitsDeParole(dossier + "/bdd_bdp.txt") == 1;
    if (!lue) erreur = bdd->GetErreur();
    return lue;
}
