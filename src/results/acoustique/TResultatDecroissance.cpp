/*
 * Draws the sound level against distance for one zone and one direction, with a curve for each
 * case or octave band selected, and adds a regression, reference lines and a threshold when a
 * single curve is shown. FormShow fills the lists while EnRemplissage holds drawing back, then
 * draws once. The list, the direction and the axis controls go through ButtonAppliquerAxesClick,
 * which checks and applies typed bounds before RedessinerGraphe rebuilds the chart from the
 * project; a new zone or floor area redraws directly. After each replot the axis ranges are copied
 * back into the bound fields, so a later manual redraw reads its span from them.
 */
#include "results/acoustique/TResultatDecroissance.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/geometrie/CBatiment.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/acoustique/GraphiqueIndicateur.h"
#include "results/acoustique/GroupeRapport.h"
#include "results/acoustique/TResultatTableauAcoustique.h"
#include "results/acoustique/TVueBatDecroissance.h"

namespace {

constexpr int kIndiceDBA = 7;   // the A-weighted level, after the seven octave bands

// Curve colours by result index, red, green, blue.
constexpr int kPaletteDecroissance[15][3] = {
    {0, 0, 255},     {0, 128, 0},     {128, 0, 128},   {128, 0, 0},    {0, 0, 128},
    {255, 0, 0},     {128, 128, 0},   {255, 0, 255},   {0, 128, 128},  {0, 0, 0},
    {128, 128, 128}, {128, 128, 128}, {255, 255, 0},   {192, 192, 192}, {192, 192, 192}};

bool AnalyseParCas(const CProjet& projet) { return projet.GetTypeAnalyse() == ANALYSE_CAS; }

// The band's frequency doubles with each index: 0 gives 125, 1 gives 250 and 6 gives 8000.
int FrequenceEntiere(int indice) { return static_cast<int>(125 * std::pow(2.0, indice)); }

// The title of a curve by its result index: a case, the A-weighted level or a band.
std::string TitreIndice(const CProjet& projet, int indice, const char* cleCas, const char* cleDBA, const char* cleFreq) {
    // The analysis type is tested first because index 7 is the A-weighted level in a band analysis
    // alone; in an analysis by case it is simply the eighth case.
    if (AnalyseParCas(projet)) return Texte(cleCas, indice + 1);
    if (indice == kIndiceDBA) return Texte(cleDBA);
    return Texte(cleFreq, FrequenceEntiere(indice), Texte("LIB_Hz"));
}

}  // namespace

// Builds the controls, lays them out and connects the signals last, so the starting values set
// here, such as the checked automatic box, reach no handler. The captions written here are
// defaults; FormShow replaces some of them with texts in the current language.
TResultatDecroissance::TResultatDecroissance(QWidget* proprietaire) : TFormHalvane(proprietaire) {
    setObjectName("ResultatDecroissance");
    setWindowTitle(QString::fromUtf8("Décroissance"));

    LabelNoSource = CreerLabel(this, "LabelNoSource", "Source N° : ");
    ComboSource = Nommer(new QComboBox(this), "ComboSource");
    LabelLibelle = CreerLabel(this, "LabelLibelle", "Libellé : ");
    EditLabel = CreerEdit(this, "EditLabel");
    EditLabel->setReadOnly(true);
    LabelDirection = CreerLabel(this, "LabelDirection", "Direction : ");
    ComboDirection = Nommer(new QComboBox(this), "ComboDirection");
    LabelTraitement = CreerLabel(this, "LabelTraitement", "Traitement par cas");
    ListeCas = Nommer(new QListWidget(this), "ListeCas");
    // Several rows may be selected at once. The number selected decides whether RedessinerGraphe
    // draws a comparison of curves or one curve with its analysis.
    ListeCas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListeCas->setFixedWidth(130);
    LabelSurfaceBatiment =
        CreerLabel(this, "LabelSurfaceBatiment", "Surface au sol  du bâtiment (m² - hors tout ) : ");
    EditSurface = CreerEdit(this, "EditSurface");
    EditSurface->setFixedWidth(90);
    SaisieReelle(EditSurface);
    ButtonDefaut = CreerBouton(this, "ButtonDefaut", "Défaut");
    ButtonTableau = CreerBouton(this, "ButtonTableau", "Tableau Résultats");

    GroupBoxAxes = CreerGroupe(this, "GroupBoxAxes", "Axes");
    LabelDistances = CreerLabel(GroupBoxAxes, "LabelDistances", "Distances :");
    LabelNiveaux = CreerLabel(GroupBoxAxes, "LabelNiveaux", "Niveaux :");
    LabelMini = CreerLabel(GroupBoxAxes, "LabelMini", "Mini");
    LabelMaxi = CreerLabel(GroupBoxAxes, "LabelMaxi", "Maxi");
    EditHorizMin = CreerEdit(GroupBoxAxes, "EditHorizMin");
    EditHorizMax = CreerEdit(GroupBoxAxes, "EditHorizMax");
    EditVertMin = CreerEdit(GroupBoxAxes, "EditVertMin");
    EditVertMax = CreerEdit(GroupBoxAxes, "EditVertMax");
    ButtonAppliquerAxes = CreerBouton(GroupBoxAxes, "ButtonAppliquerAxes", "Appliquer");
    CheckBoxAuto = CreerControle<QCheckBox>(GroupBoxAxes, "CheckBoxAuto", "Automatique");
    CheckBoxAuto->setChecked(true);
    auto* axes = new QGridLayout(GroupBoxAxes);
    axes->addWidget(LabelMini, 0, 1);
    axes->addWidget(LabelMaxi, 0, 2);
    axes->addWidget(LabelDistances, 1, 0);
    axes->addWidget(EditHorizMin, 1, 1);
    axes->addWidget(EditHorizMax, 1, 2);
    axes->addWidget(LabelNiveaux, 2, 0);
    axes->addWidget(EditVertMin, 2, 1);
    axes->addWidget(EditVertMax, 2, 2);
    axes->addWidget(CheckBoxAuto, 3, 0, 1, 2);
    axes->addWidget(ButtonAppliquerAxes, 3, 2);
    for (QLineEdit* borne : {EditHorizMin, EditHorizMax, EditVertMin, EditVertMax}) {
        borne->setFixedWidth(70);
        SaisieReelle(borne);
        // textEdited fires for typing and not for setText, so the ranges that
        // ChartDecroissanceAfterDraw writes into these fields do not enable the apply button
        // again.
        connect(borne, &QLineEdit::textEdited, this, [this] { EditAxeChange(); });
    }

    ChartDecroissance = Nommer(new QCustomPlot(this), "ChartDecroissance");
    ChartDecroissance->setMinimumSize(620, 400);
    ConfigurerGraphiqueDistance(*ChartDecroissance);
    // The filter sees the chart's mouse events before the chart does, which lets SourisGraphique
    // take the right button for panning.
    ChartDecroissance->installEventFilter(this);

    const SGroupeRapport rapport = CreerGroupeRapport(this);
    GroupBoxRapport = rapport.GroupBoxRapport;
    LabelCommentaires = rapport.LabelCommentaires;
    MemoCommentaires = rapport.MemoCommentaires;
    ButtonAjouterDansRapport = rapport.ButtonAjouterDansRapport;
    ButtonFermer = CreerBouton(this, "ButtonFermer", "Fermer");

    // Zone, label and direction across the top; the list and the chart; then the floor area,
    // the axes and the report.
    auto* haut = new QHBoxLayout;
    haut->addWidget(LabelNoSource);
    haut->addWidget(ComboSource);
    haut->addSpacing(12);
    haut->addWidget(LabelLibelle);
    haut->addWidget(EditLabel, 1);
    haut->addSpacing(12);
    haut->addWidget(LabelDirection);
    haut->addWidget(ComboDirection);
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(LabelTraitement);
    gauche->addWidget(ListeCas, 1);
    gauche->addWidget(ButtonTableau);
    auto* milieu = new QHBoxLayout;
    milieu->addLayout(gauche);
    milieu->addWidget(ChartDecroissance, 1);
    auto* surface = new QHBoxLayout;
    surface->addWidget(LabelSurfaceBatiment);
    surface->addWidget(EditSurface);
    surface->addWidget(ButtonDefaut);
    surface->addStretch(1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(GroupBoxAxes);
    bas->addWidget(GroupBoxRapport, 1);
    auto* fermer = new QHBoxLayout;
    fermer->addStretch(1);
    fermer->addWidget(ButtonFermer);
    auto* colonne = new QVBoxLayout(this);
    colonne->addLayout(haut);
    colonne->addLayout(milieu, 1);
    colonne->addLayout(surface);
    colonne->addLayout(bas);
    colonne->addLayout(fermer);

    connect(ComboSource, &QComboBox::activated, this, [this] { ComboSourceChange(); });
    connect(ComboDirection, &QComboBox::activated, this, [this] { ComboDirectionChange(); });
    connect(ListeCas, &QListWidget::itemSelectionChanged, this, [this] { ListeCasClick(); });
    // Unlike the bounds, this field uses textChanged, which setText fires too. ButtonDefautClick
    // relies on that to store its value, and code that must only display an area sets
    // m_EcritureSurface around the write.
    connect(EditSurface, &QLineEdit::textChanged, this, [this] { EditSurfaceChange(); });
    connect(ButtonDefaut, &QPushButton::clicked, this, [this] { ButtonDefautClick(); });
    connect(ButtonTableau, &QPushButton::clicked, this, [this] { ButtonTableauClick(); });
    connect(ButtonAppliquerAxes, &QPushButton::clicked, this, [this] { ButtonAppliquerAxesClick(); });
    connect(CheckBoxAuto, &QCheckBox::clicked, this, [this] { CheckBoxAutoClick(); });
    connect(ButtonAjouterDansRapport, &QPushButton::clicked, this, [this] { ButtonAjouterDansRapportClick(); });
    connect(ChartDecroissance, &QCustomPlot::afterReplot, this, [this] { ChartDecroissanceAfterDraw(); });
    connect(ChartDecroissance, &QCustomPlot::mouseDoubleClick, this, [this] { ChartDecroissanceUndoZoom(); });
    // The signal has two overloads in QCustomPlot, hence the explicit choice. It fires for a range
    // set by code as well as for a zoom, so the distance step also follows setRange and
    // rescaleAxes.
    connect(ChartDecroissance->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this] { ChartDecroissanceZoom(); });
    LierBouton(ButtonFermer, mrOk);
    SetBoutonAnnuler(ButtonFermer);
}

TResultatDecroissance::~TResultatDecroissance() = default;

// The double modulo brings any index into 0 to 14, negative ones included: 16 gives 1, and -1
// gives 14.
QColor TResultatDecroissance::CouleurSerie(int indice) {
    const int* c = kPaletteDecroissance[((indice % 15) + 15) % 15];
    return QColor(c[0], c[1], c[2]);
}

// Turns a list row into the index under which levels are stored. In a band analysis with
// GetNbCas() at 7, rows 0 to 4 give 1 to 5 (250 to 4000 Hz) and row 5, the last, gives 7, the
// A-weighted level; 0 and 6 have no row. The rows must be built in FormShow by the same count.
int TResultatDecroissance::IndiceResultat(const CProjet& projet, int ligne) {
    if (AnalyseParCas(projet)) return ligne;
    // Octave bands from 250 Hz, then the A-weighted level after the 125 to 8000 Hz bands.
    return ligne == projet.GetNbCas() - 2 ? ligne + 2 : ligne + 1;
}

// Resets the window to the first zone, its first direction and automatic axes each time it is
// shown. The order matters: the directions depend on the zone combo, and the drawing at the end
// needs the zone, the direction and the selection all in place.
void TResultatDecroissance::FormShow() {
    // Selecting a row below fires itemSelectionChanged, and CheckBoxAutoClick asks for a redraw.
    // With this flag set both stop short of drawing a half-filled window.
    EnRemplissage = true;
    SetHelpContext(35);
    ChartDecroissance->yAxis->setLabel(VersQ(Texte("LIB_AxeNiveau")));
    ChartDecroissance->xAxis->setLabel(VersQ(Texte("LIB_AxeDistance")));

    PreparerGroupeRapport({GroupBoxRapport, LabelCommentaires, MemoCommentaires, ButtonAjouterDansRapport});

    const CProjet* projet = ProjetCourant;
    ComboSource->clear();
    ListeCas->clear();
    if (projet) {
        for (int i = 1; i <= projet->GetNbZonesDeDecroissance(); ++i) ComboSource->addItem(QString::number(i));
        ComboSource->setCurrentIndex(ComboSource->count() > 0 ? 0 : -1);
        if (AnalyseParCas(*projet)) {
            LabelTraitement->setText(VersQ(Texte("LIB_TraitementParCas")));
            for (int i = 1; i <= projet->GetNbCas(); ++i) ListeCas->addItem(VersQ(Texte("LIB_NoCas", i)));
            if (ListeCas->count() > 0) {
                ListeCas->item(0)->setSelected(true);
                ListeCas->scrollToTop();
            }
        } else {
            LabelTraitement->setText(VersQ(Texte("LIB_OctaveEtdBA")));
            // The upper limit leaves room for the A-weighted row added after the loop: a count of
            // 7 gives k from 0 to 4, so 250 to 4000 Hz, and the row after them is number 5, which
            // is the GetNbCas() - 2 that IndiceResultat tests.
            for (int k = 0; k <= projet->GetNbCas() - 3; ++k)
                ListeCas->addItem(VersQ(FloatToStr(250 * std::pow(2.0, k)) + " " + Texte("LIB_Hz")));
            ListeCas->addItem(VersQ(Texte("LIB_dBA")));
            QListWidgetItem* dba = ListeCas->item(ListeCas->count() - 1);
            dba->setSelected(true);
            ListeCas->scrollToItem(dba, QAbstractItemView::PositionAtTop);
        }
    }
    RemplirDirections();
    CheckBoxAuto->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand to disable the bound
    // fields and the zoom to match the box.
    CheckBoxAutoClick();

    m_EcritureSurface = true;
    CBatiment* batiment = projet ? projet->GetBatiment() : nullptr;
    EditSurface->setText(batiment ? VersQ(FloatToStr(batiment->GetSurfaceAuSol())) : QString());
    m_EcritureSurface = false;
    const CZoneDeDecroissance* zone = ZoneChoisie();
    EditLabel->setText(zone ? VersQ(zone->GetLibelle()) : QString());

    EnRemplissage = false;
    RedessinerGraphe();
}

void TResultatDecroissance::FormClose() { ViderGraphique(*ChartDecroissance); }

// The combo shows numbers from 1 but its row is the zone's index from 0. Returns null without a
// project, without a choice, or when the row no longer fits the project's zones, so callers must
// test the result.
CZoneDeDecroissance* TResultatDecroissance::ZoneChoisie() const {
    const CProjet* projet = ProjetCourant;
    const int indice = ComboSource->currentIndex();
    if (!projet || indice < 0 || indice >= projet->GetNbZonesDeDecroissance()) return nullptr;
    return projet->GetZoneDeDecroissance(indice);
}

// The combo omits directions without cells, so its row is not the direction's index. The index is
// found again from the displayed name, which must therefore stay the one NomDirection gives. An
// empty combo gives -1.
int TResultatDecroissance::DirectionChoisie() const {
    if (ComboDirection->currentIndex() < 0) return -1;
    return CZoneDeDecroissance::IndiceDirection(DepuisQ(ComboDirection->currentText()));
}

void TResultatDecroissance::RemplirDirections() {
    ComboDirection->clear();
    const CZoneDeDecroissance* zone = ZoneChoisie();
    if (!zone) return;
    for (int d = 0; d < kNbDirectionsDecroissance; ++d)
        if (zone->GetNbCellules(d) != 0) ComboDirection->addItem(QString::fromLatin1(CZoneDeDecroissance::NomDirection(d)));
    ComboDirection->setCurrentIndex(ComboDirection->count() > 0 ? 0 : -1);
}

// The directions are filled again before drawing, since the new zone may have cells in other
// directions; this puts the choice back on the first one available.
void TResultatDecroissance::ComboSourceChange() {
    const CZoneDeDecroissance* zone = ZoneChoisie();
    if (!zone) return;
    EditLabel->setText(VersQ(zone->GetLibelle()));
    RemplirDirections();
    RedessinerGraphe();
}

// Goes through the apply step, so bounds typed but not yet applied take effect with the new
// direction. If they are refused, the chart keeps its last drawing.
void TResultatDecroissance::ComboDirectionChange() { ButtonAppliquerAxesClick(); }

void TResultatDecroissance::ListeCasClick() {
    if (!EnRemplissage) ButtonAppliquerAxesClick();
}

// True when both texts read as numbers. The second is not tried if the first fails, so bas and
// haut are to be used only after a true result. The order of the two bounds is left to the caller.
bool TResultatDecroissance::LireBornes(const QLineEdit* min, const QLineEdit* max, double& bas, double& haut) {
    return TryStrToFloat(DepuisQ(min->text().trimmed()), bas) && TryStrToFloat(DepuisQ(max->text().trimmed()), haut);
}

// Rebuilds the whole chart from the current choices: curves and legend are cleared, then added
// again for each selected row. In manual mode the axis ranges are left as
// ButtonAppliquerAxesClick, a zoom or a pan set them; in automatic mode they are fitted to the
// data at the end.
void TResultatDecroissance::RedessinerGraphe() {
    if (EnRemplissage) return;
    QCustomPlot& graphique = *ChartDecroissance;
    const CProjet* projet = ProjetCourant;
    CZoneDeDecroissance* zone = ZoneChoisie();
    const int d = DirectionChoisie();
    const int n = zone && d >= 0 ? zone->GetNbCellules(d) : 0;
    // No zone, or no cell to look up: an empty chart.
    if (!projet || n <= 0) {
        ViderGraphique(graphique);
        graphique.replot();
        return;
    }
    const double d0 = CZoneDeDecroissance::PremiereDistance();
    const double dN = CZoneDeDecroissance::DistanceCellule(n - 1);
    const bool automatique = CheckBoxAuto->isChecked();

    // The span is read before anything is removed; bounds that do not read keep the automatic step.
    double etendue = dN - d0;
    if (double bas = 0, haut = 0; !automatique && LireBornes(EditHorizMin, EditHorizMax, bas, haut)) etendue = haut - bas;
    ViderGraphique(graphique);
    AjusterIncrementDistances(graphique, etendue);

    AjouterLigneLegende(graphique, Texte("LIB_LegendeSource", DepuisQ(ComboSource->currentText())));
    AjouterLigneLegende(graphique, Texte("LIB_LegendeAxe", DepuisQ(ComboDirection->currentText())));
    AjouterLigneLegende(graphique, " ");

    const bool parCas = AnalyseParCas(*projet);
    // True for an empty selection too, in which case the loop below draws no curve.
    const bool seul = ListeCas->selectedItems().size() < 2;
    const CTypeSourceAcoustique* typeSource = zone->GetTypeSource();
    for (int ligne = 0; ligne < ListeCas->count(); ++ligne) {
        if (!ListeCas->item(ligne)->isSelected()) continue;
        const int b = IndiceResultat(*projet, ligne);
        const QColor c = CouleurSerie(b);
        // With one cell the first and last distances are equal, so there is no line to draw or
        // fit. The level is shown as a point, whether one row or several are selected.
        if (n == 1) {
            QCPGraph* points = AjouterSeriePoints(
                graphique, TitreIndice(*projet, b, "LIB_CalculeCas", "LIB_CalculedBA", "LIB_CalculeFreq"), c,
                MarqueurSerie::CercleCreux);
            points->addData(CZoneDeDecroissance::DistanceCellule(0), zone->GetCellule(d, 0)->GetNiveau(b));
            AjouterSerieSaisie(b, c);
            continue;
        }

        // Calculated levels, and the threshold of a curve shown alone.
        QCPGraph* calcule = nullptr;
        if (seul) {
            calcule = AjouterSeriePoints(graphique, Texte("LIB_Calcule"), c, MarqueurSerie::Croix);
        } else {
            std::string titre;
            if (parCas) titre = Texte("LIB_NoCas", b + 1);
            else if (b == kIndiceDBA) titre = Texte("LIB_dBA");
            else titre = FloatToStr(FrequenceEntiere(b)) + Texte("LIB_Hz");
            calcule = AjouterSerieLigne(graphique, titre, c);
        }
        // The source's level at 1 m (its power less 11 dB) is the reference.
        double niveauReference = -11;
        // Without a source type the reference stays at -11. With one, the source's level is added:
        // 90 dB gives 79 dB at 1 m. The 11 dB are those of spherical spreading, 10 log10(4 pi) =
        // 10.99.
        if (typeSource) {
            // A band analysis has to combine the seven band levels into one A-weighted figure for
            // this entry. In an analysis by case, index 7 is a case and its level is read directly
            // below.
            if (!parCas && b == kIndiceDBA) {
                double niveaux[7], total = 0;
                for (int k = 0; k < 7; ++k) niveaux[k] = typeSource->GetNiveau(k);
                NiveauGlobalDBA(niveaux, total);
                niveauReference += total;
            } else {
                niveauReference += typeSource->GetNiveau(b);
            }
        }
        // No threshold line without a threshold (parameters refused).
        const std::optional<double> niveauSeuil = projet->GetNiveauSeuilCalcul(niveauReference);
        QVector<double> distances, seuils;
        for (int j = 0; j < n; ++j) {
            const double x = CZoneDeDecroissance::DistanceCellule(j);
            calcule->addData(x, zone->GetCellule(d, j)->GetNiveau(b));
            distances.push_back(x);
            if (niveauSeuil) seuils.push_back(*niveauSeuil);
        }
        // A comparison of several curves stops here: regression, reference lines and threshold
        // belong to a single curve.
        if (!seul) {
            AjouterSerieSaisie(b, c);
            continue;
        }

        // Regression and its figures; without a fit, neither they nor the reference lines.
        double a = 0, q = 0, r = 0, sigma = 0;
        // Fits level = a * log2(distance) + q over the direction's cells. As the logarithm is in
        // base 2, a is the change per doubling of distance: with a = -4 and q = 80, the line gives
        // 76 at 2 m and 68 at 8 m, and the legend shows 4.0. The four figures are used only when
        // the result is 1.
        const bool ajuste = zone->CalculerRegressionDirection(d, b, a, q, r, sigma) == 1;
        if (ajuste) {
            QCPGraph* regression = AjouterSerieLigne(graphique, Texte("LIB_Regression"), c);
            regression->addData(d0, a * std::log2(d0) + q);
            regression->addData(dN, a * std::log2(dN) + q);
            AjouterLigneLegende(graphique, Texte("LIB_Pente", UneDecimale(std::abs(a)), Texte("LIB_dB")));
            AjouterLigneLegende(graphique, Texte("LIB_Correlation", FormatFloat("0.000", std::abs(r))));
            AjouterLigneLegende(graphique, Texte("LIB_Sigma", UneDecimale(sigma), Texte("LIB_dB")));
            AjouterLigneLegende(graphique, " ");
        }
        AjouterSerieSaisie(b, c);
        // The reference decays are compared with a case's level or the A-weighted level, not with
        // a single octave band. They start from the regression line, so they also need the fit.
        if (ajuste && (parCas || b == kIndiceDBA)) {
            AjouterLigneLegende(graphique, " ");
            AjouterLigneLegende(graphique, Texte("LIB_ArretesLocaux"));
            const double y0 = a * std::log2(d0) + q;
            CBatiment* batiment = projet->GetBatiment();
            double vide = 0, encombre = 0;
            CalculerDL2Reglementaires(vide, encombre, batiment ? batiment->GetSurfaceAuSol() : 0.0);
            // The number of distance doublings between the first and last cells: from 1 m to 8 m
            // it is 3, so a decay of 2 dB per doubling ends 6 dB below y0. Both reference lines
            // start at y0, the regression's value at the first cell, so that their slopes can be
            // compared with it.
            const double doublements = std::log2(dN) - std::log2(d0);
            QCPGraph* serieVide =
                AjouterSerieLigne(graphique, Texte("LIB_Vide", UneDecimale(vide), Texte("LIB_dB")), QColor(0, 255, 0));
            serieVide->addData(d0, y0);
            serieVide->addData(dN, y0 - doublements * vide);
            QCPGraph* serieEncombre = AjouterSerieLigne(
                graphique, Texte("LIB_Encombre", UneDecimale(encombre), Texte("LIB_dB")), QColor(0, 255, 255));
            serieEncombre->addData(d0, y0);
            serieEncombre->addData(dN, y0 - doublements * encombre);
        }
        AjouterLigneLegende(graphique, " ");
        AjouterLigneLegende(graphique, " ");
        // The threshold is constant over the cells' distances. The last argument tells QCustomPlot
        // that the distances are already sorted, so cells must run by increasing distance.
        if (niveauSeuil) AjouterSerieLigne(graphique, Texte("LIB_Seuil"), Qt::black)->setData(distances, seuils, true);
    }

    if (automatique) {
        // Fits both axes to the data, then widens them so that the end points do not lie on the
        // frame.
        graphique.rescaleAxes();
        graphique.xAxis->scaleRange(1.15);
        graphique.yAxis->scaleRange(1.1);
        // The range changes just above fired ChartDecroissanceZoom, which set the step from the
        // widened range. This sets it again from the distance between the first and last cells.
        AjusterIncrementDistances(graphique, etendue);
    }
    graphique.replot();
}

// Adds the levels entered by the user for one result index, in the colour of the calculated curve
// but with another marker. When the zone has none for that index, it returns before creating a
// series.
void TResultatDecroissance::AjouterSerieSaisie(int indice, const QColor& couleur) {
    const CProjet* projet = ProjetCourant;
    const CZoneDeDecroissance* zone = ZoneChoisie();
    const int d = DirectionChoisie();
    if (!projet || !zone || d < 0 || !zone->ANiveauSaisi(indice)) return;
    QCPGraph* saisie = AjouterSeriePoints(
        *ChartDecroissance, TitreIndice(*projet, indice, "LIB_SaisieCas", "LIB_SaisiedBA", "LIB_SaisieFreq"), couleur,
        MarqueurSerie::CarreCreux);
    for (int j = 0; j < zone->GetNbCellules(d); ++j) {
        const double niveau = zone->GetCellule(d, j)->GetNiveauSaisi(indice);
        // A cell without an entered level holds a marker value, which must be skipped or it would
        // be plotted as a level and stretch the automatic axes.
        if (niveau != CCelluleAcoustique::kNiveauNonSaisi) saisie->addData(CZoneDeDecroissance::DistanceCellule(j), niveau);
    }
}

void TResultatDecroissance::EditAxeChange() { ButtonAppliquerAxes->setEnabled(true); }

// Both pairs of bounds are checked before either axis is touched, so a refused vertical pair does
// not leave the horizontal one applied. In automatic mode the fields are ignored and the chart is
// simply redrawn.
void TResultatDecroissance::ButtonAppliquerAxesClick() {
    const bool automatique = CheckBoxAuto->isChecked();
    if (!automatique) {
        // A bound that does not read is refused as an inverted pair is: nothing is applied.
        double hMin = 0, hMax = 0, vMin = 0, vMax = 0;
        if (!LireBornes(EditHorizMin, EditHorizMax, hMin, hMax) || hMin > hMax) {
            Message(Texte("MSG_ERR_470"));
            return;
        }
        if (!LireBornes(EditVertMin, EditVertMax, vMin, vMax) || vMin > vMax) {
            Message(Texte("MSG_ERR_471"));
            return;
        }
        ChartDecroissance->xAxis->setRange(hMin, hMax);
        ChartDecroissance->yAxis->setRange(vMin, vMax);
    }
    ButtonAppliquerAxes->setEnabled(false);
    RedessinerGraphe();
}

// On leaving automatic mode, the bounds applied are those the last replot wrote in the fields, so
// the view stays the same but for their rounding. Zooming is off in automatic mode, where the next
// redraw would fit the axes to the data again.
void TResultatDecroissance::CheckBoxAutoClick() {
    const bool automatique = CheckBoxAuto->isChecked();
    for (QLineEdit* borne : {EditHorizMin, EditHorizMax, EditVertMin, EditVertMax}) borne->setEnabled(!automatique);
    ButtonAppliquerAxesClick();
    // Zoom by a rectangle drawn with the left button or by the wheel; panning with the right button.
    ChartDecroissance->setInteraction(QCP::iRangeZoom, !automatique);
    ChartDecroissance->setSelectionRectMode(automatique ? QCP::srmNone : QCP::srmZoom);
    ChartDecroissance->axisRect()->setRangeZoom(automatique ? Qt::Orientations() : (Qt::Horizontal | Qt::Vertical));
    ButtonAppliquerAxes->setEnabled(false);
}

// Runs after every replot, whether from a redraw, a zoom or a pan, and shows the ranges actually
// in force: distances to two decimals, levels to one. The fields now match the axes, so there is
// nothing left to apply.
void TResultatDecroissance::ChartDecroissanceAfterDraw() {
    const QCPRange x = ChartDecroissance->xAxis->range();
    const QCPRange y = ChartDecroissance->yAxis->range();
    EditHorizMin->setText(VersQ(FloatToStrF(x.lower, ffFixed, 7, 2)));
    EditHorizMax->setText(VersQ(FloatToStrF(x.upper, ffFixed, 7, 2)));
    EditVertMin->setText(VersQ(FloatToStrF(y.lower, ffFixed, 6, 1)));
    EditVertMax->setText(VersQ(FloatToStrF(y.upper, ffFixed, 6, 1)));
    ButtonAppliquerAxes->setEnabled(false);
}

void TResultatDecroissance::ChartDecroissanceZoom() {
    const QCPRange x = ChartDecroissance->xAxis->range();
    AjusterIncrementDistances(*ChartDecroissance, x.upper - x.lower);
}

// A double click in manual mode fits the axes to the data, without the margins of automatic mode.
// The replot then writes the new ranges into the bound fields.
void TResultatDecroissance::ChartDecroissanceUndoZoom() {
    if (CheckBoxAuto->isChecked()) return;
    ChartDecroissance->rescaleAxes();
    ChartDecroissanceZoom();
    ChartDecroissance->replot();
}

// True ends the event here, before the chart sees it. Mouse events that SourisGraphique declines
// go on to the base class, so drawing a zoom rectangle with the left button still works.
bool TResultatDecroissance::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == ChartDecroissance) {
        const QEvent::Type type = evenement->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)
            if (SourisGraphique(static_cast<QMouseEvent*>(evenement))) return true;
    }
    return TFormHalvane::eventFilter(objet, evenement);
}

// Panning starts with a right press in manual mode, follows the moves and ends at a release.
// m_Panoramique links the three events; while it is false, moves and releases are left to the
// chart.
bool TResultatDecroissance::SourisGraphique(QMouseEvent* souris) {
    switch (souris->type()) {
    case QEvent::MouseButtonPress:
        if (souris->button() != Qt::RightButton || CheckBoxAuto->isChecked()) return false;
        m_Panoramique = true;
        m_DepartPanoramique = souris->position();
        ChartDecroissance->setCursor(Qt::PointingHandCursor);
        return true;
    case QEvent::MouseMove: {
        if (!m_Panoramique) return false;
        const QPointF ecart = souris->position() - m_DepartPanoramique;
        // The start point moves with each event, so each shift is the distance since the last one.
        // Kept at the press position, it would add the whole drag again at every move.
        m_DepartPanoramique = souris->position();
        for (QCPAxis* axe : {ChartDecroissance->xAxis, ChartDecroissance->yAxis}) {
            const double decalage = axe->orientation() == Qt::Horizontal ? ecart.x() : ecart.y();
            const QCPRange r = axe->range();
            // The shift is made in pixels and converted back, which keeps the curve under the
            // pointer whatever the axis scale. Dragging 10 pixels to the right makes the value
            // that lay 10 pixels left of the edge the new lower bound. Both ends are converted
            // before setRange changes the mapping.
            axe->setRange(axe->pixelToCoord(axe->coordToPixel(r.lower) - decalage),
                          axe->pixelToCoord(axe->coordToPixel(r.upper) - decalage));
        }
        ChartDecroissance->replot();
        return true;
    }
    case QEvent::MouseButtonRelease:
        ChartDecroissance->unsetCursor();
        if (!m_Panoramique) return false;
        m_Panoramique = false;
        return true;
    default:
        return false;
    }
}

// Runs at each change of the text, not on leaving the field, so the area is stored and the chart
// redrawn as the user types. The area feeds the reference decays, hence the redraw.
void TResultatDecroissance::EditSurfaceChange() {
    if (EnRemplissage || m_EcritureSurface) return;
    CProjet* projet = ProjetCourant;
    CBatiment* batiment = projet ? projet->GetBatiment() : nullptr;
    if (!batiment) return;
    const std::string texte = DepuisQ(EditSurface->text().trimmed());
    double surface = 0;
    if (!texte.empty() && !TryStrToFloat(texte, surface)) {
        QApplication::beep();
        // Writing the stored area back fires textChanged again; the flag stops that second call
        // from storing the value and marking the project as modified.
        m_EcritureSurface = true;
        EditSurface->setText(VersQ(FloatToStr(batiment->GetSurfaceAuSol())));
        m_EcritureSurface = false;
        return;
    }
    // An empty text stores 0: the building computes its area again when it is next read. The
    // area is no calculation input, so the model is not stamped and the results stay viewable.
    batiment->SetSurfaceAuSol(surface);
    projet->SetDrapeauModifie(true);
    RedessinerGraphe();
}

void TResultatDecroissance::ButtonDefautClick() {
    const CProjet* projet = ProjetCourant;
    const CBatiment* batiment = projet ? projet->GetBatiment() : nullptr;
    // The flag is deliberately not set here: setText leads to EditSurfaceChange, which stores the
    // computed area, marks the project as modified and redraws. If the text is already the same,
    // Qt emits no signal and nothing changes.
    if (batiment) EditSurface->setText(VersQ(FloatToStr(batiment->CalculerSurfaceAuSol())));
}

void TResultatDecroissance::ButtonTableauClick() { OuvrirTableauAcoustique(this, Texte("LIB_DL2")); }

void TResultatDecroissance::ButtonAjouterDansRapportClick() {
    TVueBatDecroissance vue(this);
    Services().MontrerModal(vue);
}
