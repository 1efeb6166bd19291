#include "core/TailleGrille.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTreeView>
#include <algorithm>
#include <memory>

namespace {

// The width of the title's widest line, the section's margins included. A title is drawn bold while
// its column holds the selection, so it is measured bold, as Qt's own sizing of a section does.
int LargeurTitre(const QHeaderView& entete, int section) {
    const QAbstractItemModel* modele = entete.model();
    const QString texte = modele ? modele->headerData(section, entete.orientation()).toString() : QString();
    if (texte.isEmpty()) return 0;
    QFont gras = entete.font();
    gras.setBold(true);
    const QFontMetrics mesure(gras);
    int largeur = 0;
    for (const QString& ligne : texte.split(QLatin1Char('\n')))
        largeur = std::max(largeur, mesure.horizontalAdvance(ligne));
    return largeur + 2 * entete.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &entete);
}

}  // namespace

int ElargirColonne(QTableWidget& grille, int colonne, int minimum) {
    const QAbstractItemView& vue = grille;   // the table's own hint is protected
    int largeur = std::max(minimum, vue.sizeHintForColumn(colonne));
    const QHeaderView* titres = grille.horizontalHeader();
    if (!titres->isHidden()) largeur = std::max(largeur, LargeurTitre(*titres, colonne));
    grille.setColumnWidth(colonne, largeur);
    return largeur;
}

int HauteurLigneGrille(const QTableWidget& grille, int minimum) {
    // The text's line, the cell's focus frame above and below, and the grid line; and no less
    // than the row titles take, which a row never goes below.
    const int cadre = grille.style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, &grille);
    return std::max({minimum, grille.fontMetrics().height() + 2 * cadre + (grille.showGrid() ? 1 : 0),
                     grille.verticalHeader()->minimumSectionSize()});
}

int LargeurColonnes(const QTableWidget& grille) {
    int largeur = 0;
    const QHeaderView* titres = grille.verticalHeader();
    if (!titres->isHidden()) largeur += std::max(titres->minimumWidth(), titres->sizeHint().width());
    for (int c = 0; c < grille.columnCount(); ++c)
        if (!grille.isColumnHidden(c)) largeur += grille.columnWidth(c);
    return largeur;
}

int HauteurPourLignes(const QTableWidget& grille, int lignes) {
    int hauteur = 2 * grille.frameWidth();
    const QHeaderView* titres = grille.horizontalHeader();
    if (!titres->isHidden()) hauteur += std::max(titres->minimumHeight(), titres->sizeHint().height());
    for (int r = 0; r < grille.rowCount() && lignes > 0; ++r) {
        if (grille.isRowHidden(r)) continue;
        hauteur += grille.rowHeight(r);
        --lignes;
    }
    // The grid's width is the layout's to give: the scroll bar may come with any narrower one.
    if (grille.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        hauteur += grille.horizontalScrollBar()->sizeHint().height();
    return hauteur;
}

void ElargirColonneListe(QTreeView& liste, int colonne, int minimum) {
    const QAbstractItemView& vue = liste;   // the list's own hint is protected
    const int voulue = std::max({minimum, vue.sizeHintForColumn(colonne), liste.header()->sectionSizeHint(colonne)});
    if (liste.columnWidth(colonne) < voulue) liste.setColumnWidth(colonne, voulue);
}

void TenirListeAuPlusLong(QListView& liste) {
    QAbstractItemModel* modele = liste.model();
    if (!modele) return;
    const int minimum = liste.minimumWidth();
    // The widest line known: lines added are measured alone, so that filling a long list line by
    // line stays linear, and from nothing when they are all the list has (refilled after a
    // clear); a line taken away or changed measures them all again. A clear itself leaves the
    // width as it was: the list's model empties itself that way while the list is destroyed.
    auto plusLongue = std::make_shared<int>(0);
    auto appliquer = [&liste, minimum, plusLongue] {
        const int cadre = 2 * liste.frameWidth() + liste.verticalScrollBar()->sizeHint().width();
        liste.setMinimumWidth(std::max(minimum, *plusLongue > 0 ? *plusLongue + cadre : 0));
    };
    auto toutMesurer = [&liste, plusLongue, appliquer] {
        const QAbstractItemView& vue = liste;
        *plusLongue = std::max(0, vue.sizeHintForColumn(liste.modelColumn()));
        appliquer();
    };
    QObject::connect(modele, &QAbstractItemModel::rowsInserted, &liste,
                     [&liste, plusLongue, appliquer](const QModelIndex& parent, int premiere, int derniere) {
                         if (parent != liste.rootIndex()) return;
                         const QAbstractItemView& vue = liste;
                         if (liste.model()->rowCount(parent) == derniere - premiere + 1) *plusLongue = 0;
                         for (int ligne = premiere; ligne <= derniere; ++ligne) {
                             const QModelIndex index = liste.model()->index(ligne, liste.modelColumn(), parent);
                             *plusLongue = std::max(*plusLongue, vue.sizeHintForIndex(index).width());
                         }
                         appliquer();
                     });
    QObject::connect(modele, &QAbstractItemModel::rowsRemoved, &liste, toutMesurer);
    QObject::connect(modele, &QAbstractItemModel::dataChanged, &liste, toutMesurer);
    toutMesurer();
}
