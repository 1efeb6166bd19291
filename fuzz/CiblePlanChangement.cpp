#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "Cibles.h"
#include "Commun.h"
#include "core/FormesChangements.h"
#include "platform/CRemplacementFichiers.h"

namespace fuzz {

namespace {

// Every file and folder under `dossier`, with the contents of the files.
std::map<std::string, std::string> Contenus(const std::string& dossier) {
    std::map<std::string, std::string> contenus;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dossier))
        contenus[e.path().string()] = e.is_directory() ? "<dossier>" : LireOctets(e.path().string());
    return contenus;
}

}  // namespace

void PlanChangement(const uint8_t* donnees, size_t taille) {
    const std::string texte(reinterpret_cast<const char*>(donnees), taille);
    CRemplacementFichiers::SPlan plan;
    if (CRemplacementFichiers::LirePlan(texte, plan)) {
        CRemplacementFichiers::SPlan relu;
        if (!CRemplacementFichiers::LirePlan(CRemplacementFichiers::TextePlan(plan), relu) || !(relu == plan))
            Echec("a plan written again does not read the same");
    }

    // The plan in a working folder of this user's beside a project, taken up: whatever it says,
    // nothing outside the project's folder moves, appears or goes.
    DossierVide();
    const std::string projet = Chemin("projet"), dehors = Chemin("dehors"), file = Chemin("file");
    for (const std::string& d : {projet, dehors, file, projet + "/etude.lancement.AbC123"}) ::mkdir(d.c_str(), 0700);
    const std::string travail = projet + "/etude.lancement.AbC123";
    for (const char* sous : {"/nouveaux", "/ecartes", "/anciens0", "/anciens1"}) ::mkdir((travail + sous).c_str(), 0700);
    EcrireFichier("projet/etude.dat", "entree");
    EcrireFichier("projet/etude.lancement.AbC123/anciens0/etude.res", "resultat");
    EcrireFichier("projet/etude.lancement.AbC123/verrou", "");
    EcrireFichier("projet/etude.lancement.AbC123/plan", texte);
    ::chmod((travail + "/plan").c_str(), 0600);
    ::chmod((travail + "/verrou").c_str(), 0600);
    EcrireFichier("dehors/precieux.txt", "precieux");
    EcrireFichier("file/liste_calculs_0.txt", "/etude\tN\t0\n");
    const std::map<std::string, std::string> avantDehors = Contenus(dehors), avantFile = Contenus(file);
    CRemplacementFichiers::Reprendre(projet, "etude", FormesCalculs(), file, 0);
    if (Contenus(dehors) != avantDehors) Echec("a take-up changed a folder outside the project's");
    if (Contenus(file) != avantFile) Echec("a take-up changed the queue folder for a plan it did not write");
}

}  // namespace fuzz
