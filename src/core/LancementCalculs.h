#pragma once
// The files of a launch of acoustic calculations, as one change: every requested calculation's new
// inputs take their places, the files of its last run leave theirs (kept in "<base>.precedent" for
// a deferred start), and one queue file is named for the manager. Whatever stops the launch, a
// failing step or the process killed at any point, the calculations' files are one generation:
// the last results under their names and nothing queued, or the new calculation queued and the
// last results gone (kept aside for a deferred start). A change stopped by a kill is finished or
// undone by ReprendreLancements, at the next launch or when the project is opened again, by the
// user who made it. One change of a project's calculations' files at a time: another launch, a
// give-back or a lighting run of the same folder makes a launch wait a moment, then refuse.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "core/FormesChangements.h"
#include "core/TextesLancement.h"


// One calculation to launch: its base path and the calculation paths whose inputs are written
// (the base alone, or its parts B_1, B_2 ...).
struct SCalculALancer {
    std::string Base;
    std::vector<std::string> Chemins;
    bool Parties = false;
};

// Why a launch did not queue.
struct SRefusLancement {
    enum Cause {
        Aucune,
        EnCours,       // an engine still holds a file of the calculation (Chemin: its log)
        Lecture,       // the calculation's folder or a file of it could not be looked at
        Ecriture,      // an input could not be written (Chemin: its path; Numero 0: the project refused)
        Precedent,     // the results kept by an earlier deferred launch cannot be replaced (Chemin: what blocks)
        FileAttente,   // the queue file could not be written or named
        FilesPleines,  // the ten queue names are taken
        Etape,         // a move failed; everything was put back as it was
        Restes,        // a move failed and could not be undone: Reste holds the files
        Occupe,        // another change of the calculations' folder is under way, or another program
                       // holds its lock (Chemin: the folder, Numero: EWOULDBLOCK or kNomVerrouTenu)
        SansVerrou,    // the folder's file system gives no lock (Chemin: the folder)
        Etranger,      // a working folder left half-done that this user may not take up (Reste: it,
                       // Chemin: what is not as this program makes it, Proprietaire: its owner)
        AutreFile,     // a launch left half-done with another installation (Reste: its working folder)
        EnAttente,     // the manager holds the calculation, waiting or running (Chemin: its base; Reste: the
                       // queue file that alone asks for it, when the manager's state does not hold it)
        EtatIllisible, // the manager's state cannot be read: whether it holds the calculation cannot be
                       // told (Chemin: the state file)
        FileIllisible, // a queue file that may ask for the calculation cannot be read (Chemin: it,
                       // Numero: the errno)
        Projet,        // the project could not be written with the launch (Chemin: its file; Numero
                       // EINVAL: not named "<projet>.hvn" beside the calculations)
        ProjetChange,  // the project's file was saved elsewhere since this window read or wrote it
                       // (Chemin: its file)
        Interrompu,    // a change left half-done earlier could not be finished or undone (Reste: its
                       // working folder, Chemin: the step that failed)
        VerrouInaccessible,  // the folder's lock file is another user's, which this user may neither
                             // open nor replace (Chemin: it)
        DossierProtege,      // this user may not write in the calculations' folder (Chemin: it)
        VerrouNonFichier,    // the folder's lock file is not a regular file: a link, a folder... (Chemin: it)
    };
    Cause Raison = Aucune;
    std::string Chemin;
    int Numero = 0;     // the system's errno
    std::string Reste;  // the working folder that holds the files
    uid_t Proprietaire = 0;
};

// Writes the input of calculation path `chemin` (calcul: index in `calculs`, partie: index in
// its Chemins) to `fichier`. 1 when written; otherwise errno tells why, 0 for a project the
// input cannot describe.
using EcrivainEntree = std::function<int(size_t calcul, size_t partie, const std::string& fichier)>;

// The project a launch goes with: its file, and either what writes it with the settings its
// inputs were written from (Ecrire: into the file the launch gives, 1 when written, -2 when it
// must not write over the file at Chemin as it is now: refused as ProjetChange), or, when
// those settings are the saved ones, what tells that its file still holds them (Verifier: 1, or
// -2 when it was saved by someone else since it was read). Neither: no project.
struct SProjetLance {
    std::string Chemin;
    std::function<int(const std::string& fichier)> Ecrire;
    std::function<int()> Verifier;
};

// Launches the calculations (dossierFile: the manager's queue folder; depart: the queue lines'
// start; differe: keep the last results until the new ones start calculating). 1 when queued
// (cheminFile: the queue file), -1 when refused (refus says why; nothing changed, or for Restes,
// the files wait in refus.Reste until they are taken up again). A calculation that an engine
// runs, or that the manager holds, is refused under the folder's lock, whatever the caller saw
// before. The project written is one of the launch's files, "<projet>.hvn" beside the inputs
// (another name is refused): it takes its place with them, or not at all. The file it replaces
// leaves with the last results: kept with those of the first calculation that keeps them, beside
// a mark of the written one's content, so that a give-back puts it back while the project is
// still the one written (RestaurerResultatsPrecedents).
int LancerCalculs(const std::vector<SCalculALancer>& calculs, const EcrivainEntree& ecrire,
                  const std::string& dossierFile, const std::string& depart, bool differe, SRefusLancement& refus,
                  std::string& cheminFile, const SProjetLance& projet = {});

// Finishes or undoes the launches, lighting runs, give-backs and forgettings that this user left
// half-done, in the folder of the project whose path without extension is `baseProjet`: those of
// its calculations, named "<projet>", "<projet>_<type>" or a part "<projet>_<type>_<n>" (another
// project's whose name begins alike are not its). dossierFile: the installation's queue folder.
// False when some could not be: `restes` then holds one refusal for each, the step and the folder
// (Interrompu), a working folder left as it is (Etranger, AutreFile), or the project's folder that
// could not be read (Lecture, alone).
bool ReprendreLancements(const std::string& baseProjet, const std::string& dossierFile,
                         std::vector<SRefusLancement>& restes);

// Why a change of a project's calculations' files could not start (its Verrouiller failed).
std::string TexteRefusChangement(const CRemplacementFichiers& changement);
