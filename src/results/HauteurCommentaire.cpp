/*
 * Works out a comment box's height from its own metrics and uses it to fix the height of a report
 * row.
 */
#include "results/HauteurCommentaire.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

int HauteurCommentaire(const QPlainTextEdit& commentaire, int lignes) {
    const int cadre = 2 * commentaire.frameWidth();
    const int marges = static_cast<int>(std::ceil(2 * commentaire.document()->documentMargin()));
    // With a line spacing of 16, a frame of 1 and a margin of 4, two lines need 32 + 2 + 8 = 42
    // pixels.
    return lignes * commentaire.fontMetrics().lineSpacing() + cadre + marges;
}

void DisposerRapportEnLigne(QGroupBox& groupe, QLabel& libelle, QPlainTextEdit& commentaire, QBoxLayout* droite) {
    auto* ligne = new QHBoxLayout(&groupe);
    ligne->addWidget(&libelle, 0, Qt::AlignTop);
    ligne->addWidget(&commentaire, 1);
    ligne->addLayout(droite);
    commentaire.setFixedHeight(std::max(HauteurCommentaire(commentaire, 2), droite->sizeHint().height()));
}
