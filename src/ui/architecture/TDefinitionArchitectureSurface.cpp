/*
 * Offers rectangle, trapezoid and disc for a new surface on a support plane and opens the matching
 * dialog with the placement and the support's name. PlacerSurface fills the placement first, then
 * shows the chooser or, in an acoustic project, runs the rectangle's dialog directly through the
 * same handlers.
 */
#include "ui/architecture/TDefinitionArchitectureSurface.h"

#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include "model/geometrie/CPlan.h"
#include "ui/architecture/TDefinitionSurfaceCercle.h"
#include "ui/architecture/TDefinitionSurfaceRectangle.h"

TDefinitionArchitectureSurface::TDefinitionArchitectureSurface(CHoteEdition& hote, QWidget* proprietaire)
    : TChoixFormePlacee(hote, proprietaire, "DefinitionArchitectureSurface",
                        "Définition de l'architecture de surfaces") {
    SetHelpContext(kAideDefinitionArchitectureSurface);
    // The last argument gives each shape its own group box, so Qt does not make the buttons
    // exclusive and the click handlers do it through Choisir.
    Rectangle = Forme("Rectangle", "Rectangle", Dessin([](QPainter& p) { p.drawRect(10, 8, 44, 28); }), true);
    Trapeze = Forme("Trapeze", "Trapèze",
                    Dessin([](QPainter& p) { p.drawPolygon(QPolygonF{{6, 36}, {58, 36}, {44, 8}, {18, 8}}); }), true);
    Cercle = Forme("Cercle", "Cercle", Dessin([](QPainter& p) { p.drawEllipse(QPointF(32, 22), 16, 16); }), true);
    Disposer();
}

void TDefinitionArchitectureSurface::FormShow() {
    const bool acoustique = ProjetAcoustique();
    Trapeze->setEnabled(!acoustique);
    Cercle->setEnabled(!acoustique);
}

int TDefinitionArchitectureSurface::OuvrirForme() {
    // The name of the support plane comes first; the Numero member serves only when the placement
    // has no plane.
    const std::string numero = Placement.PlanSupport ? Placement.PlanSupport->GetNom() : Numero;
    if (Rectangle->isChecked()) return Ouvrir<TDefinitionSurfaceRectangle>(numero);
    if (Trapeze->isChecked()) return Ouvrir<TDefinitionSurfaceTrapeze>(numero);
    if (Cercle->isChecked()) return Ouvrir<TDefinitionSurfaceCercle>(numero);
    return mrCancel;
}

int TDefinitionArchitectureSurface::PlacerSurface(CHoteEdition& hote, QWidget* proprietaire,
                                                  const TDefinitionRepereLocal& repere) {
    TDefinitionArchitectureSurface choix(hote, proprietaire);
    choix.Placement = PlacementDuRepere(repere);
    if (choix.ProjetAcoustique()) {
        // The rectangle is selected before OK is driven, because OuvrirForme reads the radio
        // buttons to choose the dialog.
        choix.RectangleClick();
        choix.ButtonOKClick();
        return choix.ModalResult();
    }
    return Services().MontrerModal(choix);
}
