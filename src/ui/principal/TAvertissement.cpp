/*
 * Builds a window that shows fixed lines of text in a read-only memo above a single closing
 * button. The constructor creates the controls, translates them and fills the memo, and only then
 * calls Disposer, because the window's size is measured on that text.
 */
#include "ui/principal/TAvertissement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "platform/TexteQt.h"
#include "ui/commun/OutilsFenetre.h"

TAvertissement::TAvertissement(QWidget* parent) : TFormHalvane(parent) {
    setObjectName("Avertissement");
    setWindowTitle(VersQ("Avertissement"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);   // the system menu only

    ImageIcone = CreerImage(this, "ImageIcone", ImageEdition('H'));
    ImageA = CreerImage(this, "ImageA", ImageEdition('A'));
    ImageE = CreerImage(this, "ImageE", ImageEdition('E'));

    MemoInfos = Nommer(new QPlainTextEdit(this), "MemoInfos");
    MemoInfos->setReadOnly(true);
    MemoInfos->setLineWrapMode(QPlainTextEdit::NoWrap);

    ButtonFermer = CreerBouton(this, "ButtonFermer", "Fermer");
    ButtonFermer->setDefault(true);
    LierBouton(ButtonFermer, mrOk);
    // Escape acts as this button, so leaving by the keyboard also gives mrOk.
    SetBoutonAnnuler(ButtonFermer);

    TraduireFenetre(this);
    ImageA->setVisible(true);
    ImageIcone->setVisible(false);
    ImageE->setVisible(false);

    std::vector<std::string> lignes;
    for (int i = 1; i <= kNombreLignes; ++i) lignes.push_back(Texte("LIB_MemoA_" + std::to_string(i)));
    RemplirMemo(*MemoInfos, lignes);

    Disposer();
}

void TAvertissement::Disposer() {
    // The memo shows every line whole at first; the window may still be made smaller.
    const QSize texte = TailleTexteMemo(*MemoInfos);
    // The width adds room for the vertical scroll bar and stops at 900 pixels: a text 1000 wide
    // gives 900, and since the memo does not wrap, the rest is reached by scrolling.
    const QSize voulu(std::min(texte.width() + MemoInfos->verticalScrollBar()->sizeHint().width(), 900),
                      texte.height());

    auto* images = new QVBoxLayout;
    images->addWidget(ImageIcone);
    images->addWidget(ImageA);
    images->addWidget(ImageE);
    images->addStretch();

    auto* haut = new QHBoxLayout;
    haut->addLayout(images);
    haut->addWidget(MemoInfos, 1);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(ButtonFermer);

    auto* colonne = new QVBoxLayout(this);
    colonne->addLayout(haut, 1);
    colonne->addLayout(boutons);

    // The design size: the memo's lines whole; then the memo may shrink to a few lines.
    MemoInfos->setMinimumSize(voulu);
    // This must run while the minimum is still the full text size, which the layout's hint takes
    // into account; lowering the minimum first would lose that size.
    resize(colonne->totalSizeHint());
    MemoInfos->setMinimumSize(200, 4 * MemoInfos->fontMetrics().lineSpacing());
}
