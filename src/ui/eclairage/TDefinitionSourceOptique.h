#pragma once
// The artificial light sources of a lighting project. The user creates or edits one source, a
// disc or a rectangle with a label, a position, three rotations, the flux of its lamps, an
// inverted orientation and an emission law (Io.cos(theta) or a photometric volume of the
// project), or, with the grid fields filled in, a rectangular grid of equal sources at once.
// The same window holds the luminaire catalogue (CatalogueLuminaires.h): choosing a luminaire
// fills the shape, label and law from its file, and "Nouveau" saves the window's settings as a
// new luminaire, named through TDefinitionLuminaire. When the chosen luminaire's volume is not in
// the project, OK reads it from the luminaire's curve file.
//
// The opener sets the mode with SetIndiceEdition: a source's index in the project's list, -1 for
// a new source, or -2 to choose the source in ComboSource, a new one starting at the point the
// host last picked in a view. Created for one modal show. Volumes and sources it makes belong to
// the project once added.
#include <cstdint>
#include <memory>
#include <string>

#include "core/TFormHalvane.h"

class CHoteEdition;
class CProjet;
class CSourceEclairage;
class CVolumePhotometrique;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// Help page of the window.
inline constexpr int kAideDefinitionSourceOptique = 332;

class TDefinitionSourceOptique : public TFormHalvane {
    Q_OBJECT
public:
    // Grids whose (nX - 1) x (nY - 1) is above this ask first.
    static constexpr std::int64_t kEtendueSansQuestion = 2000;
    // The columns of the catalogue.
    enum ColonneLuminaire { kColonneType, kColonneMarque, kColonneModele, kColonneReference, kNbColonnesLuminaires };

    explicit TDefinitionSourceOptique(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionSourceOptique() override;

    void SetIndiceEdition(int indice) { IndiceEdition = indice; }
    int GetIndiceEdition() const { return IndiceEdition; }
    int GetColonneTri() const { return ColonneTri; }
    bool GetTriCroissant() const { return TriCroissant; }
    const std::string& GetFichierCourbeLuminaire() const { return FichierCourbeLuminaire; }

    // --- Controls
    QLabel* LabelNoSource;
    QComboBox* ComboSource;
    QLabel* LabelNom;
    QLineEdit* EditNom;          // upper case
    QLabel* LabelFlux;
    QLineEdit* EditFlux;
    QCheckBox* CheckOrientationSurfaceOptique;
    QGroupBox* GroupBoxPosition;
    QLabel *LabelX, *LabelY, *LabelZ;
    QLineEdit *EditX, *EditY, *EditZ;
    QGroupBox* GroupBoxOrientation;
    QLabel *LabelRx, *LabelRy, *LabelRz;
    QLineEdit *EditRx, *EditRy, *EditRz;
    QGroupBox* GroupBoxForme;
    QRadioButton* RadioCercle;
    QRadioButton* RadioRectangle;
    QLabel *LabelRayon, *LabelLongueur, *LabelLargeur;
    QLineEdit *EditRayon, *EditLongueur, *EditLargeur;
    QGroupBox* GroupBoxTypeVolume;
    QRadioButton* RadioCos;
    QRadioButton* RadioVolume;
    QComboBox* ComboVolume;
    QLineEdit* EditNomVolume;    // read only
    QGroupBox* GroupBoxReseau;
    QLabel *LabelDeltaX, *LabelDeltaY, *LabelNombreX, *LabelNombreY;
    QLineEdit *EditDeltaX, *EditDeltaY, *EditNombreX, *EditNombreY;
    QGroupBox* GroupBoxLuminaires;
    QTreeWidget* ListViewLuminaires;
    QPushButton* ButtonNouveau;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;
    QPushButton* ButtonAide;

    // --- Handlers
    void FormShow() override;
    // The source chosen into the fields; `sender` is the combo when the user chose it.
    void ComboSourceChange(QObject* sender = nullptr);
    void RadioCercleClick();
    void RadioRectangleClick();
    void RadioCosClick();
    void RadioVolumeClick();
    void ComboVolumeChange();
    // Creates, replaces or places the grid of sources; a refusal keeps the window open.
    void ButtonOKClick();

    // --- Checks, each 1, or -1 after the message of the first fault
    int VerifierFormeEtFlux();
    int VerifierPositionOrientation();
    int VerifierSaisie();
    int VerifierReseau();
    // The four grid fields are empty: one source, not a grid.
    bool ReseauVide() const;

    // --- The luminaire catalogue
    // Fills the list from the catalogue's folder and sorts it.
    void ListerLuminaires();
    // The selected luminaire's file into the fields.
    void LireLuminaire();
    void ListViewLuminairesSelectItem();
    // The order of two lines by the sort column, then the columns to its right, without regard
    // to case; reversed when the sort is descending. Below 0: a first.
    int ListViewLuminairesCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const;
    void ListViewLuminairesColumnClick(int colonne);
    // Saves the window's settings as a new luminaire.
    void ButtonNouveauClick();

private:
    // Gives the row of the bar's buttons, which Disposer places.
    QHBoxLayout* CreerControles();
    void Disposer(QHBoxLayout* boutons);
    // The size edits of the shape enabled, the other's disabled.
    void ActiverForme(bool rectangle);
    // The source index worked on: IndiceEdition, or in mode -2 the one chosen in ComboSource.
    int IndiceSource() const;
    // The project's volume whose name is the upper-cased text of EditNomVolume, or null.
    CVolumePhotometrique* VolumeDuNom() const;
    // A new source of the selected shape, set from the fields, at (x, y, z) with `libelle`.
    std::unique_ptr<CSourceEclairage> NouvelleSource(const std::string& libelle, double x, double y, double z,
                                                     CVolumePhotometrique* volume) const;
    // The source differs from the fields (label and position as given).
    bool Differe(const CSourceEclairage& source, const std::string& libelle, double x, double y, double z,
                 bool volumeCree) const;
    // The volume law is chosen with no volume to give.
    bool VolumeManquant() const;
    // The luminaire's volume into the project when it is not there yet; false after a refusal.
    bool AjouterVolumeLuminaire(CProjet& projet, CVolumePhotometrique*& volume, bool& cree);
    bool AppliquerSource(CProjet& projet, int indice, CVolumePhotometrique* volume, bool volumeCree);
    bool AppliquerReseau(CProjet& projet, int indice, CVolumePhotometrique* volume, bool volumeCree);
    void TrierLuminaires();
    void MarquerColonneTri();
    // The curve copy of "Nouveau"; false when it stops the save.
    bool CopierCourbe();

    CHoteEdition& m_Hote;
    int ColonneTri = kColonneReference;
    bool TriCroissant = true;
    int IndiceEdition = -1;
    int InterpolationDirecteLuminaire = 0;
    int InterpolationIndirecteLuminaire = 0;
    std::string FichierCourbeLuminaire;
};

// Shows the window modally on the source at `indice` (-1 a new one, -2 chosen in the window);
// its modal result.
int OuvrirDefinitionSourceOptique(CHoteEdition& hote, QWidget* proprietaire, int indice);
