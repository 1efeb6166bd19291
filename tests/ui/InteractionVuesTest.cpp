// Working in the views with the mouse and the keyboard, on a 10 x 5 x 4 building: Shift and band
// selection, band zoom, double clicks, points entered by clicks, plane picks and the paste keys.
// The views are driven by pixel positions; each 2-D view shows 20 pixels per metre.
#include <QLineEdit>
#include <QPoint>
#include <QRubberBand>
#include <QStatusBar>
#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadView.h"
#include "cad/CadVue.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/HarnaisFenetre.h"
#include "ui/FenetreAvecProjets.h"
#include "support/ModeleTest.h"
#include "ui/principal/TDefinitionRepereLocal.h"
#include "ui/acoustique/TDefinitionSourceAcoustique.h"
#include "ui/principal/TGraphique.h"
#include "ui/principal/TMainFenetre.h"
#include "ui/principal/TTranslationSIProfile.h"

// A main window, not shown, with an acoustic project on a 10 x 5 x 4 box, its views attached and
// each 2-D view 400 x 300 pixels showing the model from (-2, -2) at 20 pixels per metre.
class InteractionVuesTest : public FenetreAvecProjetsTest {
protected:
    // The entered point is the views' own, shared by the tests of the process.
    InteractionVuesTest() {
        PointSaisi = {};
        Preparer();
    }
    ~InteractionVuesTest() override {
        m_Harnais.Script().VerifierScriptEpuise();
        PointSaisi = {};
        Marqueur = kCadAucun;
    }

    void Preparer() {
        auto projet = std::make_unique<CProjet>(0);
        projet->SetDomaine(DOMAINE_ACOUSTIQUE);
        projet->SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
        m_Type = new CTypeSourceAcoustique(kNbBandesOctave);
        m_Type->SetNumero(1);
        EXPECT_EQ(projet->AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(m_Type)), 1);
        m_Projet = projet.get();
        Fenetre().SetProjet(std::move(projet));
        ReinitialiserBaseDessin();
        m_Projet->Dessiner();
        Fenetre().CreerVues();
        Fenetre().ProjetDefini = true;
        Fenetre().InitialiserVues();
        for (TGraphique* vue : {Fenetre().VueDessus, Fenetre().VueFace, Fenetre().VueCote}) Cadrer(vue);
        Fenetre().MettreAJourMenus();
    }

    static void Cadrer(TGraphique* vue) {
        vue->Vue()->Redimensionner(400, 300);
        ASSERT_TRUE(vue->Vue()->MontrerFenetre({-2, -2, 18, 13}));
    }
    CSourceAcoustique* Source(CPoint3D position) { return AjouterSource(*m_Projet, m_Type, position); }
    CGroupeDissociable* Groupe(const std::vector<CEntiteGraphique*>& membres) {
        auto* groupe = new CGroupeDissociable;
        for (CEntiteGraphique* membre : membres) groupe->AjouterEntite(membre);
        EXPECT_EQ(m_Projet->AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>(groupe)), 1);
        return groupe;
    }
    CPlan* PlanDuLocal(int i) const { return m_Projet->GetBatiment()->GetPlanDuLocal(i); }

    // Where a model point shows in the view: top view (x, y), front view (x, z), side view (y, z).
    static QPoint Pixel(TGraphique* vue, CPoint3D p) {
        const CadPoint2D px = vue->Vue()->ModeleVersPixel({p.x, p.y, p.z});
        return {static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y))};
    }
    static void Cliquer(TGraphique* vue, QPoint p, STouches touches = {}) {
        vue->FormMouseMove(p.x(), p.y());
        vue->FormMouseDown(p.x(), p.y(), touches);
        vue->FormMouseUp(p.x(), p.y(), touches);
    }
    static void Glisser(TGraphique* vue, QPoint de, QPoint a, STouches touches = {}) {
        vue->FormMouseMove(de.x(), de.y());
        vue->FormMouseDown(de.x(), de.y(), touches);
        vue->FormMouseMove(a.x(), a.y());
        vue->FormMouseUp(a.x(), a.y(), touches);
    }
    std::vector<TGraphique*> Vues() {
        return {Fenetre().VueCote, Fenetre().VueDessus, Fenetre().VueFace, Fenetre().Vue3D};
    }
    void AttendreSelection() {
        for (TGraphique* vue : Vues()) EXPECT_EQ(vue->Mode, MODE_NORMAL) << SuffixeVue(vue->Type);
        EXPECT_TRUE(Fenetre().StatusLine->currentMessage().isEmpty());
    }
    CGroupe::ListeEntites Selection() { return Fenetre().GetSelection()->Entites(); }

    CProjet* m_Projet = nullptr;
    CTypeSourceAcoustique* m_Type = nullptr;
};

namespace {

constexpr STouches kShift{.Shift = true};
constexpr STouches kCtrl{.Ctrl = true};
constexpr STouches kAlt{.Alt = true};
constexpr int kToucheQuelconque = 'A';

// The pixel rectangle a view shows, in model terms: its centre and its height.
struct SCadrage {
    CadPoint2D Centre;
    double Hauteur;
};
SCadrage Cadrage(const TGraphique* vue) { return {vue->Vue()->Centre(), vue->Vue()->HauteurVue()}; }
void AttendreCadrage(const SCadrage& a, const SCadrage& b) {
    EXPECT_NEAR(a.Centre.x, b.Centre.x, 1e-9);
    EXPECT_NEAR(a.Centre.y, b.Centre.y, 1e-9);
    EXPECT_NEAR(a.Hauteur, b.Hauteur, 1e-9);
}

}  // namespace

// Shift+click toggles one entity, or the outermost group of a member; Alt+click drops it all.
TEST_F(InteractionVuesTest, ShiftCliqueBasculeEtAltCliqueVide) {
    CSourceAcoustique* seule = Source({2, 2, 1});
    CSourceAcoustique* membre = Source({6, 2, 1});
    CGroupeDissociable* groupe = Groupe({membre, Source({7, 3, 1})});
    TGraphique* dessus = Fenetre().VueDessus;

    Cliquer(dessus, Pixel(dessus, {2, 2, 1}), kShift);
    EXPECT_TRUE(seule->EstSelectionne());
    Cliquer(dessus, Pixel(dessus, {6, 2, 1}), kShift);
    EXPECT_TRUE(groupe->EstSelectionne());
    EXPECT_EQ(Selection(), (CGroupe::ListeEntites{seule, groupe}));
    EXPECT_EQ(dessus->XAppui, -1);

    Cliquer(dessus, Pixel(dessus, {2, 2, 1}), kShift);
    EXPECT_FALSE(seule->EstSelectionne());
    EXPECT_EQ(Selection(), (CGroupe::ListeEntites{groupe}));
    Cliquer(dessus, Pixel(dessus, {16, 11, 0}), kShift);   // nothing there
    EXPECT_EQ(Selection(), (CGroupe::ListeEntites{groupe}));

    Cliquer(dessus, Pixel(dessus, {16, 11, 0}), kAlt);
    EXPECT_TRUE(Selection().empty());
    EXPECT_FALSE(groupe->EstSelectionne());
    EXPECT_FALSE(membre->EstSelectionne());
}

// A band with Ctrl over two members of one group toggles the group once; a fitting zone and what
// does not count in the calculation are never selected.
TEST_F(InteractionVuesTest, LaBandeBasculeUnGroupeUneFois) {
    CGroupeDissociable* groupe = Groupe({Source({6, 2, 1}), Source({7, 3, 1})});
    TGraphique* dessus = Fenetre().VueDessus;
    Glisser(dessus, Pixel(dessus, {5.5, 3.5, 0}), Pixel(dessus, {7.5, 1.5, 0}), kCtrl);
    EXPECT_TRUE(groupe->EstSelectionne());
    EXPECT_EQ(Selection(), (CGroupe::ListeEntites{groupe}));
    Glisser(dessus, Pixel(dessus, {5.5, 3.5, 0}), Pixel(dessus, {7.5, 1.5, 0}), kShift);
    EXPECT_FALSE(groupe->EstSelectionne());
    EXPECT_TRUE(Selection().empty());

    CEncombrementAcoustique zone(kNbBandesOctave);
    EXPECT_FALSE(dessus->EstSelectionnable(&zone, false));
    // Outside a band pass a group is not counted.
    EXPECT_TRUE(dessus->EstSelectionnable(groupe, false));
    EXPECT_TRUE(dessus->EstSelectionnable(groupe, false));
}

// The band shows over the drawing while it is dragged; too small it does nothing, dragged up to
// the left it shows the whole drawing, dragged down to the right it takes the window's
// proportions, inside the window, before the zoom.
TEST_F(InteractionVuesTest, ZoomParLaBande) {
    TGraphique* dessus = Fenetre().VueDessus;
    const SCadrage avant = Cadrage(dessus);
    dessus->FormMouseMove(10, 10);
    dessus->FormMouseDown(10, 10, {});
    dessus->FormMouseMove(14, 60);   // 4 pixels across: no band
    EXPECT_TRUE(!dessus->Elastique() || dessus->Elastique()->isHidden());
    dessus->FormMouseUp(14, 60, {});
    AttendreCadrage(Cadrage(dessus), avant);
    EXPECT_EQ(dessus->XAppui, -1);

    // (10, 10) to (210, 60) is 4 times wider than high; the window 4/3: the band grows to the
    // height 150 about its middle, then slides down to start at 0.
    const CadPoint2D centre = dessus->Vue()->PixelVersVue(110, 75);
    const double hauteur = 150 / dessus->Vue()->Echelle();
    dessus->FormMouseMove(10, 10);
    dessus->FormMouseDown(10, 10, {});
    dessus->FormMouseMove(210, 60);
    ASSERT_NE(dessus->Elastique(), nullptr);
    EXPECT_TRUE(dessus->Elastique()->isVisibleTo(dessus->Dessin()));
    EXPECT_EQ(dessus->Elastique()->geometry(), QRect(QPoint(10, 10), QPoint(210, 60)));
    dessus->FormMouseUp(210, 60, {});
    EXPECT_FALSE(dessus->Elastique()->isVisibleTo(dessus->Dessin()));
    AttendreCadrage(Cadrage(dessus), {centre, hauteur});

    dessus->ZoomTout(true);
    const SCadrage tout = Cadrage(dessus);
    Cadrer(dessus);
    Glisser(dessus, {300, 200}, {100, 100});
    AttendreCadrage(Cadrage(dessus), tout);
}

// Clicks in two views enter one point; Enter writes it into the edits and ends the entry with no
// marker left; another key goes back to selection.
TEST_F(InteractionVuesTest, UnPointSaisiParDeuxClics) {
    Fenetre().SetModeVues(MODE_SOURCE);
    Cliquer(Fenetre().VueDessus, Pixel(Fenetre().VueDessus, {3, 4, 0}));
    EXPECT_EQ(PointSaisi.x, 3);
    EXPECT_EQ(PointSaisi.y, 4);
    Cliquer(Fenetre().VueFace, Pixel(Fenetre().VueFace, {3.5, 0, 1.2}));
    EXPECT_NEAR(PointSaisi.x, 3.5, 1e-12);
    EXPECT_NEAR(PointSaisi.y, 4, 1e-12);
    EXPECT_NEAR(PointSaisi.z, 1.2, 1e-12);

    // One marker, a coarse sphere S/30 across at the point.
    ASSERT_NE(Marqueur, kCadAucun);
    const auto* sphere = std::get_if<CadMaillageSphere>(&BaseDessin->Entite(Marqueur)->Forme);
    ASSERT_NE(sphere, nullptr);
    EXPECT_NEAR(sphere->Rayon * 2, EchelleVue / 30, 1e-12);
    EXPECT_EQ(sphere->NbU, 6);
    EXPECT_NEAR(sphere->Centre.z, 1.2, 1e-12);

    const size_t entites = BaseDessin->NombreEntites();
    // Enter opens the source window on the point entered, which the edits show by then.
    Script().AjouterModal([](QDialog& d) {
        auto* source = qobject_cast<TDefinitionSourceAcoustique*>(&d);
        EXPECT_EQ(source ? source->GetIndiceEdition() : 0, -2);
        EXPECT_EQ(DepuisQ(MainFenetre->Z->text()), "1.200");
        return int(mrCancel);
    });
    Fenetre().VueFace->FormKeyDown(kToucheEntree);
    EXPECT_EQ(DepuisQ(Fenetre().X->text()), "3.500");
    EXPECT_EQ(DepuisQ(Fenetre().Y->text()), "4.000");
    EXPECT_EQ(DepuisQ(Fenetre().Z->text()), "1.200");
    EXPECT_EQ(Marqueur, kCadAucun);
    EXPECT_EQ(BaseDessin->NombreEntites(), entites - 1);
    EXPECT_EQ(PointSaisi.x, 0);
    EXPECT_EQ(Fenetre().VueFace->Mode, MODE_SOURCE);   // ready for the next one

    Cliquer(Fenetre().VueDessus, Pixel(Fenetre().VueDessus, {3, 4, 0}));
    ASSERT_NE(Marqueur, kCadAucun);
    Fenetre().VueDessus->FormKeyDown(kToucheQuelconque);
    EXPECT_EQ(Marqueur, kCadAucun);
    EXPECT_EQ(BaseDessin->NombreEntites(), entites - 1);
    AttendreSelection();
}

// A coordinate that is not a number is refused with a message; nothing moves.
TEST_F(InteractionVuesTest, UnPointQuiNEstPasUnNombre) {
    Fenetre().SetModeVues(MODE_VOLUME_INTERIEUR);
    Fenetre().X->setText("abc");
    Fenetre().Y->setText("2");
    EXPECT_FALSE(Fenetre().VueDessus->SaisirPoint(true));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_REEL_INVALIDE", "X", "abc")});
    EXPECT_EQ(PointSaisi.y, 0);
    EXPECT_EQ(Marqueur, kCadAucun);

    Fenetre().X->setText("1");
    Fenetre().Z->clear();
    EXPECT_TRUE(Fenetre().VueDessus->SaisirPoint(true));
    EXPECT_EQ(DepuisQ(Fenetre().Z->text()), "0.000");   // an empty edit shows the coordinate kept
    ASSERT_NE(Marqueur, kCadAucun);
    EXPECT_TRUE(std::holds_alternative<CadMaillageBoite>(BaseDessin->Entite(Marqueur)->Forme));
    Fenetre().SetModeVues(MODE_NORMAL);
    EXPECT_EQ(Marqueur, kCadAucun);
}

// A double click where there is no plane gives the mode's message; an interior plane refuses an
// exterior placement before any picker opens.
TEST_F(InteractionVuesTest, ChoixDePlanRefuses) {
    const struct {
        ModeVue mode;
        const char* message;
    } cas[] = {
        {MODE_PUITS_DE_LUMIERE, "MSG_ERR_558"},       {MODE_SURFACE_INTERIEURE, "MSG_ERR_427"},
        {MODE_SURFACE_EXTERIEURE, "MSG_ERR_427"},     {MODE_PROFILE, "MSG_ERR_428"},
        {MODE_FENETRE, "MSG_ERR_558"},                {MODE_TRANSLATION_INTERIEURE, "MSG_ERR_429"},
        {MODE_TRANSLATION_EXTERIEURE, "MSG_ERR_429"},
    };
    TGraphique* dessus = Fenetre().VueDessus;
    const QPoint vide = Pixel(dessus, {16, 11, 0});
    for (const auto& c : cas) {
        SCOPED_TRACE(DescriptionModeVue(c.mode).Nom);
        Fenetre().SetModeVues(c.mode);
        dessus->FormDblClick(vide.x(), vide.y());
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte(c.message)});
        EXPECT_EQ(dessus->Mode, c.mode);
    }

    Fenetre().SetModeVues(MODE_SURFACE_EXTERIEURE);
    const QPoint mur = Pixel(dessus, {5, 0, 0});
    dessus->FormDblClick(mur.x(), mur.y());
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_581")});
    EXPECT_EQ(dessus->DefinitionRepere(), nullptr);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(static_cast<CEntiteGraphique*>(PlanDuLocal(i))->EstSelectionne());
}

// A key in a plane-pick mode erases the frames of the room planes and ends the placing.
TEST_F(InteractionVuesTest, UneToucheTermineLeChoixDePlan) {
    Fenetre().SetModeVues(MODE_PROFILE);
    m_Projet->GetBatiment()->AfficherReperesLocaux();
    ASSERT_NE(static_cast<CPlanDuLocal*>(PlanDuLocal(0))->GetEntiteRepere(), kCadAucun);
    Fenetre().StatusLine->showMessage("aide");
    Fenetre().VueFace->FormKeyDown(kToucheEchap);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<CPlanDuLocal*>(PlanDuLocal(i))->GetEntiteRepere(), kCadAucun);
    AttendreSelection();
}

// A pasted interior surface goes through the frame picker and the position dialog onto the plane
// picked; the views then leave the paste.
TEST_F(InteractionVuesTest, UneSurfaceColleeSurLePlanChoisi) {
    CPlanSurface* surface = SurfaceRectangulaireSur(PlanDuLocal(4), 2, 3, 1, 1);
    ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(surface)), 1);
    surface->Selectionner(-1);
    Fenetre().GetSelection()->AjouterEntite(surface);
    Fenetre().CopierSelection();
    ASSERT_NE(Fenetre().GetPressePapier(), nullptr);
    Fenetre().AnnulerSelection();
    m_Projet->DeselectionnerTout();
    Fenetre().SetModeVues(MODE_TRANSLATION_INTERIEURE);
    DessinerBoiteCollage({2, 3, 0}, {3, 4, 0});

    CEntite* plan = nullptr;
    CPoint3D origine, axeX, axeY;
    TGraphique* face = Fenetre().VueFace;
    m_Harnais.Script().AjouterModal([&](QDialog& d) {
        auto& repere = dynamic_cast<TDefinitionRepereLocal&>(d);
        d.show();
        m_Harnais.Piloter(d);
        plan = repere.GetPlan();
        EXPECT_EQ(face->DefinitionRepere(), &repere);
        m_Harnais.Cliquer("ButtonRepereSuivant");
        origine = repere.Origine;
        axeX = {repere.DirectionX[0], repere.DirectionX[1], repere.DirectionX[2]};
        axeY = {repere.DirectionY[0], repere.DirectionY[1], repere.DirectionY[2]};
        m_Harnais.Cliquer("ButtonOK");
        return d.result();
    });
    m_Harnais.Script().AjouterModal([&](QDialog& d) {
        EXPECT_NE(dynamic_cast<TTranslationSIProfile*>(&d), nullptr);
        d.show();
        m_Harnais.Piloter(d);
        EXPECT_TRUE(m_Harnais.Saisir("EditX", "1"));
        EXPECT_TRUE(m_Harnais.Saisir("EditY", "0.5"));
        m_Harnais.Cliquer("ButtonOK");
        return d.result();
    });
    const size_t reperes = BaseDessin->EntitesDuCalque("L_REPERE").size();
    const QPoint plafond = Pixel(face, {5, 0, 4});
    face->FormDblClick(plafond.x(), plafond.y());

    ASSERT_EQ(m_Projet->GetNbSurfaces(), 2);
    const CPlanSurface* collee = m_Projet->GetSurface(1);
    EXPECT_EQ(collee->GetPlanSupport(), plan);
    EXPECT_EQ(collee->GetX(), 1);
    EXPECT_EQ(collee->GetY(), 0.5);
    const CPoint3D coin = collee->PointLocal(1, 0.5);
    const CPoint3D attendu(origine.x + axeX.x + 0.5 * axeY.x, origine.y + axeX.y + 0.5 * axeY.y,
                           origine.z + axeX.z + 0.5 * axeY.z);
    EXPECT_NEAR(coin.x, attendu.x, 1e-9);
    EXPECT_NEAR(coin.y, attendu.y, 1e-9);
    EXPECT_NEAR(coin.z, attendu.z, 1e-9);
    EXPECT_EQ(face->DefinitionRepere(), nullptr);
    EXPECT_EQ(BaseDessin->EntitesDuCalque("L_REPERE").size(), reperes);   // the picked frame erased
    EXPECT_TRUE(Montres().empty());
    AttendreSelection();
}

// A double click in selection picks the entity under the cursor alone; nothing under it, or an
// entity that does not count, changes nothing.
TEST_F(InteractionVuesTest, DoubleCliqueChoisitLEntiteSeule) {
    CSourceAcoustique* autre = Source({2, 2, 1});
    CSourceAcoustique* source = Source({6, 2, 1});
    autre->Selectionner(-1);
    TGraphique* dessus = Fenetre().VueDessus;
    const QPoint vide = Pixel(dessus, {16, 11, 0});
    dessus->FormDblClick(vide.x(), vide.y());
    EXPECT_TRUE(autre->EstSelectionne());

    const QPoint p = Pixel(dessus, {6, 2, 1});
    // The source picked opens in its window, cancelled here.
    Script().AjouterModal([](QDialog& d) {
        auto* fenetre = qobject_cast<TDefinitionSourceAcoustique*>(&d);
        EXPECT_EQ(fenetre ? fenetre->GetIndiceEdition() : -1, 1);
        return int(mrCancel);
    });
    dessus->FormDblClick(p.x(), p.y());
    EXPECT_TRUE(source->EstSelectionne());
    EXPECT_FALSE(autre->EstSelectionne());
    EXPECT_TRUE(Montres().empty());
}

// The database made anew forgets the marker: leaving the mode later deletes nothing of the new
// drawing, whose handles may repeat the old marker's.
TEST_F(InteractionVuesTest, UneNouvelleBaseOublieLeMarqueur) {
    Fenetre().SetModeVues(MODE_RECEPTEUR);
    Cliquer(Fenetre().VueDessus, Pixel(Fenetre().VueDessus, {3, 4, 0}));
    const CadHandle ancien = Marqueur;
    ASSERT_NE(ancien, kCadAucun);

    Fenetre().BasculerTypeCalcul(CALCUL_PROPAGATION);
    EXPECT_EQ(Marqueur, kCadAucun);
    // The new drawing numbers its entities afresh: a source drawn now takes the old handle.
    Source({2, 2, 1});
    ASSERT_NE(BaseDessin->Entite(ancien), nullptr) << "the new drawing reuses the handle";
    const size_t entites = BaseDessin->NombreEntites();
    Fenetre().SetModeVues(MODE_RECEPTEUR);
    Fenetre().SetModeVues(MODE_NORMAL);
    EXPECT_NE(BaseDessin->Entite(ancien), nullptr);
    EXPECT_EQ(BaseDessin->NombreEntites(), entites);
}

// Enter with the paste box of a clipboard that a new project emptied: back to selection, and no
// placement window.
TEST_F(InteractionVuesTest, EntreeSansPressePapierRevientALaSelection) {
    CSourceAcoustique* source = Source({2, 2, 1});
    source->Selectionner(-1);
    Fenetre().GetSelection()->AjouterEntite(source);
    Fenetre().CopierSelection();
    ASSERT_NE(Fenetre().GetPressePapier(), nullptr);
    Fenetre().SetModeVues(MODE_COLLAGE);
    Cliquer(Fenetre().VueDessus, Pixel(Fenetre().VueDessus, {3, 4, 0}));

    m_Projet->SetModifie(false);
    Fenetre().FileNew();
    ASSERT_EQ(Fenetre().GetPressePapier(), nullptr);
    ASSERT_EQ(Fenetre().VueDessus->Mode, MODE_COLLAGE);
    Fenetre().VueDessus->FormKeyDown(kToucheEntree);   // a placement window would be an unscripted show
    AttendreSelection();
}

// A source's point entered in the top view, and the frame picker over the frame it draws, for a
// developer to look at.
TEST_F(InteractionVuesTest, CapturesDuMarqueurEtDuRepere) {
    m_Projet->SetModifie(false);
    Fenetre().show();   // the first show starts a new project: this one is made again after
    Preparer();
    Fenetre().WindowTile();
    QApplication::processEvents();
    Fenetre().RafraichirVues(true);
    Fenetre().SetModeVues(MODE_SOURCE);
    TGraphique* dessus = Fenetre().VueDessus;
    Cliquer(dessus, Pixel(dessus, {3, 2, 0}));
    Cliquer(Fenetre().VueFace, Pixel(Fenetre().VueFace, {3, 0, 1.5}));
    ASSERT_NE(Marqueur, kCadAucun);
    EXPECT_FALSE(CHarnaisFenetre::Capturer(*dessus, "vue_source_marqueur").empty());
    Fenetre().SetModeVues(MODE_NORMAL);

    TDefinitionRepereLocal repere(Fenetre(), &Fenetre());
    repere.SetPlan(PlanDuLocal(2));
    repere.show();
    QApplication::processEvents();
    EXPECT_FALSE(CHarnaisFenetre::Capturer(repere, "repere_local").empty());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(Fenetre(), "repere_local_vues").empty());
    repere.hide();
    EffacerRepereLocal();
}

// Over computed lighting maps, a double click picks the face whose map is wanted and Alt+click
// empties the picked faces.
TEST_F(InteractionVuesTest, SurLesCartesDEclairageLeDoubleCliqueChoisitUneFace) {
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
    Fenetre().ResultatsCharges = true;
    Fenetre().CartesCalculees = true;
    TGraphique* dessus = Fenetre().VueDessus;
    const QPoint mur = Pixel(dessus, {5, 0, 0});
    dessus->FormDblClick(mur.x(), mur.y());
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    ASSERT_EQ(Fenetre().SelectionsCartesEclairage.size(), 1u);
    EXPECT_NE(Fenetre().SelectionsCartesEclairage[0].EntiteChoisie, nullptr);

    Cliquer(dessus, Pixel(dessus, {16, 11, 0}), {.Alt = true});
    EXPECT_TRUE(Fenetre().SelectionsCartesEclairage.empty());
    Fenetre().ResultatsCharges = false;
}
