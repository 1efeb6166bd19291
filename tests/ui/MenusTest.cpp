// The main window's menu state: which items are enabled, shown or hidden for the project's
// domain, building and calculation type, the selection, clipboard and report, the freshness of
// the results, and the captions that name the current type. The window is not shown: its project
// is put in place here and the menus recomputed.
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatiment.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/groupes/CGroupeDissociable.h"
#include "support/EntreeDuProjet.h"
#include "support/FichiersTest.h"
#include "support/HarnaisFenetre.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "FenetreAvecProjets.h"
#include "ui/principal/TMainFenetre.h"

namespace fs = std::filesystem;

// What a test sets on the project before the menus are recomputed.
struct SProjetMenus {
    Domaine DomaineProjet = DOMAINE_ACOUSTIQUE;
    TypeCalcul Type = CALCUL_PROPAGATION;
    bool Batiment = true;
    TypeEclairage Eclairage = ECLAIRAGE_AUCUN;
    const char* Nom = "projet";   // the project file, in the temporary installation
};

class MenusTest : public FenetreAvecProjetsTest {
protected:
    MenusTest() : FenetreAvecProjetsTest({.Parametres = true}) {}

    // A defined project made the window's, then the menus recomputed.
    CProjet& Definir(const SProjetMenus& p) {
        ProjetEssai essai(p.DomaineProjet);
        essai.Octaves();
        if (p.Eclairage != ECLAIRAGE_AUCUN) essai.Eclairage(p.Eclairage);
        if (p.Batiment) essai.Boite();
        essai.Projet().SetTypeCalculAcoustique(p.Type);
        CProjet& reference = PlacerProjet(essai.Construire());
        ReinitialiserBaseDessin();
        Fenetre().NomFichier = m_Harnais.Racine() + "/" + p.Nom + ".hvn";
        Fenetre().ProjetDefini = true;
        Fenetre().MettreAJourMenus();
        return reference;
    }

    // The entry of a menu item, of a submenu, or null for a tool button.
    QAction* Action(std::string_view nom) const {
        const QString n = QString::fromUtf8(nom.data(), static_cast<int>(nom.size()));
        if (auto* menu = Fenetre().findChild<QMenu*>(n)) return menu->menuAction();
        return Fenetre().findChild<QAction*>(n);
    }

    // Checks the item against its expected state, read letter by letter: V shown, H hidden,
    // E enabled, D disabled; an empty text checks nothing (the item keeps its previous state).
    void Verifier(std::string_view nom, std::string_view attendu) const {
        bool visible = true, actif = false;
        if (QAction* action = Action(nom)) {
            visible = action->isVisible();
            // Qt answers "disabled" for a hidden action; the state set on it shows once it is shown.
            if (!visible) action->setVisible(true);
            actif = action->isEnabled();
            if (!visible) action->setVisible(false);
        } else if (auto* bouton = Fenetre().findChild<QToolButton*>(
                       QString::fromUtf8(nom.data(), static_cast<int>(nom.size())))) {
            actif = bouton->isEnabled();
        } else {
            ADD_FAILURE() << "no item " << nom;
            return;
        }
        for (const char c : attendu) {
            if (c == 'V' || c == 'H') {
                EXPECT_EQ(visible, c == 'V') << nom << (c == 'V' ? " hidden" : " shown");
            } else if (c == 'E' || c == 'D') {
                EXPECT_EQ(actif, c == 'E') << nom << (c == 'E' ? " disabled" : " enabled");
            }
        }
    }

    // The nine lighting items that this program keeps hidden whatever the state.
    void CachesRestentCaches() const {
        for (const char* nom : {"MenuOptionSourceEclairageNaturel", "MenuDefinitionArchitectureFenetres",
                                "MenuDefinitionArchitecturePuitsDeLumiere", "MenuDefinitionLocalisation",
                                "MenuDefinitionArchitectureExterieure", "MenuDefinitionVolumePhotometrique",
                                "MenuCalculEclairage", "MenuCalculSoumettreBatchEclair",
                                "MenuResultatTraiterCartographies"})
            Verifier(nom, "H");
    }

    // Lays out a finished calculation of the type beside the project: its input, the log with the
    // engine's end line and its error file written after the input, both after the project's
    // stamps.
    void Calculer(int type) const {
        const std::string base = Fenetre().GetBaseCalcul(type);
        // The room's planes absorb, or the project could not be launched and no input be its own.
        CProjet& projet = *Fenetre().Projet();
        if (projet.GetNbProprietesAcoustiques() == 0 && projet.GetBatiment()) {
            auto propriete = std::make_unique<CProprieteAcoustique>();
            for (int b = 0; b < projet.GetNbCas(); ++b) propriete->SetAbsorption(b, 0.1);
            CProprieteAcoustique* murs = propriete.get();
            ASSERT_EQ(projet.AjouterProprieteAcoustique(std::move(propriete)), 1);
            for (int i = 0; i < projet.GetBatiment()->GetNbPlansDuLocal(); ++i)
                projet.GetBatiment()->GetPlanDuLocal(i)->SetProprieteAcoustique(murs, 0);
        }
        ASSERT_TRUE(EcrireFichierTest(base + ".dat", EntreeDuProjet(*Fenetre().Projet(), static_cast<TypeCalcul>(type))));
        ASSERT_TRUE(EcrireFichierTest(base + ".log", "4242\r\nTemps \xE9" "coul\xE9 : 1.5 s\r\n"));
        ASSERT_TRUE(EcrireFichierTest(base + ".err", ""));
        const auto entree = fs::file_time_type::clock::now() + std::chrono::seconds(60);
        fs::last_write_time(base + ".dat", entree);
        fs::last_write_time(base + ".err", entree + std::chrono::seconds(1));
    }
};

// A new project, before the project dialog, offers only the project dialog and the calculation
// manager; what lies outside the state table (file, quit, help) and the views stay usable.
TEST_F(MenusTest, UnNouveauProjetNOffreQueLeProjetEtLaGestionDesCalculs) {
    Fenetre().FileNew();
    ASSERT_NE(Fenetre().Projet(), nullptr);
    ASSERT_FALSE(Fenetre().ProjetDefini);
    const char* const tableau[] = {
        "MenuFichierEnregistrerSous", "SpeedButtonEnregistrer", "MenuFichierImporter", "MenuFichierNouveauRapport",
        "MenuFichierPressePapier", "MenuFichierImprimer", "SpeedButtonImprimer", "MenuFichierExporter",
        "MenuFichierFermerRapport", "MenuEditionCouper", "MenuEditionCopier", "MenuEditionSupprimer",
        "MenuEditionGroupes", "MenuEditionColler", "MenuEditionRedessinerTout", "MenuEditionResume",
        "MenuDefinitionArchitecture", "MenuDefinitionArchitectureBatiment", "MenuDefinitionArchitectureEcrans",
        "MenuDefinitionArchitectureSurfaces", "MenuDefinitionArchitectureVolumes", "MenuDefinitionArchitectureProfiles",
        "MenuDefinitionArchitectureFenetres", "MenuDefinitionArchitecturePuitsDeLumiere", "MenuDefinitionLocalisation",
        "MenuDefinitionArchitectureExterieure", "MenuDefinitionAbsorptionAtmospherique", "MenuDefinitionEncombrement",
        "MenuDefinitionBruitDeFond", "MenuDefinitionEmissionSonore", "MenuDefinitionVolumePhotometrique",
        "MenuDefinitionProprietes", "MenuDefinitionSources", "MenuDefinitionRecepteurs", "MenuCalculAcoustique",
        "MenuCalculEclairage", "MenuOptionLabel", "MenuOptionEcran", "MenuOptionSurface", "MenuOptionVolume",
        "MenuOptionProfile", "MenuOptionSourceEclairageNaturel", "MenuOptionSource", "MenuOptionRecepteur",
        "MenuOptionZoneEncombrement", "MenuResultatTableaux", "MenuResultatVisualiser", "MenuResultatImporter",
        "MenuResultatSaisie", "MenuResultatTraiterCartographies", "MenuResultatBasculer",
    };
    for (const char* nom : tableau) Verifier(nom, "D");
    for (const char* nom : {"MenuDefinitionProjet", "MenuGestionCalculAcoustique"}) Verifier(nom, "E");
    // Shown but not offered; the type items are hidden.
    for (const char* nom : {"MenuDefinitionSources", "MenuDefinitionRecepteurs", "MenuDefinitionBruitDeFond",
                            "MenuDefinitionEmissionSonore", "MenuOptionSource", "MenuOptionRecepteur"})
        Verifier(nom, "V");
    for (const char* nom : {"MenuDefinitionTypeCalcul", "MenuOptionTypeCalcul", "MenuResultatTableauTypeCalcul",
                            "MenuResultatTableauSTI", "MenuResultatVisualiserSTI"})
        Verifier(nom, "H");
    for (const char* nom : {"MenuFichierNouveau", "MenuFichierOuvrir", "MenuFichierQuitter", "SpeedButtonNouveau",
                            "SpeedButtonOuvrir", "MenuHelp", "MenuAPropos", "MenuAvertissement", "MenuVue",
                            "MenuVueMosaique", "MenuVueCascade", "MenuVueZoomIn", "MenuVueZoomOut",
                            "MenuVuePleinEcran", "MenuVueFace", "MenuVueCote", "MenuVueDessus", "MenuVue3D"})
        Verifier(nom, "E");
    CachesRestentCaches();
}

// Every column of the state table on a 10 x 5 x 4 box (or no building): nothing selected, no
// clipboard, report or group, no results, no views. An empty cell is an item the column leaves
// as it was.
TEST_F(MenusTest, EtatDesMenusParDomaineBatimentEtType) {
    const SProjetMenus colonnes[] = {
        {DOMAINE_ACOUSTIQUE, CALCUL_PROPAGATION, true},
        {DOMAINE_ACOUSTIQUE, CALCUL_DL2, true},
        {DOMAINE_ACOUSTIQUE, CALCUL_D2S, true},
        {DOMAINE_ACOUSTIQUE, CALCUL_PROPAGATION, false},
        {DOMAINE_ACOUSTIQUE, CALCUL_DL2, false},
        {DOMAINE_ECLAIRAGE, CALCUL_PROPAGATION, true, ECLAIRAGE_ARTIFICIEL},
        {DOMAINE_ECLAIRAGE, CALCUL_PROPAGATION, true, ECLAIRAGE_NATUREL},
        {DOMAINE_ECLAIRAGE, CALCUL_PROPAGATION, false, ECLAIRAGE_ARTIFICIEL},
        {DOMAINE_AUCUN, CALCUL_PROPAGATION, true},
        {DOMAINE_AUCUN, CALCUL_PROPAGATION, false},
    };
    const char* const nomsColonnes[] = {"acoustique, batiment, propagation", "acoustique, batiment, DL2",
                                        "acoustique, batiment, D2S", "acoustique sans batiment, propagation",
                                        "acoustique sans batiment, DL2", "eclairage artificiel, batiment",
                                        "eclairage naturel, batiment", "eclairage artificiel sans batiment",
                                        "sans domaine, batiment", "sans domaine sans batiment"};
    struct Ligne {
        const char* element;
        const char* attendu[std::extent_v<decltype(colonnes)>];  // std::size would refer to the local array: clang refuses it
    };
    // clang-format off
    const Ligne lignes[] = {
        // item                                     ac.bat.t0 ac.bat.DL2 ac.bat.D2S ac.t0 ac.DL2 ecl.art ecl.nat ecl.sans dom.0.bat dom.0
        {"MenuFichierEnregistrerSous",              {"E",  "E",  "E",  "E",  "E",  "E",  "E",  "E",  "E",  "E"}},
        {"SpeedButtonEnregistrer",                  {"E",  "E",  "E",  "E",  "E",  "E",  "E",  "E",  "E",  "E"}},
        {"MenuDefinitionProjet",                    {"E",  "E",  "E",  "E",  "E",  "E",  "E",  "E",  "E",  "E"}},
        {"MenuFichierImprimer",                     {"E",  "E",  "E",  "D",  "D",  "E",  "E",  "D",  "E",  "D"}},
        {"SpeedButtonImprimer",                     {"E",  "E",  "E",  "D",  "D",  "E",  "E",  "D",  "E",  "D"}},
        {"MenuFichierExporter",                     {"D",  "D",  "D",  "D",  "D",  "D",  "D",  "D",  "D",  "D"}},
        {"MenuFichierFermerRapport",                {"D",  "D",  "D",  "D",  "D",  "D",  "D",  "D",  "D",  "D"}},
        {"MenuEditionCopier",                       {"D",  "D",  "D",  "D",  "D",  "D",  "D",  "D",  "D",  "D"}},
        {"MenuEditionColler",                       {"D",  "D",  "D",  "D",  "D",  "D",  "D",  "D",  "D",  "D"}},
        {"MenuEditionResume",                       {"E",  "E",  "E",  "D",  "D",  "E",  "E",  "D",  "E",  "D"}},
        {"MenuDefinitionArchitecture",              {"E",  "E",  "E",  "E",  "E",  "E",  "E",  "E",  "D",  "D"}},
        {"MenuDefinitionArchitectureBatiment",      {"D",  "D",  "D",  "E",  "E",  "D",  "D",  "E",  "D",  "E"}},
        {"MenuDefinitionArchitectureSurfaces",      {"E",  "E",  "E",  "D",  "D",  "E",  "E",  "D",  "E",  "D"}},
        {"MenuDefinitionArchitectureFenetres",      {"HE", "HE", "HE", "HD", "HD", "HE", "HE", "HD", "HE", "HD"}},
        {"MenuDefinitionLocalisation",              {"HD", "HD", "HD", "HD", "HD", "HD", "HE", "HD", "H",  "HD"}},
        {"MenuDefinitionArchitectureExterieure",    {"HD", "HD", "HD", "HD", "HD", "HD", "HE", "HD", "HD", "HD"}},
        {"MenuDefinitionAbsorptionAtmospherique",   {"E",  "E",  "E",  "E",  "E",  "D",  "D",  "D",  "",   "D"}},
        {"MenuDefinitionEncombrement",              {"E",  "E",  "E",  "D",  "D",  "D",  "D",  "D",  "",   "D"}},
        {"MenuDefinitionBruitDeFond",               {"VE", "HD", "HD", "VE", "HD", "HD", "HD", "D",  "",   "D"}},
        {"MenuDefinitionTypeCalcul",                {"H",  "VE", "VE", "HD", "VD", "H",  "H",  "HD", "",   "HD"}},
        {"MenuDefinitionEmissionSonore",            {"VE", "H",  "H",  "VD", "HD", "D",  "D",  "D",  "",   "D"}},
        {"MenuDefinitionVolumePhotometrique",       {"HD", "HD", "HD", "HD", "HD", "HE", "HD", "HE", "H",  "H"}},
        {"MenuDefinitionProprietes",                {"E",  "E",  "E",  "D",  "D",  "E",  "E",  "D",  "E",  "D"}},
        {"MenuDefinitionSources",                   {"VE", "H",  "H",  "VD", "HD", "E",  "D",  "D",  "",   "D"}},
        {"MenuDefinitionRecepteurs",                {"VE", "H",  "H",  "VD", "HD", "E",  "E",  "D",  "",   "D"}},
        {"MenuCalculAcoustique",                    {"D",  "D",  "D",  "D",  "D",  "D",  "D",  "D",  "",   ""}},
        {"MenuGestionCalculAcoustique",             {"E",  "E",  "E",  "E",  "E",  "D",  "D",  "D",  "",   ""}},
        {"MenuCalculEclairage",                     {"HD", "HD", "HD", "HD", "HD", "HD", "HD", "HD", "H",  "H"}},
        {"MenuOptionLabel",                         {"E",  "E",  "E",  "",   "",   "E",  "E",  "",   "E",  ""}},
        {"MenuOptionSource",                        {"VE", "HE", "HE", "V",  "H",  "E",  "D",  "",   "E",  ""}},
        {"MenuOptionRecepteur",                     {"VE", "HE", "HE", "V",  "H",  "E",  "E",  "",   "E",  ""}},
        {"MenuOptionZoneEncombrement",              {"E",  "E",  "E",  "",   "",   "D",  "D",  "",   "",   ""}},
        {"MenuOptionTypeCalcul",                    {"H",  "VE", "VE", "HD", "VD", "H",  "H",  "HD", "",   "HD"}},
        {"MenuResultatTableauTypeCalcul",           {"H",  "VE", "VE", "",   "",   "H",  "H",  "",   "",   ""}},
        {"MenuResultatTableaux",                    {"D",  "D",  "D",  "D",  "D",  "E",  "E",  "E",  "E",  "E"}},
        {"MenuResultatTableauxImpactsPlans",        {"",   "",   "",   "",   "",   "D",  "D",  "D",  "D",  "D"}},
        {"MenuResultatVisualiser",                  {"D",  "D",  "D",  "D",  "D",  "E",  "E",  "E",  "E",  "E"}},
        {"MenuResultatTableauSTI",                  {"HD", "HD", "VD", "HD", "HD", "HD", "HD", "HD", "HD", "HD"}},
        {"MenuResultatVisualiserSTI",               {"HD", "HD", "VD", "HD", "HD", "HD", "HD", "HD", "HD", "HD"}},
        {"MenuResultatImporter",                    {"D",  "D",  "D",  "D",  "D",  "E",  "E",  "E",  "E",  "E"}},
        {"MenuResultatTraiterCartographies",        {"HD", "HD", "HD", "HD", "HD", "HE", "HE", "HE", "HE", "HE"}},
        {"MenuResultatBasculer",                    {"D",  "D",  "D",  "D",  "D",  "D",  "D",  "D",  "D",  "D"}},
        {"MenuVueZoomIn",                           {"D",  "D",  "D",  "D",  "D",  "D",  "D",  "D",  "D",  "D"}},
    };
    // clang-format on
    for (size_t c = 0; c < std::size(colonnes); ++c) {
        SCOPED_TRACE(nomsColonnes[c]);
        Definir(colonnes[c]);
        for (const Ligne& l : lignes) Verifier(l.element, l.attendu[c]);
        CachesRestentCaches();
    }
}

// Adding the building does not offer the building item again: the building is edited through the
// views and the summary from then on.
TEST_F(MenusTest, LeBatimentNEstPlusProposeUneFoisDefini) {
    CProjet& projet = Definir({.Batiment = false});
    Verifier("MenuDefinitionArchitectureBatiment", "E");
    projet.SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
    Fenetre().MettreAJourMenus();
    Verifier("MenuDefinitionArchitectureBatiment", "D");
    Verifier("MenuDefinitionArchitectureEcrans", "E");
}

// The type items name the current type; the results item names D2S for its own window. The
// window's design captions, put back by a translation of the window, name no missing text.
TEST_F(MenusTest, LesLibellesNommentLeTypeCourant) {
    Fenetre().MenuResultatVisualiser->setChecked(true);
    Fenetre().MenuResultatSaisie->setChecked(true);
    TraduireFenetre(&Fenetre());
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(Fenetre()), std::vector<std::string>());

    Definir({.Type = CALCUL_DL2});
    const std::string dl2 = Texte("LIB_DL2");
    EXPECT_EQ(Fenetre().MenuDefinitionTypeCalcul->text(), VersQ(Texte("LIB_MenuDefinitionTypeAcoustique", dl2)));
    EXPECT_TRUE(Fenetre().MenuDefinitionTypeCalcul->text().contains(VersQ(dl2)));
    EXPECT_EQ(Fenetre().MenuOptionTypeCalcul->text(), VersQ(Texte("LIB_MenuOptionTypeAcoustique", dl2)));
    EXPECT_EQ(Fenetre().MenuResultatTableauTypeCalcul->text(), VersQ(Texte("LIB_MenuResultatTableauTypeAcoustique", dl2)));
    EXPECT_EQ(Fenetre().MenuResultatVisualiser->text(), VersQ(Texte("LIB_MenuResultatVisualiser")));
    EXPECT_FALSE(Fenetre().MenuResultatVisualiser->isChecked());
    EXPECT_FALSE(Fenetre().MenuResultatSaisie->isChecked());
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(Fenetre()), std::vector<std::string>());

    Definir({.Type = CALCUL_D2S});
    EXPECT_EQ(Fenetre().MenuResultatVisualiser->text(), VersQ(Texte("LIB_MenuResultatTypeCalcul", Texte("LIB_D2S"))));
    EXPECT_TRUE(Fenetre().MenuDefinitionTypeCalcul->text().contains(VersQ(Texte("LIB_D2S"))));

    // A lighting project keeps the check marks and names no type.
    Fenetre().MenuResultatSaisie->setChecked(true);
    Definir({.DomaineProjet = DOMAINE_ECLAIRAGE, .Eclairage = ECLAIRAGE_ARTIFICIEL});
    EXPECT_TRUE(Fenetre().MenuResultatSaisie->isChecked());
    EXPECT_EQ(Fenetre().MenuResultatVisualiser->text(), VersQ(Texte("LIB_MenuResultatVisualiser")));
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(Fenetre()), std::vector<std::string>());
}

// Edition and Fichier items that follow the selection, the clipboard, the groups and the report.
// Two included surfaces on one floor with one frame origin are placed elements only: they can be
// copied, cut and deleted, not made a group; a screen with them can.
TEST_F(MenusTest, EditionSelonLaSelectionLePressePapierLesGroupesEtLeRapport) {
    CProjet& projet = Definir({});
    CPlan* sol = projet.GetBatiment()->GetPlanDuLocal(4);   // the floor z = 0
    ASSERT_NE(sol, nullptr);
    std::vector<CEntiteGraphique*> surfaces;
    for (const double x : {1.0, 4.0}) {
        CPlanSurfaceRectangulaire* surface = SurfaceRectangulaireSur(sol, x, 1, 1, 0.5);
        surfaces.push_back(surface);
        ASSERT_EQ(projet.AjouterSurface(std::unique_ptr<CPlanSurface>(surface)), 1);
    }
    auto ecran = std::make_unique<CPlanEcranRectangulaire>(CPoint3D{5, 1, 0}, CPoint3D{5, 3, 0}, CPoint3D{5, 1, 2});
    CPlanEcran* pEcran = ecran.get();
    ASSERT_EQ(projet.AjouterEcran(std::move(ecran)), 1);

    for (CEntiteGraphique* s : surfaces) Fenetre().GetSelection()->AjouterEntite(s);
    Fenetre().MettreAJourMenus();
    ASSERT_EQ(Fenetre().GetSelection()->NombreEntites(), 2);
    for (const char* nom : {"MenuEditionCopier", "MenuEditionCouper", "MenuEditionSupprimer"}) Verifier(nom, "E");
    Verifier("MenuEditionGroupes", "D");
    for (const char* nom : {"MenuEditionColler", "MenuFichierExporter", "MenuFichierFermerRapport"}) Verifier(nom, "D");

    Fenetre().GetSelection()->ViderEntites();
    Fenetre().GetSelection()->AjouterEntite(pEcran);
    auto groupe = std::make_unique<CGroupeDissociable>();
    groupe->AjouterEntite(pEcran);
    ASSERT_EQ(projet.AjouterGroupeDissociable(std::move(groupe)), 1);
    Fenetre().SetPressePapier(new CGroupeDissociable);
    ASSERT_EQ(Fenetre().Rapport()->Ouvrir(m_Harnais.Racine() + "/rapport.rtf", false), 1);
    Fenetre().MettreAJourMenus();
    for (const char* nom : {"MenuEditionCopier", "MenuEditionGroupes", "MenuEditionColler", "MenuFichierExporter",
                            "MenuFichierFermerRapport"})
        Verifier(nom, "E");

    // Without a building nothing of it is offered, the clipboard and the report are still there.
    Fenetre().GetSelection()->ViderEntites();
    Definir({.Batiment = false});
    for (const char* nom : {"MenuEditionCopier", "MenuEditionColler", "MenuFichierExporter", "MenuFichierFermerRapport"})
        Verifier(nom, "D");
    Fenetre().Rapport()->Fermer();
}

// The Résultats menu of fresh results: the tables and the view, the STI items of D2S (both) and
// DN (the table only), import and entry for Propagation and DL2, and Basculer en... listing the
// other fresh types.
TEST_F(MenusTest, ResultatsAJourSelonLeTypeCourant) {
    struct Cas {
        const char* nom;
        TypeCalcul courant;
        std::vector<int> calcules;
        const char *sti, *visualiserSti, *importer, *basculer;
        std::vector<const char*> proposes;   // the types shown under Basculer en...
    };
    const Cas cas[] = {
        {"tr", CALCUL_TR, {CALCUL_TR, CALCUL_DL2}, "HD", "HD", "D", "E", {"MenuResultatBasculerDL2"}},
        {"d2s", CALCUL_D2S, {CALCUL_D2S}, "VE", "VE", "D", "D", {}},
        {"dn", CALCUL_DN, {CALCUL_DN}, "VE", "HD", "D", "D", {}},
        {"dl2", CALCUL_DL2, {CALCUL_DL2, CALCUL_PROPAGATION}, "HD", "HD", "E", "E", {"MenuResultatBasculerPropagation"}},
        {"dn_perime", CALCUL_DN, {}, "VD", "HD", "D", "D", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Definir({.Type = c.courant, .Nom = c.nom});
        for (const int type : c.calcules) Calculer(type);
        for (const int type : c.calcules) ASSERT_TRUE(Fenetre().ResultatsAJour(type)) << type;
        Fenetre().MettreAJourMenus();
        const char* frais = c.calcules.empty() ? "D" : "E";
        for (const char* nom : {"MenuResultatTableaux", "MenuResultatVisualiser"}) Verifier(nom, frais);
        Verifier("MenuResultatTableauSTI", c.sti);
        Verifier("MenuResultatVisualiserSTI", c.visualiserSti);
        for (const char* nom : {"MenuResultatImporter", "MenuResultatSaisie"}) Verifier(nom, c.importer);
        Verifier("MenuResultatBasculer", c.basculer);
        for (const char* type : {"MenuResultatBasculerPropagation", "MenuResultatBasculerDL2", "MenuResultatBasculerTr",
                                 "MenuResultatBasculerD2S", "MenuResultatBasculerDN"}) {
            const bool propose = std::find_if(c.proposes.begin(), c.proposes.end(), [type](const char* p) {
                                     return std::string_view(p) == type;
                                 }) != c.proposes.end();
            Verifier(type, propose ? "V" : "H");
        }
        CachesRestentCaches();
    }
}

// The status timer's refresh follows the files alone: another input written over fresh results
// makes them stale at the next refresh, with no change of the project.
TEST_F(MenusTest, LeRafraichissementDesResultatsSuitLesFichiers) {
    Definir({.Type = CALCUL_DL2});
    Calculer(CALCUL_DL2);
    ASSERT_TRUE(Fenetre().ResultatsAJour(CALCUL_DL2));
    Fenetre().MettreAJourMenusResultats();
    Verifier("MenuResultatVisualiser", "E");
    const std::string entree = Fenetre().GetBaseCalcul(CALCUL_DL2) + ".dat";
    ASSERT_TRUE(EcrireFichierTest(entree, LireFichierTest(entree) + "0\n"));
    Fenetre().MettreAJourMenusResultats();
    Verifier("MenuResultatVisualiser", "D");
    Verifier("MenuResultatTableaux", "D");
}
