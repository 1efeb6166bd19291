#pragma once
// Utilities the whole suite leans on: version, installation root, tolerant comparison of reals,
// line reading of result files, line fit, A-weighted total, processes, the calculation manager.
#include <cstdio>
#include <string>
#include <vector>

const char* VersionLogiciel();                       // "8.1.1"

// The installation root: the parent of the folder that holds the running program, without a
// trailing "/". Data, engine and help paths are built from it ("/data/Halvane.txt").
std::string RepertoireRacine();
// The signal file that brings a running calculation manager to the front and makes it import the
// queue files: its existence alone carries the meaning.
std::string CheminSignalAffiche();      // ".../solveur/acoustique/affiche"
// Creates the signal file, open to whoever may write in the queue folder (or dates the one there
// anew), without following a link at its name nor opening anything but a regular file; true when
// it is there with its new date.
bool CreerSignalAffiche();
// The file whose lock the running calculation manager of this installation holds: one manager
// per queue folder, whatever the programs of other installations or users do. The file stays
// when its manager ends; only the lock tells that one runs.
std::string CheminVerrouGestionnaire(); // ".../solveur/acoustique/GestionCalculs.verrou"
// True when a calculation manager of this installation runs (it holds that lock; a link at the
// lock's name is not followed).
bool GestionnaireEnCours();
// Replaces the root found from the executable (tests lay an installation out in a temporary
// folder); an empty text goes back to the executable's.
void DefinirRepertoireRacine(const std::string& racine);
// The root of a program at cheminProgramme: the path cut at its second "/" from the end (that
// "/" and what follows are dropped). A path with fewer than two "/" is returned whole.
std::string RacineDuChemin(const std::string& cheminProgramme);

// True when a and b are equal within the tolerance: relative to the smaller magnitude, absolute
// when either is exactly 0. A tolerance outside (0, 1) counts as 0.00001.
bool EgaliteReels(double a, double b, double tolerance);

// Reads the next line of a result file into tampon (without its end, "\r\n" or "\n") and moves
// past that end. -1, tampon empty, when the position has reached finFichier (the file's size),
// or when the file ends or fails before that offset with nothing read. Lines longer than
// kTailleLigneMax characters are cut: the rest is skipped up to the line end.
constexpr size_t kTailleLigneMax = 4095;
int LireLigne(std::string& tampon, FILE* fichier, long long finFichier);
// The same with a larger bound, for files whose lines are known to be long (decay-time blocks).
int LireLigne(std::string& tampon, FILE* fichier, long long finFichier, size_t tailleMax);

// Least-squares line y = pente x + ordonnee. -1, outputs untouched, when x and y differ in
// length, hold fewer than two points or all x are equal (no line can be fitted).
int RegressionLineaire(const std::vector<double>& x, const std::vector<double>& y, double& pente,
                       double& ordonnee, double& correlation, double& ecartType);

// A-weighted total of the 7 octave levels 125 to 8000 Hz. -1 with total = -999 when the sum
// cannot be computed.
int NiveauGlobalDBA(const double niveaux[7], double& total);

// Starts a program from its argument vector (arguments[0] is the program), without a terminal;
// with attendre, waits for it to end. True when the process was started.
bool LancerProgramme(const std::vector<std::string>& arguments, bool attendre);
