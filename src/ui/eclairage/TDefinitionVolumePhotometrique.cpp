/*
 * Edits one photometric volume: its name, the ranges of its C planes and gamma angles, its
 * intensities and its two interpolation kinds. FormShow fills ComboNumero according to
 * IndiceEdition, then ComboNumeroChange loads a blank volume or the chosen one into
 * m_TableauTravail, a working copy. The grid shows a single C plane of that copy, the one in
 * IndicePlanC, so StockerColonne has to bring the cells back before another plane is shown or the
 * table is checked. ButtonAppliquerClick fits the copy to the ranges typed. ButtonOKClick checks
 * everything, then adds a volume to the project or overwrites the one being edited.
 */
#include "ui/eclairage/TDefinitionVolumePhotometrique.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/projet/CProjet.h"
#include "photometry/CSolidePhotometrique.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/commun/OutilsDialogue.h"

namespace {

// The exact value behind an intensity cell, and the text it was shown as: a cell still showing
// that text gives back the value, not its rounded text.
constexpr int kRoleValeur = Qt::UserRole;
constexpr int kRoleTexte = Qt::UserRole + 1;

// The results of CompterNoeuds that are no count.
constexpr int kPasNulBornesEcartees = -1;
constexpr int kCompteNonEntier = -2;

// The number of nodes from debut to fin by pas (start not above end): 1 when they are equal,
// kPasNulBornesEcartees for a step of 0 between distinct ends, kCompteNonEntier when
// (fin - debut) / pas + 1 is not whole, or more angles than a project or curve file may hold.
int CompterNoeuds(double debut, double fin, double pas) {
    // A step of 0 is settled first, as it cannot be divided by.
    if (pas == 0.0) return debut == fin ? 1 : kPasNulBornesEcartees;
    // Both ends count as nodes: 0 to 360 by 90 gives 5, while 0 to 360 by 100 gives 4.6 and is
    // refused. Both callers have already refused a negative step and a start above the end, so the
    // result is at least 1.
    const long double n = (static_cast<long double>(fin) - debut) / pas + 1.0L;
    // The upper limit is tested before the cast, so a tiny step cannot overflow the int.
    if (n != std::floor(n) || n > kNbAnglesPhotometriquesMax) return kCompteNonEntier;
    return static_cast<int>(n);
}

// A NaN fails both comparisons and so counts as out of range.
bool DansIntervalle(double valeur, double maximum) { return valeur >= 0.0 && valeur <= maximum; }

// The checks of one direction's range by "Appliquer": the keys of a value out of 0..maximum, a
// start above the end, the notice of a single node by a step of 0, a step of 0 between distinct
// ends and a count that is not whole.
struct SClesPlage {
    double Maximum;
    const char* HorsLimites;
    const char* DebutApresFin;
    const char* UnSeulNoeud;
    const char* PasNul;
    const char* NonEntier;
};
constexpr SClesPlage kClesC = {360, "MSG_ERR_333", "MSG_ERR_334", "MSG_ERR_335", "MSG_ERR_336", "MSG_ERR_337"};
constexpr SClesPlage kClesGamma = {180, "MSG_ERR_338", "MSG_ERR_339", "MSG_ERR_340", "MSG_ERR_341", "MSG_ERR_342"};

// The count of the range for "Appliquer", or 0 after the message that stops it.
int CompteAppliquer(const double plage[3], const SClesPlage& cles) {
    // The order is that of LirePlages: start, end, step. The gamma range is therefore passed as
    // plages + 3.
    const double debut = plage[0], fin = plage[1], pas = plage[2];
    const char* refus = nullptr;
    // The bounds are tested before the order of the ends and before any count, so CompterNoeuds
    // gets only values it can work with.
    if (!DansIntervalle(debut, cles.Maximum) || !DansIntervalle(fin, cles.Maximum) || !DansIntervalle(pas, cles.Maximum))
        refus = cles.HorsLimites;
    else if (debut > fin)
        refus = cles.DebutApresFin;
    if (refus) {
        Erreur(refus);
        return 0;
    }
    const int n = CompterNoeuds(debut, fin, pas);
    if (n == kPasNulBornesEcartees) {
        Erreur(cles.PasNul);
        return 0;
    }
    if (n == kCompteNonEntier) {
        Erreur(cles.NonEntier);
        return 0;
    }
    // A step of 0 reaches this point only with equal ends, where the count is 1.
    if (pas == 0.0) Erreur(cles.UnSeulNoeud);   // a notice: the work goes on
    return n;
}

// The widest intensity or flux the window writes: six integer digits and a sign, which the
// format gives with an exponent. The grid's column and the flux edits are sized to show it whole.
QString ValeurLaPlusLarge() { return VersQ(FloatToStrF(-100000.0, ffFixed, 4, 2)); }

// Fills the table with the mark of values not entered.
void ViderTableau(CTableau3dim& tableau) {
    // VerifierSaisie looks for this same mark and refuses to save while one value still holds it.
    for (std::size_t i = 0; i < tableau.GetTaille(); ++i)
        tableau.SetValeur(i, TDefinitionVolumePhotometrique::kNonSaisi);
}

}  // namespace

int OuvrirDefinitionVolumePhotometrique(CHoteEdition& hote, QWidget* proprietaire, int indice) {
    TDefinitionVolumePhotometrique dialogue(hote, proprietaire);
    // The index must be set before the window is shown, because FormShow builds the list of
    // volumes from it.
    dialogue.SetIndiceEdition(indice);
    return Services().MontrerModal(dialogue);
}

TDefinitionVolumePhotometrique::TDefinitionVolumePhotometrique(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote), m_TableauTravail(std::make_unique<CTableau3dim>()) {
    setObjectName("DefinitionVolumePhotometrique");
    setWindowTitle(QString::fromUtf8("Définition du volume photométrique"));
    SetHelpContext(kAideDefinitionVolumePhotometrique);
    // CreerControles makes the controls and hands over the row of bar buttons; Disposer then
    // places them all, so it can only run second.
    Disposer(CreerControles());
}

TDefinitionVolumePhotometrique::~TDefinitionVolumePhotometrique() = default;

QHBoxLayout* TDefinitionVolumePhotometrique::CreerControles() {
    // Makes a numeric edit with its label. The label comes back through the reference, so one call
    // fills both members.
    auto edit = [this](QWidget* parent, const char* nom, const char* nomLabel, const char* texte, QLabel*& label) {
        QLineEdit* e = CreerEdit(parent, nom);
        label = CreerLabel(parent, nomLabel, texte);
        label->setBuddy(e);
        SaisieReelle(e);
        return e;
    };
    GroupBoxSelectionVolume = CreerGroupe(this, "GroupBoxSelectionVolume", "Sélection du volume photométrique");
    ComboNumero = Nommer(new QComboBox(GroupBoxSelectionVolume), "ComboNumero");
    LabelNumeroVolume = CreerLabel(GroupBoxSelectionVolume, "LabelNumeroVolume", "Numéro :");
    LabelNumeroVolume->setBuddy(ComboNumero);
    EditNom = CreerEdit(GroupBoxSelectionVolume, "EditNom");
    LabelNom = CreerLabel(GroupBoxSelectionVolume, "LabelNom", "Nom :");
    LabelNom->setBuddy(EditNom);
    FluxReference = CreerEdit(GroupBoxSelectionVolume, "FluxReference");
    FluxReference->setText(QStringLiteral("1000"));
    LectureSeule(FluxReference);
    LabelFluxReference = CreerLabel(GroupBoxSelectionVolume, "LabelFluxReference", "Flux de référence :");
    LabelFluxReference->setBuddy(FluxReference);

    GroupBoxPlanC = CreerGroupe(this, "GroupBoxPlanC", "Plan C");
    EditDebutC = edit(GroupBoxPlanC, "EditDebutC", "LabelDebutC", "Début :", LabelDebutC);
    EditFinC = edit(GroupBoxPlanC, "EditFinC", "LabelFinC", "Fin :", LabelFinC);
    EditPasC = edit(GroupBoxPlanC, "EditPasC", "LabelPasC", "Pas :", LabelPasC);
    GroupBoxAngleGamma = CreerGroupe(this, "GroupBoxAngleGamma", "Angle Gamma");
    EditDebutGamma = edit(GroupBoxAngleGamma, "EditDebutGamma", "LabelDebutGamma", "Début :", LabelDebutGamma);
    EditFinGamma = edit(GroupBoxAngleGamma, "EditFinGamma", "LabelFinGamma", "Fin :", LabelFinGamma);
    EditPasGamma = edit(GroupBoxAngleGamma, "EditPasGamma", "LabelPasGamma", "Pas :", LabelPasGamma);
    ButtonAppliquer = CreerBouton(this, "ButtonAppliquer", "Appliquer");

    GroupBoxCourbesPhotometriques = CreerGroupe(this, "GroupBoxCourbesPhotometriques", "Courbes photométriques");
    QWidget* courbes = GroupBoxCourbesPhotometriques;
    ComboC = Nommer(new QComboBox(courbes), "ComboC");
    LabelPlanC = CreerLabel(courbes, "LabelPlanC", "Plan C :");
    LabelPlanC->setBuddy(ComboC);
    TableauGamma = Nommer(new QTableWidget(0, 2, courbes), "TableauGamma");
    FixerCellules(*TableauGamma, 0, 1);
    // The angles' column and the intensities' keep their widths at the usual text size and grow
    // with larger text, so that an angle and the widest value the grid writes show whole.
    const int margeCellule = 2 * (TableauGamma->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, TableauGamma) + 1);
    const int margeEntete = 2 * TableauGamma->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, TableauGamma);
    // The header's font is measured, with its margin on both sides, and 70 pixels is the least
    // width. With larger text the measured width takes over.
    const int largeurAngles =
        std::max(70, TableauGamma->verticalHeader()->fontMetrics().horizontalAdvance(VersQ(FloatToStr(112.5))) + margeEntete);
    const int largeurIntensites = std::max(90, TableauGamma->fontMetrics().horizontalAdvance(ValeurLaPlusLarge()) + margeCellule);
    TableauGamma->verticalHeader()->setMinimumWidth(largeurAngles);
    TableauGamma->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    TableauGamma->setColumnWidth(1, largeurIntensites);
    TableauGamma->setSelectionMode(QAbstractItemView::SingleSelection);
    TableauGamma->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TableauGamma->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TableauGamma->setEditTriggers(QAbstractItemView::AllEditTriggers);
    TableauGamma->setTabKeyNavigation(true);
    // The horizontal scroll bar is off, so the fixed width has to hold everything: both columns,
    // the frame on each side, the vertical bar that is always shown and 2 spare pixels.
    TableauGamma->setFixedWidth(largeurAngles + largeurIntensites + 2 * TableauGamma->frameWidth() +
                                TableauGamma->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    SaisieReelleGrille(TableauGamma);
    ZoneDessin = CreerImage(courbes, "ZoneDessin", QPixmap());
    ZoneDessin->setFixedSize(260, 300);
    ComboCopier = Nommer(new QComboBox(courbes), "ComboCopier");
    ButtonCopierVers = CreerBouton(courbes, "ButtonCopierVers", "Copier vers...");

    GroupBoxInterpolation = CreerGroupe(this, "GroupBoxInterpolation", "Type d'interpolation");
    GroupBoxPartieDirecte = CreerGroupe(GroupBoxInterpolation, "GroupBoxPartieDirecte", "Partie directe");
    GroupBoxPartieIndirecte = CreerGroupe(GroupBoxInterpolation, "GroupBoxPartieIndirecte", "Partie indirecte");
    m_Directes = new QButtonGroup(this);
    m_Indirectes = new QButtonGroup(this);
    // The id given to each button is the interpolation kind itself, 0 to 2 for the direct part and
    // 3 to 5 for the indirect one. TypeDirect and TypeIndirect then read the kind straight from
    // checkedId, which is -1 when no button is checked.
    auto radio = [](QGroupBox* groupe, QButtonGroup* boutons, int type, const char* nom, const char* texte) {
        auto* r = CreerControle<QRadioButton>(groupe, nom, texte);
        boutons->addButton(r, type);
        return r;
    };
    RadioLineaireDirecte = radio(GroupBoxPartieDirecte, m_Directes, 0, "RadioLineaireDirecte", "Linéaire");
    RadioCosinusDirecte = radio(GroupBoxPartieDirecte, m_Directes, 1, "RadioCosinusDirecte", "Cosinus");
    RadioAxialeDirecte = radio(GroupBoxPartieDirecte, m_Directes, 2, "RadioAxialeDirecte", "Axiale");
    RadioLineaireIndirecte = radio(GroupBoxPartieIndirecte, m_Indirectes, 3, "RadioLineaireIndirecte", "Linéaire");
    RadioCosinusIndirecte = radio(GroupBoxPartieIndirecte, m_Indirectes, 4, "RadioCosinusIndirecte", "Cosinus");
    RadioAxialeIndirecte = radio(GroupBoxPartieIndirecte, m_Indirectes, 5, "RadioAxialeIndirecte", "Axiale");
    EditLineaireD = CreerEdit(GroupBoxPartieDirecte, "EditLineaireD");
    EditCosinusD = CreerEdit(GroupBoxPartieDirecte, "EditCosinusD");
    EditAxialeD = CreerEdit(GroupBoxPartieDirecte, "EditAxialeD");
    EditLineaireI = CreerEdit(GroupBoxPartieIndirecte, "EditLineaireI");
    EditCosinusI = CreerEdit(GroupBoxPartieIndirecte, "EditCosinusI");
    EditAxialeI = CreerEdit(GroupBoxPartieIndirecte, "EditAxialeI");
    // EditFlux returns the members set just above, so this loop must come after all six edits
    // exist.
    for (int type = 0; type < 6; ++type) {
        SaisieReelle(EditFlux(type));
        LargeurMiniSaisie(EditFlux(type), ValeurLaPlusLarge());
    }
    ButtonCalculFlux = CreerBouton(GroupBoxInterpolation, "ButtonCalculFlux", "Calcul du flux");
    ButtonCalculInverse = CreerBouton(GroupBoxInterpolation, "ButtonCalculInverse", "Re-Calcul");

    GroupBoxListeVolumes = CreerGroupe(this, "GroupBoxListeVolumes", "Liste des volumes photométriques");
    ListeVolumePhotometrique = Nommer(new QListWidget(GroupBoxListeVolumes), "ListeVolumePhotometrique");
    ListeVolumePhotometrique->setSortingEnabled(true);
    ButtonNouveau = CreerBouton(GroupBoxListeVolumes, "ButtonNouveau", "Nouveau");

    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler, BoutonBarre::Aide},
                                                  {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    ButtonAide = barre.Aide;

    // With mrNone these buttons do their work without closing the window.
    LierBouton(ButtonAppliquer, mrNone, [this] { ButtonAppliquerClick(); });
    LierBouton(ButtonCopierVers, mrNone, [this] { ButtonCopierVersClick(); });
    LierBouton(ButtonCalculFlux, mrNone, [this] { ButtonCalculFluxClick(); });
    LierBouton(ButtonCalculInverse, mrNone, [this] { ButtonCalculInverseClick(); });
    LierBouton(ButtonNouveau, mrNone, [this] { ButtonNouveauClick(); });
    // The user's choices only: what the program sets runs no handler, as in the forms.
    connect(ComboNumero, &QComboBox::activated, this, [this] { ComboNumeroChange(); });
    connect(ComboC, &QComboBox::activated, this, [this] { ComboCChange(); });
    connect(ListeVolumePhotometrique, &QListWidget::itemClicked, this, [this] { ListeVolumePhotometriqueClick(); });
    connect(ListeVolumePhotometrique, &QListWidget::itemActivated, this, [this] { ListeVolumePhotometriqueClick(); });
    // Unlike activated, itemChanged is also emitted for cells the program writes, which is why the
    // methods that fill the grid block its signals.
    connect(TableauGamma, &QTableWidget::itemChanged, this, [this] { TableauGammaSetEditText(); });
    // The name is kept in upper case, as the user types it or the program sets it.
    connect(EditNom, &QLineEdit::textChanged, this, [this](const QString& texte) {
        // The text is converted one character at a time so that a capital the code page lacks
        // leaves just that character alone: the capital of µ is the Greek Mu, so µ stays as typed.
        QString majuscules;
        for (const QChar c : texte) {
            const QString haut = QString(c).toUpper();
            majuscules += VersQ(DepuisQ(haut)) == haut ? haut : QString(c);   // only what code page 1252 holds
        }
        // The setText below emits textChanged again. The second pass finds the text already
        // converted and stops here, which ends the recursion.
        if (majuscules == texte) return;
        // setText sends the cursor to the end, so its place is kept for a user typing in the
        // middle of the name.
        const int curseur = EditNom->cursorPosition();
        EditNom->setText(majuscules);
        EditNom->setCursorPosition(curseur);
    });
    return barre.Ligne;
}

void TDefinitionVolumePhotometrique::Disposer(QHBoxLayout* boutons) {
    // Lays out label and control pairs, one row each, in the order given.
    auto grille = [](QWidget* parent, std::initializer_list<std::pair<QLabel*, QWidget*>> lignes) {
        auto* g = new QGridLayout(parent);
        int rang = 0;
        for (const auto& [label, controle] : lignes) {
            g->addWidget(label, rang, 0);
            g->addWidget(controle, rang++, 1);
        }
        return g;
    };
    grille(GroupBoxSelectionVolume,
           {{LabelNumeroVolume, ComboNumero}, {LabelNom, EditNom}, {LabelFluxReference, FluxReference}});
    grille(GroupBoxPlanC, {{LabelDebutC, EditDebutC}, {LabelFinC, EditFinC}, {LabelPasC, EditPasC}});
    grille(GroupBoxAngleGamma, {{LabelDebutGamma, EditDebutGamma}, {LabelFinGamma, EditFinGamma}, {LabelPasGamma, EditPasGamma}});

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(GroupBoxSelectionVolume);
    gauche->addWidget(GroupBoxPlanC);
    gauche->addWidget(GroupBoxAngleGamma);
    gauche->addWidget(ButtonAppliquer);
    gauche->addStretch();

    auto* courbes = new QGridLayout(GroupBoxCourbesPhotometriques);
    auto* plan = new QHBoxLayout;
    plan->addWidget(LabelPlanC);
    plan->addWidget(ComboC, 1);
    courbes->addLayout(plan, 0, 0);
    courbes->addWidget(TableauGamma, 1, 0);
    // The sketch spans two rows, beside both the plane's combo and the grid.
    courbes->addWidget(ZoneDessin, 0, 1, 2, 1);
    auto* copie = new QHBoxLayout;
    copie->addWidget(ButtonCopierVers);
    copie->addWidget(ComboCopier, 1);
    courbes->addLayout(copie, 2, 0, 1, 2);

    for (auto [groupe, boutons] : {std::pair{GroupBoxPartieDirecte, m_Directes}, std::pair{GroupBoxPartieIndirecte, m_Indirectes}}) {
        auto* g = new QGridLayout(groupe);
        // The first kind of the group: row i pairs the button of kind premier + i with the flux
        // edit of the same kind, so row 1 of the indirect box holds kind 4.
        const int premier = groupe == GroupBoxPartieDirecte ? 0 : 3;
        for (int i = 0; i < 3; ++i) {
            g->addWidget(boutons->button(premier + i), i, 0);
            g->addWidget(EditFlux(premier + i), i, 1);
        }
    }
    auto* interpolation = new QGridLayout(GroupBoxInterpolation);
    interpolation->addWidget(GroupBoxPartieDirecte, 0, 0);
    interpolation->addWidget(GroupBoxPartieIndirecte, 0, 1);
    interpolation->addWidget(ButtonCalculFlux, 1, 0);
    interpolation->addWidget(ButtonCalculInverse, 1, 1);

    auto* liste = new QVBoxLayout(GroupBoxListeVolumes);
    liste->addWidget(ListeVolumePhotometrique, 1);
    liste->addWidget(ButtonNouveau);

    auto* milieu = new QVBoxLayout;
    milieu->addWidget(GroupBoxCourbesPhotometriques);
    milieu->addWidget(GroupBoxInterpolation);

    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addLayout(milieu);
    haut->addWidget(GroupBoxListeVolumes, 1);

    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut, 1);
    tout->addLayout(boutons);
}

// --- Show

void TDefinitionVolumePhotometrique::FormShow() {
    SetHelpContext(kAideDefinitionVolumePhotometrique);
    // Loaded results are browsed, never changed.
    ButtonOK->setEnabled(!m_Hote.ResultatsEnMemoire());
    // The side list is filled in every mode, before a volume is chosen.
    ListerCourbes();

    const CProjet* projet = m_Hote.Projet();
    {
        // The list is built in silence, and ComboNumeroChange is called once by hand when it is
        // complete.
        const QSignalBlocker bloque(ComboNumero);
        ComboNumero->clear();
        // In the choice mode the new volume takes entry 0 and the project's volumes follow, so
        // volume i stands at entry i + 1. IndiceVolume takes that shift back.
        if (IndiceEdition < 0) ComboNumero->addItem(VersQ(Texte("LIB_Nouveau")));
        if (IndiceEdition == kChoix && projet)
            for (int i = 0; i < projet->GetNbVolumesPhotometriques(); ++i)
                ComboNumero->addItem(QString::number(projet->GetVolumePhotometrique(i)->GetNumero()));
        if (IndiceEdition >= 0) {
            // An index that gives no volume still gets one entry, an empty one, so the combo has
            // something to select.
            const CVolumePhotometrique* v = projet ? projet->GetVolumePhotometrique(IndiceEdition) : nullptr;
            ComboNumero->addItem(v ? QString::number(v->GetNumero()) : QString());
        }
        ComboNumero->setCurrentIndex(0);
    }
    ComboNumeroChange();
    // The choice of a volume has drawn its sketch; a new one starts from an empty picture.
    if (IndiceVolume() < 0) EffacerDessin();
}

int TDefinitionVolumePhotometrique::IndiceVolume() const {
    // In the choice mode entry 0 gives -1, a new volume, and entry 3 gives volume 2. In the other
    // modes the combo has a single entry and IndiceEdition is already the answer.
    return IndiceEdition == kChoix ? ComboNumero->currentIndex() - 1 : IndiceEdition;
}

// --- Volume chosen

void TDefinitionVolumePhotometrique::ComboNumeroChange() {
    // A negative index, no project or an index without a volume all lead to the blank volume.
    const int indice = IndiceVolume();
    const CProjet* projet = m_Hote.Projet();
    const CVolumePhotometrique* volume = indice >= 0 && projet ? projet->GetVolumePhotometrique(indice) : nullptr;
    if (!volume) {
        // A new volume: one C plane of three gamma rows until "Appliquer" sizes it.
        m_TableauTravail = std::make_unique<CTableau3dim>(1, 3, 1);
        ViderTableau(*m_TableauTravail);
        EditNom->clear();
        // These ranges call for 5 planes of 3 rows, while the table just made has 1 plane.
        // VerifierSaisie therefore refuses the volume until "Appliquer" has brought the two
        // together.
        EditDebutC->setText(QStringLiteral("0"));
        EditFinC->setText(QStringLiteral("360"));
        EditPasC->setText(QStringLiteral("90"));
        EditDebutGamma->setText(QStringLiteral("0"));
        EditFinGamma->setText(QStringLiteral("180"));
        EditPasGamma->setText(QStringLiteral("90"));
        // Leaves both groups without a checked button. ButtonOKClick refuses that state, and
        // "Appliquer" sets a first choice.
        ChoisirTypes(-1, -1);
        EffacerFlux();
        // The rows must exist before RemplirIntensites, which runs over the grid's row count.
        RemplirAnglesGamma(0, 90);
        IndicePlanC = 0;
        RemplirIntensites(IndicePlanC);
        return;
    }
    EditNom->setText(VersQ(volume->GetNomVolume()));
    ChoisirTypes(volume->GetInterpolationDirecte(), volume->GetInterpolationIndirecte());
    MontrerSolide(volume->GetSolide());
    ButtonCalculFluxClick();
}

// Replaces all that is shown with the solid. The table is copied before the lists are filled,
// since these take their number of planes and rows from its dimensions, and being a copy it can be
// edited without touching the solid. Cells typed before the call are dropped, not stored.
void TDefinitionVolumePhotometrique::MontrerSolide(const CSolidePhotometrique& solide) {
    const std::pair<QLineEdit*, double> plages[] = {
        {EditDebutC, solide.DebutC},         {EditFinC, solide.FinC},         {EditPasC, solide.PasC},
        {EditDebutGamma, solide.DebutGamma}, {EditFinGamma, solide.FinGamma}, {EditPasGamma, solide.PasGamma},
    };
    for (const auto& [edit, valeur] : plages) edit->setText(VersQ(FloatToStr(valeur)));
    *m_TableauTravail = solide.Tableau;
    RemplirComboC(solide.DebutC, solide.PasC);
    RemplirAnglesGamma(solide.DebutGamma, solide.PasGamma);
    // Set directly rather than through ComboCChange, which would first store the grid's blank
    // cells over a plane of the new table.
    IndicePlanC = 0;
    RemplirIntensites(IndicePlanC);
    // Comes after RemplirComboC, because it copies that list without its current entry.
    RemplirComboCopier();
    DessinerCourbe();
}

// --- Grid

void TDefinitionVolumePhotometrique::RemplirAnglesGamma(double debut, double pas) {
    // Each cell made here would otherwise set off the itemChanged handler.
    const QSignalBlocker bloque(TableauGamma);
    // The number of rows comes from the table, not from the edits, which may hold a range not yet
    // applied.
    const int lignes = static_cast<int>(m_TableauTravail->GetDim2());
    TableauGamma->clearContents();
    TableauGamma->setRowCount(lignes);
    for (int j = 0; j < lignes; ++j) {
        // Each angle is worked out from the start, so no rounding error builds up from row to row:
        // with 0 and 90, row 2 shows 180.
        auto* angle = new QTableWidgetItem(VersQ(FloatToStr(debut + j * pas)));
        angle->setFlags(Qt::ItemIsEnabled);   // the fixed column
        // The table takes ownership of the items and deletes those they replace.
        TableauGamma->setItem(j, 0, angle);
        TableauGamma->setItem(j, 1, new QTableWidgetItem);
    }
}

void TDefinitionVolumePhotometrique::EcrireIntensite(int ligne, double valeur) {
    const QSignalBlocker bloque(TableauGamma);
    auto* cellule = new QTableWidgetItem;
    // A value not entered leaves an empty cell without its two roles, and LireIntensite turns that
    // back into kNonSaisi, so the mark survives the trip through the grid.
    if (valeur != kNonSaisi) {
        const QString texte = VersQ(FloatToStrF(valeur, ffFixed, 4, 2));
        cellule->setText(texte);
        cellule->setData(kRoleValeur, valeur);
        cellule->setData(kRoleTexte, texte);
    }
    TableauGamma->setItem(ligne, 1, cellule);
}

double TDefinitionVolumePhotometrique::LireIntensite(int ligne) const {
    const QTableWidgetItem* cellule = TableauGamma->item(ligne, 1);
    if (!cellule || cellule->text().isEmpty()) return kNonSaisi;
    // A cell left as it was shown keeps the value behind it, not its four rounded digits.
    if (cellule->data(kRoleValeur).isValid() && cellule->data(kRoleTexte).toString() == cellule->text())
        return cellule->data(kRoleValeur).toDouble();
    // Text typed by the user is parsed here. What is not a number, or not a value the table
    // admits, counts as not entered, so VerifierSaisie stops the save instead of a wrong value
    // being kept.
    double valeur = 0;
    if (!TryStrToFloat(DepuisQ(cellule->text()), valeur) || !CTableau3dim::ValeurAdmise(valeur)) return kNonSaisi;
    return valeur;
}

// The grid must already have one row for each gamma angle of the table; RemplirAnglesGamma sees to
// that.
void TDefinitionVolumePhotometrique::RemplirIntensites(int plan) {
    for (int j = 0; j < TableauGamma->rowCount(); ++j)
        EcrireIntensite(j, m_TableauTravail->GetValeur(static_cast<std::uint32_t>(plan), static_cast<std::uint32_t>(j), 0));
}

// The reverse of RemplirIntensites. Every row is written, so a cell the user has emptied puts
// kNonSaisi back into the table. The plane must be one the table has.
void TDefinitionVolumePhotometrique::StockerColonne(int plan) {
    for (int j = 0; j < TableauGamma->rowCount(); ++j)
        m_TableauTravail->SetValeur(static_cast<std::uint32_t>(plan), static_cast<std::uint32_t>(j), 0, LireIntensite(j));
}

void TDefinitionVolumePhotometrique::RemplirComboC(double debut, double pas) {
    const QSignalBlocker bloque(ComboC);
    ComboC->clear();
    // One entry for each plane of the table: 5 planes from 0 by 90 give 0, 90, 180, 270 and 360.
    for (std::uint32_t i = 0; i < m_TableauTravail->GetDim1(); ++i) ComboC->addItem(VersQ(FloatToStr(debut + i * pas)));
    ComboC->setCurrentIndex(0);
}

void TDefinitionVolumePhotometrique::RemplirComboCopier() {
    const QSignalBlocker bloque(ComboCopier);
    ComboCopier->clear();
    // The plane shown is no target for its own copy. Leaving it out moves the entries after it
    // down by one, which ButtonCopierVersClick makes up for. With a single plane the list is empty
    // and its index stays at -1.
    for (int i = 0; i < ComboC->count(); ++i)
        if (i != ComboC->currentIndex()) ComboCopier->addItem(ComboC->itemText(i));
    ComboCopier->setCurrentIndex(0);
}

void TDefinitionVolumePhotometrique::ComboCChange() {
    // The combo already shows the new plane while IndicePlanC still names the old one, whose cells
    // must be stored now: RemplirIntensites is about to replace them.
    if (IndicePlanC != -1) StockerColonne(IndicePlanC);
    IndicePlanC = ComboC->currentIndex();
    RemplirIntensites(IndicePlanC);
    const QTableWidgetItem* premiere = TableauGamma->item(0, 1);
    // The curve is redrawn only if the plane's first value has been entered.
    if (premiere && !premiere->text().isEmpty()) DessinerCourbe();
    // The plane shown has changed, so the list of targets has to leave out another one.
    RemplirComboCopier();
}

void TDefinitionVolumePhotometrique::ButtonCopierVersClick() {
    // With 5 planes and plane 2 shown, the list holds planes 0, 1, 3 and 4: entry 1 is plane 1,
    // but entry 2 is plane 3. An empty list gives -1 and nothing is copied.
    const int choisi = ComboCopier->currentIndex();
    if (choisi < 0) return;
    // The list skips the plane shown.
    const int cible = choisi >= ComboC->currentIndex() ? choisi + 1 : choisi;
    // The cells are written to the target as they stand on screen, with edits not yet stored for
    // the plane shown. That plane itself is stored when another is chosen or on OK.
    StockerColonne(cible);
    // Moves to the next target, so that repeated clicks fill one plane after another. The list has
    // one entry less than ComboC: with 5 planes the last is 3, after which the choice goes back to
    // 0.
    const int suivant = choisi >= ComboC->count() - 2 ? 0 : choisi + 1;
    ComboCopier->setCurrentIndex(suivant);
}

// --- Ranges

bool TDefinitionVolumePhotometrique::LirePlages(double plages[6]) const {
    // The order counts: the callers take items 0 to 2 as the C range and 3 to 5 as the gamma
    // range, each as start, end, step. On a failure the items from the faulty one on are left
    // unset.
    const QLineEdit* edits[] = {EditDebutC, EditFinC, EditPasC, EditDebutGamma, EditFinGamma, EditPasGamma};
    for (int i = 0; i < 6; ++i)
        if (!TryStrToFloat(TexteDe(edits[i]), plages[i])) return false;
    return true;
}

void TDefinitionVolumePhotometrique::ButtonAppliquerClick() {
    EffacerDessin();
    double plages[6];
    if (!LirePlages(plages)) {
        Erreur("MSG_ERR_332");
        return;
    }
    // The gamma range is looked at only if the C range passes, so one click never gives two
    // refusals.
    const int nbC = CompteAppliquer(plages, kClesC);
    if (nbC == 0) return;
    const int nbGamma = CompteAppliquer(plages + 3, kClesGamma);
    if (nbGamma == 0) return;

    // Only a change in the number of nodes costs the intensities. Going from 0 to 360 by 90 to 0
    // to 180 by 45 keeps 5 planes: the values stay where they are and only their angles change.
    if (m_TableauTravail->GetDim1() != static_cast<std::uint32_t>(nbC) ||
        m_TableauTravail->GetDim2() != static_cast<std::uint32_t>(nbGamma)) {
        if (Message(Texte("MSG_QUES_030"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_OKCANCEL) != IDOK)
            return;
        // The table is emptied after the resize, as the old values would no longer stand at the
        // angles they were entered for.
        m_TableauTravail->Redimensionner(nbC, nbGamma, 1);
        ViderTableau(*m_TableauTravail);
    }
    // Both lists are rebuilt after the resize because they read the table's dimensions. The
    // rebuilt grid is blank at this point.
    RemplirAnglesGamma(plages[3], plages[5]);
    RemplirComboC(plages[0], plages[2]);
    IndicePlanC = -1;   // nothing to store: the grid is refilled from the table
    // With IndicePlanC at -1 this only loads the first plane. With the old index it would store
    // the blank grid in the table, perhaps in a plane that no longer exists.
    ComboCChange();
    // Applying ranges puts both parts back to the linear kind, even when the size has not changed,
    // and the fluxes shown are cleared with them.
    ChoisirTypes(0, 3);
    EffacerFlux();
}

// --- Kinds

QRadioButton* TDefinitionVolumePhotometrique::Radio(int type) const {
    // The kinds 0 to 2 are ids of the direct group and 3 to 5 of the indirect one; an id that
    // neither group has gives null.
    return qobject_cast<QRadioButton*>(type < 3 ? m_Directes->button(type) : m_Indirectes->button(type));
}

QLineEdit* TDefinitionVolumePhotometrique::EditFlux(int type) const {
    // The place in this array is the interpolation kind, so the order must match the ids given to
    // the radio buttons, and type must lie between 0 and 5.
    QLineEdit* const edits[] = {EditLineaireD, EditCosinusD, EditAxialeD, EditLineaireI, EditCosinusI, EditAxialeI};
    return edits[type];
}

// Gives -1 when no button is checked, which is the case ButtonOKClick tests for.
int TDefinitionVolumePhotometrique::TypeDirect() const { return m_Directes->checkedId(); }
int TDefinitionVolumePhotometrique::TypeIndirect() const { return m_Indirectes->checkedId(); }

void TDefinitionVolumePhotometrique::ChoisirTypes(int direct, int indirect) {
    for (QButtonGroup* groupe : {m_Directes, m_Indirectes}) {
        // An exclusive group keeps one button checked: none is chosen only through this.
        groupe->setExclusive(false);
        for (QAbstractButton* bouton : groupe->buttons()) bouton->setChecked(false);
        groupe->setExclusive(true);
    }
    // A kind outside its group's range, such as the -1 given for a new volume, leaves that group
    // with nothing checked.
    if (direct >= 0 && direct <= 2) Radio(direct)->setChecked(true);
    if (indirect >= 3 && indirect <= 5) Radio(indirect)->setChecked(true);
}

void TDefinitionVolumePhotometrique::EffacerFlux() {
    for (int type = 0; type < 6; ++type) EditFlux(type)->clear();
}

// --- Checks and OK

int TDefinitionVolumePhotometrique::VerifierSaisie() {
    // Works on the edits and the stored table, so the plane on screen must have been stored first.
    // The tests form a chain whose order matters: p is read only once LirePlages has succeeded,
    // and just the first fault is reported.
    const std::string nom = TexteDe(EditNom);
    double p[6];
    const char* refus = nullptr;
    if (nom.empty()) refus = "MSG_ERR_373";
    // The project file keeps the name between tabs, on one line.
    else if (nom.find_first_of("\t\r\n") != std::string::npos) refus = "MSG_LIBELLE_REFUSE";
    else if (!LirePlages(p)) refus = "MSG_ERR_374";
    // The node counts follow from the angles: one the files cannot keep would change the shape
    // of the volume saved, or keep the project from opening again.
    else if (!std::all_of(p, p + 6, AngleConservable)) refus = "MSG_ANGLE_PHOTOMETRIQUE_REFUSE";
    else if (!std::all_of(p, p + 6, [](double v) { return DansIntervalle(v, 360); })) refus = "MSG_ERR_375";
    else if (p[0] > p[1] || p[3] > p[4]) refus = "MSG_ERR_376";
    if (refus) {
        Erreur(refus);
        return -1;
    }
    // By now the ends are in order and no step is negative, as CompterNoeuds requires. The counts
    // are then held against the table: a C step changed from 90 to 45 without "Appliquer" asks for
    // 9 planes where the table has 5, and MSG_ERR_381 follows.
    const int nbC = CompterNoeuds(p[0], p[1], p[2]);
    const int nbGamma = CompterNoeuds(p[3], p[4], p[5]);
    if (nbC == kPasNulBornesEcartees) refus = "MSG_ERR_377";
    else if (nbC == kCompteNonEntier) refus = "MSG_ERR_378";
    else if (nbGamma == kPasNulBornesEcartees) refus = "MSG_ERR_379";
    else if (nbGamma == kCompteNonEntier) refus = "MSG_ERR_380";
    else if (m_TableauTravail->GetDim1() != static_cast<std::uint32_t>(nbC) ||
             m_TableauTravail->GetDim2() != static_cast<std::uint32_t>(nbGamma))
        refus = "MSG_ERR_381";
    else
        for (std::size_t i = 0; i < m_TableauTravail->GetTaille() && !refus; ++i)
            if (m_TableauTravail->GetValeur(i) == kNonSaisi) refus = "MSG_ERR_382";
    if (refus) {
        Erreur(refus);
        return -1;
    }
    return 1;
}

void TDefinitionVolumePhotometrique::LireVolume(CVolumePhotometrique& v) const {
    // The result of LirePlages is not tested: ButtonOKClick calls this only after VerifierSaisie
    // has accepted the same fields.
    double p[6] = {};
    LirePlages(p);
    v.SetNomVolume(TexteDe(EditNom));
    v.SetDebutC(p[0]);
    v.SetFinC(p[1]);
    v.SetPasC(p[2]);
    v.SetDebutGamma(p[3]);
    v.SetFinGamma(p[4]);
    v.SetPasGamma(p[5]);
    // With no button checked the kind is -1, which would become 255 in a byte. The lower bound
    // gives the linear kind of each part instead, 0 or 3.
    v.SetInterpolationDirecte(static_cast<std::uint8_t>(std::max(TypeDirect(), 0)));
    v.SetInterpolationIndirecte(static_cast<std::uint8_t>(std::max(TypeIndirect(), 3)));
    // The values are copied, so the volume shares nothing with the window's working table.
    v.GetTableau() = *m_TableauTravail;
}

// Decides whether OK has anything to write. The angles are compared with a tolerance because they
// have been through text in the edits, the intensities exactly because an untouched cell gives
// back its stored value.
bool TDefinitionVolumePhotometrique::VolumeModifie(const CVolumePhotometrique& v) const {
    double p[6] = {};
    LirePlages(p);
    const double stockees[6] = {v.GetDebutC(), v.GetFinC(), v.GetPasC(), v.GetDebutGamma(), v.GetFinGamma(), v.GetPasGamma()};
    for (int i = 0; i < 6; ++i)
        if (!EgaliteReels(p[i], stockees[i], kToleranceValeurs)) return true;
    if (TexteDe(EditNom) != v.GetNomVolume() || TypeDirect() != v.GetInterpolationDirecte() ||
        TypeIndirect() != v.GetInterpolationIndirecte())
        return true;
    const CTableau3dim& tableau = v.GetTableau();
    // The sizes are compared first, since the loop below uses one index for both tables.
    if (tableau.GetTaille() != m_TableauTravail->GetTaille()) return true;
    for (std::size_t i = 0; i < tableau.GetTaille(); ++i)
        if (tableau.GetValeur(i) != m_TableauTravail->GetValeur(i)) return true;
    return false;
}

void TDefinitionVolumePhotometrique::ButtonOKClick() {
    // The two kinds are tested here because VerifierSaisie does not look at them. Setting the
    // modal result to mrNone keeps the window open after a refusal.
    const char* refus = TypeDirect() < 0 ? "MSG_ERR_369" : TypeIndirect() < 0 ? "MSG_ERR_370" : nullptr;
    if (refus) {
        Erreur(refus);
        SetModalResult(mrNone);
        return;
    }
    // The last edits are still only in the grid. Without this step they would be neither checked
    // nor saved. An index of -1 means that no plane is on screen to store.
    if (IndicePlanC >= 0) StockerColonne(IndicePlanC);
    if (VerifierSaisie() != 1) {
        SetModalResult(mrNone);
        return;
    }
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    const int indice = IndiceVolume();
    // A new volume is built apart from the project and handed over complete. Its number follows
    // the count, so with 3 volumes it gets 4.
    if (indice < 0) {
        auto volume = std::make_unique<CVolumePhotometrique>();
        volume->SetNumero(projet->GetNbVolumesPhotometriques() + 1);
        LireVolume(*volume);
        // Ownership passes to the project here, so volume must not be used afterwards. If the
        // addition fails, the window stays open with the fields as they are.
        if (projet->AjouterVolumePhotometrique(std::move(volume)) != 1) {
            Erreur("MSG_ERR_371");
            SetModalResult(mrNone);
        }
        return;
    }
    CVolumePhotometrique* volume = projet->GetVolumePhotometrique(indice);
    // With nothing changed there is no question, and the project is not marked as modified.
    if (!volume || !VolumeModifie(*volume)) return;
    // Declining leaves the volume as it was, but does not reset the modal result as the refusals
    // above do.
    if (!Question("MSG_QUES_031", "MSG_CONFIRMATION")) return;
    // The volume is overwritten in place, so the project has to be told by hand that it has
    // changed.
    LireVolume(*volume);
    projet->SetModifie(true);
}
