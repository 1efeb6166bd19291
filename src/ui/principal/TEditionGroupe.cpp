/*
 * Runs one dialog in two modes chosen by IndiceEdition, which must be set before the window is
 * shown. FormShow takes the members from the host's selection for a new group, or from the
 * project's group for an existing one, and keeps them in Membres. OK then builds a group from that
 * list and hands it to the project, while Dissocier removes the existing group after a
 * confirmation. FormClose ends both modes by clearing the selection and redrawing the views.
 */
#include "ui/principal/TEditionGroupe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/CLangue.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/commun/OutilsFenetre.h"

TEditionGroupe::TEditionGroupe(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("EditionGroupe");
    setWindowTitle(QStringLiteral("Edition des groupes"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);   // the system menu only
    SetHelpContext(kAideEditionGroupe);

    LabelNomGroupe = CreerLabel(this, "LabelNomGroupe", "Nom :");
    EditNom = CreerEdit(this, "EditNom");
    LabelNomGroupe->setBuddy(EditNom);
    LabelLabel = CreerLabel(this, "LabelLabel", "Label");
    EditLabel = CreerEdit(this, "EditLabel");
    EditLabel->setReadOnly(true);
    LabelLabel->setBuddy(EditLabel);
    LabelListeEntites = CreerLabel(this, "LabelListeEntites", "Liste des entités");
    ListeEntiteSelectionnee = Nommer(new QListWidget(this), "ListeEntiteSelectionnee");
    ListeEntiteSelectionnee->setSelectionMode(QAbstractItemView::NoSelection);   // shown, not chosen
    LabelListeEntites->setBuddy(ListeEntiteSelectionnee);

    ButtonOK = CreerBouton(this, "ButtonOK", "OK");
    ButtonOK->setDefault(true);
    LierBouton(ButtonOK, mrOk, [this] { ButtonOKClick(); });
    ButtonAnnuler = CreerBouton(this, "ButtonAnnuler", "Annuler");
    LierBouton(ButtonAnnuler, mrCancel);
    SetBoutonAnnuler(ButtonAnnuler);
    ButtonDissocier = CreerBouton(this, "ButtonDissocier", "Dissocier");
    // Bound to the same result code as OK, so that code alone does not tell the opener which of
    // the two was used.
    LierBouton(ButtonDissocier, mrOk, [this] { ButtonDissocierClick(); });

    Disposer();
}

void TEditionGroupe::Disposer() {
    // The name and the entity name over the member list; the buttons in a column on the right.
    auto* champs = new QGridLayout;
    champs->addWidget(LabelNomGroupe, 0, 0);
    champs->addWidget(EditNom, 0, 1);
    champs->addWidget(LabelLabel, 1, 0);
    champs->addWidget(EditLabel, 1, 1);
    champs->setColumnStretch(1, 1);

    auto* gauche = new QVBoxLayout;
    gauche->addLayout(champs);
    gauche->addWidget(LabelListeEntites);
    gauche->addWidget(ListeEntiteSelectionnee, 1);
    // The minimum sizes are counted in characters and text lines, so they follow the font. As the
    // layout fixes the window at its size hint, they also determine how large the window is.
    EditNom->setMinimumWidth(EditNom->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
    ListeEntiteSelectionnee->setMinimumHeight(ListeEntiteSelectionnee->fontMetrics().lineSpacing() * 8);

    auto* boutons = new QVBoxLayout;
    boutons->addWidget(ButtonOK);
    boutons->addWidget(ButtonAnnuler);
    boutons->addSpacing(12);
    boutons->addWidget(ButtonDissocier);
    boutons->addStretch();

    auto* ligne = new QHBoxLayout(this);
    ligne->addLayout(gauche, 1);
    ligne->addLayout(boutons);
    ligne->setSizeConstraint(QLayout::SetFixedSize);   // a fixed border
}

void TEditionGroupe::SetIndiceEdition(int indice) { IndiceEdition = indice; }

CGroupeDissociable* TEditionGroupe::GroupeEdite() const {
    CProjet* projet = m_Hote.Projet();
    // With three groups, 0 to 2 give a group, while -1 and 3 give null. The bound is read again at
    // each call because the project's list can change.
    if (IndiceEdition < 0 || !projet || IndiceEdition >= projet->GetNbGroupesDissociables()) return nullptr;
    return projet->GetGroupeDissociable(IndiceEdition);
}

void TEditionGroupe::FormShow() {
    // Any value but -1 counts as existing, even a position the project does not have; the fields
    // and the list then stay empty.
    const bool existant = IndiceEdition != -1;
    // A new group is made of the selection: it is kept until OK.
    if (existant) m_Hote.AnnulerSelection();
    m_Hote.ViderPressePapier();

    ButtonOK->setEnabled(true);
    ButtonDissocier->setEnabled(existant);
    LabelLabel->setVisible(existant);
    EditLabel->setVisible(existant);
    // A name can be typed only for a new group; an existing one is shown read-only.
    EditNom->setReadOnly(existant);

    // Cleared first so that nothing from an earlier show remains when no source is found.
    Membres.clear();
    EditNom->clear();
    EditLabel->clear();
    const CGroupeDissociable* source = nullptr;
    if (!existant) {
        source = m_Hote.GetSelection();
    } else if ((source = GroupeEdite())) {
        EditNom->setText(VersQ(source->GetNomGroupe()));
        EditLabel->setText(VersQ(source->GetNom()));
    }
    // The pointers are copied into the window's own list, so OK groups the members listed here
    // without reading the selection again. They must stay valid until then.
    if (source) Membres.assign(source->Entites().begin(), source->Entites().end());

    // A nested group is one row, under its own entity name.
    ListeEntiteSelectionnee->clear();
    for (const CEntite* membre : Membres) ListeEntiteSelectionnee->addItem(VersQ(membre->GetNom()));
}

void TEditionGroupe::ButtonOKClick() {
    CProjet* projet = m_Hote.Projet();
    // For an existing group OK changes nothing in the project.
    if (IndiceEdition >= 0 || !projet) return;
    // The members are borrowed from the project; the origin is the lowest corner of their box.
    auto groupe = std::make_unique<CGroupeDissociable>();
    groupe->SetNomGroupe(DepuisQ(EditNom->text()));
    for (CEntite* membre : Membres)
        if (auto* graphique = dynamic_cast<CEntiteGraphique*>(membre)) groupe->AjouterEntite(graphique);
    CPoint3D min, max;
    // The box has to be taken after the loop, since it depends on the members just added.
    groupe->GetBoiteEnglobante(min, max);
    groupe->SetOrigine(min);
    // Ownership passes to the project here; the local pointer is empty afterwards.
    projet->AjouterGroupeDissociable(std::move(groupe));
}

void TEditionGroupe::ButtonDissocierClick() {
    CProjet* projet = m_Hote.Projet();
    if (IndiceEdition < 0 || !projet) return;
    // An answer other than Yes leaves the group as it is.
    if (Message(Texte("MSG_QUES_033"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_YESNO) != IDYES) return;
    // The members stay in the project; groups left empty by the removal go with it.
    if (projet->SupprimerGroupeDissociable(IndiceEdition) == -1) Message(Texte("MSG_ERR_420"));
}

void TEditionGroupe::FormClose() {
    m_Hote.AnnulerSelection();
    if (CProjet* projet = m_Hote.Projet()) projet->DeselectionnerTout();
    // The redraw comes last so that the views show the entities already deselected.
    m_Hote.RafraichirVues();
}
