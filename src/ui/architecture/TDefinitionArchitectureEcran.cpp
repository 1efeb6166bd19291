/*
 * Lets the user choose among five screen shapes, each drawn in a small picture, and opens the
 * dialog of the chosen one for a new screen. The click handlers keep one radio button checked, and
 * ButtonOKClick reads those buttons to pick the dialog type, passing on the host and the exterior
 * flag. PlacerEcran is the entry for views: it either shows the chooser or, in an acoustic
 * project, drives the same handlers on a chooser that stays hidden. SetExterieur has to be called
 * before OK, because the flag is read when the shape dialog is created.
 */
#include "ui/architecture/TDefinitionArchitectureEcran.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/KitControles.h"
#include "model/projet/CProjet.h"
#include "results/CHoteEdition.h"
#include "ui/architecture/TDefinitionEcranRectangle.h"
#include "ui/architecture/TDefinitionEcransEclairage.h"

namespace {

// Help page of the window, as its form kept it.
constexpr int kAideDefinitionArchitectureEcran = 306;

// Selects the picture only; the dialog to open is decided from the radio buttons in ButtonOKClick.
enum class Forme { Rectangle, Trapeze, Triangle, Cercle, Cylindre };

// A small outline of the shape beside its button.
QPixmap DessinForme(Forme forme) {
    // The coordinates below are pixels of this 64 by 44 image. The rectangle, for instance, runs
    // from (10, 8) to (54, 36), which leaves 10 pixels at each side and 8 above and below.
    QPixmap image(64, 44);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    switch (forme) {
    case Forme::Rectangle: p.drawRect(10, 8, 44, 28); break;
    case Forme::Trapeze: p.drawPolygon(QPolygonF{{6, 36}, {58, 36}, {44, 8}, {18, 8}}); break;
    case Forme::Triangle: p.drawPolygon(QPolygonF{{8, 36}, {56, 36}, {32, 6}}); break;
    case Forme::Cercle: p.drawEllipse(QPointF(32, 22), 16, 16); break;
    case Forme::Cylindre:
        p.drawEllipse(QRectF(18, 4, 28, 8));
        p.drawLine(QPointF(18, 8), QPointF(18, 36));
        p.drawLine(QPointF(46, 8), QPointF(46, 36));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 180 degrees and spanning 180 draws the lower half of the ellipse, the
        // visible front of the cylinder's base.
        p.drawArc(QRectF(18, 32, 28, 8), 180 * 16, 180 * 16);
        break;
    }
    return image;
}

// The dialog of a new screen of the shape: its result.
template <class Dialogue>
int OuvrirNouvelEcran(CHoteEdition& hote, QWidget* proprietaire, bool exterieur) {
    Dialogue dialogue(hote, proprietaire);
    // The index and the exterior flag are set before the modal show, so the dialog already has
    // them when it opens.
    dialogue.SetIndiceEdition(-1);
    dialogue.SetExterieur(exterieur);
    return Services().MontrerModal(dialogue);
}

}  // namespace

TDefinitionArchitectureEcran::TDefinitionArchitectureEcran(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName(QStringLiteral("DefinitionArchitectureEcran"));
    setWindowTitle(QStringLiteral("Définition de l'architecture d'écrans"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetHelpContext(kAideDefinitionArchitectureEcran);

    auto* formes = new QHBoxLayout;
    // Builds one shape and returns its button, so that the caller can store it in the matching
    // member. Qt makes radio buttons exclusive only among siblings; here each has its own group
    // box as parent, so the click handler has to clear the others.
    auto forme = [this, formes](Forme f, const char* nom, const char* texte, void (TDefinitionArchitectureEcran::*clic)()) {
        auto* groupe = new QGroupBox(this);
        auto* disposition = new QVBoxLayout(groupe);
        auto* image = new QLabel(groupe);
        image->setPixmap(DessinForme(f));
        image->setAlignment(Qt::AlignHCenter);
        auto* bouton = CreerControle<QRadioButton>(groupe, nom, texte);
        disposition->addWidget(image);
        disposition->addWidget(bouton);
        formes->addWidget(groupe);
        // Qt emits clicked for a user's click but not for setChecked, so Choisir can change the
        // buttons without calling the handlers again.
        connect(bouton, &QRadioButton::clicked, this, [this, clic] { (this->*clic)(); });
        return bouton;
    };
    Rectangle = forme(Forme::Rectangle, "Rectangle", "Rectangle", &TDefinitionArchitectureEcran::RectangleClick);
    Trapeze = forme(Forme::Trapeze, "Trapeze", "Trapèze", &TDefinitionArchitectureEcran::TrapezeClick);
    Triangle = forme(Forme::Triangle, "Triangle", "Triangle", &TDefinitionArchitectureEcran::TriangleClick);
    Cercle = forme(Forme::Cercle, "Cercle", "Cercle", &TDefinitionArchitectureEcran::CercleClick);
    Cylindre = forme(Forme::Cylindre, "Cylindre", "Cylindre", &TDefinitionArchitectureEcran::CylindreClick);
    Rectangle->setChecked(true);

    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(formes);
    principal->addLayout(barre.Ligne);
}

TDefinitionArchitectureEcran::~TDefinitionArchitectureEcran() = default;

// Goes through all five buttons, checking the given one and clearing the rest. With Rectangle
// checked, Choisir(Cercle) clears Rectangle and checks Cercle.
void TDefinitionArchitectureEcran::Choisir(QRadioButton* forme) {
    for (QRadioButton* autre : {Rectangle, Trapeze, Triangle, Cercle, Cylindre}) autre->setChecked(autre == forme);
}

// Without a project the chooser behaves as in lighting, with every shape enabled.
void TDefinitionArchitectureEcran::FormShow() {
    const CProjet* projet = m_Hote.Projet();
    const bool acoustique = projet && projet->GetDomaine() == DOMAINE_ACOUSTIQUE;
    // The other shapes count only in lighting projects.
    for (QRadioButton* forme : {Trapeze, Triangle, Cercle, Cylindre}) forme->setEnabled(!acoustique);
    // Moves the selection back to the rectangle, so that a shape that has just been disabled
    // cannot stay checked and be opened by OK.
    if (acoustique) RectangleClick();
}

void TDefinitionArchitectureEcran::ButtonOKClick() {
    // The shape dialog stands in the chooser's place; one never shown stays hidden.
    const bool montre = isVisible();
    // The visibility has to be read before this call, since a hidden window reports itself as not
    // visible.
    hide();
    int resultat = mrCancel;
    // The buttons are tested in turn and the first checked one wins; with none checked the result
    // stays mrCancel.
    if (Rectangle->isChecked()) resultat = OuvrirNouvelEcran<TDefinitionEcranRectangle>(m_Hote, this, m_Exterieur);
    else if (Trapeze->isChecked()) resultat = OuvrirNouvelEcran<TDefinitionEcranTrapeze>(m_Hote, this, m_Exterieur);
    else if (Cercle->isChecked()) resultat = OuvrirNouvelEcran<TDefinitionEcranCercle>(m_Hote, this, m_Exterieur);
    else if (Triangle->isChecked()) resultat = OuvrirNouvelEcran<TDefinitionEcranTriangle>(m_Hote, this, m_Exterieur);
    else if (Cylindre->isChecked()) resultat = OuvrirNouvelEcran<TDefinitionEcranCylindre>(m_Hote, this, m_Exterieur);
    if (resultat != mrOk) resultat = mrCancel;
    // Set whether or not the chooser was shown, because PlacerEcran reads ModalResult() after
    // driving a hidden one.
    SetModalResult(resultat);
    // Hidden, the chooser ends its modal show with this result rather than by closing.
    if (montre) setResult(resultat);
}

int TDefinitionArchitectureEcran::PlacerEcran(CHoteEdition& hote, QWidget* proprietaire, bool exterieur) {
    const CProjet* projet = hote.Projet();
    TDefinitionArchitectureEcran choix(hote, proprietaire);
    choix.SetExterieur(exterieur);
    if (projet && projet->GetDomaine() == DOMAINE_ACOUSTIQUE) {
        // The chooser is not shown on this path, so the rectangle is selected here rather than
        // left to FormShow. The exterior flag is already set, as ButtonOKClick needs it.
        choix.RectangleClick();
        choix.ButtonOKClick();
        return choix.ModalResult();
    }
    return Services().MontrerModal(choix);
}
