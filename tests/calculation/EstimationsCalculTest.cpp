// Preparation estimates: the room's absorption and Sabine time, the room type, the rays a source
// needs and the reflections that bring a level down to its floor.
#include "calculation/EstimationsCalcul.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CParametres.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/geometrie/CBatiment.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "ProjetCalculTest.h"
#include "support/EchantillonCalcule.h"
#include "support/ModeleTest.h"
#include "support/ServicesTest.h"

namespace {

void ExpectProches(const std::vector<double>& obtenues, const std::vector<double>& attendues) {
    ASSERT_EQ(obtenues.size(), attendues.size());
    for (size_t i = 0; i < obtenues.size(); ++i) EXPECT_NEAR(obtenues[i], attendues[i], 1e-9) << "indice " << i;
}

// An acoustic project in octave analysis, current while the test runs, with a 10 x 10 x 5 m
// room (500 m3, 400 m2) whose six planes absorb 0.1 on their face 0.
class EstimationsCalcul : public ProjetAcoustiqueTest {
protected:
    void SetUp() override {
        ProjetAcoustiqueTest::SetUp();
        ASSERT_TRUE(m_Dossier.isValid());
        m_Projet->SetBatiment(std::make_unique<CBatimentCubique>(10, 10, 5));
        CProprieteAcoustique* murs = Propriete(0.1);
        for (int i = 0; i < m_Projet->GetBatiment()->GetNbPlansDuLocal(); ++i)
            m_Projet->GetBatiment()->GetPlanDuLocal(i)->SetProprieteAcoustique(murs, 0);
    }
    void Configurer(CProjet& projet) override {
        ProjetAcoustiqueTest::Configurer(projet);
        projet.SetTypeAnalyse(ANALYSE_OCTAVE);
    }

    void Parametres(const std::string& contenu) {
        ASSERT_TRUE(ChargerParametresTest(m_Dossier.path().toStdString(), contenu));
    }
    // A property of the project absorbing alpha in every band.
    CProprieteAcoustique* Propriete(double alpha) {
        auto* propriete = new CProprieteAcoustique;
        propriete->SetNumero(m_Projet->GetNbProprietesAcoustiques() + 1);
        for (int b = 0; b < m_Projet->GetNbCas(); ++b) propriete->SetAbsorption(b, alpha);
        EXPECT_EQ(m_Projet->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(propriete)), 1);
        return propriete;
    }
    void Absorptions(std::vector<double>& moyennes, std::vector<double>& aires) const {
        CalculerAbsorptionsLocal(*m_Projet, moyennes, aires);
    }
    // A propagation source at (1, 1, 1) of a type of `niveau` dB in every band.
    void Source(double niveau) {
        auto* type = new CTypeSourceAcoustique;
        type->SetNumero(m_Projet->GetNbTypesSource() + 1);
        type->SetNiveaux(std::vector<double>(static_cast<size_t>(m_Projet->GetNbCas()), niveau));
        ASSERT_EQ(m_Projet->AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(type)), 1);
        auto* source = new CSourceAcoustique;
        source->SetPosition(1, 1, 1);
        source->SetTypeSource(type);
        ASSERT_EQ(m_Projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source)), 1);
    }
    void CelluleCarte(double x, double y, double z) {
        auto* cellule = new CCelluleAcoustique;
        cellule->SetCentre(x, y, z);
        ASSERT_EQ(m_Projet->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(cellule)), 1);
    }

    CServicesScriptesTest& m_Services = m_Etat->Services();
    QTemporaryDir m_Dossier;
};

// --- Absorption and reverberation

TEST_F(EstimationsCalcul, SalleCubiqueDeDeuxSecondes) {
    m_Projet->SetAbsorptionAtmospherique(0, 0.0);
    std::vector<double> moyennes, aires, temps;
    Absorptions(moyennes, aires);
    ExpectProches(moyennes, std::vector<double>(7, 0.1));
    ExpectProches(aires, std::vector<double>(7, 40.0));
    CalculerTrSabine(*m_Projet, aires, temps);
    ExpectProches(temps, std::vector<double>(7, 2.0));

    // The room type proposed from that time; a missing key takes the shipped 1.5 s.
    const struct {
        const char* nom;
        std::string parametres;
        int type;
    } cas[] = {
        {"seuil 2 s", "TEMPS_REVERB_SEUIL=2.0\n", LOCAL_DIFFUS},
        {"seuil 2,5 s", "TEMPS_REVERB_SEUIL=2.5\n", LOCAL_PARTIELLEMENT_DIFFUS},
        {"cle absente", "SEUIL_CALCUL_TR=25\n", LOCAL_DIFFUS},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Parametres(c.parametres);
        EXPECT_EQ(ProposerTypeLocal(*m_Projet, aires), c.type);
    }
    // A refused parameter file leaves nothing to propose from.
    EXPECT_FALSE(ChargerParametresTest(m_Dossier.path().toStdString(), "TEMPS_REVERB_SEUIL=1e300\n"));
    EXPECT_EQ(ProposerTypeLocal(*m_Projet, aires), LOCAL_NON_CHOISI);
}

TEST_F(EstimationsCalcul, SansAbsorptionLeTempsSeReconnait) {
    // An area of 0 (or a band the list lacks) gives the "no time" value, not inf, and the room
    // that never stops ringing is diffuse.
    std::vector<double> temps;
    CalculerTrSabine(*m_Projet, {40, 0, -1, 40}, temps);
    EXPECT_EQ(temps, (std::vector<double>{2.0, kTrSabineSansAbsorption, kTrSabineSansAbsorption, 2.0,
                                          kTrSabineSansAbsorption, kTrSabineSansAbsorption, kTrSabineSansAbsorption}));
    Parametres("TEMPS_REVERB_SEUIL=20.0\n");
    EXPECT_EQ(ProposerTypeLocal(*m_Projet, {0, 0, 0, 0, 0, 0, 0}), LOCAL_DIFFUS);

    // Nothing absorbs and nothing has an area: mean absorption 0, not NaN.
    m_Projet->SetBatiment(nullptr);
    std::vector<double> moyennes, aires;
    Absorptions(moyennes, aires);
    EXPECT_EQ(moyennes, std::vector<double>(7, 0.0));
    EXPECT_EQ(aires, std::vector<double>(7, 0.0));
}

TEST_F(EstimationsCalcul, ContributionsDesEcransSurfacesEtVolumes) {
    std::vector<double> moyennes, aires;

    // A 2 x 2 m screen across the room: both faces absorb and its area counts twice.
    auto* ecran = new CPlanEcranRectangulaire({5, 1, 0}, {5, 3, 0}, {5, 1, 2});
    ecran->SetProprieteAcoustique(Propriete(0.5), 0);
    ecran->SetProprieteAcoustique(Propriete(0.3), 1);
    ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
    Absorptions(moyennes, aires);
    ExpectProches(aires, std::vector<double>(7, 40 + 0.8 * 4));
    ExpectProches(moyennes, std::vector<double>(7, (40 + 0.8 * 4) / (400 + 2 * 4)));

    // A 1 x 0.5 m surface on the wall y = 0: its absorption replaces the wall's there, its area
    // leaves the total.
    ASSERT_NE(AjouterSurface(*m_Projet, m_Projet->GetBatiment()->GetPlanDuLocal(0), 0.5, 0.5, 1, 0.5, Propriete(0.9)),
              nullptr);
    Absorptions(moyennes, aires);
    const double aire = 40 + 0.8 * 4 - 0.1 * 0.5 + 0.9 * 0.5;
    ExpectProches(aires, std::vector<double>(7, aire));
    ExpectProches(moyennes, std::vector<double>(7, aire / (400 + 8 - 0.5)));

    // A 1 m cube in the air: its six faces absorb, nothing is added to the total area.
    auto volume = std::make_unique<CGroupeVolume>();
    volume->SetDimensions(1, 1, 1);
    volume->SetOrigine({2, 2, 1});
    ASSERT_EQ(volume->ConstruireFaces(), 1);
    CProprieteAcoustique* faces = Propriete(0.2);
    for (int f = 0; f < volume->NombreEntites(); ++f) volume->Face(f)->SetProprieteAcoustique(faces, 0);
    ASSERT_EQ(m_Projet->AjouterGroupe(std::move(volume)), 1);
    Absorptions(moyennes, aires);
    ExpectProches(aires, std::vector<double>(7, aire + 6 * 0.2));
    ExpectProches(moyennes, std::vector<double>(7, (aire + 6 * 0.2) / (400 + 8 - 0.5)));
}

// The window's estimates find the net areas through the index of the project's planes: the same
// sums, to the last bit, as a scan of the whole project gives.
class EstimationsEchantillons : public EtatPropreTest {};

TEST_F(EstimationsEchantillons, LIndexDesPlansDonneLesMemesAbsorptions) {
    int decoupes = 0;
    for (const char* echantillon : {"atelier.hvn", "bureau.hvn"}) {
        SCOPED_TRACE(echantillon);
        std::unique_ptr<CProjet> projet = ChargerEchantillon(echantillon, CALCUL_PROPAGATION);
        ASSERT_TRUE(projet);
        const CProjetCourantGarde courant(projet.get());
        const CIndexPlansCalcul index(*projet);
        std::vector<double> moyennes, aires, moyennesIndex, airesIndex, moyennesDefaut, airesDefaut;
        CalculerAbsorptionsLocal(*projet, nullptr, moyennes, aires);
        CalculerAbsorptionsLocal(*projet, &index, moyennesIndex, airesIndex);
        CalculerAbsorptionsLocal(*projet, moyennesDefaut, airesDefaut);
        ASSERT_FALSE(aires.empty());
        EXPECT_EQ(moyennesIndex, moyennes);
        EXPECT_EQ(airesIndex, aires);
        EXPECT_EQ(moyennesDefaut, moyennes);
        EXPECT_EQ(airesDefaut, aires);
        // Planes something is cut out of, so that the index has something to find.
        const CBatiment* batiment = projet->GetBatiment();
        for (int i = 0; batiment && i < batiment->GetNbPlansDuLocal(); ++i)
            if (const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i))
                decoupes += plan->CalculerSurfaceNette(&index) != plan->CalculerSurface();
        for (int i = 0; i < projet->GetNbEcrans(); ++i)
            if (const CPlanEcran* ecran = projet->GetEcran(i))
                decoupes += ecran->CalculerSurfaceNette(&index) != ecran->CalculerSurface();
    }
    EXPECT_GT(decoupes, 0);
}

TEST_F(EstimationsCalcul, AbsorptionDeLAirDe1000A8000HzEnOctaves) {
    // 4 m V = 0.04 m2 per unit of absorption: 0.01 adds 20 m2, but not below 1000 Hz.
    for (int b = 0; b < 7; ++b) m_Projet->SetAbsorptionAtmospherique(b, 0.01);
    std::vector<double> moyennes, aires;
    Absorptions(moyennes, aires);
    ExpectProches(aires, {40, 40, 40, 60, 60, 60, 60});
    ExpectProches(moyennes, std::vector<double>(7, 0.1));

    // Every case gets its own air term; a value not given counts as 0, as the engine receives it.
    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    m_Projet->SetNbCas(3);
    m_Projet->SetAbsorptionAtmospherique(0, 0.01);
    m_Projet->SetAbsorptionAtmospherique(1, -9999);
    m_Projet->SetAbsorptionAtmospherique(2, 0.02);
    Absorptions(moyennes, aires);
    ExpectProches(aires, {60, 40, 80});
}

TEST_F(EstimationsCalcul, ZonesDEncombrement) {
    // One zone filling the room, 0.1 scatterings per metre and absorbing 0.2: 4 nu v = 200 m2 of
    // fitting surface absorbing 40 m2.
    const struct {
        const char* nom;
        bool definie;
        std::vector<double> moyennes;
        std::vector<double> aires;
    } cas[] = {
        {"zone definie", true, std::vector<double>(7, 80.0 / 600.0), std::vector<double>(7, 80.0)},
        {"zone jamais definie: vide", false, std::vector<double>(7, 0.1), std::vector<double>(7, 40.0)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        auto* encombrement = new CEncombrementAcoustique(7);
        encombrement->SetLimiteX(0, 10);
        encombrement->SetLimiteY(0, 10);
        encombrement->SetLimiteZ(0, 5);
        CProprietesZone& zone = encombrement->GetMatrice().GetZone(0, 0, 0);
        if (c.definie) {
            zone.SetDefinie(true);
            zone.SetFrequenceDiffusion(0.1);
            zone.GetAbsorptions().assign(7, 0.2);
        }
        m_Projet->SetEncombrement(std::unique_ptr<CEncombrementAcoustique>(encombrement));
        std::vector<double> moyennes, aires;
        Absorptions(moyennes, aires);
        ExpectProches(moyennes, c.moyennes);
        ExpectProches(aires, c.aires);
    }
}

// --- Rays and receivers

TEST_F(EstimationsCalcul, NombreDeRayons) {
    Source(90);
    CelluleCarte(21, 1, 1);   // 20 m from the source
    CelluleCarte(1, 6, 1);    // 5 m

    EXPECT_EQ(EstimerNombreRayons(*m_Projet, CALCUL_PROPAGATION, LOCAL_DIFFUS, 0), 47747);
    EXPECT_EQ(EstimerNombreRayons(*m_Projet, CALCUL_PROPAGATION, LOCAL_PARTIELLEMENT_DIFFUS, 0), 64000);
    EXPECT_EQ(EstimerNombreRayons(*m_Projet, CALCUL_PROPAGATION, LOCAL_NON_CHOISI, 0), 0);
    CCelluleAcoustique::SetDiametre(CALCUL_PROPAGATION, 0.2);
    EXPECT_EQ(EstimerNombreRayons(*m_Projet, CALCUL_PROPAGATION, LOCAL_PARTIELLEMENT_DIFFUS, 0), 1600000);
    // The table refuses a cell size of 0; a type outside it has size 0 and asks for no estimate
    // rather than an infinite one.
    EXPECT_EQ(CCelluleAcoustique::SetDiametre(CALCUL_PROPAGATION, 0.0), -1);
    EXPECT_EQ(EstimerNombreRayons(*m_Projet, kNbTypesCalcul, LOCAL_DIFFUS, 0), 0);
}

// The farthest receiver found through the blocks is the one a walk over every receiver finds, to
// the bit: receivers spread, clustered, repeated, on a line, not finite; sources inside, outside,
// on a receiver, not finite.
TEST(RecepteursEnBlocs, CommeLeParcoursDeTousLesRecepteurs) {
    const auto parcours = [](const std::vector<CPoint3D>& recepteurs, const CPoint3D& s) {
        double carreMax = 0.0;
        for (const CPoint3D& r : recepteurs) {
            const double dx = r.x - s.x, dy = r.y - s.y, dz = r.z - s.z;
            const double carre = dx * dx + dy * dy + dz * dz;
            if (carre > carreMax) carreMax = carre;
        }
        return carreMax;
    };
    const double inf = HUGE_VAL, nan = std::nan("");
    unsigned graine = 12345;
    const auto hasard = [&graine](double etendue) {
        graine = graine * 1103515245u + 12345u;
        return (static_cast<double>(graine >> 8) / (1u << 24) - 0.5) * etendue;
    };
    std::vector<CPoint3D> hall, amas, ligne;
    for (int i = 0; i < 5000; ++i) hall.emplace_back(hasard(400), hasard(300), 1.2 + hasard(0.5));
    for (int i = 0; i < 300; ++i) amas.emplace_back(1e-9 * i, 7.0, 1e-12 * (i % 3));
    for (int i = 0; i < 700; ++i) ligne.emplace_back(0.1 * i, 0.1 * i, 0.0);
    std::vector<CPoint3D> avecNonFinis = hall;
    avecNonFinis.insert(avecNonFinis.begin() + 10, CPoint3D(nan, 0, 0));
    avecNonFinis.emplace_back(0, inf, 0);
    const std::vector<CPoint3D> repetes(50, CPoint3D(3, 4, 5));
    const std::vector<CPoint3D> lointains{{1e200, 0, 0}, {-1e200, 1e200, 0}, {0, 0, 1}};
    // Four blocks of a 2 x 2 grid: from (-10, 0, 0) the farthest receiver, (49, 100), lies in the
    // block whose nearest corner is the nearest; the tight block at (100, 0) is nearer than it.
    std::vector<CPoint3D> piege{{0, 50, 0}, {49, 100, 0}};
    piege.insert(piege.end(), 14, CPoint3D(100, 0, 0));
    const std::vector<std::vector<CPoint3D>> ensembles{{}, {{1, 2, 3}}, hall, amas, ligne, avecNonFinis, repetes, lointains, piege};
    std::vector<CPoint3D> sources{{0, 0, 1}, {1e4, -3e3, 0}, {3, 4, 5}, {1e-9, 7.0, 0}, {nan, 0, 0}, {0, -inf, 0}, {-10, 0, 0}};
    for (int i = 0; i < 40; ++i) sources.emplace_back(hasard(900), hasard(700), hasard(10));
    for (size_t e = 0; e < ensembles.size(); ++e) {
        CRecepteursEnBlocs blocs(ensembles[e]);
        for (const CPoint3D& s : sources) {
            const double attendu = parcours(ensembles[e], s), trouve = blocs.CarreDistanceMax(s);
            EXPECT_EQ(std::memcmp(&attendu, &trouve, sizeof(double)), 0)
                << "set " << e << ", source " << s.x << " " << s.y << " " << s.z << ": " << attendu << " / " << trouve;
        }
    }
}

TEST_F(EstimationsCalcul, RecepteursDansUnRayon) {
    Source(90);
    CelluleCarte(21, 1, 1);
    CelluleCarte(1, 6, 1);
    // A Tr case, not the current type: its own source and receivers.
    auto* tr = new CTypeCalculAcoustiqueTr;
    tr->SetPosition(0, 0, 0);
    CCellulesAcoustiques cellules;
    cellules.push_back(std::make_unique<CCelluleAcoustique>());
    cellules.back()->SetCentre(3, 4, 0);
    tr->SetCellules(std::move(cellules));
    ASSERT_EQ(m_Projet->AjouterCalculTr(std::unique_ptr<CTypeCalculAcoustiqueTr>(tr)), 1);

    const struct {
        const char* nom;
        int type, indice;
        double distance;
        int nombre;
    } cas[] = {
        {"egalite comptee", CALCUL_PROPAGATION, 0, 5.0, 1},
        {"juste en dessous", CALCUL_PROPAGATION, 0, 4.999, 0},
        {"tous", CALCUL_PROPAGATION, 0, 1e10, 2},
        {"source absente", CALCUL_PROPAGATION, 1, 1e10, 0},
        {"cas Tr", CALCUL_TR, 0, 5.0, 1},
        {"pas de cas D2S", CALCUL_D2S, 0, 1e10, 0},
        {"type inconnu", 5, 0, 1e10, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(NombreRecepteursDansRayon(*m_Projet, c.type, c.indice, c.distance), c.nombre);
    }
    EXPECT_DOUBLE_EQ(DistanceMaxSourceRecepteurs(*m_Projet, CALCUL_PROPAGATION, 0), 20.0);
    EXPECT_DOUBLE_EQ(DistanceMaxSourceRecepteurs(*m_Projet, CALCUL_TR, 0), 5.0);
    EXPECT_EQ(DistanceMaxSourceRecepteurs(*m_Projet, 5, 0), 0.0);
    ASSERT_EQ(m_Projet->SupprimerCelluleAcoustique(1), 1);
    ASSERT_EQ(m_Projet->SupprimerCelluleAcoustique(0), 1);
    EXPECT_EQ(DistanceMaxSourceRecepteurs(*m_Projet, CALCUL_PROPAGATION, 0), 0.0);
}

// --- Levels and reflections

TEST_F(EstimationsCalcul, NiveauxDeSourceEtPlanchers) {
    Source(90);
    Parametres("SEUIL_CALCUL_TR=25\nSEUIL_CALCUL_D2S=40\n");
    m_Projet->GetBruitDeFond()->SetNiveaux({30, 31, 32, 33, 34, 35, 36});
    std::vector<double> niveaux = {1};

    NiveauxSourceA1m(*m_Projet, CALCUL_PROPAGATION, 0, niveaux);
    EXPECT_EQ(niveaux, std::vector<double>(7, 79.0));
    NiveauxSourceA1m(*m_Projet, CALCUL_PROPAGATION, 1, niveaux);
    EXPECT_TRUE(niveaux.empty());
    NiveauxSourceA1m(*m_Projet, CALCUL_DN, 0, niveaux);
    EXPECT_EQ(niveaux, std::vector<double>(7, 0.0));

    NiveauxPlancher(*m_Projet, CALCUL_PROPAGATION, niveaux);
    EXPECT_EQ(niveaux, (std::vector<double>{30, 31, 32, 33, 34, 35, 36}));
    NiveauxPlancher(*m_Projet, CALCUL_TR, niveaux);
    EXPECT_EQ(niveaux, std::vector<double>(7, -25.0));
    NiveauxPlancher(*m_Projet, CALCUL_D2S, niveaux);
    EXPECT_EQ(niveaux, std::vector<double>(7, -40.0));
    NiveauxPlancher(*m_Projet, CALCUL_DL2, niveaux);  // the shipped 25 dB
    EXPECT_EQ(niveaux, std::vector<double>(7, -25.0));
    NiveauxPlancher(*m_Projet, 7, niveaux);
    EXPECT_TRUE(niveaux.empty());

    // A refused parameter file gives no floor, rather than one 9999 dB down.
    EXPECT_FALSE(ChargerParametresTest(m_Dossier.path().toStdString(), "SEUIL_CALCUL_TR=abc\n"));
    NiveauxPlancher(*m_Projet, CALCUL_TR, niveaux);
    EXPECT_TRUE(niveaux.empty());
    NiveauxPlancher(*m_Projet, CALCUL_PROPAGATION, niveaux);
    EXPECT_EQ(niveaux, (std::vector<double>{30, 31, 32, 33, 34, 35, 36}));
}

TEST_F(EstimationsCalcul, NiveauxApresReflexions) {
    std::vector<double> niveaux;
    NiveauxApresReflexions(*m_Projet, std::vector<double>(7, 80), 10, {0, 0.9, 0.1, 1.0, 1.2, 0.5, 0.9}, niveaux);
    ExpectProches(niveaux, {100, 0, 100 + 100 * std::log10(0.9), kNiveauEchecReflexions, kNiveauEchecReflexions,
                            100 + 100 * std::log10(0.5), 0});
}

TEST_F(EstimationsCalcul, NombreDeReflexionsParDefaut) {
    // 100 dB to lose: 10 reflections at alpha 0.9, 34 at alpha 0.5 (33.2 rounded up).
    const std::vector<double> l(7, 80), f(7, 0);
    const std::vector<double> alpha = {0.5, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9};
    const struct {
        const char* nom;
        int type;
        std::vector<double> niveaux, planchers, alpha;
        int nombre;
    } cas[] = {
        {"propagation: toutes les bandes", CALCUL_PROPAGATION, l, f, alpha, 34},
        {"Tr: 125 a 4000 Hz", CALCUL_TR, l, f, alpha, 34},
        {"DL2: 250 a 4000 Hz", CALCUL_DL2, l, f, alpha, 10},
        {"alpha 0 dans une bande: 0 pour elle", CALCUL_PROPAGATION, l, f, {0, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9}, 10},
        {"alpha 1 ou plus partout", CALCUL_PROPAGATION, l, f, std::vector<double>(7, 1.0), 0},
        {"deja sous le plancher", CALCUL_PROPAGATION, l, std::vector<double>(7, 150), alpha, 0},
        {"listes trop courtes", CALCUL_PROPAGATION, {80}, {0}, {0.9}, 10},
        {"pas plus que le moteur n'en prend", CALCUL_PROPAGATION, l, f, std::vector<double>(7, 1e-9), kNbReflexionsMax},
        {"type inconnu", 9, l, f, alpha, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(NombreReflexionsParDefaut(*m_Projet, c.type, c.niveaux, c.planchers, c.alpha), c.nombre);
    }

    // That many reflections bring the deciding band to its floor or just below, one fewer not.
    std::vector<double> niveaux;
    NiveauxApresReflexions(*m_Projet, l, 34, alpha, niveaux);
    EXPECT_LE(niveaux[0], 0.0);
    NiveauxApresReflexions(*m_Projet, l, 33, alpha, niveaux);
    EXPECT_GT(niveaux[0], 0.0);
}

}  // namespace
