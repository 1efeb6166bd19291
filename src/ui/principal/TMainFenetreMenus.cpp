// The menu state: which items apply to the project, its building, type, selection and results.
//
// Each table below holds one row per group of items and one cell per column: the columns are
// the states of the window (no project, the domain with or without a building, fresh results or
// not...), a cell says what is set on the row's items in that state. One loop applies a table,
// so that a change of rule is a change of cell.
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calculation/EntreesEclairage.h"
#include "calculation/VerificationsCalcul.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "ui/principal/TMainFenetre.h"

namespace {

using T = TMainFenetre;

// Garder must stay distinct from Desactiver: the first makes no call on the item, while the second
// actively greys it. ActiverSi is the one value that makes the rule's Condition count.
enum class Activation : uint8_t { Garder, Activer, Desactiver, ActiverSi };
enum class Visibilite : uint8_t { Garder, Montrer, Cacher };

// The facts an "enabled when" cell reads.
enum class Condition : uint8_t {
    // The default for rules that carry no condition. It evaluates to true, but Actif never asks
    // for it unless a rule combines it with ActiverSi.
    Aucune,
    ObjetProjet,          // a project object exists, defined or not
    NaturelAvecBatiment,  // a project object with natural lighting and a building
    Naturel,
    Artificiel,
    AnalyseOctave,
    GroupeExportable,     // some dissociable group of the project is valid
    RapportOuvert,
    SelectionNonVide,
    SelectionAGrouper,    // not empty, and not made of placed elements only
    PressePapierValide,
    CalculPossible,
    CalculEclairagePossible,
};

// What one cell sets on an item. Unset parts leave the item as it is.
struct SRegle {
    // The parts of a rule are independent, and each default means "make no call". Rows that name
    // the same item can therefore add up, one row unchecking it and a later one changing its
    // caption. Where two rows set the same part, the later row wins.
    Activation Etat = Activation::Garder;
    // Read only when Etat is ActiverSi. In a rule with any other Etat a condition set here has no
    // effect.
    Condition Si = Condition::Aucune;
    Visibilite Vue = Visibilite::Garder;
    bool Decocher = false;
    // Null leaves the caption alone. The pointer is stored without copying the text, so it has to
    // refer to something that outlives the tables, as the string literals below do.
    const char* Libelle = nullptr;   // caption key, formatted with the current type's label
};

// The letters combine one visibility and one activation: V shows, H hides, E enables, D disables.
// V and H alone leave the enabled state from an earlier update in place, so what the user sees
// then depends on that update. For example, MenuOptionSource under V in the acoustic column
// without a building is shown, but it is as usable as it was before.
constexpr SRegle G{};   // left in its previous state
constexpr SRegle E{Activation::Activer};
constexpr SRegle D{Activation::Desactiver};
constexpr SRegle V{Activation::Garder, Condition::Aucune, Visibilite::Montrer};
constexpr SRegle H{Activation::Garder, Condition::Aucune, Visibilite::Cacher};
constexpr SRegle VE{Activation::Activer, Condition::Aucune, Visibilite::Montrer};
constexpr SRegle VD{Activation::Desactiver, Condition::Aucune, Visibilite::Montrer};
constexpr SRegle HE{Activation::Activer, Condition::Aucune, Visibilite::Cacher};
constexpr SRegle HD{Activation::Desactiver, Condition::Aucune, Visibilite::Cacher};
constexpr SRegle Decoche{Activation::Garder, Condition::Aucune, Visibilite::Garder, true};
// Enabled when the condition holds, disabled otherwise.
constexpr SRegle Si(Condition c) { return {Activation::ActiverSi, c}; }
// The rule, and the caption of that key.
constexpr SRegle Avec(SRegle r, const char* cle) {
    // The rule arrives by value, so adding a caption leaves the shared constants such as G or VE
    // unchanged. Avec(G, key) gives a rule that changes the caption and nothing else.
    r.Libelle = cle;
    return r;
}

// A cell: the rule for each calculation type, most often one for all.
struct SCase {
    // Indexed directly by the calculation type number, in the order Propagation, DL2, Tr, D2S, DN.
    // The helpers below, the constructors and the array in MettreAJourMenusResultats depend on
    // this same order, so a new or moved type has to be changed in all of them together.
    SRegle ParType[kNbTypesCalcul];
    // The conversion is implicit so that a table can hold a bare D or E where a cell is expected.
    // The rule is then copied to all five types.
    constexpr SCase(SRegle r) : ParType{r, r, r, r, r} {}   // NOLINT: a rule is a cell
    constexpr SCase(SRegle propagation, SRegle dl2, SRegle tr, SRegle d2s, SRegle dn)
        : ParType{propagation, dl2, tr, d2s, dn} {}
};
// t0 / t1-4: Propagation, and every other type.
constexpr SCase Selon(SRegle t0, SRegle autres) { return {t0, autres, autres, autres, autres}; }
// The position in the list picks the type: here index 3. For SiD2S(VE, HD), type 3 reads VE and
// types 0, 1, 2 and 4 read HD.
constexpr SCase SiD2S(SRegle d2s, SRegle autres) { return {autres, autres, autres, d2s, autres}; }
// Applies the first rule to indexes 3 and 4, and the second to 0, 1 and 2.
constexpr SCase SiD2SOuDN(SRegle sti, SRegle autres) { return {autres, autres, autres, sti, sti}; }
// Applies the first rule to indexes 0 and 1, and the second to 2, 3 and 4.
constexpr SCase SiPropagationOuDL2(SRegle oui, SRegle non) { return {oui, oui, non, non, non}; }

// An item of a row: a menu entry, a submenu (through its entry) or a tool button.
struct SElement {
    // These are pointers to members, not to widgets: the tables are built without any window, and
    // the widget is looked up in the window given to AppliquerTable. Each constructor fills one of
    // the three and leaves the others null, which is how AppliquerTable tells the kinds apart.
    QAction* T::*Action = nullptr;
    QMenu* T::*Menu = nullptr;
    QToolButton* T::*Bouton = nullptr;
    SElement(QAction* T::*action) : Action(action) {}   // NOLINT: rows list bare members
    SElement(QMenu* T::*menu) : Menu(menu) {}           // NOLINT
    SElement(QToolButton* T::*bouton) : Bouton(bouton) {}   // NOLINT
};

// NbColonnes ties a row to the column enum of its table. SCase has no default constructor, so a
// row with too few cells does not compile, and neither does one with too many. Cells in the wrong
// order do compile, so they must be checked against the enum.
template <size_t NbColonnes>
struct SLigne {
    std::vector<SElement> Elements;
    SCase Colonnes[NbColonnes];
};

// --- The state of a defined project by domain and building, and of no project

enum ColonneProjet : size_t {
    // Also the column of a project object that exists but is not yet defined. This is why some
    // cells here still carry a condition: with such an object, Si(C::ObjetProjet) enables
    // MenuDefinitionProjet, and with no object at all it disables it.
    SANS_PROJET,
    ACOUSTIQUE_BATIMENT,
    ACOUSTIQUE_SANS_BATIMENT,
    ECLAIRAGE_BATIMENT,
    ECLAIRAGE_SANS_BATIMENT,
    SANS_DOMAINE_BATIMENT,       // a project file whose domain was never chosen
    SANS_DOMAINE_SANS_BATIMENT,
    // Kept last so that its value is the number of columns. A new state goes before it and needs a
    // cell at the same position in each row of kEtatProjet.
    NB_COLONNES_PROJET,
};

// These captions are formatted with the label of the current type, so they are written again at
// each update that meets their cell, not just once at start-up.
constexpr const char* kTypeDefinition = "LIB_MenuDefinitionTypeAcoustique";
constexpr const char* kTypeOption = "LIB_MenuOptionTypeAcoustique";
constexpr const char* kTypeTableau = "LIB_MenuResultatTableauTypeAcoustique";
constexpr const char* kVisualiser = "LIB_MenuResultatVisualiser";
constexpr const char* kVisualiserType = "LIB_MenuResultatTypeCalcul";

using C = Condition;

// clang-format off
const SLigne<NB_COLONNES_PROJET> kEtatProjet[] = {
    // items                                                     no project          acoustic, building                  acoustic, no building               lighting, building       lighting, no building    no domain, building       no domain, no building
    {{&T::MenuFichierEnregistrerSous, &T::SpeedButtonEnregistrer},       {D,                  E,                                  E,                                  E,                       E,                       E,                        E}},
    {{&T::MenuDefinitionProjet},                                         {Si(C::ObjetProjet), E,                                  E,                                  E,                       E,                       E,                        E}},
    {{&T::MenuFichierImporter, &T::MenuFichierNouveauRapport, &T::MenuFichierPressePapier,
      &T::MenuFichierImprimer, &T::SpeedButtonImprimer},                {D,                  E,                                  D,                                  E,                       D,                       E,                        D}},
    {{&T::MenuFichierExporter},                                          {D,                  Si(C::GroupeExportable),            D,                                  Si(C::GroupeExportable), D,                       Si(C::GroupeExportable),  D}},
    {{&T::MenuFichierFermerRapport},                                     {D,                  Si(C::RapportOuvert),               D,                                  Si(C::RapportOuvert),    D,                       Si(C::RapportOuvert),     D}},
    {{&T::MenuEditionCouper, &T::MenuEditionCopier, &T::MenuEditionSupprimer},
                                                                         {D,                  Si(C::SelectionNonVide),            D,                                  Si(C::SelectionNonVide), D,                       Si(C::SelectionNonVide),  D}},
    {{&T::MenuEditionGroupes},                                           {D,                  Si(C::SelectionAGrouper),           D,                                  Si(C::SelectionAGrouper), D,                      Si(C::SelectionAGrouper), D}},
    {{&T::MenuEditionColler},                                            {D,                  Si(C::PressePapierValide),          D,                                  Si(C::PressePapierValide), D,                     Si(C::PressePapierValide), D}},
    {{&T::MenuEditionRedessinerTout, &T::MenuEditionResume},             {D,                  E,                                  D,                                  E,                       D,                       E,                        D}},
    {{&T::MenuDefinitionArchitecture},                                   {D,                  E,                                  E,                                  E,                       E,                       D,                        D}},
    {{&T::MenuDefinitionArchitectureBatiment},                           {D,                  D,                                  E,                                  D,                       E,                       D,                        E}},
    {{&T::MenuDefinitionArchitectureEcrans, &T::MenuDefinitionArchitectureSurfaces,
      &T::MenuDefinitionArchitectureVolumes, &T::MenuDefinitionArchitectureProfiles,
      &T::MenuDefinitionArchitectureFenetres, &T::MenuDefinitionArchitecturePuitsDeLumiere},
                                                                         {D,                  E,                                  D,                                  E,                       D,                       E,                        D}},
    {{&T::MenuDefinitionLocalisation},                                   {Si(C::NaturelAvecBatiment), D,                          D,                                  Si(C::Naturel),          D,                       G,                        D}},
    {{&T::MenuDefinitionArchitectureExterieure},                         {D,                  D,                                  D,                                  Si(C::Naturel),          D,                       D,                        D}},
    {{&T::MenuDefinitionArchitectureExterieureVolumes, &T::MenuDefinitionArchitectureExterieureEcrans,
      &T::MenuDefinitionArchitectureExterieureSurfacesIncluses},         {G,                  G,                                  G,                                  Si(C::Naturel),          G,                       G,                        G}},
    {{&T::MenuDefinitionAbsorptionAtmospherique},                        {D,                  Si(C::AnalyseOctave),               Si(C::AnalyseOctave),               D,                       D,                       G,                        D}},
    {{&T::MenuDefinitionEncombrement},                                   {D,                  E,                                  D,                                  D,                       D,                       G,                        D}},
    {{&T::MenuDefinitionBruitDeFond},                                    {VD,                 Selon(VE, HD),                      Selon(VE, HD),                      HD,                      D,                       G,                        D}},
    {{&T::MenuDefinitionTypeCalcul},                                     {H,                  Selon(H, Avec(VE, kTypeDefinition)), Selon(HD, Avec(VD, kTypeDefinition)), H,                  HD,                      G,                        HD}},
    {{&T::MenuDefinitionEmissionSonore},                                 {VD,                 Selon(VE, H),                       Selon(VD, HD),                      D,                       D,                       G,                        D}},
    {{&T::MenuDefinitionVolumePhotometrique},                            {D,                  D,                                  D,                                  Si(C::Artificiel),       Si(C::Artificiel),       G,                        G}},
    {{&T::MenuDefinitionProprietes},                                     {D,                  E,                                  D,                                  E,                       D,                       E,                        D}},
    {{&T::MenuDefinitionSources},                                        {VD,                 Selon(VE, H),                       Selon(VD, HD),                      Si(C::Artificiel),       D,                       G,                        D}},
    {{&T::MenuDefinitionRecepteurs},                                     {VD,                 Selon(VE, H),                       Selon(VD, HD),                      E,                       D,                       G,                        D}},
    {{&T::MenuCalculAcoustique},                                         {D,                  Si(C::CalculPossible),              Si(C::CalculPossible),              D,                       D,                       G,                        G}},
    {{&T::MenuGestionCalculAcoustique},                                  {E,                  E,                                  E,                                  D,                       D,                       G,                        G}},
    {{&T::MenuCalculEclairage},                                          {D,                  D,                                  D,                                  Si(C::CalculEclairagePossible), Si(C::CalculEclairagePossible), G,          G}},
    {{&T::MenuOptionLabel, &T::MenuOptionEcran, &T::MenuOptionSurface, &T::MenuOptionVolume,
      &T::MenuOptionProfile, &T::MenuOptionSourceEclairageNaturel},     {D,                  E,                                  G,                                  E,                       G,                       E,                        G}},
    {{&T::MenuOptionSource},                                             {VD,                 Selon(VE, HE),                      Selon(V, H),                        Si(C::Artificiel),       G,                       E,                        G}},
    {{&T::MenuOptionRecepteur},                                          {VD,                 Selon(VE, HE),                      Selon(V, H),                        E,                       G,                       E,                        G}},
    {{&T::MenuOptionZoneEncombrement},                                   {D,                  E,                                  G,                                  D,                       G,                       G,                        G}},
    {{&T::MenuOptionTypeCalcul},                                         {H,                  Selon(H, Avec(VE, kTypeOption)),    Selon(HD, Avec(VD, kTypeOption)),   H,                       HD,                      G,                        HD}},
    {{&T::MenuResultatTableauTypeCalcul},                                {H,                  Selon(H, Avec(VE, kTypeTableau)),   G,                                  H,                       G,                       G,                        G}},
    {{&T::MenuResultatVisualiser, &T::MenuResultatSaisie},               {Decoche,            Decoche,                            Decoche,                            G,                       G,                       G,                        G}},
    {{&T::MenuResultatVisualiser},                                       {Avec(G, kVisualiser), SiD2S(Avec(G, kVisualiserType), Avec(G, kVisualiser)),
                                                                                                                                  SiD2S(Avec(G, kVisualiserType), Avec(G, kVisualiser)),
                                                                                                                                                                      Avec(G, kVisualiser),    Avec(G, kVisualiser),    G,                        G}},
};

// --- The Résultats menu: an acoustic project's follows its results (kResultatsAcoustiques).

enum ColonneResultats : size_t { RESULTATS_SANS_PROJET, RESULTATS_ACOUSTIQUE, RESULTATS_AUTRE_DOMAINE, NB_COLONNES_RESULTATS };

// Applied after kEtatProjet. The acoustic column is G except for MenuResultatTraiterCartographies,
// because kResultatsAcoustiques and the end of MettreAJourMenusResultats decide the other items
// right afterwards. The last column serves both lighting projects and projects without a domain.
const SLigne<NB_COLONNES_RESULTATS> kResultats[] = {
    // items                                                              no project  acoustic  other domain
    {{&T::MenuResultatTableaux, &T::MenuResultatVisualiser, &T::MenuResultatImporter, &T::MenuResultatSaisie},
                                                                          {D,         G,        E}},
    {{&T::MenuResultatTableauxNiveaux},                                   {G,         G,        E}},
    {{&T::MenuResultatTableauxImpactsPlans, &T::MenuResultatTableauxImpactsCellule,
      &T::MenuResultatTableauxAbsorptionSansEncombrement, &T::MenuResultatTableauxAbsorptionAvecEncombrement,
      &T::MenuResultatTableauxResidus},                                   {G,         G,        D}},
    {{&T::MenuResultatTableauSTI, &T::MenuResultatVisualiserSTI},         {HD,        G,        HD}},
    {{&T::MenuResultatTraiterCartographies},                              {D,         D,        E}},
    {{&T::MenuResultatBasculer},                                          {D,         G,        D}},
};

enum ColonneFraicheur : size_t { RESULTATS_A_JOUR, RESULTATS_PERIMES, NB_COLONNES_FRAICHEUR };

// Read only for an acoustic project, with fresh meaning that ResultatsCourantsAJour() holds for
// the current type. The two STI items differ: the table is shown for D2S and DN, the visualisation
// for D2S alone, and stale results grey them without hiding them. Import and entry are open to
// Propagation and DL2 only, and only while the results are fresh.
const SLigne<NB_COLONNES_FRAICHEUR> kResultatsAcoustiques[] = {
    // items                                                              fresh                        not fresh
    {{&T::MenuResultatTableaux},                                          {E,                          D}},
    {{&T::MenuResultatTableauxNiveaux, &T::MenuResultatTableauxImpactsPlans, &T::MenuResultatTableauxImpactsCellule,
      &T::MenuResultatTableauxAbsorptionSansEncombrement, &T::MenuResultatTableauxAbsorptionAvecEncombrement,
      &T::MenuResultatTableauxResidus},                                   {E,                          G}},
    {{&T::MenuResultatVisualiser},                                        {E,                          D}},
    {{&T::MenuResultatTableauSTI},                                        {SiD2SOuDN(VE, HD),          SiD2SOuDN(VD, HD)}},
    {{&T::MenuResultatVisualiserSTI},                                     {SiD2S(VE, HD),              SiD2S(VD, HD)}},
    {{&T::MenuResultatImporter, &T::MenuResultatSaisie},                  {SiPropagationOuDL2(E, D),   D}},
};

// --- The Vue menu, last, in every state.

enum ColonneVues : size_t { AVEC_VUES, SANS_VUES, NB_COLONNES_VUES };

// Without views, MenuVue itself keeps its state and the commands listed below it are disabled.
const SLigne<NB_COLONNES_VUES> kVues[] = {
    // items                                                              views exist  no views
    {{&T::MenuVue},                                                       {E,          G}},
    {{&T::MenuVueMosaique, &T::MenuVueCascade, &T::MenuVueZoomIn, &T::MenuVueZoomOut, &T::MenuVuePleinEcran,
      &T::MenuVueFace, &T::MenuVueCote, &T::MenuVueDessus, &T::MenuVue3D},
                                                                          {E,          D}},
};
// clang-format on

// The facts of the window the conditions read, each computed when a cell first asks for it.
class CFaits {
public:
    // The project pointer is taken once, here, while the selection, report and clipboard are read
    // again at each question. An instance is therefore meant for one menu update, built after any
    // step that may change the project, and must not outlive the window or the project.
    explicit CFaits(const TMainFenetre& fenetre) : m_Fenetre(fenetre), m_Projet(fenetre.Projet()) {}

    // Nothing is cached here: Actif asks once per item, so a row of three items evaluates its
    // condition three times. Conditions should stay cheap and have no side effects. A missing
    // project, selection, report or clipboard gives false, not an error.
    bool Vrai(Condition condition) const {
        const CGroupeDissociable* selection = m_Fenetre.GetSelection();
        const bool selectionNonVide = selection && selection->NombreEntites() > 0;
        switch (condition) {
        case Condition::Aucune: return true;
        case Condition::ObjetProjet: return m_Projet != nullptr;
        // Asking Naturel first also establishes that the project exists, which the second half
        // relies on when it dereferences m_Projet.
        case Condition::NaturelAvecBatiment: return Vrai(Condition::Naturel) && m_Projet->GetBatiment();
        case Condition::Naturel: return m_Projet && m_Projet->GetTypeEclairage() == ECLAIRAGE_NATUREL;
        case Condition::Artificiel: return m_Projet && m_Projet->GetTypeEclairage() == ECLAIRAGE_ARTIFICIEL;
        case Condition::AnalyseOctave: return m_Projet && m_Projet->GetTypeAnalyse() == ANALYSE_OCTAVE;
        case Condition::GroupeExportable:
            // The project test sits in the loop condition, so without a project the body never
            // runs and the answer is false. Null entries are skipped and the search stops at the
            // first group that can be calculated.
            for (int i = 0; m_Projet && i < m_Projet->GetNbGroupesDissociables(); ++i)
                if (const CGroupeDissociable* groupe = m_Projet->GetGroupeDissociable(i); groupe && groupe->EstCalculable())
                    return true;
            return false;
        case Condition::RapportOuvert: return m_Fenetre.Rapport() && m_Fenetre.Rapport()->EstOuvert();
        case Condition::SelectionNonVide: return selectionNonVide;
        case Condition::SelectionAGrouper: return selectionNonVide && !selection->NeContientQueDesElementsPoses();
        case Condition::PressePapierValide:
            return m_Fenetre.GetPressePapier() && m_Fenetre.GetPressePapier()->EstCalculable();
        // The check counts as passed only when it returns exactly 1. Any other value, zero or not,
        // leaves the command disabled.
        case Condition::CalculPossible: return m_Projet && VerifierDonneesCalculCourant(*m_Projet) == 1;
        case Condition::CalculEclairagePossible:
            // Each kind of lighting has its own data check. A project whose lighting is neither
            // natural nor artificial fails the last comparison and gets false without either check
            // being run.
            if (!m_Projet) return false;
            if (m_Projet->GetTypeEclairage() == ECLAIRAGE_NATUREL)
                return VerifierDonneesCalculEclairageNaturel(*m_Projet) == 1;
            return m_Projet->GetTypeEclairage() == ECLAIRAGE_ARTIFICIEL && VerifierDonneesCalculEclairage(*m_Projet) == 1;
        }
        return false;
    }

    // The current type's label, for the captions that name it.
    const std::string& LibelleType() const {
        // A separate flag records the reading, because an empty label is a valid outcome: without
        // a project the string stays empty and must not be looked up again for each caption. The
        // members are mutable since the tables work on a const CFaits.
        if (!m_LibelleLu) {
            if (m_Projet) m_Projet->GetLibelleTypeCalcul(m_Libelle);
            m_LibelleLu = true;
        }
        return m_Libelle;
    }

    // The result indexes SCase::ParType with no further test, so it has to lie between 0 and
    // kNbTypesCalcul - 1. Without a project, Propagation supplies a valid index, and the cells of
    // the no-project column are the same for each type anyway.
    int Type() const { return m_Projet ? m_Projet->GetTypeCalculAcoustique() : CALCUL_PROPAGATION; }

private:
    const TMainFenetre& m_Fenetre;
    const CProjet* m_Projet;
    mutable std::string m_Libelle;
    mutable bool m_LibelleLu = false;
};

// The enabled state the rule sets, or nothing when it keeps the item's.
std::optional<bool> Actif(const SRegle& regle, const CFaits& faits) {
    // Three outcomes are needed, so a plain bool would not do: an empty optional means "do not
    // touch", which must not be confused with false, "disable".
    switch (regle.Etat) {
    case Activation::Garder: return std::nullopt;
    case Activation::Activer: return true;
    case Activation::Desactiver: return false;
    case Activation::ActiverSi: return faits.Vrai(regle.Si);
    }
    return std::nullopt;
}

// A tool button takes only the enabled state. Visibility, unchecking and caption are ignored, so a
// rule such as H placed on a row that mixes menu entries and buttons would hide the entries and
// leave the buttons showing.
void Appliquer(const SRegle& regle, QToolButton& bouton, const CFaits& faits) {
    // The condition tests whether there is a value, not what it is. A rule that disables gives an
    // optional holding false, which still enters the branch and reaches setEnabled(false).
    if (const std::optional<bool> actif = Actif(regle, faits)) bouton.setEnabled(*actif);
}

void Appliquer(const SRegle& regle, QAction& action, const CFaits& faits) {
    if (const std::optional<bool> actif = Actif(regle, faits)) action.setEnabled(*actif);
    // Garder has to be excluded first: without that test the comparison with Montrer would give
    // false and hide each item whose rule says nothing about visibility.
    if (regle.Vue != Visibilite::Garder) action.setVisible(regle.Vue == Visibilite::Montrer);
    if (regle.Decocher) action.setChecked(false);
    // The label is passed for each caption, even one whose text may not use it. It is fetched on
    // the first caption of the update and reused for the next ones.
    if (regle.Libelle) action.setText(VersQ(Texte(regle.Libelle, faits.LibelleType())));
}

// Rows are applied from top to bottom, which matters for items listed twice. Callers write
// NbColonnes explicitly because it cannot be deduced when a plain array is converted to a span.
template <size_t NbColonnes>
void AppliquerTable(TMainFenetre& fenetre, std::span<const SLigne<NbColonnes>> table, size_t colonne,
                    const CFaits& faits) {
    const int type = faits.Type();
    for (const SLigne<NbColonnes>& ligne : table) {
        // One rule is chosen per row, then given to all its items. With column ACOUSTIQUE_BATIMENT
        // and type 3, D2S, the last row of kEtatProjet yields Avec(G, kVisualiserType):
        // MenuResultatVisualiser takes the caption naming the type, and its other properties stay
        // as they were.
        const SRegle& regle = ligne.Colonnes[colonne].ParType[type];
        for (const SElement& e : ligne.Elements) {
            if (e.Bouton)
                Appliquer(regle, *(fenetre.*e.Bouton), faits);
            else if (e.Menu)
                Appliquer(regle, *(fenetre.*e.Menu)->menuAction(), faits);
            else
                Appliquer(regle, *(fenetre.*e.Action), faits);
        }
    }
}

}  // namespace

// The order of the steps carries the logic: state is worked out first, the selection checked next,
// and the tables applied last, from the general one to the more specific, since a later table
// overrides or completes an earlier one. Items under G keep what the previous update left, so a
// column that needs a definite state must set it.
void TMainFenetre::MettreAJourMenus() {
    // Every command that may define, change or drop the building, or change the project, ends here.
    AfficherVolumeBatiment();
    MenuCalculSoumettreBatchEclair->setEnabled(BatchEclairageEnAttente);
    // Restores the plain caption before the tables run. The two columns without a domain hold G
    // for this item, so without this line they would keep a caption naming a calculation type from
    // a project shown earlier.
    MenuResultatVisualiser->setText(VersQ(Texte(kVisualiser)));

    const CProjet* projet = m_Projet.get();
    // An object alone is not enough: until ProjetDefini is set, the window stays in the no-project
    // columns, and the building and domain are not consulted.
    const bool defini = projet && ProjetDefini;
    const bool batiment = defini && projet->GetBatiment();
    ColonneProjet colonne = SANS_PROJET;
    ColonneResultats resultats = RESULTATS_SANS_PROJET;
    if (defini) {
        switch (projet->GetDomaine()) {
        case DOMAINE_ACOUSTIQUE:
            colonne = batiment ? ACOUSTIQUE_BATIMENT : ACOUSTIQUE_SANS_BATIMENT;
            resultats = RESULTATS_ACOUSTIQUE;
            break;
        case DOMAINE_ECLAIRAGE:
            colonne = batiment ? ECLAIRAGE_BATIMENT : ECLAIRAGE_SANS_BATIMENT;
            resultats = RESULTATS_AUTRE_DOMAINE;
            break;
        // A domain that is neither acoustic nor lighting still gets its own project columns, but
        // it shares the results column of lighting.
        default:
            colonne = batiment ? SANS_DOMAINE_BATIMENT : SANS_DOMAINE_SANS_BATIMENT;
            resultats = RESULTATS_AUTRE_DOMAINE;
            break;
        }
    }
    // The building columns read the selection: it is checked first, which may drop it.
    if (batiment) VerifierSelection();

    const CFaits faits(*this);
    AppliquerTable<NB_COLONNES_PROJET>(*this, kEtatProjet, colonne, faits);
    AppliquerTable<NB_COLONNES_RESULTATS>(*this, kResultats, resultats, faits);
    // Has to follow kResultats, whose acoustic column leaves nearly all its items for this call to
    // settle.
    if (resultats == RESULTATS_ACOUSTIQUE) MettreAJourMenusResultats();
    // VueCote stands for the whole set of views: a null pointer selects the column without views.
    AppliquerTable<NB_COLONNES_VUES>(*this, kVues, VueCote ? AVEC_VUES : SANS_VUES, faits);
}

void TMainFenetre::MettreAJourMenusResultats() {
    // Tests project and domain itself and builds its own CFaits, so it relies on nothing prepared
    // by MettreAJourMenus. In another domain it returns without touching an item.
    if (!m_Projet || m_Projet->GetDomaine() != DOMAINE_ACOUSTIQUE) return;
    const CFaits faits(*this);
    AppliquerTable<NB_COLONNES_FRAICHEUR>(*this, kResultatsAcoustiques,
                                          ResultatsCourantsAJour() ? RESULTATS_A_JOUR : RESULTATS_PERIMES, faits);

    // Basculer en...: the other types whose results are fresh.
    const int courant = m_Projet->GetTypeCalculAcoustique();
    // The position of an entry is its calculation type, since the loop passes the same index to
    // ResultatsAJour and compares it with the current type.
    QAction* const types[kNbTypesCalcul] = {MenuResultatBasculerPropagation, MenuResultatBasculerDL2,
                                            MenuResultatBasculerTr, MenuResultatBasculerD2S, MenuResultatBasculerDN};
    bool unType = false;
    for (int type = 0; type < kNbTypesCalcul; ++type) {
        const bool montre = type != courant && ResultatsAJour(type);
        types[type]->setVisible(montre);
        unType = unType || montre;
    }
    // An entry with nothing to offer is greyed. If the current type is 4 and types 0 and 4 are
    // fresh, only Propagation is shown and the submenu is enabled; if type 4 alone is fresh, all
    // five entries are hidden and the submenu is disabled.
    MenuResultatBasculer->menuAction()->setEnabled(unType);
}
