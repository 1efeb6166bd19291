#pragma once
// The fixed rows and columns of a string grid. The grid keeps them as its first rows and columns,
// so that windows fill and read them by the same indices as the data cells; they are hidden from
// the view and their texts are shown in the header sections instead. So they are never current,
// never edited, never reached by Tab, the arrows or a click, and they stay in view when the grid
// scrolls. The corner (fixed row and fixed column at once) is shown in the corner button.
class QTableWidget;

// Makes the first `lignes` rows and the first `colonnes` columns of the grid its fixed cells, for
// as long as the grid lives: rows and columns added later, texts set later, follow. A header with
// no fixed cell behind it is hidden.
void FixerCellules(QTableWidget& grille, int lignes, int colonnes);

// The fixed rows and columns the grid was given (0 for a grid never given any).
int LignesFixes(const QTableWidget& grille);
int ColonnesFixes(const QTableWidget& grille);
