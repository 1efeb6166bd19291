#pragma once
// What the two fitting-parameter windows share: a fitting zone's record shown (view mode) or
// defined (define mode), its scattering frequency edit, the buttons, and the checks of what was
// typed. The per-octave and per-case windows add their value fields. They belong to the fitting
// zone dialog, which loads `Zone`, sets the mode, shows the window and reads `Zone` back after OK;
// they never touch the project.
#include <QString>
#include <functional>
#include <memory>

#include "core/TFormHalvane.h"
#include "model/acoustique/CProprietesZone.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Help page of both windows.
inline constexpr int kAideParametresEncombrement = 23;

class TDefinitionParametresEncombrement : public TFormHalvane {
    Q_OBJECT
public:
    // Ranges of a fitting's parameters: the engine returns 1 - alpha of the energy a fitting
    // meets, so alpha lies in [0, 1]; a frequency is never negative.
    static constexpr double kAbsorptionMin = 0.0, kAbsorptionMax = 1.0;

    // 1 define mode (fields editable, ButtonDupliquer shown), 0 view mode; set before each show.
    bool ModeEdition = false;
    // The record shown and, after OK, defined. Null only in a per-case window made without cases.
    std::unique_ptr<CProprietesZone> Zone;

    void SetModeEdition(bool mode) { ModeEdition = mode; }

    QLabel* LabelFrequenceDiffusion;
    QLineEdit* FrequenceDiffusion;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;
    QPushButton* ButtonAide;
    QPushButton* ButtonDupliquer;

    // Reads every field into Zone, in order; the first one refused shows its message and keeps
    // the window open. Sets the defined flag when all are read.
    virtual void ButtonOKClick() = 0;
    // Copies the first value into the others, asking first when one of them holds a value.
    virtual void ButtonDupliquerClick() = 0;

protected:
    explicit TDefinitionParametresEncombrement(QWidget* proprietaire);
    // The frequency edit and the buttons, made with the window as parent.
    void CreerControlesCommuns();
    // The frequency above the window's values, the buttons below.
    void Disposer(QWidget* valeurs);
    // The steps of the show shared by both windows: help, hint, caption by mode, buttons.
    void MontrerCommun(const char* cleDefinition, const char* cleVisualisation);

    // The text read as a real within [min, max]; otherwise the message (whose text states the
    // range), and false.
    static bool LireValeur(const QString& texte, double min, double max, const std::string& message, double& valeur);
    // The same for a field: its real within [min, max]; otherwise the message of `cle`, the focus
    // back on the field, and false.
    bool LireChamp(QLineEdit* champ, double min, double max, const char* cle, double& valeur);
    // The scattering frequency typed, into Zone; false after the message of `cle`.
    bool LireFrequence(const char* cle);
    // The duplication: the first text must be a real (else `cleErreur`); the question is asked
    // at the first of the `nombre` other texts that is not blank; then each gets the first text.
    static void Dupliquer(const QString& premier, const std::string& cleErreur, int nombre,
                          const std::function<QString(int)>& lire, const std::function<void(int, const QString&)>& ecrire);

private:
    QHBoxLayout* m_Boutons = nullptr;   // "Dupliquer" left of the OK / Annuler / Aide bar
};
