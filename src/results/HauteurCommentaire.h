#pragma once
// The height of a result window's comment box that shows that many lines of its text whole: its
// lines, its frame and its document's margins, in the box's own font.
class QPlainTextEdit;

int HauteurCommentaire(const QPlainTextEdit& commentaire, int lignes);
