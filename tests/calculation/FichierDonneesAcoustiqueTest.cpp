#include "calculation/FichierDonneesAcoustique.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/MoteurEssai.h"
#include "ProjetCalculTest.h"
#include "calculation/NomsCalcul.h"
#include "calculation/PlanDecale.h"
#include "calculation/VerificationsCalcul.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/geometrie/CPlanDuLocal.h"

namespace fs = std::filesystem;

namespace {

const std::string kDossierFixtures = HALVANE_FIXTURES "/calcul";

std::vector<std::string> Decouper(const std::string& texte, char separateur) {
    std::vector<std::string> morceaux;
    std::istringstream flux(texte);
    for (std::string m; std::getline(flux, m, separateur);) morceaux.push_back(m);
    return morceaux;
}

std::vector<std::string> Mots(const std::string& ligne) {
    std::vector<std::string> mots;
    std::istringstream flux(ligne);
    for (std::string m; flux >> m;) mots.push_back(m);
    return mots;
}

// An engine input cut into its sections, found from the counts it holds.
struct CFichierDat {
    explicit CFichierDat(const std::string& texte) : L(Decouper(texte, '\n')) {
        const std::vector<std::string> comptes = Mots(L.at(1));
        Np = std::stoi(comptes.at(0));
        Nc = std::stoi(comptes.at(1));
        Nz = std::stoi(comptes.at(2));
        Nr = std::stoi(comptes.at(3));
        for (int i = 0; i < Np; ++i) m = std::max(m, std::stoi(Mots(L.at(iPlans + i)).at(4)));
        iContraintes = iPlans + Np;
        iMode = iContraintes + Nc;
        iCoefficients = iMode + 1;
        iZones = iCoefficients + 2 * m;
        int nbZones = 1;
        for (int axe = 0; axe < 3; ++axe) nbZones *= std::stoi(Mots(L.at(iZones + axe)).at(0)) + 1;
        NbZones = nbZones;
        iSources = iZones + 5 + nbZones;
        NbSources = std::stoi(L.at(iSources));
        iGraine = std::find(L.begin(), L.end(), "12345") - L.begin();
        iRecepteurs = iGraine + 2;
    }
    std::vector<std::string> Section(std::size_t debut, std::size_t fin) const {
        return {L.begin() + static_cast<long>(debut), L.begin() + static_cast<long>(fin)};
    }
    std::vector<std::string> Plans() const { return Section(iPlans, iContraintes); }
    std::vector<std::string> Sources() const { return Section(iSources + 1, iSources + 1 + NbSources); }
    // What follows the source lines up to the receiver count: the directivity block.
    std::vector<std::string> Directivites() const { return Section(iSources + 1 + NbSources, iGraine - 2); }
    const std::string& BruitDeFond() const { return L.at(L.size() - 2); }
    // Everything but the source section.
    std::vector<std::string> HorsSources() const {
        std::vector<std::string> lignes = Section(0, iSources);
        for (std::size_t i = iGraine - 2; i < L.size(); ++i) lignes.push_back(L[i]);
        return lignes;
    }

    std::vector<std::string> L;
    int Np = 0, Nc = 0, Nz = 0, Nr = 0, m = 0, NbZones = 0, NbSources = 0;
    std::size_t iPlans = 2, iContraintes = 0, iMode = 0, iCoefficients = 0, iZones = 0, iSources = 0, iGraine = 0,
                iRecepteurs = 0;
};

// A window L x H at (x, y) in the frame of its wall's reference rectangle, front face `propriete`.
CPlanSurfaceRectangulaireFenetre* AjouterFenetre(CProjet& projet, CPlanDuLocal* mur, double x, double y, double l,
                                                 double h, CProprieteAcoustique* propriete) {
    CCoinsPlan c;
    EXPECT_EQ(mur->GetRectangleRepere(c), 1);
    auto f = std::make_unique<CPlanSurfaceRectangulaireFenetre>();
    f->SetPlanSupport(mur);
    f->SetOrigineRepere(c[0]);
    f->SetDirectionX(c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z);
    f->SetDirectionY(c[3].x - c[0].x, c[3].y - c[0].y, c[3].z - c[0].z);
    f->SetX(x);
    f->SetY(y);
    f->SetLongueur(l);
    f->SetHauteur(h);
    f->MettreAJour();
    f->SetProprieteAcoustique(propriete, 0);
    CPlanSurfaceRectangulaireFenetre* fenetre = f.get();
    EXPECT_EQ(projet.AjouterFenetre(std::move(f)), 1);
    return fenetre;
}

// A chimney light well in the roof z = 4 of the 10 x 8 m room, its opening 2 x 1 over x in
// [x, x + 2], y in [5, 6], its shaft down to z = `hauteur`. Walls `paroi` inside and `dos`
// outside, glazing `vitrage`.
CGroupePuitsDeLumiereCheminee* AjouterCheminee(CProjet& projet, double x, double hauteur, CProprieteAcoustique* paroi,
                                               CProprieteAcoustique* dos, CProprieteAcoustique* vitrage) {
    auto puits = std::make_unique<CGroupePuitsDeLumiereCheminee>();
    puits->SetPlanDuLocal(projet.GetBatiment()->GetPlanDuLocal(kToit));
    puits->SetOrigineRepere({0, 8, 4});
    puits->SetDirectionX(1, 0, 0);
    puits->SetDirectionY(0, -1, 0);
    puits->SetX(x);
    puits->SetY(2);
    puits->SetLongueur(2);
    puits->SetHauteur(1);
    puits->SetHauteurPuits(hauteur);
    EXPECT_EQ(puits->ConstruireGeometrie(), 1);
    for (int f = 0; f < puits->NombreParois(); ++f) {
        puits->GetFace(f)->SetProprieteAcoustique(paroi, 0);
        puits->GetFace(f)->SetProprieteAcoustique(dos, 1);
    }
    puits->GetFaceVitree(0)->SetProprieteAcoustique(vitrage, 0);
    CGroupePuitsDeLumiereCheminee* p = puits.get();
    EXPECT_EQ(projet.AjouterGroupe(std::move(puits)), 1);
    return p;
}

// A horizontal screen at height z over [x0, x1] x [y0, y1], both faces `propriete`, both
// transmitting.
CPlanEcranRectangulaire* AjouterEcranHorizontal(CProjet& projet, double x0, double x1, double y0, double y1, double z,
                                                CProprieteAcoustique* propriete) {
    auto* ecran = new CPlanEcranRectangulaire({x0, y0, z}, {x1, y0, z}, {x0, y1, z});
    for (int face = 0; face < 2; ++face) {
        ecran->SetProprieteAcoustique(propriete, face);
        ecran->SetTransmissionFace(face, true);
    }
    EXPECT_EQ(projet.AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
    return ecran;
}

class FichierDonnees : public ProjetCalculTest {
protected:
    void SetUp() override {
        ProjetCalculTest::SetUp();
        fs::create_directories(m_Dossier.Chemin() / "etudes");
        DefinirParoleReference();
    }

    // The file of the type (and part) written beside a project "etudes/essai.hvn", read back.
    std::string Ecrire(TypeCalcul type, int partie = -1) {
        const std::string chemin = Chemin(type, partie) + ".dat";
        EXPECT_EQ(EcrireFichierDonneesAcoustique(*m_Projet, type, chemin, partie), 1);
        return LireFichierTest(chemin);
    }
    std::string Chemin(TypeCalcul type, int partie = -1) const {
        const std::string base = GetBaseCalcul(m_Dossier / "etudes/essai.hvn", type);
        return partie < 0 ? base : BasePartie(base, partie);
    }

    // The engine computes the calculation of `base` without a word in its error file.
    void CalculerSansErreur(const std::string& base) {
        const std::string programme = InstallerMoteurEssai(m_Dossier.Texte());
        EXPECT_EQ(ExecuterMoteurEssai(programme, base), 0) << LireFichierTest(base + ".err");
        EXPECT_TRUE(fs::exists(base + ".err"));
        EXPECT_EQ(LireFichierTest(base + ".err"), "");
        EXPECT_TRUE(fs::exists(base + ".sou"));
    }

    // The 10 x 8 x 4 m room with nothing but a window in wall 0, a chimney light well in the roof
    // that pierces a horizontal screen, one source and one receiver.
    void ConstruireFenetrePuits() {
        CProjet& p = *m_Projet;
        p.SetTitre("Fenetre");
        p.SetSousTitre("Puits");
        p.SetTypeAnalyse(ANALYSE_OCTAVE);
        p.SetNbReflexions(CALCUL_PROPAGATION, 3);
        for (int i = 0; i < p.GetNbCas(); ++i) p.GetBruitDeFond()->SetNiveau(i, 30.0);
        m_Murs = AjouterPropriete(p, "Murs", 0.1, 0.0);
        m_Absorbant = AjouterPropriete(p, "Vitrage", 0.6, 0.0);
        m_Carter = AjouterPropriete(p, "Gaine", 0.2, 0.0);
        m_Ecran = AjouterPropriete(p, "Ecran", 0.3, 0.01);
        auto batiment = std::make_unique<CBatimentCubique>(10, 8, 4);
        for (int i = 0; i < 6; ++i) batiment->GetPlanDuLocal(i)->SetProprieteAcoustique(m_Murs, 0);
        p.SetBatiment(std::move(batiment));
        AjouterFenetre(p, p.GetBatiment()->GetPlanDuLocal(kMurSud), 1, 1, 2, 1.5, m_Absorbant);
        AjouterCheminee(p, 6, 2.5, m_Carter, m_Murs, m_Absorbant);
        AjouterEcranHorizontal(p, 5, 9, 4, 7.5, 3, m_Ecran);
        auto* type = new CTypeSourceAcoustique;
        type->SetNumero(1);
        type->GetNiveaux().assign(p.GetNbCas(), 90.0);
        ASSERT_EQ(p.AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(type)), 1);
        AjouterSource(p, type, {2, 2, 1.2})->SetNbRayons(kNbRayonsEssai);
        auto cellule = std::make_unique<CCelluleAcoustique>();
        cellule->SetCentre({7, 2, 1.5});
        ASSERT_EQ(p.AjouterCelluleAcoustique(std::move(cellule)), 1);
    }

    CDossierTemporaire m_Dossier{"donnees"};
};

}  // namespace

// The whole input of each type, and one part of the split propagation calculation, as written
// for the small project (tests/fixtures/calcul/*.dat, checked line by line against the layout).
// Run with HALVANE_ECRIRE_FIXTURES_CALCUL set to that folder to write them again.
TEST_F(FichierDonnees, FichiersDeReferenceParType) {
    Construire();
    const char* ecrire = std::getenv("HALVANE_ECRIRE_FIXTURES_CALCUL");
    struct Cas {
        TypeCalcul type;
        int partie;
        const char* fichier;
    };
    const Cas cas[] = {{CALCUL_PROPAGATION, -1, "essai_propa.dat"}, {CALCUL_PROPAGATION, 1, "essai_propa_2.dat"},
                       {CALCUL_DL2, -1, "essai_dl2.dat"},         {CALCUL_TR, -1, "essai_tr.dat"},
                       {CALCUL_D2S, -1, "essai_d2s.dat"},         {CALCUL_DN, -1, "essai_dn.dat"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        const std::string texte = Ecrire(c.type, c.partie);
        if (ecrire && *ecrire) std::ofstream(std::string(ecrire) + "/" + c.fichier, std::ios::binary) << texte;
        EXPECT_EQ(texte, LireFichierTest(kDossierFixtures + "/" + c.fichier));
    }
}

// The input of a room holding a window and a chimney light well that pierces a horizontal screen
// (tests/fixtures/calcul/fenetre_puits_propa.dat; written again like the files above). The engine
// reads and computes it.
TEST_F(FichierDonnees, FichierDeReferenceFenetreEtPuits) {
    ConstruireFenetrePuits();
    ASSERT_EQ(VerifierDonneesCalculAcoustique(*m_Projet, CALCUL_PROPAGATION), 1);
    const std::string texte = Ecrire(CALCUL_PROPAGATION);
    const char* ecrire = std::getenv("HALVANE_ECRIRE_FIXTURES_CALCUL");
    if (ecrire && *ecrire) std::ofstream(std::string(ecrire) + "/fenetre_puits_propa.dat", std::ios::binary) << texte;
    EXPECT_EQ(texte, LireFichierTest(kDossierFixtures + "/fenetre_puits_propa.dat"));
    CalculerSansErreur(Chemin(CALCUL_PROPAGATION));
}

// Every type, in octave bands and in three treatment cases, and a part of a split calculation:
// the engine reads the whole input and computes it without error. Before, types 1 to 4 wrote
// seven background levels and D2S and DN seven speech levels whatever the number of cases, and
// the engine read a misaligned file.
TEST_F(FichierDonnees, LeMoteurLitChaqueTypeDansLesDeuxAnalyses) {
    for (int nbCas : {0, 3}) {
        SCOPED_TRACE(nbCas == 0 ? "octaves" : "3 cas");
        TearDown();
        SetUp();
        Construire(nbCas);
        for (TypeCalcul type : kTypesCalculAcoustique) {
            SCOPED_TRACE(static_cast<int>(type));
            ASSERT_EQ(VerifierDonneesCalculAcoustique(*m_Projet, type), 1);
            const CFichierDat dat(Ecrire(type));
            EXPECT_EQ(Mots(dat.BruitDeFond()).size(), static_cast<std::size_t>(m_Projet->GetNbCas()));
            for (const std::string& source : dat.Sources())
                EXPECT_EQ(Mots(source).size(), 3u + m_Projet->GetNbCas() + (type == CALCUL_PROPAGATION ? 2 : 1)) << source;
            CalculerSansErreur(Chemin(type));
        }
        Ecrire(CALCUL_PROPAGATION, 1);
        CalculerSansErreur(Chemin(CALCUL_PROPAGATION, 1));
    }
}

TEST_F(FichierDonnees, SourcesDeParoleEtBruitDeFondSelonLAnalyse) {
    Construire(3);
    // Only propagation writes the project's background noise; the others one -999 per case.
    EXPECT_EQ(CFichierDat(Ecrire(CALCUL_PROPAGATION)).BruitDeFond(), "30.000000 31.000000 32.000000 ");
    for (TypeCalcul type : {CALCUL_DL2, CALCUL_TR, CALCUL_D2S, CALCUL_DN})
        EXPECT_EQ(CFichierDat(Ecrire(type)).BruitDeFond(), "-999.000000 -999.000000 -999.000000 ");
    // A talker in every case: the A-weighted reference speech level + 11 dB.
    EXPECT_EQ(CFichierDat(Ecrire(CALCUL_D2S)).Sources().at(0),
              "1.500000 1.000000 1.200000 69.698382 69.698382 69.698382 12");
    EXPECT_EQ(CFichierDat(Ecrire(CALCUL_DN)).Sources().at(0),
              "9.000000 1.000000 1.200000 69.698382 69.698382 69.698382 12");
    // No directivity with cases: flag 0 even for the directive type, and no block.
    const CFichierDat propagation(Ecrire(CALCUL_PROPAGATION));
    for (const std::string& source : propagation.Sources()) EXPECT_EQ(source.substr(source.size() - 5), " 12 0") << source;
    EXPECT_TRUE(propagation.Directivites().empty());
    EXPECT_EQ(propagation.L.at(propagation.iMode), "3 FREQ 500");

    // Without a reference speech spectrum D2S and DN cannot be written: nothing is.
    CBdd::Instance()->ViderBruitsDeParole();
    EXPECT_EQ(EcrireFichierDonneesAcoustique(*m_Projet, CALCUL_D2S, Chemin(CALCUL_D2S, 5) + ".dat", -1), -2);
    EXPECT_FALSE(fs::exists(Chemin(CALCUL_D2S, 5) + ".dat"));
}

TEST_F(FichierDonnees, UneZoneJamaisDefinieEstEcriteVide) {
    Construire();
    const CFichierDat dat(Ecrire(CALCUL_PROPAGATION));
    ASSERT_EQ(dat.NbZones, 2);
    EXPECT_EQ(dat.Nz, 1);
    EXPECT_EQ(dat.L.at(dat.iZones), "1 5.000000 ");
    EXPECT_EQ(dat.L.at(dat.iZones + 3), "0.100000 0.000000 ");
    EXPECT_EQ(dat.L.at(dat.iZones + 4), "160.000000 160.000000 ");
    EXPECT_EQ(dat.L.at(dat.iZones + 5), "0.200000 0.200000 0.200000 0.200000 0.200000 0.200000 0.200000 ");
    EXPECT_EQ(dat.L.at(dat.iZones + 6), "0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 ");

    // Without a grid: one zone of the building's volume, no scattering, no absorption.
    m_Projet->SupprimerEncombrement();
    const CFichierDat sans(Ecrire(CALCUL_PROPAGATION));
    EXPECT_EQ(sans.Nz, 0);
    const std::vector<std::string> attendu = {"0 ", "0 ", "0 ", "0.000000 ", "320.000000 ",
                                              "0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 "};
    EXPECT_EQ(sans.Section(sans.iZones, sans.iZones + 6), attendu);
}

TEST_F(FichierDonnees, TitreCoupeA78Caracteres) {
    Construire();
    struct Cas {
        std::size_t longueur;
        std::size_t ecrits;
    };
    for (const Cas& c : {Cas{78, 78}, Cas{79, 78}, Cas{120, 78}, Cas{1, 1}}) {
        // Title and subtitle joined by "/" make `longueur` characters.
        m_Projet->SetTitre(std::string(c.longueur - 1, 't'));
        m_Projet->SetSousTitre("");
        const CFichierDat dat(Ecrire(CALCUL_PROPAGATION));
        EXPECT_EQ(dat.L.at(0), (std::string(c.longueur - 1, 't') + "/").substr(0, c.ecrits)) << c.longueur;
    }
}

TEST_F(FichierDonnees, ProprietesEcritesNumeroteesEnTete) {
    Construire();
    // A property on the back face of a surface only: nothing writes that face. It used to count
    // as in use, get a number and coefficient lines the engine never read, so that the lines of
    // the zones were taken as coefficients.
    CProprieteAcoustique* dos = AjouterPropriete(*m_Projet, "Dos", 0.5, 0.0);
    m_Projet->GetSurface(0)->SetProprieteAcoustique(dos, 1);
    const CFichierDat dat(Ecrire(CALCUL_PROPAGATION));

    // The five written properties get 1 to 5 in list order, the others the following numbers.
    const std::vector<const CProprieteAcoustique*> ordre = {m_Murs, m_Sol, m_Ecran, m_Absorbant, m_Carter, m_Inutile, dos};
    ASSERT_EQ(m_Projet->GetNbProprietesAcoustiques(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(m_Projet->GetProprieteAcoustique(i), ordre[i]) << i;
        EXPECT_EQ(ordre[i]->GetNumero(), i + 1);
        EXPECT_EQ(m_Projet->ChercherProprieteAcoustique(i), ordre[i]);
    }
    EXPECT_EQ(dat.m, 5);
    const std::vector<std::string> absorptions = dat.Section(dat.iCoefficients, dat.iCoefficients + 5);
    EXPECT_EQ(absorptions.at(0), "0.100000 0.100000 0.100000 0.100000 0.100000 0.100000 0.100000 ");
    EXPECT_EQ(absorptions.at(4), "0.200000 0.200000 0.200000 0.200000 0.200000 0.200000 0.200000 ");
    EXPECT_EQ(dat.L.at(dat.iCoefficients + 7), "0.010000 0.010000 0.010000 0.010000 0.010000 0.010000 0.010000 ");

    // Writing again gives the same numbers and the same file.
    EXPECT_EQ(Ecrire(CALCUL_PROPAGATION), LireFichierTest(Chemin(CALCUL_PROPAGATION) + ".dat"));
    EXPECT_EQ(m_Projet->GetProprieteAcoustique(5), m_Inutile);
}

TEST_F(FichierDonnees, UnePartieNeDiffereQueParSesSources) {
    Construire();
    const CFichierDat tout(Ecrire(CALCUL_PROPAGATION));
    const CFichierDat partie(Ecrire(CALCUL_PROPAGATION, 0));
    EXPECT_EQ(partie.NbSources, 1);
    ASSERT_EQ(partie.Sources().size(), 1u);
    EXPECT_EQ(partie.Sources().at(0), tout.Sources().at(0));
    EXPECT_TRUE(partie.Directivites().empty()) << "the first source is not directive";
    EXPECT_EQ(partie.HorsSources(), tout.HorsSources());
    EXPECT_EQ(tout.NbSources, 2);
    EXPECT_EQ(tout.Directivites().size(), 8u) << "axis and one line per band of the directive source";

    // A part that does not exist is refused and writes nothing.
    EXPECT_EQ(EcrireFichierDonneesAcoustique(*m_Projet, CALCUL_PROPAGATION, Chemin(CALCUL_PROPAGATION, 2) + ".dat", 2),
              -2);
    EXPECT_FALSE(fs::exists(Chemin(CALCUL_PROPAGATION, 2) + ".dat"));
}

TEST_F(FichierDonnees, UnFichierQuiNePeutEtreEcritNeLaisseRien) {
    Construire();
    // A missing folder: the file cannot be created.
    const std::string absent = m_Dossier / "absent/essai_propa.dat";
    errno = 0;
    EXPECT_EQ(EcrireFichierDonneesAcoustique(*m_Projet, CALCUL_PROPAGATION, absent, -1), -1);
    EXPECT_EQ(errno, ENOENT) << "the reason is there to be told";
    EXPECT_FALSE(fs::exists(m_Dossier.Chemin() / "absent"));

    // The target cannot be replaced (a folder stands there): the temporary file goes too.
    const std::string dossier = m_Dossier / "etudes/bloque.dat";
    fs::create_directories(dossier);
    errno = 0;
    EXPECT_EQ(EcrireFichierDonneesAcoustique(*m_Projet, CALCUL_PROPAGATION, dossier, -1), -1);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(fs::is_directory(dossier));

    // A refused write leaves the old file as it was.
    const std::string ancien = Chemin(CALCUL_PROPAGATION) + ".dat";
    std::ofstream(ancien) << "ancien\n";
    m_Projet->GetBatiment()->GetPlanDuLocal(kToit)->SetProprieteAcoustique(nullptr, 0);
    EXPECT_EQ(EcrireFichierDonneesAcoustique(*m_Projet, CALCUL_PROPAGATION, ancien, -1), -2);
    EXPECT_EQ(LireFichierTest(ancien), "ancien\n");

    std::vector<std::string> restes;
    for (const auto& entree : fs::directory_iterator(m_Dossier.Chemin() / "etudes")) restes.push_back(entree.path().filename().string());
    std::sort(restes.begin(), restes.end());
    EXPECT_EQ(restes, (std::vector<std::string>{"bloque.dat", "essai_propa.dat"}));
}

// The workshop sample as the open command loads it: it passes the checks, and the engine reads
// and computes its propagation input.
TEST_F(FichierDonnees, LAtelierDEchantillonSeCalcule) {
    std::unique_ptr<CProjet> atelier;
    std::string erreur;
    int ligne = 0;
    ASSERT_EQ(CProjet::ChargerNouveau(HALVANE_SOURCES "/samples/atelier.hvn", atelier, erreur, ligne), 1)
        << erreur << " (line " << ligne << ")";
    const CProjetCourantGarde courant(atelier.get());
    EXPECT_EQ(VerifierDonneesCalculAcoustique(*atelier, CALCUL_PROPAGATION), 1);
    EXPECT_EQ(VerifierProprietesFacesEcrans(*atelier), 1);
    EXPECT_EQ(VerifierCoefficientsValides(*atelier), 1);
    // A handful of rays and reflections: the engine must read it all, not compute it well.
    for (int i = 0; i < atelier->GetNbSourcesAcoustiques(); ++i) atelier->GetSourceAcoustique(i)->SetNbRayons(20);
    atelier->SetNbReflexions(CALCUL_PROPAGATION, 3);

    const std::string base = GetBaseCalcul(m_Dossier / "etudes/atelier.hvn", CALCUL_PROPAGATION);
    ASSERT_EQ(EcrireFichierDonneesAcoustique(*atelier, CALCUL_PROPAGATION, base + ".dat", -1), 1);
    const CFichierDat dat(LireFichierTest(base + ".dat"));
    EXPECT_EQ(dat.NbSources, 4);
    EXPECT_EQ(std::stoi(Mots(dat.L.at(dat.iGraine - 2)).at(0)), atelier->GetNbCellulesAcoustiques());
    CalculerSansErreur(base);
}

// A window adds one plane line after the included surfaces, on its room plane moved 0.005 m, with
// its own box; its room plane loses the window's area.
TEST_F(FichierDonnees, UneFenetreAjouteSaLigneEtSeRetireDeSonPlan) {
    Construire();
    const CFichierDat avant(Ecrire(CALCUL_PROPAGATION));
    CPlanDuLocal* mur = m_Projet->GetBatiment()->GetPlanDuLocal(0);
    const double netteAvant = mur->CalculerSurfaceNette();
    AjouterFenetre(*m_Projet, mur, 1, 1, 2, 1.5, m_Absorbant);
    EXPECT_NEAR(mur->CalculerSurfaceNette(), netteAvant - 3, 1e-9);

    const CFichierDat dat(Ecrire(CALCUL_PROPAGATION));
    EXPECT_EQ(dat.Np, avant.Np + 1);
    EXPECT_EQ(dat.Nc, avant.Nc + 1);
    const auto compter = [](const CFichierDat& d, const std::string& aire, const std::string& nature) {
        int n = 0;
        for (const std::string& ligne : d.Plans()) {
            const std::vector<std::string> mots = Mots(ligne);
            n += mots.at(5) == aire && mots.at(8) == nature;
        }
        return n;
    };
    EXPECT_EQ(compter(dat, "3.000000", "2"), compter(avant, "3.000000", "2") + 1);
    char nette[32];
    std::snprintf(nette, sizeof nette, "%lf", netteAvant - 3);
    EXPECT_EQ(compter(dat, nette, "1"), compter(avant, nette, "1") + 1);
}

TEST(PlanDecale, PlanDeplaceLeLongDeSaNormale) {
    CProjet projet(0);
    // Vertical rectangle in y = 0 whose reference normal (V1 - V0) x (V3 - V0) points along -y.
    const CPlanEcranRectangulaire ecran({0, 0, 0}, {2, 0, 0}, {0, 0, 1});
    double a = 9, b = 9, c = 9, d = 9;
    ASSERT_EQ(CalculerEquationPlanDecale(projet, ecran, 0.5, a, b, c, d), 1);
    EXPECT_DOUBLE_EQ(a, 0);
    EXPECT_DOUBLE_EQ(b, -2);
    EXPECT_DOUBLE_EQ(c, 0);
    EXPECT_DOUBLE_EQ(d, 1) << "y = -0.5";

    // A triangle has no vertex 3: refused, outputs untouched.
    CPlan triangle;
    const CPoint3D sommets[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    triangle.SetSommets(sommets);
    EXPECT_EQ(CalculerEquationPlanDecale(projet, triangle, 0.5, a, b, c, d), -1);
    EXPECT_DOUBLE_EQ(d, 1);
}

// A light well on the roof: each wall written twice 0.01 m off its plane, then its opening just
// under the glazing, all with their boxes and counted in Np; the roof loses the opening's area,
// the checks want every wall side typed, and the engine reads the file.
TEST_F(FichierDonnees, UnPuitsDeLumiereSEcritParoisPuisOuverture) {
    Construire();
    const CFichierDat avant(Ecrire(CALCUL_PROPAGATION));
    CPlanDuLocal* toit = m_Projet->GetBatiment()->GetPlanDuLocal(kToit);
    const double surfaceToit = toit->CalculerSurfaceNette();

    CGroupePuitsDeLumiereCheminee* p = AjouterCheminee(*m_Projet, 6, 3, m_Carter, m_Murs, m_Absorbant);
    p->GetFace(2)->SetProprieteAcoustique(nullptr, 1);
    EXPECT_EQ(VerifierDonneesCalculAcoustique(*m_Projet, CALCUL_PROPAGATION), -1);
    p->GetFace(2)->SetProprieteAcoustique(m_Murs, 1);
    ASSERT_EQ(VerifierDonneesCalculAcoustique(*m_Projet, CALCUL_PROPAGATION), 1);
    EXPECT_DOUBLE_EQ(toit->CalculerSurfaceNette(), surfaceToit - 2);

    const CFichierDat dat(Ecrire(CALCUL_PROPAGATION));
    EXPECT_EQ(dat.Np, avant.Np + 9);
    EXPECT_EQ(dat.Nc, avant.Nc + 9);
    // The well's lines come just before the unconstrained room planes.
    const int nonContraints = dat.Np - dat.Nc;
    const std::vector<std::string> plans = dat.Plans();
    const std::size_t premier = plans.size() - nonContraints - 9;
    for (std::size_t i = premier; i < premier + 9; ++i) EXPECT_EQ(Mots(plans[i]).at(8), "9") << plans[i];
    // Wall 0 lies in y = 6 (normal (0, 2, 0) as its vertices give it): inner side first.
    double a = 0, b = 0, c = 0, d = 0;
    p->GetFace(0)->CalculerEquation(a, b, c, d);
    const double n = std::sqrt(a * a + b * b + c * c);
    EXPECT_DOUBLE_EQ(std::stod(Mots(plans[premier]).at(3)), d - 0.01 * n);
    EXPECT_DOUBLE_EQ(std::stod(Mots(plans[premier + 1]).at(3)), d + 0.01 * n);
    EXPECT_EQ(std::stoi(Mots(plans[premier]).at(4)), m_Carter->GetNumero());
    EXPECT_EQ(std::stoi(Mots(plans[premier + 1]).at(4)), m_Murs->GetNumero());
    EXPECT_DOUBLE_EQ(std::stod(Mots(plans[premier]).at(5)), 2.0);   // 2 long, 4 - 3 deep
    const std::vector<std::string> ouverture = Mots(plans[premier + 8]);
    EXPECT_EQ(std::stoi(ouverture.at(4)), m_Absorbant->GetNumero());
    EXPECT_DOUBLE_EQ(std::stod(ouverture.at(5)), 2.0);
    // The opening's box is the last of the constrained ones.
    EXPECT_EQ(Mots(dat.L.at(dat.iContraintes + dat.Nc - 1)).at(4), "3.500000");
    CalculerSansErreur(Chemin(CALCUL_PROPAGATION));
}

// A horizontal screen that a light-well shaft passes through goes to the engine piece by piece:
// a front and a back line per piece, each with its own area, four edge groups of its own that
// never diffract, and its own box twice. The plane count follows, and the engine reads it.
TEST_F(FichierDonnees, UnEcranPerceParUnPuitsSEcritPieceParPiece) {
    Construire();
    const CFichierDat avant(Ecrire(CALCUL_PROPAGATION));
    // The screen [5, 9] x [4, 7.5] at z = 3 (14 m2), the opening [6, 8] x [5, 6] above it.
    AjouterEcranHorizontal(*m_Projet, 5, 9, 4, 7.5, 3, m_Ecran)->SetDiffraction(true);
    AjouterCheminee(*m_Projet, 6, 2.5, m_Carter, m_Murs, m_Absorbant);
    ASSERT_EQ(VerifierDonneesCalculAcoustique(*m_Projet, CALCUL_PROPAGATION), 1);

    const CFichierDat dat(Ecrire(CALCUL_PROPAGATION));
    // Four pieces (the columns beside the opening whole, the middle one cut in two), 9 well lines.
    EXPECT_EQ(dat.Np, avant.Np + 2 * 4 + 9);
    EXPECT_EQ(dat.Nc, avant.Nc + 2 * 4 + 9);
    std::vector<int> lignesPieces;
    const std::vector<std::string> plans = dat.Plans();
    for (int i = 0; i < dat.Np; ++i) {
        const std::vector<std::string> mots = Mots(plans[i]);
        if (mots.at(8) == "4" && std::stod(mots.at(2)) != 0) lignesPieces.push_back(i);
    }
    ASSERT_EQ(lignesPieces.size(), 8u);
    std::vector<double> aires;
    for (std::size_t k = 0; k < lignesPieces.size(); ++k) {
        const std::vector<std::string> mots = Mots(plans[lignesPieces[k]]);
        SCOPED_TRACE(plans[lignesPieces[k]]);
        ASSERT_EQ(mots.size(), 10u + 4 * 7);
        // Front then back, 0.02 m apart: z = 3 +- 0.01.
        const double z = std::stod(mots.at(3)) / std::stod(mots.at(2));
        EXPECT_NEAR(std::abs(z - 3), 0.01, 1e-9);
        if (k % 2 == 1) {
            EXPECT_EQ(lignesPieces[k], lignesPieces[k - 1] + 1);
            EXPECT_EQ(mots.at(5), Mots(plans[lignesPieces[k - 1]]).at(5));
        } else {
            aires.push_back(std::stod(mots.at(5)));
        }
        EXPECT_EQ(mots.at(6), "1") << "both faces transmit";
        EXPECT_EQ(mots.at(7), "0") << "a piece never diffracts";
        EXPECT_EQ(mots.at(9), "0");
        for (int e = 0; e < 4; ++e) {
            EXPECT_EQ(mots.at(10 + 7 * e), "0");
            EXPECT_NEAR(std::stod(mots.at(10 + 7 * e + 3)), z, 1e-9);
            EXPECT_NEAR(std::stod(mots.at(10 + 7 * e + 6)), z, 1e-9);
        }
        // Its box, flat in z and widened by 0.5 m there.
        const std::vector<std::string> boite = Mots(dat.L.at(dat.iContraintes + lignesPieces[k]));
        EXPECT_EQ(boite.at(4), "2.500000");
        EXPECT_EQ(boite.at(5), "3.500000");
    }
    std::sort(aires.begin(), aires.end());
    const std::vector<double> attendues = {2, 3, 3.5, 3.5};
    ASSERT_EQ(aires.size(), attendues.size());
    for (std::size_t k = 0; k < aires.size(); ++k) EXPECT_NEAR(aires[k], attendues[k], 1e-6);
    CalculerSansErreur(Chemin(CALCUL_PROPAGATION));
}
