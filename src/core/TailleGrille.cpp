#include "core/TailleGrille.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <QTreeView>
#include <algorithm>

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

void ElargirColonneListe(QTreeView& liste, int colonne, int minimum) {
    const QAbstractItemView& vue = liste;   // the list's own hint is protected
    const int voulue = std::max({minimum, vue.sizeHintForColumn(colonne), liste.header()->sectionSizeHint(colonne)});
    if (liste.columnWidth(colonne) < voulue) liste.setColumnWidth(colonne, voulue);
}
