#include "calculation/ExecutionEclairage.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "calculation/CChangementResultatsEclairage.h"
#include "platform/Processus.h"
#include "platform/VerrouJournal.h"

namespace fs = std::filesystem;

namespace {

constexpr SResultatEclairage kResultatsLumexArtificiels[] = {
    {"Eclairmt.dat", "Eclairmt.dat"},
    {"Vautoecl.dat", "Vautoecl.dat"},
};
constexpr SResultatEclairage kResultatsLumexNaturels[] = {
    {"EclExt_H_ciel.dat", "EclExt_H_ciel.dat"},       {"EclairCiel.dat", "EclairCiel.dat"},
    {"EclairSoleil.dat", "EclairSoleil.dat"},         {"EclairSoleil_ind.dat", "EclairSoleil_ind.dat"},
    {"Vautoeclciel.dat", "VautoeclCiel.dat"},         {"Vautoeclsol.dat", "VautoeclSol.dat"},
};

// What a queued run copies in before the engine starts: project suffix, engine name.
struct SCopieLumex {
    const char* Projet;
    const char* Moteur;
};
constexpr SCopieLumex kEntreesLumexArtificielles[] = {
    {"_DiversElec.dat", "Divers.dat"},
    {"_Source.dat", "Source.dat"},
    {"_Courbe.dat", "Courbe.dat"},
    {"_SurfaceElec.dat", "Surface.dat"},
};
constexpr SCopieLumex kEntreesLumexNaturelles[] = {
    {"_DiversNat.dat", "Divers.dat"},
    {"_Naturel.dat", "Naturel.dat"},
    {"_SurfaceNat.dat", "Surface.dat"},
    {"_Surface_exterieur.dat", "Surface_exterieur.dat"},
};
// The results a queued run copies out, under the same names after base + "_"; the batch leaves
// the "Vautoecl" files in the working folder.
constexpr SResultatEclairage kCopiesLumexArtificielles[] = {{"Eclairmt.dat", "Eclairmt.dat"}};
constexpr SResultatEclairage kCopiesLumexNaturelles[] = {
    {"EclairCiel.dat", "EclairCiel.dat"},
    {"EclairSoleil.dat", "EclairSoleil.dat"},
    {"EclairSoleil_ind.dat", "EclairSoleil_ind.dat"},
    {"EclExt_H_ciel.dat", "EclExt_H_ciel.dat"},
};

constexpr const char* kGenreBatchArtificiel = "artificiel";
constexpr const char* kGenreBatchNaturel = "naturel";

// Removes a file; true when it is gone (also when it never existed).
bool SupprimerFichierLumex(const fs::path& chemin) {
    std::error_code erreur;
    fs::remove(chemin, erreur);
    return !erreur;
}

bool EcrireMarqueLumex(const fs::path& chemin, const char* texte) {
    FILE* f = std::fopen(chemin.c_str(), "w");
    if (!f) return false;
    const bool ecrit = std::fprintf(f, "%s\n", texte) > 0;
    return std::fclose(f) == 0 && ecrit;
}

bool CopierFichierLumex(const fs::path& source, const fs::path& cible) {
    std::error_code erreur;
    return fs::copy_file(source, cible, fs::copy_options::overwrite_existing, erreur) && !erreur;
}

// The engine's scratch files "tmp*.$$$" of the working folder.
void SupprimerTemporairesLumex(const fs::path& dossier) {
    std::error_code erreur;
    std::vector<fs::path> temporaires;
    for (const fs::directory_entry& entree : fs::directory_iterator(dossier, erreur)) {
        const std::string nom = entree.path().filename().string();
        if (nom.size() >= 7 && nom.starts_with("tmp") && nom.ends_with(".$$$") && !entree.is_directory(erreur))
            temporaires.push_back(entree.path());
    }
    for (const fs::path& chemin : temporaires) SupprimerFichierLumex(chemin);
}

// One run in the folder. `avant` runs once the folder is locked and cleared (a batch copies its
// inputs there), `apres` after a successful run, still under the lock (a batch copies the results
// out); either answering false fails the run.
int ExecuterLumex(const std::string& dossierDonne, bool naturel, int pauseMs, const EtapeCalculEclairage& avant,
                  const EtapeCalculEclairage& apres) {
    std::error_code erreur;
    const fs::path dossier = fs::absolute(dossierDonne, erreur);
    if (erreur) return -1;

    // 1. The folder's lock; released when the stream closes, also if we die.
    const fs::path verrou = dossier / "calcul.verrou";
    FILE* tenu = OuvrirJournalVerrouille(verrou.string());
    if (!tenu) return EstVerrouilleEnEcriture(verrou.string()) ? kCalculEclairageOccupe : -1;

    int resultat = -1;
    do {
        // 2. Nothing of an earlier run may pass for this one's.
        const fs::path marque = dossier / "calcul.log";
        bool nettoye = SupprimerFichierLumex(marque);
        for (const SResultatEclairage& r : ResultatsEclairage(naturel))
            nettoye = SupprimerFichierLumex(dossier / r.Source) && nettoye;
        if (!nettoye || (avant && !avant(dossier.string()))) break;

        // 3. The engine, without arguments, in its folder.
        std::fflush(nullptr);
        const std::optional<pid_t> pid = DemarrerProcessus(
            {(dossier / "Lumex32").string()},
            {.DossierTravail = dossier.string(), .Sortie = (dossier / "Lumex32.log").string()});
        const int sortie = pid ? AttendreProcessus(*pid) : -1;
        if (!naturel) SupprimerTemporairesLumex(dossier);

        // 4. The end marker says the engine succeeded, and only that.
        if (sortie != 0 || !EcrireMarqueLumex(marque, "fin_calcul")) break;
        if (apres && !apres(dossier.string())) break;
        resultat = 1;
    } while (false);

    // 5. Let the folder go, then the pause the program has always kept after a run.
    std::fclose(tenu);
    if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    return resultat;
}

// Copies the project's inputs to the engine's names.
bool CopierEntreesLumex(std::span<const SCopieLumex> copies, const std::string& base, const fs::path& dossier) {
    for (const SCopieLumex& c : copies)
        if (!CopierFichierLumex(base + c.Projet, dossier / c.Moteur)) return false;
    return true;
}
// Copies the results beside the project, where they take their names all together.
bool CopierResultatsLumex(std::span<const SResultatEclairage> copies, CChangementResultatsEclairage& changement,
                          const std::string& dossier) {
    for (const SResultatEclairage& r : copies)
        if (changement.Copier(dossier, r).empty()) return false;
    return changement.Valider();
}

// One queued run: 1, or -1 when it failed or its line is no entry; echec.Message says why when
// more can be said than that it failed.
int ExecuterEntreeBatch(const std::string& ligne, const fs::path& solveur, int pauseMs, SEchecBatchEclairage& echec) {
    const size_t tab = ligne.find('\t');
    if (tab == std::string::npos || tab + 1 >= ligne.size()) return -1;
    const std::string genre = ligne.substr(0, tab);
    const std::string base = ligne.substr(tab + 1);
    if (genre != kGenreBatchArtificiel && genre != kGenreBatchNaturel) return -1;
    const bool naturel = genre == kGenreBatchNaturel;
    echec.Base = base;
    using Entrees = std::span<const SCopieLumex>;
    using Copies = std::span<const SResultatEclairage>;
    const Entrees entrees = naturel ? Entrees(kEntreesLumexNaturelles) : Entrees(kEntreesLumexArtificielles);
    const Copies copies = naturel ? Copies(kCopiesLumexNaturelles) : Copies(kCopiesLumexArtificielles);

    // Nothing is computed that could not take its place beside the project: the project folder's
    // lock first, held until the results took their names.
    CChangementResultatsEclairage changement(base, (solveur / "acoustique").string());
    echec.Message = changement.Verrouiller();
    if (!echec.Message.empty()) return -1;
    const int resultat = ExecuterLumex(
        (solveur / (naturel ? "eclairage_naturel" : "eclairage")).string(), naturel, pauseMs,
        [&](const std::string& dossier) { return CopierEntreesLumex(entrees, base, dossier); },
        [&](const std::string& dossier) { return CopierResultatsLumex(copies, changement, dossier); });
    echec.Message = changement.MessageEchec();
    return resultat;
}

}  // namespace

std::string DossierCalculEclairage(const std::string& racine, bool naturel) {
    return racine + (naturel ? "/solveur/eclairage_naturel" : "/solveur/eclairage");
}
std::string CheminFileBatchEclairage(const std::string& racine) { return racine + "/solveur/calcul_eclair_batch.bat"; }
std::string CheminJournalBatchEclairage(const std::string& racine) {
    return racine + "/solveur/calcul_eclair_batch.log";
}

std::span<const SResultatEclairage> ResultatsEclairage(bool naturel) {
    if (naturel) return kResultatsLumexNaturels;
    return kResultatsLumexArtificiels;
}

int LancerCalculEclairage(const std::string& dossier, bool naturel, int pauseMs, const EtapeCalculEclairage& avant,
                          const EtapeCalculEclairage& apres) {
    return ExecuterLumex(dossier, naturel, pauseMs, avant, apres);
}

int AjouterAuBatchEclairage(const std::string& fileAttente, bool naturel, const std::string& base,
                            bool nouvelleFile) {
    if (base.empty() || base.find_first_of("\t\r\n") != std::string::npos) return kBatchCheminRefuse;
    FILE* f = std::fopen(fileAttente.c_str(), nouvelleFile ? "w" : "a");
    if (!f) return -1;
    const char* genre = naturel ? kGenreBatchNaturel : kGenreBatchArtificiel;
    const bool ecrit = std::fprintf(f, "%s\t%s\n", genre, base.c_str()) > 0;
    return std::fclose(f) == 0 && ecrit ? 1 : -1;
}

int ExecuterBatch(const std::string& fileAttente, int pauseMs, std::vector<SEchecBatchEclairage>* echecs) {
    const fs::path solveur = fs::path(fileAttente).parent_path();
    const fs::path journal = solveur / "calcul_eclair_batch.log";
    if (!SupprimerFichierLumex(journal)) return -1;

    // The queue is read whole first: its entries are then run whatever becomes of the file.
    FILE* f = std::fopen(fileAttente.c_str(), "r");
    if (!f) return -1;
    std::vector<std::string> lignes;
    std::string ligne;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c != '\n') {
            ligne.push_back(static_cast<char>(c));
            continue;
        }
        lignes.push_back(std::move(ligne));
        ligne.clear();
    }
    const bool lue = !std::ferror(f);
    std::fclose(f);
    if (!ligne.empty()) lignes.push_back(std::move(ligne));   // a last line without its end
    if (!lue) return -1;

    bool toutes = true;
    for (const std::string& entree : lignes) {
        if (entree.empty()) continue;
        SEchecBatchEclairage echec;
        if (ExecuterEntreeBatch(entree, solveur, pauseMs, echec) == 1) continue;
        toutes = false;
        if (echecs && !echec.Message.empty()) echecs->push_back(std::move(echec));
    }
    return toutes && EcrireMarqueLumex(journal, "fin_batch") ? 1 : -1;
}

int DeplacerFichierResultat(const std::string& source, const std::string& cible) {
    std::error_code erreur;
    if (!fs::is_regular_file(source, erreur)) return -1;
    // A rename replaces the target at once.
    fs::rename(source, cible, erreur);
    if (!erreur) return 1;
    if (erreur != std::errc::cross_device_link) return -1;
    // Across file systems: a full copy beside the target, renamed over it, then the source goes.
    const std::string partiel = cible + ".partiel";
    if (!CopierFichierLumex(source, partiel)) {
        SupprimerFichierLumex(partiel);
        return -1;
    }
    fs::rename(partiel, cible, erreur);
    if (erreur) {
        SupprimerFichierLumex(partiel);
        return -1;
    }
    return SupprimerFichierLumex(source) ? 1 : -1;
}
