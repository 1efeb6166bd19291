#include "results/RapportEnLigne.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace {

// The height of the comment box that shows that many lines of its text whole: its lines, its
// frame and its document's margins, in the box's own font.
int HauteurCommentaire(const QPlainTextEdit& commentaire, int lignes) {
    const int cadre = 2 * commentaire.frameWidth();
    const int marges = static_cast<int>(std::ceil(2 * commentaire.document()->documentMargin()));
    return lignes * commentaire.fontMetrics().lineSpacing() + cadre + marges;
}

}  // namespace

void DisposerRapportEnLigne(QGroupBox& groupe, QLabel& libelle, QPlainTextEdit& commentaire, QBoxLayout* droite) {
    auto* ligne = new QHBoxLayout(&groupe);
    ligne->addWidget(&libelle, 0, Qt::AlignTop);
    ligne->addWidget(&commentaire, 1);
    ligne->addLayout(droite);
    commentaire.setFixedHeight(std::max(HauteurCommentaire(commentaire, 2), droite->sizeHint().height()));
}
