#pragma once
// The polyline profile dialog: the points of the polyline typed in a two-column grid (x, y in the
// support's local frame), drawn to scale inside the support's reference rectangle, the height of
// the wall and the plane type of the facets' front faces.
//
// The grid ends with one empty row, added when the last row is filled; the user cannot leave a
// row other than the last while one of its cells is empty. A typed key reaches a cell only when
// the cell still holds a number with it, so a minus sign is never typed.
#include <QImage>

#include "ui/architecture/TDialogueProfile.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;

// Help context of the window.
inline constexpr int kAideDefinitionProfileLigneCourbe = 12;

class TDefinitionProfileLigneCourbe : public TDialogueProfile {
    Q_OBJECT
public:
    // Size of the drawing, in pixels.
    static constexpr int kTailleDessin = 290;

    explicit TDefinitionProfileLigneCourbe(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionProfileLigneCourbe() override;

    // --- Controls
    QTableWidget* TableauPoint;
    QLabel *LabelX, *LabelY, *LabelHauteur;
    QLineEdit* H;
    QLabel* ImageDessin;
    QCheckBox* CheckInverseOrientation;
    QMenu* PopupTableau;
    QAction* PopupTableauInserer;
    QAction* PopupTableauSupprimer;

    // The grid row last accepted as the current one.
    int LigneCourante = 0;
    // The drawing shown by ImageDessin.
    const QImage& Dessin() const { return m_Dessin; }

    // --- Handlers
    // `touche` typed into a cell holding `texte`: false drops it; a "." becomes the separator.
    bool TableauPointKeyPress(const QString& texte, QString& touche) const;
    // After a key in the grid: the current row rule, the growth of the grid, the drawing.
    void TableauPointKeyUp();
    // A click on the form or the grid: the current row rule.
    void FormClick();
    // A painted empty cell outside the last row becomes the current row.
    void TableauPointDrawCell(int ligne, int colonne);
    void InsererClick();
    void SupprimerClick();

    // The pixel of the local point (x, y) in the rectangle; the larger length is the scale.
    QPoint ConvertirEnPixels(double x, double y, const QRect& rectangle) const;

protected:
    void FormShow() override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

    const SClesProfile& Cles() const override;
    bool LireSaisie() override;
    std::unique_ptr<CGroupeProfile> Construire() const override;
    bool FormeEgale(const CGroupeProfile& ancien) const override;

private:
    // 1 when the grid may leave LigneCourante, 2 when it may not.
    int LaLigneCouranteChange() const;
    void SuivreLigneCourante();
    void DessineProfile();
    bool CellulesRemplies(int ligne) const;
    // The row's point, when both cells hold numbers.
    bool PointDeLigne(int ligne, double& x, double& y) const;
    void ViderLigne(int ligne);

    QImage m_Dessin;
    double m_Hauteur = 0;
    std::vector<std::pair<double, double>> m_Points;
};
