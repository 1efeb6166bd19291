#pragma once
// What the result windows use of the window that opens them: the project's base path, the
// report being written and the freshness of a calculation type's results. The main window
// installs itself at its creation; a test installs a fake. The result windows live below the
// main window and never include it.
#include <string>
#include <vector>

#include "results/SelectionCarteEclairage.h"

class CDocRtf;
class QWidget;

class CHoteResultats {
public:
    virtual ~CHoteResultats() = default;
    // The project file's path without its extension.
    virtual std::string GetBaseProjet() const = 0;
    // The folder of the project file, where its result files lie and are offered; empty for a
    // project not saved yet.
    std::string DossierProjet() const;
    // The user's report, open or not; null when there is none.
    virtual CDocRtf* Rapport() const = 0;
    // The results of the calculation type (0 propagation .. 4 DN) are complete and newer than the model.
    virtual bool ResultatsAJour(int type) const = 0;
    // Shows the project's 3-D picture form over `proprietaire`, which writes the picture into the
    // open report. A host without a window (a test that draws no picture) does nothing.
    virtual void MontrerDessinProjet(QWidget* proprietaire) { (void)proprietaire; }
    // The compact picture of the project, the faces picked for the lighting map highlighted,
    // written into the open report without titles. Nothing by default.
    virtual void MontrerDessinProjetCompact(QWidget* proprietaire) { (void)proprietaire; }
    // The faces picked in the views for the lighting map, in the order they were picked; the
    // result windows read it and never change it. Empty by default.
    virtual const std::vector<s_SelCartoEclairage>& GetSelectionsCartesEclairage() const;
};

// The host in use, or null when no window installed one.
CHoteResultats* HoteResultats();
// The host's project base path; empty when no host is installed.
std::string BaseProjetHote();
// The host's project folder (CHoteResultats::DossierProjet); empty when no host is installed.
std::string DossierProjetHote();
// Puts a host in place (null: none) and gives back the one it replaces.
CHoteResultats* InstallerHoteResultats(CHoteResultats* hote);
