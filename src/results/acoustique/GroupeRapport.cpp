#include "results/acoustique/GroupeRapport.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/CDocRtf.h"
#include "results/CHoteResultats.h"

SGroupeRapport CreerGroupeRapport(QWidget* parent) {
    SGroupeRapport g;
    g.GroupBoxRapport = new QGroupBox(QStringLiteral("Rapport"), parent);
    g.GroupBoxRapport->setObjectName("GroupBoxRapport");
    g.LabelCommentaires = new QLabel(QStringLiteral("Commentaires :"), g.GroupBoxRapport);
    g.LabelCommentaires->setObjectName("LabelCommentaires");
    g.MemoCommentaires = new QPlainTextEdit(g.GroupBoxRapport);
    g.MemoCommentaires->setObjectName("MemoCommentaires");
    g.MemoCommentaires->setFixedHeight(60);
    g.ButtonAjouterDansRapport = new QPushButton(QStringLiteral("Ajouter dans rapport"), g.GroupBoxRapport);
    g.ButtonAjouterDansRapport->setObjectName("ButtonAjouterDansRapport");
    auto* grille = new QGridLayout(g.GroupBoxRapport);
    grille->addWidget(g.LabelCommentaires, 0, 0);
    grille->addWidget(g.MemoCommentaires, 1, 0);
    grille->addWidget(g.ButtonAjouterDansRapport, 1, 1, Qt::AlignBottom);
    return g;
}

void PreparerGroupeRapport(const SGroupeRapport& g) {
    const CDocRtf* rapport = HoteResultats() ? HoteResultats()->Rapport() : nullptr;
    const bool ouvert = rapport && rapport->EstOuvert();
    if (ouvert) g.MemoCommentaires->clear();
    g.GroupBoxRapport->setEnabled(ouvert);
    g.LabelCommentaires->setEnabled(ouvert);
    g.ButtonAjouterDansRapport->setEnabled(ouvert);
}
