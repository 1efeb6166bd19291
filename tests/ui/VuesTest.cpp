// The four views of the main window, on a 10 x 5 x 4 building: their layers by domain and
// calculation type, the display options, zooms, cursor coordinates and interaction modes; the
// workshop sample framed in every view at two window sizes, its dimensions labelled the program's
// way; then working in the views with the mouse and the keyboard: Shift and band selection, band
// zoom, double clicks, points entered by clicks, plane picks and the paste keys.
#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMdiArea>
#include <QPoint>
#include <QRubberBand>
#include <QSize>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadBase.h"
#include "cad/CadView.h"
#include "cad/CadVue.h"
#include "charts/Canvas3D.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupePuitsDeLumiereDeuxPans.h"
#include "model/projet/CEntiteGraphique.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/ConventionsFrancaisesEssai.h"
#include "support/HarnaisFenetre.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "ui/acoustique/TDefinitionSourceAcoustique.h"
#include "ui/commun/TDefinitionRepereLocal.h"
#include "ui/principal/TDrawProjet.h"
#include "ui/principal/TGraphique.h"
#include "ui/principal/TMainFenetre.h"
#include "ui/principal/TTranslationSIProfile.h"
#include "FenetreAvecProjets.h"

// What a test sets up before the views are attached.
struct SProjetVues {
    Domaine DomaineProjet = DOMAINE_ACOUSTIQUE;
    TypeCalcul Type = CALCUL_PROPAGATION;
    bool Batiment = true;
};

// A main window, not shown, whose project is made here rather than by the file commands.
class VuesTest : public FenetreAvecProjetsTest {
protected:
    // A new project drawn into a new database, with the four views created, not yet attached.
    CProjet& Preparer(const SProjetVues& p = {}) {
        ProjetEssai essai(p.DomaineProjet);
        if (p.Batiment) essai.Boite();
        essai.Projet().SetTypeCalculAcoustique(p.Type);
        CProjet& reference = PlacerProjet(essai.Construire());
        ReinitialiserBaseDessin();
        reference.Dessiner();
        Fenetre().CreerVues();
        // As an open does: the project is defined and the menus follow it.
        Fenetre().ProjetDefini = true;
        Fenetre().MettreAJourMenus();
        return reference;
    }
    // Preparer, then the views attached with the options as they stand.
    CProjet& Ouvrir(const SProjetVues& p = {}) {
        CProjet& projet = Preparer(p);
        Fenetre().InitialiserVues();
        return projet;
    }
    std::vector<TGraphique*> Vues() const {
        return {Fenetre().VueCote, Fenetre().VueDessus, Fenetre().VueFace, Fenetre().Vue3D};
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
        Marquer(Fenetre().MenuOptionSource, c.source);
        Marquer(Fenetre().MenuOptionRecepteur, c.source);
        Marquer(Fenetre().MenuOptionTypeCalcul, c.typeCalcul);
        Marquer(Fenetre().MenuOptionLabel, true);
        Fenetre().InitialiserVues();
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
    EXPECT_EQ(Fenetre().VueDessus->Type, VUE_DESSUS);
    EXPECT_EQ(Fenetre().VueCote->Type, VUE_DROITE);
    EXPECT_EQ(Fenetre().VueFace->Type, VUE_FACE);
    EXPECT_EQ(Fenetre().Vue3D->Type, VUE_3D);

    PartoutAffiche("L_LABEL_SOURCE", false);   // the label option starts unmarked
    Fenetre().MenuOptionLabelClick();
    EXPECT_TRUE(Fenetre().MenuOptionLabel->isChecked());
    EXPECT_TRUE(Fenetre().VueFace->Vue()->CalqueAffiche("L_LABEL_SOURCE_FACE"));
    EXPECT_TRUE(Fenetre().VueDessus->Vue()->CalqueAffiche("L_LABEL_SOURCE_DESSUS"));
    EXPECT_TRUE(Fenetre().VueCote->Vue()->CalqueAffiche("L_LABEL_SOURCE_DROITE"));
    EXPECT_TRUE(Fenetre().Vue3D->Vue()->CalqueAffiche("L_LABEL_SOURCE_3D"));
    EXPECT_FALSE(Fenetre().VueFace->Vue()->ContientCalque("L_LABEL_SOURCE_DESSUS"));
}

// Screens off hide their three layers and, with labels on, their labels; the other families stay.
TEST_F(VuesTest, OptionEcranCacheSesTroisCalquesEtSesLabels) {
    Ouvrir();
    Fenetre().MenuOptionLabelClick();
    PartoutAffiche("L_LABEL_ECRAN", true);

    Fenetre().MenuOptionEcranClick();
    EXPECT_FALSE(Fenetre().MenuOptionEcran->isChecked());
    for (const char* calque : {"L_ECRAN", "L_ECRAN_ARETE", "L_ECRAN_NC", "L_LABEL_ECRAN"}) PartoutAffiche(calque, false);
    PartoutAffiche("L_VOLUME", true);
    PartoutAffiche("L_LABEL_VOLUME", true);

    Fenetre().MenuOptionEcranClick();
    for (const char* calque : {"L_ECRAN", "L_ECRAN_ARETE", "L_ECRAN_NC", "L_LABEL_ECRAN"}) PartoutAffiche(calque, true);
}

// The calculation-type option switches sources and cells together, whatever the source option.
TEST_F(VuesTest, OptionTypeCalculBasculeSourcesEtCellules) {
    Ouvrir();
    Fenetre().MenuOptionTypeCalculClick();
    EXPECT_FALSE(Fenetre().MenuOptionTypeCalcul->isChecked());
    EXPECT_TRUE(Fenetre().MenuOptionSource->isChecked());
    PartoutAffiche("L_SOURCE", false);
    PartoutAffiche("L_CELLULE", false);
    Fenetre().MenuOptionTypeCalculClick();
    PartoutAffiche("L_SOURCE", true);
    PartoutAffiche("L_CELLULE", true);
}

// A menu click goes through the action: Qt's own toggle is put back, the handler inverts once.
TEST_F(VuesTest, UnClicDeMenuInverseLaMarqueUneFois) {
    Ouvrir();
    Fenetre().MenuOptionVolume->trigger();
    EXPECT_FALSE(Fenetre().MenuOptionVolume->isChecked());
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

    Fenetre().AfficherEntite(&exterieur);
    EXPECT_EQ(a.Demandes, 1);
    EXPECT_EQ(b.Demandes, 1);
    EXPECT_EQ(c.Demandes, 1);

    Fenetre().AfficherEntite(&c);
    EXPECT_EQ(c.Demandes, 2);
    interieur.ViderEntites();
    exterieur.ViderEntites();
}

// After the database is rebuilt the views drop their kit views and paint their background only,
// until they are attached again.
TEST_F(VuesTest, CreerVuesDeuxFoisLaisseLesVuesVidesJusquAInitialiserVues) {
    Ouvrir();
    TGraphique* dessus = Fenetre().VueDessus;
    Fenetre().CreerVues();
    EXPECT_EQ(Fenetre().VueDessus, dessus);
    EXPECT_EQ(Fenetre().ZoneMdi->subWindowList().size(), 4);
    for (TGraphique* vue : Vues()) {
        EXPECT_EQ(vue->Vue(), nullptr);
        vue->FormPaint();
        vue->ZoomTout(true);
        vue->AfficherCalque("L_SOURCE", false);
        EXPECT_EQ(PixelsDessines(*vue), 0);
    }
    Fenetre().InitialiserVues();
    Fenetre().RafraichirVues(true);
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
        {Fenetre().VueCote, 12.3456, 3.21, "", "12.300", "3.210"},
        {Fenetre().VueDessus, 12.3456, 3.21, "12.300", "3.210", ""},
        {Fenetre().VueFace, 12.3456, -0.5, "12.300", "", "-0.500"},
        {Fenetre().VueDessus, 1234.5, 0, "1.23E+003", "0.000", ""},
        {Fenetre().Vue3D, 12.3456, 3.21, "", "", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(SuffixeVue(c.vue->Type));
        Fenetre().X->setText("avant");
        Fenetre().Y->setText("avant");
        Fenetre().Z->setText("avant");
        // Pixel (100, 50) at the middle of a 200 x 100 window shows (u, v).
        CadVue* vue = c.vue->Vue();
        vue->Redimensionner(200, 100);
        ASSERT_TRUE(vue->MontrerFenetre({c.u - 10, c.v - 5, c.u + 10, c.v + 5}));
        c.vue->FormMouseMove(100, 50);
        EXPECT_EQ(c.vue->XSouris, 100);
        EXPECT_EQ(c.vue->YSouris, 50);
        EXPECT_EQ(DepuisQ(Fenetre().X->text()), c.x);
        EXPECT_EQ(DepuisQ(Fenetre().Y->text()), c.y);
        EXPECT_EQ(DepuisQ(Fenetre().Z->text()), c.z);
    }
}

// A project without a building: the views stay blank and nothing reacts.
TEST_F(VuesTest, SansBatimentRienNeReagit) {
    Ouvrir({.Batiment = false});
    Fenetre().X->setText("1");
    Fenetre().Y->setText("2");
    Fenetre().Z->setText("3");
    for (TGraphique* vue : Vues()) {
        EXPECT_EQ(vue->Vue(), nullptr);
        vue->FormMouseMove(10, 10);
        EXPECT_EQ(vue->XSouris, -1);
    }
    EXPECT_EQ(Fenetre().X->text(), "1");
    EXPECT_EQ(Fenetre().Y->text(), "2");
    EXPECT_EQ(Fenetre().Z->text(), "3");
    Fenetre().MenuOptionEcranClick();
    Fenetre().MenuOptionLabelClick();
    Fenetre().MenuVuePleinEcranClick();
    for (TGraphique* vue : Vues()) {
        EXPECT_EQ(vue->Vue(), nullptr);
        EXPECT_EQ(PixelsDessines(*vue), 0);
    }
}

// Zoom In and Out act on the active view only, by the square root of 2, and stop at a hundredth
// of the scene and at twenty scenes wide.
TEST_F(VuesTest, ZoomSurLaVueActiveSeuleDansSesLimites) {
    Ouvrir();
    Fenetre().RafraichirVues(true);
    Fenetre().ZoneMdi->setActiveSubWindow(Fenetre().VueFace);
    ASSERT_TRUE(Fenetre().VueFace->EstActive());
    ASSERT_FALSE(Fenetre().VueDessus->EstActive());
    auto largeur = [](const TGraphique* vue) { return vue->Vue()->FenetreAffichee().Largeur(); };
    std::vector<double> avant;
    for (TGraphique* vue : Vues()) avant.push_back(largeur(vue));

    Fenetre().MenuVueZoomInClick();
    for (size_t i = 0; i < Vues().size(); ++i) {
        TGraphique* vue = Vues()[i];
        SCOPED_TRACE(SuffixeVue(vue->Type));
        EXPECT_NEAR(largeur(vue), vue == Fenetre().VueFace ? avant[i] / std::sqrt(2.0) : avant[i], 1e-9);
    }

    const double s = EchelleVue;
    ASSERT_GT(s, 0);
    for (int i = 0; i < 40; ++i) Fenetre().MenuVueZoomInClick();
    EXPECT_LE(largeur(Fenetre().VueFace), 0.01 * s);
    EXPECT_GT(largeur(Fenetre().VueFace), 0.01 * s / std::sqrt(2.0) - 1e-12);
    for (int i = 0; i < 60; ++i) Fenetre().MenuVueZoomOutClick();
    EXPECT_GE(largeur(Fenetre().VueFace), 20 * s);
    EXPECT_LT(largeur(Fenetre().VueFace), 20 * s * std::sqrt(2.0));
    EXPECT_NEAR(largeur(Fenetre().VueDessus), avant[1], 1e-9);
}

// Plein écran fits the active view only, the building in its middle; the other views keep their zoom.
TEST_F(VuesTest, PleinEcranCadreLaVueActiveSeule) {
    Ouvrir();
    CadVue* dessus = Fenetre().VueDessus->Vue();
    dessus->ZoomFacteur(3, 0, 0);
    const double faceAvant = Fenetre().VueFace->Vue()->Echelle();

    Fenetre().ZoneMdi->setActiveSubWindow(Fenetre().VueDessus);
    Fenetre().MenuVuePleinEcranClick();
    const CadPoint2D milieu = dessus->ModeleVersPixel({5, 2.5, 0});
    EXPECT_NEAR(milieu.x, dessus->Largeur() / 2.0, 1e-6);
    EXPECT_NEAR(milieu.y, dessus->Hauteur() / 2.0, 1e-6);
    for (const CadPoint3D& coin : {CadPoint3D{0, 0, 0}, CadPoint3D{10, 5, 0}}) {
        const CadPoint2D p = dessus->ModeleVersPixel(coin);
        EXPECT_TRUE(p.x > 0 && p.y > 0 && p.x < dessus->Largeur() && p.y < dessus->Hauteur()) << p.x << ", " << p.y;
    }
    EXPECT_EQ(Fenetre().VueFace->Vue()->Echelle(), faceAvant);
}

// A view zoomed to the whole drawing shows it whole again after its window changed size (tiling,
// a maximised frame); a view zoomed in keeps its zoom.
TEST_F(VuesTest, UneVueVueEnEntierLeResteQuandSaFenetreChangeDeTaille) {
    Fenetre().show();
    Ouvrir();
    Fenetre().RafraichirVues(true);
    auto dedans = [](TGraphique* vue) {
        const CadVue& v = *vue->Vue();
        for (const CadPoint3D& coin : {CadPoint3D{0, 0, 0}, CadPoint3D{10, 5, 4}}) {
            const CadPoint2D p = v.ModeleVersPixel(coin);
            if (p.x < 0 || p.y < 0 || p.x > v.Largeur() || p.y > v.Hauteur()) return false;
        }
        return true;
    };
    Fenetre().VueFace->resize(160, 420);
    EXPECT_EQ(Fenetre().VueFace->Vue()->Largeur(), Fenetre().VueFace->Dessin()->width());
    EXPECT_TRUE(dedans(Fenetre().VueFace));

    Fenetre().ZoneMdi->setActiveSubWindow(Fenetre().VueCote);
    Fenetre().MenuVueZoomInClick();
    const double echelle = Fenetre().VueCote->Vue()->Echelle();
    Fenetre().VueCote->resize(Fenetre().VueCote->width() + 40, Fenetre().VueCote->height());
    EXPECT_NEAR(Fenetre().VueCote->Vue()->Echelle(), echelle, 1e-9);
}

// Point entry and the paste box are refused in the 3-D view; each mode shows its cursor and hint.
TEST_F(VuesTest, ModesCurseursEtAides) {
    Ouvrir();
    for (int m = 0; m < kNombreModesVue; ++m) {
        const SDescriptionModeVue& d = DescriptionModeVue(m);
        SCOPED_TRACE(d.Nom);
        EXPECT_EQ(d.Mode, m);
        Fenetre().StatusLine->showMessage("avant");
        Fenetre().SetModeVues(d.Mode);
        const Qt::CursorShape curseur = d.CurseurCroix ? Qt::CrossCursor : Qt::ArrowCursor;
        for (TGraphique* vue : {Fenetre().VueDessus, Fenetre().VueFace, Fenetre().VueCote}) {
            EXPECT_EQ(vue->Mode, d.Mode);
            EXPECT_EQ(vue->Dessin()->cursor().shape(), curseur);
        }
        EXPECT_EQ(Fenetre().Vue3D->Mode, d.Permis3D ? d.Mode : MODE_NORMAL);
        EXPECT_EQ(Fenetre().Vue3D->Dessin()->cursor().shape(), d.Permis3D ? curseur : Qt::ArrowCursor);
        const std::string aide = *d.CleAide ? Texte(d.CleAide) : "";
        EXPECT_EQ(DepuisQ(Fenetre().StatusLine->currentMessage()), aide);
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
    Fenetre().StatusLine->showMessage("resultats");
    Fenetre().Vue3D->SetMode(MODE_SOURCE);
    EXPECT_EQ(Fenetre().StatusLine->currentMessage(), "resultats");
    Fenetre().ResultatsCharges = true;
    Fenetre().SetModeVues(MODE_NORMAL);
    EXPECT_EQ(Fenetre().StatusLine->currentMessage(), "resultats");
    Fenetre().ResultatsCharges = false;
    Fenetre().SetModeVues(MODE_NORMAL);
    EXPECT_TRUE(Fenetre().StatusLine->currentMessage().isEmpty());
}

// Enter over the lighting maps opened the map of the picked faces but left the menus as they
// stood before it, although closing the map deselects everything.
TEST_F(VuesTest, EntreeOuvreLaCarteEclairageEtMetLesMenusAJour) {
    CProjet& projet = Ouvrir({.DomaineProjet = DOMAINE_ECLAIRAGE});
    Fenetre().ResultatsCharges = true;
    CPlan* mur = projet.GetBatiment()->GetPlanDuLocal(0);
    mur->Selectionner(-1);
    Fenetre().AjouterSelectionCarteEclairage({mur, mur, 0});
    Fenetre().MenuEditionRedessinerTout->setEnabled(false);   // a state the menus no longer follow
    std::string montree;
    m_Harnais.Script().AjouterModal([&](QDialog& dialogue) {
        montree = dialogue.objectName().toStdString();
        return QDialog::Accepted;
    });
    Fenetre().VueDessus->FormKeyDown(kToucheEntree);
    EXPECT_EQ(montree, "ResultatCartographieEclairage");
    EXPECT_FALSE(mur->EstSelectionne());
    EXPECT_TRUE(Fenetre().MenuEditionRedessinerTout->isEnabled());
    m_Harnais.Script().VerifierScriptEpuise();
}

// Leaving a point-entry mode deletes the marker from the drawing; leaving a paste mode erases
// the paste box and keeps the marker for the point mode that drew it.
TEST_F(VuesTest, QuitterUnModeEffaceLeMarqueur) {
    Ouvrir();
    Fenetre().SetModeVues(MODE_SOURCE);
    Marqueur = CreerSphere(false, 1, 1, 1, 0.5);
    BaseDessin->AjouterEntite(Marqueur);
    const CadHandle marqueur = Marqueur;
    Fenetre().SetModeVues(MODE_NORMAL);
    EXPECT_EQ(Marqueur, kCadAucun);
    EXPECT_EQ(BaseDessin->Entite(marqueur), nullptr);

    Fenetre().SetModeVues(MODE_COLLAGE);
    DessinerBoiteCollage({0, 0, 0}, {1, 1, 1});
    const size_t avecBoite = BaseDessin->NombreEntites();
    Marqueur = CreerCube(0, 0, 0, 1);
    BaseDessin->AjouterEntite(Marqueur);
    Fenetre().VueFace->EffacerMarqueur();
    EXPECT_EQ(BaseDessin->NombreEntites(), avecBoite + 1 - 4);   // the box's four outlines go
    EXPECT_NE(Marqueur, kCadAucun);
    BaseDessin->SupprimerEntite(Marqueur);
    Marqueur = kCadAucun;
}

// The Vue items: the mark before the click decides, the menu's opening sets the marks.
TEST_F(VuesTest, ReduireEtMontrerUneVue) {
    Fenetre().show();   // first: the first show starts a new project
    Ouvrir();
    Fenetre().WindowTile();
    ASSERT_TRUE(Fenetre().MenuVueFace->isChecked());
    Fenetre().MenuVueFaceClick();
    EXPECT_TRUE(Fenetre().VueFace->isMinimized());
    EXPECT_TRUE(Fenetre().MenuVueFace->isChecked());
    Fenetre().MenuVueClick();
    EXPECT_FALSE(Fenetre().MenuVueFace->isChecked());
    EXPECT_TRUE(Fenetre().MenuVueCote->isChecked());
    Fenetre().MenuVueFaceClick();
    EXPECT_FALSE(Fenetre().VueFace->isMinimized());
    Fenetre().VueCote->close();   // closing a view minimises it
    Fenetre().MenuVueClick();
    EXPECT_TRUE(Fenetre().MenuVueFace->isChecked());
    EXPECT_FALSE(Fenetre().MenuVueCote->isChecked());
    Fenetre().WindowTile();
    EXPECT_FALSE(Fenetre().VueCote->isMinimized());
}

// The four tiled views of a small building, for a developer to look at.
TEST_F(VuesTest, CaptureDesQuatreVues) {
    Fenetre().show();
    CProjet& projet = Ouvrir();
    auto* source = new CSourceAcoustique;
    source->SetPosition(2, 2, 1);
    projet.AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source));
    Fenetre().MenuOptionLabelClick();
    Fenetre().WindowTile();
    QApplication::processEvents();   // the maximised frame and the tiling reach the views
    Fenetre().RafraichirVues(true);
    for (TGraphique* vue : Vues()) {
        EXPECT_EQ(vue->windowTitle().contains('?'), false) << DepuisQ(vue->windowTitle());
        EXPECT_GT(PixelsDessines(*vue), 200) << SuffixeVue(vue->Type);
    }
    EXPECT_EQ(Fenetre().VueFace->windowTitle(), "Vue de face");
    EXPECT_EQ(Fenetre().VueCote->windowTitle(), QString::fromUtf8("Vue de côté"));
    EXPECT_FALSE(CHarnaisFenetre::Capturer(Fenetre(), "quatre_vues").empty());
}

// A lighting project holding a chimney skylight with a glazed band, a two-slope skylight and a
// window with its sun shade, in the four views and on the report's 3-D picture, for a developer to
// look at.
TEST_F(VuesTest, CapturePuitsEtFenetre) {
    Fenetre().show();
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
    Fenetre().InitialiserVues();
    Fenetre().WindowTile();
    QApplication::processEvents();
    Fenetre().RafraichirVues(true);
    for (TGraphique* vue : Vues()) EXPECT_GT(PixelsDessines(*vue), 200) << SuffixeVue(vue->Type);
    EXPECT_FALSE(CHarnaisFenetre::Capturer(Fenetre(), "puits_fenetre_vues").empty());

    // The report's picture: the building, and the magenta source grids of both skylights and the
    // window.
    TDrawProjet dessin(Fenetre(), &Fenetre());
    dessin.resize(800, 600);
    EXPECT_FALSE(CHarnaisFenetre::Capturer(dessin, "puits_fenetre_3d").empty());
    int magenta = 0;
    for (const Canvas3D::Primitive& p : dessin.Draw3D->Primitives())
        magenta += p.stylo.Couleur == 0xFF00FF;
    EXPECT_GT(magenta, 10);
}

// --- Framing the workshop: every view shows the whole building in its middle, at any window size.

namespace {

// Where a view's drawing lands in its window, in pixels: the building's planes, and everything.
struct SEmpriseVue {
    std::optional<CadRect2D> Batiment, Tout;
};
void Etendre(std::optional<CadRect2D>& r, const CadPoint2D& p) {
    if (!r) r = CadRect2D{p.x, p.y, p.x, p.y};
    r = CadRect2D{std::min(r->xmin, p.x), std::min(r->ymin, p.y), std::max(r->xmax, p.x), std::max(r->ymax, p.y)};
}
SEmpriseVue EmpriseVue(const TGraphique& vue) {
    const CadVue& v = *vue.Vue();
    SEmpriseVue emprise;
    for (CadHandle h : v.Base().EntitesDessinees())
        for (const CadTrace& t : v.Traces(h))
            for (const CadPoint2D& p : t.Points) {
                const CadPoint2D px = v.VueVersPixel(p);
                Etendre(emprise.Tout, px);
                if (v.Base().Entite(h)->Calque == "L_BATIMENT") Etendre(emprise.Batiment, px);
            }
    return emprise;
}
testing::AssertionResult Dans(const CadRect2D& r, int largeur, int hauteur) {
    if (r.xmin >= 0 && r.ymin >= 0 && r.xmax <= largeur && r.ymax <= hauteur) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << r.xmin << ", " << r.ymin << ")-(" << r.xmax << ", " << r.ymax
                                       << ") leaves the window " << largeur << " x " << hauteur;
}

// The building lies inside the view with its middle within 2 pixels of the window's; with
// `toutVisible`, nothing the view draws is cut.
void AttendreBatimentCentre(const TGraphique& vue, bool toutVisible = true) {
    SCOPED_TRACE(SuffixeVue(vue.Type));
    const CadVue& v = *vue.Vue();
    ASSERT_EQ(QSize(v.Largeur(), v.Hauteur()), vue.Dessin()->size()) << "the viewport is the window";
    const SEmpriseVue emprise = EmpriseVue(vue);
    ASSERT_TRUE(emprise.Batiment && emprise.Tout);
    EXPECT_TRUE(Dans(*emprise.Batiment, v.Largeur(), v.Hauteur()));
    EXPECT_NEAR((emprise.Batiment->xmin + emprise.Batiment->xmax) / 2, v.Largeur() / 2.0, 2);
    EXPECT_NEAR((emprise.Batiment->ymin + emprise.Batiment->ymax) / 2, v.Hauteur() / 2.0, 2);
    if (toutVisible) {
        EXPECT_TRUE(Dans(*emprise.Tout, v.Largeur(), v.Hauteur()));
    }
}

// The heights on screen of the view's axis and dimension labels, in pixels.
std::vector<double> HauteursLabelsAxes(const TGraphique& vue) {
    const CadVue& v = *vue.Vue();
    std::vector<double> hauteurs;
    for (CadHandle h : v.Base().EntitesDessinees()) {
        if (!v.Base().Entite(h)->Calque.starts_with("L_XYZ")) continue;
        for (const CadTrace& t : v.Traces(h))
            if (t.EstTexte) hauteurs.push_back(t.Hauteur * std::hypot(t.AxeY.x, t.AxeY.y) * v.Echelle());
    }
    return hauteurs;
}

// The building's dimension labels in the views used to read with a point ("40.0"), where every
// field reads "40,0": they follow the program's conventions, whatever the system's locale.
TEST_F(FenetreAvecProjetsTest, CotesDuBatimentAvecLaVirguleDansChaqueVue) {
    const CConventionsFrancaisesEssai francais;
    Ouvrir(CopieAtelier());
    ASSERT_NE(Fenetre().Projet()->GetBatiment(), nullptr);
    for (TGraphique* vue : {Fenetre().VueCote, Fenetre().VueDessus, Fenetre().VueFace, Fenetre().Vue3D}) {
        const std::string calque = std::string("L_XYZ") + SuffixeVue(vue->Type);
        SCOPED_TRACE(calque);
        ASSERT_TRUE(vue->Vue()->CalqueAffiche(calque));
        std::vector<std::string> textes;
        for (CadHandle h : BaseDessin->EntitesDuCalque(calque))
            if (const CadTexte* texte = BaseDessin->Entite(h)->Si<CadTexte>()) textes.push_back(texte->Texte);
        // The hall is 40 x 25 x 8 m.
        for (const char* cote : {"40,0", "25,0", "8,0"})
            EXPECT_NE(std::find(textes.begin(), textes.end(), cote), textes.end()) << cote;
        for (const std::string& t : textes) EXPECT_EQ(t.find('.'), std::string::npos) << t;
    }
}

// The main window's size when the project is opened, then the one it is given.
struct STaillesFenetre {
    QSize Ouverture, Ensuite;
};
void PrintTo(const STaillesFenetre& t, std::ostream* os) {
    *os << t.Ouverture.width() << " x " << t.Ouverture.height() << " then " << t.Ensuite.width() << " x "
        << t.Ensuite.height();
}

}  // namespace

class CadrageAtelierTest : public FenetreAvecProjetsTest, public ::testing::WithParamInterface<STaillesFenetre> {
protected:
    std::vector<TGraphique*> Vues() const {
        return {Fenetre().VueCote, Fenetre().VueDessus, Fenetre().VueFace, Fenetre().Vue3D};
    }
    void Dimensionner(QSize taille) {
        Fenetre().setWindowState(Qt::WindowNoState);
        Fenetre().resize(taille);
        QApplication::processEvents();   // the tiled views follow the main window
        ASSERT_EQ(Fenetre().size(), taille);
    }
    void AttendreToutesCentrees(const char* quand) {
        SCOPED_TRACE(quand);
        for (TGraphique* vue : Vues()) AttendreBatimentCentre(*vue);
    }
};

// The views used to be off-centre: the top view was framed on its left part and ran off its
// right edge, the axes and labels on one side of the building pushed the others aside, and
// labels had one model height, huge in the side view and tiny in the 3-D view.
TEST_P(CadrageAtelierTest, ChaqueVueCadreLeBatimentAuMilieu) {
    const STaillesFenetre tailles = GetParam();
    Fenetre().show();
    Dimensionner(tailles.Ouverture);
    Ouvrir(CopieAtelier());
    ASSERT_NE(Fenetre().Projet()->GetBatiment(), nullptr);
    AttendreToutesCentrees("a l'ouverture");
    const std::string capture = "cadrage_atelier_" + std::to_string(tailles.Ouverture.width());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(Fenetre(), capture).empty());

    // Axis and dimension labels read the same in the four views.
    std::vector<double> hauteurs;
    for (TGraphique* vue : Vues()) {
        const std::vector<double> h = HauteursLabelsAxes(*vue);
        ASSERT_EQ(h.size(), 6u) << SuffixeVue(vue->Type);
        if (hauteurs.empty()) hauteurs = h;
        for (size_t i = 0; i < h.size(); ++i)
            EXPECT_NEAR(h[i], hauteurs[i], 1e-9) << SuffixeVue(vue->Type) << ", label " << i;
    }
    for (double h : hauteurs) EXPECT_GE(h, 9) << "a label too small to read";

    // A new size, as when the window is maximised after the project was opened, then a tiling.
    Dimensionner(tailles.Ensuite);
    AttendreToutesCentrees("apres un changement de taille");
    Fenetre().WindowTile();
    QApplication::processEvents();
    AttendreToutesCentrees("en mosaique");

    // Another calculation type draws the project again.
    Fenetre().BasculerTypeCalcul(CALCUL_DN);
    AttendreToutesCentrees("apres un changement de type de calcul");

    // Zooming out keeps the building in the middle; Plein écran frames it again.
    TGraphique* dessus = Fenetre().VueDessus;
    Fenetre().ZoneMdi->setActiveSubWindow(dessus);
    Fenetre().MenuVueZoomOutClick();
    Fenetre().MenuVueZoomOutClick();
    AttendreBatimentCentre(*dessus, false);
    ASSERT_TRUE(dessus->Vue()->ZoomFacteur(3, 0, 0));   // into a corner
    Fenetre().MenuVuePleinEcranClick();
    AttendreBatimentCentre(*dessus);
}

INSTANTIATE_TEST_SUITE_P(Tailles, CadrageAtelierTest,
                         ::testing::Values(STaillesFenetre{{1600, 1000}, {1024, 768}},
                                           STaillesFenetre{{1024, 768}, {1600, 1000}}),
                         [](const ::testing::TestParamInfo<STaillesFenetre>& info) {
                             const QSize t = info.param.Ouverture;
                             return "Ouverte" + std::to_string(t.width()) + "x" + std::to_string(t.height());
                         });

// --- Working in the views with the mouse and the keyboard, driven by pixel positions.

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
        m_Projet = &PlacerProjet(ProjetEssai().Boite().TypesSource(1).Construire());
        m_Type = m_Projet->GetTypeSource(0);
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
    Script().AjouterModal([this](QDialog& d) {
        auto* source = qobject_cast<TDefinitionSourceAcoustique*>(&d);
        EXPECT_EQ(source ? source->GetIndiceEdition() : 0, -2);
        EXPECT_EQ(DepuisQ(Fenetre().Z->text()), "1.200");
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

// Over computed lighting maps, Shift+click picks the face whose map is wanted and Alt+click
// empties the picked faces.
TEST_F(InteractionVuesTest, SurLesCartesDEclairageLeDoubleCliqueChoisitUneFace) {
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
    Fenetre().ResultatsCharges = true;
    Fenetre().CartesCalculees = true;
    TGraphique* dessus = Fenetre().VueDessus;
    const QPoint mur = Pixel(dessus, {5, 0, 0});
    Cliquer(dessus, mur, {.Shift = true});
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    ASSERT_EQ(Fenetre().SelectionsCartesEclairage.size(), 1u);
    EXPECT_NE(Fenetre().SelectionsCartesEclairage[0].EntiteChoisie, nullptr);

    Cliquer(dessus, Pixel(dessus, {16, 11, 0}), {.Alt = true});
    EXPECT_TRUE(Fenetre().SelectionsCartesEclairage.empty());
    Fenetre().ResultatsCharges = false;
}
