// The placed dialogs whose faces take an optical plane type, driven offscreen on the test host with
// the optical window scripted: the disc and the trapezoid in both domains, profiles and rectangles of a
// lighting project, and the support lists that receive what is placed on a screen or a volume.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

#include "core/CLangue.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceCirculaire.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeVolume.h"
#include "support/ModeleTest.h"
#include "ui/architecture/TDefinitionProfileCercle.h"
#include "ui/architecture/TDefinitionProfileLigneCourbe.h"
#include "ui/architecture/TDefinitionReseauEcransSurfaces.h"
#include "ui/architecture/TDefinitionSurfaceCercle.h"
#include "ui/architecture/TDefinitionSurfaceRectangle.h"
#include "PlacesSurPlanTest.h"
#include "TypesOptiques.h"

namespace {

class PlacesOptiquesTest : public PlacesSurPlanTest {
protected:
    // A disc of radius 1 at (x, 2) or a trapezoid at (x, 1) with bases 3 and 1, height 2, shift 1.
    static void Disque(TDefinitionSurfaceCercle& d, const char* x = "2") {
        d.X->setText(x);
        d.Y->setText("2");
        d.R->setText("1");
    }
    static void Trapeze(TDefinitionSurfaceTrapeze& d, const char* x = "1") {
        d.X->setText(x);
        d.Y->setText("1");
        d.A->setText("1");
        d.H->setText("2");
        d.GrandeLargeur->setText("3");
        d.PetiteLargeur->setText("1");
    }
    // "Type de plans" on the dialog, answered with these materials.
    void Types(std::vector<CProprieteEclairage*> choix) {
        TypesOptiques(Script(), m_Optique, std::move(choix));
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        EXPECT_TRUE(m_Optique.Montre);
    }
    void Reseau(int nombreX, double deltaX) {
        Script().AjouterModal([=](QDialog& dialogue) {
            auto& reseau = dynamic_cast<TDefinitionReseauEcransSurfaces&>(dialogue);
            reseau.NombreX = nombreX;
            reseau.DeltaX = deltaX;
            reseau.NombreY = 1;
            reseau.DeltaY = 0;
            return int(mrOk);
        });
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonReseauSurfaces"));
    }

    SRecuOptique m_Optique;
};

// Both shapes take the optical window whatever the domain; an acoustic project refuses them new,
// yet an unchanged one still closes with OK.
TEST_F(PlacesOptiquesTest, DisqueEtTrapezeRefusesEnAcoustique) {
    CProprieteEclairage* o = AjouterMateriauOptique(*m_Projet);
    struct Cas {
        const char* nom;
        bool disque;
        const char* cle;
    };
    for (const Cas& c : {Cas{"disque", true, "MSG_ERR_304"}, Cas{"trapeze", false, "MSG_ERR_326"}}) {
        SCOPED_TRACE(c.nom);
        TDialoguePlacement* d = nullptr;
        if (c.disque) {
            auto& disque = Place<TDefinitionSurfaceCercle>();
            Disque(disque);
            d = &disque;
        } else {
            auto& trapeze = Place<TDefinitionSurfaceTrapeze>();
            Trapeze(trapeze);
            d = &trapeze;
        }
        Types({o});
        EXPECT_EQ(m_Optique.Lignes, Noms{Texte("LIB_FaceVisible")});
        EXPECT_EQ(m_Optique.Mode, TDefinitionProprietesOptique::kChoix);
        EXPECT_TRUE(m_Optique.ParDialogue);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), Noms{Texte(c.cle)});
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(m_Projet->GetNbSurfaces(), 0);
    }

    // A disc that came with the project (made while it was a lighting project).
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
    auto& n = Place<TDefinitionSurfaceCercle>();
    Disque(n);
    Types({o});
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    ASSERT_EQ(m_Projet->GetNbSurfaces(), 1);
    m_Projet->SetDomaine(DOMAINE_ACOUSTIQUE);
    CPlanSurface* disque = m_Projet->GetSurface(0);
    auto& e = Place<TDefinitionSurfaceCercle>(0);
    EXPECT_TRUE(e.ButtonOK->isEnabled());
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(e.result(), mrOk);
    EXPECT_EQ(m_Projet->GetSurface(0), disque);
    Script().VerifierScriptEpuise();
}

TEST_F(PlacesOptiquesTest, DisqueEtTrapezeDUnProjetDEclairage) {
    Eclairage();
    CProprieteEclairage* o = AjouterMateriauOptique(*m_Projet);
    CProprieteEclairage* q = AjouterMateriauOptique(*m_Projet);

    // A new disc with a grid of three by 4 from x = 2: the copy at 10 leaves the support.
    auto& d = Place<TDefinitionSurfaceCercle>();
    Disque(d);
    d.ButtonOK->setEnabled(true);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_302")});
    Types({o});
    Reseau(3, 4);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_549")});
    ASSERT_EQ(m_Projet->GetNbSurfaces(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto* disque = dynamic_cast<const CPlanSurfaceCirculaire*>(m_Projet->GetSurface(i));
        ASSERT_NE(disque, nullptr);
        EXPECT_EQ(disque->GetProprieteEclairage(0), o);
        EXPECT_TRUE(disque->EstSurPlanSupport());
    }

    // A trapezoid made, then its type only changed: the question; Yes replaces it under its name.
    auto& t = Place<TDefinitionSurfaceTrapeze>();
    Trapeze(t);
    Types({o});
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    ASSERT_EQ(m_Projet->GetNbSurfaces(), 3);
    const std::string nom = m_Projet->GetSurface(2)->GetNom();
    {
        const CProjetInchange inchange(*m_Projet);
        EXPECT_EQ(Place<TDefinitionSurfaceTrapeze>(2).PetiteLargeur->text(), "1");
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_TRUE(Montres().empty());
        EXPECT_TRUE(inchange.Inchange());
    }
    Place<TDefinitionSurfaceTrapeze>(2);
    Types({q});
    EXPECT_EQ(m_Optique.Proprietes, std::vector<CProprieteEclairage*>{o}) << "the window starts from the surface's";
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_026")});
    ASSERT_EQ(m_Projet->GetNbSurfaces(), 3);
    EXPECT_EQ(m_Projet->GetSurface(2)->GetNom(), nom);
    EXPECT_EQ(m_Projet->GetSurface(2)->GetProprieteEclairage(0), q);

    // While results are loaded the dialog only shows the type.
    m_Hote.Resultats = true;
    {
        const CProjetInchange inchange(*m_Projet);
        auto& r = Place<TDefinitionSurfaceCercle>(0);
        TypesOptiques(Script(), m_Optique, {q}, mrCancel);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        EXPECT_TRUE(m_Optique.Montre);
        EXPECT_FALSE(r.ButtonOK->isEnabled());
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
        EXPECT_TRUE(inchange.Inchange());
    }
    m_Hote.Resultats = false;
    Script().VerifierScriptEpuise();
}

// In a lighting project the rectangle and the profiles take their type from the optical window.
TEST_F(PlacesOptiquesTest, RectangleEtProfilesDUnProjetDEclairage) {
    Eclairage();
    CProprieteEclairage* o = AjouterMateriauOptique(*m_Projet);

    auto& r = Place<TDefinitionSurfaceRectangle>();
    r.X->setText("1");
    r.Y->setText("1");
    r.L->setText("2");
    r.H->setText("2");
    Types({o});
    EXPECT_EQ(m_Optique.Lignes, Noms{Texte("LIB_FaceVisible")});
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    ASSERT_EQ(m_Projet->GetNbSurfaces(), 1);
    EXPECT_EQ(m_Projet->GetSurface(0)->GetProprieteEclairage(0), o);
    EXPECT_EQ(m_Projet->GetSurface(0)->GetProprieteAcoustique(0), nullptr);

    auto& c = Place<TDefinitionProfileCercle>();
    c.X->setText("3");
    c.Y->setText("3");
    c.R->setText("1");
    c.H->setText("2");
    Types({o});
    EXPECT_EQ(m_Optique.Lignes, Noms{Texte("LIB_FaceActive")});
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));

    auto& l = Place<TDefinitionProfileLigneCourbe>();
    l.TableauPoint->setRowCount(3);
    const char* cellules[3][2] = {{"1", "6"}, {"4", "6"}, {"", ""}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) l.TableauPoint->setItem(i, j, new QTableWidgetItem(cellules[i][j]));
    l.H->setText("2");
    Types({o});
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());

    ASSERT_EQ(m_Projet->GetNbGroupes(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto* profile = dynamic_cast<const CGroupeProfile*>(m_Projet->GetGroupe(i));
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->Facette(0)->GetProprieteEclairage(0), o);
    }
    Script().VerifierScriptEpuise();
}

// What stands on a screen or a volume face is listed once by its support, also after a replacement.
TEST_F(PlacesOptiquesTest, UneFoisDansLaListeDuSupport) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    CProprieteAcoustique* q = AjouterPropriete("q");
    auto possede = std::make_unique<CPlanEcranRectangulaire>(CPoint3D{-2, 0, 0}, CPoint3D{2, 0, 0}, CPoint3D{-2, 0, 3});
    CPlanEcran* ecran = possede.get();
    ASSERT_EQ(m_Projet->AjouterEcran(std::move(possede)), 1);
    CGroupeVolume* volume = VolumeBoite({1, 1, 0}, 2, 2, 2);
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupeVolume>(volume)), 1);

    // A rectangle on the screen, on the volume's first face, then each replaced with another type.
    struct Support {
        const char* nom;
        CPlan* plan;
        std::function<const std::vector<CPlanSurface*>&()> liste;
    };
    const Support supports[] = {
        {"ecran", ecran, [ecran]() -> const std::vector<CPlanSurface*>& { return ecran->GetSurfaces(); }},
        {"face de volume", volume->Face(0),
         [volume]() -> const std::vector<CPlanSurface*>& { return volume->Surfaces(); }},
    };
    for (const Support& s : supports) {
        SCOPED_TRACE(s.nom);
        auto& d = PlaceSur<TDefinitionSurfaceRectangle>(Sur(s.plan));
        d.X->setText("0.5");
        d.Y->setText("0.5");
        d.L->setText("1");
        d.H->setText("1");
        TypesDePlans(m_Recu, {p});
        d.ButtonTypeDePlanClick();
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_TRUE(Montres().empty());
        const int indice = m_Projet->GetNbSurfaces() - 1;
        ASSERT_EQ(s.liste(), std::vector<CPlanSurface*>{m_Projet->GetSurface(indice)});

        auto& e = Place<TDefinitionSurfaceRectangle>(indice);
        TypesDePlans(m_Recu, {q});
        e.ButtonTypeDePlanClick();
        Script().AjouterReponse(IDYES);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_026")});
        EXPECT_EQ(s.liste(), std::vector<CPlanSurface*>{m_Projet->GetSurface(indice)});
        EXPECT_EQ(m_Projet->GetSurface(indice)->GetProprieteAcoustique(0), q);
    }

    // A circle profile on the screen, then its facet count changed.
    auto& c = PlaceSur<TDefinitionProfileCercle>(Sur(ecran));
    c.X->setText("1.5");
    c.Y->setText("1.5");
    c.R->setText("0.5");
    c.H->setText("0.2");
    TypesDePlans(m_Recu, {p});
    c.ButtonTypeDePlanClick();
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    const int indice = m_Projet->GetNbGroupes() - 1;
    auto* profile = dynamic_cast<CGroupeProfile*>(m_Projet->GetGroupe(indice));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(ecran->GetProfiles(), std::vector<CGroupeProfile*>{profile});
    auto& e = Place<TDefinitionProfileCercle>(indice);
    e.Facettes->setCurrentText("6");
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_014")});
    profile = dynamic_cast<CGroupeProfile*>(m_Projet->GetGroupe(indice));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetNombreFacettes(), 6);
    EXPECT_EQ(ecran->GetProfiles(), std::vector<CGroupeProfile*>{profile});
    Script().VerifierScriptEpuise();
}

}  // namespace
