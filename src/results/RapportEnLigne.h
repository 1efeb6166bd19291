#pragma once
// The report group of the result windows laid out in one row.
class QBoxLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;

// Lays the report group out in one row: the label at the top of a two-line comment box, then the
// column `droite` (the choices and buttons), the box as high as that column when it is taller. The
// group needs no more height than that row: the window places it so that it is not stretched.
void DisposerRapportEnLigne(QGroupBox& groupe, QLabel& libelle, QPlainTextEdit& commentaire, QBoxLayout* droite);
