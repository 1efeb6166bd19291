#pragma once
// What a dialog asks of whoever opens it: the open project, the views, the selection and the
// clipboard, the point last picked in a view, the loaded results and saving. The dialog receives
// it from its opener; the main window is the one real host, a test gives a fake that records the
// calls. It extends the result windows' host, so that one object serves both.
#include <cstdint>
#include <string>

#include "model/geometrie/CPoint.h"
#include "results/CHoteResultats.h"

class CEntite;
class CGroupeDissociable;
class CProjet;
// The views' interaction modes (ui/commun/ModeVue.h); declared here so that the windows below
// the views can name them.
enum ModeVue : std::uint8_t;

class CHoteEdition : public CHoteResultats {
public:
    // The open project; null when none is open.
    virtual CProjet* Projet() const = 0;
    // Redraws the views, their zoom kept.
    virtual void RafraichirVues() = 0;
    // Redraws the views zoomed to the whole drawing.
    virtual void RafraichirVuesZoomTout() = 0;
    // Rebuilds the views on a new building, zoomed to the whole.
    virtual void InitialiserVues() = 0;
    virtual void AnnulerSelection() = 0;
    virtual void ViderPressePapier() = 0;
    // The copied elements waiting to be pasted; null when nothing was copied.
    virtual CGroupeDissociable* GetPressePapier() const = 0;
    // The point last picked in a view.
    virtual CPoint3D PointSaisi() const = 0;
    virtual void SetModeVues(ModeVue mode) = 0;
    // The results of a calculation are in the model.
    virtual bool ResultatsEnMemoire() const = 0;
    // Takes the loaded results out of the model, when there are any.
    virtual void OublierResultatsCharges() = 0;
    // Saving under a name the user gives, in two steps for a caller that writes the project under
    // the lock of its folder (a launch of calculations): the path the user chose, the save's
    // checks passed and its questions answered, nothing written (empty when cancelled or refused:
    // the user was told why)...
    virtual std::string ChoisirEnregistrement() = 0;
    // ... then the project written for that path into `fichier`, where the launch puts what takes
    // its place: 1 once written, -1 when not (nothing said: the caller tells the user). The
    // window's file stays what it was until ProjetEnregistre. Never takes the folder's lock...
    virtual int EcrireProjet(const std::string& chemin, const std::string& fichier) = 0;
    // ... and once the launch holds, the file at that path is the project's own, as saved there.
    virtual void ProjetEnregistre(const std::string& chemin) = 0;
    // Whether writing to `chemin` would write over the project's file replaced since this window
    // read or wrote it, by other bytes than those the user agreed to write over: asked under the
    // folder's lock just before the project is written. When it would, the caller lets go of the
    // lock and asks the user (EcrasementAccepte), then starts again or writes nothing.
    virtual bool RemplaceSansAccord(const std::string& chemin) = 0;
    // Asks whether that replaced file is written over; true: the version asked about may be.
    virtual bool EcrasementAccepte(const std::string& chemin) = 0;
    // Whether the project's file still holds what this window last read or wrote: false once
    // another window or program saved other bytes there since, when it may hold other settings
    // than these (rights, links or times changed alone leave it the same).
    virtual bool FichierProjetInchange() const = 0;
    // The path, without extension, of the project's calculation of the type.
    virtual std::string BaseCalcul(int type) const = 0;
    // Starts the calculation manager, or tells the running one to show itself.
    virtual void MontrerGestionnaireCalculs() = 0;
    // The entities selected in the views, in the order they were picked.
    virtual CGroupeDissociable* GetSelection() const = 0;
    // Adds one more renumbered copy of the clipboard to the project, carried to `origine`.
    virtual void CollerPressePapier(CPoint3D origine) = 0;
    // Draws the entity again in every view (a group: its members), after its selection changed.
    virtual void AfficherEntite(CEntite* entite) = 0;
    // Makes the type the project's current calculation type and draws the project again from
    // scratch, the views zoomed to the whole, the selection and the clipboard emptied; 1.
    virtual int BasculerTypeCalcul(int type) = 0;
    // The project file's path, as the user gave it.
    virtual std::string CheminProjet() const = 0;
    // Saves the project under its own path: 1 once saved, another value when it was not.
    virtual int EnregistrerProjet() = 0;
    // Runs the queued lighting calculations and says how the batch ended.
    virtual void SoumettreBatchEclairage() = 0;
    // Shows the site location dialog, the one of the program's run.
    virtual void MontrerLocalisation() = 0;
};
