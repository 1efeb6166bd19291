#pragma once
// The average of the lighting maps of several projects that share one model (one project per
// date or per configuration): their result files are read into the current project's grids, the
// first replacing and the others adding, then every grid is divided by their number and the
// project's maps become an average (map kind 6). The list of the averaged projects is kept for
// the map window's report (MoyenneEclairements.h).
//
// The project must be ProjetCourant.
#include <string>
#include <vector>

class CNiveauxEclairage;
class CProjet;

// Divides the computed level of every cell of the grid in the first NX rows and NY columns by n
// (stored as a float). The project is not used.
void DiviserEclairements(const CProjet& projet, CNiveauxEclairage& grille, int NX, int n, int NY);
// Divides by n every artificial grid the artificial result file fills; an entity without a grid
// is skipped.
void MoyennerEclairementsArtificiels(CProjet& projet, int n);
// Divides by n the sky, direct-sun and indirect-sun grids the natural result files fill, and the
// daylight factors of the work planes; an entity without a grid is skipped.
void MoyennerEclairementsNaturels(CProjet& projet, int n);

// The result file whose presence says that a project has been computed: base + "_EclairCiel.dat"
// for natural light, base + "_Eclairmt.dat" for artificial light.
std::string FichierTemoinMoyenne(const std::string& cheminProjet, bool naturel);

// Where an averaging stopped: the project of the list (its index) whose file failed, the key of
// the message and the path it names (empty when none).
struct SEchecMoyenne {
    int Indice = -1;
    std::string Cle;
    std::string Chemin;
};

// Averages the result files of the projects, in list order, into the project's grids, after its
// lighting kind. 1: every grid holds the average, the map kind is 6 and GetCartographiesMoyennees
// holds the list. -1 for fewer than two projects (MSG_ERR_589) or when a file cannot be read
// (MSG_ERR_591 with its path; MSG_ERR_587 when a daylight factor cannot be computed): then every
// grid, the map kind and the exterior sky illuminance are as they were before.
int MoyennerCartographiesEclairage(CProjet& projet, const std::vector<std::string>& projets, SEchecMoyenne& echec);
