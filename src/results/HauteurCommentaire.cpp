#include "results/HauteurCommentaire.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <cmath>

int HauteurCommentaire(const QPlainTextEdit& commentaire, int lignes) {
    const int cadre = 2 * commentaire.frameWidth();
    const int marges = static_cast<int>(std::ceil(2 * commentaire.document()->documentMargin()));
    return lignes * commentaire.fontMetrics().lineSpacing() + cadre + marges;
}
