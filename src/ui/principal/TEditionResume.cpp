/*
 * Drives a dialog that lists a project's entities by kind and lets the user highlight, create,
 * edit or delete them. Two tables steer it: kFiltres decides which filters the combo offers for
 * the project's state, and kBlocs decides what a filter lists and in which order. RemplirListe
 * walks kBlocs and writes entity names as rows; the handlers turn a row's first word back into an
 * entity through the project. The order of kBlocs is also the deletion order, read backwards by
 * ButtonEffacerClick. Refilling the list sends no selection signal, so the buttons, and the
 * highlight where it matters, are brought up to date by explicit calls afterwards.
 */
#include "ui/principal/TEditionResume.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/acoustique/TDefinitionZoneEncombrement.h"
#include "ui/commun/ModeVue.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"
#include "ui/eclairage/TDefinitionVolumePhotometrique.h"
#include "ui/principal/EditionEntites.h"

namespace {

constexpr int kAideResume = 30;
constexpr int kLignesFiltreVisibles = 20;

// A state of the project that a filter or a block asks for; the zero fields ask nothing.
struct SCondition {
    Domaine DomaineVoulu = DOMAINE_AUCUN;
    int Type = -1;   // the acoustic calculation type, -1 for any
    TypeEclairage Eclairage = ECLAIRAGE_AUCUN;

    // Without a project only what asks nothing holds.
    bool Remplie(const CProjet* projet) const {
        // Testing the domain is enough here, because Acoustique() and Eclairage(), which set the
        // two narrower fields, set a domain as well.
        if (!projet) return DomaineVoulu == DOMAINE_AUCUN;
        if (DomaineVoulu != DOMAINE_AUCUN && projet->GetDomaine() != DomaineVoulu) return false;
        if (Type >= 0 && projet->GetTypeCalculAcoustique() != Type) return false;
        return Eclairage == ECLAIRAGE_AUCUN || projet->GetTypeEclairage() == Eclairage;
    }
};

// Fields left out keep their defaults: kToujours asks nothing, while kAcoustique asks for the
// domain and accepts any calculation type, its Type staying at -1.
constexpr SCondition kToujours{};
constexpr SCondition kAcoustique{DOMAINE_ACOUSTIQUE};
constexpr SCondition kEclairage{DOMAINE_ECLAIRAGE};
constexpr SCondition Acoustique(TypeCalcul type) { return {DOMAINE_ACOUSTIQUE, type}; }
// The -1 holds the place of the calculation type, which Remplie skips when negative, so that the
// lighting kind lands in the third field.
constexpr SCondition Eclairage(TypeEclairage genre) { return {DOMAINE_ECLAIRAGE, -1, genre}; }

// The filters, in the combo's order, with the state of the project that offers each.
struct SFiltre {
    const char* Cle;
    SCondition Offert;
};
// The first entry must stay the one for all entities and keep kToujours: it is then offered in any
// state, even without a project, and FormShow selects index 0 counting on it. The other keys are
// matched by text against kBlocs and kPlacements, so an entry's position here has no effect on
// what it lists.
constexpr SFiltre kFiltres[] = {
    {"LIB_ToutesLesEntites", kToujours},
    {"LIB_EncombrementAcoustique", kAcoustique},
    {"LIB_ProprietesAcoustiques", kAcoustique},
    {"LIB_ProprietesEclairage", kEclairage},
    {"LIB_Ecrans", kToujours},
    {"LIB_Volumes", kToujours},
    {"LIB_SurfacesIncluses", kToujours},
    {"LIB_Profiles", kToujours},
    {"LIB_TypeSourceAcoustique", Acoustique(CALCUL_PROPAGATION)},
    {"LIB_SourcesAcoustiques", Acoustique(CALCUL_PROPAGATION)},
    {"LIB_CellulesAcoustiques", Acoustique(CALCUL_PROPAGATION)},
    {"LIB_ListeDL2", Acoustique(CALCUL_DL2)},
    {"LIB_ListeTr", Acoustique(CALCUL_TR)},
    {"LIB_ListeD2S", Acoustique(CALCUL_D2S)},
    {"LIB_ListeDN", Acoustique(CALCUL_DN)},
    {"LIB_Fenetres", kEclairage},
    {"LIB_PuitsDeLumiere", kEclairage},
    {"LIB_CellulesPhotometriques", kEclairage},
    {"LIB_VolumesPhotometriques", Eclairage(ECLAIRAGE_ARTIFICIEL)},
    {"LIB_SourcesLumineuses", Eclairage(ECLAIRAGE_ARTIFICIEL)},
    {"LIB_EcransExterieurs", Eclairage(ECLAIRAGE_NATUREL)},
    {"LIB_VolumesExterieurs", Eclairage(ECLAIRAGE_NATUREL)},
    {"LIB_SurfacesInclusesExterieures", Eclairage(ECLAIRAGE_NATUREL)},
    {"LIB_GroupesDissociables", kToujours},
};
constexpr const char* kToutes = "LIB_ToutesLesEntites";

using Entites = std::vector<CEntite*>;

// Appends elements 0 to nombre - 1 through a getter of the project passed as a member pointer.
// Nothing is filtered, unlike the screens, surfaces, windows and groups, which must be calculable.
// The count has to belong to the same kind as the getter, and the pointers must not be null, since
// RemplirListe asks each one for its name.
template <typename T>
void AjouterTous(Entites& entites, int nombre, T* (CProjet::*element)(int) const, const CProjet& projet) {
    for (int i = 0; i < nombre; ++i) entites.push_back((projet.*element)(i));
}

// Calculable, on the side of the building asked.
bool Retenu(const CEntiteGraphique& entite, bool exterieur) {
    return entite.EstCalculable() && (exterieur ? entite.EstExterieur() : entite.EstInterieur());
}

// Volumes, profiles and light wells share the project's single list of groups, so the dynamic type
// picks out the wanted kind. An empty `exterieur` takes both sides of the building.
template <typename T>
void AjouterGroupes(Entites& entites, const CProjet& projet, std::optional<bool> exterieur) {
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        CGroupe* groupe = projet.GetGroupe(i);
        if (!dynamic_cast<T*>(groupe)) continue;
        // The first test asks whether a side was given, not which one. Passing false makes an
        // optional that holds a value, so the test succeeds and Retenu keeps the interior groups;
        // std::nullopt fails it and leaves EstCalculable as the sole condition.
        if (exterieur ? Retenu(*groupe, *exterieur) : groupe->EstCalculable()) entites.push_back(groupe);
    }
}

void Ecrans(Entites& entites, const CProjet& projet, bool exterieur) {
    for (int i = 0; i < projet.GetNbEcrans(); ++i)
        if (Retenu(*projet.GetEcran(i), exterieur)) entites.push_back(projet.GetEcran(i));
}

void Surfaces(Entites& entites, const CProjet& projet, bool exterieur) {
    for (int i = 0; i < projet.GetNbSurfaces(); ++i)
        if (Retenu(*projet.GetSurface(i), exterieur)) entites.push_back(projet.GetSurface(i));
}

// The blocks of the list, in its order: every entity comes after those it depends on, so that
// deleting the rows from the last one removes the dependants first.
struct SBloc {
    SCondition Condition;
    // Compared through its UI text with the combo's choice. A block whose filter the project's
    // state does not offer can still be listed under the filter for all entities.
    const char* Filtre;
    // A plain function pointer, so the lambdas of the table can capture nothing: all they need
    // comes through the two parameters.
    void (*Lister)(Entites&, const CProjet&);
};
// Conditions here may be wider than those in kFiltres. Exterior screens, for instance, have
// kToujours here but a filter offered in natural lighting alone: in an acoustic project they
// appear under the filter for all entities and have no filter of their own. When adding a block,
// place it after the kinds its entities rely on, whatever its place in the combo.
const SBloc kBlocs[] = {
    {kAcoustique, "LIB_EncombrementAcoustique",
     [](Entites& e, const CProjet& p) { if (p.GetEncombrement()) e.push_back(p.GetEncombrement()); }},
    {kAcoustique, "LIB_ProprietesAcoustiques",
     [](Entites& e, const CProjet& p) { AjouterTous(e, p.GetNbProprietesAcoustiques(), &CProjet::GetProprieteAcoustique, p); }},
    {kEclairage, "LIB_ProprietesEclairage",
     [](Entites& e, const CProjet& p) { AjouterTous(e, p.GetNbProprietesEclairage(), &CProjet::GetProprieteEclairage, p); }},
    {kToujours, "LIB_Ecrans", [](Entites& e, const CProjet& p) { Ecrans(e, p, false); }},
    {kToujours, "LIB_EcransExterieurs", [](Entites& e, const CProjet& p) { Ecrans(e, p, true); }},
    {kToujours, "LIB_Volumes", [](Entites& e, const CProjet& p) { AjouterGroupes<CGroupeVolume>(e, p, false); }},
    {kToujours, "LIB_VolumesExterieurs", [](Entites& e, const CProjet& p) { AjouterGroupes<CGroupeVolume>(e, p, true); }},
    {kToujours, "LIB_SurfacesIncluses", [](Entites& e, const CProjet& p) { Surfaces(e, p, false); }},
    {kToujours, "LIB_SurfacesInclusesExterieures", [](Entites& e, const CProjet& p) { Surfaces(e, p, true); }},
    {kToujours, "LIB_Profiles", [](Entites& e, const CProjet& p) { AjouterGroupes<CGroupeProfile>(e, p, std::nullopt); }},
    {kToujours, "LIB_Fenetres",
     [](Entites& e, const CProjet& p) {
         for (int i = 0; i < p.GetNbFenetres(); ++i)
             if (p.GetFenetre(i)->EstCalculable()) e.push_back(p.GetFenetre(i));
     }},
    {kToujours, "LIB_PuitsDeLumiere",
     [](Entites& e, const CProjet& p) { AjouterGroupes<CGroupePuitsDeLumiere>(e, p, std::nullopt); }},
    {Acoustique(CALCUL_PROPAGATION), "LIB_TypeSourceAcoustique",
     [](Entites& e, const CProjet& p) { AjouterTous(e, p.GetNbTypesSource(), &CProjet::GetTypeSource, p); }},
    {Acoustique(CALCUL_PROPAGATION), "LIB_SourcesAcoustiques",
     [](Entites& e, const CProjet& p) { AjouterTous(e, p.GetNbSourcesAcoustiques(), &CProjet::GetSourceAcoustique, p); }},
    {Acoustique(CALCUL_PROPAGATION), "LIB_CellulesAcoustiques",
     [](Entites& e, const CProjet& p) { AjouterTous(e, p.GetNbCellulesAcoustiques(), &CProjet::GetCelluleAcoustique, p); }},
    {Acoustique(CALCUL_DL2), "LIB_ListeDL2",
     [](Entites& e, const CProjet& p) { AjouterTous(e, p.GetNbZonesDeDecroissance(), &CProjet::GetZoneDeDecroissance, p); }},
    {Acoustique(CALCUL_TR), "LIB_ListeTr",
     [](Entites& e, const CProjet& p) { AjouterTous(e, p.GetNbCalculsTr(), &CProjet::GetCalculTr, p); }},
    {Acoustique(CALCUL_D2S), "LIB_ListeD2S",
     [](Entites& e, const CProjet& p) { AjouterTous(e, p.GetNbCalculsD2S(), &CProjet::GetCalculD2S, p); }},
    {Acoustique(CALCUL_DN), "LIB_ListeDN",
     [](Entites& e, const CProjet& p) { AjouterTous(e, p.GetNbCalculsDN(), &CProjet::GetCalculDN, p); }},
    {kEclairage, "LIB_VolumesPhotometriques",
     [](Entites& e, const CProjet& p) { AjouterTous(e, p.GetNbVolumesPhotometriques(), &CProjet::GetVolumePhotometrique, p); }},
    {kEclairage, "LIB_SourcesLumineuses",
     [](Entites& e, const CProjet& p) { AjouterTous(e, p.GetNbSourcesEclairage(), &CProjet::GetSourceEclairage, p); }},
    {kEclairage, "LIB_CellulesPhotometriques",
     [](Entites& e, const CProjet& p) { AjouterTous(e, p.GetNbCellulesEclairage(), &CProjet::GetCelluleEclairage, p); }},
    {kToujours, "LIB_GroupesDissociables",
     [](Entites& e, const CProjet& p) {
         // These groups come last because they gather entities from the blocks above; in the
         // backward deletion a selected group is handled before its selected members.
         for (int i = 0; i < p.GetNbGroupesDissociables(); ++i)
             if (p.GetGroupeDissociable(i)->EstCalculable()) e.push_back(p.GetGroupeDissociable(i));
     }},
};

// The placements "Créer" starts: the views' mode, and whether the room planes show their frames
// for the user to pick one. The filters whose kinds are made in a dialog join with their dialogs.
struct SPlacementCreation {
    const char* Filtre;
    ModeVue Mode;
    // The rows with true use the modes for which TGraphique::SetMode erases the building's local
    // frames on leaving. Keep the two in step: a frame shown for another mode would not be erased
    // by that mode change.
    bool Reperes;
};
// MODE_SOURCE and MODE_RECEPTEUR serve both domains; TGraphique::FormKeyDown chooses the acoustic
// or the lighting dialog from the project's domain once the point is entered.
constexpr SPlacementCreation kPlacements[] = {
    {"LIB_Ecrans", MODE_ECRAN_INTERIEUR, false},
    {"LIB_EcransExterieurs", MODE_ECRAN_EXTERIEUR, false},
    {"LIB_Volumes", MODE_VOLUME_INTERIEUR, false},
    {"LIB_VolumesExterieurs", MODE_VOLUME_EXTERIEUR, false},
    {"LIB_SurfacesIncluses", MODE_SURFACE_INTERIEURE, true},
    {"LIB_SurfacesInclusesExterieures", MODE_SURFACE_EXTERIEURE, false},
    {"LIB_Profiles", MODE_PROFILE, true},
    {"LIB_SourcesAcoustiques", MODE_SOURCE, false},
    {"LIB_CellulesAcoustiques", MODE_RECEPTEUR, false},
    {"LIB_SourcesLumineuses", MODE_SOURCE, false},
    {"LIB_Fenetres", MODE_FENETRE, true},
    {"LIB_PuitsDeLumiere", MODE_PUITS_DE_LUMIERE, true},
    {"LIB_CellulesPhotometriques", MODE_RECEPTEUR, false},
};

// Kinds that the project keeps while something uses them: the refusal says so.
bool EstReferenceUtilisable(TypeEntite type) {
    return type == TYPE_PROPRIETE_ACOUSTIQUE || type == TYPE_PROPRIETE_ECLAIRAGE ||
           type == TYPE_TYPE_SOURCE_ACOUSTIQUE || type == TYPE_VOLUME_PHOTOMETRIQUE;
}

// Holds copies of the names rather than pointers, so that the list taken before a deletion can
// still be compared once the groups themselves are gone.
std::vector<std::string> NomsGroupesDissociables(const CProjet& projet) {
    std::vector<std::string> noms;
    for (int i = 0; i < projet.GetNbGroupesDissociables(); ++i) noms.push_back(projet.GetGroupeDissociable(i)->GetNom());
    return noms;
}

bool ContientNom(const std::vector<std::string>& noms, const std::string& nom) {
    return std::find(noms.begin(), noms.end(), nom) != noms.end();
}

// The kind text and number of the entity a row names: its first word.
struct SNomLigne {
    std::string Code;
    int Numero = 0;
};
// Cuts the text at its first space before splitting it: a row "X3 abc" hands "X3" to
// DecomposerNom. Without a space, find gives npos and the whole text is used. Rows must therefore
// begin with the word by which the project can find the entity.
SNomLigne NomDeLigne(const QListWidgetItem& element) {
    const std::string texte = DepuisQ(element.text());
    SNomLigne nom;
    DecomposerNom(texte.substr(0, texte.find(' ')), nom.Code, nom.Numero);
    return nom;
}

// Callers go on only when the answer is IDOK, so any other way out of the question counts as a
// refusal.
int QuestionAvertissement(const std::string& texte) {
    return TFormHalvane::Message(texte, Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_OKCANCEL);
}

}  // namespace

// Builds the widgets and their links without reading the project; FormShow fills in what depends
// on it. The host is kept by reference and has to outlive the dialog.
TEditionResume::TEditionResume(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("EditionResume");
    setWindowTitle(QString::fromUtf8("Edition du résumé"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);   // the system menu only

    LabelApplication = CreerLabel(this, "LabelApplication", "Application :");
    EditApplication = CreerEdit(this, "EditApplication");
    EditApplication->setReadOnly(true);
    LabelApplication->setBuddy(EditApplication);

    GroupBoxEditeurGraphique = CreerGroupe(this, "GroupBoxEditeurGraphique", "Editeur graphique");
    LabelFiltresEntites = CreerLabel(this, "LabelFiltresEntites", "Filtres entités : ");
    ComboFiltre = Nommer(new QComboBox(this), "ComboFiltre");
    // FiltreEst recognises the filter by the combo's text, so free typing would give texts that
    // match no key.
    ComboFiltre->setEditable(false);
    ComboFiltre->setMaxVisibleItems(kLignesFiltreVisibles);
    LabelFiltresEntites->setBuddy(ComboFiltre);

    GroupBoxListeEntites = CreerGroupe(this, "GroupBoxListeEntites", "Liste des entités");
    ListeEntite = Nommer(new QListWidget(this), "ListeEntite");
    ListeEntite->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The rows must stay in the order of kBlocs: sorting them by name would let ButtonEffacerClick
    // reach an entity before those that depend on it.
    ListeEntite->setSortingEnabled(false);

    ButtonCreer = CreerBouton(this, "ButtonCreer", "Créer");
    ButtonEditer = CreerBouton(this, "ButtonEditer", "Editer");
    ButtonEffacer = CreerBouton(this, "ButtonEffacer", "Effacer");
    ButtonFermer = CreerBouton(this, "ButtonFermer", "Fermer");
    ButtonFermer->setDefault(true);

    // "Créer" closes the editor when its handler sets the result to OK (a placement).
    LierBouton(ButtonCreer, mrNone, [this] { ButtonCreerClick(); });
    LierBouton(ButtonEditer, mrNone, [this] { ButtonEditerClick(); });
    LierBouton(ButtonEffacer, mrNone, [this] { ButtonEffacerClick(); });
    // Gives the same mrOk as a placement started by ButtonCreerClick, so the modal result does not
    // tell the two apart.
    LierBouton(ButtonFermer, mrOk);
    // Clearing and filling the combo change its index too, which is why FormShow blocks its
    // signals while it does so.
    connect(ComboFiltre, &QComboBox::currentIndexChanged, this, [this] { ComboFiltreChange(); });
    connect(ListeEntite, &QListWidget::itemSelectionChanged, this, [this] { ListeEntiteClick(); });

    Disposer();
}

TEditionResume::~TEditionResume() = default;

// Needs all the widgets to exist already. They were created as children of the dialog; the layouts
// installed on the two group boxes give them their final parent.
void TEditionResume::Disposer() {
    auto* application = new QHBoxLayout;
    application->addWidget(LabelApplication);
    application->addWidget(EditApplication, 1);

    auto* filtre = new QHBoxLayout;
    filtre->addWidget(LabelFiltresEntites);
    filtre->addWidget(ComboFiltre, 1);

    auto* liste = new QVBoxLayout(GroupBoxListeEntites);
    liste->addWidget(ListeEntite);

    auto* commandes = new QVBoxLayout;
    commandes->addWidget(ButtonCreer);
    commandes->addWidget(ButtonEditer);
    commandes->addWidget(ButtonEffacer);
    commandes->addStretch();

    auto* centre = new QHBoxLayout;
    centre->addWidget(GroupBoxListeEntites, 1);
    centre->addLayout(commandes);

    auto* editeur = new QVBoxLayout(GroupBoxEditeurGraphique);
    editeur->addLayout(filtre);
    editeur->addLayout(centre, 1);

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(ButtonFermer);

    auto* colonne = new QVBoxLayout(this);
    colonne->addLayout(application);
    colonne->addWidget(GroupBoxEditeurGraphique, 1);
    colonne->addLayout(bas);

    // Long enough for the longest entity names and a header; about twenty rows tall.
    ListeEntite->setMinimumSize(ListeEntite->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 30,
                                ListeEntite->fontMetrics().lineSpacing() * 20);
    // A starting width of 50 characters; FormShow raises it for a longer header, and the
    // fixed-size constraint set below makes the dialog follow.
    EditApplication->setMinimumWidth(EditApplication->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 50);
    setSizeGripEnabled(false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);   // a single fixed border
}

// The combo's index would not do, since the filters offered vary with the project and the same
// index can mean different kinds. It follows that two keys must not share the same UI text, or
// both would match.
bool TEditionResume::FiltreEst(const char* cle) const { return DepuisQ(ComboFiltre->currentText()) == Texte(cle); }

// Gives null without a project, for a row number outside the list, or when the project no longer
// holds the entity. Searching by name at each call, instead of storing pointers in the rows,
// matters during a deletion: removing one entity may take others along whose rows are still
// displayed.
CEntite* TEditionResume::EntiteDeLigne(int ligne, int* indice) const {
    CProjet* projet = m_Hote.Projet();
    const QListWidgetItem* element = ListeEntite->item(ligne);
    if (!projet || !element) return nullptr;
    const SNomLigne nom = NomDeLigne(*element);
    return projet->ChercherEntite(nom.Code, nom.Numero, indice);
}

// --- Opening and closing

void TEditionResume::FormShow() {
    SetHelpContext(kAideResume);
    ComboFiltre->setFocus();
    m_Hote.AnnulerSelection();
    m_Hote.ViderPressePapier();
    ButtonCreer->setVisible(true);
    ButtonEffacer->setVisible(true);

    const CProjet* projet = m_Hote.Projet();
    std::string entete;
    // The header starts with the domain, then the analysis if it is by octaves or by cases, then
    // the calculation type. The closing bracket is added here as a literal, so its opening one has
    // to come from the language texts. Without a project, or with no lighting kind chosen, the
    // header stays empty.
    if (projet && projet->GetDomaine() == DOMAINE_ACOUSTIQUE) {
        std::string type;
        LibelleTypeCalculAcoustique(projet->GetTypeCalculAcoustique(), type);
        entete = Texte("LIB_Acoustique");
        if (projet->GetTypeAnalyse() == ANALYSE_OCTAVE) entete += Texte("LIB_AnalyseOctaves");
        else if (projet->GetTypeAnalyse() == ANALYSE_CAS) entete += Texte("LIB_AnalyseCas");
        entete += type + ")";
    } else if (projet && projet->GetDomaine() == DOMAINE_ECLAIRAGE) {
        if (projet->GetTypeEclairage() == ECLAIRAGE_ARTIFICIEL) entete = Texte("LIB_EclairageElectrique");
        else if (projet->GetTypeEclairage() == ECLAIRAGE_NATUREL) entete = Texte("LIB_EclairageNaturel");
    }
    EditApplication->setText(VersQ(entete));
    // The header shows whole: the edit's frame and its margin of 2 on each side around the text.
    const int cadre = 2 * EditApplication->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, EditApplication);
    // Taking the larger of the two widths means the field can grow but not shrink from one show to
    // the next. With a frame width of 1, a text of 300 pixels asks for 300 + 2 + 8 = 310; a
    // minimum already at 350 stays at 350.
    EditApplication->setMinimumWidth(std::max(EditApplication->minimumWidth(),
                                              EditApplication->fontMetrics().horizontalAdvance(EditApplication->text()) +
                                                  cadre + 8));

    {
        const QSignalBlocker bloque(ComboFiltre);   // the list is filled once, below
        ComboFiltre->clear();
        for (const SFiltre& filtre : kFiltres)
            if (filtre.Offert.Remplie(projet)) ComboFiltre->addItem(VersQ(Texte(filtre.Cle)));
        ComboFiltre->setCurrentIndex(0);
    }
    // The list comes before the buttons, whose state depends on the number of rows and on the
    // selection.
    RemplirListe();
    MettreAJourBoutons();
}

void TEditionResume::FormClose() {
    if (CProjet* projet = m_Hote.Projet()) projet->DeselectionnerTout();
    m_Hote.RafraichirVues();
}

// --- List, filter and buttons

void TEditionResume::RemplirListe() {
    // Since the blocker also silences ListeEntiteClick, callers must refresh the buttons
    // themselves after a refill, through MettreAJourBoutons or ListeEntiteClick.
    const QSignalBlocker bloque(ListeEntite);   // rows leaving are no user's choice
    ListeEntite->clear();
    const CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    const bool toutes = FiltreEst(kToutes);
    Entites entites;
    // The filter for all entities drops the test on the key but not the one on the project's
    // state, so blocks of the other domain stay out.
    for (const SBloc& bloc : kBlocs)
        if (bloc.Condition.Remplie(projet) && (toutes || FiltreEst(bloc.Filtre))) bloc.Lister(entites, *projet);
    // The name is written unchanged because NomDeLigne reads it back later; adding anything in
    // front of it would break the search for the entity.
    for (const CEntite* entite : entites) ListeEntite->addItem(VersQ(entite->GetNom()));
}

// Works from the rows and selection present at the time of the call, hence after the list has been
// refilled.
void TEditionResume::MettreAJourBoutons() {
    // The project gives a single encumbrance zone through GetEncombrement, so one row under this
    // filter means there is nothing left to create.
    const bool zoneDejaLa = FiltreEst("LIB_EncombrementAcoustique") && ListeEntite->count() == 1;
    // The filter for all entities names no kind to create, and ButtonCreerClick has no branch for
    // dissociable groups.
    ButtonCreer->setEnabled(!FiltreEst(kToutes) && !FiltreEst("LIB_GroupesDissociables") && !zoneDejaLa);
    const auto selectionnees = ListeEntite->selectedItems().size();
    ButtonEditer->setEnabled(selectionnees == 1);
    ButtonEffacer->setEnabled(selectionnees >= 1);
}

// The old selection is dropped here explicitly: the refill is silent and its new rows start
// unselected, so nothing else would remove the highlight of entities that leave the list.
void TEditionResume::ComboFiltreChange() {
    if (CProjet* projet = m_Hote.Projet()) projet->DeselectionnerTout();
    m_Hote.RafraichirVues();
    RemplirListe();
    MettreAJourBoutons();
}

void TEditionResume::ListeEntiteClick() {
    MettreAJourBoutons();
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    CSablier sablier;
    // Every deselection before every selection: an entity listed twice ends as its rows say.
    for (const bool selectionnees : {false, true}) {
        // A row is handled in one of the two passes, according to its state. If rows 2 and 5 name
        // the same entity and row 2 alone is selected, the first pass deselects it through row 5
        // and the second selects it through row 2: it ends highlighted.
        for (int ligne = 0; ligne < ListeEntite->count(); ++ligne) {
            if (ListeEntite->item(ligne)->isSelected() != selectionnees) continue;
            const SNomLigne nom = NomDeLigne(*ListeEntite->item(ligne));
            CEntite* entite = selectionnees ? projet->SelectionnerEntite(nom.Code, nom.Numero, -1)
                                            : projet->DeselectionnerEntite(nom.Code, nom.Numero, -1);
            if (entite) m_Hote.AfficherEntite(entite);
        }
    }
}

// --- Commands

void TEditionResume::ButtonCreerClick() {
    // Kinds made in a dialog are dealt with first: the editor stays open, and the list is read
    // again whatever the dialog's outcome. Kinds placed in the views come last, through
    // kPlacements, and close the editor.
    if (FiltreEst("LIB_EncombrementAcoustique")) {
        OuvrirDefinitionZoneEncombrement(m_Hote, this, false);
        RemplirListe();
        MettreAJourBoutons();
        return;
    }
    if (FiltreEst("LIB_ProprietesAcoustiques") || FiltreEst("LIB_ProprietesEclairage")) {
        if (FiltreEst("LIB_ProprietesAcoustiques")) OuvrirCreationProprieteAcoustique(this);
        else OuvrirDefinitionProprietesOptique(m_Hote, this, TDefinitionProprietesOptique::kNouveau);
        RemplirListe();
        MettreAJourBoutons();
        return;
    }
    if (FiltreEst("LIB_VolumesPhotometriques")) {
        OuvrirDefinitionVolumePhotometrique(m_Hote, this, TDefinitionVolumePhotometrique::kNouveau);
        RemplirListe();
        MettreAJourBoutons();
        return;
    }
    if (FiltreEst("LIB_TypeSourceAcoustique")) {
        OuvrirCreationTypeSource(this);
        RemplirListe();
        MettreAJourBoutons();
        return;
    }
    // The list shows the receivers of the current type only, decay zones or cases.
    if (FiltreEst("LIB_ListeDL2") || FiltreEst("LIB_ListeTr") || FiltreEst("LIB_ListeD2S") || FiltreEst("LIB_ListeDN")) {
        // The views are redrawn only if the dialog was accepted, whereas the rows are read again
        // in both cases.
        if (OuvrirDefinitionTypeCalcul(this, -1) == mrOk) m_Hote.RafraichirVues();
        RemplirListe();
        MettreAJourBoutons();
        return;
    }
    for (const SPlacementCreation& placement : kPlacements) {
        if (!FiltreEst(placement.Filtre)) continue;
        // The mode is set before the frames are shown: TGraphique::SetMode erases the local frames
        // when it leaves a mode that uses them, so frames shown earlier could vanish with the
        // change.
        m_Hote.SetModeVues(placement.Mode);
        if (placement.Reperes) {
            const CProjet* projet = m_Hote.Projet();
            // Without a building there are no frames to show, but the mode has been set and the
            // editor closes all the same.
            if (CBatiment* batiment = projet ? projet->GetBatiment() : nullptr) batiment->AfficherReperesLocaux();
            m_Hote.RafraichirVues();
        }
        SetModalResult(mrOk);   // the user goes on in the views
        return;
    }
}

void TEditionResume::ButtonEditerClick() {
    const QList<QListWidgetItem*> selectionnees = ListeEntite->selectedItems();
    // Repeats the condition that enables the button, so that the handler does not depend on the
    // button's state being up to date.
    if (selectionnees.size() != 1) return;
    int indice = -1;
    CEntite* entite = EntiteDeLigne(ListeEntite->row(selectionnees.front()), &indice);
    if (!entite) return;
    // A false result leaves the rows and their selection as they are; otherwise the refill picks
    // up a name that the edit may have changed.
    if (!EditerEntiteParType(*entite, indice, OuvreurEdition::Resume, this)) return;
    RemplirListe();
    MettreAJourBoutons();
}

void TEditionResume::ButtonEffacerClick() {
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    // Taken before anything is deleted, to find out afterwards which groups disappeared as a side
    // effect.
    const std::vector<std::string> groupesAvant = NomsGroupesDissociables(*projet);
    const int nombre = static_cast<int>(ListeEntite->selectedItems().size());
    if (nombre == 0) return;
    const std::string confirmation = nombre == 1 ? Texte("MSG_QUES_034") : Texte("MSG_QUES_035", nombre);
    if (QuestionAvertissement(confirmation) != IDOK) return;

    // From the last row to the first: dependants go before what they stand on.
    std::vector<std::string> groupesEffaces;
    // The rows themselves are not removed during the loop, so row numbers and selection states
    // stay valid until RemplirListe rebuilds the list at the end.
    for (int ligne = ListeEntite->count() - 1; ligne >= 0; --ligne) {
        if (!ListeEntite->item(ligne)->isSelected()) continue;
        CEntite* entite = EntiteDeLigne(ligne);
        if (!entite) continue;   // gone with an entity deleted before it
        // Name, type and failure text are prepared while the entity exists; after SupprimerEntite
        // the pointer must not be used again.
        const std::string nom = entite->GetNom();
        const TypeEntite type = entite->GetTypeEntite();
        std::string echec = Texte("MSG_ERR_422", nom);
        // Noted before the outcome is known. If the project refuses the deletion, the group is
        // still among the names read afterwards, so the closing report stays silent about it
        // either way.
        if (type == TYPE_GROUPE_DISSOCIABLE) groupesEffaces.push_back(nom);
        if (EstReferenceUtilisable(type)) echec += Texte("MSG_ERR_423");
        // A screen takes the surfaces and profiles standing on it along: ask first.
        const auto* ecran = dynamic_cast<const CPlanEcran*>(entite);
        // Selected surfaces and profiles come later in kBlocs and have already had their turn, so
        // the question concerns those still standing. Refusing skips this screen alone; the loop
        // goes on with the other rows.
        if (ecran && ecran->ASurfacesOuProfiles() && QuestionAvertissement(Texte("MSG_QUES_036")) != IDOK) continue;
        // A result of -1 means the project kept the entity: the user is told why, and the
        // remaining rows are still processed.
        if (projet->SupprimerEntite(entite) == -1) TFormHalvane::Message(echec);
    }

    // Groups that the project removed because their members were all deleted.
    const std::vector<std::string> groupesApres = NomsGroupesDissociables(*projet);
    // Reports names present before, absent now and not deleted by choice. With A, B and C before,
    // C after, and A selected by the user, the message appears for B alone.
    for (const std::string& nom : groupesAvant)
        if (!ContientNom(groupesApres, nom) && !ContientNom(groupesEffaces, nom)) TFormHalvane::Message(Texte("MSG_ERR_539", nom));

    RemplirListe();
    // The new rows are all unselected, so this call deselects every listed entity, including those
    // whose deletion was refused, and updates the buttons.
    ListeEntiteClick();
    m_Hote.RafraichirVues();
}
