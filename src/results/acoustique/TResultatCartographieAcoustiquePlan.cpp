// The map's plane, cut and framing, and the mouse over the chart.
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <qcustomplot.h>

#include "charts/CSerieBulles.h"
#include "charts/CSerieLignes.h"
#include "charts/OutilsGraphe.h"
#include "core/CLangue.h"
#include "core/DessinSerie.h"
#include "core/KitControles.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/AxesCarte.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"

namespace {

// The cut coordinate as the cut list shows it: right-aligned in 10 characters, 3 decimals, the
// program's decimal comma. Cells whose coordinates read alike share a cut.
std::string TexteCoupe(double valeur) {
    const std::string texte = FormatFloat("0.000", valeur);
    return std::string(texte.size() < 10 ? 10 - texte.size() : 0, ' ') + texte;
}

// TexteCoupe of the values met one after the other: the cells of a row or a layer lie at one
// coordinate, whose text is made once for them.
class CTexteCoupe {
public:
    const std::string& operator()(double valeur) {
        if (!m_Fait || std::bit_cast<std::uint64_t>(valeur) != std::bit_cast<std::uint64_t>(m_Valeur)) {
            m_Texte = TexteCoupe(valeur);
            m_Valeur = valeur;
            m_Fait = true;
        }
        return m_Texte;
    }

private:
    bool m_Fait = false;
    double m_Valeur = 0;
    std::string m_Texte;
};

}  // namespace

int TResultatCartographieAcoustique::PlanCarte() const {
    if (RadioButtonYZ->isChecked()) return 0;
    if (RadioButtonZX->isChecked()) return 1;
    return 2;
}

void TResultatCartographieAcoustique::DimensionsPlan(double& dimH, double& dimV) const {
    dimH = dimV = 0;
    if (!m_Projet) return;
    switch (PlanCarte()) {
    case 0: dimH = m_Projet->GetDimensionY(), dimV = m_Projet->GetDimensionZ(); break;
    case 1: dimH = m_Projet->GetDimensionX(), dimV = m_Projet->GetDimensionZ(); break;
    default: dimH = m_Projet->GetDimensionX(), dimV = m_Projet->GetDimensionY(); break;
    }
}

static double CoordonneeNormale(const CCelluleAcoustique* c, int plan) {
    return plan == 0 ? c->GetX() : plan == 1 ? c->GetY() : c->GetZ();
}

void TResultatCartographieAcoustique::RemplirListeCoupes() {
    const int plan = PlanCarte();
    const bool avant = m_EnRemplissage;
    m_EnRemplissage = true;
    ComboBoxZXY->clear();
    LabelDistance->setText(
        VersQ(Texte(plan == 0 ? "LIB_LabelDistanceX" : plan == 1 ? "LIB_LabelDistanceY" : "LIB_LabelDistanceZ")));
    // Kept sorted as text, leading blanks included.
    std::vector<std::string> textes;
    CTexteCoupe texte;
    for (const CCelluleAcoustique* c : Cellules) {
        const std::string& t = texte(CoordonneeNormale(c, plan));
        const auto place = std::lower_bound(textes.begin(), textes.end(), t);
        if (place == textes.end() || *place != t) textes.insert(place, t);
    }
    for (const std::string& t : textes) ComboBoxZXY->addItem(VersQ(t));
    ComboBoxZXY->setCurrentIndex(textes.empty() ? -1 : 0);
    m_EnRemplissage = avant;
}

void TResultatCartographieAcoustique::SelectionnerCellulesCoupe() {
    const int plan = PlanCarte();
    const std::string coupe = ComboBoxZXY->currentText().toStdString();
    CellulesCoupe.clear();
    CTexteCoupe texte;
    for (CCelluleAcoustique* c : Cellules)
        if (texte(CoordonneeNormale(c, plan)) == coupe) CellulesCoupe.push_back(c);
    int resultat = -1;
    if (m_Projet) resultat = m_Projet->AnalyserGrilleCellules(CellulesCoupe, plan, OrigineH, OrigineV, PasH, PasV, NbH, NbV, CoteCoupe);
    Interpoler->setEnabled(resultat == 1);
}

CSerieLignes* TResultatCartographieAcoustique::SerieProjetPlan(int plan) const {
    return plan == 0 ? _ProjetSerieYZ : plan == 1 ? _ProjetSerieZX : _ProjetSerieXY;
}

CSerieBulles* TResultatCartographieAcoustique::SerieCellulesProjetPlan(int plan) const {
    return plan == 0 ? _ProjetCellulesSerieYZ : plan == 1 ? _ProjetCellulesSerieZX : _ProjetCellulesSerieXY;
}

void TResultatCartographieAcoustique::DessinerContoursProjet() {
    for (int plan : {0, 1, 2}) {
        SerieProjetPlan(plan)->Vider();
        SerieCellulesProjetPlan(plan)->Vider();
        m_ContoursDessines[plan] = false;
    }
    _ProjetSerieXY->setVisible(AfficherProjet->isChecked());
    _ProjetSerieYZ->setVisible(false);
    _ProjetSerieZX->setVisible(false);
    if (AfficherProjet->isChecked()) DessinerContoursProjetPlan(2);
}

void TResultatCartographieAcoustique::DessinerContoursProjetPlan(int plan) {
    if (plan < 0 || plan > 2 || m_ContoursDessines[plan]) return;
    m_ContoursDessines[plan] = true;
    const int planAvant = GetPlanProjection();
    SetPlanProjection(plan);
    SetSerieLignes(SerieProjetPlan(plan));
    SetSerieBulles(SerieCellulesProjetPlan(plan));
    if (m_Projet) m_Projet->DessinerSerie2D();
    SetSerieLignes(nullptr);
    SetSerieBulles(nullptr);
    SetPlanProjection(planAvant);
}

void TResultatCartographieAcoustique::AfficherContourPlan() {
    const int courant = PlanCarte();
    if (AfficherProjet->isChecked()) DessinerContoursProjetPlan(courant);
    for (int plan : {0, 1, 2}) SerieProjetPlan(plan)->setVisible(plan == courant && AfficherProjet->isChecked());
}

void TResultatCartographieAcoustique::AfficherProjetClick() {
    AfficherContourPlan();
    Cartographie->replot();
}

void TResultatCartographieAcoustique::CadrerAxes(bool pleineEchelle) {
    if (pleineEchelle) {
        double dimH = 0, dimV = 0;
        DimensionsPlan(dimH, dimV);
        HorizMin = 0, HorizMax = dimH, VertMin = 0, VertMax = dimV;
    }
    const int plan = PlanCarte();
    Cartographie->xAxis->setLabel(plan == 0 ? "Y" : "X");
    Cartographie->yAxis->setLabel(plan == 2 ? "Y" : "Z");
    EcrireAxesCarte(m_Axes, HorizMin, HorizMax, VertMin, VertMax, false);
    const double dh = HorizMax - HorizMin, dv = VertMax - VertMin;
    double pad = 0.01 * std::max(dh, dv);
    // A flat framing (no building, or one without height) still gets a visible range.
    if (!(pad > 0)) pad = 0.5;
    Cartographie->xAxis->setRange(HorizMin - pad, HorizMax + pad);
    Cartographie->yAxis->setRange(VertMin - pad, VertMax + pad);
    Placer(Cartographie->size());
}

CPlacementCarte TResultatCartographieAcoustique::Placement(double dh, double dv, QSize taille) {
    // The margins were fitted for the default chart. A chart of another shape weighs the
    // vertical extent by how much wider it is than that one (exactly 1 at the default size), so
    // that the map keeps its proportions.
    const double largeur = std::max(1, taille.width()), hauteur = std::max(1, taille.height());
    const double defaut = static_cast<double>(kTailleGraphe.width()) / kTailleGraphe.height();
    const double dvVu = dv * ((largeur / hauteur) / defaut);
    CPlacementCarte p;
    if (dh >= dvVu) {
        if (dh > 0) p.MargeHaute = static_cast<int>(std::max(1.0, (1 - dvVu / dh) * 100 - 7));
        // The legend keeps its place against the plot's right edge at any width.
        p.GaucheLegende += static_cast<int>(std::lround((1 - p.MargeDroite / 100.0) * (largeur - kTailleGraphe.width())));
    } else {
        p.MargeDroite = static_cast<int>(std::max(1.0, 93 - 74 * dh / dvVu));
        p.GaucheLegende = static_cast<int>((1 - p.MargeDroite / 100.0) * largeur + 30);
    }
    return p;
}

CPlacementCarte TResultatCartographieAcoustique::PlacementSelonTexte(QSize taille) const {
    const double agrandissement = AgrandissementTexte(*Cartographie);
    const QSize habituelle(static_cast<int>(std::lround(taille.width() / agrandissement)),
                           static_cast<int>(std::lround(taille.height() / agrandissement)));
    return Placement(HorizMax - HorizMin, VertMax - VertMin, habituelle);
}

void TResultatCartographieAcoustique::Placer(QSize taille) {
    // Placed as the chart would be at the usual text size, the lengths then grown with the text.
    const CPlacementCarte p = PlacementSelonTexte(taille);
    m_MargeDroite = p.MargeDroite;
    m_MargeHaute = p.MargeHaute;
    m_GaucheLegende = Pixels(p.GaucheLegende);
    // The annotation keeps its distance to the chart's bottom, where the plot ends.
    m_HautSeuil = taille.height() - Pixels(kTailleGraphe.height() - 415);
    const int l = taille.width(), h = taille.height();
    // The percentages leave the room; the axes' labels may ask for more on the left and bottom.
    // The highest tick label stands half above the plot's top: the top margin holds that half,
    // which the chart would otherwise leave out.
    const int demiEtiquette = QFontMetrics(Cartographie->yAxis->tickLabelFont()).height() / 2 + 1;
    Cartographie->axisRect()->setMinimumMargins(
        QMargins(l / 100, std::max(h * p.MargeHaute / 100, demiEtiquette), l * p.MargeDroite / 100, h / 100));
    MettreAJourTextes();
}

void TResultatCartographieAcoustique::FormAjustee() {
    const QScreen* ecran = screen();
    if (!ecran || !m_Projet) return;
    // The least top margin the placement gives, as for a framing no wider than the chart.
    const int plancher = CPlacementCarte{}.MargeHaute;
    const QSize graphe = Cartographie->size();
    auto pleine = [&](int largeur) { return PlacementSelonTexte(QSize(largeur, graphe.height())).MargeHaute <= plancher; };
    // The room the window may take: the screen's, and for the chart no more than its bound.
    const int plus = std::min(ecran->availableGeometry().width() - CadreFenetre(*this).width() - width(),
                              kElargissementMax * m_TailleGraphe.width() - graphe.width());
    if (plus <= 0 || pleine(graphe.width())) return;
    // The chart widens as the window does, and its top margin shrinks: the least width at which
    // the plot fills the chart's height, or all that room.
    int bas = graphe.width(), haut = graphe.width() + plus;
    if (pleine(haut)) {
        while (haut - bas > 1) {
            const int milieu = (bas + haut) / 2;
            (pleine(milieu) ? haut : bas) = milieu;
        }
    }
    resize(width() + haut - graphe.width(), height());
    PlacerDansEcran(*this);
}

void TResultatCartographieAcoustique::ButtonAppliquerAxesClick() {
    double hMin = 0, hMax = 0, vMin = 0, vMax = 0;
    if (!LireAxeCarte(EditHorizMin, EditHorizMax, "MSG_ERR_454", HorizMin, HorizMax, hMin, hMax, false)) return;
    if (!LireAxeCarte(EditVertMin, EditVertMax, "MSG_ERR_455", VertMin, VertMax, vMin, vMax, false)) return;
    HorizMin = hMin, HorizMax = hMax, VertMin = vMin, VertMax = vMax;
    CadrerAxes(!ButtonPleineEchAxes->isEnabled());
    ButtonAppliquerAxes->setEnabled(false);
    Cartographie->replot();
}

void TResultatCartographieAcoustique::ButtonPleineEchAxesClick() {
    CadrerAxes(true);
    ButtonAppliquerAxes->setEnabled(false);
    ButtonPleineEchAxes->setEnabled(false);
    Cartographie->replot();
}

void TResultatCartographieAcoustique::EditHorizMinChange() {
    ButtonAppliquerAxes->setEnabled(true);
    ButtonPleineEchAxes->setEnabled(true);
}
void TResultatCartographieAcoustique::EditHorizMaxChange() { EditHorizMinChange(); }
void TResultatCartographieAcoustique::EditVertMinChange() { EditHorizMinChange(); }
void TResultatCartographieAcoustique::EditVertMaxChange() { EditHorizMinChange(); }

void TResultatCartographieAcoustique::CartographieZoom() {
    EcrireAxesCarte(m_Axes, *Cartographie, false);
    ButtonAppliquerAxesClick();
}

void TResultatCartographieAcoustique::CartographieUndoZoom() { ButtonPleineEchAxesClick(); }

void TResultatCartographieAcoustique::CartographieScroll() {
    EcrireAxesCarte(m_Axes, *Cartographie, false);
    ButtonAppliquerAxes->setEnabled(false);
}

void TResultatCartographieAcoustique::CartographieMouseDown(bool droit, bool doubleClic, QPoint position) {
    if (_CellulesTool) _CellulesTool->DefinirActif(false);
    if (_CellulesNoiresTool) _CellulesNoiresTool->DefinirActif(false);
    if (droit) {
        Cartographie->setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (doubleClic) AjouterNiveauInterpole(position);
}

void TResultatCartographieAcoustique::CartographieMouseUp() {
    Cartographie->unsetCursor();
    const bool bulles = !InterpolationActive();
    if (_CellulesTool) _CellulesTool->DefinirActif(bulles);
    if (_CellulesNoiresTool) _CellulesNoiresTool->DefinirActif(bulles);
}

void TResultatCartographieAcoustique::RadioButtonXYClick() { ChangerPlan(); }
void TResultatCartographieAcoustique::RadioButtonYZClick() { ChangerPlan(); }
void TResultatCartographieAcoustique::RadioButtonZXClick() { ChangerPlan(); }

void TResultatCartographieAcoustique::ChangerPlan() {
    RemplirListeCoupes();
    SelectionnerCellulesCoupe();
    CalculerNiveaux();
    InitialiserNiveaux();
    ButtonAppliquerNiv->setEnabled(false);
    CadrerAxes(true);
    ButtonAppliquerAxes->setEnabled(false);
    ButtonPleineEchAxes->setEnabled(false);
    ViderLabelsNiveaux();
    RedessinerCartographie();
    AfficherContourPlan();
    Cartographie->replot();
}

void TResultatCartographieAcoustique::ComboBoxZXYChange() {
    SelectionnerCellulesCoupe();
    RecalculerCartographie();
}
