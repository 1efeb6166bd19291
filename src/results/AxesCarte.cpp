/*
 * Builds the bound edits of a map chart, moves numbers between them and the axes, and turns mouse
 * gestures into range changes. Text goes out through one formatting helper and comes back through
 * a check that restores the given bounds when it fails. Mouse events reach a small drag object
 * owned by the chart; the handlers change the ranges first, then tell the window through its
 * callbacks, which can thus read the new ranges from the chart.
 */
#include "results/AxesCarte.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <qcustomplot.h>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "core/TFormHalvane.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"

namespace {

// A framing bound as the axis edits show it: 7 significant digits, 2 decimals.
QString BorneAxe(double v) { return VersQ(FloatToStrF(v, ffFixed, 7, 2)); }

// The state of a right-button drag over a chart; a child of the chart, which deletes it.
class CGlissementCarte : public QObject {
public:
    explicit CGlissementCarte(QCustomPlot* graphe) : QObject(graphe), m_Graphe(graphe) {}

    // Keeps the ranges as they stand at the press; each later move is applied to these and not to
    // the ranges of the previous move, so rounding does not build up.
    void Commencer(QPoint depart) {
        m_Actif = true;
        m_Depart = depart;
        const QCPRange h = m_Graphe->xAxis->range(), v = m_Graphe->yAxis->range();
        m_DepartH[0] = h.lower, m_DepartH[1] = h.upper, m_DepartV[0] = v.lower, m_DepartV[1] = v.upper;
    }
    // The axes shifted by the drag from its start to `arrivee`.
    void Deplacer(QPoint arrivee) const {
        QCPAxis* ax = m_Graphe->xAxis;
        QCPAxis* ay = m_Graphe->yAxis;
        // Both pixels are converted with the axis's current range. On a linear axis their
        // difference depends on the scale alone, which a shift leaves unchanged, so earlier moves
        // do not disturb it. Example: 0 to 100 over 500 pixels, dragged 50 pixels right, gives dh
        // = -10 and the range -10 to 90, so the map follows the mouse.
        const double dh = ax->pixelToCoord(m_Depart.x()) - ax->pixelToCoord(arrivee.x());
        const double dv = ay->pixelToCoord(m_Depart.y()) - ay->pixelToCoord(arrivee.y());
        ax->setRange(m_DepartH[0] + dh, m_DepartH[1] + dh);
        ay->setRange(m_DepartV[0] + dv, m_DepartV[1] + dv);
        m_Graphe->replot();
    }
    bool Actif() const { return m_Actif; }
    // Ends the drag; true when the mouse moved from where it started.
    bool Finir(QPoint arrivee) {
        m_Actif = false;
        // Compares the end points only: a drag brought back to its starting pixel counts as no
        // move.
        return arrivee != m_Depart;
    }

private:
    QCustomPlot* m_Graphe;
    bool m_Actif = false;
    QPoint m_Depart;
    double m_DepartH[2] = {0, 0}, m_DepartV[2] = {0, 0};
};

}  // namespace

QLineEdit* AjouterLigneNiveauCarte(QWidget* groupe, QGridLayout* grille, int ligne, const char* nomLabel,
                                   const char* texte, const char* nomEdit) {
    auto* l = CreerLabel(groupe, nomLabel, texte);
    auto* e = Nommer(new QLineEdit(groupe), nomEdit);
    e->setFixedWidth(PixelsSelonTexte(*e, 70));
    // The buddy lets a shortcut in the label's text give the focus to the edit.
    l->setBuddy(e);
    grille->addWidget(l, ligne, 0);
    grille->addWidget(e, ligne, 1);
    return e;
}

SAxesCarte CreerAxesCarte(QWidget* parent, const std::string& suffixe) {
    // The suffix goes on the group, labels and buttons but not on the edits, whose names are
    // therefore the same in each group built here.
    auto nom = [&](const char* racine) { return std::string(racine) + suffixe; };
    SAxesCarte a;
    a.Groupe = CreerGroupe(parent, nom("GroupBoxAxes").c_str(), "Axes");
    auto* grille = new QGridLayout(a.Groupe);
    grille->addWidget(CreerLabel(a.Groupe, nom("LabelMini").c_str(), "Mini"), 0, 1);
    grille->addWidget(CreerLabel(a.Groupe, nom("LabelMaxi").c_str(), "Maxi"), 0, 2);
    grille->addWidget(CreerLabel(a.Groupe, nom("LabelHorizontal").c_str(), "Horizontal"), 1, 0);
    grille->addWidget(CreerLabel(a.Groupe, nom("LabelVertical").c_str(), "Vertical"), 2, 0);
    a.HorizMin = Nommer(new QLineEdit(a.Groupe), "EditHorizMin");
    a.HorizMax = Nommer(new QLineEdit(a.Groupe), "EditHorizMax");
    a.VertMin = Nommer(new QLineEdit(a.Groupe), "EditVertMin");
    a.VertMax = Nommer(new QLineEdit(a.Groupe), "EditVertMax");
    for (QLineEdit* e : {a.HorizMin, a.HorizMax, a.VertMin, a.VertMax}) e->setFixedWidth(PixelsSelonTexte(*e, 60));
    grille->addWidget(a.HorizMin, 1, 1);
    grille->addWidget(a.HorizMax, 1, 2);
    grille->addWidget(a.VertMin, 2, 1);
    grille->addWidget(a.VertMax, 2, 2);
    a.Appliquer = CreerBouton(a.Groupe, nom("ButtonAppliquerAxes").c_str(), "Appliquer");
    a.PleineEchelle = CreerBouton(a.Groupe, nom("ButtonPleineEchAxes").c_str(), "Pleine Echelle");
    grille->addWidget(a.Appliquer, 3, 0);
    grille->addWidget(a.PleineEchelle, 3, 1, 1, 2);
    return a;
}

void EcrireAxesCarte(const SAxesCarte& axes, double hMin, double hMax, double vMin, double vMax, bool bloquer) {
    // The blockers start out blocking and are released at once when signals are wanted. Declared
    // at function level, they last through the four writes and restore the edits' earlier state on
    // return.
    QSignalBlocker b1(axes.HorizMin), b2(axes.HorizMax), b3(axes.VertMin), b4(axes.VertMax);
    if (!bloquer)
        for (QSignalBlocker* b : {&b1, &b2, &b3, &b4}) b->unblock();
    axes.HorizMin->setText(BorneAxe(hMin));
    axes.HorizMax->setText(BorneAxe(hMax));
    axes.VertMin->setText(BorneAxe(vMin));
    axes.VertMax->setText(BorneAxe(vMax));
}

void EcrireAxesCarte(const SAxesCarte& axes, const QCustomPlot& graphe, bool bloquer) {
    const QCPRange h = graphe.xAxis->range(), v = graphe.yAxis->range();
    EcrireAxesCarte(axes, h.lower, h.upper, v.lower, v.upper, bloquer);
}

bool LireAxeCarte(QLineEdit* eMin, QLineEdit* eMax, const char* message, double borneMin, double borneMax,
                  double& vMin, double& vMax, bool bloquer) {
    // Equal bounds are refused as well, 5 and 5 for instance, since they would leave the axis no
    // extent. After a false return vMin and vMax may already have been overwritten, so the caller
    // must not use them.
    if (TryStrToFloat(eMin->text().toStdString(), vMin) && TryStrToFloat(eMax->text().toStdString(), vMax) &&
        vMin < vMax)
        return true;
    TFormHalvane::Message(Texte(message));
    QSignalBlocker b1(eMin), b2(eMax);
    if (!bloquer) b1.unblock(), b2.unblock();
    eMin->setText(BorneAxe(borneMin));
    eMax->setText(BorneAxe(borneMax));
    return false;
}

// The callbacks are copied into the handlers and called without a test, so each one must be set.
// With the drag object as context, the connections end when the chart deletes it.
void BrancherSourisCarte(QCustomPlot* graphe, SSourisCarte rappels) {
    auto* glisse = new CGlissementCarte(graphe);
    QObject::connect(graphe, &QCustomPlot::mousePress, glisse, [glisse, rappels](QMouseEvent* e) {
        // The drag is started before the window hears of the press, so the ranges kept are those
        // from before anything Enfonce may do.
        if (e->button() == Qt::RightButton) glisse->Commencer(e->pos());
        rappels.Enfonce(e->button() == Qt::RightButton, false, e->pos());
    });
    QObject::connect(graphe, &QCustomPlot::mouseDoubleClick, glisse, [rappels](QMouseEvent* e) {
        // Qt sends a double click in place of the second press, so the window first gets an
        // ordinary Enfonce for the first one.
        if (e->button() == Qt::LeftButton) rappels.Enfonce(false, true, e->pos());
    });
    QObject::connect(graphe, &QCustomPlot::mouseMove, glisse, [glisse](QMouseEvent* e) {
        if (glisse->Actif()) glisse->Deplacer(e->pos());
    });
    QObject::connect(graphe, &QCustomPlot::mouseRelease, glisse, [glisse, rappels](QMouseEvent* e) {
        // The order of the tests matters: Finir ends the drag, so it must run only for the right
        // button. Releasing another button during the drag leaves it active, yet still calls
        // Relache.
        if (glisse->Actif() && e->button() == Qt::RightButton && glisse->Finir(e->pos())) rappels.Defilement();
        rappels.Relache();
    });
    QObject::connect(graphe->selectionRect(), &QCPSelectionRect::accepted, glisse,
                     [graphe, rappels](const QRect& r, QMouseEvent*) {
                         // A box dragged towards the left undoes the zoom; towards the right it zooms on the box.
                         if (r.width() < 0 || r.height() < 0) {
                             // The height test counts too: a box dragged upwards undoes the zoom
                             // even when it goes to the right.
                             rappels.AnnulerZoom();
                             return;
                         }
                         const QRect n = r.normalized();
                         // QRect counts both end pixels, so a box from 10 to 12 is 3 wide and is
                         // accepted; smaller ones, such as a plain click, leave the axes alone.
                         if (n.width() < 3 || n.height() < 3) return;
                         QCPAxis* ax = graphe->xAxis;
                         QCPAxis* ay = graphe->yAxis;
                         ax->setRange(ax->pixelToCoord(n.left()), ax->pixelToCoord(n.right()));
                         // Pixels grow downwards while values grow upwards, so the bottom edge
                         // gives the lower bound.
                         ay->setRange(ay->pixelToCoord(n.bottom()), ay->pixelToCoord(n.top()));
                         rappels.Zoom();
                     });
}
