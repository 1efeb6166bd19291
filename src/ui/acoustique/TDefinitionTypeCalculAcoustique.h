#pragma once
// The calculation cases of the project's current calculation type when it is Tr, D2S or DN: one
// source (label, position) and an ordered list of receiver cells, typed as rows of a grid. The
// window also sets the cell diameter that every case of the type shares, sorts the cells by their
// distance from the source, takes a source and cells from another type through the import window,
// and previews the case in the views before anything is stored. The case lists of the other
// types are never touched.
//
// The window works on its host's project. The opener sets the mode (SetIndiceEdition: the index
// of a case of the current type, -1 for a new case, -2 to choose in the window) and shows it
// modally: OK when a case was added or replaced, Cancel otherwise. The preview case belongs to
// the window, never to the project: it is drawn selected and erased when the window closes.
#include <memory>
#include <string>
#include <vector>

#include "core/TFormHalvane.h"

class CHoteEdition;
class CPoint3D;
class CProjet;
class CTypeCalculAcoustique;
class TImporterSourceRecepteur;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

class TDefinitionTypeCalculAcoustique : public TFormHalvane {
    Q_OBJECT
public:
    // Columns of the cell grid; row 0 holds the headers.
    enum { COL_CELLULE = 0, COL_X = 1, COL_Y = 2, COL_Z = 3 };

    explicit TDefinitionTypeCalculAcoustique(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionTypeCalculAcoustique() override;

    QGroupBox* GroupBoxDefinitionSource;
    QLabel* LabelNoSource;
    QComboBox* ComboSource;   // "Nouvelle source" and/or case numbers
    QPushButton* ButtonImporter;
    QLabel* LabelLibelle;
    QLineEdit* EditLibelle;
    QLabel* LabelXSource;
    QLineEdit* EditX;
    QLabel* LabelYSource;
    QLineEdit* EditY;
    QLabel* LabelHauteur;
    QLineEdit* EditH;
    QLabel* LabelDiametreCellules;
    QLineEdit* EditDiam;
    QLabel* LabelMessageSource;
    QGroupBox* GroupBoxPositionCellules;
    QTableWidget* StringGridCellules;
    QWidget* PanelCellules;
    QPushButton* ButtonInserer;
    QPushButton* ButtonDupliquer;
    QPushButton* ButtonSupprimer;
    QPushButton* ButtonMonter;
    QPushButton* ButtonDescendre;
    QPushButton* ButtonTrierDistance;
    QPushButton* ButtonApercu;
    QWidget* PanelAction;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    void SetIndiceEdition(int indice) { IndiceEdition = indice; }
    int GetIndiceEdition() const { return IndiceEdition; }
    TImporterSourceRecepteur& Importateur() { return *m_Importateur; }
    // The preview case, while there is one.
    const CTypeCalculAcoustique* Apercu() const { return CasApercu.get(); }

    // --- Handlers
    void FormShow() override;
    void FormClose() override;
    void ComboSourceChange();
    void ButtonOKClick();
    void ButtonInsererClick();
    void ButtonDupliquerClick();
    void ButtonSupprimerClick();
    void ButtonMonterClick();
    void ButtonDescendreClick();
    void ButtonTrierDistanceClick();
    void ButtonImporterClick();
    void ButtonApercuClick();
    // A key released in the grid (Qt key code): Delete, Insert, Enter.
    void StringGridCellulesKeyUp(int touche);

    // 1 when every field is valid; -1 with the text of the first fault, shown by the caller.
    int VerifierSaisie(std::string& message);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The case index the handlers work on: IndiceEdition, or the choice of ComboSource in mode -2.
    int IndiceChoisi() const;
    // Data rows 1 .. n.
    int NbLignes() const;
    int LigneCourante() const;
    void NumeroterCellules();
    // Sets row r's x, y, z texts; empty texts make an empty row.
    void EcrireLigne(int ligne, const std::string& x, const std::string& y, const std::string& z);
    std::string TexteCellule(int ligne, int colonne) const;
    void EchangerLignes(int a, int b);
    void InsererLigneApres(int ligne);
    // Fills the data rows with the points, one row each (at least one row).
    void RemplirLignes(const std::vector<CPoint3D>& points);
    // Reads rows 1 .. n: false with the first row holding a value that is not a real or is below 0.
    bool LireLignes(std::vector<CPoint3D>& points, int& ligneFautive) const;
    bool GrilleVide() const;
    void AfficherApercu();

    CHoteEdition& m_Hote;
    int IndiceEdition = -2;
    std::unique_ptr<CTypeCalculAcoustique> CasApercu;
    std::unique_ptr<TImporterSourceRecepteur> m_Importateur;
};
