/*
 * Lists the faces of one volume and turns the clicked line into a face number. The line's row
 * serves as that number throughout: FormShow adds the lines in face order, ListePlansClick passes
 * the row to the project, and ChoisirFaceVolume uses it to fetch the face. Volume must be set
 * before showing, otherwise the list stays empty.
 */
#include "ui/architecture/TSelectionFaceVolume.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "core/KitControles.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"

TSelectionFaceVolume::TSelectionFaceVolume(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName(QStringLiteral("SelectionFaceVolume"));
    setWindowTitle(QStringLiteral("Selection de la face d'un volume"));
    // No title-bar button: the window closes through OK only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    ListePlans = Nommer(new QListWidget(this), "ListePlans");
    // At most one line is selected, so a click leaves one face of the volume highlighted.
    ListePlans->setSelectionMode(QAbstractItemView::SingleSelection);
    // OK alone, in the middle of its row.
    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::OK});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    barre.Ligne->addStretch();
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(ListePlans);
    principal->addLayout(barre.Ligne);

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
    // Starts with no line chosen, in step with FaceChoisie at -1.
    ListePlans->setCurrentRow(-1);
    ListePlans->clearSelection();
}

// Goes through all the lines instead of remembering the last one: after face 0, a click on face 2
// erases 0 and highlights 2.
void TSelectionFaceVolume::ListePlansClick() {
    CProjet* projet = m_Hote.Projet();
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
        m_Hote.RafraichirVues();
    }
}

// FaceChoisie is left as it stands, since ChoisirFaceVolume reads it after the window has closed.
void TSelectionFaceVolume::FormClose() {
    if (CProjet* projet = m_Hote.Projet()) projet->DeselectionnerTout();
    m_Hote.RafraichirVues();
}

CPlan* ChoisirFaceVolume(CHoteEdition& hote, QWidget* proprietaire, CGroupeVolume& volume) {
    // A new picker for each call, so no face from an earlier choice can remain.
    TSelectionFaceVolume selection(hote, proprietaire);
    selection.Volume = &volume;
    // OK without a click leaves FaceChoisie at -1 and gives null, like any result other than mrOk.
    if (Services().MontrerModal(selection) != mrOk || selection.FaceChoisie < 0) return nullptr;
    return volume.Face(selection.FaceChoisie);
}
