#pragma once
// "Calcul éclairage": the engine's three parameters of the project, OK that runs the lighting
// engine at once and reads its maps into the model, and the "Batch" group that queues the run of
// the project for a later submission.
#include "calculation/CalculEclairage.h"
#include "core/TFormHalvane.h"

class CHoteEdition;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Help page of the window.
inline constexpr int kAideCalculEclairage = 402;

class TCalculEclairage : public TFormHalvane {
    Q_OBJECT
public:
    explicit TCalculEclairage(CHoteEdition& hote, QWidget* proprietaire = nullptr);

    // --- Controls
    QLabel* LabelNbreIntervallesEnC;
    QLineEdit* NbreIntervallesEnC;
    QLabel* LabelNbreIntervallesEnGamma;
    QLineEdit* NbreIntervallesEnGamma;
    QLabel* LabelNbrePassages;
    QLineEdit* NbrePassages;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;
    QPushButton* ButtonDefaut;
    QPushButton* ButtonAide;
    QPushButton* ButtonLocalisation;   // natural light only
    QGroupBox* GroupBoxBatch;
    QPushButton* ButtonAjouterBatch;
    QPushButton* ButtonQuitter;        // closes without running (modal result 6)
    QPushButton* ButtonSoumettreBatch; // enabled while a batch is pending
    QPushButton* ButtonReInitBatch;

    // The pause after the engine, 4000 ms; a test sets 0.
    int PauseMs = 4000;

    // --- Handlers
    void ButtonDefautClick();
    // Checks and stores the parameters, then runs the calculation of the project's lighting
    // kind; the window closes with OK only once every result is read.
    void ButtonOKClick();
    // Puts the project's parameters back as they were when the window showed.
    void ButtonAnnulerClick();
    void ButtonLocalisationClick();
    // Writes the inputs of the run beside the project and queues it.
    void ButtonAjouterBatchClick();
    void ButtonSoumettreBatchClick();
    // After confirmation forgets the queued runs: the next add starts a new queue.
    void ButtonReInitBatchClick();

    // 1 when the three boxes hold integers; else -1 after the message of the first that does not.
    int VerifierParametres();
    // Stores the boxes' values into the project and saves it when they or the project changed;
    // false when the save failed.
    bool EnregistrerParametres();

protected:
    void FormShow() override;

private:
    void CreerControles();
    // The boxes' values; VerifierParametres has passed.
    SParametresEclairage Parametres() const;
    void ActiverBoutonsBatch();

    CHoteEdition& m_Hote;
    int NbIntervallesCInitial = 0;
    int NbIntervallesGammaInitial = 0;
    int NbPassagesInitial = 0;
};
