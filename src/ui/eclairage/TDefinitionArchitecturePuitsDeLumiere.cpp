/*
 * Offers the skylight kinds as pictured radio buttons and turns the checked one into the dialog to
 * open. The constructor registers the forms and lays them out, OuvrirForme maps the choice to its
 * dialog, and PlacerPuitsDeLumiere runs the chooser on a picked frame, with or without showing it.
 */
#include "ui/eclairage/TDefinitionArchitecturePuitsDeLumiere.h"

#include <QPainter>
#include <QRadioButton>

#include "ui/eclairage/TDefinitionPuitsDeLumiereCheminee.h"
#include "ui/eclairage/TDefinitionPuitsDeLumiereDeuxPans.h"

TDefinitionArchitecturePuitsDeLumiere::TDefinitionArchitecturePuitsDeLumiere(CHoteEdition& hote, QWidget* proprietaire)
    : TChoixFormePlacee(hote, proprietaire, "DefinitionArchitecturePuitsDeLumiere", "Type de puits de lumière") {
    SetHelpContext(kAideDefinitionArchitecturePuitsDeLumiere);
    m_RendreResultat = true;
    TypeCheminee = Forme("TypeCheminee", "Cheminée", Dessin([](QPainter& p) {
                             p.drawPolyline(QPolygonF{{4, 14}, {22, 14}, {22, 40}, {42, 40}, {42, 14}, {60, 14}});
                             // The pen changes between the two strokes, so the surrounding
                             // structure keeps the first pen and the skylight itself comes out
                             // blue.
                             p.setPen(QPen(QColor(0, 140, 220), 2));
                             p.drawPolyline(QPolygonF{{22, 14}, {22, 4}, {42, 4}, {42, 14}});
                         }),
                         false);
    TypeDeuxPans = Forme("TypeDeuxPans", "2 pans", Dessin([](QPainter& p) {
                             p.drawLine(QPointF(4, 38), QPointF(60, 38));
                             p.drawPolyline(QPolygonF{{18, 38}, {18, 24}});
                             p.drawPolyline(QPolygonF{{46, 38}, {46, 24}});
                             p.setPen(QPen(QColor(0, 140, 220), 2));
                             p.drawPolyline(QPolygonF{{18, 24}, {32, 6}, {46, 24}});
                         }),
                         false);
    Disposer();
}

int TDefinitionArchitecturePuitsDeLumiere::OuvrirForme() {
    if (TypeCheminee->isChecked()) return Ouvrir<TDefinitionPuitsDeLumiereCheminee>();
    if (TypeDeuxPans->isChecked()) return Ouvrir<TDefinitionPuitsDeLumiereDeuxPans>();
    // With neither button checked there is no dialog to open, and mrNone reports that nothing was
    // decided.
    return mrNone;
}

int TDefinitionArchitecturePuitsDeLumiere::PlacerPuitsDeLumiere(CHoteEdition& hote, QWidget* proprietaire,
                                                                 const TDefinitionRepereLocal& repere) {
    TDefinitionArchitecturePuitsDeLumiere choix(hote, proprietaire);
    choix.Placement = PlacementDuRepere(repere);
    if (choix.ProjetAcoustique()) {
        // The choice has to be checked before OK runs, because OuvrirForme reads the radio buttons
        // to pick its dialog.
        choix.TypeChemineeClick();
        choix.ButtonOKClick();
        return choix.ModalResult();
    }
    return Services().MontrerModal(choix);
}
