#pragma once
// Runs of the lighting engine Lumex32: one run in its working folder, the queue of runs that
// "Ajouter au batch" fills and a submission works through, and the moves of the results beside
// the project. No command interpreter is involved: the engine is started from an argument
// vector, and project paths only ever reach file operations.
//
// A working folder holds one run at a time: a run holds the folder's lock file from before it
// clears the old results until it has written its end marker (and, in a batch, copied the results
// out), so that a second program cannot mix its inputs or results into it. A run that replaces
// the results beside a project takes the project folder's lock before that
// (CChangementResultatsEclairage). Everything here blocks the calling thread until the engine has
// ended.
#include <functional>
#include <span>
#include <string>
#include <vector>

// Working folder of the engine under the installation root: "<racine>/solveur/eclairage", or
// ".../eclairage_naturel" for natural lighting.
std::string DossierCalculEclairage(const std::string& racine, bool naturel);
// The batch queue, "<racine>/solveur/calcul_eclair_batch.bat" (a plain list read only by
// ExecuterBatch, despite its name), and the log a fully successful submission leaves beside it.
std::string CheminFileBatchEclairage(const std::string& racine);
std::string CheminJournalBatchEclairage(const std::string& racine);

// A file the engine leaves in its working folder and the name it takes beside the project:
// base + "_" + Cible.
struct SResultatEclairage {
    const char* Source;
    const char* Cible;
};
// The engine's result files, in the order in which the calculation window takes them:
// "Eclairmt.dat", "Vautoecl.dat"; natural: "EclExt_H_ciel.dat", "EclairCiel.dat",
// "EclairSoleil.dat", "EclairSoleil_ind.dat", "Vautoeclciel.dat", "Vautoeclsol.dat".
std::span<const SResultatEclairage> ResultatsEclairage(bool naturel);

// Answers of LancerCalculEclairage beside 1 (success) and -1 (the engine could not start or
// failed, or the folder could not be prepared).
constexpr int kCalculEclairageOccupe = -2;   // another run holds the working folder

// One run of the engine in `dossier`, which holds the engine "Lumex32" and its inputs under the
// engine's names:
//  1. takes the folder's lock, or answers kCalculEclairageOccupe and touches nothing;
//  2. deletes "calcul.log" and the result files of the run, so that a failed run never leaves an
//     older result to be read;
//  3. starts <dossier>/Lumex32 without arguments in that folder, its output in "Lumex32.log",
//     and waits for it; after an artificial run deletes the engine's "tmp*.$$$" files;
//  4. writes "calcul.log" ("fin_calcul") only when the engine exited with 0;
//  5. lets the lock go, then sleeps pauseMs (4000 in the program).
// 1 when "calcul.log" was written, else -1.
//
// `avant` runs under the lock once the old results are gone, before the engine starts (the
// calculation window writes the engine's inputs there); `apres` runs under the lock after a
// successful run (the window takes the results). Either answering false fails the run (-1)
// without running what follows.
using EtapeCalculEclairage = std::function<bool(const std::string& dossier)>;
int LancerCalculEclairage(const std::string& dossier, bool naturel, int pauseMs = 4000,
                          const EtapeCalculEclairage& avant = {}, const EtapeCalculEclairage& apres = {});

// Appends the run of the project whose path without extension is `base` to the queue: one line,
// "artificiel" or "naturel", a tab, base (the system's bytes as they are). nouvelleFile empties the queue first (the first add
// after a submission or a reset). 1; -1 when the queue cannot be opened or written;
// kBatchCheminRefuse when base is empty or holds a tab or a line end, which its line could not
// carry (the queue is then untouched).
constexpr int kBatchCheminRefuse = -2;
int AjouterAuBatchEclairage(const std::string& fileAttente, bool naturel, const std::string& base,
                            bool nouvelleFile);

// An entry of the batch that failed with a message saying why: its project's path without
// extension, and the message.
struct SEchecBatchEclairage {
    std::string Base;
    std::string Message;
    bool operator==(const SEchecBatchEclairage&) const = default;
};

// Works through the queue in its order. For each entry, in the working folder of its kind beside
// the queue (<queue folder>/eclairage or eclairage_naturel) and under its lock: copies the
// project's inputs written by "Ajouter au batch" (base + "_SurfaceElec.dat", "_Source.dat",
// "_Courbe.dat", "_DiversElec.dat"; natural: "_Naturel.dat", "_SurfaceNat.dat",
// "_Surface_exterieur.dat", "_DiversNat.dat") to the engine's names, runs the engine as
// LancerCalculEclairage does, and copies (never moves) the illuminance results to base + "_" +
// name + ".dat" ("Eclairmt"; natural "EclairCiel", "EclairSoleil", "EclairSoleil_ind",
// "EclExt_H_ciel").
//
// Those results are a change of the project's calculations' files, as an interactive run's: the
// project folder's lock (<queue folder>/acoustique being the installation's queue of acoustic
// launches) is taken before the engine runs, leftovers of earlier changes taken up; when it
// cannot be, the entry is not run and nothing of its project changes. The results are copied to
// working names and take their names all together; a step that fails leaves the last results.
//
// A failing entry does not stop the later ones; `echecs`, when given, receives those whose
// failure a message explains (the folder's lock refused, a step of the results' change), in the
// queue's order. The log beside the queue ("fin_batch") is deleted first and written only when
// every entry succeeded: then 1, else -1 (also when the queue cannot be read or holds a line that
// is no entry; empty lines are skipped). pauseMs as for LancerCalculEclairage, once per entry.
int ExecuterBatch(const std::string& fileAttente, int pauseMs = 4000,
                  std::vector<SEchecBatchEclairage>* echecs = nullptr);

// Moves source to cible, replacing an existing cible: a rename, or across file systems a copy
// followed by the deletion of the source. 1; -1 when the source is missing or a step fails (an
// old cible is then kept and no partial copy is left).
int DeplacerFichierResultat(const std::string& source, const std::string& cible);
