#pragma once
// What the sources of a change of files share, and nobody else includes. Each part is defined in
// the source its heading names: CRemplacementFichiers.cpp holds the change's own life (lock,
// prepare, apply, confirm, cancel), PlanChangement.cpp what a plan says and the names it uses,
// EtapesChangement.cpp the steps that carry a plan out or undo it, RepriseChangement.cpp the
// take-up of the working folders a change left.
#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"

namespace changement {

using SPlan = CRemplacementFichiers::SPlan;

constexpr const char* kPlan = "plan";
constexpr const char* kPlanEcrit = "plan.ecrit";
constexpr const char* kVerrou = "verrou";
constexpr const char* kNouveaux = "nouveaux";
// Where a second folder of new contents (PrendreAussiDans) goes.
constexpr const char* kNouveaux2 = "nouveaux2";
constexpr const char* kEcartes = "ecartes";
// The change holds.
constexpr const char* kConfirme = "confirme";
// The change is being undone.
constexpr const char* kAnnule = "annule";
// Every file moved and synced; the queue file is being named. It holds what the temporary queue
// file was then (inode, change time), to tell it from the same file once named.
constexpr const char* kNommage = "nommage";
constexpr size_t kTaillePlanMax = 16u << 20;
constexpr int kLotsMax = 1000;

// ---- Names of a working folder, its lots and its queue file (PlanChangement.cpp)

// "<name>.XXXXXX", as a working folder is named.
bool EstNomTravail(const std::string& nom);
std::string SuffixeAleatoire();
std::string Anciens(int lot);
bool EstAnciens(const std::string& nom);
bool NomValide(const std::string& nom);
std::string NomFichierLie(const std::string& nomTravail, const struct stat& etat);
bool FichierLieA(const std::string& fichier, const std::string& nomTravail, const struct stat& etat);
std::string IdentiteFile(int file, const std::string& dossierFile);

// ---- The steps of a change (EtapesChangement.cpp)

// A descriptor closed when it goes out of scope.
struct SDescripteur {
    int d = -1;
    SDescripteur() = default;
    SDescripteur(const SDescripteur&) = delete;
    SDescripteur& operator=(const SDescripteur&) = delete;
    ~SDescripteur() { FermerDescripteur(d); }
};

// A step that failed: its path and errno. The folders' paths by descriptor, to name the step.
struct SPas {
    std::map<int, std::string> Dossiers;
    std::string Chemin;
    int Numero = 0;
    bool Echoue(int dossier, const std::string& nom, int numero) {
        if (numero == 0) return false;
        const auto d = Dossiers.find(dossier);
        Chemin = d == Dossiers.end() ? nom : nom == "." ? d->second : d->second + "/" + nom;
        Numero = numero;
        return true;
    }
};

// The file whose content a step checked, as the descriptor it was read through saw it, with that
// content's fingerprint and how it is read again; nothing when the step checks no content.
struct SFichierVerifie {
    bool Verifie = false;
    dev_t Peripherique = 0;
    ino_t Inode = 0;
    std::string Empreinte;
    const SFormesChangement* Formes = nullptr;
};

// The folders of a change: the project's, the working folder, and the queue folder when it has one.
struct SDossiers {
    int Projet = -1;
    int Travail = -1;
    int File = -1;            // -1: unknown here
    bool FichierPropre = false; // the plan's queue file is this working folder's own
    const SFormesChangement* Formes = nullptr;
};

SPas PasDans(int projet, const std::string& dossier, int travail, const std::string& cheminTravail);
bool Existe(int dossier, const std::string& nom, bool& existe, SPas& pas);
bool OuvrirSousDossier(int travail, const std::string& nom, SDescripteur& sous, SPas& pas);
int ContenuAttendu(const SDossiers& d, const SPlan& plan, char pas, int dossier, const std::string& nom,
                   SFichierVerifie* verifie = nullptr);
bool AppliquerPlan(const SDossiers& d, const SPlan& plan, SPas& pas);
bool SupprimerTravail(const SDossiers& d, const std::string& nomTravail, SPas& pas);
bool Marquer(int travail, const char* marque, const std::string& contenu, SPas& pas);
bool Defaire(const SDossiers& d, const std::string& nomTravail, const SPlan& plan, SPas& pas);
std::string TexteNommage(const struct stat& etat);

// ---- The take-up of a folder's working folders (RepriseChangement.cpp)

SReprise ReprendreDans(const std::string& dossier, int projet, const std::string& dossierFile,
                       const SFormesChangement& formes, const std::function<bool(const std::string&)>& retenir);
std::function<bool(const std::string&)> FiltreRestes(const CRemplacementFichiers::FiltreCalculs& retenir,
                                                     const std::vector<std::string>& genres);

}  // namespace changement
