#pragma once
// The fixed rows and columns of a string grid. The grid keeps them as its first rows and columns,
// so that windows fill and read them by the same indices as the data cells. One fixed row or
// column is hidden from the view and its texts are shown in the header sections instead (the
// corner's in the corner button), so they stay in view when the grid scrolls; several stay in the
// grid as inert cells drawn as headers are, since a header shows one line. Either way they are
// never current, never edited, never reached by Tab, the arrows or a click.
class QTableWidget;
class QTableWidgetItem;

// Makes the first `lignes` rows and the first `colonnes` columns of the grid its fixed cells, for
// as long as the grid lives: rows and columns added later, texts set later, follow. A header that
// shows no fixed cell is hidden.
void FixerCellules(QTableWidget& grille, int lignes, int colonnes);

// The fixed rows and columns the grid was given (0 for a grid never given any).
int LignesFixes(const QTableWidget& grille);
int ColonnesFixes(const QTableWidget& grille);

// A cell the window refuses: never current, never edited, passed over by Tab, the arrows and clicks.
// Drawn as a header section when it stands for a fixed cell, else with the grid's text colour.
enum class AspectInerte { Entete, Texte };
void RendreInerte(const QTableWidget& grille, QTableWidgetItem& cellule, AspectInerte aspect);
