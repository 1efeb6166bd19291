#pragma once
// The opening of an entity's edit dialog, chosen by the entity's kind, for the two windows that
// edit an entity they name: the summary editor and the main window (an entity picked in a view).
// Both go through one table, one row per kind; a row keeps what differs between the two openers:
// the message of a refusal, what a refusal does to the entity, and the steps after the dialog.
// A kind without a row, or whose dialog does not exist yet, opens nothing.
class CEntite;
class QWidget;

// Who asks for the edit.
enum class OuvreurEdition { Resume, Vue };

// Opens the dialog of `entite` for `indice`, its position in the list of its kind, with
// `proprietaire` as the dialog's owner (the summary editor, or the main window), and runs the
// opener's steps after it. False when a refusal of this opener ended its command: the caller
// stops there; true otherwise, whether a dialog was shown or not.
bool EditerEntiteParType(CEntite& entite, int indice, OuvreurEdition ouvreur, QWidget* proprietaire);

// Opens the acoustic property window of the project's analysis for a new property; its result.
int OuvrirCreationProprieteAcoustique(QWidget* proprietaire);
// Opens the source-type emission window of the project's analysis for a new type; its result.
int OuvrirCreationTypeSource(QWidget* proprietaire);

// Opens the receiver definition of the project's current calculation type on `indice` (-2: chosen
// in the window, -1: a new one): the decay zones for DL2, the calculation cases for Tr, D2S and
// DN. Its modal result; mrNone for Propagation.
int OuvrirDefinitionTypeCalcul(QWidget* proprietaire, int indice);
