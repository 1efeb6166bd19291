#include "ui/principal/TListeSelection.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <string>

#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CEntite.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/commun/OutilsFenetre.h"
#include "ui/commun/OutilsListesPlans.h"

namespace {

// A face index that stops the highlighting altogether: the line names faces the views cannot
// show one by one.
constexpr int kArret = -2;

// The face a line stands for, by the kind of its entity and its face label.
int FaceDeLigne(TypeEntite type, const std::string& mot, int ligne, bool cartesCalculees) {
    switch (type) {
    case TYPE_GROUPE_PROFILE_ARC:
    case TYPE_GROUPE_PROFILE_CERCLE:
    case TYPE_GROUPE_PROFILE_COURBE:
        // Computed maps show a circular profile's two sides, not its facets.
        if (cartesCalculees) return kArret;
        return ligne;
    case TYPE_GROUPE_VOLUME:
        return FaceVolumeNommee(mot);
    case TYPE_PLAN_ECRAN_CIRCULAIRE:
    case TYPE_PLAN_ECRAN_RECTANGULAIRE:
    case TYPE_PLAN_ECRAN_TRAPEZOIDAL:
    case TYPE_PLAN_ECRAN_TRIANGULAIRE: {
        std::string avant;
        LibelleFaceEcran(0, avant);
        return mot == avant ? 0 : 1;
    }
    case TYPE_PLAN_ECRAN_CYLINDRIQUE:
        return kArret;
    default:
        return -1;
    }
}

}  // namespace

TListeSelection::TListeSelection(CHoteEdition& hote, QWidget* parent) : TFormHalvane(parent), m_Hote(hote) {
    setObjectName("ListeSelection");
    setWindowTitle(QString::fromUtf8("Sélection"));
    // A dialog border without border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    ListePlans = Nommer(new QListWidget(this), "ListePlans");
    ListePlans->setSelectionMode(QAbstractItemView::SingleSelection);
    ListePlans->installEventFilter(this);
    connect(ListePlans, &QListWidget::itemSelectionChanged, this, [this] { ListePlansClick(); });
    connect(ListePlans, &QListWidget::itemDoubleClicked, this, [this] { ListePlansDblClick(); });

    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler},
                                                  {.ok = [this] { ButtonOKClick(); }, .appliquer = {}});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;

    TraduireFenetre(this);
    Disposer(barre.Ligne);
}

void TListeSelection::Disposer(QHBoxLayout* boutons) {
    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(ListePlans, 1);
    colonne->addLayout(boutons);
    resize(320, 240);
}

void TListeSelection::FormShow() {
    if (const QScreen* ecran = screen()) move(ecran->availableGeometry().center() - rect().center());
}

int TListeSelection::PremiereLigneSelectionnee() const {
    for (int i = 0; i < ListePlans->count(); ++i)
        if (ListePlans->item(i)->isSelected()) return i;
    return -1;
}

void TListeSelection::ButtonOKClick() {
    LigneChoisie = PremiereLigneSelectionnee();
    if (LigneChoisie < 0) {
        Message(Texte("MSG_ERR_430"));
        SetModalResult(mrNone);
    }
}

void TListeSelection::ListePlansDblClick() {
    const int ligne = PremiereLigneSelectionnee();
    if (ligne < 0) return;
    LigneChoisie = ligne;
    SetModalResult(mrOk);
    close();
}

void TListeSelection::ListePlansKeyDown(int touche) {
    if (touche == kToucheEntree) ListePlansDblClick();
}

bool TListeSelection::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == ListePlans && evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            // Enter belongs to the list here, not to the default button.
            ListePlansKeyDown(kToucheEntree);
            return true;
        }
    }
    return TFormHalvane::eventFilter(objet, evenement);
}

void TListeSelection::ListePlansClick() {
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    for (int ligne = 0; ligne < ListePlans->count(); ++ligne) {
        const QListWidgetItem* element = ListePlans->item(ligne);
        // The entity's name, " : " and the face's whole label: the face labels hold blanks
        // ("Face avant"), so a first word alone would name no face.
        const std::string texte = DepuisQ(element->text());
        const size_t separateur = texte.find(" : ");
        const std::string nom = texte.substr(0, separateur);
        const std::string mot = separateur == std::string::npos ? std::string() : texte.substr(separateur + 3);
        std::string code;
        int numero = 0;
        DecomposerNom(nom, code, numero);
        const TypeEntite type = TypeDepuisCode(code);

        const int face = FaceDeLigne(type, mot, ligne, CartesCalculees);
        if (face == kArret) return;
        if (EstProfileArcCercleCourbe(type)) {
            // A profile has one highlight: the selected facet keeps it, the lines after it are
            // left alone.
            projet->DeselectionnerEntite(code, numero, face);
            if (element->isSelected()) {
                projet->SelectionnerEntite(code, numero, face);
                break;
            }
            continue;
        }
        if (element->isSelected()) projet->SelectionnerEntite(code, numero, face);
        else projet->DeselectionnerEntite(code, numero, face);
    }
    m_Hote.RafraichirVues();
}
