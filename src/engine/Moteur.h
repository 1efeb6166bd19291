#pragma once
// The run frame of the engine Quavix2: one calculation per process, in one thread. It checks the
// command line, takes the calculation's ".log" lock, opens the calculation's files, drives the
// reader, the tracer and the result writers, and ends the process through one exit routine.
// Its state is process-wide, like the calculation model's: the reader, the tracer and the
// writers reach the open files and the error count through this header.
#include <cstdio>
#include <string>

#include "engine/ParametresMoteur.h"
#include "platform/LimitesChemins.h"

class CTraceur;

// The calculation's files, open for the whole run (the input until the reader closes it).
struct CFichiersMoteur {
    std::string CheminCalcul;       // the calculation path, without extension (at most 145 characters)
    std::string CheminErreurs;      // CheminCalcul + ".err", quoted in the console messages
    FILE* Donnees = nullptr;        // "<calc>.dat", read
    FILE* Resultats = nullptr;      // "<calc>.res", the listing
    FILE* Erreurs = nullptr;        // "<calc>.err", one line per error; empty after a run without error
    FILE* Contributions = nullptr;  // "<calc>.sou"
    FILE* Coherent = nullptr;       // "<calc>.coh"
    FILE* Journal = nullptr;        // "<calc>.log", locked against other writers while the run lasts
};
CFichiersMoteur& FichiersMoteur();

// Number of error messages written to ".err". Whoever writes one adds 1 (EcrireErreur does both).
extern int nberreurs;
// The engine parameters, read once the input is read.
extern CParametresMoteur INI;

// Exit codes of the engine.
enum CodeSortieMoteur : int {
    SORTIE_NORMALE = 0,
    SORTIE_FICHIERS = -1,         // command line missing or too long, a file that cannot be opened
    SORTIE_LECTURE = -2,          // a value of the input could not be read
    SORTIE_ERREURS = -3,          // the input's checks found errors, or a signal was received
    SORTIE_TRACE = -4,            // nearest-plane search inconsistent, too many rays out of the room
    SORTIE_MEMOIRE = -5,          // memory or table size exhausted
};

// The program's entry: runs the calculation named by arguments[1] and returns 0 when it ended
// normally; every other ending leaves the process through TerminerMoteur. The second form traces
// with the given tracer; the first with the tracer the engine ships.
int ExecuterMoteur(int nombreArguments, char** arguments);
int ExecuterMoteur(int nombreArguments, char** arguments, CTraceur& traceur);

// Checks the command line, installs the signal handler, opens the input, takes the ".log" lock
// and only then empties or creates the other files. Returns only when all of that succeeded.
void OuvrirFichiersMoteur(int nombreArguments, char** arguments);

// Writes the message (printf format, code page 1252) to ".err" and adds 1 to nberreurs.
void EcrireErreur(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A value of the input could not be read: reports it with its label and ends the run (-2).
[[noreturn]] void ErreurLecture(const char* libelle);
// The input's checks found errors: closes ".err", reports the count and ends the run (-3).
[[noreturn]] void ArretSurErreurs();
// Prints the error count on the console and ends the process with the code.
[[noreturn]] void TerminerMoteur(int code);
// What a program that runs the engine inside itself (a fuzzing harness) puts in place of the
// process end: TerminerMoteur calls it with the code first, and it leaves the run by throwing.
// While one is set, the run installs no signal handler, the host keeping its own. Null, the
// engine program's case: the process ends.
using FinMoteur = void (*)(int code);
void DefinirFinMoteur(FinMoteur fin);
// The handler of the signals the engine catches; ends the process.
[[noreturn]] void TraiterSignal(int signal);
// Closes ".res" and prints the end summary on the console.
void AfficherBilan();

// Pieces of the run with no side effect, kept apart so that they can be checked alone.
namespace moteur {

// A processor time split as the end lines give it: hours and minutes counted while the rest is
// greater than an hour or a minute, so 3600 s is 0 h 59 min 60.0 s.
struct CDureeDecomposee {
    int Heures = 0;
    int Minutes = 0;
    float Secondes = 0;
};
CDureeDecomposee DecomposerDuree(float secondes);

// The remaining-time line of ".log" for a mean estimate in seconds: the days form from one day on.
std::string LigneTempsRestant(long long secondes);

// The last ten remaining-time estimates; the mean divides by ten whatever the number made so far.
class CAnneauEstimations {
public:
    // Puts the estimate in place of the oldest one; the new mean, in whole seconds.
    long long Ajouter(long long estimation);
    void Vider();

private:
    long long m_Estimations[10] = {};
    int m_Curseur = 0;
    long long m_Somme = 0;
};

}  // namespace moteur
