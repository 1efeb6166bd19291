// The lighting engine's input files other than the surface files (Source.dat, Courbe.dat and its
// curve copies, Divers.dat, Naturel.dat), the completeness checks run before them, and the resets
// of the lighting results held in the model.
#include "calculation/EntreesEclairage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CLocalisation.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/Cp1252.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"

namespace {

namespace fs = std::filesystem;

// Room planes of the box building: four walls (wall 0 at y = 0), the floor, the ceiling.
constexpr int kEeMurSud = 0, kEeSol = 4, kEePlafond = 5;

// A lighting project on the 10 x 5 x 4 box with one work plane and the material "peinture" on
// both faces of every room plane, current while the test runs. Tout() adds one of every entity
// the checks look at but the site location, with every face they test given the material.
class EntreesEclairage : public EtatPropreTest {
protected:
    EntreesEclairage() { Nouveau(); }

    // A new project in place of the one before.
    void Nouveau() {
        m_Courant.reset();
        m_Projet.reset();
        ProjetEssai essai(DOMAINE_ECLAIRAGE);
        essai.Eclairage(ECLAIRAGE_ARTIFICIEL).Boite().MateriauEclairage("peinture").PlansDuLocalEclaires(2);
        essai.CelluleEclairage();
        m_Projet = essai.Construire();
        m_Courant.emplace(m_Projet.get());
        m_Materiau = m_Projet->ChercherProprieteEclairage(0);
    }

    CPlanDuLocal* Plan(int i) const { return m_Projet->GetBatiment()->GetPlanDuLocal(i); }
    void Eclairer(CPlan* plan, int nbFaces) const {
        for (int face = 0; face < nbFaces; ++face) plan->SetProprieteEclairage(m_Materiau, face);
    }

    // A volume of 2 x 3 nodes, each intensity its own, interpolated by the cosine below and
    // axially above.
    CVolumePhotometrique* Volume(const std::string& nom) {
        CVolumePhotometrique* volume = ProjetEssai(*m_Projet).VolumePhotometrique(nom).DernierVolume();
        volume->SetInterpolationDirecte(INTERPOLATION_COSINUS_DIRECTE);
        volume->SetInterpolationIndirecte(INTERPOLATION_AXIALE_INDIRECTE);
        for (unsigned i = 0; i < 2; ++i)
            for (unsigned j = 0; j < 3; ++j) volume->GetTableau().SetValeur(i, j, 0, 100.0 * (i + 1) + 10 * j);
        return volume;
    }
    // A disc source with the Io.cos law.
    CSourceEclairageCirculaire* Disque(CPoint3D position, double rayon, double flux) {
        return static_cast<CSourceEclairageCirculaire*>(
            ProjetEssai(*m_Projet).SourceEclairage("", position, rayon, flux).DerniereSource());
    }
    // A rectangular source emitting by the volume.
    CSourceEclairageRectangulaire* Reglette(CPoint3D position, double longueur, double largeur, double flux,
                                            CVolumePhotometrique* volume) {
        auto source = std::make_unique<CSourceEclairageRectangulaire>();
        source->SetPosition(position.x, position.y, position.z);
        source->SetLongueur(longueur);
        source->SetLargeur(largeur);
        source->SetFlux(flux);
        source->SetVolumePhotometrique(volume);
        CSourceEclairageRectangulaire* brut = source.get();
        EXPECT_EQ(m_Projet->AjouterSourceEclairage(std::move(source)), 1);
        return brut;
    }
    CLocalisation* Site() {
        auto site = std::make_unique<CLocalisation>();
        CLocalisation* brut = site.get();
        m_Projet->SetLocalisation(std::move(site));
        return brut;
    }

    void Tout() {
        Disque({2, 2, 3.5}, 0.2, 1000);
        Reglette({5, 2.5, 3.9}, 1.2, 0.6, 2500, Volume("downlight"));

        auto ecran = std::make_unique<CPlanEcranRectangulaire>(CPoint3D{1, 1, 0}, CPoint3D{1, 3, 0}, CPoint3D{1, 1, 2});
        m_Ecran = ecran.get();
        Eclairer(m_Ecran, 2);
        ASSERT_EQ(m_Projet->AjouterEcran(std::move(ecran)), 1);
        auto cylindre =
            std::make_unique<CPlanEcranCylindrique>(CPoint3D{8, 1, 0}, CPoint3D{8.3, 1, 0}, CPoint3D{8, 1, 2});
        m_Cylindre = cylindre.get();
        Eclairer(m_Cylindre, 1);
        ASSERT_EQ(m_Projet->AjouterEcran(std::move(cylindre)), 1);

        m_SurfaceEcran = SurfaceRectangulaireSur(m_Ecran, 0.5, 0.5, 0.5, 0.5);
        Eclairer(m_SurfaceEcran, 1);
        ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(m_SurfaceEcran)), 1);
        m_SurfaceSol = SurfaceRectangulaireSur(Plan(kEeSol), 5, 1, 1, 1);
        Eclairer(m_SurfaceSol, 1);
        ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(m_SurfaceSol)), 1);

        m_Volume = VolumeBoite({6, 3, 0});
        for (int f = 0; f < kNbFacesVolume; ++f) Eclairer(m_Volume->Face(f), 1);
        ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(m_Volume)), 1);
        // The engine never sees a surface on a volume face: it needs no material.
        m_SurfaceVolume = SurfaceRectangulaireSur(m_Volume->Face(5), 0.1, 0.1, 0.3, 0.3);
        ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(m_SurfaceVolume)), 1);

        m_Profile = CercleSur(Plan(kEeSol), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        for (int f = 0; f < m_Profile->NombreEntites(); ++f) Eclairer(m_Profile->Facette(f), 1);
        ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(m_Profile)), 1);

        std::unique_ptr<CGroupePuitsDeLumiereCheminee> puits(
            PuitsSousPlafond<CGroupePuitsDeLumiereCheminee>(Plan(kEePlafond), 1, 1, {0, 5, 4}));
        puits->SetHauteurPuits(1);
        ASSERT_EQ(puits->ConstruireGeometrie(), 1);
        m_Puits = puits.get();
        for (int m = 0; m < m_Puits->NombreEntites(); ++m) Eclairer(m_Puits->GetFace(m), 2);
        ASSERT_EQ(m_Projet->AjouterGroupe(std::move(puits)), 1);

        ProjetEssai essai(*m_Projet);
        m_Fenetre = essai.Fenetre(kEeMurSud, {.X = 3, .Casquette = 0.5}).DerniereFenetre();
        Eclairer(m_Fenetre, 2);
        m_Fenetre->SetProprieteCasquette(m_Materiau);
    }

    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;   // after the project, so that it goes first
    CProprieteEclairage* m_Materiau = nullptr;
    CPlanEcranRectangulaire* m_Ecran = nullptr;
    CPlanEcranCylindrique* m_Cylindre = nullptr;
    CPlanSurfaceRectangulaire* m_SurfaceEcran = nullptr;
    CPlanSurfaceRectangulaire* m_SurfaceSol = nullptr;
    CPlanSurfaceRectangulaire* m_SurfaceVolume = nullptr;
    CGroupeVolume* m_Volume = nullptr;
    CGroupeProfileCercle* m_Profile = nullptr;
    CGroupePuitsDeLumiereCheminee* m_Puits = nullptr;
    CPlanSurfaceRectangulaireFenetre* m_Fenetre = nullptr;
};

}   // namespace


// --- Completeness

TEST_F(EntreesEclairage, VerificationsArtificielleEtNaturelle) {
    auto sans = [](CPlan* plan, int face) { plan->SetProprieteEclairage(nullptr, face); };
    struct Cas {
        const char* nom;
        std::function<void()> modifier;
        int artificiel, naturel;
        bool site = true;
    };
    const Cas cas[] = {
        {"complet: le cylindre sur sa face 0 seule, la surface sur un volume sans materiau", [] {}, 1, 1},
        {"sans batiment", [this] { m_Projet->SetBatiment(nullptr); }, -1, -1},
        {"sans source",
         [this] {
             while (m_Projet->GetNbSourcesEclairage() > 0) m_Projet->SupprimerSourceEclairage(0);
         },
         -1, 1},
        {"sans plan de travail", [this] { m_Projet->SupprimerCelluleEclairage(0); }, -1, -1},
        {"sans localisation", [] {}, 1, -1, false},
        {"plan du local sans face 0", [&, this] { sans(Plan(2), 0); }, -1, -1},
        {"plan du local sans face 1", [&, this] { sans(Plan(2), 1); }, 1, -1},
        {"ecran plan sans face 1", [&, this] { sans(m_Ecran, 1); }, -1, -1},
        {"cylindre sans face 0", [&, this] { sans(m_Cylindre, 0); }, -1, -1},
        {"surface sur ecran sans face 0", [&, this] { sans(m_SurfaceEcran, 0); }, -1, -1},
        {"surface sur le sol sans face 0", [&, this] { sans(m_SurfaceSol, 0); }, -1, -1},
        {"face 5 du volume sans face 0", [&, this] { sans(m_Volume->Face(5), 0); }, -1, -1},
        {"derniere facette du profil sans face 0",
         [&, this] { sans(m_Profile->Facette(m_Profile->NombreEntites() - 1), 0); }, -1, -1},
        {"paroi 3 du puits sans face 1", [&, this] { sans(m_Puits->GetFace(3), 1); }, -1, -1},
        {"face vitree du puits sans face 1", [&, this] { sans(m_Puits->GetFaceVitree(0), 1); }, -1, -1},
        {"fenetre sans face 1", [&, this] { sans(m_Fenetre, 1); }, -1, -1},
        {"casquette sans face 0", [this] { m_Fenetre->SetProprieteCasquette(nullptr); }, 1, -1},
        {"un puits sans fenetre", [this] { m_Projet->SupprimerFenetre(0); }, 1, 1},
        {"ni fenetre ni puits",
         [this] {
             m_Projet->SupprimerFenetre(0);
             ASSERT_EQ(m_Projet->GetGroupe(m_Projet->GetNbGroupes() - 1), m_Puits);
             m_Projet->SupprimerGroupe(m_Projet->GetNbGroupes() - 1);
         },
         1, -1},
        // Source.dat would miss the block's photometry and shift every later line.
        {"source ni Io.cos ni volume", [this] { m_Projet->GetSourceEclairage(0)->SetIoCos(false); }, -1, 1},
        {"interpolation directe hors de 0 a 2",
         [this] { m_Projet->GetVolumePhotometrique(0)->SetInterpolationDirecte(INTERPOLATION_LINEAIRE_INDIRECTE); }, -1,
         1},
        {"interpolation indirecte hors de 3 a 5",
         [this] { m_Projet->GetVolumePhotometrique(0)->SetInterpolationIndirecte(INTERPOLATION_AXIALE_DIRECTE); }, -1,
         1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Nouveau();
        Tout();
        if (c.site) Site();
        c.modifier();
        EXPECT_EQ(VerifierDonneesCalculEclairage(*m_Projet), c.artificiel);
        EXPECT_EQ(VerifierDonneesCalculEclairageNaturel(*m_Projet), c.naturel);
    }
}

// Only surfaces on a calculable interior screen or on a room plane reach the engine, so only
// they need a material.
TEST_F(EntreesEclairage, SurfacesInclusesQueLeMoteurVoit) {
    Tout();
    Site();
    CPlanSurfaceRectangulaire* surProfil = SurfaceRectangulaireSur(m_Profile->Facette(0), 0.01, 0.01, 0.05, 0.05);
    ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(surProfil)), 1);
    auto exterieur =
        std::make_unique<CPlanEcranRectangulaire>(CPoint3D{20, 1, 0}, CPoint3D{20, 3, 0}, CPoint3D{20, 1, 2});
    exterieur->SetExterieur(true);
    Eclairer(exterieur.get(), 2);
    CPlanEcranRectangulaire* ecranExterieur = exterieur.get();
    ASSERT_EQ(m_Projet->AjouterEcran(std::move(exterieur)), 1);
    CPlanSurfaceRectangulaire* surExterieur = SurfaceRectangulaireSur(ecranExterieur, 0.5, 0.5, 0.5, 0.5);
    ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(surExterieur)), 1);

    EXPECT_TRUE(SurfaceIncluseCalculable(*m_Projet, *m_SurfaceEcran));
    EXPECT_TRUE(SurfaceIncluseCalculable(*m_Projet, *m_SurfaceSol));
    EXPECT_FALSE(SurfaceIncluseCalculable(*m_Projet, *m_SurfaceVolume));
    EXPECT_FALSE(SurfaceIncluseCalculable(*m_Projet, *surProfil));
    EXPECT_FALSE(SurfaceIncluseCalculable(*m_Projet, *surExterieur));
    CPlanSurfaceRectangulaire sansSupport;
    EXPECT_FALSE(SurfaceIncluseCalculable(*m_Projet, sansSupport));
    EXPECT_EQ(VerifierDonneesCalculEclairage(*m_Projet), 1);
    EXPECT_EQ(VerifierDonneesCalculEclairageNaturel(*m_Projet), 1);
}

// --- Source.dat

TEST_F(EntreesEclairage, SourcesTourneeDe90DegresEtIoCos) {
    Disque({1, 2, 3}, 0.5, 1000)->SetRx(90);
    Reglette({5, 2.5, 3.9}, 1.2, 0.6, 2500, Volume("downlight"))->SetInverseOrientation(true);
    const CDossierTemporaire dossier("sources");
    ASSERT_EQ(EcrireSourcesEclairage(*m_Projet, dossier / "Source.dat"), 1);
    // Turned a quarter about x, the disc aims along +y and its local y axis points up; the
    // inverted rectangle aims up.
    EXPECT_EQ(LireFichierTest(dossier / "Source.dat"),
              "1 1\n\n"
              "1.000000 2.000000 3.000000\n1.000000 3.000000 3.000000\n1.000000 2.000000 4.000000\n"
              "0.500000\n0\n1000.000000\n0\n\n"
              "5.000000 2.500000 3.900000\n5.000000 2.500000 4.900000\n5.000000 3.500000 3.900000\n"
              "1.200000 0.600000\n1\n2 0\n2500.000000\n0\n\n");
}

TEST_F(EntreesEclairage, SourcesCodesDInterpolationEtSourcesIndescriptibles) {
    CVolumePhotometrique* volume = Volume("spot");
    CSourceEclairageRectangulaire* source = Reglette({5, 2.5, 3.9}, 1.2, 0.6, 2500, volume);
    const CDossierTemporaire dossier("sources");
    const std::string chemin = dossier / "Source.dat";
    struct Cas {
        TypeInterpolation directe, indirecte;
        const char* ligne;
    };
    const Cas cas[] = {
        {INTERPOLATION_LINEAIRE_DIRECTE, INTERPOLATION_LINEAIRE_INDIRECTE, "\n1\n1 1\n"},
        {INTERPOLATION_COSINUS_DIRECTE, INTERPOLATION_COSINUS_INDIRECTE, "\n1\n2 2\n"},
        {INTERPOLATION_AXIALE_DIRECTE, INTERPOLATION_AXIALE_INDIRECTE, "\n1\n0 0\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        volume->SetInterpolationDirecte(c.directe);
        volume->SetInterpolationIndirecte(c.indirecte);
        ASSERT_EQ(EcrireSourcesEclairage(*m_Projet, chemin), 1);
        EXPECT_NE(LireFichierTest(chemin).find(c.ligne), std::string::npos) << LireFichierTest(chemin);
    }

    // A block the engine cannot read is refused rather than written short, and no file is made.
    const std::string refuse = dossier / "Refuse.dat";
    volume->SetInterpolationIndirecte(INTERPOLATION_COSINUS_DIRECTE);
    EXPECT_EQ(EcrireSourcesEclairage(*m_Projet, refuse), -1);
    volume->SetInterpolationIndirecte(INTERPOLATION_COSINUS_INDIRECTE);
    source->SetVolumePhotometrique(nullptr);
    EXPECT_EQ(EcrireSourcesEclairage(*m_Projet, refuse), -1);
    EXPECT_FALSE(fs::exists(refuse));
    // Written into an open file, the blocks stop at the first such source.
    FILE* fichier = std::fopen(chemin.c_str(), "w");
    ASSERT_NE(fichier, nullptr);
    EXPECT_EQ(EcrireDonneesSourcesEclairage(*m_Projet, fichier), -1);
    EXPECT_EQ(FermerFichierEclairage(fichier), 1);
    EXPECT_EQ(LireFichierTest(chemin), "");
}

// --- Courbe.dat

// The prefix is the project's file name (the system's bytes); a volume's name is program text,
// and names its file in the system's bytes too (it once gave a file name of code page 1252 bytes
// beside the project's UTF-8 ones).
TEST_F(EntreesEclairage, CourbesAvecEtSansPrefixe) {
    const CVolumePhotometrique* downlight = Volume("downlight");
    Volume(Utf8VersCp1252("spot été"));
    const CDossierTemporaire dossier("courbes");
    // The folder is made when missing, and an existing one is fine.
    const std::string tmp = dossier / "solveur/eclairage/tmp/";
    for (const std::string prefixe : {"Projet", "", "Été d'日本"}) {
        SCOPED_TRACE(prefixe);
        const std::string debut = prefixe.empty() ? "" : prefixe + "_";
        ASSERT_EQ(EcrireCourbesEclairage(*m_Projet, dossier / "Courbe.dat", tmp, prefixe), 1);
        EXPECT_EQ(LireFichierTest(dossier / "Courbe.dat"),
                  "2\n.\\tmp\\" + debut + "downlight.cg\n.\\tmp\\" + debut + "spot été.cg\n");
        ASSERT_EQ(downlight->EcrireCourbe(dossier / "attendue.cg"), 1);
        EXPECT_EQ(LireFichierTest(tmp + debut + "downlight.cg"), LireFichierTest(dossier / "attendue.cg"));
        EXPECT_TRUE(fs::exists(tmp + debut + "spot été.cg"));
    }
}

// A curve copy never leaves its folder nor replaces another volume's: such a list is refused
// before anything is written.
TEST_F(EntreesEclairage, CourbesAuxNomsDangereuxRefusees) {
    CVolumePhotometrique* volume = Volume("downlight");
    Volume("spot");
    const CDossierTemporaire dossier("courbes");
    struct Cas {
        const char* nom;
        std::string volume, prefixe;
    };
    const Cas cas[] = {
        {"vide", "", "P"},
        {"blanc", " \t ", "P"},
        {"barre oblique", "../evasion", "P"},
        {"barre inverse", "..\\evasion", "P"},
        {"caractere de controle", "a\nb", "P"},
        {"point", ".", ""},
        {"deux points", "..", ""},
        {"meme nom qu'un autre volume", "spot", "P"},
        {"prefixe avec barre oblique", "downlight", "../P"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        volume->SetNomVolume(c.volume);
        EXPECT_EQ(EcrireCourbesEclairage(*m_Projet, dossier / "Courbe.dat", dossier / "tmp/", c.prefixe), -1);
        EXPECT_FALSE(fs::exists(dossier / "Courbe.dat"));
        EXPECT_FALSE(fs::exists(dossier / "tmp"));
    }

    // A curve that cannot be written (a folder stands in its place) fails the list too.
    volume->SetNomVolume("downlight");
    fs::create_directories(dossier / "tmp/P_spot.cg");
    EXPECT_EQ(EcrireCourbesEclairage(*m_Projet, dossier / "Courbe.dat", dossier / "tmp/", "P"), -1);
    // So does a curve folder that is a file.
    ASSERT_TRUE(EcrireFichierTest(dossier / "fichier", "x"));
    EXPECT_EQ(EcrireCourbesEclairage(*m_Projet, dossier / "Courbe.dat", dossier / "fichier/", "P"), -1);
}

// --- Divers.dat and Naturel.dat

TEST_F(EntreesEclairage, DiversArtificielEtNaturel) {
    const CDossierTemporaire dossier("divers");
    const std::string chemin = dossier / "Divers.dat";
    for (const bool naturel : {false, true}) {
        SCOPED_TRACE(naturel);
        ASSERT_EQ(EcrireDiversEclairage(*m_Projet, chemin, 960, naturel, 2, 720), 1);
        const std::string texte = LireFichierTest(chemin);
        const std::string debut = naturel ? "2\n960 720 960 720\n" : "2\n960 720\n";
        EXPECT_TRUE(texte.starts_with(debut + "0.00005 -0.00002 0.00190\n")) << texte;
        EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n'), 42);
        EXPECT_NE(texte.find("\n0.00036 -0.00021 0.29126\n-0.00676 0.00380 0.31985\n"), std::string::npos);
        // No empty line at the end: the file ends with the table's last line.
        const std::string fin = "\n0.00004 0.00000 0.00000\n0.00001 0.00000 0.00000\n";
        EXPECT_EQ(texte.substr(texte.size() - fin.size()), fin);
    }
}

TEST_F(EntreesEclairage, Naturel) {
    const CDossierTemporaire dossier("naturel");
    const std::string chemin = dossier / "Naturel.dat";
    EXPECT_EQ(EcrireNaturel(*m_Projet, chemin), -1) << "no site";
    EXPECT_FALSE(fs::exists(chemin));

    CLocalisation* site = Site();
    site->SetJour(21);
    site->SetMois(6);
    site->SetAnnee(2024);
    site->SetLongitude(2.35);
    site->SetLatitude(48.85);
    site->SetMeridienStandard(15);
    site->SetTempsStandard(12.5);
    site->SetCoefReflexionSol(0.2);
    site->SetOrientationBatiment(30);
    site->SetVille("Paris");
    for (const auto& [ciel, ecrit] : {std::pair{0, "1"}, {1, "2"}, {2, "3"}}) {
        site->SetTypeDeCiel(static_cast<std::uint8_t>(ciel));
        ASSERT_EQ(EcrireNaturel(*m_Projet, chemin), 1);
        EXPECT_EQ(LireFichierTest(chemin),
                  std::string("21\n6\n2024\n2.350000\n48.850000\n15.000000\n12.500000\n") + ecrit + "\n0.200000\n");
    }
}

// Every writer answers -1 when its file cannot be opened, and when a write or the closing fails
// (a full disk), not only on opening.
TEST_F(EntreesEclairage, EcrivainsEnEchec) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Disque({2, 2, 3}, 0.2, 1000);
    Volume("downlight");
    Site();
    const CDossierTemporaire dossier("echecs");
    const std::string tmp = dossier / "tmp/";
    struct Cas {
        const char* nom;
        std::function<int(const std::string&)> ecrire;
    };
    const Cas cas[] = {
        {"Source.dat", [this](const std::string& c) { return EcrireSourcesEclairage(*m_Projet, c); }},
        {"Courbe.dat", [&, this](const std::string& c) { return EcrireCourbesEclairage(*m_Projet, c, tmp, "P"); }},
        {"Divers.dat", [this](const std::string& c) { return EcrireDiversEclairage(*m_Projet, c, 960, true, 2, 720); }},
        {"Naturel.dat", [this](const std::string& c) { return EcrireNaturel(*m_Projet, c); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.ecrire(dossier / c.nom), 1);
        EXPECT_EQ(c.ecrire(dossier / (std::string("absent/") + c.nom)), -1);
        EXPECT_EQ(c.ecrire("/dev/full"), -1);
    }
    EXPECT_EQ(FermerFichierEclairage(nullptr), -1);
}

// --- Results held in the model

TEST_F(EntreesEclairage, EffacerEtReinitialiserLesResultats) {
    Tout();
    CGroupeVolume* dehors = VolumeBoite({20, 0, 0});
    dehors->SetExterieur(true);
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(dehors)), 1);
    CCelluleEclairage* cellule = m_Projet->GetCelluleEclairage(0);
    // Every kind of plane whose grids the walk reaches, and the exterior volume, which the
    // natural reset leaves alone.
    const std::vector<CPlan*> plans = {Plan(kEeSol),     m_Volume->Face(0), m_Profile->Facette(0), m_Puits->GetFace(4),
                                       m_Ecran,          m_Cylindre,        m_SurfaceEcran,        m_SurfaceVolume,
                                       m_Fenetre,        dehors->Face(0)};
    auto remplir = [](CNiveauxEclairage& g) {
        g.SetEclairement(0, 0, 5);
        g.SetEclairementSaisi(0, 0, 7);
    };
    auto grille = [&](auto poser) {
        auto g = std::make_unique<CNiveauxEclairage>(1, 1);
        remplir(*g);
        poser(std::move(g));
    };
    for (CPlan* p : plans)
        for (int face = 0; face < 2; ++face) {
            grille([&](auto g) { p->SetNiveauxEclairage(std::move(g), face); });
            grille([&](auto g) { p->SetNiveauxEclairageNaturel(RESULTAT_CIEL, std::move(g), face); });
        }
    grille([&](auto g) { cellule->SetNiveauxEclairage(std::move(g)); });
    grille([&](auto g) { cellule->SetNiveauxEclairageNaturel(RESULTAT_CIEL, std::move(g)); });

    // The computed and entered levels of cell (0, 0) of each grid, in the order above, the work
    // plane last.
    auto niveaux = [&](bool naturel) {
        std::vector<std::pair<double, double>> v;
        auto ajouter = [&](const CNiveauxEclairage* g) {
            v.push_back(g ? std::pair{g->GetEclairement(0, 0), g->GetEclairementSaisi(0, 0)} : std::pair{-1.0, -1.0});
        };
        for (const CPlan* p : plans)
            ajouter(naturel ? p->GetNiveauxEclairageNaturel(RESULTAT_CIEL, 1) : p->GetNiveauxEclairage(1));
        ajouter(naturel ? cellule->GetNiveauxEclairageNaturel(RESULTAT_CIEL) : cellule->GetNiveauxEclairage());
        return v;
    };
    using Niveaux = std::vector<std::pair<double, double>>;
    const std::pair<double, double> intact{5, 7}, saisiEfface{5, ECLAIREMENT_NON_DEFINI}, calculEfface{0, 7};

    ReinitialiserResultatsEclairageArtificiel(*m_Projet, true);
    EXPECT_EQ(niveaux(false), Niveaux(plans.size() + 1, saisiEfface));
    EXPECT_EQ(niveaux(true), Niveaux(plans.size() + 1, intact));
    ReinitialiserResultatsEclairageArtificiel(*m_Projet, false);
    EXPECT_EQ(niveaux(false), Niveaux(plans.size() + 1, std::pair{0.0, ECLAIREMENT_NON_DEFINI}));

    Niveaux attendus(plans.size() + 1, calculEfface);
    attendus[plans.size() - 1] = intact;   // the exterior volume
    ReinitialiserResultatsEclairageNaturel(*m_Projet, false);
    EXPECT_EQ(niveaux(true), attendus);
    attendus.assign(plans.size() + 1, std::pair{0.0, ECLAIREMENT_NON_DEFINI});
    attendus[plans.size() - 1] = intact;
    ReinitialiserResultatsEclairageNaturel(*m_Projet, true);
    EXPECT_EQ(niveaux(true), attendus);

    // Deleting takes every artificial grid, on both faces, and leaves the natural ones.
    EffacerResultatsEclairage(*m_Projet);
    EXPECT_EQ(niveaux(false), Niveaux(plans.size() + 1, std::pair{-1.0, -1.0}));
    for (const CPlan* p : plans) EXPECT_EQ(p->GetNiveauxEclairage(0), nullptr) << p->GetNom();
    EXPECT_EQ(niveaux(true), attendus);
}
