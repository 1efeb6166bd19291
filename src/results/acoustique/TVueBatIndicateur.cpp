/*
 * Shows the building in a chosen plane and, on OK, writes one page into the report held by the
 * results host. A radio button acts twice: its click sets the camera angles, and its checked state
 * is read again at paint time to choose the dimensions given to the canvas. Painting runs
 * InitialiserVue, then the project, then Surligner. ButtonOKClick fixes the order of the page and
 * calls the virtual methods of the derived form for the title, the result block, the picture's
 * width and whether its file is kept.
 */
#include "results/acoustique/TVueBatIndicateur.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include <qcustomplot.h>

#include "charts/Canvas3D.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "core/Dessin3D.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "results/CHoteResultats.h"
#include "results/GrapheRapport.h"

namespace {

// At the default width of 12 cm, 2000 pixels come to about 423 per inch in the report.
constexpr int kTailleImage = 2000;          // pixels, the building picture is square
constexpr double kHauteurGraphiqueCm = 8;

}  // namespace

// The memo is borrowed from the result window, so that window must outlive this form. A null memo
// is accepted and counts as having no comments.
TVueBatIndicateur::TVueBatIndicateur(QWidget* proprietaire, const char* nom, const QPlainTextEdit* commentaires)
    : TFormHalvane(proprietaire), m_Commentaires(commentaires) {
    setObjectName(nom);
    setWindowTitle(QString::fromUtf8("Sélection de la vue"));

    GroupBoxPlanDeRepresentation = CreerGroupe(this, "GroupBoxPlanDeRepresentation", "Plan de représentation");
    RadioButton3D = CreerControle<QRadioButton>(GroupBoxPlanDeRepresentation, "RadioButton3D", "3D");
    RadioButtonXY = CreerControle<QRadioButton>(GroupBoxPlanDeRepresentation, "RadioButtonXY", "XY");
    RadioButtonYZ = CreerControle<QRadioButton>(GroupBoxPlanDeRepresentation, "RadioButtonYZ", "YZ");
    RadioButtonZX = CreerControle<QRadioButton>(GroupBoxPlanDeRepresentation, "RadioButtonZX", "ZX");
    auto* plans = new QHBoxLayout(GroupBoxPlanDeRepresentation);
    for (QRadioButton* bouton : {RadioButton3D, RadioButtonXY, RadioButtonYZ, RadioButtonZX}) plans->addWidget(bouton);
    connect(RadioButton3D, &QRadioButton::clicked, this, [this] { RadioButton3DClick(); });
    connect(RadioButtonXY, &QRadioButton::clicked, this, [this] { RadioButtonXYClick(); });
    connect(RadioButtonYZ, &QRadioButton::clicked, this, [this] { RadioButtonYZClick(); });
    connect(RadioButtonZX, &QRadioButton::clicked, this, [this] { RadioButtonZXClick(); });
    RadioButton3D->setChecked(true);

    PanelGraphe = Nommer(new QFrame(this), "PanelGraphe");
    PanelGraphe->setFixedSize(401, 401);
    PanelGraphe->setAutoFillBackground(true);
    PanelGraphe->setStyleSheet("QFrame#PanelGraphe { background: white; }");
    DrawProjet = Nommer(new Canvas3D(PanelGraphe), "DrawProjet");
    DrawProjet->setGeometry(0, 0, 400, 400);
    connect(DrawProjet, &Canvas3D::Paint, this, [this] { DrawProjetPaint(); });

    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;

    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(GroupBoxPlanDeRepresentation);
    colonne->addWidget(PanelGraphe, 0, Qt::AlignHCenter);
    colonne->addLayout(barre.Ligne);
    // Ties the window to the layout's preferred size, so the user cannot resize it around the
    // fixed panel.
    colonne->setSizeConstraint(QLayout::SetFixedSize);
}

TVueBatIndicateur::~TVueBatIndicateur() = default;

void TVueBatIndicateur::FormShow() {
    // setChecked does not emit clicked, so the angles have to be set here as well; otherwise a
    // view shown again could have 3D checked with the camera of another plane.
    RadioButton3D->setChecked(true);
    DefinirAngles(320, 335);
}

void TVueBatIndicateur::DefinirAngles(int elevation, int rotation) {
    // Starts from the canvas's current options so that those not set here keep their values.
    Canvas3D::OptionsVue vue = DrawProjet->View3DOptions();
    vue.Elevation = elevation;
    vue.Rotation = rotation;
    vue.Orthogonal = false;
    vue.Perspective = 0;
    DrawProjet->SetView3DOptions(vue);
    DrawProjet->update();
}

// Each pair of angles goes with the dimensions InitialiserVue picks for the same button; change
// the two together.
void TVueBatIndicateur::RadioButton3DClick() { DefinirAngles(320, 335); }
void TVueBatIndicateur::RadioButtonXYClick() { DefinirAngles(270, 0); }
void TVueBatIndicateur::RadioButtonYZClick() { DefinirAngles(0, 270); }
void TVueBatIndicateur::RadioButtonZXClick() { DefinirAngles(0, 0); }

bool TVueBatIndicateur::InitialiserVue() {
    const CProjet* projet = ProjetCourant;
    if (!projet) return false;
    const double x = projet->GetDimensionX(), y = projet->GetDimensionY(), z = projet->GetDimensionZ();
    const QSize taille = DrawProjet->TailleDessin();
    // Lengths left unset stay 0 and mark a flat view. For a hall of 30 x 20 x 6, 3D gives 30, 20,
    // 6; XY gives 30, 20, 0; YZ gives 20, 6, 0; ZX gives 30, 6, 0, with X first despite the
    // button's name.
    double l1 = 0, l2 = 0, l3 = 0;
    if (RadioButton3D->isChecked()) l1 = x, l2 = y, l3 = z;
    else if (RadioButtonXY->isChecked()) l1 = x, l2 = y;
    else if (RadioButtonYZ->isChecked()) l1 = y, l2 = z;
    else if (RadioButtonZX->isChecked()) l1 = x, l2 = z;
    else return false;
    InitialiserCanvas3D(DrawProjet, taille.height(), taille.width(), l1, l2, l3);
    return true;
}

void TVueBatIndicateur::DrawProjetPaint() {
    // This test also covers a missing project, which the next line dereferences.
    if (!InitialiserVue()) return;
    ProjetCourant->Dessiner3D();
    Surligner();
}

std::string TVueBatIndicateur::CheminImage() {
    return (HoteResultats() ? HoteResultats()->GetBaseProjet() : std::string()) + ".png";
}

std::vector<std::string> TVueBatIndicateur::LignesCommentaires() const {
    std::vector<std::string> lignes;
    // An empty text must be caught here, since splitting it would give one empty line and the
    // report would get a comments heading with nothing under it. Blank lines inside a comment are
    // kept.
    if (!m_Commentaires || m_Commentaires->toPlainText().isEmpty()) return lignes;
    for (const QString& ligne : m_Commentaires->toPlainText().split(QLatin1Char('\n'))) lignes.push_back(DepuisQ(ligne));
    return lignes;
}

void TVueBatIndicateur::ButtonOKClick() {
    CDocRtf* rapport = HoteResultats() ? HoteResultats()->Rapport() : nullptr;
    // Leaves before the page break, so without a report nothing is written and no picture file is
    // made.
    if (!rapport) return;
    const std::string image = CheminImage();
    CSablier sablier;

    rapport->SautDePage();
    EcrireTitre(*rapport, Texte(CleTitre()));
    rapport->FinParagraphe();
    rapport->FinParagraphe();
    // 3D is the fallback heading, used when none of the three planes is checked.
    const char* cleVue = RadioButtonXY->isChecked()   ? "RTF_028"
                         : RadioButtonYZ->isChecked() ? "RTF_029"
                         : RadioButtonZX->isChecked() ? "RTF_030"
                                                      : "RTF_004";
    EcrireEntete(*rapport, Texte(cleVue));
    rapport->FinParagraphe();

    // The building picture goes through a file beside the project.
    if (DrawProjet->RendreImage(kTailleImage, kTailleImage).save(CheminVersQ(image), "PNG"))
        rapport->InsererImage(image, kTailleImage, LargeurImageCm());
    rapport->FinParagraphe();

    EcrireResultat(*rapport);
    // The file has to exist while InsererImage runs, so it is removed only after the page's result
    // block. The error_code overload reports a missing or locked file without throwing, and the
    // page goes on.
    if (!GarderImage()) {
        std::error_code erreur;
        std::filesystem::remove(image, erreur);
    }

    const std::vector<std::string> commentaires = LignesCommentaires();
    if (!commentaires.empty()) {
        // The gap is left to the derived form because result blocks do not all end the same way:
        // some close their last paragraph and others stop right after the chart.
        for (int i = 0; i < ParagraphesAvantCommentaires(); ++i) rapport->FinParagraphe();
        EcrireCorps(*rapport, Texte("RTF_026"));
        for (const std::string& ligne : commentaires) {
            rapport->FinParagraphe();
            EcrireCorps(*rapport, ligne);
        }
        rapport->FinParagraphe();
    }
    sablier.Arreter();
}

void TVueBatIndicateur::InsererGraphique(CDocRtf& rapport, QCustomPlot& graphique) {
    // A chart grown wider than the text allows at that height is drawn narrower, its plot and
    // legend laid out again for the picture, so that the picture stays within the margins.
    const int hauteur = graphique.height();
    // Twips to centimetres, at 1440 twips to the inch: 9000 twips would be 6.25 inches, or 15.875
    // cm.
    const double largeurTexteCm = CDocRtf::kLargeurTexte / 1440.0 * 2.54;
    // The width in pixels that fills the text once the chart is scaled to 8 cm high. With a text
    // 16 cm wide, a chart 400 pixels high may be 800 wide: one of 1000 is cut to 800, one of 600
    // keeps its width.
    const int largeur = std::min(graphique.width(), static_cast<int>(hauteur * largeurTexteCm / kHauteurGraphiqueCm));
    // One that cannot be drawn is left out of the page without a word, as the building picture is.
    static_cast<void>(InsererGrapheDansRapport(rapport, graphique, QSize(largeur, hauteur), kHauteurGraphiqueCm));
}
