#pragma once
// Calculations that no manager will ever take up: a launch left their input waiting, or kept
// their last results aside, and the manager's list lost them since (set aside when it could not
// be read, or a row dropped). No engine will run the input and no manager will give the kept
// results back: Halvane does it itself, as the manager would after a withdrawal, or says that the
// calculation must be launched again. Nothing is told, and nothing moves, while the manager's
// list cannot be read: it may hold the calculation.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EtatCalcul.h"

enum class Delaissement {
    Aucun,        // nothing waits and nothing is kept, an engine holds its files, it started
                  // calculating, or the manager knows it
    Indetermine,  // the manager's list cannot be read: whether it holds the calculation is not known
    Entree,       // its input waits, nothing kept, and no manager will run it
    Gardes,       // its launch kept the last results, it never started calculating, and no
                  // manager will give them back
};

// Whether the manager of the queue folder `dossierFile` knows the calculation `base`: a queue
// file asks for it, a row of its list still to run or whose withdrawal is under way names it (or
// a part of it), or, while a manager runs, any row does: it settles the kept results of a row it
// ended itself. A queue file that cannot be read may ask for it: known. A list that cannot be read, or, while a manager runs, one that is not there or
// lost rows it could not read (the manager still holds them): `illisible` set, and false.
bool CalculConnuDuGestionnaire(const std::string& dossierFile, const std::string& base, bool& illisible);

// Whether the calculation `base` waits for a manager that does not run: some input of it still
// waits (EntreeEnAttente: the whole one's, or a part's, whatever the other parts became), the
// list of `dossierFile` or a queue file there holds it (CalculRetenuParGestionnaire), and no
// manager runs in that folder to calculate it. A list or a queue file that cannot be read holds
// nothing that can be told: false, unless another queue file asks for it.
bool AttendSansGestionnaire(const std::string& base, const std::string& dossierFile);

// Whether a manager runs in `dossierFile` while its list is not there or lost rows: what it holds
// cannot be told from the list.
bool ListeGestionIncomplete(const std::string& dossierFile);

// The parts of the calculation `base` whose engine still runs (holds its log), by number in part
// order: one a closed manager started goes on alone. Empty for a whole calculation, or when its
// parts cannot be listed.
std::vector<std::string> PartiesEnCours(const std::string& base);

// Whether a run of the calculation `base` (its own, or a part's) stopped before its end together
// with the manager that started it (a logout ends both): its files read interrupted while a row of
// the list of `dossierFile` still reads it waiting or running, and no manager runs there. The next
// manager drops its stale log and calculates it again from its input. A list that cannot be read
// holds nothing that can be told: false.
bool RepriseSansGestionnaire(const std::string& base, const std::string& dossierFile);

// When the calculation `base` waits in the list of the manager that runs in `dossierFile` (a
// waiting row of it, or a queue file asking for it, while some input of it waits): its start as
// the list shows it, kDepartImmediat when one of its rows is due at once (it starts once the
// calculations ahead of it leave a place), else the deferred date and time of its first row.
// Nothing otherwise, nor when neither the list nor a queue file can be read.
std::optional<std::string> DepartChezGestionnaire(const std::string& base, const std::string& dossierFile);

// Whether an engine of the calculation started calculating: a log of it, its own or a part's
// (the log itself, never a link), names its engine on its first line or holds the end line.
// From then on the kept results are no longer the ones to give back. 1 yes, 0 no, -1 when its
// parts cannot be listed or a log that may say yes cannot be read (erreur, when given: the
// system's errno; illisible: the folder or the log). A calculation known not to be split
// (LectureParties::Aucune) has its log alone read: its folder is not listed.
enum class LectureParties { Lues, Aucune };
int CalculACommence(const std::string& base, LectureParties parties = LectureParties::Lues, int* erreur = nullptr,
                    std::string* illisible = nullptr);

// What is left of the calculation `base` that nothing will take up.
Delaissement CalculDelaisse(const std::string& base, const std::string& dossierFile);

// Gives the kept results of the calculation `base` back when CalculDelaisse says Gardes: the
// calculation's files leave and the kept ones take their names, with the project's file its
// launch kept when this one was the last of its calculations (RestaurerResultatsPrecedents).
// Checked again under the lock of the calculation's files: a list or a queue file that took the
// calculation meanwhile, or a list no longer readable, leaves everything (Relance), and so does
// an engine that started calculating (Impossible, raison empty). RienAGarder when it is not a
// calculation to give back. projetGarde: where the project's file kept by the launch went when
// it could not take the project's place, else empty, and why (raisonGarde).
Restitution RendreCalculDelaisse(const std::string& base, const std::string& dossierFile, std::string& raison,
                                 std::string& projetGarde,
                                 RaisonProjetGarde* raisonGarde = nullptr);

// The inputs of the calculation `base` a relaunch queues again, as its launch wrote them: its
// own, or its parts' (true). Empty when one of them no longer waits (an engine stopped on it
// left its log): such a calculation can only have its kept results given back.
std::vector<std::pair<std::string, bool>> EntreesARelancer(const std::string& base);

// Queues again, to start at once, the calculation `base` whose kept results CalculDelaisse says
// no manager will give back, with the inputs and the project its launch left (EntreesARelancer):
// the manager then runs it, or gives them back, as for any launch. Its queue file is named as a
// launch names its own, under the lock of the calculation's files that a give-back takes, after
// what was read is read again there: a relaunch and a give-back of it happen one after the other,
// never both. 1 with the queue file in cheminFile; 0 when it is not such a calculation, or its
// inputs no longer all wait; -1 when its files could not be locked or the queue file could not be
// written or named (raison says why, as a few words the user reads).
int RelancerCalculDelaisse(const std::string& base, const std::string& dossierFile, std::string& cheminFile,
                           std::string& raison);
