// The included-surface dialogs and their chooser, driven offscreen on the test host on the floor
// of a 10 x 10 x 4 building (extent 10 x 10 in its frame): the checks in their order, the plane types, the edited
// surface, the grid of copies, and what the lighting-only shapes refuse.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/CLangue.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "ui/architecture/TDefinitionArchitectureSurface.h"
#include "ui/architecture/TDefinitionReseauEcransSurfaces.h"
#include "ui/architecture/TDefinitionSurfaceCercle.h"
#include "ui/architecture/TDefinitionSurfaceRectangle.h"
#include "ui/commun/ModeVue.h"
#include "PlacesSurPlanTest.h"

namespace {

class SurfacesInclusesTest : public PlacesSurPlanTest {
protected:
    static void Champs(TDefinitionSurfaceRectangle& d, const char* x, const char* y, const char* l, const char* h) {
        d.X->setText(x);
        d.Y->setText(y);
        d.L->setText(l);
        d.H->setText(h);
    }
    // The next grid window closes with OK on these values.
    void Reseau(int nombreX, double deltaX, int nombreY, double deltaY, int resultat = mrOk) {
        Script().AjouterModal([=](QDialog& dialogue) {
            auto& reseau = dynamic_cast<TDefinitionReseauEcransSurfaces&>(dialogue);
            reseau.NombreX = nombreX;
            reseau.DeltaX = deltaX;
            reseau.NombreY = nombreY;
            reseau.DeltaY = deltaY;
            return resultat;
        });
    }
    // A rectangle of the project, made through the dialog with the type p.
    void AjouterRectangle(CProprieteAcoustique* p) {
        const int avant = m_Projet->GetNbSurfaces();
        auto& d = Place<TDefinitionSurfaceRectangle>();
        Champs(d, "1", "1", "2", "2");
        TypesDePlans(m_Recu, {p});
        d.ButtonTypeDePlanClick();
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        ASSERT_EQ(m_Projet->GetNbSurfaces(), avant + 1);
        Montres();
    }
};

TEST_F(SurfacesInclusesTest, RectangleNouveauVerifieDansLOrdre) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    auto& d = Place<TDefinitionSurfaceRectangle>();
    EXPECT_EQ(m_Hote.Appels, (Noms{"AnnulerSelection", "ViderPressePapier"}));
    EXPECT_EQ(d.HelpContext(), kAideDefinitionSurfaceRectangle);
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    EXPECT_EQ(d.Numero->text().toStdString(), Sol().PlanSupport->GetNom());
    EXPECT_EQ(d.LabelXMAXI->text(), "10.000");
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(d), Noms{});

    // The plane-type window closed with OK but without a type.
    TypesDePlans(m_Recu, {nullptr});
    d.ButtonTypeDePlanClick();
    EXPECT_EQ(m_Recu.Lignes, Noms{Texte("LIB_FaceVisible")});
    EXPECT_EQ(m_Recu.TransmissionPossible, std::vector<bool>{false}) << "a room plane";
    EXPECT_TRUE(d.ButtonOK->isEnabled());
    struct Cas {
        const char *nom, *x, *y, *l, *h, *cle;
    };
    const Cas sansType[] = {
        {"abc en X", "abc", "", "", "", "MSG_ERR_307"},
        {"longueur nulle", "0", "0", "0", "1", "MSG_ERR_311"},
        {"aucun type", "0", "0", "1", "1", "MSG_ERR_312"},
    };
    for (const Cas& c : sansType) {
        SCOPED_TRACE(c.nom);
        Champs(d, c.x, c.y, c.l, c.h);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), Noms{Texte(c.cle)});
    }
    TypesDePlans(m_Recu, {p});
    d.ButtonTypeDePlanClick();
    Champs(d, "-1", "0", "2", "2");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_313")});
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 0);

    // An exact fit of the extent is accepted; overlapping surfaces too.
    EXPECT_EQ(m_Hote.Compte("SetModeVues " + std::to_string(MODE_NORMAL)), 0);
    Champs(d, "0", "0", "10", "10");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(m_Hote.Compte("SetModeVues " + std::to_string(MODE_NORMAL)), 1) << "the placing mode ends";
    ASSERT_EQ(m_Projet->GetNbSurfaces(), 1);
    EXPECT_EQ(m_Projet->GetSurface(0)->GetProprieteAcoustique(0), p);
    AjouterRectangle(p);
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 2);
}

TEST_F(SurfacesInclusesTest, RectangleEdite) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    CProprieteAcoustique* q = AjouterPropriete("q");
    AjouterRectangle(p);
    CPlanSurface* surface = m_Projet->GetSurface(0);

    // Unchanged: no question, the project not modified, yet the grid is made.
    m_Projet->SetModifie(false);
    auto& d = Place<TDefinitionSurfaceRectangle>(0);
    EXPECT_EQ(d.X->text(), "1");
    EXPECT_TRUE(d.ButtonOK->isEnabled());
    Reseau(2, 3, 1, 0);
    d.ButtonReseauSurfacesClick();
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(m_Projet->GetSurface(0), surface);
    ASSERT_EQ(m_Projet->GetNbSurfaces(), 2);
    EXPECT_DOUBLE_EQ(m_Projet->GetSurface(1)->GetX(), 4);

    // Only the type: the question titled "Confirmation"; No keeps the surface.
    auto& e = Place<TDefinitionSurfaceRectangle>(0);
    TypesDePlans(m_Recu, {q});
    e.ButtonTypeDePlanClick();
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().Titre, Texte("MSG_CONFIRMATION"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_026")});
    EXPECT_EQ(m_Projet->GetSurface(0), surface);
    EXPECT_EQ(e.result(), mrOk);

    // Yes: replaced, same number.
    auto& f = Place<TDefinitionSurfaceRectangle>(0);
    TypesDePlans(m_Recu, {q});
    f.ButtonTypeDePlanClick();
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_NE(m_Projet->GetSurface(0), surface);
    EXPECT_EQ(m_Projet->GetSurface(0)->GetNom(), "plsr1");
    EXPECT_EQ(m_Projet->GetSurface(0)->GetProprieteAcoustique(0), q);
}

TEST_F(SurfacesInclusesTest, ReseauDeCopies) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    // Three along x by 1.5 from x = 7: the copy at 10 leaves the support, with one message.
    auto& d = Place<TDefinitionSurfaceRectangle>();
    Champs(d, "7", "1", "1", "1");
    TypesDePlans(m_Recu, {p});
    d.ButtonTypeDePlanClick();
    Reseau(3, 1.5, 1, 0);
    d.ButtonReseauSurfacesClick();
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_549")});
    ASSERT_EQ(m_Projet->GetNbSurfaces(), 2);
    EXPECT_DOUBLE_EQ(m_Projet->GetSurface(1)->GetX(), 8.5);

    // A grid asked, then the dialog cancelled: no copy.
    auto& e = Place<TDefinitionSurfaceRectangle>();
    Champs(e, "1", "5", "1", "1");
    Reseau(3, 1.5, 1, 0);
    e.ButtonReseauSurfacesClick();
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 2);
}

TEST_F(SurfacesInclusesTest, DisqueEtTrapeze) {
    // In an acoustic project the types go through the optical window, which this build does not
    // open: the field checks come first, in the shapes' order.
    auto& t = Place<TDefinitionSurfaceTrapeze>();
    EXPECT_EQ(t.HelpContext(), kAideDefinitionSurfaceTrapeze);
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(t), Noms{});
    t.ButtonOK->setEnabled(true);
    t.X->setText("1");
    t.Y->setText("1");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_319")}) << "a before the height";
    t.A->setText("0");
    t.H->setText("1");
    t.GrandeLargeur->setText("1");
    t.PetiteLargeur->setText("0");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_323")});
    t.PetiteLargeur->setText("3");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_324")}) << "a short base longer than the long one passes";

    auto& c = Place<TDefinitionSurfaceCercle>();
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(c), Noms{});
    c.ButtonOK->setEnabled(true);
    c.X->setText("1");
    c.Y->setText("1");
    c.R->setText("0");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_301")});

    // While results are loaded, OK and the grid are disabled.
    m_Hote.Resultats = true;
    auto& r = Place<TDefinitionSurfaceCercle>();
    EXPECT_FALSE(r.ButtonOK->isEnabled());
    EXPECT_FALSE(r.ButtonReseauSurfaces->isEnabled());
    m_Hote.Resultats = false;
}

TEST_F(SurfacesInclusesTest, ChoixAcoustiqueVaAuRectangle) {
    TDefinitionArchitectureSurface choix(m_Hote);
    choix.Placement = Sol();
    choix.show();
    EXPECT_FALSE(choix.Trapeze->isEnabled());
    EXPECT_FALSE(choix.Cercle->isEnabled());
    EXPECT_TRUE(choix.Rectangle->isEnabled());
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(choix), Noms{});
    choix.hide();

    // Driven without being shown: the rectangle dialog gets the placement; cancelled, the
    // chooser does not show itself again.
    TDefinitionArchitectureSurface cache(m_Hote);
    cache.Placement = Sol();
    Script().AjouterModal([&](QDialog& dialogue) {
        auto* rectangle = qobject_cast<TDefinitionSurfaceRectangle*>(&dialogue);
        EXPECT_NE(rectangle, nullptr);
        if (rectangle) {
            EXPECT_EQ(rectangle->PlanSupport, cache.Placement.PlanSupport);
            EXPECT_EQ(rectangle->Numero->text().toStdString(), cache.Placement.PlanSupport->GetNom());
        }
        return int(mrCancel);
    });
    cache.RectangleClick();
    cache.ButtonOKClick();
    EXPECT_NE(cache.ModalResult(), mrOk);
    EXPECT_FALSE(cache.isVisible());

    Eclairage();
    TDefinitionArchitectureSurface lumiere(m_Hote);
    lumiere.show();
    EXPECT_TRUE(lumiere.Trapeze->isEnabled());
    EXPECT_TRUE(lumiere.Cercle->isEnabled());
}

}  // namespace
