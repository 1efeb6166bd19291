#pragma once
// The acoustic point sources of the project: the user gives a label, a position and a source type
// (chosen in the emission window of the project's analysis) and applies; filled-in grid fields
// make one application place a regular 3-D grid of sources. "Appliquer" writes the project and the
// window stays open; "Quitter" closes it.
//
// The window works on its host's project and tells the host's views what changed. The opener
// sets the mode with SetIndiceEdition: a source's index in the project's list, -1 for a new
// source, or -2 to choose the source in ComboSource with the point the host last picked in a view.
// The source type is the project's: the window never frees it.
#include <cstdint>
#include <memory>
#include <string>

#include "core/TFormHalvane.h"
#include "ui/acoustique/SaisieReseau.h"

class CHoteEdition;
class CProjet;
class CSourceAcoustique;
class CTypeSourceAcoustique;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Help page of the window.
inline constexpr int kAideDefinitionSourceAcoustique = 27;

class TDefinitionSourceAcoustique : public TFormHalvane {
    Q_OBJECT
public:
    // Grids whose size (SReseau::Etendue) is above this ask first.
    static constexpr std::int64_t kEtendueSansQuestion = 2000;

    explicit TDefinitionSourceAcoustique(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionSourceAcoustique() override;

    void SetIndiceEdition(int indice) { IndiceEdition = indice; }
    int GetIndiceEdition() const { return IndiceEdition; }
    // The type the next application gives; null until a source is shown or a type chosen.
    CTypeSourceAcoustique* GetTypeSource() const { return TypeSource; }

    // --- Controls
    QLabel* LabelNoSource;
    QComboBox* ComboSource;
    QLabel* LabelLibelle;
    QLineEdit* EditLibelle;
    QLabel* LabelXSource;
    QLineEdit* EditX;
    QLabel* LabelYSource;
    QLineEdit* EditY;
    QLabel* LabelHauteur;
    QLineEdit* EditH;
    QGroupBox* GroupBoxReseauSources;
    QLabel *LabelDeltaX, *LabelDeltaY, *LabelDeltaZ;
    QLineEdit *EditDeltaX, *EditDeltaY, *EditDeltaZ;
    QLabel *LabelNombreSourcesX, *LabelNombreSourcesY, *LabelNombreSourcesZ;
    QLineEdit *EditNombreX, *EditNombreY, *EditNombreZ;
    QPushButton* ButtonAppliquer;
    QPushButton* ButtonTypeSource;
    QPushButton* ButtonQuitter;

    // --- Handlers
    void FormShow() override;
    // Shows the source of the working index, or empties the fields for a new one; the position
    // is emptied only when the user changed the combo (a sender).
    void ComboSourceChange(QObject* sender);
    // Builds the source or the grid; a refusal leaves the project as it was and sets the modal
    // result to none. With a sender (the button) the views are repainted.
    void ButtonAppliquerClick(QObject* sender = nullptr);
    // Opens the emission window of the project's analysis; on OK its type becomes the one applied.
    void ButtonTypeSourceClick();

    // The checks of "Appliquer"; 1 when valid, -1 after the message.
    int VerifierPosition();
    bool ReseauVide() const;
    int VerifierReseau();

protected:
    void FormClose() override;

private:
    void CreerControles();
    void Disposer();
    // IndiceEdition, or in mode -2 the combo's item less one (-1: a new source).
    int IndiceTravail() const;
    // VerifierPosition, keeping the position read.
    int LirePosition(double& x, double& y, double& h);
    // "LIB_NouvelleSource" then the positions 1 to N of the project's sources.
    void RemplirComboSources();
    SChampsPosition ChampsPosition() const;
    SChampsReseau ChampsReseau() const;
    // A new source at the position with the label typed plus `suffixe` and the type applied.
    std::unique_ptr<CSourceAcoustique> NouvelleSource(double x, double y, double z, const std::string& suffixe) const;
    // One source: added (working index -1) or replacing the edited one after the question.
    // False when the handler ends there (refused, or closed by No).
    bool AppliquerSource(CProjet& projet, int indice, double x, double y, double h);
    bool AppliquerReseau(CProjet& projet, int indice, double x, double y, double h);
    // The end of every application that went through: views, combo, mode and button.
    void Terminer(QObject* sender);

    CHoteEdition& m_Hote;
    int IndiceEdition = -1;
    CTypeSourceAcoustique* TypeSource = nullptr;
    SReseau m_Reseau;
};
