#include "consolidation/Consolidation.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "consolidation/FusionDonnees.h"
#include "consolidation/FusionImpacts.h"
#include "consolidation/FusionResultats.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"
#include "platform/VerrouJournal.h"

namespace {

std::string g_Base;  // the run's base path, known once the command line was accepted

// The part files removed once every merge succeeded, in this order.
constexpr const char* kExtensionsPartie[] = {".res", ".pln", ".dat", ".cel", ".sou", ".err"};
// Files an engine may still hold: removed only when they can be written to.
constexpr const char* kExtensionsPartieVerrouillables[] = {".coh", ".log"};

// A file "can be opened for writing" when no engine holds its write lock.
bool OuvrableEnEcriture(const std::string& chemin) {
    if (EstVerrouilleEnEcriture(chemin)) return false;
    FILE* f = std::fopen(chemin.c_str(), "a");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// The terminal bell stands for the beep; without a terminal there is nothing to sound.
void Bip() {
    if (isatty(STDERR_FILENO)) {
        const char cloche = '\a';
        (void)!write(STDERR_FILENO, &cloche, 1);
    }
}

// Merging the files of a part whose engine still runs would take half-written results, and
// removing them afterwards would lose that engine's output: such a run is refused up front.
void VerifierPartiesTerminees() {
    for (int k = 1;; ++k) {
        const std::string journal = CheminFichierPartie(g_Base, k, ".log");
        if (!FichierExiste(journal) && !FichierExiste(CheminFichierPartie(g_Base, k, ".res"))) return;
        if (EstVerrouilleEnEcriture(journal)) {
            ErreurFatale("Erreur : le calcul du fichier " + TexteDeChemin(journal) + " est encore en cours\n");
        }
    }
}

void SupprimerParties(int nbParties) {
    for (int k = 1; k <= nbParties; ++k) {
        for (const char* extension : kExtensionsPartie) SupprimerFichier(CheminFichierPartie(g_Base, k, extension));
        for (const char* extension : kExtensionsPartieVerrouillables) {
            const std::string chemin = CheminFichierPartie(g_Base, k, extension);
            if (FichierExiste(chemin) && OuvrableEnEcriture(chemin)) SupprimerFichier(chemin);
        }
    }
}

// A merge reports its failure by -1 and a message; the run then ends.
void Verifier(int code, const std::string& erreur) {
    if (code != 1) ErreurFatale(erreur);
}

}  // namespace

const std::string& CheminBase() { return g_Base; }

std::string CheminFichierBase(const std::string& base, const char* extension) { return base + extension; }

std::string CheminFichierPartie(const std::string& base, int partie, const char* extension) {
    return base + "_" + std::to_string(partie) + extension;
}

void ErreurFatale(const std::string& message) {
    if (!g_Base.empty()) {
        if (FILE* journal = std::fopen(CheminFichierBase(g_Base, ".log").c_str(), "w")) {
            std::fprintf(journal, "%s", message.c_str());
            std::fclose(journal);
        }
    }
    Bip();
    std::exit(CONSOLIDATION_ECHOUEE);
}

int ExecuterConsolidation(int nombreArguments, char** arguments) {
    // The command line: one base path, short enough for the files named after it.
    if (nombreArguments != 2) ErreurFatale(kMessageArguments);
    const std::string base = arguments[1];
    if (base.size() > kLongueurBaseMax) ErreurFatale(kMessageNomTropLong);
    g_Base = base;

    // No run log of an earlier run is left behind.
    const std::string journal = CheminFichierBase(g_Base, ".log");
    if (FichierExiste(journal) && OuvrableEnEcriture(journal)) SupprimerFichier(journal);

    VerifierPartiesTerminees();

    // The merges, in an order where each hands what it found to the next.
    std::string erreur;
    int nbBandes = 0;
    std::string analyse;
    Verifier(ConsoliderSou(g_Base, nbBandes, analyse, erreur), erreur);
    int nbSourcesRes = 0, nbParties = 0;
    Verifier(ConsoliderRes(g_Base, nbBandes, analyse, nbSourcesRes, nbParties, erreur), erreur);
    int nbSourcesDat = 0;
    Verifier(ConsoliderDat(g_Base, nbSourcesDat, erreur), erreur);
    if (nbSourcesDat != nbSourcesRes) ErreurFatale(kMessageSourcesDifferentes);
    Verifier(ConsoliderPln(g_Base, nbParties, erreur), erreur);
    Verifier(ConsoliderCel(g_Base, nbParties, erreur), erreur);

    // The whole calculation ran without error; the parts are no longer needed.
    if (FILE* erreurs = std::fopen(CheminFichierBase(g_Base, ".err").c_str(), "w")) std::fclose(erreurs);
    SupprimerParties(nbParties);
    return CONSOLIDATION_REUSSIE;
}
