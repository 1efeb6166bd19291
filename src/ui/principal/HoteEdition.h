#pragma once
// What the editing dialogs ask of the program around them: the open project, the views, the
// selection, the picked point and saving. The main window installs one; without a host (a dialog
// opened alone) there is no open project and the requests do nothing.
#include <QString>
#include <array>
#include <string>

#include "ui/principal/ModeVue.h"

class CProjet;

class CHoteEdition {
public:
    virtual ~CHoteEdition() = default;
    virtual CProjet* Projet() const = 0;
    // Redraws the views, their zoom kept.
    virtual void RafraichirVues() = 0;
    virtual void AnnulerSelection() = 0;
    virtual void ViderPressePapier() = 0;
    // The point last picked in a view, as the X, Y and Z fields show it.
    virtual std::array<QString, 3> PointSaisi() const = 0;
    virtual void SetModeVues(ModeVue mode) = 0;
    // Saves the project under a name the user gives; true once saved.
    virtual bool EnregistrerSous() = 0;
    // The path, without extension, of the project's calculation of the type.
    virtual std::string BaseCalcul(int type) const = 0;
    // Takes the loaded results out of the model, when there are any.
    virtual void OublierResultatsCharges() = 0;
    // Starts the calculation manager, or tells the running one to show itself.
    virtual void MontrerGestionnaireCalculs() = 0;
};

// The host in use, or null when no window installed one.
CHoteEdition* HoteEdition();
// Puts a host in place (null: none) and gives back the one it replaces.
CHoteEdition* InstallerHoteEdition(CHoteEdition* hote);
