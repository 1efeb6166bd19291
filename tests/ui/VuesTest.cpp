// The four views of the main window: their layers by domain and calculation type, the display
// options, zooms, cursor coordinates and interaction modes, on a 10 x 5 x 4 building.
#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMdiArea>
#include <QStatusBar>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadView.h"
#include "cad/CadVue.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "charts/Canvas3D.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupePuitsDeLumiereDeuxPans.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CEntiteGraphique.h"
#include "support/HarnaisFenetre.h"
#include "support/ModeleTest.h"
#include "ui/principal/TDrawProjet.h"
#include "ui/principal/TGraphique.h"
#include "ui/principal/TMainFenetre.h"

// What a test sets up before the views are attached.
struct SProjetVues {
    Domaine DomaineProjet = DOMAINE_ACOUSTIQUE;
    TypeCalcul Type = CALCUL_PROPAGATION;
    bool Batiment = true;
};

// A main window, not shown, whose project is made here rather than by the file commands.
class VuesTest : public ::testing::Test {
protected:
    // A new project drawn into a new database, with the four views created, not yet attached.
    CProjet& Preparer(const SProjetVues& p = {}) {
        auto projet = std::make_unique<CProjet>(0);
        projet->SetDomaine(p.DomaineProjet);
        projet->SetTypeCalculAcoustique(p.Type);
        if (p.Batiment) projet->SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
        CProjet& reference = *projet;
        m_Fenetre.SetProjet(std::move(projet));
        ReinitialiserBaseDessin();
        reference.Dessiner();
        m_Fenetre.CreerVues();
        // As an open does: the project is defined and the menus follow it.
        m_Fenetre.ProjetDefini = true;
        m_Fenetre.MettreAJourMenus();
        return reference;
    }
    // Preparer, then the views attached with the options as they stand.
    CProjet& Ouvrir(const SProjetVues& p = {}) {
        CProjet& projet = Preparer(p);
        m_Fenetre.InitialiserVues();
        return projet;
    }
    std::vector<TGraphique*> Vues() const {
        return {m_Fenetre.VueCote, m_Fenetre.VueDessus, m_Fenetre.VueFace, m_Fenetre.Vue3D};
    }
    // The layer as one view shows it (a label layer named without its suffix takes the view's).
    static bool Affiche(const TGraphique* vue, std::string calque) {
        if (calque.starts_with("L_LABEL_")) calque += SuffixeVue(vue->Type);
        return vue->Vue()->CalqueAffiche(calque);
    }
    void PartoutAffiche(const std::string& calque, bool attendu) const {
        for (TGraphique* vue : Vues()) {
            SCOPED_TRACE(calque + SuffixeVue(vue->Type));
            EXPECT_EQ(Affiche(vue, calque), attendu);
        }
    }
    static void Marquer(QAction* option, bool marque) { option->setChecked(marque); }

    CHarnaisFenetre m_Harnais;
    TMainFenetre m_Fenetre;
};

namespace {

// The pixels of a view's picture that are not its background.
int PixelsDessines(TGraphique& vue) {
    const QImage image = vue.Dessin()->Image();
    const QRgb fond = vue.Dessin()->CouleurFond().rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != fond;
    return n;
}

// A leaf that counts how often a view asks for its drawing.
class CEntiteComptee : public CEntiteGraphique {
public:
    int Ecrire(FILE*) override { return 1; }
    int Lire(FILE*) override { return 1; }
    TypeEntite GetTypeEntite() const override { return TYPE_PLAN_ECRAN_RECTANGULAIRE; }
    int Dessiner() override { return 1; }
    int Dessiner3D() const override { return 1; }
    std::unique_ptr<CEntiteGraphique> Cloner() const override { return nullptr; }
    int GetBoiteEnglobante(CPoint3D&, CPoint3D&) const override { return 1; }
    CadHandle GetEntiteDessin() const override {
        ++Demandes;
        return kCadAucun;
    }
    mutable int Demandes = 0;
};

}  // namespace

// Sources and cells follow the option of the project's domain and type: the calculation-type
// option outside propagation, and either option while no domain is chosen.
TEST_F(VuesTest, SourcesEtCellulesSelonLeDomaineEtLeType) {
    struct Cas {
        const char* nom;
        Domaine domaine;
        TypeCalcul type;
        bool source, typeCalcul, attendu;
    };
    const Cas cas[] = {
        {"propagation, seul le type coche", DOMAINE_ACOUSTIQUE, CALCUL_PROPAGATION, false, true, false},
        {"DN, seul le type coche", DOMAINE_ACOUSTIQUE, CALCUL_DN, false, true, true},
        {"propagation, seule la source cochee", DOMAINE_ACOUSTIQUE, CALCUL_PROPAGATION, true, false, true},
        {"DL2, seule la source cochee", DOMAINE_ACOUSTIQUE, CALCUL_DL2, true, false, false},
        {"eclairage, seul le type coche", DOMAINE_ECLAIRAGE, CALCUL_DN, false, true, false},
        {"sans domaine, seul le type coche", DOMAINE_AUCUN, CALCUL_PROPAGATION, false, true, true},
        {"sans domaine, rien de coche", DOMAINE_AUCUN, CALCUL_PROPAGATION, false, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Preparer({c.domaine, c.type});
        Marquer(m_Fenetre.MenuOptionSource, c.source);
        Marquer(m_Fenetre.MenuOptionRecepteur, c.source);
        Marquer(m_Fenetre.MenuOptionTypeCalcul, c.typeCalcul);
        Marquer(m_Fenetre.MenuOptionLabel, true);
        m_Fenetre.InitialiserVues();
        PartoutAffiche("L_SOURCE", c.attendu);
        PartoutAffiche("L_CELLULE", c.attendu);
        // Labels need the label option too; without a domain they keep their state (on).
        PartoutAffiche("L_LABEL_SOURCE", c.domaine == DOMAINE_AUCUN || c.attendu);
    }
}

// Each view keeps its own axis labels and its own nine label layers; the option switches them
// through each view's suffix.
TEST_F(VuesTest, ChaqueVueNeGardeQueSesPropresLabels) {
    Ouvrir();
    for (TGraphique* vue : Vues()) {
        const std::string propre = SuffixeVue(vue->Type);
        SCOPED_TRACE(propre);
        int labels = 0;
        for (const std::string& calque : vue->Vue()->CalquesDeLaVue()) {
            if (!calque.starts_with("L_LABEL_") && !calque.starts_with("L_XYZ_")) continue;
            EXPECT_TRUE(calque.ends_with(propre)) << calque;
            ++labels;
        }
        EXPECT_EQ(labels, 10);
        EXPECT_TRUE(Affiche(vue, "L_XYZ" + propre));
        EXPECT_TRUE(vue->Vue()->CalqueAffiche("L_BATIMENT"));
    }
    EXPECT_EQ(m_Fenetre.VueDessus->Type, VUE_DESSUS);
    EXPECT_EQ(m_Fenetre.VueCote->Type, VUE_DROITE);
    EXPECT_EQ(m_Fenetre.VueFace->Type, VUE_FACE);
    EXPECT_EQ(m_Fenetre.Vue3D->Type, VUE_3D);

    PartoutAffiche("L_LABEL_SOURCE", false);   // the label option starts unmarked
    m_Fenetre.MenuOptionLabelClick();
    EXPECT_TRUE(m_Fenetre.MenuOptionLabel->isChecked());
    EXPECT_TRUE(m_Fenetre.VueFace->Vue()->CalqueAffiche("L_LABEL_SOURCE_FACE"));
    EXPECT_TRUE(m_Fenetre.VueDessus->Vue()->CalqueAffiche("L_LABEL_SOURCE_DESSUS"));
    EXPECT_TRUE(m_Fenetre.VueCote->Vue()->CalqueAffiche("L_LABEL_SOURCE_DROITE"));
    EXPECT_TRUE(m_Fenetre.Vue3D->Vue()->CalqueAffiche("L_LABEL_SOURCE_3D"));
    EXPECT_FALSE(m_Fenetre.VueFace->Vue()->ContientCalque("L_LABEL_SOURCE_DESSUS"));
}

// Screens off hide their three layers and, with labels on, their labels; the other families stay.
TEST_F(VuesTest, OptionEcranCacheSesTroisCalquesEtSesLabels) {
    Ouvrir();
    m_Fenetre.MenuOptionLabelClick();
    PartoutAffiche("L_LABEL_ECRAN", true);

    m_Fenetre.MenuOptionEcranClick();
    EXPECT_FALSE(m_Fenetre.MenuOptionEcran->isChecked());
    for (const char* calque : {"L_ECRAN", "L_ECRAN_ARETE", "L_ECRAN_NC", "L_LABEL_ECRAN"}) PartoutAffiche(calque, false);
    PartoutAffiche("L_VOLUME", true);
    PartoutAffiche("L_LABEL_VOLUME", true);

    m_Fenetre.MenuOptionEcranClick();
    for (const char* calque : {"L_ECRAN", "L_ECRAN_ARETE", "L_ECRAN_NC", "L_LABEL_ECRAN"}) PartoutAffiche(calque, true);
}

// The calculation-type option switches sources and cells together, whatever the source option.
TEST_F(VuesTest, OptionTypeCalculBasculeSourcesEtCellules) {
    Ouvrir();
    m_Fenetre.MenuOptionTypeCalculClick();
    EXPECT_FALSE(m_Fenetre.MenuOptionTypeCalcul->isChecked());
    EXPECT_TRUE(m_Fenetre.MenuOptionSource->isChecked());
    PartoutAffiche("L_SOURCE", false);
    PartoutAffiche("L_CELLULE", false);
    m_Fenetre.MenuOptionTypeCalculClick();
    PartoutAffiche("L_SOURCE", true);
    PartoutAffiche("L_CELLULE", true);
}

// A menu click goes through the action: Qt's own toggle is put back, the handler inverts once.
TEST_F(VuesTest, UnClicDeMenuInverseLaMarqueUneFois) {
    Ouvrir();
    m_Fenetre.MenuOptionVolume->trigger();
    EXPECT_FALSE(m_Fenetre.MenuOptionVolume->isChecked());
    PartoutAffiche("L_VOLUME_ARETE", false);
}

// Groups draw nothing themselves: each leaf, nested ones included, is drawn once.
TEST_F(VuesTest, AfficherEntiteDessineChaqueFeuilleUneFois) {
    Ouvrir();
    CEntiteComptee a, b, c;
    CGroupeDissociable interieur, exterieur;
    interieur.AjouterEntite(&b);
    interieur.AjouterEntite(&c);
    exterieur.AjouterEntite(&a);
    exterieur.AjouterEntite(&interieur);

    m_Fenetre.AfficherEntite(&exterieur);
    EXPECT_EQ(a.Demandes, 1);
    EXPECT_EQ(b.Demandes, 1);
    EXPECT_EQ(c.Demandes, 1);

    m_Fenetre.AfficherEntite(&c);
    EXPECT_EQ(c.Demandes, 2);
    interieur.ViderEntites();
    exterieur.ViderEntites();
}

// After the database is rebuilt the views drop their kit views and paint their background only,
// until they are attached again.
TEST_F(VuesTest, CreerVuesDeuxFoisLaisseLesVuesVidesJusquAInitialiserVues) {
    Ouvrir();
    TGraphique* dessus = m_Fenetre.VueDessus;
    m_Fenetre.CreerVues();
    EXPECT_EQ(m_Fenetre.VueDessus, dessus);
    EXPECT_EQ(m_Fenetre.ZoneMdi->subWindowList().size(), 4);
    for (TGraphique* vue : Vues()) {
        EXPECT_EQ(vue->Vue(), nullptr);
        vue->FormPaint();
        vue->ZoomTout(true);
        vue->AfficherCalque("L_SOURCE", false);
        EXPECT_EQ(PixelsDessines(*vue), 0);
    }
    m_Fenetre.InitialiserVues();
    m_Fenetre.RafraichirVues(true);
    for (TGraphique* vue : Vues()) EXPECT_GT(PixelsDessines(*vue), 0) << SuffixeVue(vue->Type);
}

// The panel shows the two coordinates of the view's plane, fixed with 3 significant digits
// and 3 decimals; the 3-D view shows none.
TEST_F(VuesTest, CoordonneesDuCurseurSelonLaVue) {
    Ouvrir();
    struct Cas {
        TGraphique* vue;
        double u, v;
        const char *x, *y, *z;
    };
    const Cas cas[] = {
        {m_Fenetre.VueCote, 12.3456, 3.21, "", "12.300", "3.210"},
        {m_Fenetre.VueDessus, 12.3456, 3.21, "12.300", "3.210", ""},
        {m_Fenetre.VueFace, 12.3456, -0.5, "12.300", "", "-0.500"},
        {m_Fenetre.VueDessus, 1234.5, 0, "1.23E+003", "0.000", ""},
        {m_Fenetre.Vue3D, 12.3456, 3.21, "", "", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(SuffixeVue(c.vue->Type));
        m_Fenetre.X->setText("avant");
        m_Fenetre.Y->setText("avant");
        m_Fenetre.Z->setText("avant");
        // Pixel (100, 50) at the middle of a 200 x 100 window shows (u, v).
        CadVue* vue = c.vue->Vue();
        vue->Redimensionner(200, 100);
        ASSERT_TRUE(vue->MontrerFenetre({c.u - 10, c.v - 5, c.u + 10, c.v + 5}));
        c.vue->FormMouseMove(100, 50);
        EXPECT_EQ(c.vue->XSouris, 100);
        EXPECT_EQ(c.vue->YSouris, 50);
        EXPECT_EQ(DepuisQ(m_Fenetre.X->text()), c.x);
        EXPECT_EQ(DepuisQ(m_Fenetre.Y->text()), c.y);
        EXPECT_EQ(DepuisQ(m_Fenetre.Z->text()), c.z);
    }
}

// A project without a building: the views stay blank and nothing reacts.
TEST_F(VuesTest, SansBatimentRienNeReagit) {
    Ouvrir({.Batiment = false});
    m_Fenetre.X->setText("1");
    m_Fenetre.Y->setText("2");
    m_Fenetre.Z->setText("3");
    for (TGraphique* vue : Vues()) {
        EXPECT_EQ(vue->Vue(), nullptr);
        vue->FormMouseMove(10, 10);
        EXPECT_EQ(vue->XSouris, -1);
    }
    EXPECT_EQ(m_Fenetre.X->text(), "1");
    EXPECT_EQ(m_Fenetre.Y->text(), "2");
    EXPECT_EQ(m_Fenetre.Z->text(), "3");
    m_Fenetre.MenuOptionEcranClick();
    m_Fenetre.MenuOptionLabelClick();
    m_Fenetre.MenuVuePleinEcranClick();
    for (TGraphique* vue : Vues()) {
        EXPECT_EQ(vue->Vue(), nullptr);
        EXPECT_EQ(PixelsDessines(*vue), 0);
    }
}

// Zoom In and Out act on the active view only, by the square root of 2, and stop at a hundredth
// of the scene and at twenty scenes wide.
TEST_F(VuesTest, ZoomSurLaVueActiveSeuleDansSesLimites) {
    Ouvrir();
    m_Fenetre.RafraichirVues(true);
    m_Fenetre.ZoneMdi->setActiveSubWindow(m_Fenetre.VueFace);
    ASSERT_TRUE(m_Fenetre.VueFace->EstActive());
    ASSERT_FALSE(m_Fenetre.VueDessus->EstActive());
    auto largeur = [](const TGraphique* vue) { return vue->Vue()->FenetreAffichee().Largeur(); };
    std::vector<double> avant;
    for (TGraphique* vue : Vues()) avant.push_back(largeur(vue));

    m_Fenetre.MenuVueZoomInClick();
    for (size_t i = 0; i < Vues().size(); ++i) {
        TGraphique* vue = Vues()[i];
        SCOPED_TRACE(SuffixeVue(vue->Type));
        EXPECT_NEAR(largeur(vue), vue == m_Fenetre.VueFace ? avant[i] / std::sqrt(2.0) : avant[i], 1e-9);
    }

    const double s = EchelleVue;
    ASSERT_GT(s, 0);
    for (int i = 0; i < 40; ++i) m_Fenetre.MenuVueZoomInClick();
    EXPECT_LE(largeur(m_Fenetre.VueFace), 0.01 * s);
    EXPECT_GT(largeur(m_Fenetre.VueFace), 0.01 * s / std::sqrt(2.0) - 1e-12);
    for (int i = 0; i < 60; ++i) m_Fenetre.MenuVueZoomOutClick();
    EXPECT_GE(largeur(m_Fenetre.VueFace), 20 * s);
    EXPECT_LT(largeur(m_Fenetre.VueFace), 20 * s * std::sqrt(2.0));
    EXPECT_NEAR(largeur(m_Fenetre.VueDessus), avant[1], 1e-9);
}

// Plein ecran fits the active view only; the top view keeps the extents' scale and is moved
// right by 0.225 of its width.
TEST_F(VuesTest, PleinEcranDecaleLaVueDeDessus) {
    Ouvrir();
    CadVue* dessus = m_Fenetre.VueDessus->Vue();
    const CadPoint3D coin{10, 5, 0};
    dessus->ZoomEtendue();
    const double echelle = dessus->Echelle();
    const CadPoint2D etendue = dessus->ModeleVersPixel(coin);
    dessus->ZoomFacteur(3, 0, 0);
    const double faceAvant = m_Fenetre.VueFace->Vue()->Echelle();

    m_Fenetre.ZoneMdi->setActiveSubWindow(m_Fenetre.VueDessus);
    m_Fenetre.MenuVuePleinEcranClick();
    EXPECT_NEAR(dessus->Echelle(), echelle, 1e-9);
    const CadPoint2D cadre = dessus->ModeleVersPixel(coin);
    EXPECT_NEAR(cadre.x - etendue.x, 0.225 * dessus->Largeur(), 1e-6);
    EXPECT_NEAR(cadre.y, etendue.y, 1e-6);
    EXPECT_EQ(m_Fenetre.VueFace->Vue()->Echelle(), faceAvant);
}

// A view zoomed to the whole drawing shows it whole again after its window changed size (tiling,
// a maximised frame); a view zoomed in keeps its zoom.
TEST_F(VuesTest, UneVueVueEnEntierLeResteQuandSaFenetreChangeDeTaille) {
    m_Fenetre.show();
    Ouvrir();
    m_Fenetre.RafraichirVues(true);
    auto dedans = [](TGraphique* vue) {
        const CadVue& v = *vue->Vue();
        for (const CadPoint3D& coin : {CadPoint3D{0, 0, 0}, CadPoint3D{10, 5, 4}}) {
            const CadPoint2D p = v.ModeleVersPixel(coin);
            if (p.x < 0 || p.y < 0 || p.x > v.Largeur() || p.y > v.Hauteur()) return false;
        }
        return true;
    };
    m_Fenetre.VueFace->resize(160, 420);
    EXPECT_EQ(m_Fenetre.VueFace->Vue()->Largeur(), m_Fenetre.VueFace->Dessin()->width());
    EXPECT_TRUE(dedans(m_Fenetre.VueFace));

    m_Fenetre.ZoneMdi->setActiveSubWindow(m_Fenetre.VueCote);
    m_Fenetre.MenuVueZoomInClick();
    const double echelle = m_Fenetre.VueCote->Vue()->Echelle();
    m_Fenetre.VueCote->resize(m_Fenetre.VueCote->width() + 40, m_Fenetre.VueCote->height());
    EXPECT_NEAR(m_Fenetre.VueCote->Vue()->Echelle(), echelle, 1e-9);
}

// Point entry and the paste box are refused in the 3-D view; each mode shows its cursor and hint.
TEST_F(VuesTest, ModesCurseursEtAides) {
    Ouvrir();
    for (int m = 0; m < kNombreModesVue; ++m) {
        const SDescriptionModeVue& d = DescriptionModeVue(m);
        SCOPED_TRACE(d.Nom);
        EXPECT_EQ(d.Mode, m);
        m_Fenetre.StatusLine->showMessage("avant");
        m_Fenetre.SetModeVues(d.Mode);
        const Qt::CursorShape curseur = d.CurseurCroix ? Qt::CrossCursor : Qt::ArrowCursor;
        for (TGraphique* vue : {m_Fenetre.VueDessus, m_Fenetre.VueFace, m_Fenetre.VueCote}) {
            EXPECT_EQ(vue->Mode, d.Mode);
            EXPECT_EQ(vue->Dessin()->cursor().shape(), curseur);
        }
        EXPECT_EQ(m_Fenetre.Vue3D->Mode, d.Permis3D ? d.Mode : MODE_NORMAL);
        EXPECT_EQ(m_Fenetre.Vue3D->Dessin()->cursor().shape(), d.Permis3D ? curseur : Qt::ArrowCursor);
        const std::string aide = *d.CleAide ? Texte(d.CleAide) : "";
        EXPECT_EQ(DepuisQ(m_Fenetre.StatusLine->currentMessage()), aide);
        EXPECT_EQ(aide.find('?'), std::string::npos) << aide;
    }
    const ModeVue saisie[] = {MODE_ECRAN_INTERIEUR, MODE_ECRAN_EXTERIEUR, MODE_VOLUME_INTERIEUR, MODE_VOLUME_EXTERIEUR,
                              MODE_SOURCE, MODE_RECEPTEUR, MODE_COLLAGE};
    for (ModeVue m : saisie) EXPECT_FALSE(DescriptionModeVue(m).Permis3D) << DescriptionModeVue(m).Nom;
    EXPECT_EQ(DescriptionModeVue(-1).Mode, MODE_NORMAL);
    EXPECT_EQ(DescriptionModeVue(kNombreModesVue).Mode, MODE_NORMAL);
}

// Back to selection, the status text empties unless results are loaded; the 3-D view refusing a
// mode leaves the status to the other views.
TEST_F(VuesTest, RetourALaSelectionEtTexteDesResultats) {
    Ouvrir();
    m_Fenetre.StatusLine->showMessage("resultats");
    m_Fenetre.Vue3D->SetMode(MODE_SOURCE);
    EXPECT_EQ(m_Fenetre.StatusLine->currentMessage(), "resultats");
    m_Fenetre.ResultatsCharges = true;
    m_Fenetre.SetModeVues(MODE_NORMAL);
    EXPECT_EQ(m_Fenetre.StatusLine->currentMessage(), "resultats");
    m_Fenetre.ResultatsCharges = false;
    m_Fenetre.SetModeVues(MODE_NORMAL);
    EXPECT_TRUE(m_Fenetre.StatusLine->currentMessage().isEmpty());
}

// Leaving a point-entry mode deletes the marker from the drawing; leaving a paste mode erases
// the paste box and keeps the marker for the point mode that drew it.
TEST_F(VuesTest, QuitterUnModeEffaceLeMarqueur) {
    Ouvrir();
    m_Fenetre.SetModeVues(MODE_SOURCE);
    Marqueur = CreerSphere(false, 1, 1, 1, 0.5);
    BaseDessin->AjouterEntite(Marqueur);
    const CadHandle marqueur = Marqueur;
    m_Fenetre.SetModeVues(MODE_NORMAL);
    EXPECT_EQ(Marqueur, kCadAucun);
    EXPECT_EQ(BaseDessin->Entite(marqueur), nullptr);

    m_Fenetre.SetModeVues(MODE_COLLAGE);
    DessinerBoiteCollage({0, 0, 0}, {1, 1, 1});
    const size_t avecBoite = BaseDessin->NombreEntites();
    Marqueur = CreerCube(0, 0, 0, 1);
    BaseDessin->AjouterEntite(Marqueur);
    m_Fenetre.VueFace->EffacerMarqueur();
    EXPECT_EQ(BaseDessin->NombreEntites(), avecBoite + 1 - 4);   // the box's four outlines go
    EXPECT_NE(Marqueur, kCadAucun);
    BaseDessin->SupprimerEntite(Marqueur);
    Marqueur = kCadAucun;
}

// The Vue items: the mark before the click decides, the menu's opening sets the marks.
TEST_F(VuesTest, ReduireEtMontrerUneVue) {
    m_Fenetre.show();   // first: the first show starts a new project
    Ouvrir();
    m_Fenetre.WindowTile();
    ASSERT_TRUE(m_Fenetre.MenuVueFace->isChecked());
    m_Fenetre.MenuVueFaceClick();
    EXPECT_TRUE(m_Fenetre.VueFace->isMinimized());
    EXPECT_TRUE(m_Fenetre.MenuVueFace->isChecked());
    m_Fenetre.MenuVueClick();
    EXPECT_FALSE(m_Fenetre.MenuVueFace->isChecked());
    EXPECT_TRUE(m_Fenetre.MenuVueCote->isChecked());
    m_Fenetre.MenuVueFaceClick();
    EXPECT_FALSE(m_Fenetre.VueFace->isMinimized());
    m_Fenetre.VueCote->close();   // closing a view minimises it
    m_Fenetre.MenuVueClick();
    EXPECT_TRUE(m_Fenetre.MenuVueFace->isChecked());
    EXPECT_FALSE(m_Fenetre.MenuVueCote->isChecked());
    m_Fenetre.WindowTile();
    EXPECT_FALSE(m_Fenetre.VueCote->isMinimized());
}

// The four tiled views of a small building, for a developer to look at.
TEST_F(VuesTest, CaptureDesQuatreVues) {
    m_Fenetre.show();
    CProjet& projet = Ouvrir();
    auto* source = new CSourceAcoustique;
    source->SetPosition(2, 2, 1);
    projet.AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source));
    m_Fenetre.MenuOptionLabelClick();
    m_Fenetre.WindowTile();
    QApplication::processEvents();   // the maximised frame and the tiling reach the views
    m_Fenetre.RafraichirVues(true);
    for (TGraphique* vue : Vues()) {
        EXPECT_EQ(vue->windowTitle().contains('?'), false) << DepuisQ(vue->windowTitle());
        EXPECT_GT(PixelsDessines(*vue), 200) << SuffixeVue(vue->Type);
    }
    EXPECT_EQ(m_Fenetre.VueFace->windowTitle(), "Vue de face");
    EXPECT_EQ(m_Fenetre.VueCote->windowTitle(), QString::fromUtf8("Vue de côté"));
    EXPECT_FALSE(CHarnaisFenetre::Capturer(m_Fenetre, "quatre_vues").empty());
}

// A lighting project holding a chimney skylight with a glazed band, a two-slope skylight and a
// window with its sun shade, in the four views and on the report's 3-D picture, for a developer to
// look at.
TEST_F(VuesTest, CapturePuitsEtFenetre) {
    m_Fenetre.show();
    CProjet& projet = Preparer({.DomaineProjet = DOMAINE_ECLAIRAGE});
    CPlanDuLocal* toit = projet.GetBatiment()->GetPlanDuLocal(5);
    auto placer = [toit](CGroupePuitsDeLumiere& puits, double x) {
        puits.SetPlanDuLocal(toit);
        puits.SetOrigineRepere({0, 5, 4});
        puits.SetDirectionX(1, 0, 0);
        puits.SetDirectionY(0, -1, 0);
        puits.SetX(x);
        puits.SetY(1.5);
        puits.SetLongueur(2);
        puits.SetHauteur(1.5);
    };
    auto cheminee = std::make_unique<CGroupePuitsDeLumiereCheminee>();
    placer(*cheminee, 1.5);
    cheminee->SetHauteurPuits(2.5);
    cheminee->SetHauteurBandeau(0.6);
    cheminee->SetNbSourcesX(4);
    cheminee->SetNbSourcesY(3);
    cheminee->SetNbSourcesXBandeau(4);
    cheminee->SetNbSourcesYBandeau(1);
    ASSERT_EQ(cheminee->ConstruireGeometrie(), 1);
    ASSERT_EQ(projet.AjouterGroupe(std::move(cheminee)), 1);
    auto deuxPans = std::make_unique<CGroupePuitsDeLumiereDeuxPans>();
    placer(*deuxPans, 6);
    deuxPans->SetHauteurPuits(0.4);
    deuxPans->SetHauteurPans(0.6);
    deuxPans->SetNbSourcesX(4);
    deuxPans->SetNbSourcesY(2);
    ASSERT_EQ(deuxPans->ConstruireGeometrie(), 1);
    ASSERT_EQ(projet.AjouterGroupe(std::move(deuxPans)), 1);
    auto fenetre = std::make_unique<CPlanSurfaceRectangulaireFenetre>();
    fenetre->SetPlanSupport(projet.GetBatiment()->GetPlanDuLocal(0));   // the wall y = 0
    fenetre->SetDirectionX(1, 0, 0);
    fenetre->SetDirectionY(0, 0, 1);
    fenetre->SetX(3);
    fenetre->SetY(1);
    fenetre->SetLongueur(3);
    fenetre->SetHauteur(2);
    fenetre->SetNbSourcesX(3);
    fenetre->SetNbSourcesY(2);
    fenetre->SetLongueurCasquette(0.8);
    fenetre->MettreAJour();
    ASSERT_NE(fenetre->GetCasquette(), nullptr);
    ASSERT_EQ(projet.AjouterFenetre(std::move(fenetre)), 1);
    ReinitialiserBaseDessin();
    projet.Dessiner();
    m_Fenetre.InitialiserVues();
    m_Fenetre.WindowTile();
    QApplication::processEvents();
    m_Fenetre.RafraichirVues(true);
    for (TGraphique* vue : Vues()) EXPECT_GT(PixelsDessines(*vue), 200) << SuffixeVue(vue->Type);
    EXPECT_FALSE(CHarnaisFenetre::Capturer(m_Fenetre, "puits_fenetre_vues").empty());

    // The report's picture: the building, and the magenta source grids of both skylights and the
    // window.
    TDrawProjet dessin(m_Fenetre, &m_Fenetre);
    dessin.resize(800, 600);
    EXPECT_FALSE(CHarnaisFenetre::Capturer(dessin, "puits_fenetre_3d").empty());
    int magenta = 0;
    for (const Canvas3D::Primitive& p : dessin.Draw3D->Primitives())
        magenta += p.stylo.Couleur == 0xFF00FF;
    EXPECT_GT(magenta, 10);
}
