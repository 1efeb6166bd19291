#pragma once
// What a result window shows of its result as it opens: a rectangle of a control in sight, unscrolled;
// only the controls the user sets scroll; the report group as high as its controls, the label level
// with the comment's top.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <cstdlib>

#include "core/KitControles.h"
#include "platform/TexteQt.h"
#include "support/HarnaisFenetre.h"

// Whether the rectangle of the control (in its coordinates) shows whole as its window opens:
// inside the control and each of its parents as they stand, no frame scrolled, and on the screen.
inline bool EnVue(const QWidget& controle, QRect r, const QRect& ecran) {
    const QWidget* w = &controle;
    for (; !w->isWindow(); w = w->parentWidget()) {
        if (!w->rect().contains(r)) return false;
        r.translate(w->pos());
    }
    return w->rect().contains(r) && ecran.contains(QRect(w->mapToGlobal(r.topLeft()), r.size()));
}

// Whatever scrolls in the window holds only the controls the user sets, never the result.
inline void ResultatNonDefile(const QWidget& fenetre, const QWidget& resultat) {
    for (const QScrollArea* zone : fenetre.findChildren<QScrollArea*>())
        if (zone->isVisibleTo(&fenetre) && zone->verticalScrollBar()->maximum() > 0) {
            EXPECT_FALSE(zone->isAncestorOf(&resultat)) << DepuisQ(zone->objectName()) << " scrolls the result";
        }
}

// The report group no higher than its controls need, its label level with the comment's top.
inline void RapportAJuste(const QGroupBox& groupe, const QLabel& label, const QPlainTextEdit& commentaire) {
    EXPECT_LE(groupe.height(), groupe.sizeHint().height()) << "the report group is stretched";
    EXPECT_LE(std::abs(label.geometry().top() - commentaire.geometry().top()), 2)
        << "the label lies at " << label.geometry().top() << ", the comment at " << commentaire.geometry().top();
}

// The side column of the controls the user sets opens whole, or the window, its frame counted,
// takes its screen's whole height before the column scrolls; on a desktop's screen at the usual
// text size it opens whole.
inline void ColonneEntiereOuEcranPlein(const QWidget& fenetre, const QScrollArea& colonne) {
    CHarnaisFenetre::LaisserAgir();   // the column's controls take the sizes of their new texts
    const QRect zone = fenetre.screen()->availableGeometry();
    const int cache = colonne.widget()->height() - colonne.viewport()->height();
    if (cache > 0) {
        EXPECT_EQ(CHarnaisFenetre::AvecCadre(fenetre).height(), zone.height()) << "the side column hides " << cache << " px";
    }
    if (zone.height() >= 960 && AgrandissementTexte(fenetre) == 1) {
        EXPECT_LE(cache, 0) << "on a desktop's screen";
    }
}
