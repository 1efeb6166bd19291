// The window dialog, driven offscreen on the test host: a new window on the floor with its faces'
// and sun shade's types, the checks of OK in order, the edit of a window, the grid of copies, and
// the acoustic project's window.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/CLangue.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/groupes/CGroupeVolume.h"
#include "support/ModeleTest.h"
#include "ui/architecture/TDefinitionReseauEcransSurfaces.h"
#include "ui/eclairage/TDefinitionFenetre.h"
#include "PlacesSurPlanTest.h"
#include "TypesOptiques.h"

namespace {

class FenetreEclairageTest : public PlacesSurPlanTest {
protected:
    FenetreEclairageTest() {
        Eclairage();
        m_Interieur = AjouterMateriauOptique(*m_Projet);
        m_Exterieur = AjouterMateriauOptique(*m_Projet);
    }
    // A new window 1 x 1 at (x, 1) on the floor.
    TDefinitionFenetre& Nouvelle(const char* x = "1") {
        auto& d = Place<TDefinitionFenetre>();
        Rectangle(d, x);
        return d;
    }
    static void Rectangle(TDefinitionFenetre& d, const char* x) {
        d.X->setText(x);
        d.Y->setText("1");
        d.L->setText("1");
        d.H->setText("1");
    }
    // "Type de plans" (or the sun shade's) answered with these materials.
    void Types(std::vector<CProprieteEclairage*> choix, const char* bouton = "ButtonTypeDePlan") {
        TypesOptiques(Script(), m_Optique, std::move(choix));
        ASSERT_TRUE(m_Harnais.Cliquer(bouton));
    }
    CPlanSurfaceRectangulaireFenetre* Fenetre(int i) const { return m_Projet->GetFenetre(i); }
    // A window made through the dialog, both faces typed.
    CPlanSurfaceRectangulaireFenetre* Creer(const char* x = "1") {
        Nouvelle(x);
        Types({m_Interieur, m_Exterieur});
        EXPECT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_TRUE(Montres().empty());
        return m_Projet->GetNbFenetres() > 0 ? Fenetre(m_Projet->GetNbFenetres() - 1) : nullptr;
    }

    SRecuOptique m_Optique;
    CProprieteEclairage* m_Interieur = nullptr;
    CProprieteEclairage* m_Exterieur = nullptr;
};

// A new window shows 6 x 6 sources and waits for its faces' types; the two lines name the side of
// a window not yet built; the sun shade takes its own material.
TEST_F(FenetreEclairageTest, UneNouvelleFenetreAvecSaCasquette) {
    auto& d = Nouvelle();
    EXPECT_EQ(d.NbX->text(), "6");
    EXPECT_EQ(d.NbY->text(), "6");
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    EXPECT_EQ(DepuisQ(d.Numero->text()), Sol().PlanSupport->GetNom());
    EXPECT_FALSE(d.LCasquette->isEnabled());
    Types({m_Interieur, m_Exterieur});
    EXPECT_EQ(m_Optique.Lignes, (Noms{Texte("LIB_Cote") + " : " + Texte("LIB_Interieur"),
                                      Texte("LIB_Cote") + " : " + Texte("LIB_Exterieur")}));
    EXPECT_TRUE(d.ButtonOK->isEnabled());

    ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxCasquette"));
    EXPECT_TRUE(d.LCasquette->isEnabled());
    d.LCasquette->setText("0.6");
    Types({m_Exterieur}, "ButtonTypeDePlanCasquette");
    EXPECT_EQ(m_Optique.Lignes, Noms{Texte("LIB_Casquette")});
    EXPECT_EQ(d.ProprieteCasquette(), m_Exterieur);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(d.result(), mrOk);
    ASSERT_EQ(m_Projet->GetNbFenetres(), 1);
    const CPlanSurfaceRectangulaireFenetre* f = Fenetre(0);
    EXPECT_EQ(f->GetNbSourcesX(), 6);
    EXPECT_DOUBLE_EQ(f->GetLongueurCasquette(), 0.6);
    EXPECT_EQ(f->GetProprieteEclairage(0), m_Interieur);
    EXPECT_EQ(f->GetProprieteEclairage(1), m_Exterieur);
    EXPECT_EQ(f->GetProprieteCasquette(), m_Exterieur);
    EXPECT_EQ(f->GetPlanSupport(), Sol().PlanSupport);
    EXPECT_EQ(m_Hote.Compte("SetModeVues 0"), 1);
    Script().VerifierScriptEpuise();
}

// OK checks the fields, the types and the place in order; each refusal keeps the dialog open and
// the project without window. A depth typed with the box cleared is not read.
TEST_F(FenetreEclairageTest, RefusDeOK) {
    CGroupeVolume* volume = VolumeBoite({0, 0, 0});
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(volume)), 1);
    struct Cas {
        const char* nom;
        const char* champ;
        const char* texte;
        bool casquette;
        const char* cle;
    };
    const Cas cas[] = {
        {"x", "X", "a", false, "MSG_ERR_307"},
        {"h", "H", "", false, "MSG_ERR_310"},
        {"nb x reel", "NbX", "2.5", false, "MSG_ERR_553"},
        {"nb y", "NbY", "a", false, "MSG_ERR_554"},
        {"nb x nul", "NbX", "0", false, "MSG_ERR_555"},
        {"l nulle", "L", "0", false, "MSG_ERR_555"},
        {"profondeur vide", "LCasquette", "", true, "MSG_ERR_566"},
        {"profondeur nulle", "LCasquette", "0", true, "MSG_ERR_567"},
        {"casquette sans type", "LCasquette", "0.5", true, "MSG_ERR_312"},
        {"hors du plan", "X", "9.5", false, "MSG_ERR_556"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto& d = Nouvelle();
        Types({m_Interieur, m_Exterieur});
        d.CheckBoxCasquette->setChecked(c.casquette);
        d.findChild<QLineEdit*>(c.champ)->setText(c.texte);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), Noms{Texte(c.cle)});
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(m_Projet->GetNbFenetres(), 0);
    }

    // Only the interior face typed.
    Nouvelle();
    Types({m_Interieur, nullptr});
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_312")});

    // A volume face is no room plane.
    auto& face = PlaceSur<TDefinitionFenetre>(Sur(volume->Face(FACE_VOLUME_DESSUS)));
    Rectangle(face, "0");
    face.L->setText("0.5");
    face.H->setText("0.5");
    Types({m_Interieur, m_Exterieur});
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_556")});
    EXPECT_EQ(m_Projet->GetNbFenetres(), 0);

    auto& ignoree = Nouvelle();
    Types({m_Interieur, m_Exterieur});
    ignoree.LCasquette->setText("abc");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    ASSERT_EQ(m_Projet->GetNbFenetres(), 1);
    EXPECT_EQ(Fenetre(0)->GetLongueurCasquette(), 0);
    EXPECT_EQ(Fenetre(0)->GetCasquette(), nullptr);
    Script().VerifierScriptEpuise();
}

// An edited window: OK without a change asks nothing and keeps the window; a change asks first,
// No leaves the window as it was, Yes puts the new one in its place under the same number.
TEST_F(FenetreEclairageTest, EditionDUneFenetre) {
    CPlanSurfaceRectangulaireFenetre* f = Creer();
    ASSERT_NE(f, nullptr);
    const int numero = f->GetNumeroEntite();

    auto& inchangee = Place<TDefinitionFenetre>(0);
    EXPECT_EQ(inchangee.X->text(), "1");
    EXPECT_TRUE(inchangee.ButtonOK->isEnabled());
    EXPECT_FALSE(inchangee.CheckBoxCasquette->isChecked());
    EXPECT_EQ(DepuisQ(inchangee.Numero->text()), f->GetPlanSupport()->GetNom());
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(inchangee.result(), mrOk);
    EXPECT_EQ(Fenetre(0), f);

    auto& refusee = Place<TDefinitionFenetre>(0);
    refusee.L->setText("2");
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_051")});
    EXPECT_EQ(Messages().back().Titre, Texte("MSG_CONFIRMATION"));
    EXPECT_EQ(refusee.result(), mrCancel);
    EXPECT_EQ(Fenetre(0), f);
    EXPECT_DOUBLE_EQ(f->GetLongueur(), 1);

    auto& acceptee = Place<TDefinitionFenetre>(0);
    acceptee.L->setText("2");
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    Montres();
    EXPECT_EQ(acceptee.result(), mrOk);
    ASSERT_EQ(m_Projet->GetNbFenetres(), 1);
    EXPECT_DOUBLE_EQ(Fenetre(0)->GetLongueur(), 2);
    EXPECT_EQ(Fenetre(0)->GetNumeroEntite(), numero);
    EXPECT_EQ(Fenetre(0)->GetProprieteEclairage(1), m_Exterieur);
    Script().VerifierScriptEpuise();
}

// A grid of 3 along X and 2 along Y adds five copies in order; copies leaving the room plane are
// dropped with one message.
TEST_F(FenetreEclairageTest, GrilleDeCopies) {
    const auto grille = [this](double pasX) {
        Script().AjouterModal([pasX](QDialog& dialogue) {
            auto& reseau = dynamic_cast<TDefinitionReseauEcransSurfaces&>(dialogue);
            reseau.NombreX = 3;
            reseau.DeltaX = pasX;
            reseau.NombreY = 2;
            reseau.DeltaY = 1.5;
            return int(mrOk);
        });
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonReseauFenetres"));
    };
    Nouvelle();
    grille(2);
    Types({m_Interieur, m_Exterieur});
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    ASSERT_EQ(m_Projet->GetNbFenetres(), 6);
    const double attendus[][2] = {{1, 2.5}, {3, 1}, {3, 2.5}, {5, 1}, {5, 2.5}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(Fenetre(i + 1)->GetX(), attendus[i][0]);
        EXPECT_DOUBLE_EQ(Fenetre(i + 1)->GetY(), attendus[i][1]);
        EXPECT_EQ(Fenetre(i + 1)->GetProprieteEclairage(0), m_Interieur);
    }

    // From an unchanged window, by steps of 5: the column at x = 11 leaves the 10 m floor.
    Place<TDefinitionFenetre>(0);
    grille(5);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_557")});
    EXPECT_EQ(m_Projet->GetNbFenetres(), 6 + 3);
    Script().VerifierScriptEpuise();
}

// In an acoustic project a window has no daylight: no sun shade nor sources, and one acoustic
// line for its visible face.
TEST_F(FenetreEclairageTest, FenetreDeProjetAcoustique) {
    NouveauProjet(DOMAINE_ACOUSTIQUE, ANALYSE_OCTAVE);
    Batiment();
    CProprieteAcoustique* a = AjouterPropriete("a");
    auto& d = Nouvelle();
    EXPECT_FALSE(d.GroupBoxCasquette->isVisible());
    EXPECT_FALSE(d.GroupBoxEclairageNaturel->isVisible());
    TypesDePlans(m_Recu, {a});
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_EQ(m_Recu.Lignes, Noms{Texte("LIB_FaceVisible")});
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    ASSERT_EQ(m_Projet->GetNbFenetres(), 1);
    EXPECT_EQ(Fenetre(0)->GetProprieteAcoustique(0), a);
    EXPECT_EQ(Fenetre(0)->GetProprieteEclairage(0), nullptr);
    Script().VerifierScriptEpuise();
}

// While results are loaded the window is only shown.
TEST_F(FenetreEclairageTest, AvecDesResultatsOKEtGrilleInactifs) {
    Creer();
    m_Hote.Resultats = true;
    auto& d = Place<TDefinitionFenetre>(0);
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    EXPECT_FALSE(d.ButtonReseauFenetres->isEnabled());
}

TEST_F(FenetreEclairageTest, Capture) {
    auto& d = Nouvelle();
    d.CheckBoxCasquette->setChecked(true);
    d.CheckBoxCasquetteClick();
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "fenetre_eclairage").empty());
}

}  // namespace
