// The local frame picker and the paste of placed elements at a position of its frame, on the test
// host's 10 x 5 x 4 building whose floor carries the surfaces copied.
#include <QComboBox>
#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/ModeleTest.h"
#include "ui/commun/TDefinitionRepereLocal.h"
#include "ui/principal/TTranslationSIProfile.h"

// An acoustic project of the test host on a 10 x 5 x 4 box, drawn.
class RepereLocalTest : public DialogueSurHoteTest {
protected:
    RepereLocalTest() {
        Ouvrir(ProjetEssai().Boite(10, 5, 4));
        m_Projet->Dessiner();
    }
    ~RepereLocalTest() override { Script().VerifierScriptEpuise(); }

    CPlan* PlanDuLocal(int i) const { return m_Projet->GetBatiment()->GetPlanDuLocal(i); }
    CPlanSurface* Surface(double x, double y, double l, double h) {
        CPlanSurface* surface = SurfaceRectangulaireSur(PlanDuLocal(kSol), x, y, l, h);
        EXPECT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(surface)), 1);
        return surface;
    }
    // The host's clipboard becomes a copy of these entities.
    void Copier(const std::vector<CEntiteGraphique*>& entites) {
        m_PressePapier = CGroupeLibre(std::make_unique<CGroupeDissociable>(), CGroupeLibre::Contenu::Entites);
        for (CEntiteGraphique* entite : entites) m_PressePapier->AjouterEntite(entite->Cloner().release());
        m_Hote.PressePapier = m_PressePapier.get();
    }
    // The picker on the plane, shown, on the frame whose X edge is `longueurX` long.
    void OuvrirSur(TDefinitionRepereLocal& repere, CPlan* plan, double longueurX) {
        repere.SetPlan(plan);
        repere.show();
        for (int i = 0; i < 4 && std::abs(repere.LongueurX - longueurX) > 1e-9; ++i) repere.ButtonRepereSuivantClick();
        EXPECT_NEAR(repere.LongueurX, longueurX, 1e-9);
        repere.hide();
    }
    // Types the position into the dialog and clicks OK; the dialog's result.
    int Coller(TTranslationSIProfile& translation, const char* x, const char* y) {
        translation.show();
        m_Harnais.Piloter(translation);
        EXPECT_TRUE(m_Harnais.Saisir("EditX", x));
        EXPECT_TRUE(m_Harnais.Saisir("EditY", y));
        m_Harnais.Cliquer("ButtonOK");
        return translation.result();
    }

    static constexpr int kSol = 4;        // ploc5, the floor z = 0
    static constexpr int kPlafond = 5;    // ploc6, the ceiling z = 4

    CGroupeLibre m_PressePapier;
};

namespace {

struct SIndices {
    int origine, x, y;
    bool operator==(const SIndices&) const = default;
};
SIndices Indices(const TDefinitionRepereLocal& r) { return {r.IndiceOrigine, r.IndiceX, r.IndiceY}; }
void PrintTo(const SIndices& i, std::ostream* os) { *os << i.origine << ", " << i.x << ", " << i.y; }

}  // namespace

// A room plane has no front to choose; the corners turn round in both directions.
TEST_F(RepereLocalTest, UnPlanDuLocalEstDirectEtLesCoinsTournent) {
    TDefinitionRepereLocal repere(m_Hote);
    repere.SetPlan(PlanDuLocal(0));
    repere.show();
    m_Harnais.Piloter(repere);
    EXPECT_EQ(m_Hote.Compte("RafraichirVues"), 1) << "the frame drawn in the views";
    EXPECT_FALSE(repere.Orientation->isVisibleTo(&repere));
    EXPECT_FALSE(repere.LabelOrientation->isVisibleTo(&repere));
    EXPECT_TRUE(repere.Direct);
    EXPECT_EQ(Indices(repere), (SIndices{0, 1, 3}));
    EXPECT_EQ(repere.Origine, repere.Coins[0]);
    EXPECT_EQ(repere.HelpContext(), kAideDefinitionRepereLocal);
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(repere), std::vector<std::string>{});

    for (int i = 0; i < 4; ++i) m_Harnais.Cliquer("ButtonRepereSuivant");
    EXPECT_EQ(Indices(repere), (SIndices{0, 1, 3}));
    m_Harnais.Cliquer("ButtonReperePrecedent");
    EXPECT_EQ(Indices(repere), (SIndices{3, 0, 2}));
    EXPECT_EQ(repere.Origine, repere.Coins[3]);
    EXPECT_TRUE(repere.Direct);
}

// On a 10 m by 4 m screen the frames alternate their edges, and the front side can be turned;
// a cancel leaves the plane alone and the frame drawn for the opener to erase.
TEST_F(RepereLocalTest, LesLongueursSuiventLeRepereEtLOrientation) {
    auto ecranPossede = std::make_unique<CPlanEcranRectangulaire>(CPoint3D(0, 1, 0), CPoint3D(10, 1, 0), CPoint3D(0, 1, 4));
    CPlanEcran* ecran = ecranPossede.get();
    ASSERT_EQ(m_Projet->AjouterEcran(std::move(ecranPossede)), 1);
    const std::vector<CPoint3D> sommets = ecran->GetSommets();
    const size_t reperesAvant = BaseDessin->EntitesDuCalque("L_REPERE").size();

    Script().AjouterModal([&](QDialog& d) {
        auto& repere = dynamic_cast<TDefinitionRepereLocal&>(d);
        d.show();
        m_Harnais.Piloter(d);
        EXPECT_TRUE(repere.Orientation->isVisibleTo(&repere));
        EXPECT_EQ(repere.Orientation->count(), 2);
        EXPECT_NEAR(repere.LongueurX, 10, 1e-9);
        EXPECT_NEAR(repere.LongueurY, 4, 1e-9);
        EXPECT_NEAR(repere.DirectionX[0], 1, 1e-12);
        m_Harnais.Cliquer("ButtonRepereSuivant");
        EXPECT_NEAR(repere.LongueurX, 4, 1e-9);
        EXPECT_NEAR(repere.LongueurY, 10, 1e-9);
        EXPECT_TRUE(repere.Direct);
        repere.Orientation->setCurrentIndex(1);
        repere.OrientationChange();
        EXPECT_FALSE(repere.Direct);
        m_Harnais.Cliquer("ButtonAnnuler");
        return d.result();
    });
    TDefinitionRepereLocal repere(m_Hote);
    repere.SetPlan(ecran);
    EXPECT_EQ(Services().MontrerModal(repere), mrCancel);
    EXPECT_EQ(ecran->GetSommets(), sommets);
    EXPECT_GT(BaseDessin->EntitesDuCalque("L_REPERE").size(), reperesAvant);
    EffacerRepereLocal();
    EXPECT_EQ(BaseDessin->EntitesDuCalque("L_REPERE").size(), reperesAvant);
}

// The pasted set's lower-left corner comes to the position typed in the frame picked.
TEST_F(RepereLocalTest, UneSurfaceColleeALOrigineDuRepere) {
    Copier({Surface(2, 3, 1, 2)});
    TDefinitionRepereLocal repere(m_Hote);
    OuvrirSur(repere, PlanDuLocal(kPlafond), 10);
    TTranslationSIProfile translation(m_Hote, repere);
    EXPECT_EQ(Coller(translation, "0", "0"), mrOk);
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(translation), std::vector<std::string>{});

    ASSERT_EQ(m_Projet->GetNbSurfaces(), 2);
    const CPlanSurface* collee = m_Projet->GetSurface(1);
    EXPECT_EQ(collee->GetPlanSupport(), PlanDuLocal(kPlafond));
    EXPECT_EQ(collee->GetX(), 0);
    EXPECT_EQ(collee->GetY(), 0);
    const CPoint3D coin = collee->PointLocal(0, 0);
    EXPECT_NEAR(coin.x, repere.Origine.x, 1e-9);
    EXPECT_NEAR(coin.y, repere.Origine.y, 1e-9);
    EXPECT_NEAR(coin.z, repere.Origine.z, 1e-9);
    EXPECT_TRUE(collee->EstSurPlanSupport());
    EXPECT_TRUE(Montres().empty());
}

// One member that would leave its plane stops the paste of all; another kind is skipped.
TEST_F(RepereLocalTest, UnMembreHorsDuPlanArreteToutLeCollage) {
    Copier({Surface(1, 1, 1, 1), Surface(3, 1, 1, 4), Surface(5, 1, 1, 1)});
    TDefinitionRepereLocal repere(m_Hote);
    OuvrirSur(repere, PlanDuLocal(kPlafond), 10);
    TTranslationSIProfile translation(m_Hote, repere);
    EXPECT_EQ(Coller(translation, "0", "1.5"), mrNone);   // the second runs past y = 5
    EXPECT_TRUE(translation.isVisible());
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_500")});
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 3);
    translation.reject();

    // A clipboard holding a source beside a surface: the source is left out.
    auto* type = new CTypeSourceAcoustique(kNbBandesOctave);
    ASSERT_EQ(m_Projet->AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(type)), 1);
    CSourceAcoustique source;
    source.SetPosition({2, 2, 1});
    source.SetTypeSource(type);
    m_PressePapier = CGroupeLibre(std::make_unique<CGroupeDissociable>(), CGroupeLibre::Contenu::Entites);
    m_PressePapier->AjouterEntite(source.Cloner().release());
    m_PressePapier->AjouterEntite(m_Projet->GetSurface(0)->Cloner().release());
    m_Hote.PressePapier = m_PressePapier.get();
    TTranslationSIProfile autre(m_Hote, repere);
    EXPECT_EQ(Coller(autre, "0", "0"), mrOk);
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 4);
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 0);
    EXPECT_TRUE(Montres().empty());
}

// A "." typed where the decimal separator is a comma is read as the number meant; a text that is
// not a number is refused with the message of its field.
TEST_F(RepereLocalTest, LaPositionSeLitAvecLeSeparateurDuSysteme) {
    const char separateur = SeparateurDecimal();
    DefinirSeparateurDecimal(',');
    Copier({Surface(2, 3, 1, 1)});
    TDefinitionRepereLocal repere(m_Hote);
    OuvrirSur(repere, PlanDuLocal(kPlafond), 10);
    TTranslationSIProfile translation(m_Hote, repere);
    EXPECT_EQ(Coller(translation, "1.5", "0"), mrOk);
    EXPECT_EQ(DepuisQ(translation.EditX->text()), "1,5");
    ASSERT_EQ(m_Projet->GetNbSurfaces(), 2);
    EXPECT_EQ(m_Projet->GetSurface(1)->GetX(), 1.5);

    TTranslationSIProfile refus(m_Hote, repere);
    EXPECT_EQ(Coller(refus, "0", "y"), mrNone);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_505")});
    refus.reject();
    DefinirSeparateurDecimal(separateur);
}
