#pragma once
// Replaces a set of files of one folder (a project's folder, where its calculations' files lie) as
// one change: a process that stops at any step, killed or failing, leaves the old files or the new
// ones under their names, never a mixture, and whoever of the same user meets its working folder
// next finishes the change or undoes it (Reprendre).
//
// One change at a time: a change holds the lock of the folder from before its working folder is
// made until it is confirmed or undone, and so does every take-up; another one waits a moment for
// it, then gives up (NumeroErreur EWOULDBLOCK). Before it changes anything, a change takes up
// every working folder of the folder, and one that may hold a file of its calculations and cannot
// be taken up stops it.
//
// The new contents are written in a working folder beside the files, <prefixe>.XXXXXX, for its
// owner alone. A new file takes its place with the group a file written in the folder gets (the
// folder's own where the folder gives its group to what is made in it), and the rights its
// writer gave it under the process mask, as if written there. Before the first file moves, the
// change's plan is written there: which files leave (set aside in "anciens<lot>", or in
// "ecartes" for those that go whatever happens), which new ones take their places from
// "nouveaux", where the old ones are kept, and what makes the change hold. The plan names the
// calculations it was made for, and their files by their names in the folder, nothing else
// (what it may name is SFormesChangement's to say), and every step reaches them from the folder
// without following a link: a working folder copied or moved with its project changes only its
// own project's files. Every step is a rename inside one file system, so undoing it needs no
// room on the disk and gives back the very files. The change holds once Confirmer has marked it,
// or, for a launch, once its queue file has left its temporary name in the installation's queue
// folder. A working folder, plan or subfolder that is not what this program makes for this user,
// or a plan naming what its forms refuse, is never acted on: it is reported and left as it is.
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/AppelsFichiers.h"
#include "platform/PlanChangement.h"
#include "platform/RepriseChangement.h"

class CRemplacementFichiers {
public:
    // How long a change or a take-up waits for another change of the folder to end, by default
    // (3 s; tests that hold a change make it shorter).
    static int AttenteDefaut();
    static void DefinirAttenteDefaut(int attenteMs);

    // prefixe: <folder>/<calculation>.<genre>; every file of the change lies in <folder>.
    // attenteMs < 0: the default.
    CRemplacementFichiers(std::string prefixe, const SFormesChangement& formes, int attenteMs = -1);
    // A change applied and neither confirmed nor undone is undone.
    ~CRemplacementFichiers();
    CRemplacementFichiers(const CRemplacementFichiers&) = delete;
    CRemplacementFichiers& operator=(const CRemplacementFichiers&) = delete;

    // Another calculation whose files the change moves (the prefix names the first).
    void AjouterCalcul(const std::string& nom);
    // The installation's queue folder, where launches left half-done may have named their queue
    // files (ConfirmerParNommage gives it too).
    void DefinirDossierFile(const std::string& dossierFile);
    // Opens the folder and takes its lock, then takes up every working folder of the folder.
    // Done by the first step that needs it. False when the folder cannot be locked (NumeroErreur
    // EWOULDBLOCK: another change of it is under way; kVerrouInaccessible: Erreur is the lock file
    // this user may neither open nor replace) or a leftover that may hold a file of one of the
    // change's calculations could not be taken up (Bloquant).
    bool Verrouiller();

    // Where to write the new content of `chemin`, which takes its place when the change is
    // applied, the file there leaving (lot 0); empty when the working folder cannot be made
    // (Erreur says why).
    std::string CheminNouveau(const std::string& chemin);
    // The regular file at `chemin` leaves when the change is applied, replaced or not; the files
    // of one lot can be kept together (GarderDans).
    void Retirer(const std::string& chemin, int lot = 0);
    // Where to write a file `nom` that is kept with the lot's old files: it lies in the folder of
    // GarderDans once the change is applied (a lot written in is kept even when none of its files
    // leave). Empty when the working folder cannot be made (Erreur says why).
    std::string CheminGarde(const std::string& nom, int lot);
    // The file or folder at `chemin` leaves and is deleted once the change holds.
    void Ecarter(const std::string& chemin);
    // The files of the lot that leave are kept in the folder `dossier`, which takes that name
    // with the change (nothing may stand at that name then: Ecarter what does).
    void GarderDans(const std::string& dossier, int lot = 0);
    // The new contents are the files `noms` of the folder `dossier`, which leaves with them.
    void PrendreDans(const std::string& dossier, const std::vector<std::string>& noms);
    // And the files `noms` of a second folder `dossier`, which leaves with them too.
    void PrendreAussiDans(const std::string& dossier, const std::vector<std::string>& noms);
    // The content (its Empreinte) the caller read at `chemin`, a file the change moves, to decide
    // on it: its step is taken only on that content, recorded in place of a reading of its own.
    void ContenuLu(const std::string& chemin, const std::string& empreinte);
    // The change holds once the file FichierLie() of the queue folder `dossierFile` (the caller
    // creates it after Preparer, then names it after Appliquer) has left its temporary name.
    void ConfirmerParNommage(const std::string& dossierFile);
    // That file's path, once the working folder is made: a name unique to this working folder.
    std::string FichierLie() const;

    // Makes the working folder and writes the plan. False when a step fails (Erreur).
    bool Preparer();
    // Prepares when not done, then moves every file and syncs every folder it changed. False when
    // a step fails: the change is then undone, or, when undoing failed too, left to be taken up
    // again (Restes names the folder).
    bool Appliquer();
    // The change holds: the old files go with the working folder. False when it could not be
    // made to hold (neither marked nor its plan removed): it is then undone, as Annuler.
    bool Confirmer();
    // Puts everything back as it was, removes the tied file, then the working folder. False when a
    // step failed: the working folder stays, to be taken up again (Restes).
    bool Annuler();

    // The path of the step that failed, and the system's errno for it.
    const std::string& Erreur() const { return m_Erreur; }
    int NumeroErreur() const { return m_NumeroErreur; }
    // The working folder left behind after a failure, else empty.
    const std::string& Restes() const { return m_Restes; }
    // The leftover of the prefix that stopped Verrouiller, if any.
    const SResteChangement& Bloquant() const { return m_Bloquant; }
    const std::string& DossierTravail() const { return m_Travail; }
    // The folder whose files the change moves.
    const std::string& Dossier() const { return m_Dossier; }

    // Which working folders a take-up looks at, by the calculation each is named after (every
    // one when empty).
    using FiltreCalculs = std::function<bool(const std::string& calcul)>;
    // Takes up, under the folder's lock (waiting up to attenteMs), the working folders of
    // `dossier` of the genres of `formes` named after a calculation that `retenir` accepts.
    // dossierFile: the queue folder of the installation, for the launches' working folders
    // (empty: those are left and reported).
    static SReprise Reprendre(const std::string& dossier, const FiltreCalculs& retenir, const SFormesChangement& formes,
                              const std::string& dossierFile, int attenteMs = -1);

    using SPlan = SPlanChangement;
    // A plan as written in a working folder, and read back: false for a text not in that form
    // (a name that is not a bare name of the folder among them).
    static std::string TextePlan(const SPlan& plan);
    static bool LirePlan(const std::string& texte, SPlan& plan);

private:
    bool Echec(const std::string& chemin, int numero);
    // The path of the first name of the plan that its forms refuse.
    std::string NomRefuse(const SPlan& plan) const;
    // The end of Confirmer and Annuler: the folder let go, or kept as Restes when `fait` is false.
    bool Clore(bool fait, const std::string& chemin, int numero);
    bool CreerDossierTravail();
    // Records in the plan the content of each file the user keeps that it moves (Erreur when
    // one cannot be read or is not a regular file): 0, or the errno.
    int RelireEmpreintes(SPlan& plan);
    // A path of the change's folder as the plan names it, or empty (Erreur) when it lies elsewhere.
    std::string NomDans(const std::string& chemin);
    void Liberer();

    std::string m_Prefixe, m_Dossier;
    const SFormesChangement& m_Formes;
    std::vector<std::string> m_Calculs;
    int m_Attente;
    CVerrouDossier m_VerrouDossier;   // the folder's lock
    int m_Descripteur = -1;        // the folder, locked
    int m_DescripteurTravail = -1;
    std::string m_Travail, m_NomTravail;
    std::string m_DossierFile;
    bool m_ConfirmerParNommage = false;
    mutable std::string m_FichierLie;
    int m_Verrou = -1;
    SPlan m_Plan;
    std::vector<std::string> m_Nouveaux;   // CheminNouveau's paths
    std::vector<std::pair<int, std::string>> m_Retires;
    std::vector<std::string> m_Ecartes;
    std::vector<std::pair<int, std::string>> m_Gardes;
    std::set<int> m_LotsEcrits;   // lots that CheminGarde wrote in
    std::string m_Source;
    std::string m_Source2;
    std::vector<std::string> m_Nouveaux2;
    std::vector<std::pair<std::string, std::string>> m_ContenusLus;   // path, content
    bool m_Prepare = false;
    std::string m_Erreur;
    int m_NumeroErreur = 0;
    std::string m_Restes;
    SResteChangement m_Bloquant;
};
