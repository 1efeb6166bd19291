/*
 * Plots speech level against distance from the source for a D2S calculation case, one series for
 * each entry selected in the band list. OuvrirResultatD2S replaces the window of the previous
 * opening and shows the new one modally; FormShow then fills the lists and panels with
 * EnRemplissage set, and RedessinerGraphe rebuilds the chart from the case, the band selection and
 * the speech spectrum. A row of ListeCas doubles as the band index for levels, colours and
 * regression, the octave bands coming first and dB(A) last, so the order of that list must not
 * change. One selected entry gets the detailed view with regression and threshold, several are
 * drawn as plain lines for comparison.
 */
#include "results/acoustique/TResultatD2S.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include <qcustomplot.h>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CDefilementSaisies.h"
#include "results/acoustique/GraphiqueIndicateur.h"
#include "results/acoustique/TVueBatParole.h"

TResultatD2S* ResultatD2S = nullptr;

namespace {

constexpr int kAideResultatD2S = 64;
// The level rows of the speech panel kept in sight on a screen short of height.
constexpr int kRangsNiveauxGardes = 3;
constexpr int kPaletteD2S[8][3] = {{0, 0, 255},   {0, 128, 0}, {128, 0, 128}, {128, 0, 0},
                                   {0, 0, 128},   {255, 0, 0}, {128, 128, 0}, {255, 0, 255}};

// Centre frequency of an octave band, doubling from 125 Hz: band 0 gives 125, band 3 gives 1000.
double FrequenceBande(int bande) { return 125.0 * std::pow(2.0, bande); }

}  // namespace

TResultatD2S::TResultatD2S(QWidget* proprietaire) : TFenetreParole(GenreFenetreParole::D2S, proprietaire) {
    setObjectName("ResultatD2S");
    setWindowTitle("D2S");
    SetHelpContext(kAideResultatD2S);

    LabelTraitement = CreerLabel(this, "LabelTraitement", "Octave");
    ListeCas = Nommer(new QListWidget(this), "ListeCas");
    ListeCas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListeCas->setFixedWidth(110);
    GroupBoxD2S = CreerGroupe(this, "GroupBoxD2S", "D2S");
    ChartD2S = GraphiqueDistance(GroupBoxD2S, "ChartD2S");
    ChartD2S->setMinimumSize(600, 380);

    // activated is emitted for a choice made by the user, not when code changes the combo box.
    // itemSelectionChanged on the next line has no such limit, hence the signal blocker in
    // FormShow.
    connect(ComboSource, &QComboBox::activated, this, [this] { ComboSourceChange(); });
    connect(ListeCas, &QListWidget::itemSelectionChanged, this, [this] { ListeCasClick(); });
    connect(ButtonTableau, &QPushButton::clicked, this, [this] { ButtonTableauClick(); });
    connect(ButtonAjouterDansRapport, &QPushButton::clicked, this, [this] { ButtonAjouterDansRapportClick(); });

    // Case line and table button; the band list beside the chart; the speech panel, which scrolls
    // on its own; the report group; the message line.
    auto* liste = new QVBoxLayout;
    liste->addWidget(LabelTraitement);
    liste->addWidget(ListeCas, 1);
    auto* milieu = new QHBoxLayout;
    milieu->addLayout(liste);
    milieu->addWidget(GroupBoxD2S, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(LigneCas());
    principal->addLayout(milieu, 1);
    auto* panneau = new QVBoxLayout;
    panneau->addWidget(PanneauParole());
    principal->addWidget(PanneauxDefilants(panneau));
    // On a screen short of height the chart and the panel share it: the speech line and the first
    // level rows stay in sight, the chart giving up the room they need.
    DefilementPanneaux->GarderEnVue(*EditsNiveauParole[kRangsNiveauxGardes - 1]);
    principal->addLayout(LigneRapport());
    principal->addWidget(StaticTextMessage);
    resize(960, 720);
}

// Clears the global only if it still refers to this window, so that a later OuvrirResultatD2S does
// not delete it a second time.
TResultatD2S::~TResultatD2S() {
    if (ResultatD2S == this) ResultatD2S = nullptr;
}

QColor TResultatD2S::PaletteSeriesD2S(int entree) {
    // In C++ the remainder keeps the sign of the dividend, so 8 is added before the second
    // remainder: -1 gives 7, and 8 wraps round to 0.
    const int* c = kPaletteD2S[((entree % 8) + 8) % 8];
    return QColor(c[0], c[1], c[2]);
}

// EnRemplissage makes RedessinerGraphe return at once while the controls are being filled. It has
// to be cleared before the final call, or the window would open without its curves.
void TResultatD2S::FormShow() {
    EnRemplissage = true;
    PreparerAffichage(kAideResultatD2S);
    ChartD2S->yAxis->setLabel(VersQ(Texte("LIB_AxeNiveau")));
    ChartD2S->xAxis->setLabel(VersQ(Texte("LIB_AxeDistance")));
    LabelTraitement->setText(VersQ(Texte("LIB_OctaveEtdBA")));
    {
        // Clearing the list and setting its current row would otherwise emit itemSelectionChanged
        // for a list that is only partly filled.
        const QSignalBlocker bloque(ListeCas);
        ListeCas->clear();
        for (int b = 0; b < kNbBandesParole; ++b)
            ListeCas->addItem(VersQ(FloatToStr(FrequenceBande(b)) + " " + Texte("LIB_Hz")));
        ListeCas->addItem(VersQ(Texte("LIB_dBA")));
        // dB(A) starts as the only selected entry, so the window opens on the detailed view. The
        // entry is added after the kNbBandesParole bands, so kEntreeDBA must be equal to that
        // count.
        ListeCas->setCurrentRow(kEntreeDBA, QItemSelectionModel::ClearAndSelect);
        ListeCas->scrollToItem(ListeCas->item(kEntreeDBA));
    }
    RemplirPanneaux();
    EnRemplissage = false;
    DefilementPanneaux->updateGeometry();   // the panel's caption and list, written now
    AjusterAuContenu(*this);   // the captions and the lists' widest entries
    AgrandirALaTailleDemandee(*this);   // the panels whole, where the screen has the room
    RedessinerGraphe();
}

// The window object outlives its closing, as it is deleted at the next opening; its series are
// released here already.
void TResultatD2S::FormClose() { ViderGraphique(*ChartD2S); }

void TResultatD2S::RedessinerGraphe() {
    if (EnRemplissage) return;
    // Yields null when nothing is selected or the case is of another type. The method then returns
    // before clearing, and the chart stays as it was.
    const auto* cas = dynamic_cast<const CTypeCalculAcoustiqueD2S*>(CasSelectionne());
    if (!cas || !ProjetCourant) return;
    QCustomPlot& graphique = *ChartD2S;
    ViderGraphique(graphique);
    // Without the reference spectrum no speech level, floor or STI can be read.
    if (!PreparerRafraichissement()) {
        graphique.replot();
        return;
    }
    const CBruitDeParole& reference = *CBdd::Instance()->GetBruitDeParoleReference();
    const CPoint3D source = cas->GetPosition();
    const double dMin = cas->GetDistanceMin(), dMax = cas->GetDistanceMax();
    const int n = cas->GetNbCellules();
    AjusterIncrementDistances(graphique, dMax - dMin);

    AjouterLigneLegende(graphique, Texte("LIB_LegendeSource", DepuisQ(ComboSource->currentText())));
    AjouterLigneLegende(graphique, " ");

    // Also true when nothing is selected, but then the loop below skips each entry and only the
    // source's legend line remains.
    const bool seul = ListeCas->selectedItems().size() < 2;
    for (int b = 0; b < ListeCas->count() && n > 0; ++b) {
        if (!ListeCas->item(b)->isSelected()) continue;
        const QColor c = PaletteSeriesD2S(b);
        // Adds cell j at its distance from the source, and only if NiveauParole returns 1: a cell
        // without a level is left out of the series and not drawn at zero.
        auto point = [&](QCPGraph* serie, int j) {
            double niveau = 0;
            if (cas->NiveauParole(b, j, niveau, BruitDeParole.get()) == 1)
                serie->addData(source.Distance(cas->GetCellule(j)->GetCentre()), niveau);
        };
        // A single cell allows neither a line nor a regression, so it is drawn as one hollow
        // circle under a title of its own, whatever the number of selected entries.
        if (n < 2) {
            const std::string titre = b == kEntreeDBA ? Texte("LIB_CalculedBA")
                                                      : Texte("LIB_CalculeFreq", static_cast<int>(FrequenceBande(b)),
                                                              Texte("LIB_Hz"));
            point(AjouterSeriePoints(graphique, titre, c, MarqueurSerie::CercleCreux), 0);
            continue;
        }
        if (!seul) {
            QCPGraph* ligne = AjouterSerieLigne(
                graphique, b == kEntreeDBA ? Texte("LIB_dBA") : FloatToStr(FrequenceBande(b)) + Texte("LIB_Hz"), c);
            for (int j = 0; j < n; ++j) point(ligne, j);
            continue;
        }

        // One entry alone: the points, the regression with its figures, the threshold.
        QCPGraph* points = AjouterSeriePoints(graphique, Texte("LIB_Calcule"), c, MarqueurSerie::Croix);
        // The threshold is derived from the reference speech spectrum: from its overall dB(A)
        // level, combined from all bands, for the dB(A) entry, and from the band's own level
        // otherwise.
        double niveauReference = 0;
        if (b == kEntreeDBA) {
            double niveaux[kNbBandesParole];
            for (int k = 0; k < kNbBandesParole; ++k) niveaux[k] = reference.GetNiveau(k);
            NiveauGlobalDBA(niveaux, niveauReference);
        } else {
            niveauReference = reference.GetNiveau(b);
        }
        // No threshold line without a threshold (parameters refused).
        const std::optional<double> niveauSeuil = ProjetCourant->GetNiveauSeuilCalcul(niveauReference);
        QVector<double> distances, seuils;
        for (int j = 0; j < n; ++j) {
            point(points, j);
            // Distances are collected for every cell, even one whose level could not be read, so
            // that the threshold line covers them all. seuils is either as long as distances or
            // left empty, in which case the line is not drawn.
            distances.push_back(source.Distance(cas->GetCellule(j)->GetCentre()));
            if (niveauSeuil) seuils.push_back(*niveauSeuil);
        }
        double niveau4m = 0, ordonnee = 0, pente = 0;
        if (cas->CalculerD2S(b, BruitDeParole.get(), niveau4m, ordonnee, pente) == 1) {
            QCPGraph* regression = AjouterSerieLigne(graphique, Texte("LIB_Regression"), c);
            // The regression is linear in the base-2 logarithm of the distance, so two end points
            // define it and pente is the change in level per doubling of distance. The distances
            // must be above 0 for the logarithm to be finite.
            regression->addData(dMin, pente * std::log2(dMin) + ordonnee);
            regression->addData(dMax, pente * std::log2(dMax) + ordonnee);
            // The level normally falls with distance, so the slope is negative and its absolute
            // value is displayed. With a slope of -5 and an intercept of 60, the legend gives 5
            // dB, and 2 * -5 + 60 = 50 dB at 4 m, since log2(4) is 2.
            AjouterLigneLegende(graphique, Texte("LIB_ValeurD2S", UneDecimale(std::abs(pente)), Texte("LIB_dB")));
            AjouterLigneLegende(graphique, Texte(b == ListeCas->count() - 1 ? "LIB_ValeurLpA4m" : "LIB_ValeurLp4m",
                                                 UneDecimale(2 * pente + ordonnee), Texte("LIB_dB")));
        }
        AjouterLigneLegende(graphique, " ");
        AjouterLigneLegende(graphique, " ");
        if (niveauSeuil) AjouterSerieLigne(graphique, Texte("LIB_Seuil"), Qt::black)->setData(distances, seuils);
    }
    graphique.rescaleAxes();
    // Factors above 1 widen the fitted ranges around their centre, which keeps the outermost
    // points off the frame. They must follow rescaleAxes, which would undo them.
    graphique.xAxis->scaleRange(1.15);
    graphique.yAxis->scaleRange(1.1);
    graphique.replot();
}

void TResultatD2S::ButtonTableauClick() {
    std::string libelle;
    if (ProjetCourant) ProjetCourant->GetLibelleTypeCalcul(libelle);
    OuvrirTableau(libelle);
}

// The panels are checked and read first; if an entry is refused, the report view does not open.
void TResultatD2S::ButtonAjouterDansRapportClick() {
    if (!VerifierEtLirePanneaux()) return;
    TVueBatD2S vue(this, BruitDeParole.get());
    Services().MontrerModal(vue);
}

void OuvrirResultatD2S(QWidget* proprietaire) {
    // Null at the first opening, where delete does nothing. The destructor resets the global
    // itself, and the next line sets it again.
    delete ResultatD2S;   // the window of the last opening
    ResultatD2S = new TResultatD2S(proprietaire);
    Services().MontrerModal(*ResultatD2S);
}
