/*
 * Runs the window that prepares an acoustic calculation: for each calculation type it edits the
 * ray counts, the reflections and the activations, and shows what they achieve. The edits go to
 * Parametres, a copy of the project's settings that FormShow takes, and EcrireDansProjet carries
 * them back. The fields show one type at a time, TypeAffiche, so MemoriserSaisiesType must bring
 * them into the copy before another type is shown or the settings are saved. The displays are
 * recomputed from the fields and the selected rows, mostly by explicit calls because the filling
 * is done under blocked signals.
 */
#include "ui/acoustique/TCalculAcoustique.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>

#include "calculation/EstimationsCalcul.h"
#include "calculation/VerificationsCalcul.h"
#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/KitControles.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"

namespace {

// The validity distance of the early field is the inverse of the partially diffuse ray estimate
// N = 160 (D / s)^2: R = s sqrt(N / 160).
constexpr double kInverseFacteurRayons = 1.0 / 160.0;
// A distance past any room: every receiver of the item.
constexpr double kDistanceInfinie = 1e10;
// Minimum width of the level grid's vertical header, which is also counted in the grid's minimum
// width.
constexpr int kLargeurColonneTitres = 330;

// Text colours of the level grid: grey for the values of a type that is not to be calculated, red
// for a flagged level, pink for a flagged level of a type that is not to be calculated.
const QColor kGrisNonCalcule(128, 128, 128);
const QColor kRougeCalcule(255, 0, 0);
const QColor kRougeNonCalcule(255, 128, 192);

TypeCalcul EnType(int type) { return static_cast<TypeCalcul>(type); }

// One decimal. The level grid compares the texts made here, so its flags work on rounded values.
QString Nombre1(double valeur) { return VersQ(FormatFloat("0.0", valeur)); }

// The integer typed in the edit, or nothing.
bool LireEntier(const TLabeledEdit* saisie, int& valeur) { return TryStrToInt(DepuisQ(saisie->text()), valeur); }

// A named labelled edit; its label's design text is UTF-8.
TLabeledEdit* CreerSaisie(QWidget* parent, const char* nom, const char* libelle, bool lectureSeule) {
    auto* saisie = Nommer(new TLabeledEdit(parent), nom);
    saisie->EditLabel->setText(QString::fromUtf8(libelle));
    saisie->Edit->setReadOnly(lectureSeule);
    return saisie;
}

}  // namespace

// The project is dereferenced at once, so `hote` must already have one. The constructor only
// builds, connects and lays out the controls; they get their values in FormShow.
TCalculAcoustique::TCalculAcoustique(CHoteEdition& hote, QWidget* parent)
    : TFormHalvane(parent), m_Projet(*hote.Projet()), m_Hote(hote) {
    setObjectName("CalculAcoustique");
    setWindowTitle(VersQ("Calcul acoustique"));
    SetHelpContext(1);

    LabelTypeCalcul = CreerLabel(this, "LabelTypeCalcul", "Type de calcul :");
    ComboBoxTypeCalcul = Nommer(new QComboBox(this), "ComboBoxTypeCalcul");
    CheckBoxCalculer = CreerControle<QCheckBox>(this, "CheckBoxCalculer", "Calculer");
    CheckBoxActivationsIdentiques =
        CreerControle<QCheckBox>(this, "CheckBoxActivationsIdentiques", "Activer pour tous les types");
    LabelTypeLocal = CreerLabel(this, "LabelTypeLocal", "Type de local :");
    ComboBoxTypeLocal = Nommer(new QComboBox(this), "ComboBoxTypeLocal");
    ButtonDefautTypeLocal = CreerBouton(this, "ButtonDefautTypeLocal", "Défaut");
    EditNbReflexions = CreerSaisie(this, "EditNbReflexions", "Nombre de réflexions :", false);
    ButtonDefautNbReflexions = CreerBouton(this, "ButtonDefautNbReflexions", "Défaut");
    CheckBoxTransmission = CreerControle<QCheckBox>(this, "CheckBoxTransmission", "Activer la transmission");
    CheckBoxDiffraction = CreerControle<QCheckBox>(this, "CheckBoxDiffraction", "Activer la diffraction");
    CheckBoxParallelisationSources = CreerControle<QCheckBox>(this, "CheckBoxParallelisationSources",
                                                              "Parallélisation des calculs selon les sources");

    GroupBoxAffectationRayons = CreerGroupe(this, "GroupBoxAffectationRayons", "Affectation des rayons par source");
    ListeSourceAcoustique = Nommer(new QTableWidget(0, 1, GroupBoxAffectationRayons), "ListeSourceAcoustique");
    FixerCellules(*ListeSourceAcoustique, 0, 0);
    ListeSourceAcoustique->horizontalHeader()->setStretchLastSection(true);
    ListeSourceAcoustique->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be selected together so that one ray count can be given to all of them.
    ListeSourceAcoustique->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListeSourceAcoustique->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EditNbRayons = CreerSaisie(GroupBoxAffectationRayons, "EditNbRayons", "Nombre de rayons : ", false);
    ButtonDefautNbRayons = CreerBouton(GroupBoxAffectationRayons, "ButtonDefautNbRayons", "Défaut");
    ButtonAppliquer = CreerBouton(GroupBoxAffectationRayons, "ButtonAppliquer", "Appliquer");
    GroupBoxBilan = CreerGroupe(GroupBoxAffectationRayons, "GroupBoxBilan", "Bilan");
    EditTotalConseille = CreerSaisie(GroupBoxBilan, "EditTotalConseille", "Total conseillé :", true);
    EditTotalUtilise = CreerSaisie(GroupBoxBilan, "EditTotalUtilise", "Total utilisé :", true);

    GroupBoxChampPrecoce = CreerGroupe(this, "GroupBoxChampPrecoce", "Champ précoce");
    EditNbCellulesCorrectesTotal =
        CreerSaisie(GroupBoxChampPrecoce, "EditNbCellulesCorrectesTotal",
                    "Nombre de cellules correctement calculées / total : ", true);
    EditRayonValidite = CreerSaisie(GroupBoxChampPrecoce, "EditRayonValidite", "Distance de validité : ", true);

    GroupBoxVerificationNiveaux = CreerGroupe(this, "GroupBoxVerificationNiveaux", "Vérification des niveaux");
    // The size given here is provisional: AfficherVerificationNiveaux sets the rows and columns
    // for the type shown.
    StringGridVerificationNiveaux =
        Nommer(new QTableWidget(4, 8, GroupBoxVerificationNiveaux), "StringGridVerificationNiveaux");
    FixerCellules(*StringGridVerificationNiveaux, 1, 1);
    StringGridVerificationNiveaux->verticalHeader()->setMinimumWidth(kLargeurColonneTitres);
    StringGridVerificationNiveaux->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridVerificationNiveaux->setSelectionMode(QAbstractItemView::NoSelection);
    StringGridVerificationNiveaux->setFocusPolicy(Qt::NoFocus);
    // Without scroll bars the grid must be large enough for all its cells, which
    // AfficherVerificationNiveaux sees to each time it fills it.
    StringGridVerificationNiveaux->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridVerificationNiveaux->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    LabelCalculsDemandes = CreerLabel(this, "LabelCalculsDemandes", "Calculs demandés :");
    CheckBoxDiffere = CreerControle<QCheckBox>(this, "CheckBoxDiffere", "Lancement différé");
    DateTimePickerDateDiffere = Nommer(new QDateEdit(this), "DateTimePickerDateDiffere");
    DateTimePickerDateDiffere->setCalendarPopup(true);
    DateTimePickerDateDiffere->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    DateTimePickerHeureDiffere = Nommer(new QTimeEdit(this), "DateTimePickerHeureDiffere");
    DateTimePickerHeureDiffere->setDisplayFormat(QStringLiteral("HH:mm"));

    // OK launches and closes only when its handler leaves the result set.
    const SBarreBoutons barre = CreerBarreBoutons(
        *this, {BoutonBarre::OK, BoutonBarre::Annuler, BoutonBarre::Aide}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    ButtonAide = barre.Aide;
    ButtonSauverParametres = CreerBouton(this, "ButtonSauverParametres", "Sauver paramètres");
    LierBouton(ButtonSauverParametres, mrCancel, [this] { ButtonSauverParametresClick(); });
    // Tab order follows creation by default, which would leave this button, created after the bar,
    // behind the bar's buttons. It is chained right after Annuler instead.
    QWidget::setTabOrder(ButtonAnnuler, ButtonSauverParametres);

    // Check boxes answer the user's clicks only; combos and the list are filled under blocked signals.
    connect(ComboBoxTypeCalcul, &QComboBox::currentIndexChanged, this, [this] { ComboBoxTypeCalculChange(); });
    connect(ComboBoxTypeLocal, &QComboBox::currentIndexChanged, this, [this] { ComboBoxTypeLocalChange(); });
    connect(CheckBoxCalculer, &QCheckBox::clicked, this, [this] { CheckBoxCalculerClick(); });
    connect(CheckBoxTransmission, &QCheckBox::clicked, this, [this] { CheckBoxTransmissionClick(); });
    connect(CheckBoxDiffraction, &QCheckBox::clicked, this, [this] { CheckBoxDiffractionClick(); });
    connect(CheckBoxActivationsIdentiques, &QCheckBox::clicked, this, [this] { CheckBoxActivationsIdentiquesClick(); });
    connect(CheckBoxDiffere, &QCheckBox::clicked, this, [this] { CheckBoxDiffereClick(); });
    connect(ButtonDefautTypeLocal, &QPushButton::clicked, this, [this] { ButtonDefautTypeLocalClick(); });
    connect(ButtonDefautNbRayons, &QPushButton::clicked, this, [this] { ButtonDefautNbRayonsClick(); });
    connect(ButtonAppliquer, &QPushButton::clicked, this, [this] { ButtonAppliquerClick(); });
    connect(ButtonDefautNbReflexions, &QPushButton::clicked, this, [this] { ButtonDefautNbReflexionsClick(); });
    // Unlike clicked, textChanged also fires when the code sets the text.
    // ButtonDefautNbReflexionsClick relies on that to refresh the levels, and AfficherReflexions
    // blocks it.
    connect(EditNbReflexions->Edit, &QLineEdit::textChanged, this, [this] { EditNbReflexionsChange(); });
    // A click and the arrow keys both change the selection.
    connect(ListeSourceAcoustique, &QTableWidget::itemSelectionChanged, this, [this] { ListeSourceAcoustiqueClick(); });

    Disposer(barre.Ligne);
}

// Places the controls the constructor has created, so it must run last there. `boutons` is the
// bar's row, reordered and then put at the bottom of the window.
void TCalculAcoustique::Disposer(QHBoxLayout* boutons) {
    auto* reglages = new QGridLayout;
    reglages->addWidget(LabelTypeCalcul, 0, 0);
    reglages->addWidget(ComboBoxTypeCalcul, 0, 1);
    reglages->addWidget(CheckBoxCalculer, 0, 2);
    reglages->addWidget(CheckBoxActivationsIdentiques, 0, 3);
    reglages->addWidget(LabelTypeLocal, 1, 0);
    reglages->addWidget(ComboBoxTypeLocal, 1, 1);
    reglages->addWidget(ButtonDefautTypeLocal, 1, 2, Qt::AlignLeft);
    reglages->addWidget(EditNbReflexions, 2, 0, 1, 2);
    reglages->addWidget(ButtonDefautNbReflexions, 2, 2, Qt::AlignLeft | Qt::AlignBottom);
    auto* activations = new QHBoxLayout;
    activations->addWidget(CheckBoxTransmission);
    activations->addWidget(CheckBoxDiffraction);
    activations->addWidget(CheckBoxParallelisationSources);
    activations->addStretch();
    reglages->addLayout(activations, 3, 0, 1, 4);
    // Column 4 holds nothing: it takes the spare width and keeps the settings packed to the left.
    reglages->setColumnStretch(4, 1);

    // Rays per item: the list, the count to apply, and the totals.
    auto* bilan = new QVBoxLayout(GroupBoxBilan);
    bilan->addWidget(EditTotalConseille);
    bilan->addWidget(EditTotalUtilise);
    auto* saisieRayons = new QHBoxLayout;
    saisieRayons->addWidget(EditNbRayons, 1);
    saisieRayons->addWidget(ButtonDefautNbRayons, 0, Qt::AlignBottom);
    saisieRayons->addWidget(ButtonAppliquer, 0, Qt::AlignBottom);
    auto* droiteRayons = new QVBoxLayout;
    droiteRayons->addLayout(saisieRayons);
    droiteRayons->addWidget(GroupBoxBilan);
    droiteRayons->addStretch();
    auto* rayons = new QHBoxLayout(GroupBoxAffectationRayons);
    rayons->addWidget(ListeSourceAcoustique, 1);
    rayons->addLayout(droiteRayons);
    ListeSourceAcoustique->setMinimumWidth(260);

    auto* champ = new QVBoxLayout(GroupBoxChampPrecoce);
    champ->addWidget(EditNbCellulesCorrectesTotal);
    champ->addWidget(EditRayonValidite);
    champ->addStretch();

    auto* milieu = new QHBoxLayout;
    milieu->addWidget(GroupBoxAffectationRayons, 2);
    milieu->addWidget(GroupBoxChampPrecoce, 1);

    auto* niveaux = new QVBoxLayout(GroupBoxVerificationNiveaux);
    niveaux->addWidget(StringGridVerificationNiveaux);

    auto* differe = new QHBoxLayout;
    differe->addWidget(CheckBoxDiffere);
    differe->addWidget(DateTimePickerDateDiffere);
    differe->addWidget(DateTimePickerHeureDiffere);
    differe->addStretch();

    // The bar's row (a stretch, OK, Annuler, Aide) becomes: Aide, a stretch, OK, Sauver, Annuler.
    boutons->removeWidget(ButtonAide);
    // The positions depend on the order of these calls. With Aide removed the row is stretch, OK,
    // Annuler; Aide inserted at 0 moves each of them by one, so that position 3 falls between OK
    // and Annuler.
    boutons->insertWidget(0, ButtonAide);
    boutons->insertWidget(3, ButtonSauverParametres);

    auto* colonne = new QVBoxLayout(this);
    colonne->addLayout(reglages);
    colonne->addLayout(milieu, 1);
    colonne->addWidget(GroupBoxVerificationNiveaux);
    colonne->addWidget(LabelCalculsDemandes);
    colonne->addLayout(differe);
    colonne->addLayout(boutons);
}

// --- Items of a type

int TCalculAcoustique::NombreElements(int type) const {
    // The count comes from the project at each call. A type not listed here has no item, which
    // gives an empty list and empty ray counts.
    switch (type) {
        case CALCUL_PROPAGATION: return m_Projet.GetNbSourcesAcoustiques();
        case CALCUL_DL2: return m_Projet.GetNbZonesDeDecroissance();
        case CALCUL_TR: return m_Projet.GetNbCalculsTr();
        case CALCUL_D2S: return m_Projet.GetNbCalculsD2S();
        case CALCUL_DN: return m_Projet.GetNbCalculsDN();
        default: return 0;
    }
}

namespace {

// The item of a type 1 to 4 (decay zone or case), or null.
CMontageAcoustique* Montage(const CProjet& projet, int type, int indice) {
    // The four kinds share the base CMontageAcoustique, which lets the callers read a label or a
    // ray count without knowing the kind. The propagation type has sources instead and gets null
    // here, so the callers treat it first.
    switch (type) {
        case CALCUL_DL2: return projet.GetZoneDeDecroissance(indice);
        case CALCUL_TR: return projet.GetCalculTr(indice);
        case CALCUL_D2S: return projet.GetCalculD2S(indice);
        case CALCUL_DN: return projet.GetCalculDN(indice);
        default: return nullptr;
    }
}

}  // namespace

// An item that cannot be found gives an empty label rather than a failure.
std::string TCalculAcoustique::LibelleElement(int type, int indice) const {
    if (type == CALCUL_PROPAGATION) {
        const CSourceAcoustique* source = m_Projet.GetSourceAcoustique(indice);
        return source ? source->GetLibelle() : std::string();
    }
    const CMontageAcoustique* montage = Montage(m_Projet, type, indice);
    return montage ? montage->GetLibelle() : std::string();
}

// Answers 0 for an item that cannot be found, the same value RemplirListeSources takes as "no
// count yet" and replaces by the advised one.
int TCalculAcoustique::RayonsElement(int type, int indice) const {
    if (type == CALCUL_PROPAGATION) {
        const CSourceAcoustique* source = m_Projet.GetSourceAcoustique(indice);
        return source ? source->GetNbRayons() : 0;
    }
    const CMontageAcoustique* montage = Montage(m_Projet, type, indice);
    return montage ? montage->GetNbRayons() : 0;
}

void TCalculAcoustique::SetRayonsElement(int type, int indice, int rayons) {
    // The items keep the count only: a change is marked here, with the type's time.
    if (RayonsElement(type, indice) == rayons) return;
    // The null tests below are still needed: a missing item reads as 0 rays, so any other count
    // gets past the comparison above.
    if (type == CALCUL_PROPAGATION) {
        CSourceAcoustique* source = m_Projet.GetSourceAcoustique(indice);
        if (!source) return;
        source->SetNbRayons(rayons);
    } else {
        CMontageAcoustique* montage = Montage(m_Projet, type, indice);
        if (!montage) return;
        montage->SetNbRayons(rayons);
    }
    // Reached only when a count has really changed, so writing back the same settings does not
    // mark the type as modified through the ray counts.
    m_Projet.SetModifieTypeCalcul(EnType(type), true);
}

// --- Showing the window

void TCalculAcoustique::FormShow() {
    SetHelpContext(1);
    // Computed afresh at each showing and kept in members: the proposed room type, the default
    // reflections and the level check all read them, so this must come before them.
    CalculerAbsorptionsLocal(m_Projet, m_AbsorptionsMoyennes, m_AiresAbsorption);
    const int courant = m_Projet.GetTypeCalculAcoustique();

    // Room type: the project's, or the proposed one when never chosen.
    TypeLocalInitial = m_Projet.GetTypeLocal();
    // A proposed type is only selected in the combo. TypeLocalInitial keeps "not chosen", so
    // ParametresModifies sees the proposal as a change.
    const int typeLocal = TypeLocalInitial != LOCAL_NON_CHOISI ? TypeLocalInitial : ProposerTypeLocal(m_Projet, m_AiresAbsorption);
    {
        const QSignalBlocker bloque(ComboBoxTypeLocal);
        ComboBoxTypeLocal->clear();
        ComboBoxTypeLocal->addItem(VersQ(Texte("LIB_LocalDiffus")), int(LOCAL_DIFFUS));
        ComboBoxTypeLocal->addItem(VersQ(Texte("LIB_LocalPartiellementDiffus")), int(LOCAL_PARTIELLEMENT_DIFFUS));
        ComboBoxTypeLocal->setCurrentIndex(ComboBoxTypeLocal->findData(typeLocal));
        LargeurSelonContenu(*ComboBoxTypeLocal);
    }

    // The settings of every type, as the project holds them.
    ParametresInitiaux = ParametresDuProjet();
    // Parametres takes the edits from here on, while ParametresInitiaux stays as it is for the
    // comparison in ParametresModifies.
    Parametres = ParametresInitiaux;
    for (int t = 0; t < kNbTypesCalcul; ++t) ACalculer[t] = t == courant || m_Projet.GetACalculer(EnType(t));

    // The types the project can be calculated for; the current one is always calculated.
    {
        const QSignalBlocker bloque(ComboBoxTypeCalcul);
        ComboBoxTypeCalcul->clear();
        for (int t = 0; t < kNbTypesCalcul; ++t) {
            // A type whose data are not complete is left out, so a position in the combo is not a
            // type number. The type travels as the item's data, and findData and itemData do the
            // conversions.
            if (VerifierDonneesCalculAcoustique(m_Projet, EnType(t)) != 1) continue;
            std::string libelle;
            LibelleTypeCalculAcoustique(t, libelle);
            ComboBoxTypeCalcul->addItem(VersQ(libelle), t);
        }
        ComboBoxTypeCalcul->setCurrentIndex(ComboBoxTypeCalcul->findData(courant));
    }
    // With a single type on offer there is nothing to choose between, and the two boxes about
    // several types are hidden.
    const bool plusieurs = ComboBoxTypeCalcul->count() > 1;
    CheckBoxCalculer->setVisible(plusieurs);
    CheckBoxActivationsIdentiques->setVisible(plusieurs);
    // Set before the list is filled: RemplirListeSources and the displays after it work on
    // TypeAffiche. The room type combo must be ready too, since the advised ray counts depend on
    // it.
    TypeAffiche = courant;
    CheckBoxCalculer->setChecked(true);
    CheckBoxCalculer->setEnabled(false);

    RemplirListeSources();

    // A room that was never chosen and would be diffuse starts without transmission nor diffraction.
    const bool activations = TypeLocalInitial != LOCAL_NON_CHOISI || typeLocal == LOCAL_PARTIELLEMENT_DIFFUS;
    // Only the boxes are cleared here; the copy in Parametres follows when MemoriserSaisiesType
    // reads them.
    CheckBoxTransmission->setChecked(activations && Parametres[courant].Transmission);
    CheckBoxDiffraction->setChecked(activations && Parametres[courant].Diffraction);
    CheckBoxActivationsIdentiques->setChecked(m_Projet.GetActivationsIdentiques());
    CheckBoxActivationsIdentiques->setEnabled(true);
    // A type of one item has its split box hidden and unchecked by the filling.
    CheckBoxParallelisationSources->setChecked(CheckBoxParallelisationSources->isVisibleTo(this) &&
                                               Parametres[courant].ParallelisationSources);
    ActiverSelonCoche();

    AfficherRayonsSelection();
    AfficherReflexions(courant);
    AfficherChampPrecoce();

    CheckBoxDiffere->setChecked(false);
    DateTimePickerDateDiffere->setDate(QDate::currentDate());
    const QTime maintenant = QTime::currentTime();
    // The field shows hours and minutes only, so the seconds are dropped rather than kept unseen
    // in its value.
    DateTimePickerHeureDiffere->setTime(QTime(maintenant.hour(), maintenant.minute()));
    // setChecked does not emit clicked, so the handler is called by hand to disable the date and
    // time.
    CheckBoxDiffereClick();

    AfficherVerificationNiveaux();
    AfficherCalculsDemandes();
}

void TCalculAcoustique::AfficherReflexions(int type) {
    // A stored 0 stands for "no count yet" and shows the default. That default is worked out for
    // TypeAffiche, so `type` must already be the type shown. The signal is blocked because both
    // callers refresh the level grid themselves, once everything is in place.
    const int stockees = Parametres[type].NbReflexions;
    const QSignalBlocker bloque(EditNbReflexions->Edit);
    EditNbReflexions->setText(VersQ(IntToStr(stockees != 0 ? stockees : ReflexionsParDefaut())));
}

void TCalculAcoustique::ActiverSelonCoche() {
    const bool coche = ACalculer[TypeAffiche];
    // The casts give the initializer list a single pointer type. The type combo is not in it: a
    // type that is not to be calculated can still be looked at.
    for (QWidget* controle : {static_cast<QWidget*>(EditNbRayons), static_cast<QWidget*>(ButtonDefautNbRayons),
                              static_cast<QWidget*>(ButtonDefautNbReflexions), static_cast<QWidget*>(ButtonAppliquer),
                              static_cast<QWidget*>(EditTotalConseille), static_cast<QWidget*>(EditTotalUtilise),
                              static_cast<QWidget*>(EditNbReflexions)})
        controle->setEnabled(coche);
    // Another type follows the current one's activations while they are the same for all types.
    const bool activations = TypeAffiche == m_Projet.GetTypeCalculAcoustique() ||
                             (!CheckBoxActivationsIdentiques->isChecked() && coche);
    // The current type always keeps both boxes, as it sets the activations for the others. Another
    // type has them only when it is to be calculated and the activations are not common to all
    // types.
    CheckBoxTransmission->setEnabled(activations);
    CheckBoxDiffraction->setEnabled(activations);
    CheckBoxParallelisationSources->setEnabled(coche);
}

// --- Handlers

void TCalculAcoustique::ComboBoxTypeCalculChange() {
    const int index = ComboBoxTypeCalcul->currentIndex();
    if (index < 0) return;
    const int type = ComboBoxTypeCalcul->itemData(index).toInt();
    const bool courant = type == m_Projet.GetTypeCalculAcoustique();

    // ACalculer is kept up to date by each click on the box, so the box can change here before the
    // other fields of the previous type are stored.
    CheckBoxCalculer->setChecked(ACalculer[type]);
    CheckBoxCalculer->setEnabled(!courant);
    // The choice of common activations belongs to the current type: looking at another type shows
    // it but does not let it be changed.
    CheckBoxActivationsIdentiques->setEnabled(courant);

    // The type shown so far keeps its edits before the list shows the new one.
    MemoriserSaisiesType(TypeAffiche);
    TypeAffiche = type;
    // TypeAffiche must already be the new type here. Refilling the list also selects its first
    // row, on which the early field and the levels shown below are based.
    RemplirListeSources();

    AfficherReflexions(type);
    CheckBoxTransmission->setChecked(Parametres[type].Transmission);
    CheckBoxDiffraction->setChecked(Parametres[type].Diffraction);
    CheckBoxParallelisationSources->setChecked(CheckBoxParallelisationSources->isVisibleTo(this) &&
                                               Parametres[type].ParallelisationSources);
    ActiverSelonCoche();
    AfficherChampPrecoce();
    AfficherVerificationNiveaux();
}

void TCalculAcoustique::CheckBoxCalculerClick() {
    // The current type cannot be removed this way, since its box is disabled.
    ACalculer[TypeAffiche] = CheckBoxCalculer->isChecked();
    ActiverSelonCoche();
    AfficherChampPrecoce();
    AfficherVerificationNiveaux();
    AfficherCalculsDemandes();
}

// When activations differ between types nothing is stored at once: MemoriserSaisiesType reads the
// box when the type shown changes or the settings are saved.
void TCalculAcoustique::CheckBoxTransmissionClick() {
    if (CheckBoxActivationsIdentiques->isChecked()) AppliquerActivationsATousLesTypes();
}

void TCalculAcoustique::CheckBoxDiffractionClick() {
    if (CheckBoxActivationsIdentiques->isChecked()) AppliquerActivationsATousLesTypes();
}

// Checking the box spreads the activations shown to all types. Unchecking it changes nothing: each
// type keeps the values it had received.
void TCalculAcoustique::CheckBoxActivationsIdentiquesClick() {
    if (CheckBoxActivationsIdentiques->isChecked()) AppliquerActivationsATousLesTypes();
}

void TCalculAcoustique::AppliquerActivationsATousLesTypes() {
    // Covers types that are not offered or not to be calculated as well, so that they agree if
    // they are used later.
    for (ParametresTypeCalcul& p : Parametres) {
        p.Transmission = CheckBoxTransmission->isChecked();
        p.Diffraction = CheckBoxDiffraction->isChecked();
    }
}

// Only the advised total and the early field depend on the room type here. The ray counts already
// given to the items are kept, even those that came from the advice for the previous room type.
void TCalculAcoustique::ComboBoxTypeLocalChange() {
    int conseille = 0;
    for (int r : EstimerNombresRayons(m_Projet, TypeAffiche, TypeLocalChoisi(), ListeSourceAcoustique->rowCount()))
        conseille += r;
    EditTotalConseille->setText(VersQ(IntToStr(conseille)));
    AfficherChampPrecoce();
}

void TCalculAcoustique::ButtonDefautTypeLocalClick() {
    {
        // Selecting an index that is already current emits nothing, and selecting another would
        // run the handler. With the signal blocked and the handler called below, it runs exactly
        // once in both cases.
        const QSignalBlocker bloque(ComboBoxTypeLocal);
        ComboBoxTypeLocal->setCurrentIndex(ComboBoxTypeLocal->findData(ProposerTypeLocal(m_Projet, m_AiresAbsorption)));
    }
    ComboBoxTypeLocalChange();
}

void TCalculAcoustique::ListeSourceAcoustiqueClick() {
    // This goes first because AfficherChampPrecoce reads the ray count from the edit this call
    // fills. A count typed but not applied is replaced by the one of the new selection.
    AfficherRayonsSelection();
    AfficherChampPrecoce();
    AfficherVerificationNiveaux();
}

void TCalculAcoustique::ListeSourceAcoustiqueKeyPress() { ListeSourceAcoustiqueClick(); }

// Fills the edit only. The items get the count through ButtonAppliquer, or through
// MemoriserSaisiesType when the type changes or the settings are saved.
void TCalculAcoustique::ButtonDefautNbRayonsClick() {
    EditNbRayons->setText(VersQ(IntToStr(RayonsConseillesSelection())));
}

void TCalculAcoustique::ButtonAppliquerClick() {
    // The button is disabled when the type shown is not to be calculated, and a direct call to the
    // handler must respect that too.
    if (!ButtonAppliquer->isEnabled()) return;
    int rayons = 0;
    if (!LireEntier(EditNbRayons, rayons)) {
        Message(Texte("MSG_ERR_002"));
        return;
    }
    if (rayons <= 0) {
        Message(Texte("MSG_ERR_003"));
        return;
    }
    DonnerRayonsSelection(rayons);
    AfficherChampPrecoce();
}

// Writes to the copy in Parametres, never to the project. A selected row past the end of the
// counts is ignored, and the total in use is refreshed even when no row is selected.
void TCalculAcoustique::DonnerRayonsSelection(int rayons) {
    std::vector<int>& liste = Parametres[TypeAffiche].NbRayons;
    for (int ligne : LignesSelectionnees())
        if (ligne < static_cast<int>(liste.size())) liste[ligne] = rayons;
    AfficherTotalUtilise();
}

void TCalculAcoustique::AfficherTotalUtilise() {
    // Summed in 64 bits, since the counts of many items can add up to more than an int holds.
    long long total = 0;
    for (int rayons : Parametres[TypeAffiche].NbRayons) total += rayons;
    EditTotalUtilise->setText(VersQ(IntToStr(total)));
}

// Works on the selected items only, whereas the default AfficherReflexions shows takes all the
// items of the type. Setting the text then refreshes the level grid through textChanged.
void TCalculAcoustique::ButtonDefautNbReflexionsClick() {
    EditNbReflexions->setText(VersQ(IntToStr(ReflexionsParDefaut(LignesSelectionnees()))));
}

void TCalculAcoustique::EditNbReflexionsChange() { AfficherVerificationNiveaux(); }

void TCalculAcoustique::CheckBoxDiffereClick() {
    const bool differe = CheckBoxDiffere->isChecked();
    DateTimePickerDateDiffere->setEnabled(differe);
    DateTimePickerHeureDiffere->setEnabled(differe);
}

void TCalculAcoustique::ButtonSauverParametresClick() {
    // Must come first: the type shown may have edits that are still in the fields only.
    MemoriserSaisiesType(TypeAffiche);
    for (int t = 0; t < kNbTypesCalcul; ++t) {
        m_Projet.SetACalculer(EnType(t), ACalculer[t]);
        // EcrireDansProjet does not write the split over the sources nor the types to calculate,
        // so both are written here.
        m_Projet.SetParallelisationSources(EnType(t), Parametres[t].ParallelisationSources);
    }
    EnregistrerParametres();
    // The settings are saved, yet the result is that of a cancelled window, so that the opener
    // starts no calculation.
    SetModalResult(mrCancel);
}

// --- Operations

void TCalculAcoustique::MemoriserSaisiesType(int type) {
    if (type < 0 || type >= kNbTypesCalcul) return;
    ParametresTypeCalcul& p = Parametres[type];
    int valeur = 0;
    // The typed count goes to the selected rows even when ButtonAppliquer was not used. A
    // selection with different counts shows an empty edit, so it is left as it is.
    if (LireEntier(EditNbRayons, valeur) && valeur > 0 && type == TypeAffiche) DonnerRayonsSelection(valeur);
    if (LireEntier(EditNbReflexions, valeur) && valeur > 0) p.NbReflexions = valeur;
    p.Transmission = CheckBoxTransmission->isChecked();
    p.Diffraction = CheckBoxDiffraction->isChecked();
    p.ParallelisationSources = CheckBoxParallelisationSources->isChecked();
}

void TCalculAcoustique::RemplirListeSources() {
    const int type = TypeAffiche;
    const int n = NombreElements(type);
    if (type == CALCUL_DL2)
        for (int i = 0; i < n; ++i)
            if (CZoneDeDecroissance* zone = m_Projet.GetZoneDeDecroissance(i)) zone->CalculerSpectreSource();

    std::vector<int>& rayons = Parametres[type].NbRayons;
    // Keeps the counts already edited for this type and gives 0 to items that had none, which the
    // loop below turns into the advised count.
    rayons.resize(n, 0);
    {
        const QSignalBlocker bloque(ListeSourceAcoustique);
        ListeSourceAcoustique->clearSelection();
        ListeSourceAcoustique->setRowCount(n);
        // Every item's advice in one pass: the receivers and the room are read once, not per item.
        const std::vector<int> conseilles = EstimerNombresRayons(m_Projet, type, TypeLocalChoisi(), n);
        long long conseille = 0;
        for (int ligne = 0; ligne < n; ++ligne) {
            ListeSourceAcoustique->setItem(ligne, 0, new QTableWidgetItem(VersQ(LibelleElement(type, ligne))));
            const int r = conseilles[ligne];
            // The advice goes to Parametres alone. Where the project held 0, ParametresInitiaux
            // keeps that 0, and a filled count then makes ParametresModifies answer true.
            if (rayons[ligne] == 0) rayons[ligne] = r;
            conseille += r;
        }
        EditTotalConseille->setText(VersQ(IntToStr(conseille)));
        AfficherTotalUtilise();
        // The list always has a selected row to show.
        if (n > 0) ListeSourceAcoustique->selectRow(0);
    }
    // Selecting the row above emitted nothing because the list's signals were blocked, so the ray
    // edit is filled by an explicit call.
    AfficherRayonsSelection();

    // With one item there is nothing to split, and the box is hidden and unchecked together so
    // that a hidden box is never stored as checked.
    const bool partage = n != 1;
    CheckBoxParallelisationSources->setVisible(partage);
    if (!partage) CheckBoxParallelisationSources->setChecked(false);
}

int TCalculAcoustique::RayonsConseilles(int ligne) const {
    return EstimerNombreRayons(m_Projet, TypeAffiche, TypeLocalChoisi(), ligne);
}

// Rows with different needs get the highest advice: 5000 and 8000 give 8000, so that no selected
// item falls below its own. Without a room type or a selection the answer is 0.
int TCalculAcoustique::RayonsConseillesSelection() const {
    if (TypeLocalChoisi() == LOCAL_NON_CHOISI) return 0;
    int plus = 0;
    for (int ligne : LignesSelectionnees()) plus = std::max(plus, RayonsConseilles(ligne));
    return plus;
}

// Default for the whole type: it hands every row to the overload below, whatever the selection is.
int TCalculAcoustique::ReflexionsParDefaut() const {
    std::vector<int> lignes(NombreElements(TypeAffiche));
    for (int i = 0; i < static_cast<int>(lignes.size()); ++i) lignes[i] = i;
    return ReflexionsParDefaut(lignes);
}

int TCalculAcoustique::ReflexionsParDefaut(const std::vector<int>& lignes) const {
    std::vector<double> planchers;
    // The floors belong to the type and are read once; the levels belong to the item and are read
    // again for each row.
    NiveauxPlancher(m_Projet, TypeAffiche, planchers);
    int plus = 0;
    std::vector<double> niveaux;
    for (int ligne : lignes) {
        NiveauxSourceA1m(m_Projet, TypeAffiche, ligne, niveaux);
        // The highest need wins, as one reflection count serves all the items of a type. No row at
        // all gives 0.
        plus = std::max(plus, NombreReflexionsParDefaut(m_Projet, TypeAffiche, niveaux, planchers, m_AbsorptionsMoyennes));
    }
    return plus;
}

void TCalculAcoustique::AfficherRayonsSelection() {
    const std::vector<int>& rayons = Parametres[TypeAffiche].NbRayons;
    // The set keeps distinct counts only. Rows of 5000 and 5000 leave one value, which is shown;
    // 5000 and 8000 leave two, and the edit is emptied, as it is when nothing is selected.
    std::set<int> valeurs;
    for (int ligne : LignesSelectionnees())
        if (ligne < static_cast<int>(rayons.size())) valeurs.insert(rayons[ligne]);
    EditNbRayons->setText(valeurs.size() == 1 ? VersQ(IntToStr(*valeurs.begin())) : QString());
}

void TCalculAcoustique::AfficherChampPrecoce() {
    QLabel* libelles[] = {EditNbCellulesCorrectesTotal->EditLabel, EditRayonValidite->EditLabel};
    QLineEdit* champs[] = {EditNbCellulesCorrectesTotal->Edit, EditRayonValidite->Edit};
    const std::vector<int> lignes = LignesSelectionnees();
    // A diffuse room has no early field to check; a selection of several items has no single one.
    if (TypeLocalChoisi() == LOCAL_DIFFUS || lignes.size() != 1) {
        // With several rows, or none, the labels stay enabled because the figures exist for a
        // single item. In a diffuse room they are greyed along with the fields.
        for (QLabel* libelle : libelles) libelle->setEnabled(TypeLocalChoisi() != LOCAL_DIFFUS);
        for (QLineEdit* champ : champs) {
            champ->setEnabled(false);
            champ->clear();
        }
        return;
    }
    for (QLabel* libelle : libelles) libelle->setEnabled(true);
    for (QLineEdit* champ : champs) champ->setEnabled(ACalculer[TypeAffiche]);

    int rayons = 0;
    // Reads the count in the edit, not the one stored for the item, so a count being typed is
    // taken into account at the next refresh.
    if (!LireEntier(EditNbRayons, rayons)) return;
    // With a diameter of 0.5 and 16000 rays, sqrt(16000 / 160) = 10 and the distance is 5. Four
    // times as many rays are needed to double it.
    const double rayon = CCelluleAcoustique::GetDiametre(TypeAffiche) * std::sqrt(kInverseFacteurRayons * rayons);
    EditRayonValidite->setText(Nombre1(rayon));
    const int dedans = NombreRecepteursDansRayon(m_Projet, TypeAffiche, lignes[0], rayon);
    // The total is counted by the same function with an endless distance, so both figures follow
    // the same rule about which receivers count.
    const int tous = NombreRecepteursDansRayon(m_Projet, TypeAffiche, lignes[0], kDistanceInfinie);
    EditNbCellulesCorrectesTotal->setText(VersQ(IntToStr(dedans) + " / " + IntToStr(tous)));
}

// Refills the whole grid for TypeAffiche from the first selected item, the reflection count in the
// edit and the room's absorptions. Cells without a value are emptied, so nothing remains from the
// previous type or item.
void TCalculAcoustique::AfficherVerificationNiveaux() {
    QTableWidget* grille = StringGridVerificationNiveaux;
    const int type = TypeAffiche;
    int debut = 0, fin = 0;
    m_Projet.GetBandesDuType(type, debut, fin);
    // `fin` is excluded: bands 0 to 5 come as debut = 0 and fin = 6, which makes 6 columns of
    // values and the column of titles. An empty range leaves the titles alone.
    const int colonnes = std::max(0, fin - debut) + 1;
    const bool propagation = type == CALCUL_PROPAGATION;
    grille->setColumnCount(colonnes);
    grille->setRowCount(propagation ? 4 : 3);
    // Cells are created at the first writing and used again afterwards. The flag makes them
    // enabled but neither selectable nor editable.
    auto ecrire = [grille](int ligne, int colonne, const QString& texte) {
        QTableWidgetItem* cellule = grille->item(ligne, colonne);
        if (!cellule) {
            cellule = new QTableWidgetItem;
            cellule->setFlags(Qt::ItemIsEnabled);
            grille->setItem(ligne, colonne, cellule);
        }
        cellule->setText(texte);
    };

    // Titles: the bands or cases across, the compared levels down.
    ecrire(0, 0, QString());
    for (int c = 1; c < colonnes; ++c) {
        // Column 1 is the type's first band. In octaves the shift doubles 125 for each band: band
        // 0 is 125, band 1 is 250 and band 3 is 1000.
        const int bande = debut + c - 1;
        const std::string titre = m_Projet.GetTypeAnalyse() == ANALYSE_OCTAVE
                                      ? IntToStr(125LL << bande) + " " + Texte("LIB_Hz")
                                      : Texte("LIB_ColCas") + " " + IntToStr(c);
        ecrire(0, c, VersQ(titre));
    }
    // The order of the titles must match that of `valeurs` below, and the row count set above is
    // one more than the number of titles.
    const std::vector<std::string> titres =
        propagation ? std::vector<std::string>{"LIB_NiveauSourceLp", "LIB_NiveauMinAtteignable", "LIB_NiveauBruitDeFond"}
                    : std::vector<std::string>{"LIB_AttenuationMaxAtteignable", "LIB_SeuilAttenuation"};
    for (size_t i = 0; i < titres.size(); ++i) ecrire(static_cast<int>(i) + 1, 0, VersQ(Texte(titres[i])));

    // The levels of the first selected item; none for several sources at once.
    std::vector<std::vector<double>> valeurs;
    const std::vector<int> lignes = LignesSelectionnees();
    int reflexions = 0;
    // Sources selected together leave the values blank, while the other types use the topmost
    // selected row. An unreadable reflection count blanks them as well.
    if (!lignes.empty() && !(propagation && lignes.size() > 1) && LireEntier(EditNbReflexions, reflexions)) {
        std::vector<double> a1m, apres, plancher;
        NiveauxSourceA1m(m_Projet, type, lignes[0], a1m);
        // Without levels for the item nothing is computed, and `valeurs` stays empty so that the
        // loop below clears the cells.
        if (!a1m.empty()) {
            NiveauxApresReflexions(m_Projet, a1m, reflexions, m_AbsorptionsMoyennes, apres);
            NiveauxPlancher(m_Projet, type, plancher);
            if (propagation) {
                valeurs = {a1m, apres, plancher};
            } else {
                // What the reflections can attenuate, against the type's threshold.
                for (double& v : apres) v = -v;
                for (double& v : plancher) v = -v;
                valeurs = {apres, plancher};
            }
        }
    }
    for (int l = 1; l < grille->rowCount(); ++l) {
        for (int c = 1; c < colonnes; ++c) {
            const size_t bande = static_cast<size_t>(debut + c - 1);
            // Both the row and the band are checked against what was computed, because the vectors
            // may be missing or shorter than the type's bands.
            const std::vector<double>* ligne = l - 1 < static_cast<int>(valeurs.size()) ? &valeurs[l - 1] : nullptr;
            ecrire(l, c, ligne && bande < ligne->size() ? Nombre1((*ligne)[bande]) : QString());
        }
    }

    // Colours are set once all the texts are written, as a compared cell reads the cell below it.
    for (int l = 0; l < grille->rowCount(); ++l)
        for (int c = 0; c < colonnes; ++c) StringGridVerificationNiveauxDrawCell(c, l);
    grille->resizeColumnsToContents();
    // Every row and column in sight, the titles beside them: the grid is small and a scroll bar
    // would hide a flag.
    grille->resizeRowsToContents();
    QHeaderView* titresBandes = grille->horizontalHeader();
    QHeaderView* titresLignes = grille->verticalHeader();
    const int cadre = 2 * grille->frameWidth();
    // Must follow the two resize calls, which change the lengths added up here. The frame is
    // counted twice, for its two opposite sides.
    grille->setFixedHeight(titresBandes->sizeHint().height() + titresLignes->length() + cadre);
    grille->setMinimumWidth(std::max(titresLignes->minimumWidth(), titresLignes->sizeHint().width()) +
                            titresBandes->length() + cadre);
}

// Colours one cell from the texts already in the grid. The title row and column are left alone;
// the other cells start from the plain colours, so a flag from an earlier filling is wiped.
void TCalculAcoustique::StringGridVerificationNiveauxDrawCell(int colonne, int ligne) {
    if (ligne == 0 || colonne == 0) return;
    QTableWidget* grille = StringGridVerificationNiveaux;
    QTableWidgetItem* cellule = grille->item(ligne, colonne);
    if (!cellule) return;
    const bool coche = ACalculer[TypeAffiche];
    cellule->setBackground(Qt::white);
    cellule->setForeground(coche ? QColor(Qt::black) : kGrisNonCalcule);

    // The compared row is read with the row below: a level that cannot be brought down to the
    // floor, or an attenuation short of the threshold, is flagged.
    const bool propagation = TypeAffiche == CALCUL_PROPAGATION;
    // Only one row carries flags: the reachable level for the propagation type, the reachable
    // attenuation for the others. In both cases its reference is the row just below.
    if (ligne != (propagation ? 2 : 1)) return;
    const QTableWidgetItem* dessous = grille->item(ligne + 1, colonne);
    double valeur = 0, reference = 0;
    if (!dessous || !TryStrToFloat(DepuisQ(cellule->text()), valeur) ||
        !TryStrToFloat(DepuisQ(dessous->text()), reference)) {
        cellule->setText(QString());
        return;
    }
    // For propagation, a reachable level of 42 over a background of 40 is flagged. For the other
    // types, an attenuation of 28 under a threshold of 30 is. Equal values are not flagged in
    // either case.
    const bool signale = propagation ? valeur > reference : valeur < reference;
    if (signale) cellule->setForeground(coche ? kRougeCalcule : kRougeNonCalcule);
}

void TCalculAcoustique::AfficherCalculsDemandes() {
    std::string texte = Texte("LIB_CalculsDemandes") + " ";
    // Avoids a separator before the first label. The list covers all the types to be calculated,
    // not just the type shown.
    bool premier = true;
    for (int t = 0; t < kNbTypesCalcul; ++t) {
        if (!ACalculer[t]) continue;
        std::string libelle;
        LibelleTypeCalculAcoustique(t, libelle);
        texte += (premier ? "" : " / ") + libelle;
        premier = false;
    }
    LabelCalculsDemandes->setText(VersQ(texte));
}

// Answers 1 when the two numbers in the fields can be used, or shows the first fault and answers
// -1. It looks only at the fields, hence at the type shown, and stores nothing.
int TCalculAcoustique::ValiderSaisies() {
    auto refuser = [](const char* cle) {
        Message(Texte(cle));
        return -1;
    };
    int valeur = 0;
    if (!LireEntier(EditNbRayons, valeur)) return refuser("MSG_ERR_002");
    if (valeur <= 0) return refuser("MSG_ERR_003");
    if (!LireEntier(EditNbReflexions, valeur)) return refuser("MSG_ERR_008");
    if (valeur < 0) return refuser("MSG_ERR_009");
    // This message quotes the limit, which `refuser` cannot pass on, so it is shown directly.
    if (valeur > kNbReflexionsMax) {
        Message(Texte("MSG_REFLEXIONS_MAX", kNbReflexionsMax));
        return -1;
    }
    return 1;
}

// Compares the copy with what FormShow read, so edits still in the fields count only after
// MemoriserSaisiesType. The split over the sources, the common activations box and the types to
// calculate do not take part.
bool TCalculAcoustique::ParametresModifies() const {
    if (TypeLocalChoisi() != TypeLocalInitial) return true;
    for (int t = 0; t < kNbTypesCalcul; ++t) {
        const ParametresTypeCalcul& a = ParametresInitiaux[t];
        const ParametresTypeCalcul& b = Parametres[t];
        if (a.NbReflexions != b.NbReflexions || a.Transmission != b.Transmission || a.Diffraction != b.Diffraction ||
            a.NbRayons != b.NbRayons)
            return true;
    }
    return false;
}

// Saves the copy and not the fields, so MemoriserSaisiesType must have run for the type shown.
void TCalculAcoustique::EnregistrerParametres() {
    EcrireDansProjet(TypeLocalChoisi(), CheckBoxActivationsIdentiques->isChecked(), Parametres);
}

std::array<ParametresTypeCalcul, kNbTypesCalcul> TCalculAcoustique::ParametresDuProjet() const {
    std::array<ParametresTypeCalcul, kNbTypesCalcul> parametres;
    for (int t = 0; t < kNbTypesCalcul; ++t) {
        ParametresTypeCalcul& p = parametres[t];
        p.NbReflexions = m_Projet.GetNbReflexions(EnType(t));
        p.Transmission = m_Projet.GetTransmission(EnType(t));
        p.Diffraction = m_Projet.GetDiffraction(EnType(t));
        p.ParallelisationSources = m_Projet.GetParallelisationSources(EnType(t));
        // Sized to the type's items, one count for each in the project's order, which is also the
        // order of the rows in the list.
        p.NbRayons.assign(NombreElements(t), 0);
        for (int i = 0; i < NombreElements(t); ++i) p.NbRayons[i] = RayonsElement(t, i);
    }
    return parametres;
}

// Writes the settings it is given, not the members, for all the types, including those that are
// not to be calculated.
void TCalculAcoustique::EcrireDansProjet(int typeLocal, bool activationsIdentiques,
                                         const std::array<ParametresTypeCalcul, kNbTypesCalcul>& parametres) {
    m_Projet.SetTypeLocal(static_cast<TypeLocal>(typeLocal));
    m_Projet.SetActivationsIdentiques(activationsIdentiques);
    for (int t = 0; t < kNbTypesCalcul; ++t) {
        const ParametresTypeCalcul& p = parametres[t];
        m_Projet.SetNbReflexions(EnType(t), p.NbReflexions);
        m_Projet.SetTransmission(EnType(t), p.Transmission);
        m_Projet.SetDiffraction(EnType(t), p.Diffraction);
        // The counts are matched to the items by position, so the project's items must not have
        // been added, removed or reordered since the counts were read.
        for (int i = 0; i < static_cast<int>(p.NbRayons.size()); ++i) SetRayonsElement(t, i, p.NbRayons[i]);
    }
}

std::vector<int> TCalculAcoustique::LignesSelectionnees() const {
    // Selection ranges come in no promised order. The set removes repeats and sorts the rows, so
    // the first one returned is the topmost selected.
    std::set<int> lignes;
    for (const QTableWidgetSelectionRange& plage : ListeSourceAcoustique->selectedRanges())
        for (int ligne = plage.topRow(); ligne <= plage.bottomRow(); ++ligne) lignes.insert(ligne);
    return {lignes.begin(), lignes.end()};
}

// Answers the room type kept as the item's data, not its position in the combo, and 0 when nothing
// is selected.
int TCalculAcoustique::TypeLocalChoisi() const {
    const int index = ComboBoxTypeLocal->currentIndex();
    return index < 0 ? 0 : ComboBoxTypeLocal->itemData(index).toInt();
}
