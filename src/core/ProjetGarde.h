#pragma once
// The project's file that deferred launches replaced, kept beside the project for their
// calculations together until the last of them goes back or is run.
#include <string>
#include <utility>
#include <vector>

class CRemplacementFichiers;

// Why the project's file a launch kept could not take the project's place again.
enum class RaisonProjetGarde {
    Aucune,
    ProjetSupprime,    // the project's file was deleted since
    ProjetEnregistre,  // the project was saved since: its file is none that the launches wrote
    ProjetUtilise,     // another calculation of the launch ran with the project it wrote
    ProjetNonFichier,  // a link, a folder or a special file stands at the project's name
    SansMarque,        // no mark, or one not in its form, tells which project the launches wrote
};

// The project's file that deferred launches with changed settings replaced, kept for their
// calculations together in "<projet>.precedent" beside the project, with its mark
// "<projet>.hvn.lance": the contents of the projects those launches wrote, one a line, and for
// each of their calculations a line "C\t<calcul>\t<content of its first input as written>". It
// goes back with the give-back of the last of those calculations, while the project is still one
// of those written and none of them waits, runs or has run with it.
struct SMarqueProjet {
    std::vector<std::string> Projets;
    std::vector<std::pair<std::string, std::string>> Calculs;
    std::string Texte() const;
    // A mark's text; false when it is not in that form.
    static bool Lire(const std::string& texte, SMarqueProjet& marque);
};
// The folder "<projet>.precedent" of the project whose calculation `base` is one of.
std::string DossierProjetGarde(const std::string& base);
// The mark kept in `dossier` beside the project's file `nomProjet`, and whether the project's
// file `projet` is one it names: 0, or the errno of a reading that failed, with its path. No mark:
// `existe` false. No project there: not one named. `empreinteProjet`, when asked: the content of
// `projet` read to decide, when it is one named.
int LireMarqueProjet(const std::string& dossier, const std::string& nomProjet, const std::string& projet,
                     SMarqueProjet& marque, bool& existe, bool& lance, std::string& chemin,
                     std::string* empreinteProjet = nullptr);
// Whether the project kept beside calculation `base`'s project is one whose launches are over:
// none of their calculations still keeps results to give back or waits with the input a launch
// wrote (`demarre`, a calculation whose engine started, counts as run). Such a project never goes
// back; the forgetting of the last of them takes it away. `fini` false without a mark in its
// form. 0, or the errno of a reading that failed, with its path: then nothing is told.
int ProjetGardeFini(const std::string& base, const std::string& demarre, bool& fini, std::string& chemin);

// What the give-back of a calculation's results needs of the kept project.
// Moves the regular file `nom` of the open folder `garde` into the project's folder at a free
// name of its own, never over another file: 0 and the path it took, or the errno.
int GarderProjetApart(int garde, const std::string& nom, const std::string& dossierProjet, std::string& chemin);
// Why the project's file kept for a launch does not take the place of the project `projet`,
// which is none the launches wrote (`marqueLue`: a mark in its form said which they wrote).
RaisonProjetGarde RaisonMiseAPart(const std::string& projet, bool marqueLue);
// Adds to the give-back of calculation `base` the project's file kept for its launch's
// calculations together, when this one is the last of them to go back: it takes the project's
// place while the project is still one those launches wrote and none of the others ran with it;
// otherwise it is set apart at a name of its own (projetGarde), and the kept folder goes with the
// change. Nothing while another of them still waits or runs with the project written, or keeps
// results. 0, or the errno of a step that failed, with its path.
int RendreProjetGarde(CRemplacementFichiers& restitution, const std::string& base, std::string& projetGarde,
                      RaisonProjetGarde& raison, std::string& chemin);
