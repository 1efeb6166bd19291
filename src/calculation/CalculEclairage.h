#pragma once
// A lighting calculation from the project to the maps in its model: the completeness check, the
// engine's inputs, the run of Lumex32 in its working folder, the results moved beside the project
// and read into the grids; and the inputs "Ajouter au batch" leaves beside the project for a
// later run of the queue (ExecutionEclairage.h).
//
// The project must be ProjetCourant. A refusal names the UI text to show; the windows show it.
#include <string>

class CProjet;

// The engine's three parameters, with the values "Défaut" gives.
struct SParametresEclairage {
    int IntervallesC = 960;
    int IntervallesGamma = 720;
    int Passages = 2;
};

// Why a calculation or a preparation stopped: the key of its message and the path the message
// names (empty when it names none), or the message itself when a key cannot say why (Cle empty).
struct SRefusEclairage {
    std::string Cle;
    std::string Chemin;
    std::string Message = {};
};

// The run of the project's lighting kind (artificial or natural) in the working folder of the
// installation `racine`; `base` is the project's path without extension. Under the working
// folder's lock the inputs are written, the engine runs, and its results are moved to base + "_"
// + name and read into the model (map kind 4, computed; natural light also sets the exterior sky
// illuminance and the daylight factors). 1 when every result is read; otherwise the refusal
// says why (MSG_ERR_013 to 022, 507, 583 to 587, MSG_CALCUL_ECLAIRAGE_OCCUPE, or a message) and
// the answer is the failing step's, -1 or kCalculEclairageOccupe. The results of an earlier run
// are deleted from the working folder before the engine starts, so a failed run never reads
// them. A run that fails while its results are taken leaves the files beside the project and the
// model's lighting results (grids, map kind, exterior sky illuminance) as they were.
//
// The results are a change of the project's calculations' files: the project folder's lock is
// taken before anything else, leftovers of earlier changes taken up, and held until the results
// took their names or the run ended, so that results once computed can always be taken in.
// When it cannot be taken (another change of the folder under way, a leftover that blocks), the
// run does not start, nothing changes, and the message says why; a change that fails while the
// results take their names names its step and the system's reason. pauseMs: the pause after the
// engine (4000).
int CalculerEclairage(CProjet& projet, const std::string& racine, const std::string& base,
                      const SParametresEclairage& parametres, SRefusEclairage& refus, int pauseMs = 4000);

// The inputs of a queued run beside the project: artificial base + "_SurfaceElec.dat",
// "_Source.dat", "_Courbe.dat" (its curves copied into the working folder's "tmp", named after
// the project), "_DiversElec.dat"; natural "_Naturel.dat", "_SurfaceNat.dat",
// "_Surface_exterieur.dat", "_DiversNat.dat". 1; -1 with the refusal of the first step that fails.
int PreparerBatchEclairage(const CProjet& projet, const std::string& racine, const std::string& base,
                           const SParametresEclairage& parametres, SRefusEclairage& refus);

// The result file beside the project whose date tells whether the project's results are newer
// than its model: base + "_Eclairmt.dat", or base + "_EclExt_H_ciel.dat" for natural light.
std::string TemoinResultatsEclairage(const CProjet& projet, const std::string& base);
// Reads the results beside the project into the model, as a run leaves them (map kind 4). 1; else
// the failing reader's answer with MSG_ERR_507 and the path of the file (MSG_ERR_587 for the
// daylight factors).
int LireResultatsEclairage(CProjet& projet, const std::string& base, SRefusEclairage& refus);
// Deletes the natural grids (sky, direct sun, indirect sun, daylight factor) of every entity the
// natural result files fill; the artificial ones are EffacerResultatsEclairage's.
void EffacerResultatsEclairageNaturel(CProjet& projet);
