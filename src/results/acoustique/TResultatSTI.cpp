/*
 * Plots the speech transmission index of the selected case against distance from its source, with
 * a regression line and the distraction and privacy distances in the legend. FormShow fills the
 * panels and then draws; later choices come back through handlers to RedessinerGraphe, which
 * clears the chart, prepares the shared inputs, calls CalculerSTI and adds the series. The
 * controls, the noise spectra and the reverberation time are not declared here but come from
 * TFenetreParole. OuvrirResultatSTI keeps a single window through the global ResultatSTI.
 */
#include "results/acoustique/TResultatSTI.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include <qcustomplot.h>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CDefilementSaisies.h"
#include "results/acoustique/GraphiqueIndicateur.h"
#include "results/acoustique/TVueBatParole.h"

TResultatSTI* ResultatSTI = nullptr;

namespace {

constexpr int kAideResultatSTI = 66;
const QColor kBleu(0, 0, 255);

}  // namespace

TResultatSTI::TResultatSTI(QWidget* proprietaire) : TFenetreParole(GenreFenetreParole::STI, proprietaire) {
    setObjectName("ResultatSTI");
    setWindowTitle("D2S-STI");
    SetHelpContext(kAideResultatSTI);

    GroupBoxSTI = CreerGroupe(this, "GroupBoxSTI", "STI");
    ChartSTI = GraphiqueDistance(GroupBoxSTI, "ChartSTI");
    // Low enough that, with text larger than usual, the window opens well within a screen's
    // height and the chart takes what a grown window gains.
    ChartSTI->setMinimumSize(560, 200);

    // Qt emits activated only for a choice made by the user, so filling the list from code does
    // not trigger this handler.
    connect(ComboSource, &QComboBox::activated, this, [this] { ComboSourceChange(); });
    connect(ButtonTableau, &QPushButton::clicked, this, [this] { ButtonTableauClick(); });
    connect(ButtonAjouterDansRapport, &QPushButton::clicked, this, [this] { ButtonAjouterDansRapportClick(); });

    // Case line and table button; the panels, which scroll on their own; the chart; the report
    // group; the message line.
    auto* panneaux = new QVBoxLayout;
    panneaux->addLayout(LignePanneaux());
    panneaux->addWidget(PanneauSexe());
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(LigneCas());
    principal->addWidget(PanneauxDefilants(panneaux));
    // The stretch factor of 1 gives the chart the spare height; the other rows have none.
    principal->addWidget(GroupBoxSTI, 1);
    principal->addLayout(LigneRapport());
    principal->addWidget(StaticTextMessage);
    resize(1000, 800);
}

TResultatSTI::~TResultatSTI() {
    // Clears the global only if it still names this window. Left dangling, it would make the next
    // OuvrirResultatSTI delete an object already destroyed.
    if (ResultatSTI == this) ResultatSTI = nullptr;
}

std::string TResultatSTI::TexteDistance(double distance) {
    // The out-of-reach value is a marker, not a distance, so it is matched exactly and shown as
    // asterisks; other values get two decimals.
    return distance == kDistanceHorsDePortee ? std::string("*****") : FormatFloat("0.00", distance);
}

void TResultatSTI::FormShow() {
    // While this flag is set RedessinerGraphe returns at once, so filling the controls cannot draw
    // from half-filled panels. It must be false again before the explicit redraw at the end.
    EnRemplissage = true;
    PreparerAffichage(kAideResultatSTI);
    ChartSTI->yAxis->setLabel(VersQ(Texte("LIB_AxeSTI")));
    ChartSTI->xAxis->setLabel(VersQ(Texte("LIB_AxeDistance")));
    RemplirPanneaux();
    EnRemplissage = false;
    DefilementPanneaux->updateGeometry();   // the panels' captions and lists, written now
    AjusterAuContenu(*this);   // the captions and the lists' widest entries
    AgrandirALaTailleDemandee(*this);   // the panels whole, where the screen has the room
    RedessinerGraphe();
}

void TResultatSTI::FormClose() { ViderGraphique(*ChartSTI); }

void TResultatSTI::RedessinerGraphe() {
    if (EnRemplissage) return;
    const CTypeCalculAcoustique* cas = CasSelectionne();
    // With no case selected the method leaves before clearing, so the chart keeps what it last
    // showed.
    if (!cas) return;
    QCustomPlot& graphique = *ChartSTI;
    ViderGraphique(graphique);
    // Without the reference spectrum no speech level, floor or STI can be read.
    if (!PreparerRafraichissement()) {
        graphique.replot();
        return;
    }
    const CPoint3D source = cas->GetPosition();
    const double dMin = cas->GetDistanceMin(), dMax = cas->GetDistanceMax();
    const int n = cas->GetNbCellules();
    AjusterIncrementDistances(graphique, dMax - dMin);
    AjouterLigneLegende(graphique, Texte("LIB_LegendeSource", DepuisQ(ComboSource->currentText())));
    AjouterLigneLegende(graphique, " ");

    double intimite = 0, distraction = 0, ordonnee = 0, pente = 0;
    std::vector<double> sti;
    // CalculerSTI runs only if the case has cells. It fills the two distances, the line's
    // intercept and slope, and one index per cell; the last argument is 1 for a male voice, 0
    // otherwise.
    const bool calcule = n > 0 && CalculerSTI(cas->GetSource(), cas->GetCellules(), BruitDeParole.get(), intimite,
                                              distraction, ordonnee, pente, sti, TempsReverberation,
                                              BruitDeFond.get(), Homme() ? 1 : 0) == 1;
    // The size test protects the reads of sti[j] below, which go up to n - 1. If it fails, the
    // legend keeps only its source line and blank line.
    if (calcule && static_cast<int>(sti.size()) >= n) {
        auto distance = [&](int j) { return source.Distance(cas->GetCellule(j)->GetCentre()); };
        // A single cell cannot define a line, so it is drawn as one point, without regression or
        // derived distances.
        if (n < 2) {
            AjouterSeriePoints(graphique, Texte("LIB_Calcule"), kBleu, MarqueurSerie::CercleCreux)
                ->addData(distance(0), sti[0]);
        } else {
            QCPGraph* points = AjouterSeriePoints(graphique, Texte("LIB_Calcule"), kBleu, MarqueurSerie::Croix);
            for (int j = 0; j < n; ++j) points->addData(distance(j), sti[j]);
            QCPGraph* regression = AjouterSerieLigne(graphique, Texte("LIB_Regression"), kBleu);
            // The line is fitted against log2 of distance, so the slope is the change per
            // doubling. With a slope of -0.1 and an intercept of 0.8, 2 m gives 0.7 and 16 m gives
            // 0.4. Both bounds must be above zero for the logarithm to be finite.
            regression->addData(dMin, pente * std::log2(dMin) + ordonnee);
            regression->addData(dMax, pente * std::log2(dMax) + ordonnee);
            AjouterLigneLegende(graphique, Texte("LIB_DistanceDistraction", TexteDistance(distraction)));
            AjouterLigneLegende(graphique, Texte("LIB_DistanceConfidentialite", TexteDistance(intimite)));
        }
    }
    graphique.rescaleAxes();
    // Widens the fitted ranges around their centre so that end points do not sit on the frame.
    // This must follow rescaleAxes, which would undo it. On a linear axis, a factor of 1.1 turns 0
    // to 1 into -0.05 to 1.05.
    graphique.xAxis->scaleRange(1.15);
    graphique.yAxis->scaleRange(1.1);
    graphique.replot();
}

void TResultatSTI::ButtonTableauClick() { OuvrirTableau(Texte("LIB_STI")); }

void TResultatSTI::ButtonAjouterDansRapportClick() {
    // Reads the panels again before building the view, since the view is given the values held by
    // this window; a refusal opens nothing.
    if (!VerifierEtLirePanneaux()) return;
    TVueBatSTI vue(this, BruitDeParole.get(), Homme(), BruitDeFond.get(), TempsReverberation, SourceTr());
    Services().MontrerModal(vue);
}

void OuvrirResultatSTI(QWidget* proprietaire) {
    // Deleting null is harmless on the first opening. On later ones the destructor resets the
    // global before the new window is stored.
    delete ResultatSTI;   // the window of the last opening
    ResultatSTI = new TResultatSTI(proprietaire);
    Services().MontrerModal(*ResultatSTI);
}
