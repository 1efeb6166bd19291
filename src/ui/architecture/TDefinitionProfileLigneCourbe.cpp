/*
 * Edits a wall profile drawn as a polyline: a two-column grid of points, a height and a live
 * drawing. The delegate routes cell editors' keys to eventFilter, which refuses what would not
 * make a number; each key release then updates the followed row, adds an empty row when the last
 * is full, and redraws. LigneCourante remembers the last row the user was allowed onto, so that an
 * unfinished row cannot be left except at the end of the grid. LireSaisie turns the grid into
 * m_Points, which Construire and FormeEgale then use, so it must have succeeded before them.
 */
#include "ui/architecture/TDefinitionProfileLigneCourbe.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/Appli.h"
#include "core/CellulesFixes.h"
#include "core/KitControles.h"
#include "model/groupes/CGroupeProfileCourbe.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"

namespace {

// Marks the grid's cell editors, whose keys the dialog filters.
constexpr char kEditeurCellule[] = "halvane_cellule_profile";

// Hands the dialog the cell editors and the painted cells.
class CDelegueCellules : public QStyledItemDelegate {
public:
    // The dialog is also the delegate's Qt parent, so the delegate is destroyed with it and the
    // reference holds for its whole life.
    CDelegueCellules(TDefinitionProfileLigneCourbe& dialogue) : QStyledItemDelegate(&dialogue), m_Dialogue(dialogue) {}

    // Editors are created anew as cells are edited, so each is marked and put under the dialog's
    // event filter here. Without the mark eventFilter could not tell them from other watched
    // objects.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editeur = QStyledItemDelegate::createEditor(parent, option, index);
        editeur->setProperty(kEditeurCellule, true);
        editeur->installEventFilter(&m_Dialogue);
        return editeur;
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        // Filled cells need nothing more. Only an empty one may ask for the current cell to move
        // to it.
        if (!index.data().toString().isEmpty()) return;
        // The rule moves the current row: not while the grid paints.
        QTimer::singleShot(0, &m_Dialogue, [d = &m_Dialogue, l = index.row(), c = index.column()] {
            d->TableauPointDrawCell(l, c);
        });
    }

private:
    TDefinitionProfileLigneCourbe& m_Dialogue;
};

// The value is meaningful only when the result is true.
bool EstNombre(const QString& texte, double& valeur) { return TryStrToFloat(DepuisQ(texte), valeur); }

}  // namespace

TDefinitionProfileLigneCourbe::TDefinitionProfileLigneCourbe(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueProfile(hote, proprietaire), m_Dessin(kTailleDessin, kTailleDessin, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("DefinitionProfileLigneCourbe"));
    setWindowTitle(QString::fromUtf8("Définition de l'architecture d'un profilé en ligne courbe"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    TableauPoint = Nommer(new QTableWidget(1, 2, this), "TableauPoint");
    FixerCellules(*TableauPoint, 0, 0);
    TableauPoint->horizontalHeader()->setDefaultSectionSize(66);
    TableauPoint->verticalHeader()->setDefaultSectionSize(18);
    TableauPoint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TableauPoint->setItemDelegate(new CDelegueCellules(*this));
    // An editor opens as soon as a cell becomes current, so keys usually reach the editor and not
    // the grid. That is why both are watched by the event filter.
    TableauPoint->setEditTriggers(QAbstractItemView::AllEditTriggers);
    TableauPoint->setFixedWidth(66 * 2 + 24);
    TableauPoint->installEventFilter(this);
    TableauPoint->setContextMenuPolicy(Qt::CustomContextMenu);

    QFont grande = font();
    grande.setPixelSize(20);
    LabelX = CreerLabel(this, "LabelX", "x");
    LabelY = CreerLabel(this, "LabelY", "y");
    for (QLabel* l : {LabelX, LabelY}) {
        l->setFont(grande);
        l->setAlignment(Qt::AlignHCenter);
    }
    LabelHauteur = CreerLabel(this, "LabelHauteur", "Hauteur :");
    H = CreerEdit(this, "H");
    LabelHauteur->setBuddy(H);
    SaisieReelle(H);
    ImageDessin = Nommer(new QLabel(this), "ImageDessin");
    ImageDessin->setFixedSize(kTailleDessin, kTailleDessin);
    CheckInverseOrientation = CreerControle<QCheckBox>(this, "CheckInverseOrientation", "Inverse l'orientation");

    PopupTableau = Nommer(new QMenu(this), "PopupTableau");
    PopupTableauInserer = Nommer(PopupTableau->addAction(QString::fromUtf8("Insérer après")), "PopupTableauInserer");
    PopupTableauInserer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    PopupTableauSupprimer = Nommer(PopupTableau->addAction(QStringLiteral("Supprimer")), "PopupTableauSupprimer");
    PopupTableauSupprimer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Attaching the actions to the grid as well lets their shortcuts work without the menu having
    // been opened.
    TableauPoint->addActions({PopupTableauInserer, PopupTableauSupprimer});
    connect(PopupTableauInserer, &QAction::triggered, this, [this] { InsererClick(); });
    connect(PopupTableauSupprimer, &QAction::triggered, this, [this] { SupprimerClick(); });
    // For a scroll area the requested position is relative to the viewport, so the viewport, not
    // the table, must convert it to screen coordinates.
    connect(TableauPoint, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupTableau->popup(TableauPoint->viewport()->mapToGlobal(p)); });
    connect(TableauPoint, &QTableWidget::cellClicked, this, [this] { FormClick(); });

    // Layout: the grid and its column labels, the height; the drawing beside them.
    auto* colonnes = new QHBoxLayout;
    colonnes->addWidget(LabelX);
    colonnes->addWidget(LabelY);
    auto* hauteur = new QHBoxLayout;
    hauteur->addWidget(LabelHauteur);
    hauteur->addWidget(H);
    auto* gauche = new QVBoxLayout;
    gauche->addLayout(colonnes);
    gauche->addWidget(TableauPoint, 1);
    gauche->addLayout(hauteur);
    gauche->addWidget(CheckInverseOrientation);
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addWidget(ImageDessin);
    TDialogueProfile::Disposer(haut);
}

TDefinitionProfileLigneCourbe::~TDefinitionProfileLigneCourbe() = default;

void TDefinitionProfileLigneCourbe::FormShow() {
    SetHelpContext(kAideDefinitionProfileLigneCourbe);
    // Reset before the grid is refilled, so that the followed row does not refer to the content of
    // an earlier showing.
    LigneCourante = 0;
    const auto* profil = dynamic_cast<const CGroupeProfileCourbe*>(DebutShow(CheckInverseOrientation));
    TableauPoint->clearContents();
    if (!profil) {
        TableauPoint->setRowCount(1);
        H->clear();
    } else {
        const int n = profil->GetNombrePoints();
        // Keeps one row even for a profile without points, so that cell (0, 0) exists to become
        // current.
        TableauPoint->setRowCount(std::max(n, 1));
        for (int i = 0; i < n; ++i) {
            const CPoint2D p = profil->GetPoint(i);
            TableauPoint->setItem(i, 0, new QTableWidgetItem(VersQ(FloatToStr(p.x))));
            TableauPoint->setItem(i, 1, new QTableWidgetItem(VersQ(FloatToStr(p.y))));
        }
        H->setText(VersQ(FloatToStr(profil->GetHauteur())));
    }
    TableauPoint->setCurrentCell(0, 0);
    DessineProfile();
}

// Returning true swallows the event; everything not handled here goes on to the base class. Key
// releases are let through after the grid has been updated.
bool TDefinitionProfileLigneCourbe::eventFilter(QObject* objet, QEvent* evenement) {
    const bool cellule = objet->property(kEditeurCellule).toBool();
    if ((cellule || objet == TableauPoint) && evenement->type() == QEvent::KeyRelease) {
        TableauPointKeyUp();
    } else if (cellule && evenement->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        auto* editeur = qobject_cast<QLineEdit*>(objet);
        QString texte = touche->text();
        // Arrow keys carry no text, and Enter or Backspace carry a control character, so they skip
        // the number test and reach the editor untouched.
        if (editeur && !texte.isEmpty() && texte.at(0).isPrint()) {
            if (!TableauPointKeyPress(editeur->text(), texte)) return true;
            // The key was changed to the decimal separator, so the original event must not go on:
            // the replacement is inserted here, over any selection, and the event is swallowed.
            if (texte != touche->text()) {
                editeur->insert(texte);
                return true;
            }
        }
    }
    return TDialogueProfile::eventFilter(objet, evenement);
}

// Takes the key by reference and may rewrite it: a point becomes the decimal separator in use.
// Returns false when the key must be refused.
bool TDefinitionProfileLigneCourbe::TableauPointKeyPress(const QString& texte, QString& touche) const {
    if (touche == QLatin1String(".")) touche = QChar(QLatin1Char(SeparateurDecimal()));
    if (touche.isEmpty() || !touche.at(0).isPrint()) return true;   // Enter, Backspace, Tab
    double valeur = 0;
    // The key is tried at the end of the present text: after "1", a "2" gives "12" and is
    // accepted, while a letter x gives "1x" and is refused.
    return EstNombre(texte + touche, valeur);
}

bool TDefinitionProfileLigneCourbe::CellulesRemplies(int ligne) const {
    for (int c = 0; c < 2; ++c) {
        // A cell that was never written has no item at all, so null counts as empty.
        const QTableWidgetItem* item = TableauPoint->item(ligne, c);
        if (!item || item->text().isEmpty()) return false;
    }
    return true;
}

// Checking that both cells are filled comes first because it guarantees that their items exist. On
// failure x may already have been overwritten, so callers use the coordinates only when the result
// is true.
bool TDefinitionProfileLigneCourbe::PointDeLigne(int ligne, double& x, double& y) const {
    // A cell holding text that is not a number (pasted) makes the row incomplete.
    return CellulesRemplies(ligne) && EstNombre(TableauPoint->item(ligne, 0)->text(), x) &&
           EstNombre(TableauPoint->item(ligne, 1)->text(), y);
}

void TDefinitionProfileLigneCourbe::ViderLigne(int ligne) {
    // The table owns its items and deletes the one being replaced.
    for (int c = 0; c < 2; ++c) TableauPoint->setItem(ligne, c, new QTableWidgetItem());
}

// Answers 1 when the followed row may be left and 2 when it holds the user back. With three rows,
// row 1 lacking its y gives 2, but row 2, being the last, gives 1 even when empty.
int TDefinitionProfileLigneCourbe::LaLigneCouranteChange() const {
    if (LigneCourante >= TableauPoint->rowCount() - 1 || CellulesRemplies(LigneCourante)) return 1;
    return 2;
}

void TDefinitionProfileLigneCourbe::SuivreLigneCourante() {
    const int ligne = TableauPoint->currentRow();
    // The current row is -1 when no cell is current, and there is then nothing to follow.
    if (ligne == LigneCourante || ligne < 0) return;
    if (LaLigneCouranteChange() == 1) LigneCourante = ligne;
    else TableauPoint->setCurrentCell(LigneCourante, TableauPoint->currentColumn());
}

void TDefinitionProfileLigneCourbe::FormClick() { SuivreLigneCourante(); }

void TDefinitionProfileLigneCourbe::TableauPointKeyUp() {
    // Must come first: it can move the current cell back, and the test below depends on which row
    // is current afterwards.
    SuivreLigneCourante();
    const int derniere = TableauPoint->rowCount() - 1;
    // The grid grows by one empty row, up to the most points a polyline may have.
    if (TableauPoint->currentRow() == derniere && CellulesRemplies(derniere) &&
        TableauPoint->rowCount() < CGroupeProfileCourbe::kNbPointsMax)
        TableauPoint->setRowCount(derniere + 2);
    DessineProfile();
}

// Pulls the current cell to an empty cell above the last row, so that gaps get filled. It runs
// some time after the painting that asked for it.
void TDefinitionProfileLigneCourbe::TableauPointDrawCell(int ligne, int colonne) {
    // The last row may stay empty. The test also covers a row removed between the painting and
    // this call.
    if (ligne >= TableauPoint->rowCount() - 1) return;
    const QTableWidgetItem* item = TableauPoint->item(ligne, colonne);
    if (item && !item->text().isEmpty()) return;
    // Nothing moves when the row is already current; otherwise each repaint of a half-empty row
    // would shift the cursor inside it.
    if (TableauPoint->currentRow() != ligne) TableauPoint->setCurrentCell(ligne, std::max(colonne, 0));
}

void TDefinitionProfileLigneCourbe::InsererClick() {
    // Same limit as the automatic growth, so neither way of adding a row can pass the most points
    // allowed.
    if (TableauPoint->rowCount() >= CGroupeProfileCourbe::kNbPointsMax) return;
    // Without a current cell the new row goes after the first one.
    const int courante = std::max(TableauPoint->currentRow(), 0);
    LigneCourante = courante;
    TableauPoint->insertRow(courante + 1);
    ViderLigne(courante + 1);
}

void TDefinitionProfileLigneCourbe::SupprimerClick() {
    const int courante = TableauPoint->currentRow();
    // The only row is emptied instead of removed, so the grid never drops to zero rows and cell
    // (0, 0) remains.
    if (TableauPoint->rowCount() <= 1) ViderLigne(0);
    else if (courante >= 0) TableauPoint->removeRow(courante);
    if (LigneCourante > 0) --LigneCourante;
    DessineProfile();
}

// Maps a point in the support's frame to the drawing. Both axes are divided by the larger length,
// so that length fills its side of the rectangle, and y is turned over because pixels grow
// downwards. With lengths 10 and 5, the point (10, 5) lands on the right edge at half height.
QPoint TDefinitionProfileLigneCourbe::ConvertirEnPixels(double x, double y, const QRect& r) const {
    const double echelle = std::max(LongueurX, LongueurY);
    // Avoids a division by zero when neither length is known, and puts every point in the lower
    // left corner.
    if (echelle <= 0) return {r.left(), r.bottom()};
    const double largeur = r.right() - r.left();
    const double hauteur = r.bottom() - r.top();
    return {r.left() + static_cast<int>(std::trunc(x / echelle * largeur)),
            r.bottom() - static_cast<int>(std::trunc(y / echelle * hauteur))};
}

void TDefinitionProfileLigneCourbe::DessineProfile() {
    // The whole image is repainted each time, so nothing of the previous outline remains.
    m_Dessin.fill(QColor(192, 192, 192));
    // Without a reference rectangle there is no scale: the drawing stays empty.
    if (std::max(LongueurX, LongueurY) > 0) {
        QPainter p(&m_Dessin);
        // Corners given as (left, top, right, bottom): 10 pixels off the sides, 15 at the bottom.
        QRect r;
        r.setCoords(10, 10, kTailleDessin - 10, kTailleDessin - 15);
        // The far corner of the reference rectangle, which the grey outline and both length labels
        // are placed from.
        const QPoint k = ConvertirEnPixels(LongueurX, LongueurY, r);
        p.setPen(QColor(128, 128, 128));
        p.drawPolyline(QPolygon{{r.left(), r.bottom()}, {k.x(), r.bottom()}, k, {r.left(), k.y()}, {r.left(), r.bottom()}});

        p.setPen(Qt::black);
        const auto texte = [&p](int x, int y, const QString& t) {
            // The box mainly fixes the upper left corner of the text; it is made larger than these
            // short labels so that they are not cut.
            p.drawText(QRect(x, y, 200, 40), Qt::AlignLeft | Qt::AlignTop, t);
        };
        texte(r.left() - 10, r.bottom() - 20, QStringLiteral("y"));
        texte(r.left() + 10, r.bottom(), QStringLiteral("x"));
        // The X length sits under the far corner, pulled left as far as it must to stay whole.
        const QString longueurX = VersQ(FloatToStrF(LongueurX, ffFixed, 2, 2));
        const int largeurX = p.fontMetrics().horizontalAdvance(longueurX);
        texte(std::min(k.x() - 20, kTailleDessin - 2 - largeurX), r.bottom() - 4, longueurX);
        texte(r.left() - 10, k.y() - 11, VersQ(FloatToStrF(LongueurY, ffFixed, 2, 2)));
        // Two strokes of 20 pixels from the origin corner mark the directions of the axes.
        p.drawPolyline(QPolygon{{r.left(), r.bottom() - 20}, {r.left(), r.bottom()}, {r.left() + 20, r.bottom()}});

        p.setBrush(Qt::black);
        // A box 9 pixels wide that starts 4 before the point has the point as its middle pixel.
        const auto point = [&p](const QPoint& c) { p.drawEllipse(QRect(c.x() - 4, c.y() - 4, 9, 9)); };
        double x = 0, y = 0;
        const int n = TableauPoint->rowCount();
        if (n == 1) {
            // A lone point is drawn only when its row is complete; the origin is not used in its
            // place, as it is for a line.
            if (PointDeLigne(0, x, y)) point(ConvertirEnPixels(x, y, r));
        } else {
            // A first row without its point starts the line at the origin.
            QPoint dernier = PointDeLigne(0, x, y) ? ConvertirEnPixels(x, y, r) : ConvertirEnPixels(0, 0, r);
            point(dernier);
            for (int i = 1; i < n; ++i) {
                // An unfinished row is passed over and its neighbours are joined directly: with
                // rows 0 and 2 complete and row 1 blank, the line runs from 0 to 2.
                if (!PointDeLigne(i, x, y)) continue;
                const QPoint suivant = ConvertirEnPixels(x, y, r);
                p.drawLine(dernier, suivant);
                point(suivant);
                dernier = suivant;
            }
        }
    }
    // The painter lives inside the block above, so it has finished with the image before the image
    // is copied to the label.
    ImageDessin->setPixmap(QPixmap::fromImage(m_Dessin));
}

const TDialogueProfile::SClesProfile& TDefinitionProfileLigneCourbe::Cles() const {
    // Both groups use the same three keys for this shape, unlike the arc and the circle, which
    // have separate ones.
    static const SClesProfile cles = {"MSG_ERR_187",
                                      {"MSG_ERR_188", "MSG_ERR_189", "MSG_ERR_190"},
                                      {"MSG_ERR_188", "MSG_ERR_189", "MSG_ERR_190"},
                                      "MSG_QUES_014"};
    return cles;
}

bool TDefinitionProfileLigneCourbe::LireSaisie() {
    // The grid may lose its last row below, and row 0 is one that exists in any case.
    LigneCourante = 0;
    if (!LireReelSaisi(H, m_Hauteur, "MSG_ERR_183")) return false;
    if (m_Hauteur <= 0) {
        Erreur("MSG_ERR_184");
        return false;
    }
    const int derniere = TableauPoint->rowCount() - 1;
    const auto vide = [this](int l, int c) {
        const QTableWidgetItem* item = TableauPoint->item(l, c);
        return !item || item->text().isEmpty();
    };
    // Only a completely blank last row is dropped, the spare one that typing adds. If one of its
    // cells is filled it stays, and the loop below refuses it as incomplete.
    if (derniere > 0 && vide(derniere, 0) && vide(derniere, 1)) TableauPoint->setRowCount(derniere);
    // Tested after the spare row is gone, so one point followed by a blank row counts as one and
    // is refused: a line needs two.
    if (TableauPoint->rowCount() < 2) {
        Erreur("MSG_ERR_185");
        return false;
    }
    // Filled row by row, so a refusal midway leaves only the first points here. The list is
    // complete only when the function returns true.
    m_Points.clear();
    for (int i = 0; i < TableauPoint->rowCount(); ++i) {
        double x = 0, y = 0;
        if (!PointDeLigne(i, x, y)) {
            Erreur("MSG_ERR_186");
            return false;
        }
        m_Points.emplace_back(x, y);
    }
    return true;
}

std::unique_ptr<CGroupeProfile> TDefinitionProfileLigneCourbe::Construire() const {
    auto profil = std::make_unique<CGroupeProfileCourbe>();
    profil->SetHauteur(m_Hauteur);
    // The number of points is set first, then each point by its index, in the order of the grid's
    // rows.
    profil->SetNombrePoints(static_cast<int>(m_Points.size()));
    for (size_t i = 0; i < m_Points.size(); ++i) profil->SetPoint(static_cast<int>(i), m_Points[i].first, m_Points[i].second);
    return profil;
}

// Points are compared in order, so the same line entered from its other end counts as a change.
// The counts must agree first, which also keeps GetPoint within the old profile's range.
bool TDefinitionProfileLigneCourbe::FormeEgale(const CGroupeProfile& ancien) const {
    const auto* courbe = dynamic_cast<const CGroupeProfileCourbe*>(&ancien);
    if (!courbe || courbe->GetNombrePoints() != static_cast<int>(m_Points.size())) return false;
    for (size_t i = 0; i < m_Points.size(); ++i) {
        const CPoint2D p = courbe->GetPoint(static_cast<int>(i));
        if (!EgaliteReels(p.x, m_Points[i].first, 1e-5) || !EgaliteReels(p.y, m_Points[i].second, 1e-5)) return false;
    }
    return EgaliteReels(courbe->GetHauteur(), m_Hauteur, 1e-5);
}
