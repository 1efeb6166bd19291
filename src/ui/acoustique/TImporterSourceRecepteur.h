#pragma once
// The window through which a calculation case or a decay zone takes a source and receiver cells
// from another calculation type of the project: a propagation source with any of the
// propagation cells, a decay zone's source with its cells, or a case's source with its cells.
// It shows the chosen source's label and position and the cells with tick boxes; it changes
// nothing in the project. After OK its owner reads what was chosen through the accessors.
//
// Its owner makes it in its own constructor and keeps it as long as it lives, so that the
// choices (type, source, ticks) survive from one showing to the next. The owner is modal, so the
// project does not change meanwhile. Opened over a decay zone (current type DL2) it offers the
// source only: the cell part and the tick box are hidden.
#include <string>
#include <vector>

#include "core/TFormHalvane.h"
#include "model/geometrie/CPoint.h"

class CProjet;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class TImporterSourceRecepteur : public TFormHalvane {
    Q_OBJECT
public:
    // Set up for the project's current calculation type, which is never offered itself.
    TImporterSourceRecepteur(CProjet& projet, QWidget* proprietaire = nullptr);

    QGroupBox* GroupBoxDefinitionSource;
    QLabel* LabelTypeCalcul;
    QComboBox* ComboBoxTypeCalcul;   // item data: the type code
    QLabel* LabelNoSource;
    QComboBox* ComboSource;          // "1" to "N"
    QLabel* LabelLibelle;
    QLineEdit* EditLibelle;          // the edits are read-only
    QLabel* LabelXSource;
    QLineEdit* EditX;
    QLabel* LabelYSource;
    QLineEdit* EditY;
    QLabel* LabelHauteur;
    QLineEdit* EditH;
    QCheckBox* CheckBoxImporterSource;
    QGroupBox* GroupBoxCellules;
    QListWidget* CheckListBoxCellules;   // one checkable item per cell, PositionsCellules alongside
    QWidget* PanelCellules;
    QPushButton* ButtonToutSelectionner;
    QPushButton* ButtonToutDeselectionner;
    QWidget* PanelAction;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- What the owner reads after OK
    bool GetImporterSource() const;
    std::string GetLibelle() const;
    // The chosen source's position as stored, not as the edits round it.
    double GetX() const { return m_Source.x; }
    double GetY() const { return m_Source.y; }
    double GetZ() const { return m_Source.z; }
    // The centres of the ticked cells, in list order.
    std::vector<CPoint3D> GetPositionsCellulesCochees() const;

    // --- Handlers. `sender` is the control the change came from; null at construction.
    void ComboBoxTypeCalculChange(QObject* sender);
    void ComboSourceChange(QObject* sender);
    void ButtonToutSelectionnerClick();
    void ButtonToutDeselectionnerClick();

    // The list text of a cell: "X=2,500 ; Y=10,000 ; Z=1,200" under a comma separator.
    static std::string FormaterPosition(double x, double y, double z);

private:
    // Empties the list, then lists the cells given, ticked or not.
    void ListerCellules(const std::vector<CPoint3D>& centres, bool cochees);
    void CocherTout(bool coche);

    CProjet& m_Projet;
    std::vector<CPoint3D> PositionsCellules;   // entry i is the centre of list item i
    CPoint3D m_Source;
};
