/*
 * Builds the report group of a result window, then sets its state at a showing from the main
 * window's report. The struct only carries pointers to controls that stay with their Qt parents,
 * so copying it copies no control.
 */
#include "results/acoustique/GroupeRapport.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/CDocRtf.h"
#include "core/KitControles.h"
#include "core/TFormHalvane.h"
#include "results/CHoteResultats.h"

SGroupeRapport CreerGroupeRapport(QWidget* parent) {
    SGroupeRapport g;
    g.GroupBoxRapport = CreerGroupe(parent, "GroupBoxRapport", "Rapport");
    g.LabelCommentaires = CreerLabel(g.GroupBoxRapport, "LabelCommentaires", "Commentaires :");
    g.MemoCommentaires = Nommer(new QPlainTextEdit(g.GroupBoxRapport), "MemoCommentaires");
    g.MemoCommentaires->setFixedHeight(60);
    g.ButtonAjouterDansRapport = CreerBouton(g.GroupBoxRapport, "ButtonAjouterDansRapport", "Ajouter dans rapport");
    TFormHalvane::MarquerFinDeTache(g.ButtonAjouterDansRapport);
    auto* grille = new QGridLayout(g.GroupBoxRapport);
    grille->addWidget(g.LabelCommentaires, 0, 0);
    grille->addWidget(g.MemoCommentaires, 1, 0);
    grille->addWidget(g.ButtonAjouterDansRapport, 1, 1, Qt::AlignBottom);
    return g;
}

void PreparerGroupeRapport(const SGroupeRapport& g) {
    // No host, or a host without a report, counts as a closed report.
    const CDocRtf* rapport = HoteResultats() ? HoteResultats()->Rapport() : nullptr;
    const bool ouvert = rapport && rapport->EstOuvert();
    // Only an open report empties the comments; with a closed one the old text stays in the box.
    if (ouvert) g.MemoCommentaires->clear();
    g.GroupBoxRapport->setEnabled(ouvert);
    g.LabelCommentaires->setEnabled(ouvert);
    g.ButtonAjouterDansRapport->setEnabled(ouvert);
}
