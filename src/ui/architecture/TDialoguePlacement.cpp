/*
 * Carries a support plane and a local frame on it into the dialog's public fields, and shows an
 * edited entity's frame in the views until the window closes. Every placement goes through
 * SetPlacement, PrendreRepere included, which then has the support's lengths read back while it
 * draws. AfficherEtendue writes those lengths out, so an edited entity's frame must be taken
 * before the extent is shown. A grid of copies is asked for in one step and made in another, where
 * the caller's callback builds each copy.
 */
#include "ui/architecture/TDialoguePlacement.h"

#include <QLabel>
#include <array>
#include <span>

#include "core/DessinCAO.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPlanSurface.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/architecture/TDefinitionReseauEcransSurfaces.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/commun/TDefinitionRepereLocal.h"

SPlacement PlacementDuRepere(const TDefinitionRepereLocal& repere) {
    SPlacement p;
    // Null when the picker holds no plane or one that is not a CPlan; the rest of the frame is
    // copied all the same.
    p.PlanSupport = dynamic_cast<CPlan*>(repere.GetPlan());
    p.Origine = repere.Origine;
    p.DirectionX = {repere.DirectionX[0], repere.DirectionX[1], repere.DirectionX[2]};
    p.DirectionY = {repere.DirectionY[0], repere.DirectionY[1], repere.DirectionY[2]};
    p.RepereDirect = repere.Direct;
    p.LongueurX = repere.LongueurX;
    p.LongueurY = repere.LongueurY;
    return p;
}

TDialoguePlacement::TDialoguePlacement(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueArchitecture(hote, proprietaire) {}

TDialoguePlacement::~TDialoguePlacement() = default;

void TDialoguePlacement::SetPlacement(const SPlacement& p) {
    PlanSupport = p.PlanSupport;
    Origine = p.Origine;
    const double x[3] = {p.DirectionX.x, p.DirectionX.y, p.DirectionX.z};
    const double y[3] = {p.DirectionY.x, p.DirectionY.y, p.DirectionY.z};
    for (int i = 0; i < 3; ++i) {
        DirectionX[i] = x[i];
        DirectionY[i] = y[i];
    }
    RepereDirect = p.RepereDirect;
    LongueurX = p.LongueurX;
    LongueurY = p.LongueurY;
}

void TDialoguePlacement::ViderSelection() {
    m_Hote.AnnulerSelection();
    m_Hote.ViderPressePapier();
}

void TDialoguePlacement::PrendreRepere(CPlan* support, const CPoint3D& origine, const CPoint3D& directionX,
                                       const CPoint3D& directionY, bool direct) {
    // The lengths are passed in as they stand, so SetPlacement writes them back onto themselves;
    // the drawing call below brings the support's own values.
    SPlacement p{support, origine, directionX, directionY, direct, LongueurX, LongueurY};
    SetPlacement(p);
    // Without a support there is no rectangle to draw on: the frame is stored, the lengths stay as
    // they were and the views are not redrawn.
    if (!support) return;
    CCoinsPlan coins;
    support->GetRectangleRepere(coins);
    const std::array<CadPoint3D, 4> cad = {VersCad(coins[0]), VersCad(coins[1]), VersCad(coins[2]),
                                           VersCad(coins[3])};
    DessinerRepereLocal(std::span<const CadPoint3D, 4>(cad), VersCad(origine), VersCad(directionX),
                        VersCad(directionY), direct, EstPasPlanDuLocal(support), LongueurX, LongueurY);
    m_Hote.RafraichirVues();
}

void TDialoguePlacement::PrendreRepere(CPlan* support, const RepereLocal& r) {
    PrendreRepere(support, r.Origine, {r.DirectionX[0], r.DirectionX[1], r.DirectionX[2]},
                  {r.DirectionY[0], r.DirectionY[1], r.DirectionY[2]}, r.EstDirect());
}

void TDialoguePlacement::AfficherEtendue(QLabel* xMini, QLabel* yMini, QLabel* xMaxi, QLabel* yMaxi) const {
    xMini->setText(QStringLiteral("0"));
    yMini->setText(QStringLiteral("0"));
    xMaxi->setText(VersQ(FloatToStrF(LongueurX, ffFixed, 6, 3)));
    yMaxi->setText(VersQ(FloatToStrF(LongueurY, ffFixed, 6, 3)));
}

void TDialoguePlacement::FormClose() {
    if (m_Indice >= 0) EffacerRepereLocal();
}

void TDialoguePlacement::DemanderGrille(SGrilleCopies& grille) {
    TDefinitionReseauEcransSurfaces reseau(this);
    grille.Demande = Services().MontrerModal(reseau) == mrOk;
    // After a Cancel the earlier counts and steps stay in place, so Demande has to be tested
    // before they are used.
    if (!grille.Demande) return;
    grille.NombreX = reseau.NombreX;
    grille.NombreY = reseau.NombreY;
    grille.PasX = reseau.DeltaX;
    grille.PasY = reseau.DeltaY;
}

bool TDialoguePlacement::PlacerCopies(const SGrilleCopies& grille, const std::function<bool(double, double)>& placer) {
    CSablier sablier;
    bool perdue = false;
    // With 3 by 2 copies and steps of 1.5 and 2, the calls are (0, 2), (1.5, 0), (1.5, 2), (3, 0)
    // and (3, 2). A refused copy does not stop the loop, and a count of zero makes none.
    for (int i = 0; i < grille.NombreX; ++i)
        for (int j = 0; j < grille.NombreY; ++j)
            if ((i != 0 || j != 0) && !placer(i * grille.PasX, j * grille.PasY)) perdue = true;
    return perdue;
}
