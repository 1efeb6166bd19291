// The skylight dialogs, driven offscreen on the test host: the kind chooser, the chimney and the
// two-slope dialogs with their fields, the skylight they keep in the project from the first apply
// on, their plane types, the array of copies, and Annuler.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <functional>

#include "core/CLangue.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupePuitsDeLumiereDeuxPans.h"
#include "model/groupes/CGroupeVolume.h"
#include "support/ModeleTest.h"
#include "ui/architecture/TDefinitionReseauEcransSurfaces.h"
#include "ui/eclairage/TDefinitionArchitecturePuitsDeLumiere.h"
#include "ui/eclairage/TDefinitionPuitsDeLumiereCheminee.h"
#include "ui/eclairage/TDefinitionPuitsDeLumiereDeuxPans.h"
#include "PlacesSurPlanTest.h"
#include "TypesOptiques.h"

namespace {

class PuitsDeLumiereTest : public PlacesSurPlanTest {
protected:
    // The ceiling of the building (a roof plane: the shaft ends at the height asked), with a frame
    // from a corner of its reference rectangle.
    SPlacement PuitsPlafond() const {
        const CBatiment* batiment = m_Projet->GetBatiment();
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i) {
            CPlan* plan = batiment->GetPlanDuLocal(i);
            CCoinsPlan c;
            plan->GetRectangleRepere(c);
            if (std::abs(c[0].z - 4) < 1e-9 && std::abs(c[1].z - 4) < 1e-9 && std::abs(c[2].z - 4) < 1e-9)
                return Sur(plan);
        }
        ADD_FAILURE() << "no ceiling";
        return {};
    }
    // A chimney 1 x 1 at (x, 1), shaft down to z = 1, with the band asked.
    TDefinitionPuitsDeLumiereCheminee& Cheminee(const char* x = "1", const char* bandeau = "0") {
        auto& d = PlaceSur<TDefinitionPuitsDeLumiereCheminee>(PuitsPlafond());
        Remplir(d, x);
        d.HBandeau->setText(bandeau);
        return d;
    }
    TDefinitionPuitsDeLumiereDeuxPans& DeuxPans(const char* x = "1") {
        auto& d = PlaceSur<TDefinitionPuitsDeLumiereDeuxPans>(PuitsPlafond());
        Remplir(d, x);
        d.HauteurPans->setText("0.5");
        return d;
    }
    static void Remplir(TDialoguePuitsDeLumiere& d, const char* x) {
        d.X->setText(x);
        d.Y->setText("1");
        d.L->setText("1");
        d.H->setText("1");
        d.Hauteur->setText("1");
    }
    // "Type de plans", the optical window answering with these materials.
    void Optiques(std::vector<CProprieteEclairage*> choix, int resultat = mrOk) {
        TypesOptiques(Script(), m_Optique, std::move(choix), resultat);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    }
    void Acoustiques(std::vector<CProprieteAcoustique*> choix) {
        TypesDePlans(m_Recu, std::move(choix));
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    }
    // The array window closing with OK on these counts and steps.
    void Reseau(int nombreX, double pasX, int nombreY, double pasY) {
        Script().AjouterModal([=](QDialog& dialogue) {
            auto& reseau = dynamic_cast<TDefinitionReseauEcransSurfaces&>(dialogue);
            reseau.NombreX = nombreX;
            reseau.DeltaX = pasX;
            reseau.NombreY = nombreY;
            reseau.DeltaY = pasY;
            return int(mrOk);
        });
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonReseauPDL"));
    }
    CGroupePuitsDeLumiere* Puits(int i) const { return dynamic_cast<CGroupePuitsDeLumiere*>(m_Projet->GetGroupe(i)); }
    static std::vector<CProprieteEclairage*> Tous(CProprieteEclairage* o, size_t n) { return std::vector(n, o); }

    SRecuOptique m_Optique;
};

// The chooser hands its placement to the kind chosen and closes with that dialog's answer.
TEST_F(PuitsDeLumiereTest, LeChoixOuvreLeTypeChoisiEtRendSonResultat) {
    Eclairage();
    const SPlacement plafond = PuitsPlafond();
    struct Cas {
        const char* nom;
        bool cheminee;
        int resultat;
    };
    for (const Cas& c : {Cas{"cheminee", true, mrCancel}, Cas{"deux pans", false, mrOk}}) {
        SCOPED_TRACE(c.nom);
        TDefinitionArchitecturePuitsDeLumiere choix(m_Hote);
        choix.Placement = plafond;
        choix.show();
        EXPECT_TRUE(choix.TypeCheminee->isChecked());
        if (!c.cheminee) choix.TypeDeuxPansClick();
        bool ouvert = false;
        Script().AjouterModal([&](QDialog& d) {
            auto* puits = dynamic_cast<TDialoguePuitsDeLumiere*>(&d);
            ouvert = puits && (qobject_cast<TDefinitionPuitsDeLumiereCheminee*>(&d) != nullptr) == c.cheminee;
            if (puits) {
                EXPECT_EQ(puits->IndiceEdition(), -1);
                EXPECT_EQ(puits->PlanSupport, plafond.PlanSupport);
                EXPECT_DOUBLE_EQ(puits->LongueurX, plafond.LongueurX);
            }
            EXPECT_FALSE(choix.isVisible());
            return c.resultat;
        });
        choix.ButtonOK->click();
        EXPECT_TRUE(ouvert);
        EXPECT_EQ(choix.ModalResult(), c.resultat);
        EXPECT_FALSE(choix.isVisible());   // not shown again after a cancel
    }
    Script().VerifierScriptEpuise();
}

// The fields are read in order; the first failure gives its message and builds nothing.
TEST_F(PuitsDeLumiereTest, ChampsDeLaChemineeLusDansLOrdre) {
    Eclairage();
    struct Cas {
        const char* nom;
        const char* champ;
        const char* texte;
        const char* cle;   // null: accepted
    };
    const Cas cas[] = {
        {"x", "X", "a", "MSG_ERR_307"},
        {"y", "Y", "", "MSG_ERR_308"},
        {"l", "L", "?", "MSG_ERR_309"},
        {"h", "H", "a", "MSG_ERR_310"},
        {"hauteur", "Hauteur", "a", "MSG_ERR_560"},
        {"bandeau", "HBandeau", "a", "MSG_ERR_560"},
        {"nb x reel", "NbX", "2.5", "MSG_ERR_553"},
        {"nb y", "NbY", "a", "MSG_ERR_554"},
        {"nb x bandeau", "NbXBandeau", "a", "MSG_ERR_553"},
        {"nb y bandeau", "NbYBandeau", "", "MSG_ERR_554"},
        {"l nul", "L", "0", "MSG_ERR_562"},
        {"hauteur nulle", "Hauteur", "0", "MSG_ERR_562"},
        {"nb x nul", "NbX", "0", "MSG_ERR_562"},
        {"x nul", "X", "0", nullptr},
        {"x negatif", "X", "-0.1", "MSG_ERR_563"},
        {"bandeau negatif", "HBandeau", "-1", "MSG_ERR_563"},
        {"sans bandeau, ses sources ne comptent pas", "NbXBandeau", "0", nullptr},
    };
    auto& d = Cheminee();
    d.show();
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    Remplir(d, "1");
    EXPECT_EQ(d.HBandeau->text(), "0");
    EXPECT_EQ(d.NbX->text(), "6");
    EXPECT_EQ(d.NbYBandeau->text(), "6");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Remplir(d, "1");
        for (const char* nom : {"HBandeau", "NbX", "NbY", "NbXBandeau", "NbYBandeau"})
            d.findChild<QLineEdit*>(nom)->setText(std::string(nom) == "HBandeau" ? "0" : "6");
        d.findChild<QLineEdit*>(c.champ)->setText(c.texte);
        EXPECT_EQ(d.LireChamps(), c.cle == nullptr);
        EXPECT_EQ(Montres(), c.cle ? Noms{Texte(c.cle)} : Noms{});
    }
    // With a band its source counts must be positive.
    d.HBandeau->setText("0.5");
    d.NbXBandeau->setText("0");
    EXPECT_FALSE(d.LireChamps());
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_562")});
    EXPECT_EQ(m_Projet->GetNbGroupes(), 0);
}

// "Type de plans" builds the new skylight and lists both sides of the walls and of each glazed
// face; OK builds it again with its types, without a question; the band adds eight lines.
TEST_F(PuitsDeLumiereTest, UneNouvelleChemineeDeProjetDEclairage) {
    Eclairage();
    CProprieteEclairage* o = AjouterMateriauOptique(*m_Projet);
    auto& d = Cheminee();
    Optiques(Tous(o, 10));
    ASSERT_EQ(m_Projet->GetNbGroupes(), 1);
    CGroupePuitsDeLumiere* construit = Puits(0);
    ASSERT_NE(construit, nullptr);
    EXPECT_EQ(d.IndiceEdition(), 0);
    ASSERT_EQ(m_Optique.Lignes.size(), 10u);
    std::string libelle;
    LibelleFaceInterieurePuitsCheminee(0, libelle);
    EXPECT_EQ(m_Optique.Lignes[0], construit->GetNom() + " : " + libelle);
    construit->LibelleFaceVitreeExterieure(0, libelle);
    EXPECT_EQ(m_Optique.Lignes[9], construit->GetNom() + " : " + libelle);
    EXPECT_EQ(construit->GetFace(0)->GetProprieteEclairage(0), nullptr);   // typed by OK only
    EXPECT_TRUE(d.ButtonOK->isEnabled());

    d.HBandeau->setText("0.5");
    Optiques(Tous(o, 18));
    EXPECT_EQ(m_Optique.Lignes.size(), 18u);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 1);

    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), mrOk);
    ASSERT_EQ(m_Projet->GetNbGroupes(), 1);
    const CGroupePuitsDeLumiere* puits = Puits(0);
    ASSERT_EQ(puits->NombreFacesVitrees(), 5);
    for (int f = 0; f < puits->NombreFaces(); ++f)
        for (int cote = 0; cote < 2; ++cote) EXPECT_EQ(puits->GetFace(f)->GetProprieteEclairage(cote), o) << f;
    EXPECT_EQ(m_Hote.Compte("SetModeVues 0"), 1);
    Script().VerifierScriptEpuise();
}

// A side left without material is refused by OK; so are the sides of a band added after the types
// were chosen, whose entries the list never had.
TEST_F(PuitsDeLumiereTest, UnCoteSansMateriauEstRefuse) {
    Eclairage();
    CProprieteEclairage* o = AjouterMateriauOptique(*m_Projet);
    for (const bool bandeauAjoute : {false, true}) {
        SCOPED_TRACE(bandeauAjoute ? "bande ajoutee" : "un cote vide");
        auto& d = Cheminee();
        std::vector<CProprieteEclairage*> choix = Tous(o, 10);
        if (!bandeauAjoute) choix[3] = nullptr;
        Optiques(choix);
        if (bandeauAjoute) d.HBandeau->setText("0.5");
        const CGroupe* construit = m_Projet->GetGroupe(0);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_559")});
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(m_Projet->GetGroupe(0), construit);
        Script().AjouterReponse(IDYES);   // Annuler: the skylight built goes
        d.ButtonAnnuler->click();
        EXPECT_EQ(m_Projet->GetNbGroupes(), 0);
        Montres();
    }
}

// In an acoustic project the chimney has no daylight: no source boxes, no band, and the acoustic
// window lists the walls' sides and the top's inner side.
TEST_F(PuitsDeLumiereTest, UneChemineeDeProjetAcoustique) {
    CProprieteAcoustique* a = AjouterPropriete("a");
    CProprieteAcoustique* b = AjouterPropriete("b");
    auto& d = Cheminee();
    EXPECT_FALSE(d.GroupBoxSourceNaturelleFenetre->isVisible());
    EXPECT_FALSE(d.GroupBoxSourceNaturelleBandeau->isVisible());
    EXPECT_FALSE(d.HBandeau->isEnabled());
    EXPECT_EQ(d.HBandeau->text(), "0");
    std::vector<CProprieteAcoustique*> choix(9, a);
    choix[8] = b;
    Acoustiques(choix);
    EXPECT_TRUE(m_Recu.Octave);
    ASSERT_EQ(m_Recu.Lignes.size(), 9u);
    std::string libelle;
    Puits(0)->LibelleFaceVitreeInterieure(0, libelle);
    EXPECT_EQ(m_Recu.Lignes[8], Puits(0)->GetNom() + " : " + libelle);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    const CGroupePuitsDeLumiere* puits = Puits(0);
    EXPECT_EQ(puits->GetFace(3)->GetProprieteAcoustique(1), a);
    EXPECT_EQ(puits->GetFaceVitree(0)->GetProprieteAcoustique(0), b);
    Script().VerifierScriptEpuise();
}

// An opening off its room plane, a shaft out of the building, a volume face for a room plane and
// a two-slope skylight in an acoustic project are refused, the project left as it was.
TEST_F(PuitsDeLumiereTest, PlacementsRefuses) {
    CGroupeVolume* volume = VolumeBoite({0, 0, 0});
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(volume)), 1);
    struct Cas {
        const char* nom;
        std::function<TDialoguePuitsDeLumiere&()> ouvrir;
        const char* cle;
    };
    const Cas cas[] = {
        {"hors du plan", [&]() -> TDialoguePuitsDeLumiere& { return Cheminee("9.5"); }, "MSG_ERR_514"},
        {"hors du batiment",
         [&]() -> TDialoguePuitsDeLumiere& {
             auto& d = Cheminee();
             d.Hauteur->setText("5");
             return d;
         },
         "MSG_ERR_515"},
        {"face de volume",
         [&]() -> TDialoguePuitsDeLumiere& {
             auto& d = PlaceSur<TDefinitionPuitsDeLumiereCheminee>(Sur(volume->Face(FACE_VOLUME_DESSUS)));
             Remplir(d, "0");
             return d;
         },
         "MSG_ERR_514"},
        {"deux pans en acoustique", [&]() -> TDialoguePuitsDeLumiere& { return DeuxPans(); }, "MSG_ERR_516"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TDialoguePuitsDeLumiere& d = c.ouvrir();
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));   // no plane-type window is shown
        EXPECT_EQ(Montres(), Noms{Texte(c.cle)});
        EXPECT_EQ(m_Projet->GetNbGroupes(), 1);
        EXPECT_EQ(d.IndiceEdition(), -1);
        d.ButtonAnnuler->click();   // nothing built: no question
        EXPECT_FALSE(d.isVisible());
    }
    Script().VerifierScriptEpuise();
}

// An edited skylight: OK without a change rebuilds nothing and asks nothing; a change asks before
// replacing; Annuler after "Type de plans" asks, and on Yes puts the original back.
TEST_F(PuitsDeLumiereTest, EditionDUneCheminee) {
    Eclairage();
    CProprieteEclairage* o = AjouterMateriauOptique(*m_Projet);
    CProprieteEclairage* q = AjouterMateriauOptique(*m_Projet);
    Cheminee();
    Optiques(Tous(o, 10));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    CGroupePuitsDeLumiere* puits = Puits(0);
    const int numero = puits->GetNumeroEntite();

    auto& inchange = Place<TDefinitionPuitsDeLumiereCheminee>(0);
    EXPECT_EQ(inchange.X->text(), "1");
    EXPECT_EQ(inchange.Hauteur->text(), "1");
    ASSERT_NE(inchange.GroupeInitial(), nullptr);
    EXPECT_TRUE(inchange.ButtonOK->isEnabled());
    EXPECT_EQ(inchange.LabelXMAXI->text(), "10.000");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(inchange.result(), mrOk);
    EXPECT_EQ(Puits(0), puits);

    // A move, declined then accepted.
    auto& deplace = Place<TDefinitionPuitsDeLumiereCheminee>(0);
    deplace.X->setText("2");
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_052")});
    EXPECT_TRUE(deplace.isVisible());
    EXPECT_EQ(Puits(0), puits);
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    Montres();
    ASSERT_NE(Puits(0), puits);
    EXPECT_DOUBLE_EQ(Puits(0)->GetX(), 2);
    EXPECT_EQ(Puits(0)->GetNumeroEntite(), numero);
    EXPECT_EQ(Puits(0)->GetFace(4)->GetProprieteEclairage(1), o);

    // New types rebuild it; Annuler puts the skylight of the opening back.
    auto& types = Place<TDefinitionPuitsDeLumiereCheminee>(0);
    types.Hauteur->setText("2");
    Optiques(Tous(q, 10));
    EXPECT_DOUBLE_EQ(dynamic_cast<CGroupePuitsDeLumiereCheminee*>(Puits(0))->GetHauteurPuits(), 2);
    Script().AjouterReponse(IDNO);
    types.ButtonAnnuler->click();
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_053")});
    EXPECT_TRUE(types.isVisible());
    Script().AjouterReponse(IDYES);
    types.ButtonAnnuler->click();
    Montres();
    EXPECT_FALSE(types.isVisible());
    const auto* remis = dynamic_cast<CGroupePuitsDeLumiereCheminee*>(Puits(0));
    ASSERT_NE(remis, nullptr);
    EXPECT_DOUBLE_EQ(remis->GetHauteurPuits(), 1);
    EXPECT_DOUBLE_EQ(remis->GetX(), 2);
    EXPECT_EQ(remis->GetFace(0)->GetProprieteEclairage(0), o);
    EXPECT_EQ(remis->GetNumeroEntite(), numero);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 1);
    Script().VerifierScriptEpuise();
}

// An array of 3 along X and 2 along Y adds five copies in order, once, by OK; copies leaving the
// room plane are dropped with one message.
TEST_F(PuitsDeLumiereTest, ReseauDeCheminees) {
    Eclairage();
    CProprieteEclairage* o = AjouterMateriauOptique(*m_Projet);
    auto& d = Cheminee();
    Reseau(3, 2, 2, 4);
    Optiques(Tous(o, 10));
    EXPECT_EQ(m_Projet->GetNbGroupes(), 1) << "the plane-type button adds no copy";
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    ASSERT_EQ(m_Projet->GetNbGroupes(), 6);
    // The skylight (at (1, 1)), then its copies in their order.
    EXPECT_DOUBLE_EQ(Puits(0)->GetX(), 1);
    const double attendus[][2] = {{1, 5}, {3, 1}, {3, 5}, {5, 1}, {5, 5}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const CGroupePuitsDeLumiere* copie = Puits(i + 1);
        EXPECT_DOUBLE_EQ(copie->GetX(), attendus[i][0]);
        EXPECT_DOUBLE_EQ(copie->GetY(), attendus[i][1]);
        EXPECT_EQ(copie->GetFace(2)->GetProprieteEclairage(0), o);
    }
    EXPECT_EQ(d.result(), mrOk);

    // From x = 1 by steps of 5, the third column (x = 11) leaves the 10 m ceiling.
    auto& e = Place<TDefinitionPuitsDeLumiereCheminee>(0);
    Reseau(3, 5, 2, 4);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_564")});
    EXPECT_EQ(m_Projet->GetNbGroupes(), 6 + 3);
    EXPECT_EQ(e.result(), mrOk);
    Script().VerifierScriptEpuise();
}

// The two-slope skylight: its slopes' rise must be positive, every chooser lists 12 lines, a side
// without material is refused before anything is rebuilt, and an array copy leaving the room
// plane is dropped (for this kind, lying in the building means its opening on the room plane).
TEST_F(PuitsDeLumiereTest, DeuxPans) {
    Eclairage();
    CProprieteEclairage* o = AjouterMateriauOptique(*m_Projet);
    auto& d = DeuxPans();
    d.HauteurPans->setText("0");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_562")});
    EXPECT_EQ(m_Projet->GetNbGroupes(), 0);

    d.HauteurPans->setText("0.5");
    std::vector<CProprieteEclairage*> choix = Tous(o, 12);
    choix[11] = nullptr;
    Optiques(choix);
    ASSERT_EQ(m_Optique.Lignes.size(), 12u);
    std::string libelle;
    LibelleFaceExterieurePuitsDeuxPans(5, libelle);
    EXPECT_EQ(m_Optique.Lignes[11], Puits(0)->GetNom() + " : " + libelle);
    const CGroupe* construit = m_Projet->GetGroupe(0);
    d.X->setText("2");   // a change, which must not be built either
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_559")});
    EXPECT_EQ(m_Projet->GetGroupe(0), construit);

    Optiques(Tous(o, 12));
    Reseau(2, 9, 1, 0);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_564")});
    ASSERT_EQ(m_Projet->GetNbGroupes(), 1);
    const auto* puits = dynamic_cast<const CGroupePuitsDeLumiereDeuxPans*>(Puits(0));
    ASSERT_NE(puits, nullptr);
    EXPECT_DOUBLE_EQ(puits->GetX(), 2);
    EXPECT_DOUBLE_EQ(puits->GetHauteurPans(), 0.5);
    EXPECT_EQ(puits->GetFace(5)->GetProprieteEclairage(1), o);
    Script().VerifierScriptEpuise();
}

// New acoustic types for the outer sides of a two-slope skylight: the rebuilt skylight carries
// them there and keeps the inner sides' types. The project turns acoustic only for the choice (an
// acoustic project refuses the kind), as a project whose domain changed.
TEST_F(PuitsDeLumiereTest, DeuxPansNouveauxTypesAcoustiquesExterieurs) {
    Eclairage();
    CProprieteEclairage* o = AjouterMateriauOptique(*m_Projet);
    CProprieteAcoustique* interieur = AjouterPropriete("interieur");
    CProprieteAcoustique* exterieur = AjouterPropriete("exterieur");
    {
        auto puits = std::make_unique<CGroupePuitsDeLumiereDeuxPans>();
        const SPlacement p = PuitsPlafond();
        puits->SetPlanDuLocal(dynamic_cast<CPlanDuLocal*>(p.PlanSupport));
        puits->SetX(1);
        puits->SetY(1);
        puits->SetLongueur(1);
        puits->SetHauteur(1);
        puits->SetDirectionX(p.DirectionX.x, p.DirectionX.y, p.DirectionX.z);
        puits->SetDirectionY(p.DirectionY.x, p.DirectionY.y, p.DirectionY.z);
        puits->SetOrigineRepere(p.Origine);
        puits->SetHauteurPuits(1);
        puits->SetHauteurPans(0.5);
        puits->SetNbSourcesX(2);
        puits->SetNbSourcesY(2);
        ASSERT_EQ(puits->ConstruireGeometrie(), 1);
        for (int f = 0; f < 6; ++f)
            for (int cote = 0; cote < 2; ++cote) {
                puits->GetFace(f)->SetProprieteAcoustique(interieur, cote);
                puits->GetFace(f)->SetProprieteEclairage(o, cote);
            }
        ASSERT_EQ(m_Projet->AjouterGroupe(std::move(puits)), 1);
    }
    m_Projet->SetDomaine(DOMAINE_ACOUSTIQUE);
    m_Projet->SetTypeAnalyse(ANALYSE_OCTAVE);
    auto& d = Place<TDefinitionPuitsDeLumiereDeuxPans>(0);
    std::vector<CProprieteAcoustique*> choix(12, interieur);
    for (int f = 0; f < 6; ++f) choix[2 * f + 1] = exterieur;
    Acoustiques(choix);
    ASSERT_EQ(m_Recu.Lignes.size(), 12u);
    EXPECT_EQ(m_Recu.Proprietes, std::vector<CProprieteAcoustique*>(12, interieur));
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
    d.Hauteur->setText("1.5");   // rebuilt for the new height, with both lists
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_052")});
    EXPECT_EQ(d.result(), mrOk);
    const CGroupePuitsDeLumiere* puits = Puits(0);
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(puits->GetFace(f)->GetProprieteAcoustique(0), interieur) << f;
        EXPECT_EQ(puits->GetFace(f)->GetProprieteAcoustique(1), exterieur) << f;
        EXPECT_EQ(puits->GetFace(f)->GetProprieteEclairage(1), o) << f;
    }
    Script().VerifierScriptEpuise();
}

// While results are loaded the dialogs only show: OK disabled, "Type de plans" does nothing.
TEST_F(PuitsDeLumiereTest, AvecDesResultatsRienNEstConstruit) {
    Eclairage();
    m_Hote.Resultats = true;
    auto& d = Cheminee();
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_EQ(m_Projet->GetNbGroupes(), 0);
    d.ButtonAnnuler->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(Montres().empty());
}

// The four dialogs as the user sees them.
TEST_F(PuitsDeLumiereTest, Captures) {
    Eclairage();
    TDefinitionArchitecturePuitsDeLumiere choix(m_Hote);
    choix.show();
    EXPECT_FALSE(CHarnaisFenetre::Capturer(choix, "choix_puits_de_lumiere").empty());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(Cheminee(), "puits_cheminee").empty());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(DeuxPans(), "puits_deux_pans").empty());
}

}  // namespace
