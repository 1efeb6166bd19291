#pragma once
// The building chooser: the user picks the shape of the project's building and the chooser opens
// that shape's dialog for a new building, whose result becomes its own, so that it closes with it.
// Opened by the main window's building entry for one modal show.
#include "core/TFormHalvane.h"

class CHoteEdition;
class QPushButton;
class QRadioButton;

// Help page of the window.
inline constexpr int kAideDefinitionArchitectureBatiment = 3;

class TDefinitionArchitectureBatiment : public TFormHalvane {
    Q_OBJECT
public:
    explicit TDefinitionArchitectureBatiment(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionArchitectureBatiment() override;

    // --- Controls: the shapes share one parent, so exactly one is selected.
    QRadioButton* Type1;   // box
    QRadioButton* Type2;   // saw-tooth hall
    QRadioButton* Type3;   // prism on a contour
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- Handlers
    // Opens the dialog of the first shape selected and takes its result.
    void ButtonOKClick();

protected:
    void FormShow() override;

private:
    CHoteEdition& m_Hote;
};
