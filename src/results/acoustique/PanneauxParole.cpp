/*
 * Runs the speech panels shared by the indicator windows: it fills them from the noise database
 * and the calculation's result files, follows the user's edits and hands the checked values on.
 * The constructor creates and connects the controls, the layout pieces place them, then
 * PreparerAffichage and RemplirPanneaux load them. A change in a field goes through its handler,
 * which mends the total, the label or the Tr source and calls Rafraichir. Values leave the fields
 * by VerifierSaisie, then LirePanneaux, which stores them in BruitDeParole, BruitDeFond and
 * TempsReverberation. EnRemplissage, raised during a fill, tells the handlers that the program is
 * writing and not the user.
 */
#include "results/acoustique/PanneauxParole.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "calculation/LectureResultats.h"
#include "calculation/NomsCalcul.h"
#include "core/Appli.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "core/TailleGrille.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/FichierTexte.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CDefilementSaisies.h"
#include "results/CHoteResultats.h"
#include "results/RapportEnLigne.h"
#include "results/acoustique/GraphiqueIndicateur.h"
#include "results/acoustique/TResultatTableauAcoustique.h"

namespace {

// The index here is the band index used throughout: the arrays of edits, the spectra and the times
// follow this order. The text also ends the names of the controls, so band 2 gives EditTr500 and
// the label "500 Hz :".
constexpr const char* kFrequences[kNbBandesParole] = {"125", "250", "500", "1000", "2000", "4000", "8000"};
// The message of a field that is not a number, per band.
constexpr const char* kErreursBandes[kNbBandesParole] = {"MSG_ERR_196", "MSG_ERR_197", "MSG_ERR_198", "MSG_ERR_199",
                                                         "MSG_ERR_200", "MSG_ERR_201", "MSG_ERR_202"};

// RemplirPanneaux reads this file and ButtonAjouterBaseClick writes it, so both must name it
// through here.
std::string CheminParoles() { return RepertoireRacine() + "/data/acoustique/bdd_bdp.txt"; }
std::string CheminFonds() { return RepertoireRacine() + "/data/acoustique/bdd_bdf.txt"; }

std::string TexteDe(const QLineEdit* champ) { return DepuisQ(champ->text()); }

bool LireNombre(const QLineEdit* champ, double& valeur) { return TryStrToFloat(TexteDe(champ), valeur); }

// The real in the form of a level or time read from a spectrum or a file.
QString General(double valeur) { return VersQ(FloatToStr(valeur)); }

// Sets a flag for the life of the object and puts back what it was.
class CRemplissage {
public:
    // Keeps the former value instead of assuming false, because fills nest: RemplirPanneaux raises
    // the flag, then CocherTr leads to RadioButtonTrClick, which raises it again. The end of the
    // inner fill must leave it true for the outer one.
    explicit CRemplissage(bool& drapeau) : m_Drapeau(drapeau), m_Avant(drapeau) { m_Drapeau = true; }
    ~CRemplissage() { m_Drapeau = m_Avant; }
    CRemplissage(const CRemplissage&) = delete;
    CRemplissage& operator=(const CRemplissage&) = delete;

private:
    bool& m_Drapeau;
    bool m_Avant;
};

}  // namespace

// Creates and connects the controls but lays none of them out; a window places what it shows by
// calling the layout pieces further down. The speech controls exist in each kind of window, the
// others depend on AvecAmbiance().
TFenetreParole::TFenetreParole(GenreFenetreParole genre, QWidget* parent)
    : TFormHalvane(parent), m_Genre(genre) {
    BruitDeParole = std::make_unique<CBruitDeParole>();
    if (AvecAmbiance()) BruitDeFond = std::make_unique<CBruitDeFond>(kNbBandesParole);
    const bool d2s = m_Genre == GenreFenetreParole::D2S;

    // Case line, table button, report group, close button and message line.
    LabelNoSource = CreerLabel(this, "LabelNoSource", "Source N° : ");
    ComboSource = Nommer(new QComboBox(this), "ComboSource");
    LabelNoSource->setBuddy(ComboSource);
    LabelLibelle = CreerLabel(this, "LabelLibelle", "Libellé : ");
    EditLabel = CreerEdit(this, "EditLabel");
    EditLabel->setReadOnly(true);
    LabelLibelle->setBuddy(EditLabel);
    ButtonTableau = CreerBouton(this, "ButtonTableau", "Tableau Résultats");
    GroupBoxRapport = CreerGroupe(this, "GroupBoxRapport", "Rapport");
    LabelCommentaires = CreerLabel(GroupBoxRapport, "LabelCommentaires", "Commentaires :");
    MemoCommentaires = Nommer(new QPlainTextEdit(GroupBoxRapport), "MemoCommentaires");
    ButtonAjouterDansRapport = CreerBouton(GroupBoxRapport, "ButtonAjouterDansRapport", "Ajouter dans rapport");
    MarquerFinDeTache(ButtonAjouterDansRapport);
    ButtonFermer = CreerBouton(this, "ButtonFermer", "Fermer");
    LierBouton(ButtonFermer, mrCancel);
    SetBoutonAnnuler(ButtonFermer);
    StaticTextMessage = Nommer(new QLabel(this), "StaticTextMessage");
    StaticTextMessage->setWordWrap(true);
    StaticTextMessage->setStyleSheet("QLabel { color: rgb(255, 0, 0); font-weight: bold; }");

    // Speech panel.
    LabelBruitDeParole = CreerLabel(this, "LabelBruitDeParole",
                                    m_Genre == GenreFenetreParole::STI ? "Spectre de parole :" : "Bruit de parole :");
    EditBruitDeParole = CreerEdit(this, "EditBruitDeParole");
    // What the database file can hold, so that adding refuses only a label already there.
    EditBruitDeParole->setMaxLength(static_cast<int>(CBdd::kLongueurMaxLibelleBruit));
    LabelBruitDeParole->setBuddy(EditBruitDeParole);
    GroupBoxBruitDeParole = CreerGroupe(this, d2s ? "GroupBoxNiveauxLp" : "GroupBoxBruitDeParole", "Niveaux Lp (dB)");
    // The names differ by window: the 500 Hz field is EditNiveau500 in the D2S window and
    // EditBpNiveau500 elsewhere.
    const std::string prefixeParole = d2s ? "EditNiveau" : "EditBpNiveau";
    for (int b = 0; b < kNbBandesParole; ++b) {
        EditsNiveauParole[b] = CreerEdit(GroupBoxBruitDeParole, (prefixeParole + kFrequences[b]).c_str());
        // textChanged fires for setText as well as for typing, so NiveauChange also runs for the
        // fields a fill alters. That keeps the total in step, and EnRemplissage lets the handler
        // tell the two cases apart.
        connect(EditsNiveauParole[b], &QLineEdit::textChanged, this, [this] { NiveauChange(false); });
    }
    EditNiveauGlobalParole = CreerEdit(GroupBoxBruitDeParole, (prefixeParole + "Global").c_str());
    ListeBruitsDeParole = Nommer(new QListWidget(this), "ListeBruitsDeParole");
    ListeBruitsDeParole->setSelectionMode(QAbstractItemView::SingleSelection);
    TenirListeAuPlusLong(*ListeBruitsDeParole);   // its longest line whole
    // Both signals answer the user's own action on an item. Selecting a row from code does not
    // load its spectrum into the fields.
    connect(ListeBruitsDeParole, &QListWidget::itemClicked, this, [this] { ListeBruitsDeParoleClick(); });
    connect(ListeBruitsDeParole, &QListWidget::itemActivated, this, [this] { ListeBruitsDeParoleKeyPress(); });
    ButtonAjouterBase = CreerBouton(this, "ButtonAjouterBase", "Ajouter à la base");
    ButtonAjouterBase->setToolTip(QString::fromUtf8("Enregistre le bruit de parole dans la base de données"));
    connect(ButtonAjouterBase, &QPushButton::clicked, this, [this] { ButtonAjouterBaseClick(); });
    for (QLineEdit* edit : EditsNiveauParole) SaisieReelle(edit);
    SaisieReelle(EditNiveauGlobalParole);
    EditNiveauGlobalParole->setReadOnly(true);
    // The controls created below do not exist in a window without ambience, so a method that
    // touches them must test AvecAmbiance() first, or be called only from windows that have it.
    if (!AvecAmbiance()) return;

    // Ambient panel.
    LabelBruitAmbiant = CreerLabel(this, "LabelBruitAmbiant",
                                   m_Genre == GenreFenetreParole::STI ? "Spectre de bruit ambiant :" : "Bruit ambiant :");
    ComboBoxBruitAmbiant = Nommer(new QComboBox(this), "ComboBoxBruitAmbiant");
    ComboBoxBruitAmbiant->setEditable(true);
    // Enter on a typed label must not add an item: an item's index serves as the index of the
    // noise in the database, and an extra item would have no noise behind it.
    ComboBoxBruitAmbiant->setInsertPolicy(QComboBox::NoInsert);
    // Its size hint follows the labels it holds.
    ComboBoxBruitAmbiant->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LabelBruitAmbiant->setBuddy(ComboBoxBruitAmbiant);
    connect(ComboBoxBruitAmbiant, &QComboBox::activated, this, [this] { ComboBoxBruitAmbiantChange(); });
    GroupBoxBruitAmbiant = CreerGroupe(this, "GroupBoxBruitAmbiant", "Niveaux Lp (dB)");
    for (int b = 0; b < kNbBandesParole; ++b) {
        EditsNiveauAmbiant[b] = CreerEdit(GroupBoxBruitAmbiant, (std::string("EditBaNiveau") + kFrequences[b]).c_str());
        SaisieReelle(EditsNiveauAmbiant[b]);
        connect(EditsNiveauAmbiant[b], &QLineEdit::textChanged, this, [this] { NiveauChange(true); });
    }
    EditBaNiveauGlobal = CreerEdit(GroupBoxBruitAmbiant, "EditBaNiveauGlobal");
    EditBaNiveauGlobal->setReadOnly(true);
    SaisieReelle(EditBaNiveauGlobal);

    // Reverberation times and their source. The four buttons are exclusive, but a typed time
    // leaves none checked.
    GroupBoxTempsReverberation = CreerGroupe(this, "GroupBoxTempsReverberation", "Temps de réverbération (s) ");
    for (int b = 0; b < kNbBandesParole; ++b) {
        EditsTr[b] = CreerEdit(GroupBoxTempsReverberation, (std::string("EditTr") + kFrequences[b]).c_str());
        SaisieReelle(EditsTr[b]);
        connect(EditsTr[b], &QLineEdit::textChanged, this, [this] { EditTrChange(); });
    }
    RadioButtonTrSabine = CreerControle<QRadioButton>(GroupBoxTempsReverberation, "RadioButtonTrSabine", "Sabine");
    RadioButtonTrEDT = CreerControle<QRadioButton>(GroupBoxTempsReverberation, "RadioButtonTrEDT", "EDT");
    RadioButtonTrEyring = CreerControle<QRadioButton>(GroupBoxTempsReverberation, "RadioButtonTrEyring", "Eyring");
    RadioButtonTrAucun = CreerControle<QRadioButton>(GroupBoxTempsReverberation, "RadioButtonTrAucun", "Aucun");
    m_GroupeTr = new QButtonGroup(this);
    for (QRadioButton* bouton : {RadioButtonTrSabine, RadioButtonTrEDT, RadioButtonTrEyring, RadioButtonTrAucun}) {
        m_GroupeTr->addButton(bouton);
        // Choosing another button toggles two of them. The one that loses its check sends false,
        // which is dropped here so that the times are loaded once, for the new source.
        connect(bouton, &QRadioButton::toggled, this, [this](bool coche) {
            if (coche) RadioButtonTrClick();
        });
    }

    // Talker's sex.
    LabelFacteurRedondance = CreerLabel(this, "LabelFacteurRedondance", "Facteurs de redondance (IEC 60268-16) :");
    RadioButtonHomme = CreerControle<QRadioButton>(this, "RadioButtonHomme", "Homme");
    RadioButtonFemme = CreerControle<QRadioButton>(this, "RadioButtonFemme", "Femme");
    m_GroupeSexe = new QButtonGroup(this);
    m_GroupeSexe->addButton(RadioButtonHomme);
    m_GroupeSexe->addButton(RadioButtonFemme);
    RadioButtonHomme->setChecked(true);
    // buttonClicked comes from a click and not from setChecked, so the reset to "Homme" in
    // RemplirPanneaux does not run the handler.
    connect(m_GroupeSexe, &QButtonGroup::buttonClicked, this, [this] { RadioButtonHommeFemmeClick(); });
}

TFenetreParole::~TFenetreParole() = default;

// --- Layout pieces

namespace {

// A level or a time as the fields show it, for their width.
const QString kModeleNiveau = QStringLiteral("000,0");

// The seven level edits of a panel, each with its "125 Hz :" label, then the total.
void DisposerNiveaux(QGroupBox* groupe, const std::array<QLineEdit*, kNbBandesParole>& edits, QLineEdit* total) {
    // A widget takes a single layout, so a group may pass through here once. Rows 0 to 6 hold the
    // bands and row 7 the total; with a null total row 7 stays free, and PanneauTr puts its
    // buttons there.
    auto* grille = new QGridLayout(groupe);
    for (QLineEdit* edit : edits) LargeurMiniSaisie(edit, kModeleNiveau);
    if (total) LargeurMiniSaisie(total, kModeleNiveau);
    for (int b = 0; b < kNbBandesParole; ++b) {
        QLabel* label = CreerLabel(groupe, (std::string("LabelFreq") + kFrequences[b]).c_str(),
                                   (std::string(kFrequences[b]) + " Hz :").c_str());
        label->setBuddy(edits[b]);
        grille->addWidget(label, b, 0);
        grille->addWidget(edits[b], b, 1);
    }
    if (!total) return;
    QLabel* label = CreerLabel(groupe, "LabelNiveauGlobal", "Global (dBA) :");
    label->setBuddy(total);
    grille->addWidget(label, kNbBandesParole, 0);
    grille->addWidget(total, kNbBandesParole, 1);
}

}  // namespace

QHBoxLayout* TFenetreParole::LigneCas() {
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(LabelNoSource);
    ligne->addWidget(ComboSource);
    ligne->addWidget(LabelLibelle);
    ligne->addWidget(EditLabel, 1);
    ligne->addWidget(ButtonTableau);
    return ligne;
}

QCustomPlot* TFenetreParole::GraphiqueDistance(QGroupBox* groupe, const char* nom) {
    auto* graphique = Nommer(new QCustomPlot(groupe), nom);
    ConfigurerGraphiqueDistance(*graphique);
    graphique->yAxis->setLabel(QStringLiteral("Niveau (dB)"));
    graphique->xAxis->setLabel(QString::fromUtf8("Distance à la source (m. - échelle log)"));
    auto* disposition = new QVBoxLayout(groupe);
    disposition->addWidget(graphique);
    return graphique;
}

QHBoxLayout* TFenetreParole::LignePanneaux() {
    auto* ligne = new QHBoxLayout;
    // The speech panel gets the larger share since it holds a list beside its levels. The two
    // other panels use controls that exist only with ambience, so this row is for those windows.
    ligne->addWidget(PanneauParole(), 3);
    ligne->addWidget(PanneauAmbiant(), 2);
    ligne->addWidget(PanneauTr(), 2);
    return ligne;
}

QWidget* TFenetreParole::PanneauParole() {
    auto* panneau = new QWidget(this);
    DisposerNiveaux(GroupBoxBruitDeParole, EditsNiveauParole, EditNiveauGlobalParole);
    auto* libelle = new QHBoxLayout;
    libelle->addWidget(LabelBruitDeParole);
    libelle->addWidget(EditBruitDeParole, 1);
    auto* gauche = new QVBoxLayout;
    gauche->addLayout(libelle);
    gauche->addWidget(GroupBoxBruitDeParole);
    auto* droite = new QVBoxLayout;
    droite->addWidget(ListeBruitsDeParole, 1);
    droite->addWidget(ButtonAjouterBase);
    auto* ligne = new QHBoxLayout(panneau);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addLayout(gauche);
    // Only the list's side has a stretch factor: extra width goes to the labels of the spectra and
    // not to the level fields.
    ligne->addLayout(droite, 1);
    return panneau;
}

QWidget* TFenetreParole::PanneauAmbiant() {
    auto* panneau = new QWidget(this);
    DisposerNiveaux(GroupBoxBruitAmbiant, EditsNiveauAmbiant, EditBaNiveauGlobal);
    auto* colonne = new QVBoxLayout(panneau);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(LabelBruitAmbiant);
    colonne->addWidget(ComboBoxBruitAmbiant);
    colonne->addWidget(GroupBoxBruitAmbiant);
    return panneau;
}

QWidget* TFenetreParole::PanneauTr() {
    DisposerNiveaux(GroupBoxTempsReverberation, EditsTr, nullptr);
    // The cast holds because DisposerNiveaux has just given this group a QGridLayout; it must stay
    // after that call.
    auto* grille = static_cast<QGridLayout*>(GroupBoxTempsReverberation->layout());
    auto* sources = new QHBoxLayout;
    for (QRadioButton* bouton : {RadioButtonTrSabine, RadioButtonTrEDT, RadioButtonTrEyring, RadioButtonTrAucun})
        sources->addWidget(bouton);
    grille->addLayout(sources, kNbBandesParole, 0, 1, 2);
    return GroupBoxTempsReverberation;
}

QHBoxLayout* TFenetreParole::LigneRapport() {
    // The button at the comment's foot.
    auto* droite = new QVBoxLayout;
    droite->addStretch();
    droite->addWidget(ButtonAjouterDansRapport);
    DisposerRapportEnLigne(*GroupBoxRapport, *LabelCommentaires, *MemoCommentaires, droite);
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(GroupBoxRapport, 1);
    ligne->addWidget(ButtonFermer, 0, Qt::AlignBottom);
    return ligne;
}

CDefilementSaisies* TFenetreParole::PanneauxDefilants(QLayout* panneaux) {
    DefilementPanneaux = new CDefilementSaisies(this, "DefilementPanneaux", panneaux);
    return DefilementPanneaux;
}

QWidget* TFenetreParole::PanneauSexe() {
    auto* panneau = new QWidget(this);
    auto* ligne = new QHBoxLayout(panneau);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addWidget(LabelFacteurRedondance);
    ligne->addWidget(RadioButtonHomme);
    ligne->addWidget(RadioButtonFemme);
    ligne->addStretch();
    return panneau;
}

// --- Show

void TFenetreParole::PreparerAffichage(int contexteAide) {
    SetHelpContext(contexteAide);
    ButtonAjouterBase->setToolTip(VersQ(Texte("HINT_NouveauBruitDeParole")));
    const CHoteResultats* hote = HoteResultats();
    const CDocRtf* rapport = hote ? hote->Rapport() : nullptr;
    const bool ouvert = rapport && rapport->EstOuvert();
    // The comments are emptied only when they can be used; with the report closed, the text stays
    // in the disabled group.
    if (ouvert) MemoCommentaires->clear();
    ButtonAjouterDansRapport->setEnabled(ouvert);
    GroupBoxRapport->setEnabled(ouvert);
    LabelCommentaires->setEnabled(ouvert);

    // Clearing and refilling the list moves its current index several times. With the signals
    // blocked nothing follows these steps, and AfficherLibelleCas sets the label once at the end.
    const QSignalBlocker bloque(ComboSource);
    ComboSource->clear();
    const int nbCas = ProjetCourant ? ProjetCourant->GetNbCalculsDuType() : 0;
    // Cases are numbered from 1 on screen and from 0 in the project: with three cases the list
    // shows 1, 2 and 3, and choosing 3 gives index 2 in CasSelectionne.
    for (int i = 1; i <= nbCas; ++i) ComboSource->addItem(QString::number(i));
    ComboSource->setCurrentIndex(nbCas > 0 ? 0 : -1);
    AfficherLibelleCas();
}

bool TFenetreParole::AfficherLibelleCas() {
    const CTypeCalculAcoustique* cas = CasSelectionne();
    // Without a case the label's field keeps the text it had; the answer tells the caller so.
    if (!cas) return false;
    EditLabel->setText(VersQ(cas->GetLibelle()));
    return true;
}

CTypeCalculAcoustique* TFenetreParole::CasSelectionne() const {
    // The index is checked against the project as it is now, not as it was when the list was
    // filled, so a closed project or a shorter list of cases gives null instead of a wrong index.
    const int indice = ComboSource->currentIndex();
    if (!ProjetCourant || indice < 0 || indice >= ProjetCourant->GetNbCalculsDuType()) return nullptr;
    return ProjetCourant->GetCalculDuType(indice);
}

void TFenetreParole::RemplirPanneaux() {
    // Held for the whole fill. Without it the first level written would pass for a typed one, and
    // NiveauChange would clear the label set just before, since that label is in the list.
    CRemplissage remplissage(EnRemplissage);
    CBdd* bdd = CBdd::Instance();
    // The window works with what was read; the database says which file or line failed.
    if (bdd->LireBruitsDeParole(CheminParoles()) != 1) Message(Texte("MSG_ERR_525") + "\n" + bdd->GetErreur());
    RemplirListeParole();
    if (AvecAmbiance()) RadioButtonHomme->setChecked(true);

    // The D2S window starts from the reference speech, the others from the default one. When the
    // database has none, the label and the seven levels are emptied.
    const CBruitDeParole* defaut =
        m_Genre == GenreFenetreParole::D2S ? bdd->GetBruitDeParoleReference() : bdd->GetBruitDeParoleDefaut();
    EditBruitDeParole->setText(defaut ? VersQ(defaut->GetLibelle()) : QString());
    AfficherNiveaux(EditsNiveauParole, defaut ? defaut->GetNiveaux() : std::vector<double>{});
    if (!AvecAmbiance()) return;

    {
        const QSignalBlocker bloque(ComboBoxBruitAmbiant);
        ComboBoxBruitAmbiant->clear();
        if (bdd->LireBruitsDeFond(CheminFonds()) != 1) Message(Texte("MSG_ERR_524") + "\n" + bdd->GetErreur());
        // The items follow the database's order, and ComboBoxBruitAmbiantChange relies on it to
        // turn the chosen index back into a noise. Sorting the list would break that link.
        for (int i = 0; i < bdd->GetNbBruitsDeFond(); ++i)
            ComboBoxBruitAmbiant->addItem(VersQ(bdd->GetBruitDeFond(i)->GetLibelle()));
        // Any label of the list shows whole, as in the speech label's edit.
        ComboBoxBruitAmbiant->setMinimumWidth(ComboBoxBruitAmbiant->sizeHint().width());
        const CBruitDeFond* premier = bdd->GetBruitDeFond(0);
        AfficherNiveaux(EditsNiveauAmbiant, premier ? premier->GetNiveaux() : std::vector<double>{});
        ComboBoxBruitAmbiant->setCurrentIndex(premier ? 0 : -1);
    }

    // The listing of the current calculation gives the Sabine and Eyring times, the Tr
    // calculation's receiver file the EDT times.
    const CHoteResultats* hote = HoteResultats();
    const std::string base = hote ? hote->GetBaseProjet() : std::string();
    std::string suffixe;
    if (ProjetCourant) SuffixeTypeCalculProjet(*ProjetCourant, suffixe);
    // The name joins the project's base and the suffix of its calculation type. Without a project
    // the suffix stays empty: the base "salle" would give "salle_.res". The EDT file does not
    // depend on the type and would be "salle_tr.sou".
    FichierRes = base + "_" + suffixe + ".res";
    if (!FichierExiste(FichierRes)) {
        RadioButtonTrSabine->setEnabled(false);
        RadioButtonTrEyring->setEnabled(false);
    }
    FichierSou = base + "_tr.sou";
    if (!FichierExiste(FichierSou)) RadioButtonTrEDT->setEnabled(false);
    // EDT comes first when its file exists, Sabine otherwise. RadioButtonTrClick makes the same
    // fallback if the EDT file is there but cannot be used.
    CocherTr(RadioButtonTrEDT->isEnabled() ? RadioButtonTrEDT : RadioButtonTrSabine);
}

void TFenetreParole::RemplirListeParole() {
    const CBdd* bdd = CBdd::Instance();
    const QSignalBlocker bloque(ListeBruitsDeParole);
    ListeBruitsDeParole->clear();
    // The label's edit shows any label of the list whole.
    int largeur = 0;
    // Row i is entry i of the database, which is how AfficherBruitDeParole finds the spectrum of a
    // chosen row.
    for (int i = 0; i < bdd->GetNbBruitsDeParole(); ++i) {
        const QString libelle = VersQ(bdd->GetBruitDeParole(i)->GetLibelle());
        ListeBruitsDeParole->addItem(libelle);
        largeur = std::max(largeur, LargeurSaisie(*EditBruitDeParole, libelle));
    }
    EditBruitDeParole->setMinimumWidth(largeur);
    ListeBruitsDeParole->setCurrentRow(-1);
    ListeBruitsDeParole->clearSelection();
}

void TFenetreParole::AfficherNiveaux(const std::array<QLineEdit*, kNbBandesParole>& edits,
                                     const std::vector<double>& niveaux) {
    // Bands past the end of the vector are emptied: with five levels, the 4000 and 8000 Hz fields
    // go blank. Each text that changes runs NiveauChange, so callers hold a CRemplissage around
    // this call.
    for (int b = 0; b < kNbBandesParole; ++b)
        edits[b]->setText(b < static_cast<int>(niveaux.size()) ? General(niveaux[b]) : QString());
}

// --- Panel handlers

void TFenetreParole::AfficherBruitDeParole() {
    // Reads the selection and not the current row: after RemplirListeParole nothing is selected,
    // and the fields are then left alone.
    const QList<QListWidgetItem*> choisis = ListeBruitsDeParole->selectedItems();
    if (choisis.isEmpty()) return;
    const CBruitDeParole* bruit = CBdd::Instance()->GetBruitDeParole(ListeBruitsDeParole->row(choisis.front()));
    if (!bruit) return;
    {
        // Without the guard the first level written would make NiveauChange clear the label just
        // set. The block ends before Rafraichir, so that the last refresh sees the seven levels in
        // place and the flag back to its former value.
        CRemplissage remplissage(EnRemplissage);
        EditBruitDeParole->setText(VersQ(bruit->GetLibelle()));
        AfficherNiveaux(EditsNiveauParole, bruit->GetNiveaux());
    }
    Rafraichir();
}

void TFenetreParole::NiveauChange(bool ambiant) {
    constexpr Qt::MatchFlags kMemeLibelle = Qt::MatchExactly | Qt::MatchCaseSensitive;
    if (!EnRemplissage) {
        // A typed level: the spectrum no longer is the database entry of its label.
        if (ambiant) {
            // Only a label found in the list is dropped, letter case included. One the user typed
            // for a spectrum of their own matches no item and survives further edits of the
            // levels.
            if (ComboBoxBruitAmbiant->findText(ComboBoxBruitAmbiant->currentText(), kMemeLibelle) >= 0) {
                const QSignalBlocker bloque(ComboBoxBruitAmbiant);
                ComboBoxBruitAmbiant->setCurrentIndex(-1);
                ComboBoxBruitAmbiant->setEditText(QString());
            }
        } else if (!ListeBruitsDeParole->findItems(EditBruitDeParole->text(), kMemeLibelle).isEmpty()) {
            // Same rule for speech: editing the 500 Hz level of a listed spectrum clears its
            // label, while a new name, typed before adding to the database, stays.
            EditBruitDeParole->clear();
        }
    }
    // Done during a fill too: VerifierSaisie refuses a panel whose total is not a number, so the
    // total has to follow each change of level.
    if (ambiant) CalculerTotal(EditsNiveauAmbiant, EditBaNiveauGlobal);
    else CalculerTotal(EditsNiveauParole, EditNiveauGlobalParole);
    Rafraichir();
}

void TFenetreParole::CalculerTotal(const std::array<QLineEdit*, kNbBandesParole>& edits, QLineEdit* total) {
    // All seven bands or nothing: one unreadable level empties the total, so that a figure from
    // the earlier levels never stays beside the new ones.
    double niveaux[kNbBandesParole];
    double global = 0;
    for (int b = 0; b < kNbBandesParole; ++b)
        if (!LireNombre(edits[b], niveaux[b])) {
            total->clear();
            return;
        }
    if (NiveauGlobalDBA(niveaux, global) != 1) {
        total->clear();
        return;
    }
    // Rounded for display: 65.27 dBA shows with one decimal, as 65.3. LirePanneaux does not read
    // the total back, so the rounding goes no further.
    total->setText(VersQ(FormatFloat("0.0", global)));
}

void TFenetreParole::ComboBoxBruitAmbiantChange() {
    const CBruitDeFond* bruit = CBdd::Instance()->GetBruitDeFond(ComboBoxBruitAmbiant->currentIndex());
    if (ComboBoxBruitAmbiant->currentIndex() < 0 || !bruit) return;
    {
        // The guard keeps the chosen label: without it the first level written would count as
        // typed and NiveauChange would clear the combo.
        CRemplissage remplissage(EnRemplissage);
        AfficherNiveaux(EditsNiveauAmbiant, bruit->GetNiveaux());
    }
    Rafraichir();
}

void TFenetreParole::CocherTr(QRadioButton* bouton) {
    // setChecked on a button already checked sends no toggled signal, so the handler is called
    // directly. Either way the times are loaded again, which a second showing needs as the files
    // may have changed.
    if (bouton->isChecked()) RadioButtonTrClick();
    else bouton->setChecked(true);   // its toggle runs the handler
}

void TFenetreParole::DecocherTr() {
    // An exclusive group does not let its checked button be unchecked, so the exclusion is lifted
    // for the loop. It must be restored afterwards, or the next choice would leave two sources
    // checked.
    m_GroupeTr->setExclusive(false);
    for (QAbstractButton* bouton : m_GroupeTr->buttons()) {
        const QSignalBlocker bloque(bouton);
        bouton->setChecked(false);
    }
    m_GroupeTr->setExclusive(true);
}

void TFenetreParole::RadioButtonTrClick() {
    // Loads the times of the checked source. The fields are written only at the end, once seven
    // times are at hand; a branch that cannot get them returns first and leaves the fields as they
    // were.
    std::vector<double> temps;
    QString (*forme)(double) = General;
    if (RadioButtonTrEDT->isChecked()) {
        CSablier sablier;
        if (!ProjetCourant || LireTempsReverberationCalcules(*ProjetCourant, FichierSou, temps) != 1 ||
            temps.size() < kNbBandesParole) {
            // Checking Sabine unchecks EDT and runs this method again through the toggled signal.
            // That inner call does the fill and the refresh, hence the return. It cannot loop,
            // because the Sabine branch never calls CocherTr.
            sablier.Arreter();
            RadioButtonTrEDT->setEnabled(false);
            CocherTr(RadioButtonTrSabine);
            return;
        }
        // The fields are what LirePanneaux reads, so the rounding reaches the indicators as well:
        // a computed time of 1.23456 s is used as 1.235 s.
        forme = [](double valeur) { return VersQ(FloatToStrF(valeur, ffFixed, 15, 3)); };
    } else if (RadioButtonTrSabine->isChecked() || RadioButtonTrEyring->isChecked()) {
        CSablier sablier;
        std::vector<double> eyring, sabine;
        // The Eyring times come before the Sabine ones in the arguments. Both are plain vectors,
        // so swapping them would compile and exchange the two sources.
        if (!ProjetCourant || LireAbsorptionsMoyennes(*ProjetCourant, FichierRes, eyring, sabine) != 1) return;
        temps = RadioButtonTrEyring->isChecked() ? eyring : sabine;
        // A listing without the section leaves the times as they were.
        if (temps.size() < kNbBandesParole) return;
    } else if (RadioButtonTrAucun->isChecked()) {
        // No reverberation is entered as seven zeros, not as empty fields, which VerifierSaisie
        // would have to read as numbers.
        temps.assign(kNbBandesParole, 0.0);
        forme = [](double) { return QString("0"); };
    } else {
        return;
    }
    {
        // Without the guard, EditTrChange would take the first time written for a typed one and
        // uncheck the very source it came from.
        CRemplissage remplissage(EnRemplissage);
        for (int b = 0; b < kNbBandesParole; ++b) EditsTr[b]->setText(forme(temps[b]));
    }
    Rafraichir();
}

void TFenetreParole::EditTrChange() {
    // A typed time no longer belongs to a file or a formula: no source stays checked, and SourceTr
    // then answers 0.
    if (!EnRemplissage) DecocherTr();
    Rafraichir();
}

// --- Checks and reading

int TFenetreParole::VerifierSaisie(std::string& message) const {
    // Answers 1, or -1 with the text of the first fault met. The order is speech, ambient noise,
    // times, then the STI floor, which may rely on the ambient levels having been read as numbers.
    const auto echec = [&message](const char* cle) {
        message = Texte(cle);
        return -1;
    };
    double valeur = 0;
    const auto verifierPanneau = [&](const std::array<QLineEdit*, kNbBandesParole>& edits, const QLineEdit* total) {
        // The message depends on the band alone: a faulty 1000 Hz field, band 3, gives MSG_ERR_199
        // in whichever panel it stands.
        for (int b = 0; b < kNbBandesParole; ++b)
            if (!LireNombre(edits[b], valeur)) return echec(kErreursBandes[b]);
        if (total && !LireNombre(total, valeur)) return echec("MSG_ERR_608");
        return 1;
    };
    if (verifierPanneau(EditsNiveauParole, EditNiveauGlobalParole) != 1) return -1;
    if (!AvecAmbiance()) return 1;
    if (verifierPanneau(EditsNiveauAmbiant, EditBaNiveauGlobal) != 1) return -1;
    if (verifierPanneau(EditsTr, nullptr) != 1) return -1;
    if (m_Genre != GenreFenetreParole::STI) return 1;

    // The ambient noise must reach, in every band, the calculation threshold under the reference
    // speech level: below it the computed levels say nothing.
    const CBruitDeParole* reference = CBdd::Instance()->GetBruitDeParoleReference();
    // The floor is worked out from the reference speech and the project's parameters; without
    // either there is nothing to compare with, and the entry is accepted.
    if (!reference || !ProjetCourant) return 1;
    for (int b = 0; b < kNbBandesParole; ++b) {
        // Without a threshold (parameters refused) there is no floor to reach.
        const std::optional<double> plancher = ProjetCourant->GetNiveauSeuilCalcul(reference->GetNiveau(b));
        if (!plancher) return 1;
        LireNombre(EditsNiveauAmbiant[b], valeur);
        // A level equal to the floor passes: with a floor of 22.5 dB, 22.5 is accepted and 22.4
        // refused. The message counts bands from 1, so 125 Hz is band 1.
        if (valeur < *plancher) {
            message = Texte("MSG_ERR_610", b + 1, FormatFloat("0.0", *plancher));
            return -1;
        }
    }
    return 1;
}

void TFenetreParole::LirePanneaux() {
    const auto lire = [](const std::array<QLineEdit*, kNbBandesParole>& edits, CBruit& bruit) {
        for (int b = 0; b < kNbBandesParole; ++b) {
            double niveau = 0;
            // The answer is ignored, as VerifierSaisie must have accepted the fields beforehand.
            // Called without that check, this would let an unreadable level pass as a number, with
            // nothing to report it.
            LireNombre(edits[b], niveau);
            bruit.SetNiveau(b, niveau);
        }
    };
    BruitDeParole->SetLibelle(TexteDe(EditBruitDeParole));
    lire(EditsNiveauParole, *BruitDeParole);
    if (!AvecAmbiance()) return;
    BruitDeFond->SetLibelle(DepuisQ(ComboBoxBruitAmbiant->currentText()));
    lire(EditsNiveauAmbiant, *BruitDeFond);
    // Sized to seven before the loop, which writes straight into the elements.
    TempsReverberation.assign(kNbBandesParole, 0.0);
    for (int b = 0; b < kNbBandesParole; ++b) LireNombre(EditsTr[b], TempsReverberation[b]);
}

// A window without the sex buttons answers true, the same as their initial state.
bool TFenetreParole::Homme() const { return !RadioButtonHomme || RadioButtonHomme->isChecked(); }

unsigned char TFenetreParole::SourceTr() const {
    if (!AvecAmbiance()) return 0;
    if (RadioButtonTrEDT->isChecked()) return 1;
    if (RadioButtonTrSabine->isChecked()) return 2;
    if (RadioButtonTrEyring->isChecked()) return 3;
    // 0 stands for "Aucun" and also for typed times, since DecocherTr leaves no button checked.
    return 0;
}

void TFenetreParole::Signaler(const std::string& message) { StaticTextMessage->setText(VersQ(message)); }

bool TFenetreParole::ReferenceDisponible() {
    if (CBdd::Instance()->GetBruitDeParoleReference()) return true;
    Signaler(Texte("MSG_ERR_525"));
    return false;
}

bool TFenetreParole::PreparerRafraichissement() {
    // The line is emptied first, so that the message of a fault since mended goes away. On a
    // refusal LirePanneaux does not run, and the spectra and times keep the last accepted values;
    // the caller must stop on false.
    Signaler({});
    if (!ReferenceDisponible()) return false;
    std::string message;
    if (VerifierSaisie(message) != 1) {
        Signaler(message);
        return false;
    }
    LirePanneaux();
    return true;
}

bool TFenetreParole::VerifierEtLirePanneaux() {
    // The same check as for a refresh, but a fault opens a message instead of filling the red
    // line: this one serves an action the user has asked for, such as opening the table.
    std::string message;
    if (VerifierSaisie(message) != 1) {
        Message(message);
        return false;
    }
    LirePanneaux();
    return true;
}

void TFenetreParole::OuvrirTableau(const std::string& titre) {
    if (!VerifierEtLirePanneaux()) return;
    TResultatTableauAcoustique tableau(this);
    tableau.setWindowTitle(VersQ(titre));
    // The table gets plain pointers to spectra this window goes on owning. It is a local object
    // shown modally, so it is gone before they are.
    tableau.SetBruitDeParole(BruitDeParole.get());
    if (AvecAmbiance()) {
        tableau.SetHomme(Homme());
        tableau.SetBruitDeFond(BruitDeFond.get());
        tableau.SetTr(TempsReverberation);
        tableau.SetSourceTr(SourceTr());
    }
    Services().MontrerModal(tableau);
}

// --- Adding a speech spectrum to the database

void TFenetreParole::ButtonAjouterBaseClick() {
    const std::string libelle = TexteDe(EditBruitDeParole);
    if (libelle.empty()) {
        Message(Texte("MSG_ERR_606"));
        return;
    }
    if (Message(Texte("MSG_QUES_065"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_YESNO) != IDYES) return;
    std::string message;
    // Checks the whole window, ambient levels and times included where they exist, and not the
    // speech levels alone.
    if (VerifierSaisie(message) != 1) {
        Message(message);
        return;
    }

    // A separate object and not BruitDeParole: the database takes ownership of what it is given,
    // while the window must keep its own spectrum.
    auto bruit = std::make_unique<CBruitDeParole>();
    if (bruit->SetLibelle(libelle) != 1) {
        Message(Texte("MSG_LIBELLE_REFUSE"));
        return;
    }
    for (int b = 0; b < kNbBandesParole; ++b) {
        double niveau = 0;
        LireNombre(EditsNiveauParole[b], niveau);
        bruit->SetNiveau(b, niveau);
    }
    CBdd* bdd = CBdd::Instance();
    // The comparison is exact, so two labels that differ only by letter case count as two spectra.
    for (int i = 0; i < bdd->GetNbBruitsDeParole(); ++i)
        if (bdd->GetBruitDeParole(i)->GetLibelle() == libelle) {
            Message(Texte("MSG_ERR_609"));
            return;
        }
    // The spectrum is released only once the database has answered 1; on a refusal the unique_ptr
    // still owns it and deletes it on return.
    if (bdd->AjouterBruitDeParole(bruit.get()) != 1) {
        Message(Texte("MSG_BRUIT_DE_PAROLE_REFUSE"));
        return;
    }
    bruit.release();   // the database owns it now
    if (bdd->EcrireBruitsDeParole(CheminParoles()) != 1) {
        // Not on file (the list did not load whole, or the write failed): say why, and list again
        // what the file holds.
        Message(bdd->GetErreur());
        bdd->LireBruitsDeParole(CheminParoles());
        RemplirListeParole();
        return;
    }
    RemplirListeParole();
    // The new spectrum is taken to be the last row. The fields already hold its levels, so the
    // selection is shown with the list's signals blocked.
    const QSignalBlocker bloque(ListeBruitsDeParole);
    ListeBruitsDeParole->setCurrentRow(ListeBruitsDeParole->count() - 1);
}
