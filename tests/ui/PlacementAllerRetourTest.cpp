// Every kind of entity of the samples placed through the group placement window with extreme
// scale factors: what the window accepts is saved, opened and saved again to the same bytes;
// what it refuses leaves the project as it was.
#include <QLineEdit>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/Degenerescence.h"
#include "model/projet/CProjet.h"
#include "support/DialogueEssai.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "ui/principal/TPositionGroupe.h"
#include "GroupesDuProjet.h"

namespace {

const std::string kEchantillons = std::string(HALVANE_SOURCES) + "/samples/";

class PlacementAllerRetourTest : public DialogueSurHoteTest {
protected:
    PlacementAllerRetourTest() : DialogueSurHoteTest({.Parametres = true}) {}

    // Shows the placement window on the group, types the entries and clicks OK; a refused OK is
    // followed by Annuler. The window's result.
    int Placer(CGroupeDissociable* groupe, const std::vector<std::pair<const char*, std::string>>& saisies) {
        TPositionGroupe dialogue(m_Hote);
        dialogue.SetGroupe(groupe);
        dialogue.show();
        m_Harnais.Piloter(dialogue);
        for (const auto& [edit, texte] : saisies) m_Harnais.Saisir(edit, texte.c_str());
        m_Harnais.Cliquer("ButtonOK");
        if (dialogue.isVisible()) m_Harnais.Cliquer("ButtonAnnuler");
        return dialogue.result();
    }

    // Saves the open project, opens the file as the open command does and saves it again: the
    // second save must give the bytes of the first.
    ::testing::AssertionResult AllerRetour() {
        const std::string premier = OctetsProjet(*m_Projet);
        const std::string chemin = m_Harnais.Racine() + "/aller_retour.hvn";
        if (!EcrireFichierTest(chemin, premier)) return ::testing::AssertionFailure() << "cannot write " << chemin;
        FermerProjet();
        ReinitialiserBaseDessin();
        std::unique_ptr<CProjet> relu;
        std::string erreur;
        int ligne = 0;
        if (CProjet::ChargerNouveau(chemin, relu, erreur, ligne) != 1)
            return ::testing::AssertionFailure() << "the saved project does not open: " << erreur;
        m_Projet = std::move(relu);
        m_Courant.emplace(m_Projet.get());
        m_Hote.Projet_ = m_Projet.get();
        const std::string second = OctetsProjet(*m_Projet);
        if (second == premier) return ::testing::AssertionSuccess();
        std::size_t i = 0, debut = 0;
        for (; i < premier.size() && i < second.size() && premier[i] == second[i]; ++i)
            if (premier[i] == '\n') debut = i + 1;
        auto ligneDe = [debut](const std::string& s) { return s.substr(debut, s.find('\n', debut) - debut); };
        return ::testing::AssertionFailure() << "the second save differs:\n  first:  " << ligneDe(premier)
                                             << "\n  second: " << ligneDe(second);
    }
};

// The factors typed in EditFX, EditFY and EditFZ, one column of the table below each.
const struct {
    const char *fx, *fy, *fz;
} kFacteurs[] = {
    {"0", "0", "0"},   {"1e-7", "1e-7", "1e-7"}, {"0.5", "0.5", "0.5"}, {"2", "2", "2"},   {"0", "1", "1"},
    {"1", "0", "1"},   {"1", "1", "0"},          {"1", "1", "1e-7"},    {"1e-7", "1", "1"}, {"1", "0.5", "2"},
};
constexpr int kNbFacteurs = sizeof(kFacteurs) / sizeof(kFacteurs[0]);

// What the window answers, one letter per column of kFacteurs: o accepted, c refused as an entity
// that cannot be calculated (MSG_ERR_435), b as content leaving the building (MSG_ERR_434).
const char* MessageAttendu(char issue) {
    switch (issue) {
        case 'c': return "MSG_ERR_435";
        case 'b': return "MSG_ERR_434";
        default: return "";
    }
}

// Each row places one entity of a sample alone in a group whose origin, where the window
// proposes to leave it, is the point the factors scale about.
TEST_F(PlacementAllerRetourTest, CeQueLaFenetreAccepteSeRelitALIdentique) {
    const struct {
        const char* echantillon;
        const char* code;
        int numero;
        CPoint3D origine;
        const char* issues;   // one letter per column of kFacteurs
    } cas[] = {
        {"atelier.hvn", "grv", 1, {6, 14, 0}, "ccooccccco"},       // obstacle volume
        {"atelier.hvn", "pler", 1, {20, 10, 0}, "ccobcoccoo"},     // screen
        {"atelier.hvn", "plsr", 1, {0, 25, 8}, "ccobccoooo"},      // surface on the roof
        {"atelier.hvn", "soa", 1, {7.5, 14.7, 1.5}, "oooooooooo"}, // source
        {"atelier.hvn", "cea", 1, {20, 12, 1.5}, "oooboooooo"},   // receiver
        {"bureau.hvn", "pler", 1, {0, 0, 0}, "ccoococcco"},        // screen of an office
        {"eclairage_artificiel.hvn", "grpc", 1, {6, 2, 0}, "cccocccccc"},     // profile
        {"eclairage_artificiel.hvn", "grpdlc", 1, {0, 8, 3}, "ccobccooco"},   // chimney skylight
        {"eclairage_artificiel.hvn", "plsrf", 1, {10, 0, 0}, "ccobcocccb"},   // window
        {"eclairage_artificiel.hvn", "soec", 1, {5, 4, 2.8}, "ooobooooob"},   // lighting sources
        {"eclairage_artificiel.hvn", "soer", 1, {5, 4, 2.8}, "ooobooooob"},
        {"eclairage_artificiel.hvn", "cee", 1, {0, 0, 0.8}, "ccobccoooo"},    // work plane
        {"eclairage_naturel.hvn", "grpdld", 1, {0, 8, 3}, "ccobccooco"},      // two-slope skylight
        {"eclairage_naturel.hvn", "grpdlc", 1, {0, 8, 3}, "ccobccooco"},
    };
    for (const auto& c : cas) {
        for (int f = 0; f < kNbFacteurs; ++f) {
            const auto& [fx, fy, fz] = kFacteurs[f];
            SCOPED_TRACE(std::string(c.echantillon) + " " + c.code + std::to_string(c.numero) + " factors " + fx +
                         " " + fy + " " + fz);
            CProjet& projet = OuvrirFichier(kEchantillons + c.echantillon);
            CEntiteGraphique* entite = CGroupesDuProjet::Entite(projet, c.code, c.numero);
            if (!entite) break;
            CGroupeDissociable* groupe = CGroupesDuProjet::Groupe(projet, "G", {entite}, c.origine);
            const CProjetInchange avant(projet);

            const int resultat = Placer(groupe, {{"EditFX", fx}, {"EditFY", fy}, {"EditFZ", fz}});
            const std::vector<std::string> montres = Montres();
            const char* attendu = MessageAttendu(c.issues[f]);
            EXPECT_EQ(montres, *attendu ? std::vector<std::string>{Texte(attendu)} : std::vector<std::string>{});
            if (resultat == mrOk) {
                EXPECT_TRUE(AllerRetour());
            } else {
                EXPECT_TRUE(avant.Inchange());
            }
        }
    }
}

// A chimney skylight placed off its roof plane, or turned so that its frame leaves it, is refused
// as content leaving the building; its own check says why.
TEST_F(PlacementAllerRetourTest, UnPuitsChemineeResteSurSaToiture) {
    CProjet& projet = OuvrirFichier(kEchantillons + "eclairage_artificiel.hvn");
    auto* puits = CGroupesDuProjet::Entite<CGroupePuitsDeLumiereCheminee>(projet, "grpdlc", 1);
    ASSERT_NE(puits, nullptr);
    EXPECT_TRUE(puits->RepereDansPlanDuLocal());
    EXPECT_TRUE(puits->EstDansBatiment());
    CGroupeDissociable* groupe = CGroupesDuProjet::Groupe(projet, "G", {puits}, {0, 8, 3});
    const CProjetInchange avant(projet);

    const struct {
        const char* nom;
        std::vector<std::pair<const char*, std::string>> saisies;
    } cas[] = {
        {"z 100", {{"EditZ", "100"}}},
        {"z 2: under the roof", {{"EditZ", "2"}}},
        {"Rx 90: the frame leaves the roof", {{"EditRX", "90"}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Placer(groupe, c.saisies), mrCancel);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_434")});
        EXPECT_TRUE(avant.Inchange());
    }

    // The same checks on the skylight itself, moved off its plane and back.
    std::unique_ptr<CEntiteGraphique> copie = puits->Cloner();
    auto& deplace = static_cast<CGroupePuitsDeLumiereCheminee&>(*copie);
    const double haut[3] = {0, 0, 2};
    const double identite[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    deplace.Transformer(identite, haut, CPoint3D());
    EXPECT_FALSE(deplace.RepereDansPlanDuLocal());
    EXPECT_FALSE(deplace.EstDansBatiment());
    // Under the floor: the opening turned about its X side, Y pointing down.
    std::unique_ptr<CEntiteGraphique> autre = puits->Cloner();
    auto& tourne = static_cast<CGroupePuitsDeLumiereCheminee&>(*autre);
    tourne.SetDirectionY(0, 0, -1);
    ASSERT_EQ(tourne.ConstruireGeometrie(), 1);
    EXPECT_FALSE(tourne.RepereDansPlanDuLocal());
    EXPECT_FALSE(tourne.EstDansBatiment());
}

// Included surfaces, profiles and a screen carrying a surface, turned in the placement window:
// a turn that keeps each surface and profile in its support plane (about the plane's normal, or a
// half turn about an axis of the plane) is taken and reads back the same; one that takes it off
// the plane, even by a hundredth of a degree, is refused and leaves the project as it was.
TEST_F(PlacementAllerRetourTest, UnTournementNeSortPasUneSurfaceOuUnProfileDeSonPlan) {
    const struct {
        const char* echantillon;
        const char* code;
        int numero;
        CPoint3D origine;   // the point the group turns about
        const char* edit;
        const char* angle;
        const char* refus;   // empty when accepted
    } cas[] = {
        // On the ceiling at z = 8, x 2 to 38, y 4 to 9.
        {"atelier.hvn", "plsr", 1, {20, 6.5, 8}, "EditRZ", "180", ""},
        {"atelier.hvn", "plsr", 1, {20, 6.5, 8}, "EditRZ", "2.5", ""},
        {"atelier.hvn", "plsr", 1, {20, 6.5, 8}, "EditRX", "180", ""},
        {"atelier.hvn", "plsr", 1, {20, 4, 8}, "EditRX", "270", "MSG_ERR_435"},
        {"atelier.hvn", "plsr", 1, {20, 4, 8}, "EditRX", "-0.013", "MSG_ERR_435"},
        {"atelier.hvn", "plsr", 1, {2, 6.5, 8}, "EditRY", "0.013", "MSG_ERR_435"},
        // On the ceiling, y 16 to 21.
        {"atelier.hvn", "plsr", 2, {20, 21, 8}, "EditRX", "90", "MSG_ERR_435"},
        {"atelier.hvn", "plsr", 2, {20, 18.5, 8}, "EditRX", "-180", ""},
        // A disc profile on the floor, centred on (6.5, 2.5).
        {"eclairage_artificiel.hvn", "grpc", 1, {6.5, 2.5, 0}, "EditRZ", "180", ""},
        {"eclairage_artificiel.hvn", "grpc", 1, {6.5, 2.5, 0}, "EditRZ", "12.425", ""},
        {"eclairage_artificiel.hvn", "grpc", 1, {6.5, 2.1, 0}, "EditRX", "90", "MSG_ERR_435"},
        {"eclairage_artificiel.hvn", "grpc", 1, {6.5, 2.1, 0}, "EditRX", "0.013", "MSG_ERR_435"},
        // An outside screen with a surface on it turns with it, away from the building.
        {"eclairage_naturel.hvn", "pler", 1, {1, -3, 0}, "EditRZ", "-90", ""},
        {"eclairage_naturel.hvn", "pler", 1, {1, -3, 0}, "EditRZ", "-72.919", ""},
        {"eclairage_naturel.hvn", "pler", 1, {1, -3, 0}, "EditRX", "90", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.echantillon) + " " + c.code + std::to_string(c.numero) + " " + c.edit + " " +
                     c.angle);
        CProjet& projet = OuvrirFichier(kEchantillons + c.echantillon);
        CEntiteGraphique* entite = CGroupesDuProjet::Entite(projet, c.code, c.numero);
        ASSERT_NE(entite, nullptr);
        CGroupeDissociable* groupe = CGroupesDuProjet::Groupe(projet, "G", {entite}, c.origine);
        const CProjetInchange avant(projet);
        const int resultat = Placer(groupe, {{c.edit, c.angle}});
        EXPECT_EQ(Montres(), *c.refus ? std::vector<std::string>{Texte(c.refus)} : std::vector<std::string>{});
        if (*c.refus) {
            EXPECT_EQ(resultat, mrCancel);
            EXPECT_TRUE(avant.Inchange());
        } else {
            EXPECT_EQ(resultat, mrOk);
            EXPECT_TRUE(AllerRetour());
        }
    }
}

// What a file written with six decimals keeps: a size below half a millionth, or a frame that
// lost a direction, is degenerate.
TEST_F(PlacementAllerRetourTest, UnPuitsAplatiEstDegenere) {
    CProjet& projet = OuvrirFichier(kEchantillons + "eclairage_artificiel.hvn");
    auto* puits = CGroupesDuProjet::Entite<CGroupePuitsDeLumiereCheminee>(projet, "grpdlc", 1);
    ASSERT_NE(puits, nullptr);
    EXPECT_FALSE(EstDegeneree(*puits));
    const struct {
        const char* nom;
        double longueur, hauteur;
        CPoint3D y;
        bool degenere;
    } cas[] = {
        {"as it is", puits->GetLongueur(), puits->GetHauteur(), {0, -1, 0}, false},
        {"height 6e-7, written 0.000001", puits->GetLongueur(), 6e-7, {0, -1, 0}, false},
        {"height 4e-7, written 0.000000", puits->GetLongueur(), 4e-7, {0, -1, 0}, true},
        {"length 1e-9", 1e-9, puits->GetHauteur(), {0, -1, 0}, true},
        {"Y along X", puits->GetLongueur(), puits->GetHauteur(), {-1, 0, 0}, true},
        {"no Y", puits->GetLongueur(), puits->GetHauteur(), {0, 0, 0}, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::unique_ptr<CEntiteGraphique> copie = puits->Cloner();
        auto& p = static_cast<CGroupePuitsDeLumiereCheminee&>(*copie);
        p.SetLongueur(c.longueur);
        p.SetHauteur(c.hauteur);
        p.SetDirectionY(c.y.x, c.y.y, c.y.z);
        EXPECT_EQ(EstDegeneree(p), c.degenere);
    }
}

// Skylights turned about Z by uneven angles where they stand: the window accepts them, and the
// directions saved open again to the same digits.
TEST_F(PlacementAllerRetourTest, UnPuitsTourneSeRelitALIdentique) {
    const struct {
        const char* code;
        CPoint3D origine;   // a corner of the opening, on the roof
    } cas[] = {{"grpdld", {2, 3, 3}}, {"grpdlc", {6, 3, 3}}};
    for (const auto& c : cas) {
        for (const char* angle : {"72.919", "12.425"}) {
            SCOPED_TRACE(std::string(c.code) + " turned " + angle);
            CProjet& projet = OuvrirFichier(kEchantillons + "eclairage_naturel.hvn");
            CEntiteGraphique* puits = CGroupesDuProjet::Entite(projet, c.code, 1);
            ASSERT_NE(puits, nullptr);
            CGroupeDissociable* groupe = CGroupesDuProjet::Groupe(projet, "G", {puits}, c.origine);
            EXPECT_EQ(Placer(groupe, {{"EditRZ", angle}}), mrOk);
            EXPECT_EQ(Montres(), std::vector<std::string>{});
            EXPECT_TRUE(AllerRetour());
        }
    }
}

}  // namespace
