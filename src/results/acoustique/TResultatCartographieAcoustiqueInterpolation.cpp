// The interpolated map of the acoustic map window: the cut's levels interpolated on a finer grid,
// painted into a 200 x 200 colour grid over the building in the map's plane, obstacle volumes in
// black, with a readout of the level under the mouse.
#include "results/acoustique/TResultatCartographieAcoustique.h"

#include <cmath>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <qcustomplot.h>

#include "calculation/InterpolationCartographie.h"
#include "charts/CSerieBulles.h"
#include "charts/CSerieGrilleCouleur.h"
#include "charts/CSeriePoints.h"
#include "charts/OutilsGraphe.h"
#include "core/Appli.h"
#include "core/DessinSerie.h"
#include "model/geometrie/CPoint.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CDefilementSaisies.h"

namespace {

constexpr int kColonnesGrille = 200;
constexpr int kNoir = 0x000000;

CCoinsSerie Rectangle(double hMin, double vMin, double hMax, double vMax) {
    // Model points whose projection on the current plane gives (h, v): the plane's two axes.
    auto point = [](double h, double v) {
        switch (GetPlanProjection()) {
        case 0: return CPointSerie(0, h, v);
        case 1: return CPointSerie(h, 0, v);
        default: return CPointSerie(h, v, 0);
        }
    };
    return {point(hMin, vMin), point(hMax, vMin), point(hMax, vMax), point(hMin, vMax)};
}

bool CarteDifference(const CProjet& projet) {
    const NatureCartographie nature = projet.GetNatureCartographie();
    return nature == CARTO_DIFFERENCE || nature == CARTO_DIFFERENCE_RELATIVE;
}

}  // namespace

void TResultatCartographieAcoustique::ConstruireInterpolation() {
    if (!m_Projet) return;
    CSablier sablier;
    std::vector<int> sources;
    std::vector<double> attenuations;
    LireSourcesSelectionnees(sources, attenuations);

    // The cut's cell (t, u) at t NbV + u is row t of the service's grid: rows run along the
    // map's horizontal axis, columns along its vertical one.
    double sh = 0, sv = 0;
    std::vector<double> hs, vs, niveaux;
    const int resultat = InterpolerCartographieAcoustique(*m_Projet, NbH, NbV, OrigineH, OrigineV, PasH, PasV,
                                                          NiveauxBruts, sv, sh, hs, vs, niveaux);
    _InterpolationSerie->Vider();
    if (resultat != 1) {
        // Nothing to paint: the bubbles stay on show.
        Interpoler->setEnabled(false);
        AfficherSeriesInterpolation();
        return;
    }

    double dimH = 0, dimV = 0;
    DimensionsPlan(dimH, dimV);
    SetPlanProjection(PlanCarte());
    SetSerieGrille(_InterpolationSerie);
    SetGrille(kColonnesGrille, kColonnesGrille, dimH, dimV);
    ColorierGrille(kSerieCouleurAucune);

    const double a = AttenuationGlobale();
    const double b = BruitDeFondCourant();
    const bool grisPossible = !sources.empty() && m_Projet->GetNatureCartographie() == CARTO_CALCULEE;
    const int gris = _CellulesGrisesSerie->Couleur();
    for (size_t i = 0; i < niveaux.size(); ++i) {
        const double l = niveaux[i];
        const int couleur = grisPossible && b - a >= l ? gris : CouleurValeur(l);
        ColorierRectangle(Rectangle(hs[i] - sh / 2, vs[i] - sv / 2, hs[i] + sh / 2, vs[i] + sv / 2), l, couleur);
    }

    // Obstacle volumes crossing the cut, in black; a side on the edge of the cells' extent goes
    // half a sub-step further, so that the black reaches past the outer cells.
    const CPoint2D coinMin(OrigineH, OrigineV);
    const CPoint2D coinMax(OrigineH + (NbH - 1) * PasH, OrigineV + (NbV - 1) * PasV);
    for (int g = 0; g < m_Projet->GetNbGroupes(); ++g) {
        const auto* volume = dynamic_cast<const CGroupeVolume*>(m_Projet->GetGroupe(g));
        if (!volume) continue;
        CPoint2D min, max;
        if (!EmpriseVolumeDansCoupe(*volume, PlanCarte(), min, coinMin, coinMax, CoteCoupe, max)) continue;
        if (EgaliteReels(min.x, coinMin.x, 1e-5)) min.x -= sh / 2;
        if (EgaliteReels(min.y, coinMin.y, 1e-5)) min.y -= sv / 2;
        if (EgaliteReels(max.x, coinMax.x, 1e-5)) max.x += sh / 2;
        if (EgaliteReels(max.y, coinMax.y, 1e-5)) max.y += sv / 2;
        ColorierRectangleSansValeur(Rectangle(min.x, min.y, max.x, max.y), kNoir);
    }
}

void TResultatCartographieAcoustique::AfficherSeriesInterpolation() {
    const bool interpole = InterpolationActive();
    for (CSerieBulles* s : {_CellulesSerie, _CellulesNoiresSerie, _CellulesGrisesSerie})
        if (s) s->setVisible(!interpole);
    if (_CellulesTool) _CellulesTool->DefinirActif(!interpole);
    if (_CellulesNoiresTool) _CellulesNoiresTool->DefinirActif(!interpole);
    if (_InterpolationSerie) _InterpolationSerie->setVisible(interpole);
    if (_InterpolationTool) _InterpolationTool->DefinirActif(interpole);
    NiveauInterpole->setVisible(interpole);
    EditInterpolation->setVisible(interpole);
}

void TResultatCartographieAcoustique::InterpolerClick() {
    if (Interpoler->isChecked()) ConstruireInterpolation();
    AfficherSeriesInterpolation();
    // The level's row, which the choice shows, may lie below what the side column shows.
    if (EditInterpolation->isVisibleTo(this)) DefilementColonne->MontrerControle(*EditInterpolation);
    Cartographie->replot();
}

void TResultatCartographieAcoustique::_InterpolationToolChange(double h, double v) {
    // The grid point under (h, v), found from the grid's own size: the drawing services' grid
    // may have been set for another series since.
    double dimH = 0, dimV = 0;
    DimensionsPlan(dimH, dimV);
    const double w = dimH / kColonnesGrille, z = dimV / kColonnesGrille;
    const double colonne = w > 0 ? std::trunc((h + w / 2) / w) : -1;
    const double ligne = z > 0 ? std::trunc((v + z / 2) / z) : -1;
    const long long indice = static_cast<long long>(colonne) + static_cast<long long>(ligne) * kColonnesGrille;
    if (!m_Projet || h < 0 || v < 0 || !(colonne >= 0 && colonne < kColonnesGrille) ||
        !(ligne >= 0 && ligne < kColonnesGrille) || indice >= _InterpolationSerie->NombrePoints()) {
        EditInterpolation->clear();
        return;
    }
    const double l = _InterpolationSerie->Cellules()[static_cast<size_t>(indice)].Valeur;
    if (l <= 0.001 && !CarteDifference(*m_Projet)) {
        EditInterpolation->clear();
        return;
    }
    EditInterpolation->setText(VersQ(FormatFloat("0.0", l)));
}

void TResultatCartographieAcoustique::AjouterNiveauInterpole(QPoint position) {
    if (!_InterpolationSerie->visible() || EditInterpolation->text().isEmpty() || !_NiveauxSerie) return;
    const double h = _InterpolationSerie->keyAxis()->pixelToCoord(position.x());
    const double v = _InterpolationSerie->valueAxis()->pixelToCoord(position.y());
    _NiveauxSerie->AjouterXY(h, v, DepuisQ(EditInterpolation->text()));
    Cartographie->replot();
}
