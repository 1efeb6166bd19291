#pragma once
// The height of a result window's comment box that shows that many lines of its text whole: its
// lines, its frame and its document's margins, in the box's own font.
class QBoxLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;

int HauteurCommentaire(const QPlainTextEdit& commentaire, int lignes);

// Lays a map window's report group out in one row: the label at the top of a two-line comment
// box, then the column of choices and buttons, the box as high as that column when it is taller.
void DisposerRapportEnLigne(QGroupBox& groupe, QLabel& libelle, QPlainTextEdit& commentaire, QBoxLayout* droite);
