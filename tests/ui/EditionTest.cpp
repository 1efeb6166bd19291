// The Edition menu, the placing entries, the edit of an entity picked in a view and the entity
// picker with the lighting-map face choice, on a copy of the workshop sample.
#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/ModeleTest.h"
#include "ui/principal/TEditionGroupe.h"
#include "ui/principal/TGraphique.h"
#include "ui/principal/TListeSelection.h"
#include "FenetreAvecProjets.h"

namespace fs = std::filesystem;

namespace {

// The workshop (a 40 x 25 x 8 hall with screens pler1..3, volumes grv1..3, sources soa1..4 and
// the surfaces plsr1..2 on the ceiling) open in a main window that is never shown.
class EditionTest : public FenetreAvecProjetsTest {
protected:
    // Works on a copy in the test's own folder, so nothing a test changes reaches the shared
    // sample. The closing call to Montres() empties the list of messages shown while the project
    // opened; later checks on Montres() then see only what the test itself caused.
    void SetUp() override {
        const std::string chemin = m_Dossier + "/atelier.hvn";
        fs::copy_file(std::string(HALVANE_SOURCES) + "/samples/atelier.hvn", chemin);
        Ouvrir(chemin);
        ASSERT_NE(Fenetre().Projet(), nullptr);
        Montres();
    }

    CProjet& Projet() { return *Fenetre().Projet(); }
    // Looks a project entity up by a name such as pler1, split into a code and a number. A missing
    // entity or one of another type records a failure and yields null. The failure does not stop
    // the test, because a fatal assertion cannot be used in a function that returns a value.
    template <typename T = CEntiteGraphique>
    T* Entite(const std::string& nom) {
        std::string code;
        int numero = 0;
        DecomposerNom(nom, code, numero);
        auto* entite = dynamic_cast<T*>(Projet().ChercherEntite(code, numero));
        EXPECT_NE(entite, nullptr) << nom;
        return entite;
    }
    // The project takes ownership of the new surface through the temporary unique_ptr. The
    // returned pointer only observes it and must not be deleted by the caller.
    CPlanSurface* SurfaceSur(CPlan* support) {
        CPlanSurface* surface = SurfaceRectangulaireSur(support, 0.5, 0.5, 1, 1);
        EXPECT_EQ(Projet().AjouterSurface(std::unique_ptr<CPlanSurface>(surface)), 1);
        return surface;
    }
    // Selects the entities in this order, as clicks in a view do, and offers the menus.
    void Selectionner(const std::vector<CEntiteGraphique*>& entites) {
        // Two states have to agree: the mark on the entity itself and the window's own selection
        // list. The menu commands tested below rely on both, so a test should not set just one of
        // them.
        for (CEntiteGraphique* entite : entites) {
            entite->Selectionner(-1);
            Fenetre().GetSelection()->AjouterEntite(entite);
        }
        Fenetre().MettreAJourMenus();
    }
    // The mode of the three flat views (the 3-D view refuses some modes).
    void AttendreMode(ModeVue mode) {
        // A null view ends only this helper, since a fatal assertion returns from the function it
        // stands in; the calling test goes on.
        for (TGraphique* vue : {Fenetre().VueDessus, Fenetre().VueFace, Fenetre().VueCote}) {
            ASSERT_NE(vue, nullptr);
            EXPECT_EQ(vue->Mode, mode);
        }
    }
    // True only when every room plane has a frame: the first plane without one gives false. An
    // expected false therefore means that at least one frame is missing, not that none is drawn.
    bool ReperesAffiches() {
        CBatiment* batiment = Projet().GetBatiment();
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            if (batiment->GetPlanDuLocal(i)->GetEntiteRepere() == kCadAucun) return false;
        return true;
    }

    // The picker's answer to the next ChoisirFaceCarteEclairage: its lines are kept in `lignes`,
    // then the line `choix` is confirmed, or the picker is cancelled for -1.
    void ReponseDuSelecteur(Noms& lignes, int choix) {
        // The step runs later, inside the call that opens the dialog. `lignes` is captured by
        // reference and must still be alive then, while `choix` is copied.
        Script().AjouterModal([&lignes, choix](QDialog& d) {
            // A cast to a reference throws on a mismatch, so a dialog of another type cannot be
            // taken for the picker.
            auto& liste = dynamic_cast<TListeSelection&>(d);
            for (int i = 0; i < liste.ListePlans->count(); ++i)
                lignes.push_back(DepuisQ(liste.ListePlans->item(i)->text()));
            // The lines have already been collected at this point, so a cancelled case can still
            // check what the picker offered.
            if (choix < 0) return int(QDialog::Rejected);
            liste.show();
            liste.ListePlans->setCurrentRow(choix);
            // Confirming through the real button runs the picker's own acceptance code, and the
            // value handed back is the result that code has set.
            liste.ButtonOK->click();
            return liste.result();
        });
    }
};

// A building, a room plane: nothing opens and nothing is said. A screen or a volume carrying what
// stands on it is refused with its message and deselected.
TEST_F(EditionTest, EditerUneEntiteChoisitSelonSonType) {
    // Both supports receive their surface before the cases run. For the volume, one surface on a
    // single face, face 0, is enough to bring the refusal.
    CPlanEcran* ecran = Entite<CPlanEcran>("pler1");
    SurfaceSur(ecran);
    auto* volume = Entite<CGroupeVolume>("grv1");
    SurfaceSur(volume->Face(0));
    struct Cas {
        const char* nom;
        CEntiteGraphique* entite;
        Noms messages;
    };
    // An empty message list stands for an entity that must be passed over in silence. It also
    // decides the expected selection state further down.
    const Cas cas[] = {
        {"le batiment", Projet().GetBatiment(), {}},
        {"un plan du local", Projet().GetBatiment()->GetPlanDuLocal(0), {}},
        {"un ecran portant une surface", ecran, {Texte("MSG_ERR_512")}},
        {"un volume portant une surface", volume, {Texte("MSG_ERR_582")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.entite->Selectionner(-1);
        // Read back instead of assumed true, so the later comparison also holds for a type that
        // Selectionner(-1) leaves unselected.
        const bool selectionne = c.entite->EstSelectionne();
        // Taken just before the call, so that the comparison covers what EditerEntite does and not
        // the preparation.
        const CProjetInchange inchange(Projet());
        Fenetre().EditerEntite(c.entite);   // no modal step: a dialog would fail the test
        EXPECT_EQ(Montres(), c.messages);
        // A refusal deselects; otherwise the entity is left as it was.
        EXPECT_EQ(c.entite->EstSelectionne(), selectionne && c.messages.empty());
        EXPECT_TRUE(inchange.Inchange());
        // A silent case leaves its entity selected, so the mark is removed here before the next
        // case starts.
        c.entite->Deselectionner(-1);
    }
}

TEST_F(EditionTest, EditerUnGroupeOuvreLEditionDuGroupeASaPlace) {
    // Two groups are needed to prove that the dialog opens on the right one: with a single group,
    // the expected index would be 0, which a default value could also give.
    for (const char* nom : {"Premier", "Second"}) {
        auto groupe = std::make_unique<CGroupeDissociable>();
        groupe->SetNomGroupe(nom);
        // Wrapping the literal in std::string compares the characters; comparing two char pointers
        // would compare addresses. The first group gets soa1, the second soa2.
        groupe->AjouterEntite(Entite(nom == std::string("Premier") ? "soa1" : "soa2"));
        ASSERT_EQ(Projet().AjouterGroupeDissociable(std::move(groupe)), 1);
    }
    CGroupeDissociable* second = Projet().GetGroupeDissociable(1);
    second->Selectionner(-1);
    bool ouvert = false;
    // The step must be queued before EditerEntite, which runs the dialog before returning. If no
    // dialog opens, `ouvert` stays false and the check after the call fails.
    Script().AjouterModal([&](QDialog& d) {
        auto* edition = qobject_cast<TEditionGroupe*>(&d);
        ouvert = edition != nullptr;
        // Indices start at 0, so the second group is 1. When the dialog has another type, -99
        // makes this check fail without going through a null pointer.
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
    // The action is stored as a pointer to member, so the table can name menu entries without a
    // window at hand; each case applies it to the current window.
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
        // Frames left by one case would spoil the next: the surfaces entry shows them, and the
        // volumes entry that follows expects them absent.
        Projet().GetBatiment()->EffacerReperesLocaux();
        // The hidden items are reached as the menu would, once shown and offered.
        action->setEnabled(true);
        action->trigger();
        AttendreMode(c.mode);
        EXPECT_EQ(ReperesAffiches(), c.reperes);
    }
    // The last case left the views in MODE_RECEPTEUR, so reaching MODE_NORMAL here is a real
    // change made by the redraw entry.
    Fenetre().MenuEditionRedessinerToutClick(Fenetre().MenuEditionRedessinerTout);
    AttendreMode(MODE_NORMAL);
    EXPECT_TRUE(Montres().empty());
}

// Placed elements are pasted onto a plane the user picks; any other group by its lowest corner.
TEST_F(EditionTest, CollerChoisitLeModeSelonLePressePapier) {
    CEntiteGraphique* surface = Entite("plsr1");
    Selectionner({surface});
    Fenetre().MenuEditionCopier->trigger();
    // Frames are cleared between copy and paste, so those found afterwards were put there by the
    // paste.
    Projet().GetBatiment()->EffacerReperesLocaux();
    Fenetre().MenuEditionColler->trigger();
    AttendreMode(MODE_TRANSLATION_INTERIEURE);
    EXPECT_TRUE(ReperesAffiches());
    CPoint3D min, max;
    surface->GetBoiteEnglobante(min, max);
    // The box that follows the paste must start at the lowest corner of the copied surface, which
    // is still in the project and can be measured directly.
    const CadPoint3D coin = CoinBoiteCollage();
    EXPECT_EQ(CPoint3D(coin.x, coin.y, coin.z), min);

    // The mode, the project's selection marks and the window's list are all reset; otherwise plsr1
    // would be copied again along with the volume and the source.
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
    // This time the box is measured on the clipboard group itself. Its origin and the start of the
    // paste box must both be that lowest corner.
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
    // Starting from a mode other than normal makes both outcomes visible: a cancel must keep
    // MODE_SOURCE, a confirmed deletion must return to MODE_NORMAL.
    Fenetre().SetModeVues(MODE_SOURCE);

    // The answer is queued before the trigger because the question is asked, and answered, during
    // that call.
    Script().AjouterReponse(IDCANCEL);
    {
        // The inner block limits this comparison to the cancelled attempt, before the second
        // attempt really changes the project.
        const CProjetInchange inchange(Projet());
        Fenetre().MenuEditionSupprimer->trigger();
        EXPECT_TRUE(inchange.Inchange());
    }
    ASSERT_FALSE(Messages().empty());
    // The full record is read here, because the title, type and buttons are checked as well as the
    // text.
    const CServicesScriptes::SMessage question = Messages().back();
    EXPECT_EQ(question.Texte, Texte("MSG_QUES_061"));
    EXPECT_EQ(question.Titre, Texte("MSG_AVERTISSEMENT"));
    EXPECT_EQ(question.Type, TypeMessage::Question);
    EXPECT_EQ(question.Boutons, MB_OKCANCEL);
    // The cancel keeps both entities selected, which lets the second trigger below act on the same
    // pair without selecting again.
    EXPECT_EQ(Fenetre().GetSelection()->NombreEntites(), 2);
    AttendreMode(MODE_SOURCE);

    Script().AjouterReponse(IDOK);
    Fenetre().MenuEditionSupprimer->trigger();
    // One source and one screen were selected, so each count drops by exactly one. From here on
    // only counts are checked, as `source` and `ecran` may no longer point to live entities.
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
    // The source has left the project, yet the clipboard holds one entity: a cut must fill the
    // clipboard as well as delete.
    EXPECT_EQ(Fenetre().GetPressePapier()->NombreEntites(), 1);
    AttendreMode(MODE_NORMAL);
}

TEST_F(EditionTest, GrouperUneSelectionMixteEstRefuse) {
    CEntiteGraphique* source = Entite("soa1");
    CEntiteGraphique* exterieur = Entite("pler3");
    // Making the screen exterior before it is selected is what mixes the selection, and this mix
    // is what the grouping refuses.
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

TEST_F(EditionTest, LeSelecteurRendLaLigneChoisie) {
    TListeSelection liste(Fenetre(), &Fenetre());
    for (const char* ligne : {"soa1 : a", "soa2 : b", "soa3 : c"}) liste.ListePlans->addItem(ligne);
    liste.show();
    // The harness has to be given this dialog first, since Cliquer below receives only a button
    // name.
    m_Harnais.Piloter(liste);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(liste).empty());
    CHarnaisFenetre::Capturer(liste, "TListeSelection");

    // Enter with no line selected, then OK: the window stays open, and only OK says why.
    QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the next line already sees its effect, with
    // no event loop to run.
    QCoreApplication::sendEvent(liste.ListePlans, &entree);
    EXPECT_TRUE(liste.isVisible());
    EXPECT_TRUE(Montres().empty());
    m_Harnais.Cliquer("ButtonOK");
    EXPECT_TRUE(liste.isVisible());
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_430")});

    liste.ListePlans->setCurrentRow(1);
    // Calling the signal emits it directly, which stands for a double click without computing a
    // mouse position.
    liste.ListePlans->itemDoubleClicked(liste.ListePlans->item(1));
    EXPECT_FALSE(liste.isVisible());
    EXPECT_EQ(liste.result(), mrOk);
    // The chosen line is counted from 0: 1 is the second line, "soa2 : b".
    EXPECT_EQ(liste.LigneChoisie, 1);
}

TEST_F(EditionTest, EntreeSurUneLigneLaChoisit) {
    TListeSelection liste(Fenetre(), &Fenetre());
    for (const char* ligne : {"soa1 : a", "soa2 : b"}) liste.ListePlans->addItem(ligne);
    liste.show();
    liste.ListePlans->setCurrentRow(0);
    QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(liste.ListePlans, &entree);
    EXPECT_FALSE(liste.isVisible());
    EXPECT_EQ(liste.result(), mrOk);
    // Row 0 is a valid choice and must not be confused with having no line selected.
    EXPECT_EQ(liste.LigneChoisie, 0);
}

// Each line highlights its own face, whether the face labels are one word or, as the program's
// are, two.
TEST_F(EditionTest, LeSelecteurSurligneLaFaceDeChaqueLigne) {
    auto* ecran = Entite<CPlanEcran>("pler1");
    auto* volume = Entite<CGroupeVolume>("grv1");
    // The picker is destroyed when this lambda returns, so the checks that follow read a highlight
    // that must outlive it. Setting the current row is the only action that can cause it, as the
    // dialog is never shown.
    const auto surligner = [&](const Noms& lignes, int ligne) {
        TListeSelection liste(Fenetre(), &Fenetre());
        for (const std::string& texte : lignes) liste.ListePlans->addItem(VersQ(texte));
        liste.ListePlans->setCurrentRow(ligne);
    };
    // Labels are fetched on each run, so they match the texts loaded at that moment.
    const auto verifier = [&] {
        std::string avant, arriere, dessus;
        LibelleFaceEcran(0, avant);
        LibelleFaceEcran(1, arriere);
        LibelleFaceVolume(5, dessus);
        surligner({"pler1 : " + avant, "pler1 : " + arriere}, 0);
        EXPECT_NE(ecran->GetSurbrillance(0), kCadAucun);
        EXPECT_EQ(ecran->GetSurbrillance(1), kCadAucun);
        // Nothing is deselected since the first check, where face 0 was lit. The second picker
        // must therefore light face 1 and also put face 0 out.
        surligner({"pler1 : " + avant, "pler1 : " + arriere}, 1);
        EXPECT_EQ(ecran->GetSurbrillance(0), kCadAucun);
        EXPECT_NE(ecran->GetSurbrillance(1), kCadAucun);
        ecran->Deselectionner(-1);

        std::string devant;
        LibelleFaceVolume(0, devant);
        surligner({"grv1 : " + devant, "grv1 : " + dessus}, 1);
        // The chosen line is 1 but its label belongs to face 5, so the face has to be found from
        // the text and not from the row number. The five other faces must stay unlit.
        for (int f = 0; f < 6; ++f) EXPECT_EQ(volume->GetSurbrillance(f) != kCadAucun, f == 5) << f;
        // Highlighting a face must not count as selecting the volume.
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
        // Confirms that the two-word labels are really back; without it the second run could
        // repeat the first one unnoticed.
        ASSERT_EQ(avant, "Face avant");
        verifier();
    }
}

// The picker lists the faces of a screen, a volume and a profile; the choice completes the
// record, a cancel leaves it for no map.
TEST_F(EditionTest, ChoisirLaFaceDUneCarteDEclairage) {
    auto* ecran = Entite<CPlanEcran>("pler1");
    auto* volume = Entite<CGroupeVolume>("grv1");
    CPlan* plafond = Entite<CPlanSurface>("plsr1")->GetPlanSupport();
    auto profile = std::make_unique<CGroupeProfileCercle>();
    // The profile is laid on the ceiling plane that carries plsr1: it borrows that plane's axes
    // and origin. All of this, with the height, centre, radius and facet count, is set before the
    // facets are built.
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
    // The plain pointer is taken before the move, after which `profile` is empty. The project owns
    // the group from then on.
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
    // For a screen or a calculated circular profile, the mapped entity stays the same and the line
    // gives the face. For a volume or a facet of an uncalculated profile, the mapped entity
    // becomes the chosen part, with face 0. The result 2 is expected both for facet 2 and for the
    // cancel, so it does not identify a cancel by itself.
    const Cas cas[] = {
        {"ecran, face arriere", ecran, true, 1, {"pler1 : " + av, "pler1 : " + ar}, 1, ecran, 1},
        {"volume, face 5", volume, true, 5, faces, 1, volume->Face(5), 0},
        {"profile saisi, facette 2", cercle, false, 2,
         {nomProfile + " : 0", nomProfile + " : 1", nomProfile + " : 2", nomProfile + " : 3"}, 2, cercle->Facette(2), 0},
        {"profile circulaire calcule, face arriere", cercle, true, 1,
         {nomProfile + " : " + profileAvant, nomProfile + " : " + profileArriere}, 1, cercle, 1},
        {"ecran, annule", ecran, true, -1, {"pler1 : " + av, "pler1 : " + ar}, 2, ecran, 0},
    };
    // A record already in the list lets the size check notice a removal as well as an addition.
    Fenetre().SelectionsCartesEclairage.push_back({ecran, ecran, 1});
    const size_t avant = Fenetre().SelectionsCartesEclairage.size();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // This flag changes what is offered for the same profile: four numbered facets when false,
        // two faces when true.
        Fenetre().CartesCalculees = c.calculees;
        Noms lignes;
        ReponseDuSelecteur(lignes, c.choix);
        // The null entity and the face 7 match no expected value, so both fields must have been
        // written by the call. That includes the cancelled case, which expects the screen and face
        // 0.
        s_SelCartoEclairage selection{c.entite, nullptr, 7};
        EXPECT_EQ(Fenetre().ChoisirFaceCarteEclairage(selection), c.resultat);
        EXPECT_EQ(lignes, c.lignes);
        EXPECT_EQ(selection.EntiteChoisie, c.entite);
        EXPECT_EQ(selection.EntiteCartographiee, c.cartographiee);
        EXPECT_EQ(selection.Face, c.face);
        // Only the caller appends the record.
        EXPECT_EQ(Fenetre().SelectionsCartesEclairage.size(), avant);
    }

    // A room plane has one face: nothing to ask.
    CEntite* plan = Projet().GetBatiment()->GetPlanDuLocal(0);
    // The record again starts with values that differ from the expected ones, a null entity and
    // face 1. No picker answer is queued, since the call must settle on the plane by itself.
    s_SelCartoEclairage selection{plan, nullptr, 1};
    EXPECT_EQ(Fenetre().ChoisirFaceCarteEclairage(selection), 1);
    EXPECT_EQ(selection.EntiteCartographiee, plan);
    EXPECT_EQ(selection.Face, 0);

    // Choosing a face left the list alone; this separate call is what adds the record, and the
    // size grows by one.
    Fenetre().AjouterSelectionCarteEclairage(selection);
    ASSERT_EQ(Fenetre().SelectionsCartesEclairage.size(), avant + 1);
    EXPECT_EQ(Fenetre().SelectionsCartesEclairage.back().EntiteChoisie, plan);
    Fenetre().ViderSelectionsCartesEclairage();
    EXPECT_TRUE(Fenetre().SelectionsCartesEclairage.empty());
    EXPECT_TRUE(Montres().empty());
}

}  // namespace
