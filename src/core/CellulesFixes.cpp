#include "core/CellulesFixes.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <algorithm>

namespace {

constexpr const char* kProprieteLignes = "LignesFixes";
constexpr const char* kProprieteColonnes = "ColonnesFixes";

// Keeps the grid's headers showing its fixed cells, or its fixed cells inert where a header cannot
// show them, and its current cell out of them. A child of the grid, so it lives as long as the
// grid does.
class CCellulesFixes : public QObject {
public:
    CCellulesFixes(QTableWidget& grille, int lignes, int colonnes)
        : QObject(&grille), m_Grille(grille), m_Lignes(lignes), m_Colonnes(colonnes) {
        QHeaderView* haut = m_Grille.horizontalHeader();
        QHeaderView* gauche = m_Grille.verticalHeader();
        haut->setVisible(LignesEnEntete());
        gauche->setVisible(ColonnesEnEntete());
        // A fixed cell answers no click: its section selects nothing.
        haut->setSectionsClickable(false);
        gauche->setSectionsClickable(false);
        m_Grille.setCornerButtonEnabled(false);
        m_Coin = m_Grille.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        if (m_Coin) m_Coin->installEventFilter(this);

        const QAbstractItemModel* modele = m_Grille.model();
        connect(modele, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& debut, const QModelIndex& fin) { Copier(debut, fin); });
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                            &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(modele, signal, this, [this] { Tout(); });
        connect(modele, &QAbstractItemModel::modelReset, this, [this] { Tout(); });
        connect(modele, &QAbstractItemModel::layoutChanged, this, [this] { Tout(); });
        connect(m_Grille.selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& courante) { Ecarter(courante); });
        Tout();
    }

    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (evenement->type() != QEvent::Paint || objet != m_Coin) return false;
        if (!LignesEnEntete() || !ColonnesEnEntete()) return false;
        // The corner button painted as a header section that shows the corner's fixed cells.
        QStyleOptionHeader option;
        option.initFrom(m_Coin);
        // The button is disabled so that it selects nothing; its text is not greyed for that.
        option.state |= QStyle::State_Enabled;
        option.palette.setCurrentColorGroup(QPalette::Active);
        option.rect = m_Coin->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.textAlignment = Qt::AlignCenter;
        option.text = Texte(0, m_Lignes, 0, m_Colonnes);
        QPainter peintre(m_Coin);
        m_Coin->style()->drawControl(QStyle::CE_Header, &option, &peintre, m_Coin);
        return true;
    }

private:
    // A header shows one line of fixed cells: several fixed rows, or columns, stay in the grid.
    bool LignesEnEntete() const { return m_Lignes == 1; }
    bool ColonnesEnEntete() const { return m_Colonnes == 1; }

    // A fixed cell left in the grid: Tab, the arrows and clicks pass over it, and it is drawn as
    // a header section is. Its own change signals again, and finds it inert.
    void Figer(QTableWidgetItem* cellule) {
        if (cellule) RendreInerte(m_Grille, *cellule, AspectInerte::Entete);
    }

    void FigerRectangle(int l0, int l1, int c0, int c1) {
        for (int l = l0; l <= l1; ++l)
            for (int c = c0; c <= c1; ++c)
                if (l < m_Lignes || c < m_Colonnes) Figer(m_Grille.item(l, c));
    }

    // False once the grid is being destroyed: its model, deleted with it, still signals its
    // last reset, when the grid is only a QWidget any more.
    bool Vivante() const { return qobject_cast<const QTableWidget*>(parent()) != nullptr; }

    // The texts of the cells of rows [l0, l1) and columns [c0, c1), one line per cell that has one.
    QString Texte(int l0, int l1, int c0, int c1) const {
        QStringList lignes;
        for (int l = l0; l < l1; ++l)
            for (int c = c0; c < c1; ++c)
                if (const QTableWidgetItem* cellule = m_Grille.item(l, c); cellule && !cellule->text().isEmpty())
                    lignes << cellule->text();
        return lignes.join(QLatin1Char('\n'));
    }

    // The alignment of the first fixed cell that gives one, else the header's own.
    QVariant Alignement(int l0, int l1, int c0, int c1) const {
        for (int l = l0; l < l1; ++l)
            for (int c = c0; c < c1; ++c)
                if (const QTableWidgetItem* cellule = m_Grille.item(l, c)) {
                    const QVariant alignement = cellule->data(Qt::TextAlignmentRole);
                    if (alignement.isValid()) return alignement;
                }
        return {};
    }

    // The header item of the section, made on first need: Qt numbers a section that has none.
    static QTableWidgetItem& Section(QTableWidget& grille, Qt::Orientation sens, int section) {
        QTableWidgetItem* entete =
            sens == Qt::Horizontal ? grille.horizontalHeaderItem(section) : grille.verticalHeaderItem(section);
        if (entete) return *entete;
        entete = new QTableWidgetItem;
        if (sens == Qt::Horizontal) grille.setHorizontalHeaderItem(section, entete);
        else grille.setVerticalHeaderItem(section, entete);
        return *entete;
    }

    void EnteteColonne(int colonne) {
        QTableWidgetItem& entete = Section(m_Grille, Qt::Horizontal, colonne);
        entete.setText(Texte(0, m_Lignes, colonne, colonne + 1));
        entete.setData(Qt::TextAlignmentRole, Alignement(0, m_Lignes, colonne, colonne + 1));
    }

    void EnteteLigne(int ligne) {
        QTableWidgetItem& entete = Section(m_Grille, Qt::Vertical, ligne);
        entete.setText(Texte(ligne, ligne + 1, 0, m_Colonnes));
        entete.setData(Qt::TextAlignmentRole, Alignement(ligne, ligne + 1, 0, m_Colonnes));
    }

    // After a change of the cells in the rectangle: the headers of the fixed cells among them.
    void Copier(const QModelIndex& debut, const QModelIndex& fin) {
        if (!Vivante()) return;
        if (!debut.isValid() || !fin.isValid()) return Tout();
        if (debut.row() < m_Lignes && LignesEnEntete())
            for (int c = debut.column(); c <= fin.column(); ++c) EnteteColonne(c);
        if (debut.column() < m_Colonnes && ColonnesEnEntete())
            for (int l = debut.row(); l <= fin.row(); ++l) EnteteLigne(l);
        if (!LignesEnEntete() && debut.row() < m_Lignes)
            FigerRectangle(debut.row(), std::min(fin.row(), m_Lignes - 1), debut.column(), fin.column());
        if (!ColonnesEnEntete() && debut.column() < m_Colonnes)
            FigerRectangle(debut.row(), fin.row(), debut.column(), std::min(fin.column(), m_Colonnes - 1));
        if (m_Coin && debut.row() < m_Lignes && debut.column() < m_Colonnes) m_Coin->update();
    }

    // After rows or columns came or went: every fixed row and column hidden behind its header, or
    // inert, and every header set.
    void Tout() {
        if (!Vivante()) return;
        const int lignes = m_Grille.rowCount();
        const int colonnes = m_Grille.columnCount();
        if (LignesEnEntete()) {
            if (lignes > 0) m_Grille.setRowHidden(0, true);
            for (int c = 0; c < colonnes; ++c) EnteteColonne(c);
        } else if (m_Lignes > 1) {
            FigerRectangle(0, std::min(m_Lignes, lignes) - 1, 0, colonnes - 1);
        }
        if (ColonnesEnEntete()) {
            if (colonnes > 0) m_Grille.setColumnHidden(0, true);
            for (int l = 0; l < lignes; ++l) EnteteLigne(l);
        } else if (m_Colonnes > 1) {
            FigerRectangle(0, lignes - 1, 0, std::min(m_Colonnes, colonnes) - 1);
        }
        if (m_Coin) m_Coin->update();
        Ecarter(m_Grille.currentIndex());
    }

    // A current cell among the fixed ones (set by code, or left there when rows went) moves to
    // the nearest data cell, or to none when the grid has no data cell.
    void Ecarter(const QModelIndex& courante) {
        if (m_Ecartement || !courante.isValid() || !Vivante()) return;
        if (courante.row() >= m_Lignes && courante.column() >= m_Colonnes) return;
        m_Ecartement = true;
        // The selection stays as it was: a range of rows picked by code keeps its rows.
        QModelIndex donnee;
        if (m_Grille.rowCount() > m_Lignes && m_Grille.columnCount() > m_Colonnes)
            donnee = m_Grille.model()->index(std::max(courante.row(), m_Lignes), std::max(courante.column(), m_Colonnes));
        m_Grille.selectionModel()->setCurrentIndex(donnee, QItemSelectionModel::NoUpdate);
        m_Ecartement = false;
    }

    QTableWidget& m_Grille;
    const int m_Lignes;
    const int m_Colonnes;
    // The corner button, held as the widget it is painted on: a grid destroys it before this
    // filter, and its last events (Destroy) come when it is no longer a button.
    QPointer<QWidget> m_Coin;
    bool m_Ecartement = false;
};

}  // namespace

void FixerCellules(QTableWidget& grille, int lignes, int colonnes) {
    for (QObject* enfant : grille.children())
        if (auto* ancien = dynamic_cast<CCellulesFixes*>(enfant)) delete ancien;
    lignes = std::max(lignes, 0);
    colonnes = std::max(colonnes, 0);
    grille.setProperty(kProprieteLignes, lignes);
    grille.setProperty(kProprieteColonnes, colonnes);
    new CCellulesFixes(grille, lignes, colonnes);
}

void RendreInerte(const QTableWidget& grille, QTableWidgetItem& cellule, AspectInerte aspect) {
    if (cellule.flags() == Qt::NoItemFlags) return;  // its own change signals again
    // A disabled item is drawn greyed: the active colours keep its text readable.
    const QPalette& palette = grille.palette();
    cellule.setFlags(Qt::NoItemFlags);
    if (aspect == AspectInerte::Entete) {
        cellule.setForeground(palette.brush(QPalette::Active, QPalette::ButtonText));
        cellule.setBackground(palette.brush(QPalette::Active, QPalette::Button));
    } else {
        cellule.setForeground(palette.brush(QPalette::Active, QPalette::Text));
    }
}

int LignesFixes(const QTableWidget& grille) { return grille.property(kProprieteLignes).toInt(); }

int ColonnesFixes(const QTableWidget& grille) { return grille.property(kProprieteColonnes).toInt(); }
