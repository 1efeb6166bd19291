#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Cibles.h"
#include "Commun.h"
#include "core/EtatCalcul.h"
#include "core/FormesChangements.h"
#include "core/LancementCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTravail = "etude_d2s.lancement.AbC123";

// Every file, folder and link under `dossier` by its path from it, never followed: a file with its
// contents, a link with where it points.
std::map<std::string, std::string> Contenus(const std::string& dossier) {
    std::map<std::string, std::string> contenus;
    for (const auto& e : fs::recursive_directory_iterator(dossier)) {
        const std::string relatif = e.path().lexically_relative(dossier).string();
        // The folder's lock file, which every take-up makes, is no file of the project.
        if (relatif == kNomVerrouDossier) continue;
        if (e.is_symlink()) {
            contenus[relatif] = "<lien> " + fs::read_symlink(e.path()).string();
        } else {
            contenus[relatif] = e.is_directory() ? "<dossier>" : LireOctets(e.path().string());
        }
    }
    return contenus;
}

// The paths whose content changed, appeared or went.
std::vector<std::string> Changes(const std::map<std::string, std::string>& avant,
                                 const std::map<std::string, std::string>& apres) {
    std::vector<std::string> changes;
    for (const auto& [chemin, contenu] : avant) {
        const auto a = apres.find(chemin);
        if (a == apres.end() || a->second != contenu) changes.push_back(chemin);
    }
    for (const auto& [chemin, contenu] : apres)
        if (!avant.count(chemin)) changes.push_back(chemin);
    return changes;
}

// Whether the take-up of a plan that may name files of `calculs` may change the path of the
// project's folder: the working folder and what it holds, a calculation's file or their project's,
// or its kept results and what they hold.
bool PeutChanger(const std::string& relatif, const std::vector<std::string>& calculs) {
    const std::string premier = relatif.substr(0, relatif.find('/'));
    if (premier == kTravail) return true;
    for (const std::string& c : calculs) {
        if (premier == DossierResultatsPrecedents(c)) return true;
        if (premier == relatif && (EstFichierDeCalcul(premier, c) || EstFichierProjet(premier, c))) return true;
    }
    return false;
}

void Creer(const std::string& dossier, mode_t droits) {
    ::mkdir(Chemin(dossier).c_str(), droits);
    // The rights exactly, whatever the umask: a take-up tells its own working folders by them.
    ::chmod(Chemin(dossier).c_str(), droits);
}

}  // namespace

void PlanChangement(const uint8_t* donnees, size_t taille) {
    const std::string texte(reinterpret_cast<const char*>(donnees), taille);
    CRemplacementFichiers::SPlan plan;
    const bool lu = CRemplacementFichiers::LirePlan(texte, plan);
    if (lu) {
        CRemplacementFichiers::SPlan relu;
        if (!CRemplacementFichiers::LirePlan(CRemplacementFichiers::TextePlan(plan), relu) || !(relu == plan))
            Echec("a plan written again does not read the same");
    }

    // A project's folder: the project and its calculations' files, another project's, files of
    // the user's own, a link out of it, a leftover copied in with the project (rights for others:
    // not this program's, so taken up by nobody), and the plan in a working folder of this user's
    // whose lots 0 and 1 are still set aside (a lot 2 would have been kept: undoing the change takes
    // what has its kept name back into the working folder).
    DossierVide();
    for (const char* d : {"projet", "dehors", "file", "projet/etude_d2s.precedent", "projet/Archives",
                          "projet/etude_tr.restitution.XyZ789"})
        Creer(d, 0755);
    const std::string travail = std::string("projet/") + kTravail;
    for (const std::string& d : {travail, travail + "/nouveaux", travail + "/ecartes", travail + "/anciens0",
                                 travail + "/anciens1"})
        Creer(d, 0700);
    EcrireFichier("projet/etude.hvn", "projet");
    EcrireFichier("projet/etude_d2s.dat", "entree");
    EcrireFichier("projet/etude_d2s.res", "resultat");
    EcrireFichier("projet/etude_d2s_1.dat", "entree de la partie 1");
    EcrireFichier("projet/etude_d2s.precedent/etude_d2s.res", "resultat garde");
    EcrireFichier("projet/etude_tr.dat", "entree tr");
    EcrireFichier("projet/autre.hvn", "autre projet");
    EcrireFichier("projet/autre_d2s.dat", "entree d'un autre projet");
    EcrireFichier("projet/notes.txt", "notes");
    EcrireFichier("projet/Archives/x.txt", "archive");
    EcrireFichier("projet/etude_tr.restitution.XyZ789/plan", "changement 2\nL\t1\nfin\n");
    if (::symlink("../dehors", Chemin("projet/lien").c_str()) != 0) Echec("cannot make the link");
    EcrireFichier(travail + "/anciens0/etude_d2s.log", "ancien journal");
    EcrireFichier(travail + "/verrou", "");
    EcrireFichier(travail + "/plan", texte);
    ::chmod(Chemin(travail + "/plan").c_str(), 0600);
    ::chmod(Chemin(travail + "/verrou").c_str(), 0600);
    EcrireFichier("dehors/precieux.txt", "precieux");
    EcrireFichier("file/liste_calculs_0.txt", "/etude_d2s\tN\t0\n");

    // Taken up as the opening of the project does: nothing outside the project's folder moves,
    // appears or goes, and inside it only files of the calculations the plan may name.
    const std::string projet = Chemin("projet"), dehors = Chemin("dehors"), file = Chemin("file");
    const std::map<std::string, std::string> avantProjet = Contenus(projet), avantDehors = Contenus(dehors),
                                             avantFile = Contenus(file);
    std::vector<SRefusLancement> restes;
    ReprendreLancements(projet + "/etude", file, restes);
    if (Contenus(dehors) != avantDehors) Echec("a take-up changed a folder outside the project's");
    if (Contenus(file) != avantFile) Echec("a take-up changed the queue folder for a plan it did not write");

    // A plan that does not read, or names anything but its calculations' files, is left as it is.
    const std::vector<std::string> changes = Changes(avantProjet, Contenus(projet));
    if (!lu || !FormesCalculs().PlanValide(kTravail, plan)) {
        if (!changes.empty()) Echec("a take-up acted on a plan it should have left: " + changes.front() + " changed");
        return;
    }
    const std::vector<std::string> calculs = plan.Calculs.empty() ? std::vector<std::string>{"etude_d2s"} : plan.Calculs;
    for (const std::string& chemin : changes)
        if (!PeutChanger(chemin, calculs)) Echec("a take-up changed " + chemin + ", no file of the plan's calculations");
}

}  // namespace fuzz
