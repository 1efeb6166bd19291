/*
 * Tests the checks that decide whether an acoustic project can be calculated: the data each type
 * needs, the properties on screen faces, the coefficients, the cell size and the geometry written
 * for the engine. A check answers 1 to accept and -1 to refuse. The tests start from the project
 * built by the fixture, which these checks accept, then change one thing and ask again. Several
 * tests keep changing the same project, so their steps depend on the order in which they stand.
 * The last test loads its projects from files instead.
 */
#include "calculation/VerificationsCalcul.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ProjetCalculTest.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/projet/CProjet.h"

namespace {

class VerificationsCalcul : public ProjetCalculTest {
protected:
    // DonneesParType also calls this by hand between its cases, so it has to work again on the
    // same fixture object after a TearDown and leave a complete project each time.
    void SetUp() override {
        ProjetCalculTest::SetUp();
        Construire();
    }
    // The answer of the data check for each type, in type order.
    std::vector<int> ParType() const {
        // The expected vectors hold five answers and EXPECT_EQ compares sizes too, so a type added
        // to kTypesCalculAcoustique makes these comparisons fail until the vectors are extended.
        std::vector<int> resultats;
        for (TypeCalcul type : kTypesCalculAcoustique)
            resultats.push_back(VerifierDonneesCalculAcoustique(*m_Projet, type));
        return resultats;
    }
    // The cast is not checked at run time: i must designate a rectangular screen, as 0 and 1 do in
    // these tests.
    CPlanEcranRectangulaire* Ecran(int i) const { return static_cast<CPlanEcranRectangulaire*>(m_Projet->GetEcran(i)); }
};

const std::vector<int> kTousPassent = {1, 1, 1, 1, 1};
const std::vector<int> kTousEchouent = {-1, -1, -1, -1, -1};

}  // namespace

TEST_F(VerificationsCalcul, DonneesParType) {
    EXPECT_EQ(ParType(), kTousPassent);
    // A value outside the acoustic types is accepted, so a caller cannot count on this check to
    // catch a wrong type.
    EXPECT_EQ(VerifierDonneesCalculAcoustique(*m_Projet, static_cast<TypeCalcul>(7)), 1) << "no type, nothing needed";

    // One damage done to a complete project, with the answers then expected in type order.
    struct Cas {
        const char* nom;
        std::function<void(CProjet&)> modifier;
        std::vector<int> attendu;
    };
    // Where a row has a single -1, its position tells which type needs the missing data: {1, 1,
    // -1, 1, 1} means that only the third type needs a Tr case. The first type needs both sources
    // and cells, so removing either gives the same answers. Rows that remove entry 0 alone count
    // on the project holding just one such zone or case.
    const Cas cas[] = {
        {"sans batiment", [](CProjet& p) { p.SetBatiment(nullptr); }, kTousEchouent},
        // Without an analysis the engine input has no band line.
        {"sans analyse", [](CProjet& p) { p.SetTypeAnalyse(ANALYSE_AUCUNE); }, kTousEchouent},
        {"sources sans cellules",
         [](CProjet& p) {
             while (p.GetNbCellulesAcoustiques() > 0) p.SupprimerCelluleAcoustique(0);
         },
         {-1, 1, 1, 1, 1}},
        {"cellules sans sources",
         [](CProjet& p) {
             while (p.GetNbSourcesAcoustiques() > 0) p.SupprimerSourceAcoustique(0);
         },
         {-1, 1, 1, 1, 1}},
        {"sans zone de decroissance", [](CProjet& p) { p.SupprimerZoneDeDecroissance(0); }, {1, -1, 1, 1, 1}},
        {"sans cas Tr", [](CProjet& p) { p.SupprimerCalculTr(0); }, {1, 1, -1, 1, 1}},
        {"sans cas D2S", [](CProjet& p) { p.SupprimerCalculD2S(0); }, {1, 1, 1, -1, 1}},
        {"sans cas DN", [](CProjet& p) { p.SupprimerCalculDN(0); }, {1, 1, 1, 1, -1}},
        // Room planes count whether calculable or not.
        {"plan du local sans propriete",
         [](CProjet& p) { p.GetBatiment()->GetPlanDuLocal(kToit)->SetProprieteAcoustique(nullptr, 0); }, kTousEchouent},
        {"ecran sans face arriere",
         [](CProjet& p) { p.GetEcran(1)->SetProprieteAcoustique(nullptr, 1); }, kTousEchouent},
        {"surface sans propriete", [](CProjet& p) { p.GetSurface(2)->SetProprieteAcoustique(nullptr, 0); },
         kTousEchouent},
        {"face de volume sans propriete",
         [](CProjet& p) {
             // The casts in this row and the next rely on the order of the groups: the volume is
             // group 0 and the profile group 1.
             static_cast<CGroupeVolume*>(p.GetGroupe(0))->Face(FACE_VOLUME_DESSOUS)->SetProprieteAcoustique(nullptr, 0);
         },
         kTousEchouent},
        {"facette sans propriete",
         [](CProjet& p) { static_cast<CGroupeProfile*>(p.GetGroupe(1))->Facette(1)->SetProprieteAcoustique(nullptr, 0); },
         kTousEchouent},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Rebuilding the project keeps the damage of one row out of the next. The calls stay
        // paired, since the framework's own TearDown follows the last SetUp made here.
        TearDown();
        SetUp();
        c.modifier(*m_Projet);
        EXPECT_EQ(ParType(), c.attendu);
    }
}

TEST_F(VerificationsCalcul, UnEcranNonCalculeNeDemandeRien) {
    // A circular screen does not count in an acoustic project: no property, invalid or not.
    auto* cercle = new CPlanEcranCirculaire({5, 4, 1}, {5, 4.5, 1}, {5, 4, 1.5});
    ASSERT_FALSE(cercle->EstCalculable());
    // Ownership passes to the project here; the raw pointer stays usable below because the screen
    // remains in the project.
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(cercle)), 1);
    EXPECT_EQ(ParType(), kTousPassent);
    // An absorption of 1.5 would be refused on a face that counts, and only face 0 receives a
    // property, yet both checks still accept the project.
    cercle->SetProprieteAcoustique(AjouterPropriete(*m_Projet, "Impossible", 1.5, 0.5), 0);
    EXPECT_EQ(VerifierCoefficientsValides(*m_Projet), 1);
    EXPECT_EQ(VerifierProprietesFacesEcrans(*m_Projet), 1);
}

TEST_F(VerificationsCalcul, FacesDesEcrans) {
    EXPECT_EQ(VerifierProprietesFacesEcrans(*m_Projet), 1);

    // One face transmits, the other does not: refused even with the same property.
    Ecran(0)->SetTransmissionFace(1, false);
    // The two flags must agree before any transmission is compared.
    EXPECT_EQ(VerifierProprietesFacesEcrans(*m_Projet), -1);

    // Neither transmits: the properties' transmissions may differ.
    Ecran(0)->SetTransmissionFace(0, false);
    // Face 1 now transmits 0.2 against about 0.01 on face 0, a gap of 10 log10(0.2 / 0.01) = 13
    // dB, ignored as long as both faces are opaque.
    Ecran(0)->SetProprieteAcoustique(AjouterPropriete(*m_Projet, "Autre", 0.3, 0.2), 1);
    EXPECT_EQ(VerifierProprietesFacesEcrans(*m_Projet), 1);

    // Both transmit: the transmissions must agree within 0.005 dB.
    Ecran(0)->SetTransmissionFace(0, true);
    Ecran(0)->SetTransmissionFace(1, true);
    // Only the flags have changed since the last accepted state, so the same 13 dB gap is now what
    // causes the refusal.
    EXPECT_EQ(VerifierProprietesFacesEcrans(*m_Projet), -1);
    Ecran(0)->SetProprieteAcoustique(AjouterPropriete(*m_Projet, "Meme", 0.7, 0.01), 1);
    EXPECT_EQ(VerifierProprietesFacesEcrans(*m_Projet), 1);
}

TEST_F(VerificationsCalcul, CoefficientsValides) {
    EXPECT_EQ(VerifierCoefficientsValides(*m_Projet), 1);
    struct Cas {
        const char* nom;
        double alpha, tau;
        bool transmet;   // the screen face it is put on transmits
        int attendu;
    };
    // Absorption must lie between 0 and 1 whatever the flag, which is why its two refused rows use
    // an opaque face. Transmission counts only on a transmitting face: 0.7 + 0.4 = 1.1 is refused
    // there and accepted on an opaque one.
    const Cas cas[] = {
        {"absorption 0", 0.0, 0.0, true, 1},
        {"absorption 1", 1.0, 0.0, true, 1},
        {"somme exactement 1", 0.6, 0.4, true, 1},
        {"absorption 1.0001", 1.0001, 0.0, false, -1},
        {"absorption negative", -0.01, 0.0, false, -1},
        {"somme au-dela de 1, face transmettante", 0.7, 0.4, true, -1},
        {"somme au-dela de 1, face opaque", 0.7, 0.4, false, 1},
        {"transmission au-dela de 1, face transmettante", 0.0, 1.2, true, -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Properties from earlier rows are no longer on a face once replaced. A later row can
        // still expect 1, so the check goes by the properties in use on faces.
        CProprieteAcoustique* propriete = AjouterPropriete(*m_Projet, c.nom, c.alpha, c.tau);
        Ecran(1)->SetTransmissionFace(0, c.transmet);
        Ecran(1)->SetTransmissionFace(1, c.transmet);
        Ecran(1)->SetProprieteAcoustique(propriete, 0);
        EXPECT_EQ(VerifierCoefficientsValides(*m_Projet), c.attendu);
    }

    // Each kind of written face is tested: room plane, surface, volume face, profile facet.
    CProprieteAcoustique* trop = AjouterPropriete(*m_Projet, "Trop", 1.2, 0.0);
    // The screen gets a valid property back first; otherwise it would cause every -1 below and the
    // loop would prove nothing about the other faces.
    Ecran(1)->SetProprieteAcoustique(m_Ecran, 0);
    ASSERT_EQ(VerifierCoefficientsValides(*m_Projet), 1);
    const std::vector<CPlan*> faces = {m_Projet->GetBatiment()->GetPlanDuLocal(kSol), m_Projet->GetSurface(1),
                                       static_cast<CGroupeVolume*>(m_Projet->GetGroupe(0))->Face(FACE_VOLUME_DESSUS),
                                       static_cast<CGroupeProfile*>(m_Projet->GetGroupe(1))->Facette(0)};
    for (CPlan* face : faces) {
        // The former property is put back after each face, so that each refusal comes from one
        // face alone.
        CProprieteAcoustique* avant = face->GetProprieteAcoustique(0);
        face->SetProprieteAcoustique(trop, 0);
        EXPECT_EQ(VerifierCoefficientsValides(*m_Projet), -1) << face->GetNom();
        face->SetProprieteAcoustique(avant, 0);
    }
    // The transmission flag of a surface and of a volume face decides, as for screens.
    CProprieteAcoustique* somme = AjouterPropriete(*m_Projet, "Somme", 0.7, 0.4);
    auto* surface = static_cast<CPlanSurfaceRectangulaire*>(m_Projet->GetSurface(2));
    surface->SetProprieteAcoustique(somme, 0);
    // The sum of 1.1 is refused at once, which shows that this surface transmits before its flag
    // is touched.
    EXPECT_EQ(VerifierCoefficientsValides(*m_Projet), -1);
    surface->SetTransmission(false);
    EXPECT_EQ(VerifierCoefficientsValides(*m_Projet), 1);
    auto* volume = static_cast<CGroupeVolume*>(m_Projet->GetGroupe(0));
    volume->Face(FACE_VOLUME_AVANT)->SetProprieteAcoustique(somme, 0);
    // The volume face starts opaque, so the same property is accepted until its flag is set. The
    // surface still carries it too, but has been made opaque above.
    EXPECT_EQ(VerifierCoefficientsValides(*m_Projet), 1);
    volume->SetTransmissionFace(FACE_VOLUME_AVANT, true);
    EXPECT_EQ(VerifierCoefficientsValides(*m_Projet), -1);
}

// The engine input writes the cell size with six decimals: sizes at the bounds of the range pass
// for every type, and the table holds no other.
TEST_F(VerificationsCalcul, TailleDesCellulesDansSesBornes) {
    for (double borne : {CCelluleAcoustique::kDiametreMin, CCelluleAcoustique::kDiametreMax}) {
        SCOPED_TRACE(borne);
        for (TypeCalcul type : kTypesCalculAcoustique) {
            // The size is set per type on the class, not on the project, so the value outlives
            // this loop.
            ASSERT_EQ(CCelluleAcoustique::SetDiametre(type, borne), 1);
            std::string message;
            EXPECT_EQ(VerifierDiametreCellules(type, message), 1);
            EXPECT_TRUE(message.empty());
        }
        EXPECT_EQ(ParType(), kTousPassent);
    }
    // With six decimals 1e-7 would be written as 0.000000. A refused size does not replace the
    // stored one, as the check that follows still passes.
    for (double refusee : {1e-7, 1e200}) EXPECT_EQ(CCelluleAcoustique::SetDiametre(CALCUL_TR, refusee), -1);
    std::string message;
    EXPECT_EQ(VerifierDiametreCellules(CALCUL_TR, message), 1);
}

// Projects that open, pass the other checks, and whose engine input the engine could not read:
// without an analysis (no band line), and with a surface 1e308 m long (its plane's
// equation overflows to NaN).
TEST_F(VerificationsCalcul, ProjetsDontLeMoteurNeLiraitPasLEntree) {
    // The ordinary project passes for each type, so a refusal below comes from the loaded file.
    for (TypeCalcul type : kTypesCalculAcoustique) EXPECT_EQ(VerifierGeometrieEcrite(*m_Projet, type), 1);

    const std::string dossier = std::string(HALVANE_FIXTURES) + "/fuzz/projet_aller_retour/";
    // Each file fails exactly one of the two checks, which shows that neither check covers for the
    // other.
    const struct {
        const char* fichier;
        int donnees, geometrie;
    } cas[] = {{"ncas.hvn", -1, 1}, {"surface_longueur_1e308.hvn", 1, -1}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        std::unique_ptr<CProjet> projet;
        std::string erreur;
        int ligne = 0;
        ASSERT_EQ(CProjet::ChargerNouveau(dossier + c.fichier, projet, erreur, ligne), 1) << erreur;
        // Declared after projet, the guard is destroyed before it, while the project it was given
        // still exists.
        const CProjetCourantGarde courant(projet.get());
        EXPECT_EQ(VerifierDonneesCalculCourant(*projet), c.donnees);
        EXPECT_EQ(VerifierCoefficientsValides(*projet), 1);
        EXPECT_EQ(VerifierGeometrieEcrite(*projet, projet->GetTypeCalculAcoustique()), c.geometrie);
    }
}
