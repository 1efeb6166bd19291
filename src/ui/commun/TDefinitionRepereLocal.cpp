/*
 * Lets the user turn a local frame around the four corners of a plane's reference rectangle and
 * choose its side. The state is the corner array, three corner indices and the orientation list;
 * FormShow resets it, and the buttons and the list change it. Each change ends in
 * MettreAJourRepere, which derives the origin, the unit axes and the side from that state and
 * redraws them. SetPlan has to come before the window is shown, since FormShow reads the corners
 * from the plane.
 */
#include "ui/commun/TDefinitionRepereLocal.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <span>

#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "core/KitControles.h"
#include "model/geometrie/CPlan.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/commun/OutilsDialogue.h"

namespace {

// (b - a) divided by its length; (0, 0, 0) for coincident corners.
void Unitaire(const CPoint3D& a, const CPoint3D& b, double (&u)[3]) {
    // From (0, 0, 0) to (3, 4, 0) the length is 5 and u becomes (0.6, 0.8, 0). The test on the
    // length below avoids dividing by zero.
    const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double longueur = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; ++i) u[i] = longueur > 0 ? d[i] / longueur : 0;
}

}  // namespace

TDefinitionRepereLocal::TDefinitionRepereLocal(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("DefinitionRepereLocal");
    setWindowTitle(QString::fromUtf8("Définition du repère local"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetHelpContext(kAideDefinitionRepereLocal);

    LabelOrientation = CreerLabel(this, "LabelOrientation", "Orientation");
    Orientation = Nommer(new QComboBox(this), "Orientation");
    LabelOrientation->setBuddy(Orientation);
    ButtonRepereSuivant = CreerBouton(this, "ButtonRepereSuivant", "Repère suivant");
    ButtonReperePrecedent = CreerBouton(this, "ButtonReperePrecedent", "Repère précédent");
    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    connect(ButtonRepereSuivant, &QPushButton::clicked, this, &TDefinitionRepereLocal::ButtonRepereSuivantClick);
    connect(ButtonReperePrecedent, &QPushButton::clicked, this, &TDefinitionRepereLocal::ButtonReperePrecedentClick);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so FormShow
    // has to call MettreAJourRepere itself.
    connect(Orientation, &QComboBox::activated, this, &TDefinitionRepereLocal::OrientationChange);

    // The orientation on top, the two corner buttons, then OK and Annuler; a fixed size.
    auto* colonne = new QVBoxLayout(this);
    auto* ligneOrientation = new QHBoxLayout;
    ligneOrientation->addWidget(LabelOrientation);
    ligneOrientation->addWidget(Orientation, 1);
    colonne->addLayout(ligneOrientation);
    auto* ligneReperes = new QHBoxLayout;
    ligneReperes->addWidget(ButtonReperePrecedent);
    ligneReperes->addWidget(ButtonRepereSuivant);
    colonne->addLayout(ligneReperes);
    colonne->addLayout(barre.Ligne);
    // The window follows the layout's size hint, so it shrinks when FormShow hides the orientation
    // row and grows when the row comes back.
    colonne->setSizeConstraint(QLayout::SetFixedSize);
}

// Without a plane the type is TYPE_INCONNU, and the orientation list is then shown.
bool TDefinitionRepereLocal::SansOrientation() const {
    const TypeEntite type = Plan ? Plan->GetTypeEntite() : TYPE_INCONNU;
    return type == TYPE_PLAN || type == TYPE_PLAN_DU_LOCAL;
}

// Runs at each showing and drops the previous choice: the frame starts again at corner 0, with X
// towards corner 1 and Y towards corner 3. The corners are copied into Coins, so later turns no
// longer consult the plane. A Plan that is not a CPlan leaves Coins as they were.
void TDefinitionRepereLocal::FormShow() {
    if (const auto* plan = dynamic_cast<const CPlan*>(Plan)) {
        CCoinsPlan coins;
        plan->GetRectangleRepere(coins);
        for (int i = 0; i < 4; ++i) Coins[i] = coins[i];
    }
    // The window can be shown again with another plane; without this the two entries would pile
    // up.
    Orientation->clear();
    const bool sans = SansOrientation();
    LabelOrientation->setVisible(!sans);
    Orientation->setVisible(!sans);
    if (!sans) {
        Orientation->addItem(VersQ(Texte("LIB_OrientDirect")));
        Orientation->addItem(VersQ(Texte("LIB_OrientInverse")));
    }
    IndiceOrigine = 0;
    IndiceX = 1;
    IndiceY = 3;
    Orientation->setCurrentIndex(0);
    MettreAJourRepere();
}

void TDefinitionRepereLocal::Tourner(int pas) {
    // The loop goes through pointers so that the members themselves change. Adding 4 keeps the
    // remainder from being negative: index 0 turned by -1 gives 3. From (0, 1, 3), a step of 1
    // gives (1, 2, 0) and a step of -1 gives (3, 0, 2).
    for (int* indice : {&IndiceOrigine, &IndiceX, &IndiceY}) *indice = (*indice + pas + 4) % 4;
    MettreAJourRepere();
}

void TDefinitionRepereLocal::ButtonRepereSuivantClick() { Tourner(1); }
void TDefinitionRepereLocal::ButtonReperePrecedentClick() { Tourner(-1); }
void TDefinitionRepereLocal::OrientationChange() { MettreAJourRepere(); }

// As the X corner follows the origin and the Y corner precedes it, X cross Y points the same way
// at each corner of a rectangle. Turning the frame therefore never flips its normal; the side
// depends on Direct alone.
void TDefinitionRepereLocal::MettreAJourRepere() {
    Origine = Coins[IndiceOrigine];
    Unitaire(Origine, Coins[IndiceX], DirectionX);
    Unitaire(Origine, Coins[IndiceY], DirectionY);
    const bool normale = !SansOrientation();
    // A hidden list is empty and its index is -1; both this and the first entry mean direct.
    Direct = !normale || Orientation->currentIndex() <= 0;

    const std::array<CadPoint3D, 4> coins = {VersCad(Coins[0]), VersCad(Coins[1]), VersCad(Coins[2]),
                                             VersCad(Coins[3])};
    DessinerRepereLocal(std::span<const CadPoint3D, 4>(coins), VersCad(Origine),
                        {DirectionX[0], DirectionX[1], DirectionX[2]}, {DirectionY[0], DirectionY[1], DirectionY[2]},
                        Direct, normale, LongueurX, LongueurY);
    m_Hote.RafraichirVues();
}
