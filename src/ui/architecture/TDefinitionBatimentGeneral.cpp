/*
 * Edits a building given by a height and a polygon whose points are typed in a grid or read from a
 * contour file. Key releases reach GrilleCoordKeyUp through the event filter; it checks the
 * current cell, adds a row when the last one is full and redraws. At the build, VerifierSaisie
 * reads the whole grid again, keeps the points as typed in m_Contour and puts them in
 * counter-clockwise order in m_Construit, which the building is made from. Code that changes rows
 * or moves the current cell raises m_SansControle meanwhile, so that the selection handler does
 * not take it for a move by the user.
 */
#include "ui/architecture/TDefinitionBatimentGeneral.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/KitControles.h"
#include "model/geometrie/CBatimentContour.h"
#include "model/projet/CProjet.h"
#include "platform/CFichierAtomique.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/architecture/FichierContour.h"

namespace {

// Marks the grid's cell editors, whose key releases are the grid's.
constexpr const char* kEditeurGrille = "halvaneEditeurGrille";
// Two points closer than this (relative) are the same point; a turn smaller than this is none.
constexpr double kToleranceContour = 0.00001;

// The grid's cells are edited in a line edit whose text goes into the cell at each key, so that
// the checks made after each key, and a redraw, see what is being typed. A typed "." becomes the
// program's decimal comma.
class CDelegueCoordonnees : public QStyledItemDelegate {
public:
    CDelegueCoordonnees(TDefinitionBatimentGeneral& dialogue, QObject* parent)
        : QStyledItemDelegate(parent), m_Dialogue(dialogue) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* editeur = new QLineEdit(parent);
        editeur->setFrame(false);
        editeur->setProperty(kEditeurGrille, true);
        m_Dialogue.SaisieReelle(editeur);
        // While a cell is edited its keys go to this line edit and not to the grid, so the dialog
        // has to filter both. The property set above is how eventFilter recognises the edit.
        editeur->installEventFilter(&m_Dialogue);
        // A persistent index follows its cell when rows are inserted or removed above it and turns
        // invalid when its own row goes; a plain index would then point at another cell.
        const QPersistentModelIndex cellule(index);
        // Writing the cell makes the view call setEditorData, which finds the same text and leaves
        // the edit alone: that comparison is what ends the loop between the two.
        QObject::connect(editeur, &QLineEdit::textChanged, editeur, [cellule](const QString& texte) {
            if (cellule.isValid()) const_cast<QAbstractItemModel*>(cellule.model())->setData(cellule, texte);
        });
        return editeur;
    }
    // The cell already holds what is typed: the edit is only rewritten when the dialog changed the
    // cell, so that typing keeps its cursor.
    void setEditorData(QWidget* editeur, const QModelIndex& index) const override {
        auto* saisie = static_cast<QLineEdit*>(editeur);
        const QString texte = index.data(Qt::EditRole).toString();
        if (saisie->text() != texte) saisie->setText(texte);
    }

private:
    TDefinitionBatimentGeneral& m_Dialogue;
};

}  // namespace

// The first point stays in front, as it is the origin: (O, P1, P2, P3) becomes (O, P3, P2, P1).
std::vector<CPoint2D> ContourInverse(const std::vector<CPoint2D>& contour) {
    std::vector<CPoint2D> inverse(contour);
    if (inverse.size() > 2) std::reverse(inverse.begin() + 1, inverse.end());
    return inverse;
}

// Tells the direction from the turn at the first point, between the side to the last point (u) and
// the way to point i (v). For (0,0), (0,2), (3,2), (3,0): u = (3,0), v = (0,2), z = 0 * 0 - 2 * 3
// = -6, so clockwise. This holds for a concave outline too when the first point is the origin and
// no coordinate is negative, which VerifierSaisie has checked before calling: the corner at the
// origin is then convex.
bool ContourHoraire(const std::vector<CPoint2D>& contour) {
    const size_t n = contour.size();
    if (n < 3) return false;
    const CPoint2D& p0 = contour.front();
    const double ux = contour.back().x - p0.x, uy = contour.back().y - p0.y;
    for (size_t i = 1; i + 1 < n; ++i) {
        const double vx = contour[i].x - p0.x, vy = contour[i].y - p0.y;
        const double z = uy * vx - vy * ux;
        // A point in line with u gives no turn and says nothing about the direction, so the next
        // one is tried. If all are in line the answer is false and the order is kept.
        if (!EgaliteReels(z, 0, kToleranceContour)) return z < 0;
    }
    return false;
}

TDefinitionBatimentGeneral::TDefinitionBatimentGeneral(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueBatiment(hote, proprietaire, "DefinitionBatimentGeneral",
                        "Définition de l'architecture d'un bâtiment de forme générale", kAideDefinitionBatimentGeneral,
                        QPixmap()),
      m_Dessin(kTailleDessin, kTailleDessin, QImage::Format_RGB32) {
    Image1->hide();   // the drawing of the contour takes the place of a fixed picture
    H = AjouterChamp(Hauteur, "Hauteur", "Hauteur :", "H", "0");

    // The grid: row 0 the captions, row 1 the origin.
    GrilleCoord = Nommer(new QTableWidget(3, 2, this), "GrilleCoord");
    FixerCellules(*GrilleCoord, 1, 0);
    GrilleCoord->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GrilleCoord->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GrilleCoord->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GrilleCoord->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view does not take ownership of its delegate; the grid given as parent deletes it.
    GrilleCoord->setItemDelegate(new CDelegueCoordonnees(*this, GrilleCoord));
    GrilleCoord->setMinimumWidth(200);
    for (int colonne = 0; colonne < 2; ++colonne) {
        auto* entete = new QTableWidgetItem(colonne == 0 ? QStringLiteral("X") : QStringLiteral("Y"));
        entete->setFlags(Qt::ItemIsEnabled);
        entete->setTextAlignment(Qt::AlignCenter);
        GrilleCoord->setItem(0, colonne, entete);
        EcrireCellule(1, colonne, "0");
    }
    // Done before currentCellChanged is connected below, so that no check runs while the window is
    // being put together.
    GrilleCoord->setCurrentCell(1, 0);

    // Its pop-up menu; the shortcuts work while the grid or a cell's edit has the focus.
    PopupCoordonnees = Nommer(new QMenu(this), "PopupCoordonnees");
    auto action = [this](const char* nom, const char* texte, QKeySequence raccourci) {
        auto* a = CreerControle<QAction>(this, nom, texte);
        a->setShortcut(raccourci);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        PopupCoordonnees->addAction(a);
        // A shortcut with this context works from the widgets its action was added to, so the
        // action goes to the grid as well as to the menu.
        GrilleCoord->addAction(a);
        return a;
    };
    InsererApres = action("InsererApres", "Inserer après", QKeySequence(Qt::CTRL | Qt::Key_Insert));
    Supprimer = action("Supprimer", "Supprimer", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connect(InsererApres, &QAction::triggered, this, [this] { InsererApresClick(); });
    connect(Supprimer, &QAction::triggered, this, [this] { SupprimerClick(); });
    GrilleCoord->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GrilleCoord, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // For a scrolling view the requested position is relative to the viewport, not to the
        // grid's frame.
        PopupCoordonnees->popup(GrilleCoord->viewport()->mapToGlobal(position));
    });

    ZoneDessin = Nommer(new QLabel(this), "ZoneDessin");
    ZoneDessin->setFixedSize(kTailleDessin, kTailleDessin);
    ButtonSauvegarder = CreerBouton(this, "ButtonSauvegarder", "&Sauvegarder");
    ButtonImporter = CreerBouton(this, "ButtonImporter", "&Importer");
    connect(ButtonSauvegarder, &QPushButton::clicked, this, [this] { ButtonSauvegarderClick(); });
    connect(ButtonImporter, &QPushButton::clicked, this, [this] { ButtonImporterClick(); });

    // The height, the grid and the file buttons in a column, the drawing beside them.
    QGridLayout* champs = DispositionChamps();
    champs->addWidget(GrilleCoord, 1, 0, 1, 2);
    auto* fichiers = new QHBoxLayout;
    fichiers->addWidget(ButtonSauvegarder);
    fichiers->addWidget(ButtonImporter);
    champs->addLayout(fichiers, 2, 0, 1, 2);
    champs->addWidget(ZoneDessin, 0, 2, 3, 1, Qt::AlignTop);

    GrilleCoord->installEventFilter(this);
    // The signal gives row then column, the handler takes column then row. It comes after the
    // move, so a refusal cannot prevent the move and has to go back to the cell that was left.
    connect(GrilleCoord, &QTableWidget::currentCellChanged, this,
            [this](int ligne, int colonne, int lignePrecedente, int colonnePrecedente) {
                GrilleCoordSelectCell(colonne, ligne, colonnePrecedente, lignePrecedente);
            });
    // Leaving the grid for another control of this window; a message box of a check is not one.
    m_SuiviFocus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* ancien, QWidget* nouveau) {
        auto dansGrille = [this](QWidget* w) { return w && (w == GrilleCoord || GrilleCoord->isAncestorOf(w)); };
        // nouveau is null when the focus leaves the application, and isAncestorOf is false for a
        // widget of another window, even one owned by this dialog. Neither case counts as leaving
        // the grid.
        if (dansGrille(ancien) && nouveau && !dansGrille(nouveau) && isAncestorOf(nouveau)) GrilleCoordExit();
    });
    EffacerDessin();
}

// The child widgets are deleted later, by the base destructor, and may shift the focus as they go;
// the lambda would then use a grid that no longer exists.
TDefinitionBatimentGeneral::~TDefinitionBatimentGeneral() { disconnect(m_SuiviFocus); }

// ---------------------------------------------------------------------------------------------
// Grid

std::string TDefinitionBatimentGeneral::TexteCellule(int ligne, int colonne) const {
    // A row added by insertRow has no items until something is written in it, so a missing item
    // reads as an empty cell.
    const QTableWidgetItem* cellule = GrilleCoord->item(ligne, colonne);
    return cellule ? DepuisQ(cellule->text()) : std::string();
}

void TDefinitionBatimentGeneral::EcrireCellule(int ligne, int colonne, const std::string& texte) {
    if (QTableWidgetItem* cellule = GrilleCoord->item(ligne, colonne)) cellule->setText(VersQ(texte));
    else GrilleCoord->setItem(ligne, colonne, new QTableWidgetItem(VersQ(texte)));
}

// Row 0 is the captions and only the last row may be left out of the count: 5 rows with an empty
// last one make 3 points. A half-filled last row counts, and so does an empty row in the middle;
// LireGrille refuses both.
int TDefinitionBatimentGeneral::NombrePointsGrille() const {
    const int derniere = GrilleCoord->rowCount() - 1;
    if (derniere < 1) return 0;
    const bool derniereVide = TexteCellule(derniere, 0).empty() && TexteCellule(derniere, 1).empty();
    return derniereVide ? derniere - 1 : derniere;
}

// Gives 1 when the cell may stay as it is, -1 after a message. The caption row and the absence of
// a current cell (-1) pass. A changed origin gets a message but still ends in 1, since its "0" has
// been put back by the time the number is read.
int TDefinitionBatimentGeneral::VerifierCellule(int colonne, int ligne) {
    if (ligne <= 0 || colonne < 0) return 1;
    if (ligne == 1) {
        // The first point is the origin: whatever was typed there, it is put back.
        if (TexteCellule(1, 0) != "0" || TexteCellule(1, 1) != "0") {
            Erreur("MSG_ERR_052");
            EcrireCellule(1, 0, "0");
            EcrireCellule(1, 1, "0");
        }
    } else if (TexteCellule(ligne, 0) == "0" && TexteCellule(ligne, 1) == "0") {
        Erreur("MSG_ERR_053");
        return -1;
    }
    const std::string texte = TexteCellule(ligne, colonne);
    // An empty cell passes because a point is typed one coordinate at a time; LireGrille is the
    // one that asks for both.
    if (texte.empty()) return 1;
    double valeur = 0;
    if (!TryStrToFloat(texte, valeur)) {
        Erreur("MSG_ERR_054");
        return -1;
    }
    if (valeur < 0) {
        Erreur("MSG_ERR_055");
        return -1;
    }
    return 1;
}

bool TDefinitionBatimentGeneral::GrilleCoordSelectCell(int colonne, int ligne, int colonnePrecedente,
                                                       int lignePrecedente) {
    // Nothing to check when the program itself moves the cell, when no cell was current before, or
    // when the cell is the same.
    if (m_SansControle || lignePrecedente < 0 || (ligne == lignePrecedente && colonne == colonnePrecedente)) return true;
    if (VerifierCellule(colonnePrecedente, lignePrecedente) == 1) return true;
    // Going back emits the same signal again; without the flag the handler would run once more,
    // for the cell the user was sent back from.
    m_SansControle = true;
    GrilleCoord->setCurrentCell(lignePrecedente, colonnePrecedente);
    m_SansControle = false;
    ReprendreSaisie();
    return false;
}

bool TDefinitionBatimentGeneral::EnSaisie() const {
    return GrilleCoord->indexWidget(GrilleCoord->currentIndex()) != nullptr;   // the edit open on the cell
}

void TDefinitionBatimentGeneral::ReprendreSaisie() {
    QTableWidgetItem* cellule = GrilleCoord->currentItem();
    if (cellule && (cellule->flags() & Qt::ItemIsEditable) && !EnSaisie()) GrilleCoord->editItem(cellule);
}

void TDefinitionBatimentGeneral::GrilleCoordExit() {
    // The current cell stays current when the focus goes, so it is still the one to check. Giving
    // the focus back does not call this again, because the focus then comes from outside the grid.
    if (VerifierCellule(GrilleCoord->currentColumn(), GrilleCoord->currentRow()) != 1) GrilleCoord->setFocus();
}

void TDefinitionBatimentGeneral::GrilleCoordKeyUp() {
    const int ligne = GrilleCoord->currentRow();
    const int colonne = GrilleCoord->currentColumn();
    if (ligne < 0 || colonne < 0) return;
    // Taken before a row is added, as both tests below are about the grid the user typed in. In a
    // new grid of 3 rows, filling both cells of row 2 adds row 3; at least 3 rows mean there is a
    // row besides the origin to draw.
    const int lignesAvant = GrilleCoord->rowCount();
    // Read before the check, whose message box closes the edit.
    const bool enSaisie = EnSaisie();
    // A filled last row gets an empty row after it, for the next point.
    if (ligne == lignesAvant - 1 && !TexteCellule(ligne, 0).empty() && !TexteCellule(ligne, 1).empty()) {
        m_SansControle = true;
        GrilleCoord->insertRow(lignesAvant);
        m_SansControle = false;
    }
    if (VerifierCellule(colonne, ligne) != 1) {
        if (enSaisie) ReprendreSaisie();   // the message box took the edit away: the typing goes on
        return;
    }
    if (lignesAvant >= 3) DessinerContour();
}

void TDefinitionBatimentGeneral::InsererLigne() {
    // Never before the origin, which stays the first point.
    const int ligne = std::max(GrilleCoord->currentRow(), 1) + 1;
    m_SansControle = true;
    GrilleCoord->insertRow(ligne);
    m_SansControle = false;
}

int TDefinitionBatimentGeneral::SupprimerLigne() {
    const int ligne = GrilleCoord->currentRow();
    if (ligne <= 1) {
        Erreur("MSG_ERR_056");
        return -1;
    }
    // Removing the current row moves the current cell; the flag keeps that move from being checked
    // against a row that is going away.
    m_SansControle = true;
    GrilleCoord->removeRow(ligne);
    m_SansControle = false;
    return 1;
}

void TDefinitionBatimentGeneral::InsererApresClick() {
    // The current cell is checked first because the insertion itself runs with the checks off.
    if (VerifierCellule(GrilleCoord->currentColumn(), GrilleCoord->currentRow()) != 1) return;
    InsererLigne();
    DessinerContour();
}

void TDefinitionBatimentGeneral::SupprimerClick() {
    if (VerifierCellule(GrilleCoord->currentColumn(), GrilleCoord->currentRow()) != 1) return;
    if (SupprimerLigne() == 1) DessinerContour();
}

void TDefinitionBatimentGeneral::RemplirGrille(const std::vector<CPoint2D>& points) {
    m_SansControle = true;
    // One row for the captions and one for each point, with no empty row at the end: 5 points give
    // 6 rows. The next key release in the filled last row adds the empty one. The values are not
    // checked here but at that key release and in LireGrille.
    GrilleCoord->setRowCount(static_cast<int>(points.size()) + 1);
    for (size_t i = 0; i < points.size(); ++i) {
        EcrireCellule(static_cast<int>(i) + 1, 0, FloatToStr(points[i].x));
        EcrireCellule(static_cast<int>(i) + 1, 1, FloatToStr(points[i].y));
    }
    m_SansControle = false;
    m_Contour = points;
}

bool TDefinitionBatimentGeneral::eventFilter(QObject* objet, QEvent* evenement) {
    const bool editeur = objet->property(kEditeurGrille).toBool();
    if (evenement->type() == QEvent::KeyRelease && (editeur || objet == GrilleCoord)) {
        GrilleCoordKeyUp();
        // The edit's release would reach the grid too: one check a key.
        if (editeur) return true;
    }
    // The grid's shortcuts go before the edit's own use of these keys.
    if (evenement->type() == QEvent::ShortcutOverride && editeur) {
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        const QKeySequence sequence(touche->keyCombination());
        if (sequence == InsererApres->shortcut() || sequence == Supprimer->shortcut()) {
            evenement->ignore();
            return true;
        }
    }
    return TDialogueBatiment::eventFilter(objet, evenement);
}

// ---------------------------------------------------------------------------------------------
// Drawing

QPoint TDefinitionBatimentGeneral::ConvertirEnPixels(const CPoint2D& point, double echelle, int largeur, int hauteur) {
    // One scale serves both axes and rows count downwards, hence the subtraction for y. In a 100 x
    // 100 drawing the useful area is 80 wide and 75 high: with a scale of 10, point (5, 10) falls
    // at (10 + 40, 85 - 75) = (50, 10).
    const int gauche = 10, haut = 10, droite = largeur - 10, bas = hauteur - 15;
    // A point far outside the drawing (a scale that does not hold it, or no number at all) is
    // drawn on a bound well beyond the drawing rather than cast out of the int range.
    static constexpr double kDecalageMax = 1e6;
    const auto decalage = [](double v) {
        // clamp hands a NaN back unchanged and casting that to int is undefined, so it is dealt
        // with first.
        return static_cast<int>(std::isnan(v) ? 0.0 : std::clamp(v, -kDecalageMax, kDecalageMax));
    };
    return {gauche + decalage(point.x / echelle * (droite - gauche)), bas - decalage(point.y / echelle * (bas - haut))};
}

void TDefinitionBatimentGeneral::EffacerDessin() {
    m_Dessin.fill(QColor(192, 192, 192));
    // The label shows a copy of the image, so a change to m_Dessin is seen only after a new
    // setPixmap.
    ZoneDessin->setPixmap(QPixmap::fromImage(m_Dessin));
}

void TDefinitionBatimentGeneral::DessinerContour() {
    // The points as far as the first row with an empty cell; the drawing waits for the others.
    const int n = NombrePointsGrille();
    m_Contour.resize(static_cast<size_t>(n));
    double xmax = 0, ymax = 0;
    for (int i = 0; i < n; ++i) {
        double x = 0, y = 0;
        // Leaving here keeps the previous picture and a m_Contour that is only partly renewed:
        // callers must not take it for the grid's points.
        if (!TryStrToFloat(TexteCellule(i + 1, 0), x) || !TryStrToFloat(TexteCellule(i + 1, 1), y)) return;
        m_Contour[static_cast<size_t>(i)] = CPoint2D(x, y);
        xmax = std::max(xmax, x);
        ymax = std::max(ymax, y);
    }
    // The larger extent sets the scale, so that the farthest coordinate ends on the margin: 4 for
    // the points (4,0) and (4,3).
    const double echelle = std::max(xmax, ymax);
    // Avoids a division by zero, and also protects front() below: a scale above zero means at
    // least one point was read.
    if (!(echelle > 0)) return;

    // The axes in the bottom left corner, then the outline from the origin, a dot on each point.
    m_Dessin.fill(QColor(192, 192, 192));
    QPainter p(&m_Dessin);
    p.setPen(QPen(Qt::black, 1));
    const int gauche = 10, bas = m_Dessin.height() - 15;
    const int ascendante = p.fontMetrics().ascent();
    p.drawText(QPoint(gauche - 10, bas - 20 + ascendante), QStringLiteral("y"));
    p.drawText(QPoint(gauche + 10, bas + ascendante), QStringLiteral("x"));
    p.drawLine(gauche, bas - 20, gauche, bas);
    p.drawLine(gauche, bas, gauche + 20, bas);
    p.setBrush(Qt::black);
    auto point = [&](const QPoint& pixel) { p.drawEllipse(QRect(pixel - QPoint(4, 4), pixel + QPoint(4, 4))); };
    QPoint precedent = ConvertirEnPixels(m_Contour.front(), echelle, m_Dessin.width(), m_Dessin.height());
    point(precedent);
    for (const CPoint2D& sommet : m_Contour) {
        const QPoint pixel = ConvertirEnPixels(sommet, echelle, m_Dessin.width(), m_Dessin.height());
        p.drawLine(precedent, pixel);
        point(pixel);
        precedent = pixel;
    }
    // Closes the outline. (gauche, bas) is where ConvertirEnPixels puts the origin, so the margins
    // of 10 and 15 have to be the same in both places.
    p.drawLine(precedent, QPoint(gauche, bas));
    p.end();
    ZoneDessin->setPixmap(QPixmap::fromImage(m_Dessin));
}

// ---------------------------------------------------------------------------------------------
// Checks and build

void TDefinitionBatimentGeneral::FormShow() {
    TDialogueBatiment::FormShow();
    m_Contour.clear();
    m_Construit.clear();
    // Cutting the grid back to 3 rows may remove the current cell, and the move that follows must
    // not bring up a message while the window opens. Row 2 survives the cut, which is why its two
    // cells are emptied by hand.
    m_SansControle = true;
    GrilleCoord->setRowCount(3);
    EcrireCellule(2, 0, "");
    EcrireCellule(2, 1, "");
    GrilleCoord->setCurrentCell(1, 0);
    m_SansControle = false;
    EffacerDessin();
}

// Checks and reads the whole grid, stopping at the first fault with its message. After -1 the list
// holds only the rows before the fault and is not to be used.
int TDefinitionBatimentGeneral::LireGrille(std::vector<CPoint2D>& points) {
    points.clear();
    const int lignes = GrilleCoord->rowCount();
    for (int ligne = 1; ligne < lignes; ++ligne) {
        if (VerifierCellule(0, ligne) != 1 || VerifierCellule(1, ligne) != 1) return -1;
        const bool xVide = TexteCellule(ligne, 0).empty(), yVide = TexteCellule(ligne, 1).empty();
        // Only the last row may be empty; an empty row in the middle goes on to the refusal below.
        if (xVide && yVide && ligne == lignes - 1) break;   // the row left for the next point
        // Half a point would leave the building or the file with a point of an earlier drawing.
        if (xVide || yVide) {
            Erreur("MSG_ERR_063");
            return -1;
        }
        double x = 0, y = 0;
        // The results need no test: both texts are filled in and VerifierCellule has just read
        // them as numbers.
        TryStrToFloat(TexteCellule(ligne, 0), x);
        TryStrToFloat(TexteCellule(ligne, 1), y);
        points.emplace_back(x + 0.0, y + 0.0);   // "-0" is the origin's coordinate, not a negative one
    }
    return 1;
}

int TDefinitionBatimentGeneral::VerifierSaisie() {
    // Counted from the last row alone, before the other rows are read. When LireGrille succeeds it
    // gives exactly n points, since it accepts no empty row in between, so the two limits tested
    // here hold for the list that is built.
    const int n = NombrePointsGrille();
    if (n < 3) {
        Erreur("MSG_ERR_060");
        return -1;
    }
    if (n > CBatimentContour::kNbPointsMax) {
        Message(Texte("MSG_ERR_CONTOUR_POINTS", CBatimentContour::kNbPointsMax));
        return -1;
    }
    if (!LireChamps({{H, "MSG_ERR_061", &m_Hauteur}})) return -1;
    if (!(m_Hauteur > 0)) {
        Erreur("MSG_ERR_062");
        return -1;
    }
    std::vector<CPoint2D> points;
    if (LireGrille(points) != 1) return -1;
    // Two neighbouring points at the same place would make a side of no length. Both coordinates
    // have to agree: (2,0) then (2,3) is a proper side.
    for (size_t i = 1; i < points.size(); ++i) {
        if (EgaliteReels(points[i].x, points[i - 1].x, kToleranceContour) &&
            EgaliteReels(points[i].y, points[i - 1].y, kToleranceContour)) {
            Erreur("MSG_ERR_064");
            return -1;
        }
    }
    DessinerContour();
    // Has to come after DessinerContour, which writes m_Contour too and may stop halfway.
    m_Contour = points;
    // Only the list for the building is turned: (0,0), (0,2), (3,2), (3,0) is built as (0,0),
    // (3,0), (3,2), (0,2), while m_Contour keeps the typed order.
    m_Construit = ContourHoraire(points) ? ContourInverse(points) : points;
    return 1;
}

int TDefinitionBatimentGeneral::Valider(bool avecTypes) {
    if (VerifierSaisie() != 1) return -1;
    const CProjet* projet = Projet();
    if (!projet) return -1;
    // A list of another size was made for another count of points.
    const size_t m = m_Contour.size() + 2;
    if (avecTypes && VerifierTypes(*projet, m, {"MSG_ERR_057", "MSG_ERR_058", "MSG_ERR_059"}) != 1) return -1;
    // Takes the turned list, not m_Contour, and gives the new building away to Construire.
    return Construire(std::make_unique<CBatimentContour>(m_Hauteur, m_Construit), avecTypes);
}

std::vector<std::string> TDefinitionBatimentGeneral::LignesPlans(const CProjet& projet) const {
    return NomsDesPlans(projet);
}

// ---------------------------------------------------------------------------------------------
// Contour files

void TDefinitionBatimentGeneral::ButtonSauvegarderClick() {
    std::vector<CPoint2D> points;
    // The height and the number of points are not asked for here, so a contour with fewer than
    // three points can be saved. The points go out in the order typed.
    if (LireGrille(points) != 1) return;
    DessinerContour();
    SOptionsFichier options;
    options.Filtre = Texte("LIB_FichierContour");
    options.Titre = Texte("LIB_EnregistrerFichier");
    options.Dossier = m_Hote.DossierProjet();
    options.Extension = "bar";
    const std::optional<std::string> chemin = Services().EnregistrerFichier(options);
    if (!chemin) return;
    CFichierAtomique fichier;
    if (FILE* f = fichier.Ouvrir(*chemin)) {
        const std::string texte = TexteFichierContour(points);
        std::fwrite(texte.data(), 1, texte.size(), f);
        // A file that could not be opened and one that Valider refuses both end in the message
        // below; success leaves before it.
        if (fichier.Valider()) return;
    }
    Message(Texte("MSG_ERR_CONTOUR_ECRITURE", TexteDeChemin(*chemin), fichier.Erreur()));
}

void TDefinitionBatimentGeneral::ButtonImporterClick() {
    SOptionsFichier options;
    options.Filtre = Texte("LIB_FichierContour");
    options.Titre = Texte("LIB_ChargerFichier");
    options.Dossier = m_Hote.DossierProjet();
    options.Extension = "bar";
    if (const std::optional<std::string> chemin = Services().OuvrirFichier(options)) {
        std::vector<CPoint2D> points;
        // Read into a list of its own, so that a file that fails leaves the grid as it was.
        if (LireFichierContour(*chemin, points)) RemplirGrille(points);
        else Message(Texte("MSG_ERR_CONTOUR_LECTURE", TexteDeChemin(*chemin)));
    }
    // Runs after a cancelled choice or a failed read as well; it takes its points from the grid,
    // whatever that holds by then.
    DessinerContour();
}
