#pragma once
// The one modal show of the source and receiver windows, for every opener: the views (a point
// entered), the summary editor and the edit of an entity picked in a view. The window works for
// `hote`; the modal result is handed back, and the openers ignore it.
class CHoteEdition;
class QWidget;

// `indice`: a source's index in the project's list, -1 a new source, -2 chosen in the window.
int OuvrirDefinitionSource(CHoteEdition& hote, QWidget* proprietaire, int indice);
// `indice`: a cell's index in the project's list, -1 a new cell.
int OuvrirDefinitionRecepteur(CHoteEdition& hote, QWidget* proprietaire, int indice);
