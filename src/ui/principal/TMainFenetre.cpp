// The main window's form, its start-up, closing and destruction, and the help commands.
#include "ui/principal/TMainFenetre.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "core/Appli.h"
#include "platform/Nombres.h"
#include "core/AppliFenetres.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/CParametres.h"
#include "core/CSystemeAide.h"
#include "core/DessinCAO.h"
#include "core/KitControles.h"
#include "model/acoustique/CBdd.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "ui/commun/DispositionFlux.h"
#include "ui/eclairage/TDefinitionLocalisation.h"
#include "ui/principal/TAPropos.h"
#include "ui/principal/TAvertissement.h"
#include "ui/principal/TGraphique.h"

// Builds the main window, with its tool bar, coordinate strip, MDI area and table-driven menus,
// and carries it through start-up, first display, closing and destruction. The constructor makes
// the controls, then the menus, then loads texts, parameters and reference data, in that order
// because each step uses what the one before created. The first show event translates the captions
// and opens a new or an existing project. Menu entries and tool buttons reach the same kind of
// handler, a member taking the sender as a QObject. Closing passes through FormCloseQuery, and the
// destructor releases the window's objects and the shared tables in a set order.
TMainFenetre* MainFenetre = nullptr;
std::string NomSansTitre;

// Opens the save or the open dialog with the same Options and turns its optional path into a yes
// or no. On true, FileName holds the chosen path; on false it keeps its earlier value, so a caller
// must test the result before using it.
bool SDialogueFichier::Execute(bool enregistrer) {
    // An empty optional means that no path was chosen, which is kept apart from a path that
    // happens to be an empty string.
    const std::optional<std::string> chemin =
        enregistrer ? Services().EnregistrerFichier(Options) : Services().OuvrirFichier(Options);
    if (!chemin) return false;
    FileName = *chemin;
    return true;
}

namespace {

// The menu tree, in order: a submenu opens with its header and closes with Fin; the design
// captions are replaced from the UI text table when the window is first shown.
enum class Genre { Menu, Element, Separateur, Fin };
// Three states are needed because Aucune and NonCochee differ: Aucune gives a plain command with
// no mark, while NonCochee gives a checkable entry that starts unmarked, as MenuOptionLabel does.
enum class Coche { Aucune, Cochee, NonCochee };
// One row of the menu table. Rows are brace-initialised by position, so the order of these fields
// must match the order of values in kMenus; a row such as {Genre::Separateur} takes the defaults
// for the rest.
struct SElementMenu {
    Genre Type;
    // A pointer to a member names the window's field that will receive the created menu, so the
    // constant table can exist before any window does. It is dereferenced for Menu rows and must
    // be set there; Element rows use Action in the same way, and the other rows leave both null.
    QMenu* TMainFenetre::*Menu = nullptr;
    QAction* TMainFenetre::*Action = nullptr;
    const char* Nom = "";
    const char* Libelle = "";   // UTF-8
    // Key sequence in Qt's text form, such as "Ctrl+N"; an empty string leaves the entry without a
    // shortcut.
    const char* Raccourci = "";
    Coche Marque = Coche::Aucune;
    // Help topic number, stored on the entry as the "HelpContext" property; 0 means that no
    // property is set.
    int ContexteAide = 0;
};

// Nesting comes from row order alone, so each Menu row needs its own Fin. For example
// MenuFichierImprimer opens inside MenuFichier, its Fin returns to MenuFichier, where the
// separator and MenuFichierQuitter follow, and the next Fin returns to the bar. A new command
// needs a row here, a field in the window and a connection in CreerMenus; without the connection
// the entry appears but does nothing when clicked.
const SElementMenu kMenus[] = {
    {Genre::Menu, &TMainFenetre::MenuFichier, nullptr, "MenuFichier", "&Fichier", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuFichierNouveau, "MenuFichierNouveau", "&Nouveau", "Ctrl+N", Coche::Aucune, 101},
    {Genre::Element, nullptr, &TMainFenetre::MenuFichierOuvrir, "MenuFichierOuvrir", "&Ouvrir...", "Ctrl+O", Coche::Aucune, 102},
    {Genre::Element, nullptr, &TMainFenetre::MenuFichierEnregistrerSous, "MenuFichierEnregistrerSous", "&Enregistrer sous...", "Ctrl+S", Coche::Aucune, 103},
    {Genre::Separateur},
    {Genre::Element, nullptr, &TMainFenetre::MenuFichierImporter, "MenuFichierImporter", "I&mporter groupe", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuFichierExporter, "MenuFichierExporter", "E&xporter groupe", "", Coche::Aucune, 0},
    {Genre::Separateur},
    {Genre::Element, nullptr, &TMainFenetre::MenuFichierNouveauRapport, "MenuFichierNouveauRapport", "Nouveau &rapport", "", Coche::Aucune, 108},
    {Genre::Element, nullptr, &TMainFenetre::MenuFichierFermerRapport, "MenuFichierFermerRapport", "&Fermer rapport", "", Coche::Aucune, 109},
    {Genre::Separateur},
    {Genre::Element, nullptr, &TMainFenetre::MenuFichierPressePapier, "MenuFichierPressePapier", "Envoyer vers le &presse-papier", "Ctrl+P", Coche::Aucune, 0},
    {Genre::Menu, &TMainFenetre::MenuFichierImprimer, nullptr, "MenuFichierImprimer", "&Imprimer...", "Ctrl+I", Coche::Aucune, 106},
    {Genre::Element, nullptr, &TMainFenetre::MenuImprimeVueCote, "MenuImprimeVueCote", "Vue de &côté", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuImprimeVueFace, "MenuImprimeVueFace", "Vue de &face", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuImprimeVue3D, "MenuImprimeVue3D", "Vue &3D", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuImprimeVueDessus, "MenuImprimeVueDessus", "Vue de &dessus", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuImprimeSoumettre, "MenuImprimeSoumettre", "Soumettre", "", Coche::Aucune, 0},
    {Genre::Fin},
    {Genre::Separateur},
    {Genre::Element, nullptr, &TMainFenetre::MenuFichierQuitter, "MenuFichierQuitter", "&Quitter", "Ctrl+Q", Coche::Aucune, 107},
    {Genre::Fin},
    {Genre::Menu, &TMainFenetre::MenuEdition, nullptr, "MenuEdition", "&Edition", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuEditionCouper, "MenuEditionCouper", "&Couper", "Ctrl+X", Coche::Aucune, 201},
    {Genre::Element, nullptr, &TMainFenetre::MenuEditionCopier, "MenuEditionCopier", "Co&pier", "Ctrl+C", Coche::Aucune, 202},
    {Genre::Element, nullptr, &TMainFenetre::MenuEditionColler, "MenuEditionColler", "C&oller", "Ctrl+V", Coche::Aucune, 203},
    {Genre::Element, nullptr, &TMainFenetre::MenuEditionSupprimer, "MenuEditionSupprimer", "Supprimer", "Del", Coche::Aucune, 0},
    {Genre::Separateur},
    {Genre::Element, nullptr, &TMainFenetre::MenuEditionGroupes, "MenuEditionGroupes", "&Groupes", "Ctrl+G", Coche::Aucune, 204},
    {Genre::Separateur},
    {Genre::Element, nullptr, &TMainFenetre::MenuEditionRedessinerTout, "MenuEditionRedessinerTout", "&Redessiner tout", "Ctrl+W", Coche::Aucune, 206},
    {Genre::Separateur},
    {Genre::Element, nullptr, &TMainFenetre::MenuEditionResume, "MenuEditionResume", "Ré&sumé", "Ctrl+R", Coche::Aucune, 0},
    {Genre::Fin},
    {Genre::Menu, &TMainFenetre::MenuDefinition, nullptr, "MenuDefinition", "&Définition", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionProjet, "MenuDefinitionProjet", "&Projet...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionLocalisation, "MenuDefinitionLocalisation", "Localisation...", "", Coche::Aucune, 0},
    {Genre::Menu, &TMainFenetre::MenuDefinitionArchitecture, nullptr, "MenuDefinitionArchitecture", "&Architecture intérieure", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionArchitectureBatiment, "MenuDefinitionArchitectureBatiment", "&Bâtiment", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionArchitectureEcrans, "MenuDefinitionArchitectureEcrans", "&Ecrans", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionArchitectureSurfaces, "MenuDefinitionArchitectureSurfaces", "&Surfaces incluses", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionArchitectureVolumes, "MenuDefinitionArchitectureVolumes", "&Volumes", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionArchitectureProfiles, "MenuDefinitionArchitectureProfiles", "&Profilés", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionArchitectureFenetres, "MenuDefinitionArchitectureFenetres", "Fenêtre", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionArchitecturePuitsDeLumiere, "MenuDefinitionArchitecturePuitsDeLumiere", "Puit de lumière", "", Coche::Aucune, 0},
    {Genre::Fin},
    {Genre::Menu, &TMainFenetre::MenuDefinitionArchitectureExterieure, nullptr, "MenuDefinitionArchitectureExterieure", "Architecture extérieure", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionArchitectureExterieureVolumes, "MenuDefinitionArchitectureExterieureVolumes", "Volumes", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionArchitectureExterieureEcrans, "MenuDefinitionArchitectureExterieureEcrans", "Ecrans", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionArchitectureExterieureSurfacesIncluses, "MenuDefinitionArchitectureExterieureSurfacesIncluses", "Surfaces incluses", "", Coche::Aucune, 0},
    {Genre::Fin},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionAbsorptionAtmospherique, "MenuDefinitionAbsorptionAtmospherique", "A&bsorption atmosphérique...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionBruitDeFond, "MenuDefinitionBruitDeFond", "Bruit de fond...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionEncombrement, "MenuDefinitionEncombrement", "&Encombrement...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionTypeCalcul, "MenuDefinitionTypeCalcul", "&Type de calcul", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionEmissionSonore, "MenuDefinitionEmissionSonore", "E&mission sonore", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionVolumePhotometrique, "MenuDefinitionVolumePhotometrique", "&Volume photométrique...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionProprietes, "MenuDefinitionProprietes", "Proprié&tés", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionSources, "MenuDefinitionSources", "&Sources", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuDefinitionRecepteurs, "MenuDefinitionRecepteurs", "&Récepteurs", "", Coche::Aucune, 0},
    {Genre::Fin},
    {Genre::Menu, &TMainFenetre::MenuCalcul, nullptr, "MenuCalcul", "&Calcul", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuCalculAcoustique, "MenuCalculAcoustique", "&Acoustique", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuGestionCalculAcoustique, "MenuGestionCalculAcoustique", "Gestion des calculs...", "", Coche::Aucune, 0},
    {Genre::Separateur},
    {Genre::Element, nullptr, &TMainFenetre::MenuCalculEclairage, "MenuCalculEclairage", "&Eclairage", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuCalculSoumettreBatchEclair, "MenuCalculSoumettreBatchEclair", "Soumettre le bach", "", Coche::Aucune, 0},
    {Genre::Fin},
    {Genre::Menu, &TMainFenetre::MenuResultat, nullptr, "MenuResultat", "&Résultats", "", Coche::Aucune, 0},
    {Genre::Menu, &TMainFenetre::MenuResultatTableaux, nullptr, "MenuResultatTableaux", "&Tableaux", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatTableauTypeCalcul, "MenuResultatTableauTypeCalcul", "Résultats...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatTableauSTI, "MenuResultatTableauSTI", "STI...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatTableauxNiveaux, "MenuResultatTableauxNiveaux", "&Niveaux...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatTableauxImpactsPlans, "MenuResultatTableauxImpactsPlans", "Impact sur les &plans...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatTableauxImpactsCellule, "MenuResultatTableauxImpactsCellule", "Impact sur les &cellules...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatTableauxAbsorptionSansEncombrement, "MenuResultatTableauxAbsorptionSansEncombrement", "Absorption moy,Tr, &sans encombrement...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatTableauxAbsorptionAvecEncombrement, "MenuResultatTableauxAbsorptionAvecEncombrement", "Absorption moy, Tr,  &avec encombrement...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatTableauxResidus, "MenuResultatTableauxResidus", "&Résidus...", "", Coche::Aucune, 0},
    {Genre::Fin},
    {Genre::Separateur},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatVisualiser, "MenuResultatVisualiser", "&Visualiser...", "", Coche::NonCochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatVisualiserSTI, "MenuResultatVisualiserSTI", "STI...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatImporter, "MenuResultatImporter", "&Importer...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatSaisie, "MenuResultatSaisie", "&Saisie...", "", Coche::NonCochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatTraiterCartographies, "MenuResultatTraiterCartographies", "Traiter cartographies", "", Coche::Aucune, 0},
    {Genre::Separateur},
    {Genre::Menu, &TMainFenetre::MenuResultatBasculer, nullptr, "MenuResultatBasculer", "Basculer en...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatBasculerPropagation, "MenuResultatBasculerPropagation", "Propagation", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatBasculerDL2, "MenuResultatBasculerDL2", "DL2", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatBasculerTr, "MenuResultatBasculerTr", "Tr", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatBasculerD2S, "MenuResultatBasculerD2S", "D2S", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuResultatBasculerDN, "MenuResultatBasculerDN", "DN", "", Coche::Aucune, 0},
    {Genre::Fin},
    {Genre::Fin},
    {Genre::Menu, &TMainFenetre::MenuVue, nullptr, "MenuVue", "&Vue", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuVueMosaique, "MenuVueMosaique", "&Mosaïque", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuVueCascade, "MenuVueCascade", "&Cascade", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuVueZoomIn, "MenuVueZoomIn", "Zoom &In", "F5", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuVueZoomOut, "MenuVueZoomOut", "Zoom &Out", "F6", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuVuePleinEcran, "MenuVuePleinEcran", "&Plein écran", "F7", Coche::Aucune, 0},
    {Genre::Separateur},
    {Genre::Element, nullptr, &TMainFenetre::MenuVueFace, "MenuVueFace", "&Face", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuVueCote, "MenuVueCote", "Co&té", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuVueDessus, "MenuVueDessus", "&Dessus", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuVue3D, "MenuVue3D", "&3D", "", Coche::Cochee, 0},
    {Genre::Fin},
    {Genre::Menu, &TMainFenetre::MenuOption, nullptr, "MenuOption", "Options", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuOptionLabel, "MenuOptionLabel", "Affichage &label", "", Coche::NonCochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuOptionRecepteur, "MenuOptionRecepteur", "Affichage &récepteur", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuOptionSource, "MenuOptionSource", "Affichage &source", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuOptionZoneEncombrement, "MenuOptionZoneEncombrement", "Affichage zone d'&encombrement", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuOptionTypeCalcul, "MenuOptionTypeCalcul", "Affichage objet lié au type de calcul acoustique", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuOptionEcran, "MenuOptionEcran", "Affichage é&cran", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuOptionSurface, "MenuOptionSurface", "Affichage s&urface incluse", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuOptionVolume, "MenuOptionVolume", "Affichage &volume", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuOptionProfile, "MenuOptionProfile", "Affichage &profilés", "", Coche::Cochee, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuOptionSourceEclairageNaturel, "MenuOptionSourceEclairageNaturel", "Affichage source éclairage naturel", "", Coche::Cochee, 0},
    {Genre::Fin},
    {Genre::Menu, &TMainFenetre::MenuAide, nullptr, "MenuAide", "&Aide", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuHelp, "MenuHelp", "&Index", "F1", Coche::Aucune, 0},
    {Genre::Separateur},
    {Genre::Element, nullptr, &TMainFenetre::MenuAPropos, "MenuAPropos", "&A propos...", "", Coche::Aucune, 0},
    {Genre::Element, nullptr, &TMainFenetre::MenuAvertissement, "MenuAvertissement", "A&vertissement", "", Coche::Aucune, 0},
    {Genre::Fin},
};

// The reference database files, in loading order, with the message of each failure.
struct SFichierBdd {
    // Path below the program's root folder. It starts with a slash because it is appended directly
    // to RepertoireRacine().
    const char* Chemin;
    // The CBdd reader for this file, called through the pointer on the shared instance. The
    // constructor takes a result of 1 as success and any other value as failure.
    int (CBdd::*Lire)(const std::string&);
    // Key of the message in the UI text table, not the message itself, so it can be looked up only
    // once the texts are loaded.
    const char* CleErreur;
};
// The constructor stops at the first row that fails. If the second file cannot be read, the last
// two are not tried and a single message is shown.
const SFichierBdd kFichiersBdd[] = {
    {"/data/acoustique/bdd_sour.txt", &CBdd::LireTypesSource, "MSG_ERR_126"},
    {"/data/acoustique/bdd_mat.txt", &CBdd::LireMateriaux, "MSG_ERR_191"},
    {"/data/acoustique/bdd_bdf.txt", &CBdd::LireBruitsDeFond, "MSG_ERR_524"},
    {"/data/acoustique/bdd_bdp.txt", &CBdd::LireBruitsDeParole, "MSG_ERR_525"},
};

// Makes a flat tool button with one of the style's standard icons. The parent must not be null,
// since its style supplies the icon. The caller places the button in a layout and connects it; the
// tool tip comes later, in FormShow, from the text table.
QToolButton* BoutonOutil(QWidget* parent, const char* nom, QStyle::StandardPixmap icone) {
    auto* bouton = new QToolButton(parent);
    bouton->setObjectName(QString::fromUtf8(nom));
    bouton->setIcon(parent->style()->standardIcon(icone));
    bouton->setIconSize(QSize(20, 20));
    bouton->setAutoRaise(true);
    return bouton;
}

}  // namespace

// Start-up in one pass, with an early exit when a reference file fails. The arguments are only
// stored here; FormShow looks at them on first display to choose between a new project and opening
// one.
TMainFenetre::TMainFenetre(std::vector<std::string> arguments, QWidget* parent)
    : QMainWindow(parent), m_Arguments(std::move(arguments)) {
    // Publishes the window through the global pointer before the controls are built. The
    // destructor clears the pointer only while it still refers to this window.
    MainFenetre = this;
    InstallerHoteResultats(this);
    setObjectName(QStringLiteral("MainFenetre"));
    setWindowTitle(QStringLiteral("Halvane"));
    setCursor(Qt::CrossCursor);
    // The controls and menus must exist before FormCreate, which clears the X, Y and Z fields and
    // unmarks two menu entries through their pointers.
    CreerControles();
    CreerMenus();
    FormCreate();

    NomFichier.clear();
    SelectionsCartesEclairage.clear();
    CLangue::Instance();
    // Drops any reference tables left in the shared instance, so that the readers below fill a new
    // one instead of adding to old contents.
    CBdd::Liberer();
    CBdd* bdd = CBdd::Instance();

    // Lighting entries: this program computes acoustics only.
    for (QAction* cachee : {MenuOptionSourceEclairageNaturel, MenuDefinitionArchitectureFenetres,
                            MenuDefinitionArchitecturePuitsDeLumiere, MenuDefinitionLocalisation,
                            MenuDefinitionArchitectureExterieure->menuAction(), MenuDefinitionVolumePhotometrique,
                            MenuCalculEclairage, MenuCalculSoumettreBatchEclair, MenuResultatTraiterCartographies})
        cachee->setVisible(false);

    // This loop comes after FormCreate because a failure message is looked up by key in the texts
    // loaded there. With a root of "/app", the first path becomes
    // "/app/data/acoustique/bdd_sour.txt".
    for (const SFichierBdd& fichier : kFichiersBdd) {
        if ((bdd->*fichier.Lire)(RepertoireRacine() + fichier.Chemin) != 1) {
            Services().Message(Texte(fichier.CleErreur));
            // Without its reference data the program cannot work: it ends once the window is
            // given back to the entry routine.
            m_CodeSortieDemarrage = 1;
            // On this path the timer is not started, and the report and the selection are not
            // created. The destructor's test of m_Selection covers this case.
            return;
        }
    }

    // The interval is in milliseconds, so TimerMenuResultatsAcoustiqueTimer runs about every two
    // seconds while the event loop is running. The timer was connected in CreerControles but
    // starts only here, once the reference data has been read.
    TimerMenuResultatsAcoustique->setInterval(2000);
    TimerMenuResultatsAcoustique->start();
    // The selection pair starts hidden but still takes up its room in the strip, because of the
    // size policy set in CreerControles.
    LabelSelection->setVisible(false);
    EditSelection->setVisible(false);

    m_Rapport = std::make_unique<CDocRtf>();
    m_Selection = std::make_unique<CGroupeDissociable>();
    GroupeImporte = nullptr;
    PressePapier = nullptr;
    ResultatsCharges = false;
    // Called last, once the report, the selection, the clipboard and imported groups and the
    // results flag all have their starting values.
    MettreAJourMenus();
}

// Stacks three areas from top to bottom: the tool bar, the strip of read-only values and the MDI
// area, which has the stretch factor and so takes the remaining height. The widgets are given Qt
// parents, which delete them, so the raw member pointers do not own them. Captions written here
// are French defaults that FormShow has translated later.
void TMainFenetre::CreerControles() {
    auto* centre = new QWidget(this);
    auto* pile = new QVBoxLayout(centre);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    setCentralWidget(centre);

    SpeedBar = new QWidget(centre);
    SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
    auto* outils = new QHBoxLayout(SpeedBar);
    outils->setContentsMargins(4, 2, 4, 2);
    outils->setSpacing(2);
    SpeedButtonNouveau = BoutonOutil(SpeedBar, "SpeedButtonNouveau", QStyle::SP_FileIcon);
    SpeedButtonOuvrir = BoutonOutil(SpeedBar, "SpeedButtonOuvrir", QStyle::SP_DialogOpenButton);
    SpeedButtonEnregistrer = BoutonOutil(SpeedBar, "SpeedButtonEnregistrer", QStyle::SP_DialogSaveButton);
    SpeedButtonImprimer = BoutonOutil(SpeedBar, "SpeedButtonImprimer", QStyle::SP_FileDialogDetailedView);
    SpeedButtonMosaique = BoutonOutil(SpeedBar, "SpeedButtonMosaique", QStyle::SP_FileDialogListView);
    SpeedButtonCascade = BoutonOutil(SpeedBar, "SpeedButtonCascade", QStyle::SP_TitleBarNormalButton);
    SpeedButtonAide = BoutonOutil(SpeedBar, "SpeedButtonAide", QStyle::SP_DialogHelpButton);
    SpeedButtonAPropos = BoutonOutil(SpeedBar, "SpeedButtonAPropos", QStyle::SP_MessageBoxInformation);
    // The buttons are added in three runs with wider gaps between them: file and print commands,
    // window arrangement, then help. The order of these lists is the order on screen, whatever the
    // order of creation above.
    for (QToolButton* b : {SpeedButtonNouveau, SpeedButtonOuvrir, SpeedButtonEnregistrer, SpeedButtonImprimer})
        outils->addWidget(b);
    outils->addSpacing(8);
    for (QToolButton* b : {SpeedButtonMosaique, SpeedButtonCascade}) outils->addWidget(b);
    outils->addSpacing(8);
    for (QToolButton* b : {SpeedButtonAide, SpeedButtonAPropos}) outils->addWidget(b);
    outils->addSpacing(24);
    PanelTypeCalcul = new QWidget(SpeedBar);
    PanelTypeCalcul->setObjectName(QStringLiteral("PanelTypeCalcul"));
    auto* type = new QHBoxLayout(PanelTypeCalcul);
    type->setContentsMargins(0, 0, 0, 0);
    LabelTypeCalcul = new QLabel(PanelTypeCalcul);
    LabelTypeCalcul->setObjectName(QStringLiteral("LabelTypeCalcul"));
    // font() gives a copy, so the enlarged bold version has to be set back on the label. A 10
    // point font becomes 15 point.
    QFont grand = LabelTypeCalcul->font();
    grand.setPointSizeF(grand.pointSizeF() * 1.5);
    grand.setBold(true);
    LabelTypeCalcul->setFont(grand);
    LabelTypeCalcul->setStyleSheet(QStringLiteral("color: #0000ff;"));
    type->addWidget(LabelTypeCalcul);
    // The stretch factor gives this panel the width the buttons leave, which keeps them packed to
    // the left. MettreAJourTitre fills or clears the label inside it.
    outils->addWidget(PanelTypeCalcul, 1);
    pile->addWidget(SpeedBar);

    PanelVolumeCoord = new QWidget(centre);
    PanelVolumeCoord->setObjectName(QStringLiteral("PanelVolumeCoord"));
    // Each label stays beside its field; in a window too narrow for the whole row (a small screen,
    // larger text) the pairs go on to a second line rather than cut their labels.
    auto* coord = new CDispositionFlux(PanelVolumeCoord, 10);
    coord->setContentsMargins(4, 2, 4, 2);
    // Creates one label and field pair and stores both in the window's members, which is why the
    // two pointers are taken by reference. The width is a minimum: a field can grow with its
    // group.
    auto paire = [this, coord](QLabel*& label, const char* nomLabel, const char* libelle, QLineEdit*& saisie,
                               const char* nomSaisie, int largeur) {
        label = new QLabel(QString::fromUtf8(libelle), PanelVolumeCoord);
        label->setObjectName(QString::fromUtf8(nomLabel));
        saisie = CreerEdit(PanelVolumeCoord, nomSaisie);   // values and names shown from their start
        // The fields show values set by the program. Read-only stops typing, and the missing focus
        // policy keeps them out of the Tab order and from taking the focus on a click.
        saisie->setReadOnly(true);
        saisie->setFocusPolicy(Qt::NoFocus);
        saisie->setMinimumWidth(largeur);
        label->setBuddy(saisie);
        auto* groupe = new QHBoxLayout;
        groupe->addWidget(label);
        groupe->addWidget(saisie, 1);
        // The flag depends on the width: of the calls below, with 110, 90, 90, 90 and 240, only
        // the selection's 240 passes the test. Changing a width across 200 would therefore also
        // change which pair stretches.
        coord->AjouterGroupe(groupe, largeur > 200);   // the selection takes what its line leaves
    };
    paire(LabelVolumeBatiment, "LabelVolumeBatiment", "Volume du bâtiment : ", VolumeDuBatiment, "VolumeDuBatiment", 110);
    paire(LabelCoordX, "LabelCoordX", "Coordonnées X : ", X, "X", 90);
    paire(LabelCoordY, "LabelCoordY", "Y : ", Y, "Y", 90);
    paire(LabelCoordZ, "LabelCoordZ", "Z : ", Z, "Z", 90);
    paire(LabelSelection, "LabelSelection", "Sélection : ", EditSelection, "EditSelection", 240);
    // The selection's pair keeps its room while hidden: shown as entities are selected, it would
    // otherwise go to a line of its own in a narrow row and move the views down.
    for (QWidget* w : {static_cast<QWidget*>(LabelSelection), static_cast<QWidget*>(EditSelection)}) {
        // sizePolicy() returns a copy, so the change takes effect only through setSizePolicy
        // below. Both label and field need it, as each is hidden separately.
        QSizePolicy politique = w->sizePolicy();
        politique.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politique);
    }
    pile->addWidget(PanelVolumeCoord);

    ZoneMdi = new QMdiArea(centre);
    ZoneMdi->setObjectName(QStringLiteral("ZoneMdi"));
    // The stretch factor of 1 sends extra height to the views, while the two strips above keep to
    // what they need.
    pile->addWidget(ZoneMdi, 1);

    StatusLine = new QStatusBar(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    setStatusBar(StatusLine);

    TimerMenuResultatsAcoustique = new QTimer(this);
    TimerMenuResultatsAcoustique->setObjectName(QStringLiteral("TimerMenuResultatsAcoustique"));
    connect(TimerMenuResultatsAcoustique, &QTimer::timeout, this, &TMainFenetre::TimerMenuResultatsAcoustiqueTimer);
    OpenDialog.Options.Titre.clear();
    SaveDialog.Options.Titre.clear();

    // Each button passes itself as the sender, just as a menu entry passes its action, so one
    // handler such as FileNew serves both routes.
    connect(SpeedButtonNouveau, &QToolButton::clicked, this, [this] { FileNew(SpeedButtonNouveau); });
    connect(SpeedButtonOuvrir, &QToolButton::clicked, this, [this] { FileOpen(SpeedButtonOuvrir); });
    connect(SpeedButtonEnregistrer, &QToolButton::clicked, this,
            [this] { SpeedButtonEnregistrerClick(SpeedButtonEnregistrer); });
    connect(SpeedButtonImprimer, &QToolButton::clicked, this, [this] { MenuImprimeSoumettreClick(SpeedButtonImprimer); });
    connect(SpeedButtonMosaique, &QToolButton::clicked, this, [this] { WindowTile(SpeedButtonMosaique); });
    connect(SpeedButtonCascade, &QToolButton::clicked, this, [this] { WindowCascade(SpeedButtonCascade); });
    connect(SpeedButtonAide, &QToolButton::clicked, this, [this] { HelpContents(SpeedButtonAide); });
    connect(SpeedButtonAPropos, &QToolButton::clicked, this, [this] { HelpAbout(SpeedButtonAPropos); });
}

// Works in two passes. The first reads kMenus and fills the window's menu and action pointers; the
// second connects those pointers to handlers. The passes cannot be mixed or swapped, because a
// connection reads a pointer that the first pass has to have set.
void TMainFenetre::CreerMenus() {
    QMenuBar* barre = menuBar();
    barre->setObjectName(QStringLiteral("MainMenu"));
    // The menus currently open, innermost last. Empty means the menu bar itself. Elements and
    // separators use back() without a test, so the table must place them between a Menu row and
    // its Fin.
    std::vector<QMenu*> pile;
    for (const SElementMenu& e : kMenus) {
        switch (e.Type) {
        case Genre::Menu: {
            // A top-level menu belongs to the bar and a nested one to the menu around it. The
            // parent gives ownership only; the addMenu call further down is what makes the menu
            // appear.
            QMenu* menu = pile.empty() ? new QMenu(barre) : new QMenu(pile.back());
            menu->setObjectName(QString::fromUtf8(e.Nom));
            menu->setTitle(QString::fromUtf8(e.Libelle));
            // Tests the first character, so an empty string means no shortcut. The shortcut of a
            // submenu goes on the action that represents it in its parent menu.
            if (*e.Raccourci) menu->menuAction()->setShortcut(QKeySequence(QString::fromUtf8(e.Raccourci)));
            if (e.ContexteAide) menu->setProperty("HelpContext", e.ContexteAide);
            if (pile.empty())
                barre->addMenu(menu);
            else
                pile.back()->addMenu(menu);
            // Stores the new menu in the field named by the row. The push that follows makes it
            // the parent of the rows up to its Fin.
            this->*e.Menu = menu;
            pile.push_back(menu);
            break;
        }
        case Genre::Element: {
            auto* action = new QAction(QString::fromUtf8(e.Libelle), pile.back());
            action->setObjectName(QString::fromUtf8(e.Nom));
            if (*e.Raccourci) action->setShortcut(QKeySequence(QString::fromUtf8(e.Raccourci)));
            // Marque is read for elements only; a mark written on a Menu row would have no effect.
            // Cochee and NonCochee both make the action checkable and differ in the starting
            // state. The handlers are not connected yet, so setting the mark here runs none of
            // them.
            if (e.Marque != Coche::Aucune) {
                action->setCheckable(true);
                action->setChecked(e.Marque == Coche::Cochee);
            }
            if (e.ContexteAide) action->setProperty("HelpContext", e.ContexteAide);
            pile.back()->addAction(action);
            this->*e.Action = action;
            break;
        }
        case Genre::Separateur:
            pile.back()->addSeparator();
            break;
        case Genre::Fin:
            // Closes the innermost menu, so the next row goes to the one around it. After the last
            // row the stack is empty again if the table is balanced.
            pile.pop_back();
            break;
        }
    }

    // Connects a plain command and hands its own action to the handler as the sender. The action
    // and the handler are captured by value, since the lambda runs long after this method has
    // returned. Marked entries go through ConnecterCoche instead, because Qt changes their mark
    // before the signal.
    auto relier = [this](QAction* action, void (TMainFenetre::*gestionnaire)(QObject*)) {
        connect(action, &QAction::triggered, this, [this, action, gestionnaire] { (this->*gestionnaire)(action); });
    };
    relier(MenuFichierNouveau, &TMainFenetre::FileNew);
    relier(MenuFichierOuvrir, &TMainFenetre::FileOpen);
    relier(MenuFichierEnregistrerSous, &TMainFenetre::MenuFichierEnregistrerSousClick);
    relier(MenuFichierImporter, &TMainFenetre::MenuFichierImporterClick);
    relier(MenuFichierExporter, &TMainFenetre::MenuFichierExporterClick);
    relier(MenuFichierQuitter, &TMainFenetre::FileExit);
    relier(MenuEditionCouper, &TMainFenetre::MenuEditionCouperClick);
    relier(MenuEditionCopier, &TMainFenetre::MenuEditionCopierClick);
    relier(MenuEditionColler, &TMainFenetre::MenuEditionCollerClick);
    relier(MenuEditionSupprimer, &TMainFenetre::MenuEditionSupprimerClick);
    relier(MenuEditionGroupes, &TMainFenetre::MenuEditionGroupesClick);
    relier(MenuEditionRedessinerTout, &TMainFenetre::MenuEditionRedessinerToutClick);
    relier(MenuEditionResume, &TMainFenetre::MenuEditionResumeClick);
    relier(MenuDefinitionProjet, &TMainFenetre::MenuDefinitionProjetClick);
    relier(MenuDefinitionLocalisation, &TMainFenetre::MenuDefinitionLocalisationClick);
    relier(MenuDefinitionArchitectureBatiment, &TMainFenetre::MenuDefinitionArchitectureBatimentClick);
    relier(MenuDefinitionArchitectureEcrans, &TMainFenetre::MenuDefinitionArchitectureEcransClick);
    relier(MenuDefinitionArchitectureSurfaces, &TMainFenetre::MenuDefinitionArchitectureSurfacesClick);
    relier(MenuDefinitionArchitectureVolumes, &TMainFenetre::MenuDefinitionArchitectureVolumesClick);
    relier(MenuDefinitionArchitectureProfiles, &TMainFenetre::MenuDefinitionArchitectureProfilesClick);
    relier(MenuDefinitionArchitectureFenetres, &TMainFenetre::MenuDefinitionArchitectureFenetresClick);
    relier(MenuDefinitionArchitectureExterieureVolumes, &TMainFenetre::MenuDefinitionArchitectureExterieureVolumesClick);
    relier(MenuDefinitionArchitectureExterieureEcrans, &TMainFenetre::MenuDefinitionArchitectureExterieureEcransClick);
    relier(MenuDefinitionArchitectureExterieureSurfacesIncluses,
           &TMainFenetre::MenuDefinitionArchitectureExterieureSurfacesInclusesClick);
    relier(MenuDefinitionSources, &TMainFenetre::MenuDefinitionSourcesClick);
    relier(MenuDefinitionRecepteurs, &TMainFenetre::MenuDefinitionRecepteursClick);
    relier(MenuDefinitionProprietes, &TMainFenetre::MenuDefinitionProprietesClick);
    relier(MenuDefinitionVolumePhotometrique, &TMainFenetre::MenuDefinitionVolumePhotometriqueClick);
    relier(MenuDefinitionBruitDeFond, &TMainFenetre::MenuDefinitionBruitDeFondClick);
    relier(MenuDefinitionAbsorptionAtmospherique, &TMainFenetre::MenuDefinitionAbsorptionAtmospheriqueClick);
    relier(MenuDefinitionEmissionSonore, &TMainFenetre::MenuDefinitionEmissionSonoreClick);
    relier(MenuDefinitionTypeCalcul, &TMainFenetre::MenuDefinitionTypeCalculClick);
    relier(MenuDefinitionEncombrement, &TMainFenetre::MenuDefinitionEncombrementClick);
    relier(MenuVueMosaique, &TMainFenetre::WindowTile);
    relier(MenuVueCascade, &TMainFenetre::WindowCascade);
    relier(MenuVueZoomIn, &TMainFenetre::MenuVueZoomInClick);
    relier(MenuVueZoomOut, &TMainFenetre::MenuVueZoomOutClick);
    relier(MenuVuePleinEcran, &TMainFenetre::MenuVuePleinEcranClick);
    ConnecterCoche(MenuVueFace, &TMainFenetre::MenuVueFaceClick);
    ConnecterCoche(MenuVueCote, &TMainFenetre::MenuVueCoteClick);
    ConnecterCoche(MenuVueDessus, &TMainFenetre::MenuVueDessusClick);
    ConnecterCoche(MenuVue3D, &TMainFenetre::MenuVue3DClick);
    // This is a menu and not an action, so it is connected to the signal sent just before it
    // opens. The handler can then adjust the entries before they are seen.
    connect(MenuVue, &QMenu::aboutToShow, this, [this] { MenuVueClick(MenuVue); });
    ConnecterCoche(MenuOptionLabel, &TMainFenetre::MenuOptionLabelClick);
    ConnecterCoche(MenuOptionRecepteur, &TMainFenetre::MenuOptionRecepteurClick);
    ConnecterCoche(MenuOptionSource, &TMainFenetre::MenuOptionSourceClick);
    ConnecterCoche(MenuOptionZoneEncombrement, &TMainFenetre::MenuOptionZoneEncombrementClick);
    ConnecterCoche(MenuOptionTypeCalcul, &TMainFenetre::MenuOptionTypeCalculClick);
    ConnecterCoche(MenuOptionEcran, &TMainFenetre::MenuOptionEcranClick);
    ConnecterCoche(MenuOptionSurface, &TMainFenetre::MenuOptionSurfaceClick);
    ConnecterCoche(MenuOptionVolume, &TMainFenetre::MenuOptionVolumeClick);
    ConnecterCoche(MenuOptionProfile, &TMainFenetre::MenuOptionProfileClick);
    ConnecterCoche(MenuOptionSourceEclairageNaturel, &TMainFenetre::MenuOptionSourceEclairageNaturelClick);
    relier(MenuCalculAcoustique, &TMainFenetre::MenuCalculAcoustiqueClick);
    relier(MenuCalculEclairage, &TMainFenetre::MenuCalculEclairageClick);
    relier(MenuCalculSoumettreBatchEclair, &TMainFenetre::MenuCalculSoumettreBatchEclairClick);
    relier(MenuResultatTraiterCartographies, &TMainFenetre::MenuResultatTraiterCartographiesClick);
    relier(MenuGestionCalculAcoustique, &TMainFenetre::MenuGestionCalculAcoustiqueClick);
    relier(MenuResultatTableauxNiveaux, &TMainFenetre::MenuResultatTableauxNiveauxClick);
    relier(MenuResultatTableauxImpactsPlans, &TMainFenetre::MenuResultatTableauxImpactsPlansClick);
    relier(MenuResultatTableauxImpactsCellule, &TMainFenetre::MenuResultatTableauxImpactsCelluleClick);
    relier(MenuResultatTableauxAbsorptionSansEncombrement,
           &TMainFenetre::MenuResultatTableauxAbsorptionSansEncombrementClick);
    relier(MenuResultatTableauxAbsorptionAvecEncombrement,
           &TMainFenetre::MenuResultatTableauxAbsorptionAvecEncombrementClick);
    relier(MenuResultatTableauxResidus, &TMainFenetre::MenuResultatTableauxResidusClick);
    relier(MenuResultatTableauTypeCalcul, &TMainFenetre::MenuResultatTableauTypeCalculClick);
    relier(MenuResultatTableauSTI, &TMainFenetre::MenuResultatTableauSTIClick);
    // The two marks say which lighting maps the views show: the handlers set them.
    ConnecterCoche(MenuResultatVisualiser, &TMainFenetre::MenuResultatVisualiserClick);
    ConnecterCoche(MenuResultatSaisie, &TMainFenetre::MenuResultatSaisieClick);
    relier(MenuResultatVisualiserSTI, &TMainFenetre::MenuResultatVisualiserSTIClick);
    relier(MenuResultatImporter, &TMainFenetre::MenuResultatImporterClick);
    // The five entries share one handler, which can tell them apart by the action it receives as
    // the sender.
    for (QAction* type : {MenuResultatBasculerPropagation, MenuResultatBasculerDL2, MenuResultatBasculerTr,
                          MenuResultatBasculerD2S, MenuResultatBasculerDN})
        relier(type, &TMainFenetre::MenuResultatBasculerClick);
    relier(MenuFichierNouveauRapport, &TMainFenetre::MenuFichierNouveauRapportClick);
    relier(MenuFichierFermerRapport, &TMainFenetre::MenuFichierFermerRapportClick);
    relier(MenuFichierPressePapier, &TMainFenetre::MenuFichierPressePapierClick);
    relier(MenuImprimeSoumettre, &TMainFenetre::MenuImprimeSoumettreClick);
    ConnecterCoche(MenuImprimeVueCote, &TMainFenetre::MenuImprimeVueCoteClick);
    ConnecterCoche(MenuImprimeVueFace, &TMainFenetre::MenuImprimeVueFaceClick);
    ConnecterCoche(MenuImprimeVue3D, &TMainFenetre::MenuImprimeVue3DClick);
    ConnecterCoche(MenuImprimeVueDessus, &TMainFenetre::MenuImprimeVueDessusClick);
    relier(MenuHelp, &TMainFenetre::MenuHelpClick);
    relier(MenuAPropos, &TMainFenetre::MenuAProposClick);
    relier(MenuAvertissement, &TMainFenetre::MenuAvertissementClick);
}

// Connects a checkable entry so that its handler, not Qt, decides the mark. Use it for entries
// whose row in kMenus has Cochee or NonCochee.
void TMainFenetre::ConnecterCoche(QAction* action, void (TMainFenetre::*gestionnaire)(QObject*)) {
    connect(action, &QAction::triggered, this, [this, action, gestionnaire] {
        // Qt flips a checkable action before it emits triggered, and this flips it back. For
        // example MenuVueFace is marked, a click unmarks it, this line marks it again, and the
        // handler sees the state from before the click. Without it, a handler that toggles the
        // mark itself would cancel the click. setChecked does not emit triggered, so there is no
        // loop.
        action->setChecked(!action->isChecked());
        (this->*gestionnaire)(action);
    });
}

// Prepares help, texts and parameters. It is called from the constructor after the controls and
// menus are built and before the reference data is read, since it touches the former and supplies
// the messages for the latter.
void TMainFenetre::FormCreate() {
    // The message is a constant and not a key for Texte, because the text table is loaded only at
    // the end of this method. A result of 0 is reported, and start-up goes on without help.
    if (InitialiserAide() == 0) Services().Message(kMessageAideAbsente);
    // The texts and parameters are the window's: read afresh into new tables (a second read
    // into a filled table would find every key twice).
    CLangue::DetruireInstance();
    // Both shared instances are destroyed before either is made again; the two Charger calls below
    // then fill the new ones.
    CParametres::DetruireInstance();
    CLangue::Instance();
    CParametres::Instance();
    X->clear();
    Y->clear();
    Z->clear();

    // The drawing kit's settings: rewritten at every start, silently skipped when not writable.
    const std::string racine = RepertoireRacine();
    // Opening for writing empties the previous file. A null result, as with a read-only folder,
    // skips the block. With a root of "/app", the file gets the section line and then
    // "TEXTDIR=/app/data".
    if (FILE* ini = std::fopen((racine + "/data/varad.ini").c_str(), "w")) {
        std::fprintf(ini, "[VARAD]\nTEXTDIR=%s/data\n", racine.c_str());
        std::fclose(ini);
    }

    // Neither setChecked call runs the entry's handler, which is connected to triggered, so
    // nothing is displayed or entered as a side effect.
    MenuResultatVisualiser->setChecked(false);
    MenuResultatSaisie->setChecked(false);
    // Every later use of Texte in the start-up depends on this load: the failure messages of the
    // constructor, then the captions and tool tips of FormShow.
    CLangue::Instance()->Charger(racine + "/data/Halvane.txt");
    CParametres::Instance()->Charger(racine + "/solveur/acoustique/Parametres.ini");
}

// Reads the point back from the text of the three fields, so its precision is that of the
// displayed text. For example "12", an empty field and "abc" give the point (12, 0, 0). No error
// is reported, so a caller cannot tell a real 0 from an unreadable field.
CPoint3D TMainFenetre::PointSaisi() const {
    // The coordinate fields hold the picked point; an empty or unreadable one counts as 0.
    double coordonnees[3] = {0, 0, 0};
    // The fields are in the same order as the coordinates passed to CPoint3D; the index links the
    // two arrays.
    const QLineEdit* champs[] = {X, Y, Z};
    for (int i = 0; i < 3; ++i)
        if (!TryStrToFloat(DepuisQ(champs[i]->text()), coordonnees[i])) coordonnees[i] = 0;
    return CPoint3D(coordonnees[0], coordonnees[1], coordonnees[2]);
}

// Takes things down from the users to what they use: first the localisation window and the views,
// then the project, the report and the groups, and the shared text, parameter and reference tables
// at the end. Leaving this to Qt would be too late, because QWidget deletes its children after the
// members of this class are gone.
TMainFenetre::~TMainFenetre() {
    m_DefinitionLocalisation.reset();
    // The loop goes over the addresses of the members so that each one can be set to null after
    // its view is deleted. Code run later in the destruction then finds no view rather than a
    // dangling pointer; deleting a view that was not created is harmless.
    for (TGraphique** vue : {&VueDessus, &VueFace, &VueCote, &Vue3D}) {
        delete *vue;
        *vue = nullptr;
    }
    DetruireBaseDessin();
    // The shared pointer must be cleared while m_Projet still holds the address to compare with,
    // hence before the reset below. A current project that is not this window's is left alone.
    if (ProjetCourant == m_Projet.get()) ProjetCourant = nullptr;
    // Withdraws the window as results host only if it still holds that role, so that a host
    // installed since then stays in place.
    if (HoteResultats() == this) InstallerHoteResultats(nullptr);
    m_Projet.reset();
    FermerRapport();
    m_Rapport.reset();
    ViderPressePapier();
    AbandonnerGroupeImporte();
    // The pointer is null when the constructor stopped at a failed reference file. Otherwise the
    // group is emptied before it is destroyed.
    if (m_Selection) m_Selection->ViderEntites();
    m_Selection.reset();
    CLangue::DetruireInstance();
    CParametres::DetruireInstance();
    CBdd::Liberer();
    SelectionsCartesEclairage.clear();
    NomSansTitre.clear();
    if (MainFenetre == this) MainFenetre = nullptr;
}

// Qt sends a show event each time the window appears, for instance when it is restored after being
// minimised, but FormShow must run once. Setting m_Montree before the call also stops a second
// show event raised within FormShow. m_PremierAffichage is true just for the length of that call.
void TMainFenetre::showEvent(QShowEvent* evenement) {
    QMainWindow::showEvent(evenement);
    if (m_Montree) return;
    m_Montree = true;
    m_PremierAffichage = true;
    FormShow();
    m_PremierAffichage = false;
}

// Completes the window on its first display, when the texts have been loaded: captions, the
// untitled name, tool tips, then the first project.
void TMainFenetre::FormShow() {
    // The flag is added to the current state, so other state bits are kept.
    setWindowState(windowState() | Qt::WindowMaximized);
    ZoneMdi->tileSubWindows();
    setProperty("HelpContext", kAideFenetrePrincipale);
    TraduireFenetre(this);
    // Set before the FileNew or FileOpen call at the end, so that the name for an untitled project
    // is already there when the first project is made.
    NomSansTitre = Texte("LIB_SansTitre");
    // Must stay after TraduireFenetre, which would otherwise be free to replace this caption with
    // the general one.
    MenuCalculAcoustique->setText(VersQ(Texte("LIB_MenuCalculAcoustiqueSeul")));
    const std::pair<QToolButton*, const char*> bulles[] = {
        {SpeedButtonNouveau, "HINT_SpeedButtonNouveau"},   {SpeedButtonAPropos, "HINT_SpeedButtonAPropos"},
        {SpeedButtonCascade, "HINT_SpeedButtonCascade"},   {SpeedButtonEnregistrer, "HINT_SpeedButtonEnregistrer"},
        {SpeedButtonImprimer, "HINT_SpeedButtonImprimer"}, {SpeedButtonMosaique, "HINT_SpeedButtonMosaique"},
        {SpeedButtonAide, "HINT_SpeedButtonAide"},         {SpeedButtonOuvrir, "HINT_SpeedButtonOuvrir"},
    };
    // The pairs tie each button to its text key; a new tool button needs a row above to get a tool
    // tip.
    for (const auto& [bouton, cle] : bulles) bouton->setToolTip(VersQ(Texte(cle)));
    // Without arguments the window starts on a new project. With at least one, it goes through the
    // same FileOpen as the menu, but with no sender given.
    if (m_Arguments.empty())
        FileNew();
    else
        FileOpen();
}

// Single gate for closing, whether by the window's frame or by FileExit, which calls close().
// Ignoring the event keeps the window open and leaves the help window untouched.
void TMainFenetre::closeEvent(QCloseEvent* evenement) {
    if (!FormCloseQuery()) {
        evenement->ignore();
        return;
    }
    // A help window left open would keep the program running after its main window.
    if (CSystemeAide* aide = SystemeAide()) aide->Fermer();
    evenement->accept();
}

// Asks for confirmation first, even when nothing has changed or no project is open. A modified
// project then goes through EnregistrerSiModifie, and the window closes only if that returns 1.
// Any other result, like any answer but OK to the first question, keeps it open.
bool TMainFenetre::FormCloseQuery() {
    if (Services().Message(Texte("MSG_QUES_040"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question,
                           MB_OKCANCEL) != IDOK)
        return false;
    // The null test must come first, since EstModifie is called on the project. With nothing to
    // save, the confirmation alone is enough.
    if (!m_Projet || !m_Projet->EstModifie()) return true;
    return EnregistrerSiModifie() == 1;
}

void TMainFenetre::FileExit(QObject*) { close(); }

// Keeps the title bar and the large label of the tool bar in step. For a file "salle" and a
// calculation label "STI", the title becomes "salle [STI]" and the label "STI". With no project or
// an empty label, the title is the file name alone and the label is cleared, so that no earlier
// type stays on screen.
void TMainFenetre::MettreAJourTitre() {
    std::string libelle;
    if (m_Projet) m_Projet->GetLibelleTypeCalculSiAcoustique(libelle);
    if (!libelle.empty()) {
        // The path and the label are converted by different functions, so keep each with its own
        // kind of text.
        setWindowTitle(CheminVersQ(NomFichier) + VersQ(" [" + libelle + "]"));
        LabelTypeCalcul->setText(VersQ(libelle));
    } else {
        setWindowTitle(CheminVersQ(NomFichier));
        LabelTypeCalcul->clear();
    }
}

// Opens the help on the main window's topic, the number also stored as the window's help property
// in FormShow. Does nothing when no help system is present.
void TMainFenetre::HelpContents(QObject*) {
    if (CSystemeAide* aide = SystemeAide()) aide->AfficherContexte(kAideFenetrePrincipale, this);
}

// The menu route first puts the views back in MODE_NORMAL; the tool button calls HelpContents
// directly and leaves their mode as it is.
void TMainFenetre::MenuHelpClick(QObject* sender) {
    SetModeVues(MODE_NORMAL);
    HelpContents(sender);
}

// Serves both the tool button and the menu entry. The dialog is a local object, destroyed on
// return, so the call that shows it must not come back before it is closed.
void TMainFenetre::HelpAbout(QObject*) {
    TAPropos fenetre(this);
    Services().MontrerModal(fenetre);
}

void TMainFenetre::MenuAProposClick(QObject* sender) { HelpAbout(sender); }

// Shows the notice again on request, as a local dialog owned by this call in the same way as
// HelpAbout.
void TMainFenetre::MenuAvertissementClick(QObject*) {
    TAvertissement fenetre(this);
    Services().MontrerModal(fenetre);
}
