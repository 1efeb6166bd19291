#pragma once
// The system calls by which a set of files changes as one (moves, removals, folder listings, the
// plan and the marks of a change), each answering 0 or the errno of its failure. A test can make
// any one of them fail, or stop the process just before it, to see what each step leaves.
#include <functional>
#include <string>
#include <vector>

// Asked before each call with the call's name and its path: 0 lets it run, an errno makes it fail
// with that errno without running. None by default.
using PanneAppelsFichiers = std::function<int(const char* appel, const std::string& chemin)>;
void DefinirPanneAppelsFichiers(PanneAppelsFichiers panne);

enum class NatureChemin { Absent, Fichier, Dossier, Autre };
// What lies at the path, links not followed. 0, or the errno when it cannot be told (ENOENT is
// an answer: Absent).
int NatureDuChemin(const std::string& chemin, NatureChemin& nature);
// rename(2): over a file, or over an empty folder.
int RenommerChemin(const std::string& source, const std::string& cible);
// Gives the file `source` the name `cible` when no file holds it (EEXIST otherwise), the old name
// leaving at the same instant; where the file system cannot do that in one step, a second name is
// made and then the first removed.
int NommerSansRemplacer(const std::string& source, const std::string& cible);
int SupprimerFichierSeul(const std::string& chemin);   // unlink(2); ENOENT when there was none
int CreerDossierSeul(const std::string& chemin);       // mkdir(2)
int SupprimerDossierVide(const std::string& chemin);   // rmdir(2)
// mkdtemp(3): `modele` ends in "XXXXXX", replaced by the folder's name.
int CreerDossierUnique(std::string& modele);
// Removes the file or the folder with all it holds; 0 when nothing is left at the path.
int SupprimerArbre(const std::string& chemin);
// The names a folder holds, "." and ".." apart, in no order.
int ListerDossier(const std::string& dossier, std::vector<std::string>& noms);
// Creates a new file (never over one) with that content, synced to disk before it is closed.
int CreerFichierComplet(const std::string& chemin, const std::string& contenu);
// mkstemp(3) then the same: `modele` ends in "XXXXXX", replaced by the file's name.
int CreerFichierUnique(std::string& modele, const std::string& contenu);
// The whole content of a regular file of at most `tailleMax` bytes (EFBIG above).
int LireFichierComplet(const std::string& chemin, std::string& contenu, size_t tailleMax);
// Syncs a folder, so that the names changed in it hold after a power cut.
int SynchroniserDossier(const std::string& dossier);
// Takes the lock of a file that the process holds until it closes it or ends (flock, never
// inherited by the programs it starts): 0 with its descriptor, EWOULDBLOCK while another holds it.
int VerrouillerFichier(const std::string& chemin, bool creer, int& descripteur);
void LibererVerrou(int& descripteur);
