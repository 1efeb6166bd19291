/*
 * Edits a project's title, domain, calculation type and analysis in a dialog that changes the
 * project only once OK is accepted. The constructor builds and connects the controls; FormShow
 * then fills the lists and copies the project's state into them. Radio buttons and the type list
 * run handlers that enable or grey the dependent fields, also when the program changes them, so
 * call order matters. ButtonOKClick reads the choices, asks and checks, writes the project and,
 * when what is drawn changes, makes the host follow.
 */
#include "ui/principal/TDefinitionDuProjet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/CLangue.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"

namespace {

// The bounds of the number of treatment cases.
constexpr int kNbCasMin = 1;
constexpr int kNbCasMax = 100;
// The atmospheric absorption at 20 degrees Celsius and 60 % relative humidity of the 1000, 2000,
// 4000 and 8000 Hz bands (ISO 9613-1), offered after "0".
constexpr double kAbsorptionsProposees[] = {0.00138, 0.00276, 0.00576, 0.01036};

// The types in the order of the list, with the key of their label.
constexpr struct {
    // Stored as the list item's data in FormShow. ChoisirType and ButtonOKClick go by this number,
    // not by the item's position.
    TypeCalcul Type;
    const char* Cle;
} kTypesCalcul[] = {{CALCUL_PROPAGATION, "LIB_Propagation"},
                    {CALCUL_DL2, "LIB_DL2"},
                    {CALCUL_TR, "LIB_Tr"},
                    {CALCUL_D2S, "LIB_D2S"},
                    {CALCUL_DN, "LIB_DN"}};

// Checks the button without running its handler: for the handlers that check their own button.
void CocherSansClic(QRadioButton* bouton) {
    // Only this button is silenced. The neighbour that loses its check still emits toggled(false),
    // which the connections in CreerControles ignore.
    const QSignalBlocker bloque(bouton);
    bouton->setChecked(true);
}

// "Yes" shows as the third, grey state; "no" unchecked.
void MontrerOui(QCheckBox* case_, bool oui) { case_->setCheckState(oui ? Qt::PartiallyChecked : Qt::Unchecked); }

}  // namespace

TDefinitionDuProjet::TDefinitionDuProjet(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("DefinitionDuProjet");
    setWindowTitle(QStringLiteral("Definition du projet"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);   // the system menu only
    SetHelpContext(kAideDefinitionProjet);
    // CreerControles must run first: it sets every control pointer that Disposer places, and the
    // button row it returns becomes the layout of PanelAction.
    Disposer(CreerControles());

    // The window shows the project's own domain: the domain and lighting-kind choices stay hidden.
    RadioAcoustique->hide();
    // A hidden radio button keeps its checked state, and ButtonOKClick still reads the domain from
    // this pair.
    RadioEclairage->hide();
    GroupBoxEclairage->hide();
}

TDefinitionDuProjet::~TDefinitionDuProjet() = default;

// Creates the controls with their initial texts and states, connects the signals last, and returns
// the row of buttons for Disposer.
QHBoxLayout* TDefinitionDuProjet::CreerControles() {
    LabelTitre = CreerLabel(this, "LabelTitre", "Titre :");
    Titre = CreerEdit(this, "Titre");
    LabelTitre->setBuddy(Titre);
    LabelSousTitre = CreerLabel(this, "LabelSousTitre", "Sous titre :");
    SousTitre = CreerEdit(this, "SousTitre");
    LabelSousTitre->setBuddy(SousTitre);

    RadioAcoustique = CreerControle<QRadioButton>(this, "RadioAcoustique", "Acoustique");
    RadioEclairage = CreerControle<QRadioButton>(this, "RadioEclairage", "Eclairage");
    // Checked before any signal is connected, so no handler runs while later controls do not exist
    // yet. The same holds for PlusieursBandes below.
    RadioAcoustique->setChecked(true);
    GroupBoxEclairage = CreerGroupe(this, "GroupBoxEclairage", "Type");
    RadioButtonElectrique = CreerControle<QRadioButton>(GroupBoxEclairage, "RadioButtonElectrique", "Electrique");
    RadioButtonNaturel = CreerControle<QRadioButton>(GroupBoxEclairage, "RadioButtonNaturel", "Naturel");

    GroupBoxAcoustique = CreerGroupe(this, "GroupBoxAcoustique", "");
    LabelTypeCalcul = CreerLabel(GroupBoxAcoustique, "LabelTypeCalcul", "Type de calcul :");
    ComboBoxTypeCalcul = Nommer(new QComboBox(GroupBoxAcoustique), "ComboBoxTypeCalcul");
    LabelTypeCalcul->setBuddy(ComboBoxTypeCalcul);

    GroupBoxTypeAnalyse = CreerGroupe(GroupBoxAcoustique, "GroupBoxTypeAnalyse", "Type d'analyse");
    PlusieursBandes = CreerControle<QRadioButton>(GroupBoxTypeAnalyse, "PlusieursBandes",
                                                  "Analyse pour plusieurs bandes d'octaves et en dB (A)");
    PlusieursBandes->setChecked(true);
    PlusieursCas =
        CreerControle<QRadioButton>(GroupBoxTypeAnalyse, "PlusieursCas", "Analyse pour plusieurs cas de traitement");
    LabelNombreDeCas = CreerLabel(GroupBoxTypeAnalyse, "LabelNombreDeCas", "Nombre de cas à traiter :");
    NombreDeCas = CreerEdit(GroupBoxTypeAnalyse, "NombreDeCas");
    // Shown until AfficherCas replaces it with the number of a project in case analysis.
    NombreDeCas->setText(QStringLiteral("3"));
    LabelNombreDeCas->setBuddy(NombreDeCas);
    LabelOctave1 = CreerLabel(GroupBoxTypeAnalyse, "LabelOctave1",
                              "Absorption atmosphérique pour une température de 20 ° C");
    LabelOctave2 = CreerLabel(GroupBoxTypeAnalyse, "LabelOctave2", "et une humidité relative de 60 % :");
    LabelOctave3 = CreerLabel(GroupBoxTypeAnalyse, "LabelOctave3",
                              "Pour d'autres valeurs, se reporter à la norme ISO 9613-1");
    Abso = Nommer(new QComboBox(GroupBoxTypeAnalyse), "Abso");
    // The list must be editable before lineEdit() is used below, because a combo box that is not
    // editable has none. With NoInsert, a typed value counts as the current text but is not added
    // to the proposals.
    Abso->setEditable(true);
    Abso->setInsertPolicy(QComboBox::NoInsert);
    LabelOctave2->setBuddy(Abso);
    SaisieReelle(Abso->lineEdit());
    // Matches the initial choice of PlusieursBandes, whose handler did not run because nothing was
    // connected when it was checked.
    for (QWidget* controle : std::initializer_list<QWidget*>{LabelNombreDeCas, NombreDeCas, LabelOctave1,
                                                             LabelOctave2, LabelOctave3, Abso})
        controle->setEnabled(false);

    // The two rows of boxes only show: their panels are disabled.
    auto rangee = [this](const char* nomLabel, const char* texte, const char* nomPanel, QLabel*& label,
                         QFrame*& panel) {
        label = CreerLabel(GroupBoxAcoustique, nomLabel, texte);
        panel = Nommer(new QFrame(GroupBoxAcoustique), nomPanel);
        // The check boxes are created later as children of this frame, and Qt keeps the children
        // of a disabled widget disabled too.
        panel->setEnabled(false);
    };
    rangee("LabelProjetsDefinis", "Projets définis : ", "PanelProjetsDefinis", LabelProjetsDefinis,
           PanelProjetsDefinis);
    rangee("LabelProjetsCalcules", "Projets calculés : ", "PanelProjetsCalcules", LabelProjetsCalcules,
           PanelProjetsCalcules);
    const char* const libelles[] = {"Propagation", "DL2 ISO 14257", "Tr, EDT", "D2S ISO 3382-3", "Dn NF 31-199"};
    // Pointers to members let one loop create both rows of boxes. The table copies the frame
    // pointers, so it must come after the two calls that create the frames.
    const struct {
        QFrame* Panel;
        const char* Suffixe;
        QCheckBox* TDefinitionDuProjet::*Cases[5];
    } rangees[] = {
        {PanelProjetsDefinis, "Defini",
         {&TDefinitionDuProjet::CheckBoxPropagationDefini, &TDefinitionDuProjet::CheckBoxDL2Defini,
          &TDefinitionDuProjet::CheckBoxTrDefini, &TDefinitionDuProjet::CheckBoxD2SDefini,
          &TDefinitionDuProjet::CheckBoxDNDefini}},
        {PanelProjetsCalcules, "Calcule",
         {&TDefinitionDuProjet::CheckBoxPropagationCalcule, &TDefinitionDuProjet::CheckBoxDL2Calcule,
          &TDefinitionDuProjet::CheckBoxTrCalcule, &TDefinitionDuProjet::CheckBoxD2SCalcule,
          &TDefinitionDuProjet::CheckBoxDNCalcule}},
    };
    const char* const types[] = {"Propagation", "DL2", "Tr", "D2S", "DN"};
    for (const auto& r : rangees) {
        auto* disposition = new QHBoxLayout(r.Panel);
        disposition->setContentsMargins(0, 0, 0, 0);
        for (int t = 0; t < kNbTypesCalcul; ++t) {
            // The parts give the object name: type "DL2" in the second row becomes
            // "CheckBoxDL2Calcule". The arrays of types and labels and each row of members must
            // keep the same order.
            const std::string nom = std::string("CheckBox") + types[t] + r.Suffixe;
            // A reference to the member itself, so that the assignment below fills the dialog's
            // own pointer.
            QCheckBox*& coche = this->*r.Cases[t];
            coche = CreerControle<QCheckBox>(r.Panel, nom.c_str(), libelles[t]);
            // The third state is the one MontrerOui uses for "yes".
            coche->setTristate(true);
            disposition->addWidget(coche);
        }
        disposition->addStretch();
    }

    // "Défaut" on the left of the panel, the bar's buttons on the right.
    PanelAction = Nommer(new QFrame(this), "PanelAction");
    ButtonDefaut = CreerBouton(PanelAction, "ButtonDefaut", "Défaut");
    LierBouton(ButtonDefaut, mrNone, [this] { ButtonDefautClick(); });
    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::Annuler, BoutonBarre::Aide, BoutonBarre::OK},
                                                  {.ok = [this] { ButtonOKClick(); }, .appliquer = {}}, PanelAction);
    ButtonAnnuler = barre.Annuler;
    ButtonAide = barre.Aide;
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    // The bar's row already holds its own buttons; position 0 puts this one to their left.
    barre.Ligne->insertWidget(0, ButtonDefaut);

    // A radio button that becomes checked, by the user or by the program, runs its handler.
    const std::pair<QRadioButton*, void (TDefinitionDuProjet::*)()> radios[] = {
        {RadioAcoustique, &TDefinitionDuProjet::RadioAcoustiqueClick},
        {RadioEclairage, &TDefinitionDuProjet::RadioEclairageClick},
        {PlusieursBandes, &TDefinitionDuProjet::PlusieursBandesClick},
        {PlusieursCas, &TDefinitionDuProjet::PlusieursCasClick},
    };
    // toggled is emitted for both the button that gains the check and the one that loses it; only
    // the first may run its handler. The handler's address is copied into the lambda, because the
    // table is local and is gone when the signal arrives.
    for (const auto& [bouton, gestionnaire] : radios)
        connect(bouton, &QRadioButton::toggled, this, [this, gestionnaire = gestionnaire](bool coche) {
            if (coche) (this->*gestionnaire)();
        });
    // Qt emits this only when the index really changes, whoever changes it. Choosing the type
    // already shown runs nothing, so FormShow also calls the handler itself.
    connect(ComboBoxTypeCalcul, &QComboBox::currentIndexChanged, this, [this] { ComboBoxTypeCalculChange(); });
    return barre.Ligne;
}

void TDefinitionDuProjet::Disposer(QHBoxLayout* boutons) {
    auto* entete = new QGridLayout;
    entete->addWidget(LabelTitre, 0, 0);
    entete->addWidget(Titre, 0, 1);
    entete->addWidget(LabelSousTitre, 1, 0);
    entete->addWidget(SousTitre, 1, 1);

    auto* eclairage = new QVBoxLayout(GroupBoxEclairage);
    eclairage->addWidget(RadioButtonElectrique);
    eclairage->addWidget(RadioButtonNaturel);
    auto* domaine = new QHBoxLayout;
    domaine->addWidget(RadioAcoustique);
    domaine->addWidget(RadioEclairage);
    domaine->addWidget(GroupBoxEclairage);
    domaine->addStretch();

    // The case controls stand indented under their radio button.
    constexpr int kRetrait = 20;
    auto ligne = [](QLabel* label, QWidget* champ) {
        auto* disposition = new QHBoxLayout;
        disposition->addSpacing(kRetrait);
        disposition->addWidget(label);
        disposition->addWidget(champ);
        disposition->addStretch();
        return disposition;
    };
    // Wide enough for five digits plus 12 pixels, while the largest number accepted has three.
    NombreDeCas->setMaximumWidth(NombreDeCas->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    Abso->setMinimumWidth(Abso->fontMetrics().horizontalAdvance(QStringLiteral("0,000000")) + 40);
    // These two labels stand alone in the column, so they carry the indent themselves; the other
    // rows get it as spacing from the lambda above.
    for (QLabel* label : {LabelOctave1, LabelOctave3}) label->setIndent(kRetrait);
    auto* analyse = new QVBoxLayout(GroupBoxTypeAnalyse);
    analyse->addWidget(PlusieursBandes);
    analyse->addWidget(PlusieursCas);
    analyse->addLayout(ligne(LabelNombreDeCas, NombreDeCas));
    analyse->addWidget(LabelOctave1);
    analyse->addLayout(ligne(LabelOctave2, Abso));
    analyse->addWidget(LabelOctave3);

    auto* acoustique = new QGridLayout(GroupBoxAcoustique);
    acoustique->addWidget(LabelTypeCalcul, 0, 0);
    acoustique->addWidget(ComboBoxTypeCalcul, 0, 1);
    acoustique->addWidget(GroupBoxTypeAnalyse, 1, 0, 1, 2);
    acoustique->addWidget(LabelProjetsDefinis, 2, 0);
    acoustique->addWidget(PanelProjetsDefinis, 2, 1);
    acoustique->addWidget(LabelProjetsCalcules, 3, 0);
    acoustique->addWidget(PanelProjetsCalcules, 3, 1);
    acoustique->setColumnStretch(1, 1);

    // The frame takes ownership of the row, which must not be added to another layout as well.
    PanelAction->setLayout(boutons);
    boutons->setContentsMargins(0, 0, 0, 0);

    auto* colonne = new QVBoxLayout(this);
    colonne->addLayout(entete);
    colonne->addLayout(domaine);
    colonne->addWidget(GroupBoxAcoustique);
    colonne->addStretch();
    colonne->addWidget(PanelAction);
}

// Only greys or enables the fields: their texts stay, so a number typed before a switch to octave
// bands is still there after switching back.
void TDefinitionDuProjet::ActiverCas(bool actif) {
    for (QWidget* controle : std::initializer_list<QWidget*>{LabelNombreDeCas, LabelOctave1, LabelOctave2,
                                                             LabelOctave3, Abso, NombreDeCas})
        controle->setEnabled(actif);
}

void TDefinitionDuProjet::ChoisirType(int type) {
    // The search is by the type's number. A type that is not in the list gives -1 and leaves the
    // selection as it is.
    const int indice = ComboBoxTypeCalcul->findData(type);
    if (indice >= 0) ComboBoxTypeCalcul->setCurrentIndex(indice);
}

// The window has one absorption field for all the cases: it shows the value of case 0, and
// ButtonOKClick writes the field back to every case.
void TDefinitionDuProjet::AfficherCas(const CProjet& projet) {
    NombreDeCas->setText(VersQ(IntToStr(projet.GetNbCas())));
    const double absorption = projet.GetAbsorptionAtmospherique(0);
    // A value that was not given leaves the text already in the field, which on opening is the
    // proposal FormShow preselected.
    if (absorption != kAbsorptionNonDonnee) Abso->setEditText(VersQ(FloatToStr(absorption)));
}

// --- Enabling rules

void TDefinitionDuProjet::PlusieursBandesClick() {
    // FormShow and ButtonDefautClick call this method directly, so it has to check its own button.
    // With the signal let through, toggled would run the method a second time.
    CocherSansClic(PlusieursBandes);
    ActiverCas(false);
}

void TDefinitionDuProjet::PlusieursCasClick() {
    CocherSansClic(PlusieursCas);
    ActiverCas(true);
}

// Brings back the analysis stored in the project, not the one selected in the window: a choice not
// yet accepted by OK is overwritten. Without a project, the selected analysis stays.
void TDefinitionDuProjet::RadioAcoustiqueClick() {
    CocherSansClic(RadioAcoustique);
    for (QWidget* controle : std::initializer_list<QWidget*>{ComboBoxTypeCalcul, PlusieursBandes, PlusieursCas})
        controle->setEnabled(true);
    RadioButtonElectrique->setEnabled(false);
    RadioButtonNaturel->setEnabled(false);
    if (const CProjet* projet = m_Hote.Projet()) {
        if (projet->GetTypeAnalyse() == ANALYSE_CAS) {
            // If this button was not checked yet, its handler enables the case fields; if it was,
            // no signal comes. The ActiverCas call at the end covers both cases.
            PlusieursCas->setChecked(true);
            AfficherCas(*projet);
        } else {
            PlusieursBandes->setChecked(true);
        }
    }
    ActiverCas(PlusieursCas->isChecked());
}

// The counterpart of RadioAcoustiqueClick: the lighting kinds become available and everything
// about the calculation type and its analysis is greyed, though the selections themselves stay.
void TDefinitionDuProjet::RadioEclairageClick() {
    CocherSansClic(RadioEclairage);
    RadioButtonElectrique->setEnabled(true);
    RadioButtonNaturel->setEnabled(true);
    PlusieursCas->setEnabled(false);
    PlusieursBandes->setEnabled(false);
    ActiverCas(false);
    ComboBoxTypeCalcul->setEnabled(false);
}

void TDefinitionDuProjet::ComboBoxTypeCalculChange() {
    // An empty list has index -1 and no data to read.
    if (ComboBoxTypeCalcul->currentIndex() < 0) return;
    switch (ComboBoxTypeCalcul->currentData().toInt()) {
    case CALCUL_PROPAGATION:
    case CALCUL_DL2:
        PlusieursBandes->setEnabled(true);
        PlusieursCas->setEnabled(true);
        break;
    default:
        // Only Propagation and DL2 accept treatment cases. Going from DL2 with cases to Tr checks
        // the octave bands, whose handler greys the case fields, then disables PlusieursCas. Going
        // back to DL2 enables both buttons again but leaves the bands selected.
        PlusieursBandes->setChecked(true);
        PlusieursCas->setEnabled(false);
        break;
    }
}

// --- Opening

void TDefinitionDuProjet::FormShow() {
    // The lists, afresh: the types carry their number, the absorptions show a decimal comma.
    {
        // Clearing the list and adding the first item both move the current index; without the
        // blocker the change handler would run on a half-filled list.
        const QSignalBlocker bloque(ComboBoxTypeCalcul);
        ComboBoxTypeCalcul->clear();
        for (const auto& t : kTypesCalcul) ComboBoxTypeCalcul->addItem(VersQ(Texte(t.Cle)), static_cast<int>(t.Type));
    }
    ComboBoxTypeCalcul->setCurrentIndex(0);
    Abso->clear();
    Abso->addItem(QStringLiteral("0"));
    for (double absorption : kAbsorptionsProposees) Abso->addItem(VersQ(FloatToStr(absorption)));
    // Item 0 is "0", so this preselects the first proposed absorption, 0.00138.
    Abso->setCurrentIndex(1);

    const CProjet* projet = m_Hote.Projet();
    if (projet) {
        Titre->setText(VersQ(projet->GetTitre()));
        SousTitre->setText(VersQ(projet->GetSousTitre()));
    }
    // A project without a domain is treated as new and goes on to the last lines of this method.
    if (projet && projet->GetDomaine() != DOMAINE_AUCUN) {
        if (projet->GetDomaine() == DOMAINE_ACOUSTIQUE) {
            // Called directly because the constructor already checked the button: setChecked alone
            // would emit no signal, and the enabling rules would not be applied.
            RadioAcoustiqueClick();
            RadioAcoustique->setChecked(true);
            ChoisirType(projet->GetTypeCalculAcoustique());
            // Needed when the project's type is Propagation: it is already at index 0, so
            // ChoisirType changes nothing and no signal runs the handler.
            ComboBoxTypeCalculChange();
            // The analysis is set after the type, because the type's handler may just have
            // switched to octave bands; the project's own analysis has the last word.
            if (projet->GetTypeAnalyse() == ANALYSE_CAS) {
                PlusieursCas->setChecked(true);
                AfficherCas(*projet);
            } else {
                PlusieursBandes->setChecked(true);
            }
            // The values and both arrays of boxes share one index with ResultatsAJour: 0
            // Propagation, 1 DL2, 2 Tr, 3 D2S, 4 DN. A new type must take the same place in each
            // of them.
            const bool definis[] = {projet->PropagationDefinie(), projet->DL2Defini(), projet->TrDefini(),
                                    projet->D2SDefini(), projet->DNDefini()};
            QCheckBox* const casesDefinis[] = {CheckBoxPropagationDefini, CheckBoxDL2Defini, CheckBoxTrDefini,
                                               CheckBoxD2SDefini, CheckBoxDNDefini};
            QCheckBox* const casesCalcules[] = {CheckBoxPropagationCalcule, CheckBoxDL2Calcule, CheckBoxTrCalcule,
                                                CheckBoxD2SCalcule, CheckBoxDNCalcule};
            for (int t = 0; t < kNbTypesCalcul; ++t) {
                MontrerOui(casesDefinis[t], definis[t]);
                MontrerOui(casesCalcules[t], m_Hote.ResultatsAJour(t));
            }
        } else {
            RadioEclairageClick();
            RadioEclairage->setChecked(true);
            if (projet->GetTypeEclairage() == ECLAIRAGE_ARTIFICIEL) RadioButtonElectrique->setChecked(true);
            else if (projet->GetTypeEclairage() == ECLAIRAGE_NATUREL) RadioButtonNaturel->setChecked(true);
        }
        return;
    }
    // A new project: octave analysis, Propagation, nothing defined nor computed.
    PlusieursBandesClick();
    // Ends by enabling or greying the case fields according to the analysis that is selected at
    // that point.
    RadioAcoustiqueClick();
}

// Resets the controls only: the title and subtitle are kept, and the project is unchanged until
// OK.
void TDefinitionDuProjet::ButtonDefautClick() {
    PlusieursBandesClick();
    RadioAcoustiqueClick();   // a project in case analysis shows its cases again
    ChoisirType(CALCUL_PROPAGATION);
}

// --- OK

bool TDefinitionDuProjet::Confirmer(const char* cle) {
    // Any answer other than Yes counts as a refusal.
    return Message(Texte(cle), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_YESNO) == IDYES;
}

// Works in a fixed order: choices, questions and checks, writing, then the drawing. A new check
// that can refuse belongs before the first setter on its path, otherwise a refused OK would leave
// the project partly changed.
void TDefinitionDuProjet::ButtonOKClick() {
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    // Cancels the closing that OK asked for. The key is left out when the user has just answered
    // No to a question, since there is nothing more to tell.
    auto resterOuvert = [this](const char* cle = nullptr) {
        if (cle) Message(Texte(cle));
        SetModalResult(mrNone);
    };

    // What was chosen.
    const Domaine domaine = RadioAcoustique->isChecked() ? DOMAINE_ACOUSTIQUE : DOMAINE_ECLAIRAGE;
    // These starting values stand for the domain that was not chosen; they are not written to the
    // project in that case.
    auto type = CALCUL_PROPAGATION;
    auto analyse = ANALYSE_OCTAVE;
    auto eclairage = ECLAIRAGE_AUCUN;
    if (domaine == DOMAINE_ACOUSTIQUE) {
        type = static_cast<TypeCalcul>(ComboBoxTypeCalcul->currentData().toInt());
        analyse = PlusieursBandes->isChecked() ? ANALYSE_OCTAVE : ANALYSE_CAS;
    } else {
        if (RadioButtonElectrique->isChecked()) eclairage = ECLAIRAGE_ARTIFICIEL;
        else if (RadioButtonNaturel->isChecked()) eclairage = ECLAIRAGE_NATUREL;
        else return resterOuvert("MSG_ERR_565");
    }

    // The questions and checks, each before the first change of the project.
    bool redessiner = false;
    // A project without a domain yet has nothing to lose, so no question is asked.
    if (projet->GetDomaine() != DOMAINE_AUCUN && projet->GetDomaine() != domaine) {
        if (!Confirmer("MSG_QUES_005")) return resterOuvert();
        redessiner = true;
    }
    bool proprietes = false;
    if (domaine == DOMAINE_ACOUSTIQUE) {
        if (projet->GetTypeAnalyse() != ANALYSE_AUCUNE && projet->GetTypeAnalyse() != analyse) {
            if (!Confirmer("MSG_QUES_006")) return resterOuvert();
            // No later check on the octave path can refuse, so changing the project this early
            // cannot leave it half updated.
            if (analyse == ANALYSE_OCTAVE) projet->SetNbCas(kNbBandesOctave);
        }
        // A new calculation type is accepted without a question; it only causes the drawing to be
        // made again.
        if (projet->GetTypeCalculAcoustique() != type) redessiner = true;
        if (analyse == ANALYSE_CAS) {
            int nombre = 0;
            // Each failure has its own message: "abc" gives MSG_ERR_077, 0 gives MSG_ERR_078 and
            // 101 gives MSG_ERR_079, while 1 and 100 are accepted.
            if (!TryStrToInt(DepuisQ(NombreDeCas->text()), nombre)) return resterOuvert("MSG_ERR_077");
            if (nombre < kNbCasMin) return resterOuvert("MSG_ERR_078");
            if (nombre > kNbCasMax) return resterOuvert("MSG_ERR_079");
            // Asked only when a project already in case analysis changes its number, for example
            // from 3 to 5. A project coming from octave bands has already answered MSG_QUES_006.
            if (projet->GetTypeAnalyse() == ANALYSE_CAS && nombre != projet->GetNbCas() &&
                !Confirmer("MSG_QUES_007"))
                return resterOuvert();
            double absorption = 0;
            if (!TryStrToFloat(DepuisQ(Abso->currentText()), absorption)) {
                // The unreadable text is cleared, so the user starts from an empty field when the
                // window stays open.
                Abso->setEditText(QString());
                return resterOuvert("MSG_ERR_080");
            }
            // All checks on this path are passed. The number is set before the loop, which then
            // writes the existing cases: 3 gives cases 0, 1 and 2.
            projet->SetNbCas(nombre);
            for (int cas = 0; cas < nombre; ++cas) projet->SetAbsorptionAtmospherique(cas, absorption);
        } else {
            // In octave analysis the cases are the octave bands, so their number is fixed.
            projet->SetNbCas(kNbBandesOctave);
        }
        // Every accepted OK in acoustics clears both flags for all the types, even when nothing
        // else changed. The casts rely on the types being numbered from 0 to kNbTypesCalcul - 1.
        for (int t = 0; t < kNbTypesCalcul; ++t) {
            projet->SetParallelisationSources(static_cast<TypeCalcul>(t), false);
            projet->SetACalculer(static_cast<TypeCalcul>(t), false);
        }
    } else {
        if (projet->GetTypeEclairage() != eclairage) redessiner = true;
        // Natural light needs a lighting property on the inner face of every room plane.
        const CBatiment* batiment = projet->GetBatiment();
        // Checked only when going from electric to natural light, and only if the project has a
        // building.
        if (projet->GetTypeEclairage() == ECLAIRAGE_ARTIFICIEL && eclairage == ECLAIRAGE_NATUREL && batiment) {
            for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i) {
                if (batiment->GetPlanDuLocal(i)->GetProprieteEclairage(1)) continue;
                // One question covers all the planes: the first one without a property asks it and
                // ends the loop. Answering No does not stop OK; it only means the property window
                // is not opened at the end.
                proprietes = Confirmer("MSG_QUES_054");
                break;
            }
        }
    }

    // The project takes the choices.
    projet->SetTitre(DepuisQ(Titre->text()));
    projet->SetSousTitre(DepuisQ(SousTitre->text()));
    projet->SetDomaine(domaine);
    // Only the chosen domain's settings are written: a change to lighting leaves the stored
    // acoustic type and analysis as they were.
    if (domaine == DOMAINE_ACOUSTIQUE) {
        projet->SetTypeCalculAcoustique(type);
        projet->SetTypeAnalyse(analyse);
    } else {
        projet->SetTypeEclairage(eclairage);
    }

    // Another domain, type or lighting kind shows other entities: the drawing is made again and
    // the loaded results no longer match it.
    if (redessiner && projet->GetBatiment()) {
        // The type is read back from the project, so this has to follow the setters above.
        m_Hote.BasculerTypeCalcul(projet->GetTypeCalculAcoustique());
        m_Hote.OublierResultatsCharges();
    }
    // The faces are listed and given their materials as from the Définition menu, over the
    // window that opened this one.
    if (proprietes) OuvrirDefinitionProprietesOptique(m_Hote, parentWidget(), TDefinitionProprietesOptique::kChoix);
}
