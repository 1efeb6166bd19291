#pragma once
// The base of the dialogs that place a profile or an included surface on a support plane (a room
// plane, a screen or a volume face) in a local frame of that plane. A new entity gets its
// placement from the shape chooser, which read it from the local frame picker; an edited one
// takes it from itself and draws its frame in the views while the dialog is open.
//
// These dialogs put nothing into the project before OK: they keep no backup copy and ask nothing
// when they are closed, so cancelling changes nothing. An existing entity is never changed in
// place: OK builds a new one from the fields and, after a question, puts it in the old one's place.
#include <functional>

#include "model/geometrie/CPoint.h"
#include "ui/architecture/TDialogueArchitecture.h"

class CPlan;
class QLabel;
class TDefinitionRepereLocal;
struct RepereLocal;

// Where a new entity goes: the support plane and the local frame chosen on it, with the lengths of
// the support's reference rectangle from the frame's origin along X and Y.
struct SPlacement {
    CPlan* PlanSupport = nullptr;
    CPoint3D Origine;
    CPoint3D DirectionX;
    CPoint3D DirectionY;
    bool RepereDirect = true;
    double LongueurX = 0, LongueurY = 0;
};

// The placement the local frame picker closed with OK on.
SPlacement PlacementDuRepere(const TDefinitionRepereLocal& repere);

// A regular grid of copies asked in the grid window: NombreX along X by NombreY along Y (the
// original included), Pas apart.
struct SGrilleCopies {
    bool Demande = false;
    double PasX = 0, PasY = 0;
    int NombreX = 0, NombreY = 0;
};

class TDialoguePlacement : public TDialogueArchitecture {
    Q_OBJECT
public:
    TDialoguePlacement(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDialoguePlacement() override;

    // -1 for a new entity, else its position in the project's list of its kind.
    void SetIndiceEdition(int indice) { m_Indice = indice; }
    int IndiceEdition() const { return m_Indice; }

    // Written by the chooser for a new entity; taken from the entity when one is edited.
    CPlan* PlanSupport = nullptr;
    CPoint3D Origine;
    double DirectionX[3] = {0, 0, 0};
    double DirectionY[3] = {0, 0, 0};
    bool RepereDirect = true;
    double LongueurX = 0, LongueurY = 0;

    void SetPlacement(const SPlacement& placement);

protected:
    // The selection and the host's clipboard are emptied when a placing dialog opens.
    void ViderSelection();
    // An edited entity's frame: stored, drawn in the views (lifted off a plane that is not a
    // room plane), and the lengths of the support's reference rectangle read back.
    void PrendreRepere(CPlan* support, const CPoint3D& origine, const CPoint3D& directionX,
                       const CPoint3D& directionY, bool direct);
    // The same with an entity's stored frame.
    void PrendreRepere(CPlan* support, const RepereLocal& repere);
    // The extent of the support in its four labels: 0 to LongueurX, 0 to LongueurY.
    void AfficherEtendue(QLabel* xMini, QLabel* yMini, QLabel* xMaxi, QLabel* yMaxi) const;
    CPoint3D VecteurX() const { return {DirectionX[0], DirectionX[1], DirectionX[2]}; }
    CPoint3D VecteurY() const { return {DirectionY[0], DirectionY[1], DirectionY[2]}; }

    // Shows the grid window; its OK asks for the grid, its Cancel for none.
    void DemanderGrille(SGrilleCopies& grille);
    // For each copy of the grid but the original, under the hourglass, `placer` (dx, dy) makes and
    // places it and says whether it was kept; true when one was dropped.
    static bool PlacerCopies(const SGrilleCopies& grille, const std::function<bool(double, double)>& placer);

    // Nothing is in the project before OK: the window always closes without a question.
    bool ConfirmerAbandon() override { return true; }
    // The frame drawn for an edited entity is erased; a new one's belongs to the view.
    void FormClose() override;

    int m_Indice = -1;
};
