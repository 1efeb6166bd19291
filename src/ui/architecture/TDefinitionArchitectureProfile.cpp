/*
 * Offers circle, arc and polyline for a new profile and opens the matching dialog through the base
 * class. PlacerProfile copies the placement from the frame picker and shows the chooser;
 * OuvrirForme then maps the checked button to a dialog type, and Ouvrir hands that dialog the
 * placement.
 */
#include "ui/architecture/TDefinitionArchitectureProfile.h"

#include <QPainter>
#include <QPixmap>
#include <QRadioButton>

#include "ui/architecture/TDefinitionProfileCercle.h"
#include "ui/architecture/TDefinitionProfileLigneCourbe.h"


// --- Profiles

TDefinitionArchitectureProfile::TDefinitionArchitectureProfile(CHoteEdition& hote, QWidget* proprietaire)
    : TChoixFormePlacee(hote, proprietaire, "DefinitionArchitectureProfile",
                        "Définition d'une architecture profilée") {
    Cercle = Forme("Cercle", "Cercle", Dessin([](QPainter& p) { p.drawEllipse(QPointF(32, 22), 16, 16); }), false);
    // The arc is the upper half of a circle of radius 20 centred on (32, 28): it starts at three
    // o'clock and spans 180 degrees, in Qt's sixteenths of a degree.
    ArcDeCercle = Forme("ArcDeCercle", "Arc de cercle",
                        Dessin([](QPainter& p) { p.drawArc(QRectF(12, 8, 40, 40), 0, 180 * 16); }), false);
    LigneCourbe = Forme("LigneCourbe", "Ligne courbe",
                        Dessin([](QPainter& p) { p.drawPolyline(QPolygonF{{6, 36}, {20, 12}, {40, 30}, {58, 8}}); }),
                        false);
    Disposer();
}

void TDefinitionArchitectureProfile::FormShow() { SetHelpContext(kAideDefinitionArchitectureProfile); }

int TDefinitionArchitectureProfile::OuvrirForme() {
    if (Cercle->isChecked()) return Ouvrir<TDefinitionProfileCercle>();
    if (ArcDeCercle->isChecked()) return Ouvrir<TDefinitionProfileArcDeCercle>();
    if (LigneCourbe->isChecked()) return Ouvrir<TDefinitionProfileLigneCourbe>();
    // With no button checked no dialog opens, and the choice counts as cancelled.
    return mrCancel;
}

int TDefinitionArchitectureProfile::PlacerProfile(CHoteEdition& hote, QWidget* proprietaire,
                                                  const TDefinitionRepereLocal& repere) {
    TDefinitionArchitectureProfile choix(hote, proprietaire);
    // Has to be set before the show, since Ouvrir reads it when the shape dialog is created.
    choix.Placement = PlacementDuRepere(repere);
    return Services().MontrerModal(choix);
}
