#include "ui/architecture/TSelectionFaceVolume.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "ui/principal/OutilsDialogue.h"
#include "ui/principal/TMainFenetre.h"

namespace {

void Rafraichir() {
    if (MainFenetre) MainFenetre->RafraichirVues(false);
}

}  // namespace

TSelectionFaceVolume::TSelectionFaceVolume(QWidget* proprietaire) : TFormHalvane(proprietaire) {
    setObjectName(QStringLiteral("SelectionFaceVolume"));
    setWindowTitle(QStringLiteral("Selection de la face d'un volume"));
    // No title-bar button: the window closes through OK only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    ListePlans = new QListWidget(this);
    ListePlans->setObjectName(QStringLiteral("ListePlans"));
    ListePlans->setSelectionMode(QAbstractItemView::SingleSelection);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(ListePlans);
    principal->addWidget(ButtonOK, 0, Qt::AlignHCenter);

    LierBouton(ButtonOK, mrOk);
    connect(ListePlans, &QListWidget::itemClicked, this, [this] { ListePlansClick(); });
}

TSelectionFaceVolume::~TSelectionFaceVolume() = default;

void TSelectionFaceVolume::FormShow() {
    ListePlans->clear();
    if (!Volume) return;
    for (int f = 0; f < Volume->NombreEntites(); ++f) {
        std::string libelle;
        LibelleFaceVolume(f, libelle);
        ListePlans->addItem(VersQ(Volume->GetNom() + " : " + libelle));
    }
    ListePlans->setCurrentRow(-1);
    ListePlans->clearSelection();
}

void TSelectionFaceVolume::ListePlansClick() {
    CProjet* projet = ProjetOuvert();
    if (!projet || !Volume) return;
    const std::string code = Volume->GetCodeType();
    const int numero = Volume->GetNumeroEntite();
    for (int ligne = 0; ligne < ListePlans->count(); ++ligne) {
        if (ListePlans->item(ligne)->isSelected()) {
            projet->SelectionnerEntite(code, numero, ligne);
            FaceChoisie = ligne;
        } else {
            projet->DeselectionnerEntite(code, numero, ligne);
        }
        Rafraichir();
    }
}

void TSelectionFaceVolume::FormClose() {
    if (CProjet* projet = ProjetOuvert()) projet->DeselectionnerTout();
    Rafraichir();
}

CPlan* ChoisirFaceVolume(QWidget* proprietaire, CGroupeVolume& volume) {
    TSelectionFaceVolume selection(proprietaire);
    selection.Volume = &volume;
    if (Services().MontrerModal(selection) != mrOk || selection.FaceChoisie < 0) return nullptr;
    return volume.Face(selection.FaceChoisie);
}
