#pragma once
// The room a string grid's or a list's texts need. A column width or a row height set in pixels holds at the
// usual text size; a larger text, or a wider font, needs more. A window keeps its pixel size as
// the least and asks these for the rest, once the texts are written.
class QListView;
class QTableWidget;
class QTreeView;

// Widens the column to its title and to the texts of its cells, never below `minimum`; its width.
int ElargirColonne(QTableWidget& grille, int colonne, int minimum);
// The height of a row that shows a line of the grid's text whole, never below `minimum`.
int HauteurLigneGrille(const QTableWidget& grille, int minimum);
// The width the row titles (when shown) and the shown columns take side by side.
int LargeurColonnes(const QTableWidget& grille);
// The height of the grid that shows its first `lignes` rows (or as many as it has, when fewer)
// whole under its column titles, with room for a sideways scroll bar.
int HauteurPourLignes(const QTableWidget& grille, int lignes);
// Widens the list's column to its title (a sort mark included) and to the texts it shows, never
// below `minimum`; a column already wider, as the user may have left it, keeps its width.
void ElargirColonneListe(QTreeView& liste, int colonne, int minimum = 0);
// Keeps the list, from now on, as wide as its longest line with room for its vertical scroll bar,
// never below the minimum width it has now: whatever lines it is given, none is cut and no
// sideways scroll bar shows. The window grows with it.
void TenirListeAuPlusLong(QListView& liste);
