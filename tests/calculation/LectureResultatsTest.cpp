// Reading the engine's result files into the model: levels, residues and decay times of the
// ".sou" files of each calculation type, the mean reverberation times of the ".res" listing, and
// the refusal of damaged files, which must leave the earlier results in place.
#include "calculation/LectureResultats.h"
#include "support/MoteurEssai.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "platform/AppelsFichiers.h"
#include "platform/ErreursSysteme.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "support/ServicesTest.h"

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;

namespace {

const std::string kFixtures = HALVANE_FIXTURES "/calcul/resultats/";
const std::string kFixturesMoteur = HALVANE_FIXTURES "/moteur/resultats/";

// The first n lines of a text, line ends kept.
std::string Debut(const std::string& texte, int n) {
    size_t fin = 0;
    for (int i = 0; i < n && fin != std::string::npos; ++i) {
        fin = texte.find('\n', fin);
        if (fin != std::string::npos) ++fin;
    }
    return fin == std::string::npos ? texte : texte.substr(0, fin);
}

std::string EnCRLF(const std::string& texte) {
    std::string s;
    for (char c : texte) {
        if (c == '\n') s += '\r';
        s += c;
    }
    return s;
}

// The text with its second line (the header of a ".sou") replaced.
std::string AvecEntete(const std::string& texte, const std::string& entete) {
    const size_t debut = texte.find('\n') + 1;
    const size_t fin = texte.find('\n', debut);
    return texte.substr(0, debut) + entete + texte.substr(fin);
}

std::vector<std::string> Lignes(const std::string& texte) {
    std::vector<std::string> lignes;
    std::istringstream flux(texte);
    for (std::string l; std::getline(flux, l);) lignes.push_back(l);
    return lignes;
}

// Everything a reader may change in the project, comparable as a whole.
struct SEtatCellule {
    std::vector<float> Niveaux, Totaux, Saisis, Tr;
    bool operator==(const SEtatCellule&) const = default;
};
struct SEtat {
    std::vector<SEtatCellule> Cellules;
    std::vector<std::vector<double>> Residus;
    int NbLignes = 0, NbColonnes = 0;
    NatureCartographie Nature = CARTO_SOMME;
    bool operator==(const SEtat&) const = default;
};

SEtatCellule EtatCellule(const CCelluleAcoustique& c) {
    SEtatCellule e;
    e.Niveaux = c.GetNiveaux();
    // Totals and decay times have no size accessor: their first places say enough here.
    for (int i = 0; i < 10; ++i) e.Totaux.push_back(c.GetNiveauTotal(i));
    for (int i = 0; i < c.GetNbNiveauxSaisis(); ++i) e.Saisis.push_back(c.GetNiveauSaisi(i));
    for (int i = 0; i < 10; ++i) e.Tr.push_back(c.GetTr(i));
    return e;
}

SEtat Etat(const CProjet& p) {
    SEtat e;
    for (int i = 0; i < p.GetNbCellulesAcoustiques(); ++i) e.Cellules.push_back(EtatCellule(*p.GetCelluleAcoustique(i)));
    for (int i = 0; i < p.GetNbSourcesAcoustiques(); ++i) e.Residus.push_back(p.GetSourceAcoustique(i)->GetResidus());
    for (int k = 0; k < p.GetNbZonesDeDecroissance(); ++k) {
        const CZoneDeDecroissance* zone = p.GetZoneDeDecroissance(k);
        for (int i = 0; i < zone->GetNbCellules(); ++i) e.Cellules.push_back(EtatCellule(*zone->GetCellule(i)));
        e.Residus.push_back(zone->GetSource()->GetResidus());
    }
    for (int k = 0; k < p.GetNbCalculsTr(); ++k) {
        const CTypeCalculAcoustiqueTr* cas = p.GetCalculTr(k);
        for (int i = 0; i < cas->GetNbCellules(); ++i) e.Cellules.push_back(EtatCellule(*cas->GetCellule(i)));
        e.Residus.push_back(cas->GetSource()->GetResidus());
    }
    e.NbLignes = CCelluleAcoustique::GetNbLignesNiveaux();
    e.NbColonnes = CCelluleAcoustique::GetNbColonnesNiveaux();
    e.Nature = p.GetNatureCartographie();
    return e;
}

CZoneDeDecroissance* Zone(double longueur) {
    auto* zone = new CZoneDeDecroissance;
    zone->SetPosition(5, 5, 1);
    zone->SetDirections(true, false, false, false);
    zone->SetLongueurs(longueur, 24, 24, 24);
    zone->GenererCellules();
    return zone;
}

CTypeCalculAcoustiqueTr* CasTr(int nbCellules) {
    auto* cas = new CTypeCalculAcoustiqueTr;
    cas->SetPosition(1, 1, 1.5);
    CCellulesAcoustiques cellules;
    for (int i = 0; i < nbCellules; ++i) {
        cellules.push_back(std::make_unique<CCelluleAcoustique>());
        cellules.back()->SetCentre({2.0 + i, 3, 1.2});
    }
    cas->SetCellules(std::move(cellules));
    return cas;
}

// One project holding what every fixture file describes: 2 sources and 3 map cells
// (propagation), decay zones of 5 and 7 cells (DL2), two Tr cases of 4 receivers; octave
// analysis, current type Tr. Each reader only looks at its own part.
class LectureResultats : public ProjetAcoustiqueTest {
protected:
    void SetUp() override {
        ProjetAcoustiqueTest::SetUp();
        for (int i = 0; i < 2; ++i) ASSERT_EQ(m_Projet->AjouterSourceAcoustique(std::make_unique<CSourceAcoustique>()), 1);
        for (int i = 0; i < 3; ++i) {
            auto* cellule = new CCelluleAcoustique;
            cellule->SetCentre({1.0 + i, 2, 1.2});
            ASSERT_EQ(m_Projet->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(cellule)), 1);
        }
        ASSERT_EQ(m_Projet->AjouterZoneDeDecroissance(std::unique_ptr<CZoneDeDecroissance>(Zone(12))), 1);
        ASSERT_EQ(m_Projet->AjouterZoneDeDecroissance(std::unique_ptr<CZoneDeDecroissance>(Zone(24))), 1);
        ASSERT_EQ(m_Projet->GetZoneDeDecroissance(0)->GetNbCellules(), 5);
        ASSERT_EQ(m_Projet->GetZoneDeDecroissance(1)->GetNbCellules(), 7);
        ASSERT_EQ(m_Projet->AjouterCalculTr(std::unique_ptr<CTypeCalculAcoustiqueTr>(CasTr(4))), 1);
        ASSERT_EQ(m_Projet->AjouterCalculTr(std::unique_ptr<CTypeCalculAcoustiqueTr>(CasTr(4))), 1);
    }
    void Configurer(CProjet& projet) override {
        ProjetAcoustiqueTest::Configurer(projet);
        projet.SetTypeAnalyse(ANALYSE_OCTAVE);
        projet.SetTypeCalculAcoustique(CALCUL_TR);
    }

    std::string Fichier(const std::string& nom, const std::string& contenu) const {
        const std::string chemin = m_Dossier / nom;
        EXPECT_TRUE(EcrireFichierTest(chemin, contenu));
        return chemin;
    }
    // The one message shown, which must be the text of the key formatted with the path.
    void AttendreMessage(const std::string& cle, const std::string& chemin) {
        ASSERT_EQ(m_Services.Messages().size(), 1u);
        const std::string attendu = cle == "MSG_ERR_532" ? Texte(cle) : Texte(cle, chemin);
        EXPECT_NE(attendu.front(), '?') << cle << " has no text";
        EXPECT_EQ(m_Services.Messages()[0].Texte, attendu) << cle;
    }
    // Every result file of the fixtures read in, as earlier results.
    void LireTout() {
        ASSERT_EQ(LireResultatsPropagation(*m_Projet, kFixtures + "propagation.sou"), 1);
        ASSERT_EQ(LireResultatsDecroissance(*m_Projet, kFixtures + "dl2.sou", false), 1);
        ASSERT_EQ(LireResultatsCasDeCalcul(*m_Projet, kFixtures + "tr.sou", false), 1);
        ASSERT_TRUE(m_Services.Messages().empty());
    }
    CCelluleAcoustique& Cellule(int i) const { return *m_Projet->GetCelluleAcoustique(i); }
    CCelluleAcoustique& Recepteur(int cas, int i) const { return *m_Projet->GetCalculTr(cas)->GetCellule(i); }

    CServicesScriptesTest& m_Services = m_Etat->Services();
    CDossierTemporaire m_Dossier{"lecture"};
};

TEST_F(LectureResultats, PropagationRemplitCellulesTotauxEtResidus) {
    const std::string fixture = LireFichierTest(kFixtures + "propagation.sou");
    ASSERT_EQ(Lignes(fixture).size(), 66u);   // title, header, 2 sources x 8 blocks x (1 + 3)
    // Our engine ends its lines with "\n"; files written on Windows end them with "\r\n".
    for (const auto& [nom, contenu] : {std::pair{"LF", fixture}, std::pair{"CR LF", EnCRLF(fixture)}}) {
        SCOPED_TRACE(nom);
        // An entered level stays; the new places of the 8 columns are "not entered".
        Cellule(1).DimensionnerNiveauxSaisis(3);
        Cellule(1).SetNiveauSaisi(2, 42);
        m_Projet->SetNatureCartographie(CARTO_SOMME);

        ASSERT_EQ(LireResultatsPropagation(*m_Projet, Fichier("p.sou", contenu)), 1);
        EXPECT_TRUE(m_Services.Messages().empty());
        EXPECT_EQ(CCelluleAcoustique::GetNbLignesNiveaux(), 2);
        EXPECT_EQ(CCelluleAcoustique::GetNbColonnesNiveaux(), 8);
        for (int c = 0; c < 3; ++c)
            for (int b = 0; b < 8; ++b) {
                const double l0 = 50 + b + 0.1 * c, l1 = 60 + b + 0.1 * c;
                EXPECT_NEAR(Cellule(c).GetNiveau(0, b), l0, 1e-4) << c << " " << b;
                EXPECT_NEAR(Cellule(c).GetNiveau(1, b), l1, 1e-4) << c << " " << b;
                EXPECT_NEAR(Cellule(c).GetNiveauTotal(b), 10 * std::log10(std::pow(10, l0 / 10) + std::pow(10, l1 / 10)),
                            1e-4);
            }
        EXPECT_EQ(Cellule(0).GetNiveaux().size(), 16u);
        ASSERT_EQ(Cellule(1).GetNbNiveauxSaisis(), 8);
        EXPECT_EQ(Cellule(1).GetNiveauSaisi(2), 42);
        EXPECT_EQ(Cellule(1).GetNiveauSaisi(7), CCelluleAcoustique::kNiveauNonSaisi);
        // The dB(A) block carries no residue.
        EXPECT_THAT(m_Projet->GetSourceAcoustique(0)->GetResidus(), ElementsAreArray({-30, -31, -32, -33, -34, -35, -36}));
        EXPECT_THAT(m_Projet->GetSourceAcoustique(1)->GetResidus(), ElementsAreArray({-40, -41, -42, -43, -44, -45, -46}));
        EXPECT_EQ(m_Projet->GetNatureCartographie(), CARTO_CALCULEE);
    }
}

TEST_F(LectureResultats, EnteteEnAnalyseParOctaves) {
    const std::string fixture = LireFichierTest(kFixtures + "propagation.sou");
    const struct {
        const char* entete;
        int resultat;
        const char* cle;
    } cas[] = {
        {"2 3 7 octave", 1, nullptr},
        {"2 3 7 cas", -1, "MSG_ERR_529"},
        {"2 3 7 OCT", -1, "MSG_ERR_529"},
        {"2 3 7", -1, "MSG_ERR_529"},
        {"3 3 7 oct", -1, "MSG_ERR_526"},
        {"-1 3 7 oct", -1, "MSG_ERR_526"},
        {"99999999999999999999 3 7 oct", -1, "MSG_ERR_526"},
        {"2 4 7 oct", -1, "MSG_ERR_527"},
        {"2 3 8 oct", -1, "MSG_ERR_528"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.entete);
        CServicesScriptesTest services;
        const std::string chemin = Fichier("p.sou", AvecEntete(fixture, c.entete));
        EXPECT_EQ(LireResultatsPropagation(*m_Projet, chemin), c.resultat);
        if (c.cle) {
            ASSERT_EQ(services.Messages().size(), 1u);
            EXPECT_EQ(services.Messages()[0].Texte, Texte(c.cle, chemin));
        } else {
            EXPECT_TRUE(services.Messages().empty());
        }
    }
}

TEST_F(LectureResultats, EnteteEnAnalyseParCas) {
    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    m_Projet->SetNbCas(3);
    const std::string fixture = LireFichierTest(kFixtures + "propagation_cas.sou");
    for (const char* mot : {"cas", "non", "case"}) {
        SCOPED_TRACE(mot);
        ASSERT_EQ(LireResultatsPropagation(*m_Projet, Fichier("c.sou", AvecEntete(fixture, std::string("2 3 3 ") + mot))), 1);
        // No dB(A) column in case analysis.
        EXPECT_EQ(CCelluleAcoustique::GetNbColonnesNiveaux(), 3);
        EXPECT_NEAR(Cellule(2).GetNiveau(1, 2), 72.2, 1e-4);
        EXPECT_THAT(m_Projet->GetSourceAcoustique(1)->GetResidus(), ElementsAreArray({-30, -31, -32}));
    }
    EXPECT_TRUE(m_Services.Messages().empty());
    const std::string chemin = Fichier("c.sou", AvecEntete(fixture, "2 3 3 oct"));
    EXPECT_EQ(LireResultatsPropagation(*m_Projet, chemin), -1);
    AttendreMessage("MSG_ERR_529", chemin);
}

TEST_F(LectureResultats, FichiersReelsDuMoteur) {
    // What our engine wrote for 2 sources and 2 cells in octave analysis...
    CProjet octaves(1);
    octaves.SetTypeAnalyse(ANALYSE_OCTAVE);
    for (int i = 0; i < 2; ++i) octaves.AjouterSourceAcoustique(std::make_unique<CSourceAcoustique>());
    for (int i = 0; i < 2; ++i) octaves.AjouterCelluleAcoustique(std::make_unique<CCelluleAcoustique>());
    ASSERT_EQ(LireResultatsPropagation(octaves, kFixturesMoteur + "octaves.sou"), 1);
    EXPECT_FLOAT_EQ(octaves.GetCelluleAcoustique(0)->GetNiveau(0, 0), 20.043f);
    EXPECT_FLOAT_EQ(octaves.GetCelluleAcoustique(0)->GetNiveau(0, 7), 27.028f);
    EXPECT_FLOAT_EQ(octaves.GetCelluleAcoustique(1)->GetNiveau(1, 0), 10.0f);
    EXPECT_THAT(octaves.GetSourceAcoustique(1)->GetResidus(), ElementsAreArray({-99, -99, -99, -99, -99, -99, -99}));

    // ... and for 1 source and 11 cells in case analysis with 7 cases.
    CProjet cas(1);
    cas.SetTypeAnalyse(ANALYSE_CAS);
    cas.AjouterSourceAcoustique(std::make_unique<CSourceAcoustique>());
    for (int i = 0; i < 11; ++i) cas.AjouterCelluleAcoustique(std::make_unique<CCelluleAcoustique>());
    ASSERT_EQ(LireResultatsPropagation(cas, kFixturesMoteur + "cas.sou"), 1);
    EXPECT_EQ(CCelluleAcoustique::GetNbColonnesNiveaux(), 7);
    EXPECT_FLOAT_EQ(cas.GetCelluleAcoustique(0)->GetNiveau(0, 0), 3.010f);
    EXPECT_FLOAT_EQ(cas.GetCelluleAcoustique(1)->GetNiveau(0, 1), 4.124f);
    EXPECT_EQ(cas.GetSourceAcoustique(0)->GetResidus().size(), 7u);
    EXPECT_TRUE(m_Services.Messages().empty());
}

TEST_F(LectureResultats, SansSourceLeTotalEchoue) {
    // A file of no source read into a project with cells but no source: the energy sum is 0.
    ASSERT_EQ(m_Projet->SupprimerSourceAcoustique(1), 1);
    ASSERT_EQ(m_Projet->SupprimerSourceAcoustique(0), 1);
    const SEtat avant = Etat(*m_Projet);
    EXPECT_EQ(LireResultatsPropagation(*m_Projet, Fichier("vide.sou", "Essai\n0 3 7 oct\n")), -1);
    AttendreMessage("MSG_ERR_532", "");
    EXPECT_EQ(Etat(*m_Projet), avant);
}

TEST_F(LectureResultats, Dl2ChaqueZoneGardeLesLignesDeSesCellules) {
    const std::string chemin = kFixtures + "dl2.sou";
    const CZoneDeDecroissance& z1 = *m_Projet->GetZoneDeDecroissance(0);
    const CZoneDeDecroissance& z2 = *m_Projet->GetZoneDeDecroissance(1);
    // Zone 1 keeps lines 0 to 4 of the blocks of source 1, zone 2 lines 5 to 11 of source 2.
    auto niveauAttendu = [](int zone, int cellule, int b) {
        return zone == 1 ? 1000 + 100 * b + cellule : 2000 + 100 * b + 5 + cellule;
    };

    // Import of a decay result: entered levels; the computed ones stay 0.
    ASSERT_EQ(LireResultatsDecroissance(*m_Projet, chemin, true), 1);
    for (int b = 0; b < 8; ++b) {
        for (int i = 0; i < 5; ++i) EXPECT_EQ(z1.GetCellule(i)->GetNiveauSaisi(b), niveauAttendu(1, i, b));
        for (int i = 0; i < 7; ++i) EXPECT_EQ(z2.GetCellule(i)->GetNiveauSaisi(b), niveauAttendu(2, i, b));
    }
    EXPECT_EQ(z1.GetCellule(0)->GetNiveaux(), std::vector<float>(8, 0.0f));

    // Result loading: computed levels; the entered ones stay.
    ASSERT_EQ(LireResultatsDecroissance(*m_Projet, chemin, false), 1);
    EXPECT_TRUE(m_Services.Messages().empty());
    EXPECT_EQ(CCelluleAcoustique::GetNbLignesNiveaux(), 0);
    EXPECT_EQ(CCelluleAcoustique::GetNbColonnesNiveaux(), 8);
    for (int b = 0; b < 8; ++b) {
        for (int i = 0; i < 5; ++i) EXPECT_EQ(z1.GetCellule(i)->GetNiveau(b), niveauAttendu(1, i, b));
        for (int i = 0; i < 7; ++i) EXPECT_EQ(z2.GetCellule(i)->GetNiveau(b), niveauAttendu(2, i, b));
    }
    EXPECT_EQ(z2.GetCellule(6)->GetNiveauSaisi(7), niveauAttendu(2, 6, 7));
    EXPECT_THAT(z1.GetSource()->GetResidus(), ElementsAreArray({-10, -11, -12, -13, -14, -15, -16}));
    EXPECT_THAT(z2.GetSource()->GetResidus(), ElementsAreArray({-20, -21, -22, -23, -24, -25, -26}));
}

TEST_F(LectureResultats, TrChaqueRecepteurPrendLesBlocsDeSonCas) {
    const std::string fixture = LireFichierTest(kFixtures + "tr.sou");
    // 2 header lines, 2 x 8 x (1 + 8) level lines, 2 x 8 x 7 x 4 decay-time lines.
    ASSERT_EQ(Lignes(fixture).size(), 2u + 144u + 448u);
    ASSERT_EQ(LireResultatsCasDeCalcul(*m_Projet, kFixtures + "tr.sou", false), 1);
    EXPECT_TRUE(m_Services.Messages().empty());
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(testing::Message() << "cas " << k << " recepteur " << j);
            for (int b = 0; b < 8; ++b) EXPECT_EQ(Recepteur(k, j).GetNiveau(b), 1000 * (k + 1) + 100 * b + 4 * k + j);
            for (int b = 0; b < 7; ++b)
                EXPECT_NEAR(Recepteur(k, j).GetTr(b), 10 * (k + 1) + 1 + b / 10.0 + (j % 2 == 0 ? 0.1 : -0.1), 1e-5);
        }
    EXPECT_THAT(m_Projet->GetCalculTr(1)->GetSource()->GetResidus(),
                ElementsAreArray({-20, -21, -22, -23, -24, -25, -26}));

    // Cases 1 and 2 centre on 11 and 21 s (+ b / 10), each receiver 0.1 s off.
    std::vector<double> moyenne, ecart;
    EXPECT_EQ(MoyenneEcartTypeTr(*m_Projet, moyenne, ecart), 1);
    ASSERT_EQ(moyenne.size(), 7u);
    ASSERT_EQ(ecart.size(), 7u);
    for (int b = 0; b < 7; ++b) {
        EXPECT_NEAR(moyenne[b], 16 + b / 10.0, 1e-5);
        EXPECT_NEAR(ecart[b], std::sqrt(25.01), 1e-4);
    }

    std::vector<double> tr;
    EXPECT_EQ(LireTempsReverberationCalcules(*m_Projet, kFixtures + "tr.sou", tr), 1);
    ASSERT_EQ(tr.size(), 7u);
    for (int b = 0; b < 7; ++b) EXPECT_NEAR(tr[b], 16 + b / 10.0, 1e-5);
}

// Each level reader counts its blocks (and for propagation the cells summed) up to its total; a
// reading stopped at any step, the last one too, shows nothing and keeps the earlier results.
TEST_F(LectureResultats, ProgressionCompteLesEtapesEtUneAnnulationNeChangeRien) {
    LireTout();
    enum Lecteur { PROPAGATION, DL2, CAS };
    const struct {
        const char* nom;
        Lecteur lecteur;
        const char* fichier;
        int total;
    } cas[] = {
        {"propagation: 2 sources x 8 colonnes, 3 cellules", PROPAGATION, "propagation.sou", 2 * 8 + 3},
        {"dl2: 2 zones x 8 colonnes", DL2, "dl2.sou", 2 * 8},
        {"tr: 2 cas x 8 colonnes, 2 cas de temps", CAS, "tr.sou", 2 * 8 + 2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        m_Projet->SetNatureCartographie(CARTO_SOMME);
        const SEtat avant = Etat(*m_Projet);
        const auto lire = [&](const FonctionProgression& progression) {
            const std::string chemin = kFixtures + c.fichier;
            if (c.lecteur == PROPAGATION) return LireResultatsPropagation(*m_Projet, chemin, progression);
            if (c.lecteur == DL2) return LireResultatsDecroissance(*m_Projet, chemin, false, progression);
            return LireResultatsCasDeCalcul(*m_Projet, chemin, false, progression);
        };
        for (int arret : {1, c.total / 2, c.total}) {
            SCOPED_TRACE(testing::Message() << "arret a " << arret);
            int dernier = 0;
            EXPECT_EQ(lire([&](int fait, int) { return (dernier = fait) < arret; }), kLectureAnnulee);
            EXPECT_EQ(dernier, arret);
            EXPECT_TRUE(m_Services.Messages().empty());
            EXPECT_TRUE(Etat(*m_Projet) == avant);
        }
        std::vector<int> etapes, attendues;
        for (int i = 1; i <= c.total; ++i) attendues.push_back(i);
        EXPECT_EQ(lire([&](int fait, int total) {
                      EXPECT_EQ(total, c.total);
                      etapes.push_back(fait);
                      return true;
                  }),
                  1);
        EXPECT_EQ(etapes, attendues);
    }
}

TEST_F(LectureResultats, FichierTronqueRefuseSansToucherAuxResultats) {
    LireTout();
    m_Projet->SetNatureCartographie(CARTO_SOMME);
    const SEtat avant = Etat(*m_Projet);
    const std::string propagation = LireFichierTest(kFixtures + "propagation.sou");
    const std::string dl2 = LireFichierTest(kFixtures + "dl2.sou");
    const std::string tr = LireFichierTest(kFixtures + "tr.sou");
    enum Lecteur { PROPAGATION, DL2, CAS };
    const struct {
        const char* nom;
        Lecteur lecteur;
        std::string contenu;
        const char* cle;
    } cas[] = {
        {"vide", PROPAGATION, "", "MSG_ERR_526"},
        {"titre seul", PROPAGATION, Debut(propagation, 1), "MSG_ERR_526"},
        {"entete seule", PROPAGATION, Debut(propagation, 2), "MSG_ERR_530"},
        {"au milieu du premier bloc", PROPAGATION, Debut(propagation, 4), "MSG_ERR_531"},
        {"sans le bloc dB(A) de la source 2", PROPAGATION, Debut(propagation, 62), "MSG_ERR_530"},
        {"derniere ligne absente", PROPAGATION, Debut(propagation, 65), "MSG_ERR_531"},
        {"derniere ligne coupee", PROPAGATION, propagation.substr(0, propagation.size() - 4), "MSG_ERR_531"},
        {"derniere ligne sans fin", PROPAGATION, propagation.substr(0, propagation.size() - 1), "MSG_ERR_531"},
        {"dl2 sans la source 2", DL2, Debut(dl2, 2 + 8 * 13), "MSG_ERR_537"},
        {"dl2 au milieu de la zone 2", DL2, Debut(dl2, 2 + 8 * 13 + 1 + 7), "MSG_ERR_538"},
        // The level blocks are whole: only decay times are missing, and nothing is taken.
        {"tr sans temps de reverberation", CAS, Debut(tr, 2 + 144), "MSG_ERR_538"},
        {"tr dernier temps absent", CAS, Debut(tr, 593), "MSG_ERR_538"},
        {"tr dernier temps coupe", CAS, tr.substr(0, tr.size() - 3), "MSG_ERR_538"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CServicesScriptesTest services;
        const std::string chemin = Fichier("tronque.sou", c.contenu);
        const int resultat = c.lecteur == PROPAGATION ? LireResultatsPropagation(*m_Projet, chemin)
                             : c.lecteur == DL2       ? LireResultatsDecroissance(*m_Projet, chemin, false)
                                                      : LireResultatsCasDeCalcul(*m_Projet, chemin, false);
        EXPECT_EQ(resultat, -1);
        ASSERT_EQ(services.Messages().size(), 1u);
        EXPECT_EQ(services.Messages()[0].Texte, Texte(c.cle, chemin));
        EXPECT_NE(services.Messages()[0].Texte.find(chemin), std::string::npos) << c.cle << " has no text";
        EXPECT_TRUE(Etat(*m_Projet) == avant);
    }

    // A missing file: no message, nothing changed.
    const std::string absent = m_Dossier / "absent.sou";
    EXPECT_EQ(LireResultatsPropagation(*m_Projet, absent), -1);
    EXPECT_EQ(LireResultatsDecroissance(*m_Projet, absent, false), -1);
    EXPECT_EQ(LireResultatsCasDeCalcul(*m_Projet, absent, false), -1);
    EXPECT_TRUE(m_Services.Messages().empty());
    EXPECT_TRUE(Etat(*m_Projet) == avant);
}

// The per-source levels are kept aside in an unnamed file of the result's folder, or of the
// temporary folder when that folder cannot hold one; when neither can, nothing changes and the
// user is told why, naming the folder that refused them: the message used to blame the results'
// disk when the temporary folder had filled. A change of one cell's levels leaves the others'
// shared table as it was.
TEST_F(LectureResultats, NiveauxParSourceGardesHorsDeLaMemoire) {
    LireTout();
    m_Projet->SetNatureCartographie(CARTO_SOMME);
    const SEtat avant = Etat(*m_Projet);
    const std::string chemin = Fichier("p.sou", LireFichierTest(kFixtures + "propagation.sou"));
    const std::string dossier = m_Dossier.Chemin().string();
    struct Panne {
        const char* appel;
        std::string cible;   // any when empty
        int erreur;
    };
    const struct {
        const char* nom;
        std::vector<Panne> pannes;
        int erreur;         // the reason told; none when read
        bool temporaire;    // the temporary folder named
    } cas[] = {
        {"disque plein", {{"write", "", ENOSPC}}, ENOSPC, false},
        {"dossier plein", {{"open", dossier, ENOSPC}}, ENOSPC, false},
        {"dossier sans fichier anonyme, dossier temporaire plein",
         {{"open", dossier, EOPNOTSUPP}, {"write", "", ENOSPC}}, ENOSPC, true},
        {"ni le dossier ni le dossier temporaire", {{"open", "", EROFS}}, EROFS, true},
        // Last: read, it changes the project.
        {"dossier sans fichier anonyme", {{"open", dossier, EOPNOTSUPP}}, 0, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CServicesScriptesTest services;
        std::vector<std::string> ouverts;   // the folders asked to hold the file, in order
        DefinirPanneAppelsFichiers([&](const char* appel, const std::string& cible) {
            if (std::string(appel) == "open") ouverts.push_back(cible);
            for (const Panne& p : c.pannes)
                if (appel == std::string(p.appel) && (p.cible.empty() || cible == p.cible)) return p.erreur;
            return 0;
        });
        const int resultat = LireResultatsPropagation(*m_Projet, chemin);
        DefinirPanneAppelsFichiers({});
        if (c.erreur == 0) {
            EXPECT_EQ(resultat, 1);
            EXPECT_TRUE(services.Messages().empty());
            EXPECT_NEAR(Cellule(2).GetNiveau(1, 7), 60 + 7 + 0.2, 1e-4);
            continue;
        }
        EXPECT_EQ(resultat, -1);
        ASSERT_EQ(ouverts.size(), c.temporaire ? 2u : 1u);
        EXPECT_EQ(ouverts[0], dossier);
        ASSERT_EQ(services.Messages().size(), 1u);
        const std::string raison = RaisonErreurSysteme(c.erreur);
        EXPECT_EQ(services.Messages()[0].Texte,
                  c.temporaire ? Texte("MSG_ERR_STOCKAGE_NIVEAUX_TEMPORAIRE", chemin, raison, ouverts[1])
                               : Texte("MSG_ERR_STOCKAGE_NIVEAUX", chemin, raison));
        EXPECT_TRUE(Etat(*m_Projet) == avant);
    }

    ASSERT_EQ(LireResultatsPropagation(*m_Projet, chemin), 1);
    Cellule(0).SetNiveau(1, 3, 99.0f);
    EXPECT_EQ(Cellule(0).GetNiveau(1, 3), 99.0f);
    EXPECT_NEAR(Cellule(0).GetNiveau(0, 3), 53.0, 1e-4);
    EXPECT_NEAR(Cellule(1).GetNiveau(1, 3), 63.1, 1e-4);
    EXPECT_EQ(Cellule(1).GetNiveaux().size(), 16u);
    EXPECT_EQ(Cellule(1).GetNiveau(16), 0.0f);
    Cellule(1).ViderResultats();
    EXPECT_TRUE(Cellule(1).GetNiveaux().empty());
    EXPECT_NEAR(Cellule(2).GetNiveau(1, 3), 63.2, 1e-4);
}

// Lines are cut from large blocks and numbers read without strtod where they are plain: every
// level must be what a line read character by character and strtod give, across block bounds,
// with "\r" inside a line or before its end, a line longer than the longest kept, and numbers
// that only strtod reads.
TEST_F(LectureResultats, NiveauxLusCommeLigneParLigne) {
    const std::vector<std::string> particuliers = {
        "12.5", "-3.25 ", "+7.5", " 8", "\t9.5", "5.", ".5", "-.5", "-", "", "abc", "1e2", "1E+01", "-0",
        "0x10", "-0X1p3", "-1e400", "1e-400", "nan", "-inf", "50,3", "007.125", "4.2\r", "6.5\r\r",
        "3\r1", std::string("2.75") + std::string(5000, '9'), "1.0000000000000000000000001", "-340282356779733661637539395458142568449"};
    const int nbCellules = 20000;
    CProjet projet(1);
    projet.SetTypeAnalyse(ANALYSE_OCTAVE);
    // A second source of plain levels keeps every total finite.
    for (int s = 0; s < 2; ++s) projet.AjouterSourceAcoustique(std::make_unique<CSourceAcoustique>());
    for (int i = 0; i < nbCellules; ++i) projet.AjouterCelluleAcoustique(std::make_unique<CCelluleAcoustique>());
    std::vector<std::string> lignes;   // the first source's level lines, block after block, as written
    std::string fichier = "titre\r\n2 " + std::to_string(nbCellules) + " 7 oct\n";
    for (int b = 0; b < 8; ++b) {
        fichier += b < 7 ? "1 " + std::to_string(b + 1) + " -30\n" : "1 8\n";
        for (int c = 0; c < nbCellules; ++c) {
            const size_t k = static_cast<size_t>(b) * nbCellules + static_cast<size_t>(c);
            std::string ligne = k < particuliers.size() ? particuliers[k] : std::to_string(40 + (k * 7919) % 600 / 9.7);
            lignes.push_back(ligne);
            fichier += ligne + (k % 3 == 0 ? "\r\n" : "\n");
        }
    }
    for (int b = 0; b < 8; ++b) {
        fichier += b < 7 ? "2 " + std::to_string(b + 1) + " -30\n" : "2 8\n";
        for (int c = 0; c < nbCellules; ++c) fichier += "45.5\n";
    }
    ASSERT_GT(fichier.size(), 2u << 20);   // over two of the reader's blocks
    ASSERT_EQ(LireResultatsPropagation(projet, Fichier("grand.sou", fichier)), 1);
    EXPECT_TRUE(m_Services.Messages().empty());
    for (int b = 0; b < 8; ++b)
        for (int c = 0; c < nbCellules; ++c) {
            std::string ligne = lignes[static_cast<size_t>(b) * nbCellules + static_cast<size_t>(c)];
            if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
            ligne.resize(std::min(ligne.size(), kTailleLigneMax));
            const double v = std::strtod(ligne.c_str(), nullptr);
            const float attendu = std::isnan(v) ? 0.0f : static_cast<float>(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)));
            const float lu = projet.GetCelluleAcoustique(c)->GetNiveau(0, b);
            if (lu != attendu && !(std::isnan(lu) && std::isnan(attendu))) {
                ADD_FAILURE() << "block " << b << " cell " << c << " line \"" << ligne.substr(0, 40) << "\": " << lu
                              << " read, " << attendu << " expected";
                return;
            }
        }
}

TEST_F(LectureResultats, TempsDeReverberationRefuses) {
    LireTout();
    const SEtat avant = Etat(*m_Projet);
    const std::string tr = LireFichierTest(kFixtures + "tr.sou");
    const struct {
        const char* nom;
        std::string contenu;
    } cas[] = {
        {"tronque", Debut(tr, 590)},
        {"sources qui ne sont pas les cas Tr", AvecEntete(tr, "3 8 7 oct")},
        {"recepteurs qui ne sont pas ceux des cas", AvecEntete(tr, "2 9 7 oct")},
        {"entete incomplete", AvecEntete(tr, "2 8 7")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<double> moyennes = {1, 2};
        EXPECT_EQ(LireTempsReverberationCalcules(*m_Projet, Fichier("tr.sou", c.contenu), moyennes), -1);
        EXPECT_EQ(moyennes, (std::vector<double>{1, 2}));
        EXPECT_TRUE(Etat(*m_Projet) == avant);
    }
    std::vector<double> moyennes;
    EXPECT_EQ(LireTempsReverberationCalcules(*m_Projet, m_Dossier / "absent.sou", moyennes), -1);
    EXPECT_TRUE(m_Services.Messages().empty());
}

TEST_F(LectureResultats, SansCasTrRienNEstLu) {
    CProjet projet(1);
    projet.SetTypeAnalyse(ANALYSE_OCTAVE);
    FILE* f = std::fopen((kFixtures + "tr.sou").c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 25, SEEK_SET);
    EXPECT_EQ(LireTrRecepteurs(projet, f, 1000), 1);
    EXPECT_EQ(std::ftell(f), 25);
    std::fclose(f);

    // No receiver: every mean and deviation is 0.
    std::vector<double> moyenne = {5}, ecart;
    EXPECT_EQ(MoyenneEcartTypeTr(projet, moyenne, ecart), 1);
    EXPECT_EQ(moyenne, std::vector<double>(7, 0.0));
    EXPECT_EQ(ecart, std::vector<double>(7, 0.0));
}

TEST_F(LectureResultats, EffacerVideCartographieEtZonesMaisPasLesCas) {
    LireTout();
    Cellule(0).SetNiveauSaisi(0, 55);
    EffacerResultatsAcoustiques(*m_Projet);
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(Cellule(c).GetNiveaux().empty());
        EXPECT_EQ(Cellule(c).GetNbNiveauxSaisis(), 0);
        EXPECT_EQ(Cellule(c).GetNiveauTotal(0), 0);
    }
    EXPECT_TRUE(m_Projet->GetZoneDeDecroissance(1)->GetCellule(3)->GetNiveaux().empty());
    EXPECT_EQ(Recepteur(1, 2).GetNiveaux().size(), 8u);
    EXPECT_NEAR(Recepteur(1, 2).GetTr(0), 21.1, 1e-5);
}

TEST_F(LectureResultats, AbsorptionsMoyennesDuListing) {
    std::vector<double> eyring, sabine;
    ASSERT_EQ(LireAbsorptionsMoyennes(*m_Projet, kFixtures + "absorptions.res", eyring, sabine), 1);
    // Eyring 999999 (no finite time) reads 0, Sabine 999999 stays; the section with fittings is
    // not read.
    EXPECT_THAT(eyring, ElementsAreArray({1.0, 1.1, 0.0, 1.3, 1.4, 1.5, 1.6}));
    EXPECT_THAT(sabine, ElementsAreArray({2.0, 2.1, 2.2, 2.3, 999999.0, 2.5, 2.6}));

    // Case analysis, English title; a line that does not parse keeps what the lists held.
    CProjet cas(1);
    cas.SetTypeAnalyse(ANALYSE_CAS);
    cas.SetNbCas(3);
    const std::string anglais =
        "MEAN ABSORP. ; REV. TIME / EMPTY HALL\r\n\r\n"
        "Cas 1 : coeff. Sabine moyen = 0.100  T.R. Eyring = 0.900 s  Sabine = 1.000 s\r\n"
        "Cas 2 : illisible\r\n"
        "Cas 3 : coeff. Sabine moyen = 0.300  T.R. Eyring = 0.700 s  Sabine = 0.800 s\r\n";
    eyring = {-1, -2, -3};
    sabine = {-4, -5, -6};
    ASSERT_EQ(LireAbsorptionsMoyennes(cas, Fichier("anglais.res", anglais), eyring, sabine), 1);
    EXPECT_THAT(eyring, ElementsAreArray({0.9, -2.0, 0.7}));
    EXPECT_THAT(sabine, ElementsAreArray({1.0, -5.0, 0.8}));

    // Without the section the lists are left untouched; a missing listing is refused.
    eyring = {7};
    EXPECT_EQ(LireAbsorptionsMoyennes(*m_Projet, kFixtures + "dl2.sou", eyring, sabine), 1);
    EXPECT_EQ(eyring, std::vector<double>{7});
    EXPECT_EQ(LireAbsorptionsMoyennes(*m_Projet, m_Dossier / "absent.res", eyring, sabine), -1);
    EXPECT_TRUE(m_Services.Messages().empty());
}

// The Tr calculation of the engine's own fixture, computed by the built engine: its ".sou"
// (with decay lines of 2000 values) and its ".res" as the readers meet them in use.
TEST_F(LectureResultats, CalculTrDuMoteur) {
#ifndef HALVANE_QUAVIX2
    GTEST_SKIP() << "the engine program is not built";
#else
    const std::string programme = InstallerMoteurEssai(m_Dossier.Texte());
    fs::copy_file(HALVANE_FIXTURES "/moteur/tr.dat", m_Dossier / "tr.dat");
    ASSERT_EQ(ExecuterMoteurEssai(programme, m_Dossier / "tr"), 0);

    // The input has 2 sources and 3 receivers: two Tr cases of 2 and 1 receivers.
    CProjet projet(1);
    projet.SetTypeAnalyse(ANALYSE_OCTAVE);
    projet.SetTypeCalculAcoustique(CALCUL_TR);
    projet.AjouterCalculTr(std::unique_ptr<CTypeCalculAcoustiqueTr>(CasTr(2)));
    projet.AjouterCalculTr(std::unique_ptr<CTypeCalculAcoustiqueTr>(CasTr(1)));
    const std::string sou = m_Dossier / "tr.sou";
    ASSERT_EQ(LireResultatsCasDeCalcul(projet, sou, false), 1);
    EXPECT_TRUE(m_Services.Messages().empty());

    // Lines 0-1 header, 2-65 levels (per source 8 blocks of 1 + 3), then per source, cell and
    // band four decay lines, the time last.
    const std::vector<std::string> lignes = Lignes(LireFichierTest(sou));
    ASSERT_EQ(lignes.size(), 66u + 2 * 3 * 7 * 4);
    auto valeur = [&](size_t i) { return std::strtod(lignes[i].c_str(), nullptr); };
    const CCelluleAcoustique& premier = *projet.GetCalculTr(0)->GetCellule(0);
    const CCelluleAcoustique& troisieme = *projet.GetCalculTr(1)->GetCellule(0);
    EXPECT_NEAR(premier.GetNiveau(0), valeur(3), 1e-3);         // source 1, band 1, cell 1
    EXPECT_NEAR(troisieme.GetNiveau(0), valeur(34 + 3), 1e-3);  // source 2, band 1, cell 3
    EXPECT_NEAR(premier.GetTr(0), valeur(66 + 3), 1e-3);
    EXPECT_NEAR(troisieme.GetTr(6), valeur(66 + 84 + 2 * 28 + 6 * 4 + 3), 1e-3);

    std::vector<double> tr, moyenne, ecart;
    ASSERT_EQ(LireTempsReverberationCalcules(projet, sou, tr), 1);
    MoyenneEcartTypeTr(projet, moyenne, ecart);
    EXPECT_EQ(tr, moyenne);

    std::vector<double> eyring, sabine;
    ASSERT_EQ(LireAbsorptionsMoyennes(projet, m_Dossier / "tr.res", eyring, sabine), 1);
    ASSERT_EQ(eyring.size(), 7u);
    ASSERT_EQ(sabine.size(), 7u);
    for (int b = 0; b < 7; ++b) {
        EXPECT_GT(eyring[b], 0) << b;
        EXPECT_LT(eyring[b], sabine[b]) << b;   // Eyring's time is always the shorter
    }
#endif
}

}  // namespace
