#include "ui/principal/TAPropos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "platform/TexteQt.h"
#include "ui/commun/OutilsFenetre.h"

namespace {

// The publisher's lines, from the UI text table.
constexpr int kLignesInfos = 3;

}  // namespace

TAPropos::TAPropos(QWidget* parent) : TFormHalvane(parent) {
    setObjectName("APropos");
    setWindowTitle(VersQ("A propos"));
    // A fixed border with the system menu only.
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    ImageIcone = CreerImage(this, "ImageIcone", ImageEdition('H'));
    ImageTorvik = CreerImage(this, "ImageTorvik", LogoHalvane());
    ImageA = CreerImage(this, "ImageA", ImageEdition('A'));
    ImageE = CreerImage(this, "ImageE", ImageEdition('E'));

    Bevel1 = CreerBevel(this, "Bevel1");
    Version = CreerLabel(this, "Version", "Version");

    Infos = Nommer(new QPlainTextEdit(this), "Infos");
    Infos->setReadOnly(true);
    Infos->setFrameShape(QFrame::NoFrame);
    Infos->setLineWrapMode(QPlainTextEdit::NoWrap);
    Infos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Infos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Infos->viewport()->setAutoFillBackground(false);   // on the window's background, as a label
    Infos->setFocusPolicy(Qt::NoFocus);
    Infos->document()->setDocumentMargin(0);   // its lines in line with the version
    std::vector<std::string> lignes;
    for (int i = 1; i <= kLignesInfos; ++i) lignes.push_back(Texte("LIB_Infos_" + std::to_string(i)));
    RemplirMemo(*Infos, lignes);

    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::OK});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    SetBoutonAnnuler(ButtonOK);   // Escape closes the box as OK does

    ImageA->setVisible(true);
    ImageIcone->setVisible(false);
    ImageE->setVisible(false);

    Disposer(barre.Ligne);
}

void TAPropos::Disposer(QHBoxLayout* boutons) {
    // The logo and the edition's picture on top, the version and the publisher's lines below
    // the separator, OK at the bottom right.
    auto* images = new QHBoxLayout;
    images->addWidget(ImageIcone);
    images->addWidget(ImageTorvik);
    images->addStretch();
    images->addWidget(ImageA);
    images->addWidget(ImageE);

    // The memo is as large as its lines, with no scroll bar.
    Infos->setFixedSize(TailleTexteMemo(*Infos));

    auto* colonne = new QVBoxLayout(this);
    colonne->addLayout(images);
    colonne->addWidget(Bevel1);
    colonne->addWidget(Version);
    colonne->addWidget(Infos);
    colonne->addLayout(boutons);
    colonne->setSizeConstraint(QLayout::SetFixedSize);
}

void TAPropos::FormShow() {
    setWindowTitle(VersQ(Texte("LIB_APropos", kTitreApplication)));
    Version->setText(VersQ(Texte("LIB_Version", VersionLogiciel())));
}
