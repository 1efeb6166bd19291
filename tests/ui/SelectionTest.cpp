// The main window's selection, internal clipboard and imported group, on a 10 x 5 x 4 building:
// the selection rules and display, copy, cut and paste, and the hand-over of an imported group;
// then the Edition menu, the placing entries, the edit of an entity picked in a view and the
// lighting-map face choice, on a copy of the workshop sample.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "results/eclairage/TResultatSaisieCartographieEclairage.h"
#include "support/HarnaisFenetre.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "ui/principal/TEditionGroupe.h"
#include "ui/principal/TGraphique.h"
#include "ui/principal/TListeSelection.h"
#include "ui/principal/TMainFenetre.h"
#include "FenetreAvecProjets.h"

// A main window, not shown, with an acoustic project on a 10 x 5 x 4 box made here.
class SelectionTest : public FenetreAvecProjetsTest {
protected:
    SelectionTest() : FenetreAvecProjetsTest({.Parametres = true}) {
        m_Projet = &PlacerProjet(ProjetEssai().Boite().TypesSource(1).Construire());
        m_Type = m_Projet->GetTypeSource(0);
    }

    CPlan* PlanDuLocal(int indice) const { return m_Projet->GetBatiment()->GetPlanDuLocal(indice); }

    static CTypeSourceAcoustique* TypeSource() {
        auto* type = new CTypeSourceAcoustique(kNbBandesOctave);
        type->SetNumero(1);
        return type;
    }
    CSourceAcoustique* Source(CPoint3D position) { return AjouterSource(*m_Projet, m_Type, position); }
    CPlanEcran* Ecran() {
        auto* ecran = new CPlanEcranRectangulaire({5, 1, 0}, {5, 3, 0}, {5, 1, 2});
        EXPECT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
        return ecran;
    }
    // A 1 x 1 surface on the room plane whose frame starts at `origine`, axes along x and y.
    CPlanSurface* Surface(CPlan* support, CPoint3D origine) {
        RepereLocal repere;
        repere.Origine = origine;
        repere.DirectionX[0] = 1;
        repere.DirectionY[1] = 1;
        auto* surface = new CPlanSurfaceRectangulaire;
        surface->SetPlanSupport(support);
        surface->SetRepereLocal(repere);
        surface->SetLongueur(1);
        surface->SetHauteur(1);
        surface->CalculerSommets();
        EXPECT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(surface)), 1);
        return surface;
    }

    // Selects the entities in this order, as clicks in a view do.
    void Selectionner(const std::vector<CEntiteGraphique*>& entites) {
        for (CEntiteGraphique* entite : entites) {
            entite->Selectionner(-1);
            Fenetre().GetSelection()->AjouterEntite(entite);
        }
    }
    CGroupe::ListeEntites Selection() const { return Fenetre().GetSelection()->Entites(); }
    // The selection display: hidden and empty, or shown with this text.
    void AttendreAffichage(const std::string& texte) const {
        EXPECT_EQ(Fenetre().LabelSelection->isHidden(), texte.empty());
        EXPECT_EQ(Fenetre().EditSelection->isHidden(), texte.empty());
        EXPECT_EQ(DepuisQ(Fenetre().EditSelection->text()), texte);
    }

    CProjet* m_Projet = nullptr;   // the window's
    CTypeSourceAcoustique* m_Type = nullptr;   // the project's
};

namespace {

constexpr int kSol = 4;        // ploc5, the floor z = 0
constexpr int kPlafond = 5;    // ploc6, the ceiling z = 4

}  // namespace

// Placed elements stay selected only among themselves and in one place; the display lists the
// members left.
TEST_F(SelectionTest, LesElementsPosesNeSontSelectionnesQuEntreEuxEtAuMemeEndroit) {
    CPlanEcran* ecran = Ecran();
    CSourceAcoustique* source1 = Source({1, 1, 1});
    CSourceAcoustique* source2 = Source({2, 1, 1});
    CPlanSurface* a = Surface(PlanDuLocal(kSol), {2, 3, 1});
    CPlanSurface* b = Surface(PlanDuLocal(kSol), {2, 3, 1.000001});
    CPlanSurface* c = Surface(PlanDuLocal(kSol), {3, 3, 1});
    CPlanSurface* auPlafond = Surface(PlanDuLocal(kPlafond), {2, 3, 1});
    auto* profile = new CGroupeProfileCercle;
    profile->SetPlanSupport(PlanDuLocal(kSol));
    profile->SetOrigine({2, 3, 1});
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(profile)), 1);

    struct Cas {
        const char* nom;
        CGroupe::ListeEntites selection, reste;
        std::string texte;
    };
    const Cas cas[] = {
        {"un ecran puis une surface sur un plan du local", {ecran, a}, {ecran}, "pler1 "},
        {"deux sources, dans l'ordre de la selection", {source2, source1}, {source2, source1}, "soa2 soa1 "},
        {"deux surfaces, origines a 1e-6 pres", {a, b}, {a, b}, "plsr1 plsr2 "},
        {"deux surfaces, origines ecartees", {a, c}, {}, ""},
        {"deux surfaces, meme origine sur deux plans", {a, auPlafond}, {}, ""},
        {"une surface et un profile au meme point du meme plan", {a, profile}, {a, profile}, "plsr1 grpc1 "},
        {"une source entre deux surfaces", {a, source1, b}, {source1}, "soa1 "},
        {"rien", {}, {}, ""},
    };
    const size_t messages = m_Harnais.Messages().size();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Selectionner(c.selection);
        EXPECT_EQ(Fenetre().VerifierSelection(), 1);
        EXPECT_EQ(Selection(), c.reste);
        for (CEntiteGraphique* entite : c.selection)
            EXPECT_EQ(entite->EstSelectionne(), std::find(c.reste.begin(), c.reste.end(), entite) != c.reste.end())
                << entite->GetNom();
        AttendreAffichage(c.texte);
        m_Projet->DeselectionnerTout();
        Fenetre().AnnulerSelection();
    }
    // Dropped silently.
    EXPECT_EQ(m_Harnais.Messages().size(), messages);
}

// The names of a large selection run past the end of their field, which shows the first ones.
TEST_F(SelectionTest, UneLongueSelectionSeLitDepuisSonPremierNom) {
    std::vector<CEntiteGraphique*> sources;
    for (int i = 0; i < 60; ++i) sources.push_back(Source({1 + 0.1 * i, 1, 1}));
    Selectionner(sources);
    ASSERT_EQ(Fenetre().VerifierSelection(), 1);
    QLineEdit& champ = *Fenetre().EditSelection;
    champ.resize(champ.minimumWidth(), champ.sizeHint().height());   // the least its line leaves it
    ASSERT_GT(champ.fontMetrics().horizontalAdvance(champ.text()), champ.width());
    Noms cache;
    CHarnaisFenetre::DebutCache(champ, cache);
    EXPECT_EQ(cache, Noms{});
}

TEST_F(SelectionTest, UneCopieSeCollePlusieursFoisEnCopiesIndependantesRenumerotees) {
    CSourceAcoustique* source = Source({1, 1, 1});
    CPlanEcran* ecran = Ecran();
    Selectionner({source, ecran});
    const CProjetInchange inchange(*m_Projet);
    Fenetre().CopierSelection();
    // A copy leaves the project and the selection alone.
    EXPECT_TRUE(inchange.Inchange());
    EXPECT_EQ(Selection(), (CGroupe::ListeEntites{source, ecran}));
    CGroupeDissociable* pressePapier = Fenetre().GetPressePapier();
    ASSERT_NE(pressePapier, nullptr);
    ASSERT_EQ(pressePapier->NombreEntites(), 2);

    for (int i = 1; i <= 3; ++i) Fenetre().CollerPressePapier({double(i), 0, 0});

    ASSERT_EQ(m_Projet->GetNbSourcesAcoustiques(), 4);
    ASSERT_EQ(m_Projet->GetNbEcrans(), 4);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const CSourceAcoustique* collee = m_Projet->GetSourceAcoustique(i);
        EXPECT_EQ(collee->GetNom(), "soa" + std::to_string(i + 1));
        EXPECT_EQ(m_Projet->GetEcran(i)->GetNom(), "pler" + std::to_string(i + 1));
        // Each paste carried its own copy: the copies do not move together.
        EXPECT_EQ(collee->GetPosition(), CPoint3D(1 + i, 1, 1));
        EXPECT_NE(collee, pressePapier->Entite(0));
    }
    // The clipboard is kept as it was, outside the project.
    EXPECT_EQ(Fenetre().GetPressePapier(), pressePapier);
    EXPECT_EQ(static_cast<const CSourceAcoustique*>(pressePapier->Entite(0))->GetPosition(), CPoint3D(1, 1, 1));
    EXPECT_EQ(source->GetPosition(), CPoint3D(1, 1, 1));
}

TEST_F(SelectionTest, CouperUnGroupeImbriqueSupprimeSesMembres) {
    CSourceAcoustique* source = Source({1, 1, 1});
    CSourceAcoustique* autre = Source({2, 1, 1});
    auto* volume = new CGroupeVolume;
    volume->SetDimensions(1, 1, 1);
    volume->SetOrigine({2, 2, 0});
    ASSERT_EQ(volume->ConstruireFaces(), 1);
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(volume)), 1);
    auto* groupe = new CGroupeDissociable;
    groupe->AjouterEntite(source);
    groupe->AjouterEntite(volume);
    ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>(groupe)), 1);
    CPlanEcran* ecran = Ecran();
    Selectionner({groupe, ecran});
    ASSERT_EQ(Fenetre().VerifierSelection(), 1);

    Fenetre().CouperSelection();

    // The group's members, the group left empty and the screen are gone; the other source stays.
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 1);
    EXPECT_EQ(m_Projet->GetSourceAcoustique(0), autre);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 0);
    EXPECT_EQ(m_Projet->GetNbEcrans(), 0);
    EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), 0);
    EXPECT_TRUE(Selection().empty());
    AttendreAffichage("");

    // The clipboard holds a copy of it all, nested group included, which pastes back.
    ASSERT_NE(Fenetre().GetPressePapier(), nullptr);
    Fenetre().CollerPressePapier({0, 0, 0});
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 2);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 1);
    EXPECT_EQ(m_Projet->GetNbEcrans(), 1);
    ASSERT_EQ(m_Projet->GetNbGroupesDissociables(), 1);
    EXPECT_EQ(m_Projet->GetGroupeDissociable(0)->NombreEntites(), 2);
}

// Interior and exterior entities are never copied together: the selection is dropped with a
// message, the clipboard and the project stay as they were.
TEST_F(SelectionTest, UneSelectionInterieureEtExterieureNEstNiCopieeNiCoupee) {
    const struct {
        const char* nom;
        void (TMainFenetre::*commande)();
    } cas[] = {
        {"copier", &TMainFenetre::CopierSelection},
        {"couper", &TMainFenetre::CouperSelection},
    };
    CSourceAcoustique* source = Source({1, 1, 1});
    CPlanEcran* exterieur = Ecran();
    exterieur->SetExterieur(true);
    Selectionner({source});
    Fenetre().CopierSelection();
    Fenetre().AnnulerSelection();
    CGroupeDissociable* ancien = Fenetre().GetPressePapier();
    ASSERT_NE(ancien, nullptr);

    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const size_t messages = m_Harnais.Messages().size();
        Selectionner({source, exterieur});
        Fenetre().VerifierSelection();
        const CProjetInchange inchange(*m_Projet);

        (Fenetre().*c.commande)();

        ASSERT_EQ(m_Harnais.Messages().size(), messages + 1);
        EXPECT_EQ(m_Harnais.Messages().back().Texte, Texte("MSG_ERR_577"));
        EXPECT_EQ(Fenetre().GetPressePapier(), ancien);
        EXPECT_EQ(ancien->NombreEntites(), 1);
        EXPECT_TRUE(inchange.Inchange());
        EXPECT_TRUE(Selection().empty());
        EXPECT_FALSE(source->EstSelectionne());
        EXPECT_FALSE(exterieur->EstSelectionne());
        AttendreAffichage("");
    }
}

// An imported group leaves the window either way: taken over by the project with what it
// brought, or deleted with it.
TEST_F(SelectionTest, LeGroupeImporteEstIntegreOuAbandonne) {
    const struct {
        const char* nom;
        void (TMainFenetre::*fin)();
        int ajoutes;   // sources, source types, screens, properties and dissociable groups gained
    } cas[] = {
        {"integre", &TMainFenetre::IntegrerGroupeImporte, 1},
        {"abandonne", &TMainFenetre::AbandonnerGroupeImporte, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const int sources = m_Projet->GetNbSourcesAcoustiques(), ecrans = m_Projet->GetNbEcrans();
        const int proprietes = m_Projet->GetNbProprietesAcoustiques();
        const int groupes = m_Projet->GetNbGroupesDissociables(), types = m_Projet->GetNbTypesSource();
        auto* ecran = new CPlanEcranRectangulaire({5, 1, 0}, {5, 3, 0}, {5, 1, 2});
        ecran->SetProprieteAcoustique(new CProprieteAcoustique, 0);
        auto* importe = new CGroupeDissociable;
        auto* source = new CSourceAcoustique;
        source->SetTypeSource(TypeSource());
        importe->AjouterEntite(source);
        importe->AjouterEntite(ecran);
        Fenetre().SetGroupeImporte(importe);

        (Fenetre().*c.fin)();

        EXPECT_EQ(Fenetre().GetGroupeImporte(), nullptr);
        EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), sources + c.ajoutes);
        EXPECT_EQ(m_Projet->GetNbEcrans(), ecrans + c.ajoutes);
        EXPECT_EQ(m_Projet->GetNbProprietesAcoustiques(), proprietes + c.ajoutes);
        EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), groupes + c.ajoutes);
        EXPECT_EQ(m_Projet->GetNbTypesSource(), types + c.ajoutes);
    }
}

// --- The Edition menu and the placing entries, on the workshop

namespace {

// The workshop (a 40 x 25 x 8 hall with screens pler1..3, volumes grv1..3, sources soa1..4 and
// the surfaces plsr1..2 on the ceiling) open in a main window that is never shown.
class EditionTest : public FenetreAvecProjetsTest {
protected:
    void SetUp() override {
        Ouvrir(CopieAtelier());
        ASSERT_NE(Fenetre().Projet(), nullptr);
        Montres();
    }

    CProjet& Projet() { return *Fenetre().Projet(); }
    template <typename T = CEntiteGraphique>
    T* Entite(const std::string& nom) {
        std::string code;
        int numero = 0;
        DecomposerNom(nom, code, numero);
        auto* entite = dynamic_cast<T*>(Projet().ChercherEntite(code, numero));
        EXPECT_NE(entite, nullptr) << nom;
        return entite;
    }
    CPlanSurface* SurfaceSur(CPlan* support) {
        CPlanSurface* surface = SurfaceRectangulaireSur(support, 0.5, 0.5, 1, 1);
        EXPECT_EQ(Projet().AjouterSurface(std::unique_ptr<CPlanSurface>(surface)), 1);
        return surface;
    }
    // Selects the entities in this order, as clicks in a view do, and offers the menus.
    void Selectionner(const std::vector<CEntiteGraphique*>& entites) {
        for (CEntiteGraphique* entite : entites) {
            entite->Selectionner(-1);
            Fenetre().GetSelection()->AjouterEntite(entite);
        }
        Fenetre().MettreAJourMenus();
    }
    // The mode of the three flat views (the 3-D view refuses some modes).
    void AttendreMode(ModeVue mode) {
        for (TGraphique* vue : {Fenetre().VueDessus, Fenetre().VueFace, Fenetre().VueCote}) {
            ASSERT_NE(vue, nullptr);
            EXPECT_EQ(vue->Mode, mode);
        }
    }
    bool ReperesAffiches() {
        CBatiment* batiment = Projet().GetBatiment();
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            if (batiment->GetPlanDuLocal(i)->GetEntiteRepere() == kCadAucun) return false;
        return true;
    }

    // The picker's answer to the next ChoisirFaceCarteEclairage: its lines are kept in `lignes`,
    // then the line `choix` is confirmed, or the picker is cancelled for -1.
    void ReponseDuSelecteur(Noms& lignes, int choix) {
        Script().AjouterModal([&lignes, choix](QDialog& d) {
            auto& liste = dynamic_cast<TListeSelection&>(d);
            for (int i = 0; i < liste.ListePlans->count(); ++i)
                lignes.push_back(DepuisQ(liste.ListePlans->item(i)->text()));
            if (choix < 0) return int(QDialog::Rejected);
            liste.show();
            liste.ListePlans->setCurrentRow(choix);
            liste.ButtonOK->click();
            return liste.result();
        });
    }
};

// A building, a room plane: nothing opens and nothing is said. A screen or a volume carrying what
// stands on it is refused with its message and deselected.
TEST_F(EditionTest, EditerUneEntiteChoisitSelonSonType) {
    CPlanEcran* ecran = Entite<CPlanEcran>("pler1");
    SurfaceSur(ecran);
    auto* volume = Entite<CGroupeVolume>("grv1");
    SurfaceSur(volume->Face(0));
    struct Cas {
        const char* nom;
        CEntiteGraphique* entite;
        Noms messages;
    };
    const Cas cas[] = {
        {"le batiment", Projet().GetBatiment(), {}},
        {"un plan du local", Projet().GetBatiment()->GetPlanDuLocal(0), {}},
        {"un ecran portant une surface", ecran, {Texte("MSG_ERR_512")}},
        {"un volume portant une surface", volume, {Texte("MSG_ERR_582")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.entite->Selectionner(-1);
        const bool selectionne = c.entite->EstSelectionne();
        const CProjetInchange inchange(Projet());
        Fenetre().EditerEntite(c.entite);   // no modal step: a dialog would fail the test
        EXPECT_EQ(Montres(), c.messages);
        // A refusal deselects; otherwise the entity is left as it was.
        EXPECT_EQ(c.entite->EstSelectionne(), selectionne && c.messages.empty());
        EXPECT_TRUE(inchange.Inchange());
        c.entite->Deselectionner(-1);
    }
}

TEST_F(EditionTest, EditerUnGroupeOuvreLEditionDuGroupeASaPlace) {
    for (const char* nom : {"Premier", "Second"}) {
        auto groupe = std::make_unique<CGroupeDissociable>();
        groupe->SetNomGroupe(nom);
        groupe->AjouterEntite(Entite(nom == std::string("Premier") ? "soa1" : "soa2"));
        ASSERT_EQ(Projet().AjouterGroupeDissociable(std::move(groupe)), 1);
    }
    CGroupeDissociable* second = Projet().GetGroupeDissociable(1);
    second->Selectionner(-1);
    bool ouvert = false;
    Script().AjouterModal([&](QDialog& d) {
        auto* edition = qobject_cast<TEditionGroupe*>(&d);
        ouvert = edition != nullptr;
        EXPECT_EQ(edition ? edition->GetIndiceEdition() : -99, 1);
        EXPECT_EQ(d.parentWidget(), &Fenetre());
        return int(QDialog::Rejected);
    });
    Fenetre().EditerEntite(second);
    EXPECT_TRUE(ouvert);
    // Cancelled: the group is deselected.
    EXPECT_FALSE(second->EstSelectionne());
    EXPECT_TRUE(Montres().empty());
}

// Each placing entry puts the views in its mode; those that pick a plane of the building show
// the room planes' frames.
TEST_F(EditionTest, LesEntreesDePlacementMettentLesVuesDansLeurMode) {
    struct Cas {
        QAction* TMainFenetre::*action;
        ModeVue mode;
        bool reperes;
    };
    const Cas cas[] = {
        {&TMainFenetre::MenuDefinitionArchitectureEcrans, MODE_ECRAN_INTERIEUR, false},
        {&TMainFenetre::MenuDefinitionArchitectureSurfaces, MODE_SURFACE_INTERIEURE, true},
        {&TMainFenetre::MenuDefinitionArchitectureVolumes, MODE_VOLUME_INTERIEUR, false},
        {&TMainFenetre::MenuDefinitionArchitectureProfiles, MODE_PROFILE, true},
        {&TMainFenetre::MenuDefinitionArchitectureFenetres, MODE_FENETRE, true},
        {&TMainFenetre::MenuDefinitionArchitectureExterieureVolumes, MODE_VOLUME_EXTERIEUR, false},
        {&TMainFenetre::MenuDefinitionArchitectureExterieureEcrans, MODE_ECRAN_EXTERIEUR, false},
        {&TMainFenetre::MenuDefinitionArchitectureExterieureSurfacesIncluses, MODE_SURFACE_EXTERIEURE, false},
        {&TMainFenetre::MenuDefinitionSources, MODE_SOURCE, false},
        {&TMainFenetre::MenuDefinitionRecepteurs, MODE_RECEPTEUR, false},
    };
    for (const Cas& c : cas) {
        QAction* action = Fenetre().*c.action;
        SCOPED_TRACE(DepuisQ(action->objectName()));
        Projet().GetBatiment()->EffacerReperesLocaux();
        // The hidden items are reached as the menu would, once shown and offered.
        action->setEnabled(true);
        action->trigger();
        AttendreMode(c.mode);
        EXPECT_EQ(ReperesAffiches(), c.reperes);
    }
    Fenetre().MenuEditionRedessinerToutClick(Fenetre().MenuEditionRedessinerTout);
    AttendreMode(MODE_NORMAL);
    EXPECT_TRUE(Montres().empty());
}

// Placed elements are pasted onto a plane the user picks; any other group by its lowest corner.
TEST_F(EditionTest, CollerChoisitLeModeSelonLePressePapier) {
    CEntiteGraphique* surface = Entite("plsr1");
    Selectionner({surface});
    Fenetre().MenuEditionCopier->trigger();
    Projet().GetBatiment()->EffacerReperesLocaux();
    Fenetre().MenuEditionColler->trigger();
    AttendreMode(MODE_TRANSLATION_INTERIEURE);
    EXPECT_TRUE(ReperesAffiches());
    CPoint3D min, max;
    surface->GetBoiteEnglobante(min, max);
    const CadPoint3D coin = CoinBoiteCollage();
    EXPECT_EQ(CPoint3D(coin.x, coin.y, coin.z), min);

    Fenetre().SetModeVues(MODE_NORMAL);
    Projet().DeselectionnerTout();
    Fenetre().AnnulerSelection();
    auto* volume = Entite<CGroupeVolume>("grv1");
    CEntiteGraphique* source = Entite("soa1");
    Selectionner({volume, source});
    Fenetre().MenuEditionCopier->trigger();
    ASSERT_NE(Fenetre().GetPressePapier(), nullptr);
    Fenetre().MenuEditionColler->trigger();
    AttendreMode(MODE_COLLAGE);
    Fenetre().GetPressePapier()->GetBoiteEnglobante(min, max);
    EXPECT_EQ(Fenetre().GetPressePapier()->GetOrigine(), min);
    const CadPoint3D debut = CoinBoiteCollage();
    EXPECT_EQ(CPoint3D(debut.x, debut.y, debut.z), min);
    EXPECT_TRUE(Montres().empty());
}

TEST_F(EditionTest, SupprimerDemandeConfirmation) {
    CEntiteGraphique* source = Entite("soa1");
    CEntiteGraphique* ecran = Entite("pler2");
    Selectionner({source, ecran});
    const int sources = Projet().GetNbSourcesAcoustiques();
    const int ecrans = Projet().GetNbEcrans();
    Fenetre().SetModeVues(MODE_SOURCE);

    Script().AjouterReponse(IDCANCEL);
    {
        const CProjetInchange inchange(Projet());
        Fenetre().MenuEditionSupprimer->trigger();
        EXPECT_TRUE(inchange.Inchange());
    }
    ASSERT_FALSE(Messages().empty());
    const CServicesScriptes::SMessage question = Messages().back();
    EXPECT_EQ(question.Texte, Texte("MSG_QUES_061"));
    EXPECT_EQ(question.Titre, Texte("MSG_AVERTISSEMENT"));
    EXPECT_EQ(question.Type, TypeMessage::Question);
    EXPECT_EQ(question.Boutons, MB_OKCANCEL);
    EXPECT_EQ(Fenetre().GetSelection()->NombreEntites(), 2);
    AttendreMode(MODE_SOURCE);

    Script().AjouterReponse(IDOK);
    Fenetre().MenuEditionSupprimer->trigger();
    EXPECT_EQ(Projet().GetNbSourcesAcoustiques(), sources - 1);
    EXPECT_EQ(Projet().GetNbEcrans(), ecrans - 1);
    EXPECT_EQ(Fenetre().GetSelection()->NombreEntites(), 0);
    AttendreMode(MODE_NORMAL);
}

TEST_F(EditionTest, CouperVideLaSelectionEtRevientALaSelection) {
    Selectionner({Entite("soa1")});
    const int sources = Projet().GetNbSourcesAcoustiques();
    Fenetre().SetModeVues(MODE_SOURCE);
    Fenetre().MenuEditionCouper->trigger();
    EXPECT_EQ(Projet().GetNbSourcesAcoustiques(), sources - 1);
    EXPECT_EQ(Fenetre().GetSelection()->NombreEntites(), 0);
    ASSERT_NE(Fenetre().GetPressePapier(), nullptr);
    EXPECT_EQ(Fenetre().GetPressePapier()->NombreEntites(), 1);
    AttendreMode(MODE_NORMAL);
}

TEST_F(EditionTest, GrouperUneSelectionMixteEstRefuse) {
    CEntiteGraphique* source = Entite("soa1");
    CEntiteGraphique* exterieur = Entite("pler3");
    exterieur->SetExterieur(true);
    Selectionner({source, exterieur});
    const int groupes = Projet().GetNbGroupesDissociables();
    Fenetre().MenuEditionGroupes->trigger();   // no modal step: the group dialog would fail the test
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_577")});
    EXPECT_EQ(Fenetre().GetSelection()->NombreEntites(), 0);
    EXPECT_FALSE(source->EstSelectionne() || exterieur->EstSelectionne());
    EXPECT_EQ(Projet().GetNbGroupesDissociables(), groupes);
}

// --- Entity picker

// Each line highlights its own face, whether the face labels are one word or, as the program's
// are, two.
TEST_F(EditionTest, LeSelecteurSurligneLaFaceDeChaqueLigne) {
    auto* ecran = Entite<CPlanEcran>("pler1");
    auto* volume = Entite<CGroupeVolume>("grv1");
    const auto surligner = [&](const Noms& lignes, int ligne) {
        TListeSelection liste(Fenetre(), &Fenetre());
        for (const std::string& texte : lignes) liste.ListePlans->addItem(VersQ(texte));
        liste.ListePlans->setCurrentRow(ligne);
    };
    const auto verifier = [&] {
        std::string avant, arriere, dessus;
        LibelleFaceEcran(0, avant);
        LibelleFaceEcran(1, arriere);
        LibelleFaceVolume(5, dessus);
        surligner({"pler1 : " + avant, "pler1 : " + arriere}, 0);
        EXPECT_NE(ecran->GetSurbrillance(0), kCadAucun);
        EXPECT_EQ(ecran->GetSurbrillance(1), kCadAucun);
        surligner({"pler1 : " + avant, "pler1 : " + arriere}, 1);
        EXPECT_EQ(ecran->GetSurbrillance(0), kCadAucun);
        EXPECT_NE(ecran->GetSurbrillance(1), kCadAucun);
        ecran->Deselectionner(-1);

        std::string devant;
        LibelleFaceVolume(0, devant);
        surligner({"grv1 : " + devant, "grv1 : " + dessus}, 1);
        for (int f = 0; f < 6; ++f) EXPECT_EQ(volume->GetSurbrillance(f) != kCadAucun, f == 5) << f;
        EXPECT_FALSE(volume->EstSelectionne());
        volume->Deselectionner(-1);
    };
    {
        SCOPED_TRACE("textes d'un mot");
        ASSERT_TRUE(m_Harnais.Etat().TextesDeTest("LIB_FaceEcranAvant=\"Avant\"\nLIB_FaceEcranArriere=\"Arriere\"\n"
                                                   "LIB_FaceVolumeAvant=\"Avant\"\nLIB_FaceVolumeDessus=\"Dessus\"\n"));
        verifier();
    }
    {
        SCOPED_TRACE("textes du programme");
        CEtatProcessusTest::TextesDuProgramme();
        std::string avant;
        LibelleFaceEcran(0, avant);
        ASSERT_EQ(avant, "Face avant");
        verifier();
    }
}

// Nested dissociable groups over the workshop: "interne" holds soa1 and pler1, "externe" holds
// "interne" and soa2, and "dernier", entered last, holds soa1 again.
class BandeTest : public EditionTest {
protected:
    void SetUp() override {
        EditionTest::SetUp();
        auto interne = std::make_unique<CGroupeDissociable>();
        interne->AjouterEntite(Entite("soa1"));
        interne->AjouterEntite(Entite("pler1"));
        auto externe = std::make_unique<CGroupeDissociable>();
        externe->AjouterEntite(interne.get());
        externe->AjouterEntite(Entite("soa2"));
        auto dernier = std::make_unique<CGroupeDissociable>();
        dernier->AjouterEntite(Entite("soa1"));
        m_Interne = interne.get();
        m_Externe = externe.get();
        m_Dernier = dernier.get();
        for (auto* groupe : {&interne, &externe, &dernier})
            ASSERT_EQ(Projet().AjouterGroupeDissociable(std::move(*groupe)), 1);
    }
    CGroupeDissociable *m_Interne = nullptr, *m_Externe = nullptr, *m_Dernier = nullptr;
};

// The index answers for every handle of the drawing what the look-up one handle at a time does:
// room planes and their frames, the fitting zone, the last group holding an entity at any depth.
TEST_F(BandeTest, LIndexDesDessinsRepondCommeLaRecherche) {
    Projet().GetBatiment()->AfficherReperesLocaux();   // the room planes' frames are drawn too
    ASSERT_NE(BaseDessin, nullptr);
    const std::vector<CadHandle> dessins = BaseDessin->EntitesDessinees();
    ASSERT_FALSE(dessins.empty());
    for (bool plansDuLocal : {false, true})
        for (bool groupeEntier : {false, true}) {
            SCOPED_TRACE(testing::Message() << "plans du local " << plansDuLocal << ", groupe entier " << groupeEntier);
            const auto index = Projet().IndexerDessins(plansDuLocal, groupeEntier);
            int trouves = 0;
            for (CadHandle dessin : dessins) {
                CEntiteGraphique* attendu = Projet().ChercherEntiteDessinee(dessin, plansDuLocal, groupeEntier);
                const auto it = index.find(dessin);
                EXPECT_EQ(it != index.end() ? it->second : nullptr, attendu) << "handle " << dessin;
                trouves += attendu != nullptr;
            }
            EXPECT_EQ(static_cast<int>(index.size()), trouves);   // nothing undrawn in the index
        }
    // The cases the groups were made for.
    const auto index = Projet().IndexerDessins(false, true);
    EXPECT_EQ(index.at(Entite("soa1")->GetEntiteDessin()), m_Dernier);
    EXPECT_EQ(index.at(Entite("pler1")->GetEntiteDessin()), m_Externe);
    EXPECT_EQ(index.at(Entite("soa2")->GetEntiteDessin()), m_Externe);
    EXPECT_EQ(index.at(Entite("soa3")->GetEntiteDessin()), Entite("soa3"));
}

// A band over the whole top view toggles each selectable entity once, in the band's order, a
// group once however many of its members lie inside; a second band toggles them back.
TEST_F(BandeTest, UneBandeSurToutSelectionneChaqueEntiteUneFoisDansLOrdreDuDessin) {
    TGraphique* vue = Fenetre().VueDessus;
    ASSERT_NE(vue, nullptr);
    ASSERT_NE(vue->Vue(), nullptr);
    vue->ZoomTout(true);
    auto bande = [vue] {
        vue->XAppui = vue->YAppui = -100000;
        vue->XCoin = vue->YCoin = 100000;
        vue->SelectionnerRectangle();
    };
    // What the look-up one handle at a time gives for the band.
    std::vector<CEntiteGraphique*> attendus;
    for (CadHandle dessin : vue->Vue()->SelectionnerRectangle(-100000, -100000, 100000, 100000)) {
        CEntiteGraphique* e = Projet().ChercherEntiteDessinee(dessin, false, true);
        if (!e || !e->EstCalculable() || e->GetTypeEntite() == TYPE_ENCOMBREMENT_ACOUSTIQUE) continue;
        if (std::find(attendus.begin(), attendus.end(), e) == attendus.end()) attendus.push_back(e);
    }
    // The surfaces placed on the ceiling leave a selection that holds anything else.
    CEntiteGraphique* poses[] = {Entite("plsr1"), Entite("plsr2")};
    for (CEntiteGraphique* pose : poses) {
        ASSERT_EQ(std::count(attendus.begin(), attendus.end(), pose), 1);
        attendus.erase(std::find(attendus.begin(), attendus.end(), pose));
    }

    bande();

    const auto& choisis = Fenetre().GetSelection()->Entites();
    EXPECT_EQ(std::vector<CEntiteGraphique*>(choisis.begin(), choisis.end()), attendus);
    for (const char* nom : {"soa3", "soa4", "pler2", "pler3", "grv1", "grv2", "grv3", "cea1"}) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(std::count(choisis.begin(), choisis.end(), Entite(nom)), 1);
    }
    EXPECT_EQ(std::count(choisis.begin(), choisis.end(), m_Externe), 1);
    EXPECT_EQ(std::count(choisis.begin(), choisis.end(), m_Dernier), 1);
    EXPECT_EQ(std::count(choisis.begin(), choisis.end(), Entite("soa1")), 0);
    EXPECT_TRUE(Entite("soa1")->EstSelectionne());

    bande();

    // All but the placed surfaces toggle back; those, alone now, stay.
    const auto& restants = Fenetre().GetSelection()->Entites();
    EXPECT_EQ(std::vector<CEntiteGraphique*>(restants.begin(), restants.end()),
              std::vector<CEntiteGraphique*>(std::begin(poses), std::end(poses)));
    EXPECT_FALSE(Entite("grv1")->EstSelectionne());
    EXPECT_FALSE(Entite("soa1")->EstSelectionne());
}

// The picker lists the faces of a screen, a volume and a profile; the choice completes the
// record, a cancel leaves it for no map.
TEST_F(EditionTest, ChoisirLaFaceDUneCarteDEclairage) {
    auto* ecran = Entite<CPlanEcran>("pler1");
    auto* volume = Entite<CGroupeVolume>("grv1");
    CPlan* plafond = Entite<CPlanSurface>("plsr1")->GetPlanSupport();
    auto profile = std::make_unique<CGroupeProfileCercle>();
    const RepereLocal repere = RepereDuPlan(*plafond);
    profile->SetPlanSupport(plafond);
    profile->SetDirectionX({repere.DirectionX[0], repere.DirectionX[1], repere.DirectionX[2]});
    profile->SetDirectionY({repere.DirectionY[0], repere.DirectionY[1], repere.DirectionY[2]});
    profile->SetOrigine(repere.Origine);
    profile->SetHauteur(1);
    profile->SetCentre(3, 3);
    profile->SetRayon(1);
    profile->SetNombreFacettes(4);
    ASSERT_EQ(profile->ConstruireFacettes(), 1);
    CGroupeProfileCercle* cercle = profile.get();
    ASSERT_EQ(Projet().AjouterGroupe(std::move(profile)), 1);
    ASSERT_EQ(cercle->NombreEntites(), 4);

    const std::string nomProfile = cercle->GetNom();
    std::string av, ar;
    LibelleFaceEcran(0, av);
    LibelleFaceEcran(1, ar);
    Noms faces;
    for (int i = 0; i < 6; ++i) {
        std::string libelle;
        LibelleFaceVolume(i, libelle);
        faces.push_back("grv1 : " + libelle);
    }
    std::string profileAvant, profileArriere;
    LibelleFaceProfile(0, profileAvant);
    LibelleFaceProfile(1, profileArriere);

    struct Cas {
        const char* nom;
        CEntite* entite;
        bool calculees;
        int choix;
        Noms lignes;
        int resultat;
        CEntite* cartographiee;
        int face;
    };
    const Cas cas[] = {
        {"ecran, face arriere", ecran, true, 1, {"pler1 : " + av, "pler1 : " + ar}, 1, ecran, 1},
        {"volume, face 5", volume, true, 5, faces, 1, volume->Face(5), 5},
        {"profile saisi, facette 2", cercle, false, 2,
         {nomProfile + " : 0", nomProfile + " : 1", nomProfile + " : 2", nomProfile + " : 3"}, 2, cercle->Facette(2), 0},
        {"profile circulaire calcule, face arriere", cercle, true, 1,
         {nomProfile + " : " + profileAvant, nomProfile + " : " + profileArriere}, 1, cercle, 1},
        {"ecran, annule", ecran, true, -1, {"pler1 : " + av, "pler1 : " + ar}, 2, ecran, 0},
    };
    Fenetre().SelectionsCartesEclairage.push_back({ecran, ecran, 1});
    const size_t avant = Fenetre().SelectionsCartesEclairage.size();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Fenetre().CartesCalculees = c.calculees;
        Noms lignes;
        ReponseDuSelecteur(lignes, c.choix);
        // An entered map opens the entry window on the face chosen.
        CEntite* saisie = nullptr;
        if (!c.calculees)
            Script().AjouterModal([&saisie](QDialog& d) {
                saisie = dynamic_cast<TResultatSaisieCartographieEclairage&>(d).Entite;
                return int(QDialog::Rejected);
            });
        s_SelCartoEclairage selection{c.entite, nullptr, 7};
        EXPECT_EQ(Fenetre().ChoisirFaceCarteEclairage(selection), c.resultat);
        if (!c.calculees) {
            EXPECT_EQ(saisie, c.cartographiee);
        }
        EXPECT_EQ(lignes, c.lignes);
        EXPECT_EQ(selection.EntiteChoisie, c.entite);
        EXPECT_EQ(selection.EntiteCartographiee, c.cartographiee);
        EXPECT_EQ(selection.Face, c.face);
        // Only the caller appends the record.
        EXPECT_EQ(Fenetre().SelectionsCartesEclairage.size(), avant);
    }

    // A room plane has one face: nothing to ask.
    CEntite* plan = Projet().GetBatiment()->GetPlanDuLocal(0);
    s_SelCartoEclairage selection{plan, nullptr, 1};
    EXPECT_EQ(Fenetre().ChoisirFaceCarteEclairage(selection), 1);
    EXPECT_EQ(selection.EntiteCartographiee, plan);
    EXPECT_EQ(selection.Face, 0);

    Fenetre().AjouterSelectionCarteEclairage(selection);
    ASSERT_EQ(Fenetre().SelectionsCartesEclairage.size(), avant + 1);
    EXPECT_EQ(Fenetre().SelectionsCartesEclairage.back().EntiteChoisie, plan);
    Fenetre().ViderSelectionsCartesEclairage();
    EXPECT_TRUE(Fenetre().SelectionsCartesEclairage.empty());
    EXPECT_TRUE(Montres().empty());
}

}  // namespace
