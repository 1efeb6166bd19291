#pragma once
// The building on a contour of any shape: a floor polygon typed point by point in a grid, first
// point fixed at the origin and no coordinate negative, extruded to a height. The contour is
// drawn while it is typed, built counter-clockwise whichever way it was typed, and saved to or
// read from contour files (".bar": the point count, then "x y" a line, in the "C" locale). Its
// room planes, one wall per edge then the floor and the ceiling, are typed one line each.
// Created by the building chooser for one modal show; every successful build replaces the
// project's building.
//
// The grid's row 0 holds the captions "X" and "Y" and cannot be edited; row r (r >= 1) holds
// point r - 1. What the grid shows is what is built or saved: OK, "Type de plans" and
// "Sauvegarder" read the points from the cells at that moment.
#include <QImage>
#include <QPoint>
#include <string>
#include <vector>

#include "model/geometrie/CPoint.h"
#include "ui/architecture/TDialogueBatiment.h"

class QAction;
class QMenu;
class QTableWidget;

// Help page of the window.
inline constexpr int kAideDefinitionBatimentGeneral = 5;

// The same contour turned the other way round its first point: P0, Pn-1, ..., P1.
std::vector<CPoint2D> ContourInverse(const std::vector<CPoint2D>& contour);
// Whether the contour turns clockwise (X to the right, Y up). It must start at an outermost
// corner, as the origin is when no coordinate is negative: the first point not in line with the
// first and the last one then gives the turn of the whole contour. All in line: false.
bool ContourHoraire(const std::vector<CPoint2D>& contour);

class TDefinitionBatimentGeneral : public TDialogueBatiment {
    Q_OBJECT
public:
    explicit TDefinitionBatimentGeneral(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionBatimentGeneral() override;

    // Size of the drawing of the contour, in pixels.
    static constexpr int kTailleDessin = 280;

    // --- Controls
    QLabel* Hauteur;
    QLineEdit* H;
    QTableWidget* GrilleCoord;   // column 0 x, column 1 y; row 0 the captions
    QMenu* PopupCoordonnees;
    QAction* InsererApres;       // Ctrl+Insert
    QAction* Supprimer;          // Ctrl+Delete
    QLabel* ZoneDessin;          // shows the drawing, kTailleDessin pixels square
    QPushButton* ButtonSauvegarder;
    QPushButton* ButtonImporter;

    // --- Handlers
    // Writes the grid's contour, in grid order, to the file the user names.
    void ButtonSauvegarderClick();
    // Replaces the grid's contour by a file's, read whole or not at all.
    void ButtonImporterClick();
    // An empty row after the current one, when the current cell holds.
    void InsererApresClick();
    // Removes the current row, when the current cell holds; never the origin.
    void SupprimerClick();
    // After each key in the grid: a new empty row once the last one is filled, the current cell
    // checked, the contour redrawn.
    void GrilleCoordKeyUp();
    // The grid loses the focus: it takes it back while its current cell does not hold.
    void GrilleCoordExit();
    // The current cell moved from the previous one to (colonne, ligne): the move stands only when
    // the previous cell holds; else that cell becomes current again. False when refused.
    bool GrilleCoordSelectCell(int colonne, int ligne, int colonnePrecedente, int lignePrecedente);

    // Each room plane's name alone; in natural lighting the names with " : " and the interior
    // label, then with the exterior label.
    std::vector<std::string> LignesPlans(const CProjet& projet) const override;

    // The contour as last drawn or read, in grid order.
    const std::vector<CPoint2D>& Contour() const { return m_Contour; }
    const QImage& Dessin() const { return m_Dessin; }
    // The pixel of a point on a drawing of that size at scale S (the largest coordinate): a
    // margin of 10 pixels on three sides and 15 at the bottom, both axes at the same scale, y up.
    // A point the scale does not hold is kept within a million pixels of the drawing.
    static QPoint ConvertirEnPixels(const CPoint2D& point, double echelle, int largeur, int hauteur);

protected:
    void FormShow() override;
    int Valider(bool avecTypes) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The application-wide focus watch, cut as the window is destroyed: hiding it moves the
    // focus while its members are already gone.
    QMetaObject::Connection m_SuiviFocus;
    // 1 when the cell holds (empty, or a real not below 0; the origin row holds "0" and "0", no
    // other row both); -1 after its message. A changed origin is put back to "0" with a message.
    int VerifierCellule(int colonne, int ligne);
    // An empty row after the current one.
    void InsererLigne();
    // Removes the current row; -1 with a message for the captions and the origin.
    int SupprimerLigne();
    // Reads the points from the grid into the contour list and draws them, until a row with an
    // empty cell: the drawing then keeps its previous content.
    void DessinerContour();
    // 1 when the contour and the height make a building, with the contour read from the grid and
    // turned counter-clockwise; -1 after the message of the first fault.
    int VerifierSaisie();
    // The points of the grid's rows, each cell checked; a row with an empty cell other than a
    // wholly empty last row is refused. -1 after the message of the first fault.
    int LireGrille(std::vector<CPoint2D>& points);
    // Point rows of the grid: every row but the captions and a wholly empty last row.
    int NombrePointsGrille() const;
    std::string TexteCellule(int ligne, int colonne) const;
    void EcrireCellule(int ligne, int colonne, const std::string& texte);
    // Whether the current cell's edit is open.
    bool EnSaisie() const;
    // Opens the current cell's edit again, its text kept, when a message box closed it.
    void ReprendreSaisie();
    // Empties the drawing: silver under a black pen.
    void EffacerDessin();
    // The grid holds these points, one a row, and no empty row after them.
    void RemplirGrille(const std::vector<CPoint2D>& points);

    std::vector<CPoint2D> m_Contour;   // grid order
    std::vector<CPoint2D> m_Construit; // counter-clockwise, as built
    double m_Hauteur = 0;
    QImage m_Dessin;
    bool m_SansControle = false;       // rows are laid out by the dialog: moves of the current cell are not checked
};
