// The acoustic result tables over real results: the workshop and office samples as the program
// computes them once, and small files for the engine extracts. Numbers are shown with a
// decimal comma, in every column of every table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPrinter>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calculation/LectureResultats.h"
#include "calculation/NomsCalcul.h"
#include "core/Appli.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "model/acoustique/CBdd.h"
#include "support/FichiersTest.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/TableauTexte.h"
#include "results/acoustique/CVueLignes.h"
#include "results/acoustique/TResultatTableauAcoustique.h"
#include "support/HarnaisFenetre.h"
#include "support/LectureRapport.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "support/ResultatsEchantillon.h"
#include "support/ServicesTest.h"

namespace fs = std::filesystem;

namespace {

void Ecrire(const std::string& chemin, const std::string& contenu) { std::ofstream(chemin, std::ios::binary) << contenu; }

std::vector<std::string> Lignes(const std::string& texte) {
    std::vector<std::string> lignes;
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
    if (!texte.empty() && texte.back() == '\n') lignes.push_back("");
    return lignes;
}

std::string F(double v, int p, int d) { return FloatToStrF(v, ffFixed, p, d); }

class TableauAcoustique : public CResultatsEchantillonTest {
protected:
    void SetUp() override {
        CResultatsEchantillonTest::SetUp();
        m_Dossier = m_Harnais.Racine();
        ASSERT_FALSE(m_Dossier.empty());
    }

    // A current project without anything, of that type.
    CProjet& Vide(TypeCalcul type) {
        m_Projet = ProjetEssai().Construire();
        m_Courant.emplace(m_Projet.get());
        m_Projet->SetTypeCalculAcoustique(type);
        return *m_Projet;
    }
    void ChargerParoles() {
        ASSERT_EQ(CBdd::Instance()->LireBruitsDeParole(HALVANE_SOURCES "/data/acoustique/bdd_bdp.txt"), 1);
        ASSERT_EQ(CBdd::Instance()->LireBruitsDeFond(HALVANE_SOURCES "/data/acoustique/bdd_bdf.txt"), 1);
    }

    std::string m_Dossier;
    CServicesScriptesTest& m_Services = m_Harnais.Etat().Services();
};

// The title block, then the header with one column per band and the A-weighted one, then a block
// per source whose rows are the cells' stored levels.
TEST_F(TableauAcoustique, NiveauxDeLAtelier) {
    CProjet& projet = Ouvrir("atelier.hvn", CALCUL_PROPAGATION);
    TResultatTableauAcoustique fenetre;
    ASSERT_EQ(fenetre.ConstruireTableauNiveaux(), 1);
    const std::vector<std::string> lignes = Lignes(fenetre.ContenuResultat());
    const int n = projet.GetNbCas(), sources = projet.GetNbSourcesAcoustiques(), cellules = projet.GetNbCellulesAcoustiques();
    ASSERT_GT(sources, 1);
    ASSERT_EQ(lignes.size(), static_cast<size_t>(4 + sources * (1 + cellules)));
    EXPECT_EQ(lignes[0], Texte("LIB_TitreDuProjet", projet.GetTitre()));
    EXPECT_EQ(lignes[2], "");
    std::string entete = Texte("LIB_TitreNiveaux");
    for (int k = 1; k <= n; ++k) entete += Texte("LIB_NoOctave", k) + "\t";
    EXPECT_EQ(lignes[3], entete + Texte("LIB_dBA"));
    for (int s = 0; s < sources; ++s) {
        EXPECT_EQ(lignes[4 + s * (1 + cellules)], "");
        for (int c : {0, cellules - 1}) {
            const CCelluleAcoustique& cellule = *projet.GetCelluleAcoustique(c);
            std::string attendu = std::to_string(s + 1) + "\t" + std::to_string(c + 1) + "\t" + F(cellule.GetX(), 6, 3) +
                                  "\t" + F(cellule.GetY(), 6, 3) + "\t" + F(cellule.GetZ(), 6, 3) + "\t";
            for (int i = 0; i <= n; ++i) attendu += F(cellule.GetNiveau(s, i), 6, 3) + "\t";
            EXPECT_EQ(lignes[5 + s * (1 + cellules) + c], attendu);
        }
    }
    EXPECT_NE(lignes[5].find(','), std::string::npos);
}

// The levels table makes its rows as they are read, so that a hall's table fits in memory; what
// it shows, copies and saves is still the text the text box held, byte for byte: here that text
// is built as the box was filled, all at once, for the three kinds of levels computed.
TEST_F(TableauAcoustique, NiveauxCommeLeTexteDeLaBoite) {
    // The cells of each block of the table, as the project holds them.
    struct Cas {
        const char* nom;
        TypeCalcul type;
        std::function<std::vector<std::vector<std::pair<const CCelluleAcoustique*, int>>>(const CProjet&)> blocs;
    };
    auto cellules = [](auto nombre, auto cellule, int source) {
        std::vector<std::pair<const CCelluleAcoustique*, int>> bloc;
        for (int c = 0; c < nombre; ++c) bloc.emplace_back(cellule(c), source);
        return bloc;
    };
    const Cas cas[] = {
        {"propagation", CALCUL_PROPAGATION,
         [&](const CProjet& p) {
             std::vector<std::vector<std::pair<const CCelluleAcoustique*, int>>> blocs;
             for (int s = 0; s < p.GetNbSourcesAcoustiques(); ++s)
                 blocs.push_back(cellules(p.GetNbCellulesAcoustiques(), [&](int c) { return p.GetCelluleAcoustique(c); }, s));
             return blocs;
         }},
        {"DL2", CALCUL_DL2,
         [&](const CProjet& p) {
             std::vector<std::vector<std::pair<const CCelluleAcoustique*, int>>> blocs;
             for (int z = 0; z < p.GetNbZonesDeDecroissance(); ++z) {
                 const CZoneDeDecroissance& zone = *p.GetZoneDeDecroissance(z);
                 blocs.push_back(cellules(zone.GetNbCellules(), [&](int c) { return zone.GetCellule(c); }, -1));
             }
             return blocs;
         }},
        {"Tr", CALCUL_TR,
         [&](const CProjet& p) {
             std::vector<std::vector<std::pair<const CCelluleAcoustique*, int>>> blocs;
             for (int k = 0; k < p.GetNbCalculsDuType(); ++k) {
                 const CTypeCalculAcoustique& t = *p.GetCalculDuType(k);
                 blocs.push_back(cellules(t.GetNbCellules(), [&](int c) { return t.GetCellule(c); }, -1));
             }
             return blocs;
         }},
    };
    CStyleTexte style;
    style.Police = 1;
    style.Taille = 8;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const CProjet& projet = Ouvrir("atelier.hvn", c.type);
        std::string texte = Texte("LIB_TitreDuProjet", projet.GetTitre()) + "\n" +
                            Texte("LIB_SousTitreDuProjet", projet.GetSousTitre()) + "\n\n" + Texte("LIB_TitreNiveaux");
        for (int k = 1; k <= projet.GetNbCas(); ++k) texte += Texte("LIB_NoOctave", k) + "\t";
        texte += Texte("LIB_dBA");
        const auto blocs = c.blocs(projet);
        size_t rangees = 0;
        for (size_t b = 0; b < blocs.size(); ++b) {
            texte += "\n";
            for (size_t n = 0; n < blocs[b].size(); ++n, ++rangees) {
                const auto& [cellule, source] = blocs[b][n];
                texte += "\n" + std::to_string(b + 1) + "\t" + std::to_string(n + 1) + "\t";
                texte += F(cellule->GetX(), 6, 3) + "\t" + F(cellule->GetY(), 6, 3) + "\t" + F(cellule->GetZ(), 6, 3) + "\t";
                for (int i = 0; i <= projet.GetNbCas(); ++i)
                    texte += F(source < 0 ? cellule->GetNiveau(i) : cellule->GetNiveau(source, i), 6, 3) + "\t";
            }
        }
        ASSERT_GT(rangees, 0u);

        TResultatTableauAcoustique fenetre;
        fenetre.setWindowTitle(VersQ(Texte("LIB_ResultatsNiveaux")));
        fenetre.show();
        QApplication::processEvents();
        ASSERT_TRUE(fenetre.isVisible());
        EXPECT_EQ(fenetre.ContenuResultat(), texte);
        // The rows' least length, which lets a copy too long be refused before any row is made,
        // holds for each row.
        const CLignesTableau& lignes = fenetre.Lignes();
        int courtes = 0;
        for (int i = 0; i < lignes.Nombre(); ++i)
            if (lignes.LongueurMin(i, i + 1) > static_cast<long long>(lignes.Ligne(i).size())) ++courtes;
        EXPECT_EQ(courtes, 0);
        EXPECT_GT(lignes.LongueurMin(0, lignes.Nombre()), static_cast<long long>(rangees));

        // Copied as the box copied it.
        QTextEdit boite;
        boite.setPlainText(VersQ(texte));
        boite.selectAll();
        boite.copy();
        const QString copieBoite = QApplication::clipboard()->text();
        QApplication::clipboard()->clear();
        fenetre.Resultat->selectAll();
        fenetre.SpeedButtonCopierClick();
        EXPECT_TRUE(QApplication::clipboard()->text() == copieBoite);

        // Saved as the box was saved.
        const std::string ancien = m_Dossier + "/boite.txt", nouveau = m_Dossier + "/vue.txt";
        fs::remove(ancien);
        fs::remove(nouveau);
        m_Services.Script().AjouterFichier(ancien);
        EnregistrerTableau(boite, fenetre.OptionsSauvegarde(), style, TabulationsTableau::ParColonne);
        m_Services.Script().AjouterFichier(nouveau);
        fenetre.SpeedButtonSaveAsClick();
        ASSERT_TRUE(fs::exists(nouveau));
        EXPECT_EQ(LireFichierTest(nouveau), LireFichierTest(ancien));
    }
}

// No source: the header alone. Case analysis: no dB(A) column; a case without receivers: one
// empty line.
TEST_F(TableauAcoustique, NiveauxSansSourceEtEnCas) {
    Vide(CALCUL_PROPAGATION);
    TResultatTableauAcoustique fenetre;
    ASSERT_EQ(fenetre.ConstruireTableauNiveaux(), 1);
    EXPECT_EQ(Lignes(fenetre.ContenuResultat()).size(), 4u);

    CProjet& projet = Ouvrir("atelier.hvn", CALCUL_TR);
    projet.SetTypeAnalyse(ANALYSE_CAS);
    projet.SetNbCas(2);
    ASSERT_EQ(fenetre.ConstruireTableauNiveaux(), 1);
    const std::vector<std::string> lignes = Lignes(fenetre.ContenuResultat());
    EXPECT_EQ(lignes[3], Texte("LIB_TitreNiveaux") + Texte("LIB_NoCas", 1) + "\t" + Texte("LIB_NoCas", 2) + "\t");
    EXPECT_EQ(lignes[4], "");
    // Two values per row.
    EXPECT_EQ(std::count(lignes[5].begin(), lignes[5].end(), '\t'), 7);
}

// The impact extract: header line dropped, blank lines and leading blanks dropped, an empty line
// after the first one shown, an unfinished last line dropped, a "\r" before the line feed gone.
TEST_F(TableauAcoustique, ExtraitImpacts) {
    Vide(CALCUL_PROPAGATION);
    const std::string chemin = m_Dossier + "/e.pln";
    Ecrire(chemin, "entete\n  plan 1\t3,0\r\n\n\n\t plan 2\nfin sans retour");
    TResultatTableauAcoustique fenetre;
    ASSERT_EQ(fenetre.ConstruireTableauImpacts(chemin), 1);
    EXPECT_EQ(Lignes(fenetre.ContenuResultat()),
              (std::vector<std::string>{Texte("LIB_TitreDuProjet", ""), Texte("LIB_SousTitreDuProjet", ""), "",
                                        "plan 1\t3,0", "", "plan 2"}));
    Ecrire(chemin, "seule ligne\n");
    ASSERT_EQ(fenetre.ConstruireTableauImpacts(chemin), 1);
    EXPECT_EQ(Lignes(fenetre.ContenuResultat()).size(), 3u);
    Ecrire(chemin, "sans fin de ligne");
    EXPECT_EQ(fenetre.ConstruireTableauImpacts(chemin), -1);
    EXPECT_EQ(fenetre.ConstruireTableauImpacts(m_Dossier + "/absent.pln"), -1);
}

// Every block under an exact heading, the line after it skipped, n lines shown; a heading with
// trailing blanks is no heading.
TEST_F(TableauAcoustique, ExtraitAbsorptions) {
    CProjet& projet = Vide(CALCUL_PROPAGATION);
    ASSERT_EQ(projet.GetNbCas(), 7);
    std::string listing = "ABSORPTIONS MOYENNES TR SANS ENCOMBREMENT \r\nx\r\n";
    for (int bloc = 0; bloc < 2; ++bloc) {
        listing += "ABSORPTIONS MOYENNES TR SANS ENCOMBREMENT\r\nsaute\r\n";
        for (int i = 0; i < 7; ++i) listing += "  b" + std::to_string(bloc) + std::to_string(i) + "\r\n";
    }
    listing += "MEAN ABSORP ; REV. TIME / FITTED HALL\nsaute\nf0\n";
    const std::string chemin = m_Dossier + "/e.res";
    Ecrire(chemin, listing);
    TResultatTableauAcoustique fenetre;
    ASSERT_EQ(fenetre.ConstruireTableauAbsorptions(chemin, false), 1);
    std::vector<std::string> lignes = Lignes(fenetre.ContenuResultat());
    ASSERT_EQ(lignes.size(), 3u + 14u);
    EXPECT_EQ(lignes[3], "  b00");
    EXPECT_EQ(lignes[10], "  b10");
    // With fitting: the English heading; the block cut short shows empty lines.
    ASSERT_EQ(fenetre.ConstruireTableauAbsorptions(chemin, true), 1);
    lignes = Lignes(fenetre.ContenuResultat());
    ASSERT_EQ(lignes.size(), 3u + 7u);
    EXPECT_EQ(lignes[3], "f0");
    EXPECT_EQ(lignes[4], "");
}

// DL2: a row per zone and band 250 to 4000 Hz under one heading, the check counter running over
// every zone; Tr: 125 to 4000 Hz.
TEST_F(TableauAcoustique, ResidusDL2EtTr) {
    struct Cas { TypeCalcul type; int premiere; const char* bande; };
    for (const Cas& c : {Cas{CALCUL_DL2, 1, "250"}, Cas{CALCUL_TR, 0, "125"}}) {
        SCOPED_TRACE(c.bande);
        CProjet& projet = Ouvrir("atelier.hvn", c.type);
        const int nbSources = c.type == CALCUL_DL2 ? projet.GetNbZonesDeDecroissance() : projet.GetNbCalculsDuType();
        ASSERT_GT(nbSources, 0);
        TResultatTableauAcoustique fenetre;
        ASSERT_EQ(fenetre.ConstruireTableauResidus(GetBaseCalcul(m_Dossier + "/etude.hvn", c.type) + ".res"), 1);
        const std::vector<std::string> lignes = Lignes(fenetre.ContenuResultat());
        EXPECT_EQ(std::count(lignes.begin(), lignes.end(), Texte("LIB_SourceOctaveResidu")), 1);
        ASSERT_GT(lignes.size(), 6u);
        EXPECT_EQ(lignes[3], Texte("LIB_SourceOctaveResidu"));
        EXPECT_EQ(lignes[5].rfind(std::string("1\t") + c.bande + "\t", 0), 0u) << lignes[5];
        // Bands up to 4000 Hz, no 8000 Hz row; a check value on every row.
        const std::vector<std::string> premiers(lignes.begin() + 5, lignes.begin() + 5 + (6 - c.premiere));
        EXPECT_EQ(premiers.back().rfind("1\t4000\t", 0), 0u) << premiers.back();
        EXPECT_EQ(lignes[5 + 6 - c.premiere], "");
        const double residu = projet.GetZoneDeDecroissance(0) && c.type == CALCUL_DL2
                                  ? projet.GetZoneDeDecroissance(0)->GetSource()->GetResidus()[c.premiere]
                                  : projet.GetCalculDuType(0)->GetSource()->GetResidus()[c.premiere];
        EXPECT_EQ(lignes[5].substr(0, lignes[5].rfind('\t')), std::string("1\t") + c.bande + "\t" + F(residu, 3, 1));
        EXPECT_NE(lignes[5].back(), '\t');
    }
}

// A later zone whose source holds no residues: the listing's residues end the table.
TEST_F(TableauAcoustique, ResidusZoneSansResidusEtSansControle) {
    CProjet& projet = Ouvrir("atelier.hvn", CALCUL_DL2);
    ASSERT_GE(projet.GetNbZonesDeDecroissance(), 1);
    projet.GetZoneDeDecroissance(projet.GetNbZonesDeDecroissance() - 1)->GetSource()->GetResidus().clear();
    TResultatTableauAcoustique fenetre;
    EXPECT_EQ(fenetre.ConstruireTableauResidus(GetBaseCalcul(m_Dossier + "/etude.hvn", CALCUL_DL2) + ".res"), 1);
    const std::vector<std::string> lignes = Lignes(fenetre.ContenuResultat());
    const auto listing = std::find(lignes.begin(), lignes.end(), Texte("LIB_OctaveResidu"));
    ASSERT_NE(listing, lignes.end());
    ASSERT_EQ(lignes.end() - listing, 1 + projet.GetNbCas());
    EXPECT_EQ(listing[1].rfind("125\t", 0), 0u);
}

// The workshop's DL2 table: the regulatory values, a row per enabled direction, stars for a
// direction with fewer than two cells, and a threshold line per zone.
TEST_F(TableauAcoustique, DL2DeLAtelier) {
    CProjet& projet = Ouvrir("atelier.hvn", CALCUL_DL2);
    TResultatTableauAcoustique fenetre;
    ASSERT_EQ(fenetre.ConstruireTableauDL2(), 1);
    std::vector<std::string> lignes = Lignes(fenetre.ContenuResultat());
    EXPECT_EQ(lignes[3], Texte("LIB_SurfaceAuSol", F(projet.GetBatiment()->GetSurfaceAuSol(), 7, 1)));
    const CZoneDeDecroissance& zone = *projet.GetZoneDeDecroissance(0);
    double pente = 0, ordonnee = 0, correlation = 0, sigma = 0;
    int d = zone.GetDirectionXPlus() ? DIRECTION_X_PLUS : zone.GetDirectionYPlus() ? DIRECTION_Y_PLUS
                                   : zone.GetDirectionXMoins() ? DIRECTION_X_MOINS : DIRECTION_Y_MOINS;
    ASSERT_EQ(zone.CalculerRegressionDirection(d, 7, pente, ordonnee, correlation, sigma), 1);
    EXPECT_EQ(lignes[8], std::string("1\t") + CZoneDeDecroissance::NomDirection(d) + "\t" + F(std::fabs(pente), 3, 1) +
                             " dB\t" + F(std::fabs(correlation), 6, 3) + "\t" + F(sigma, 3, 1) + " dB");
    EXPECT_NE(std::find_if(lignes.begin(), lignes.end(),
                           [](const std::string& l) { return l.rfind(Texte("LIB_SeuilCalcul"), 0) == 0; }),
              lignes.end());

    // Cells without levels cannot be fitted; case analysis: later cases begin with two tabs.
    projet.SetTypeAnalyse(ANALYSE_CAS);
    projet.SetNbCas(2);
    for (int c = 0; c < zone.GetNbCellules(); ++c) zone.GetCellule(c)->ViderResultats();
    ASSERT_EQ(fenetre.ConstruireTableauDL2(), 1);
    lignes = Lignes(fenetre.ContenuResultat());
    EXPECT_EQ(lignes[8], std::string("1\t") + CZoneDeDecroissance::NomDirection(d) + "\t1\t*******\t******\t*******");
    EXPECT_EQ(lignes[9], "\t\t2\t*******\t******\t*******");
}

// Without a building, the floor area and the extents read 0.
TEST_F(TableauAcoustique, DL2EtD2SSansBatiment) {
    Vide(CALCUL_DL2);
    ChargerParoles();
    TResultatTableauAcoustique fenetre;
    ASSERT_EQ(fenetre.ConstruireTableauDL2(), 1);
    EXPECT_EQ(Lignes(fenetre.ContenuResultat())[3], Texte("LIB_SurfaceAuSol", F(0, 7, 1)));
    ASSERT_EQ(fenetre.ConstruireTableauD2S(CBdd::Instance()->GetBruitDeParoleReference()), 1);
    EXPECT_EQ(Lignes(fenetre.ContenuResultat())[4], Texte("LIB_DimensionLocal", F(0, 7, 1), F(0, 7, 1), F(0, 7, 1)));
    EXPECT_EQ(fenetre.ConstruireTableauD2S(nullptr), -1);
}

// The workshop's Tr table: six bands, values with " s" and a tab; no case, no threshold line.
TEST_F(TableauAcoustique, TrDeLAtelier) {
    CProjet& projet = Ouvrir("atelier.hvn", CALCUL_TR);
    TResultatTableauAcoustique fenetre;
    ASSERT_EQ(fenetre.ConstruireTableauTr(), 1);
    std::vector<std::string> lignes = Lignes(fenetre.ContenuResultat());
    const CCelluleAcoustique& recepteur = *projet.GetCalculTr(0)->GetCellule(0);
    std::string attendu = "1\t1\t";
    for (int b = 0; b < 6; ++b) attendu += F(recepteur.GetTr(b), 6, 3) + " s\t";
    EXPECT_EQ(lignes[5], attendu);
    const std::string seuil = Texte("LIB_SeuilCalcul");
    EXPECT_EQ(lignes[lignes.size() - 2].rfind(seuil, 0), 0u);

    Vide(CALCUL_TR);
    ASSERT_EQ(fenetre.ConstruireTableauTr(), 1);
    lignes = Lignes(fenetre.ContenuResultat());
    EXPECT_EQ(std::count_if(lignes.begin(), lignes.end(), [&](const std::string& l) { return l.rfind(seuil, 0) == 0; }), 0);
}

// The office's D2S and STI tables, as the program prints them for the sample computed: the D2S
// and the level at 4 m; rD, rP and the STI with a decimal comma, aligned as printf's widths
// would, the distance columns on each case's first row only.
TEST_F(TableauAcoustique, D2SEtSTIDuBureau) {
    ChargerParoles();
    Ouvrir("bureau.hvn", CALCUL_D2S);
    const CBruit* parole = CBdd::Instance()->GetBruitDeParoleReference();
    TResultatTableauAcoustique fenetre;
    ASSERT_EQ(fenetre.ConstruireTableauD2S(parole), 1);
    std::vector<std::string> lignes = Lignes(fenetre.ContenuResultat());
    const auto heading = std::find(lignes.begin(), lignes.end(), Texte("LIB_SourceD2S"));
    ASSERT_NE(heading, lignes.end());
    ASSERT_LT(heading + 1, lignes.end());
    EXPECT_EQ(heading[1], "1\t2,1 dB\t46,6 dB");

    const std::vector<double> tr = {1.2, 1.1, 1.0, 0.9, 0.8, 0.7, 0.6};
    ASSERT_EQ(fenetre.ConstruireTableauSTI(parole, true, CBdd::Instance()->GetBruitDeFond(0), tr, 2), 1);
    lignes = Lignes(fenetre.ContenuResultat());
    const auto entete = std::find(lignes.begin(), lignes.end(), Texte("LIB_SourceRdRpSTI"));
    ASSERT_NE(entete, lignes.end());
    ASSERT_LT(entete + 2, lignes.end());
    // rD and rP in 7 characters, the STI in 5, the cells' distances as the other tables write them.
    EXPECT_EQ(entete[1], "1\t   1,97\t  19,94\t2,000\t0,454");
    EXPECT_EQ(entete[2], "1\t\t\t4,000\t0,476");
}

// DN: a receiver whose levels equal the reference speech levels gets 8.45 - 10 log10 7, rounded to
// 0,0, with the comma of the coordinates beside it. One case of one receiver is enough.
TEST_F(TableauAcoustique, DNAuNiveauDeReference) {
    ChargerParoles();
    const CBruit& reference = *CBdd::Instance()->GetBruitDeParoleReference();
    CProjet& projet = Vide(CALCUL_DN);
    projet.SetTypeAnalyse(ANALYSE_OCTAVE);
    auto cellule = std::make_unique<CCelluleAcoustique>();
    cellule->SetCentre(1.5, 2.25, 1.2);
    std::vector<float> niveaux;
    for (int b = 0; b < 7; ++b) niveaux.push_back(static_cast<float>(reference.GetNiveau(b)));
    cellule->SetNiveaux(niveaux);
    CCellulesAcoustiques cellules;
    cellules.push_back(std::move(cellule));
    auto cas = std::make_unique<CTypeCalculAcoustiqueDN>();
    ASSERT_EQ(cas->SetCellules(std::move(cellules)), 1);
    ASSERT_EQ(projet.AjouterCalculDN(std::move(cas)), 1);
    ASSERT_EQ(projet.GetNbCalculsDuType(), 1);

    TResultatTableauAcoustique fenetre;
    ASSERT_EQ(fenetre.ConstruireTableauDN(&reference, true, nullptr, {}, 0), 1);
    const std::vector<std::string> lignes = Lignes(fenetre.ContenuResultat());
    const auto entete = std::find(lignes.begin(), lignes.end(), Texte("LIB_SourceDN"));
    ASSERT_NE(entete, lignes.end());
    ASSERT_LT(entete + 1, lignes.end());
    EXPECT_EQ(entete[1], "1\t1\t" + F(1.5, 6, 3) + "\t" + F(2.25, 6, 3) + "\t" + F(1.2, 6, 3) + "\t0,0");
    EXPECT_NE(entete[1].find(','), std::string::npos);
}

// A listing whose residues do not match the bands (two headings) gets no check values: every row
// keeps its tab and an empty check column.
TEST_F(TableauAcoustique, ResidusSansValeurDeControle) {
    CProjet& projet = Vide(CALCUL_PROPAGATION);
    projet.SetTypeAnalyse(ANALYSE_OCTAVE);
    ASSERT_EQ(projet.GetNbCas(), 7);
    std::string listing;
    for (int bloc = 0; bloc < 2; ++bloc) {
        listing += "RESIDU 0 0 0 10\n";
        for (int b = 1; b < 7; ++b) listing += "R 0 0 0 " + std::to_string(10 + b) + "\n";
    }
    ASSERT_TRUE(EcrireFichierTest(m_Dossier + "/listing.res", listing));
    TResultatTableauAcoustique fenetre;
    EXPECT_EQ(fenetre.ConstruireTableauResidus(m_Dossier + "/listing.res"), 1);
    const std::vector<std::string> lignes = Lignes(fenetre.ContenuResultat());
    const auto debut = std::find(lignes.begin(), lignes.end(), Texte("LIB_OctaveResidu"));
    ASSERT_NE(debut, lignes.end());
    ASSERT_GE(lignes.end() - debut, 15);
    EXPECT_EQ(debut[1], "125\t" + F(10, 3, 1) + "\t");
    for (int i = 1; i <= 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::count(debut[i].begin(), debut[i].end(), '\t'), 2) << debut[i];
        EXPECT_EQ(debut[i].back(), '\t') << debut[i];
    }
}

// Without a reference speech noise in the database the window's speech noise stands in; without a
// background noise the STI table cannot be built; fewer than seven times: the times held and
// "******" per case.
TEST_F(TableauAcoustique, STISansReferencesOuAvecPeuDeTemps) {
    // The D2S calculation needs the reference speech noise; the tables are then built without one.
    ChargerParoles();
    CProjet& projet = Ouvrir("bureau.hvn", CALCUL_D2S, false);
    ASSERT_TRUE(EcrireFichierTest(m_Dossier + "/vide.txt", ""));
    CBdd::Instance()->LireBruitsDeParole(m_Dossier + "/vide.txt");
    ASSERT_EQ(CBdd::Instance()->GetBruitDeParoleReference(), nullptr);
    CBruitDeParole parole;
    CBruitDeFond fond;
    TResultatTableauAcoustique fenetre;
    EXPECT_EQ(fenetre.ConstruireTableauSTI(&parole, true, nullptr, {1, 1, 1, 1, 1, 1, 1}, 0), -1);
    EXPECT_EQ(fenetre.ConstruireTableauSTI(nullptr, true, &fond, {1, 1, 1, 1, 1, 1, 1}, 0), -1);
    ASSERT_EQ(fenetre.ConstruireTableauSTI(&parole, false, &fond, {0.5, 0.6}, 1), 1);
    const std::vector<std::string> lignes = Lignes(fenetre.ContenuResultat());
    EXPECT_NE(std::find(lignes.begin(), lignes.end(),
                        Texte("LIB_TempsReverberation", "EDT") + " " + F(0.5, 7, 3) + " " + F(0.6, 7, 3)),
              lignes.end());
    EXPECT_EQ(std::count(lignes.begin(), lignes.end(), "******"), projet.GetNbCalculsDuType());
    // The shipped D2S threshold under the window's speech noise (all levels 0 dB).
    const double zeros[7] = {0, 0, 0, 0, 0, 0, 0};
    double total = 0;
    NiveauGlobalDBA(zeros, total);
    EXPECT_EQ(lignes[lignes.size() - 2], Texte("LIB_SeuilCalcul") + " " + F(*NiveauSeuilTypeCalcul(CALCUL_D2S, total), 3, 1) + " dB");
    ASSERT_EQ(fenetre.ConstruireTableauDN(&parole, true, nullptr, {}, 0), 1);
}

// The window: the caption chooses the table; an unknown one leaves the designed line and the
// window open; a table that cannot be built closes it; without the calculation's ".err" the
// engine files are those named after the project alone.
TEST_F(TableauAcoustique, FenetreSelonLeTitre) {
    Vide(CALCUL_PROPAGATION);
    {
        TResultatTableauAcoustique fenetre;
        fenetre.setWindowTitle("autre chose");
        fenetre.show();
        QApplication::processEvents();
        EXPECT_TRUE(fenetre.isVisible());
        EXPECT_EQ(fenetre.ContenuResultat(), "Resultat");
    }
    {
        TResultatTableauAcoustique fenetre;
        fenetre.setWindowTitle(VersQ(Texte("LIB_ResultatsImpactsPlans")));
        fenetre.show();
        QApplication::processEvents();
        EXPECT_FALSE(fenetre.isVisible());
        EXPECT_EQ(fenetre.result(), mrCancel);
    }
    Ecrire(m_Dossier + "/etude.pln", "entete\nplan sans suffixe\n");
    Ecrire(m_Dossier + "/etude.cel", "entete\ncellule sans suffixe\n");
    for (const char* cle : {"LIB_ResultatsImpactsPlans", "LIB_ResultatsImpactsCellules"}) {
        TResultatTableauAcoustique fenetre;
        fenetre.setWindowTitle(VersQ(Texte(cle)));
        fenetre.show();
        QApplication::processEvents();
        EXPECT_TRUE(fenetre.isVisible()) << cle;
        EXPECT_EQ(Lignes(fenetre.ContenuResultat())[3],
                  std::string(cle) == "LIB_ResultatsImpactsPlans" ? "plan sans suffixe" : "cellule sans suffixe");
        EXPECT_EQ(fenetre.windowTitle(), VersQ(Texte(cle)));
        EXPECT_EQ(fenetre.OptionsSauvegarde().Nom,
                  Texte(std::string(cle) == "LIB_ResultatsImpactsPlans" ? "LIB_NomFichierImpactsPlans" : "LIB_NomFichierImpactsCellules"));
        EXPECT_EQ(fenetre.OptionsSauvegarde().Dossier, m_Dossier);
    }
}

// Copy, print and save.
TEST_F(TableauAcoustique, CopierImprimerEnregistrer) {
    Ouvrir("atelier.hvn", CALCUL_PROPAGATION);
    TResultatTableauAcoustique fenetre;
    fenetre.setWindowTitle(VersQ(Texte("LIB_ResultatsNiveaux")));
    fenetre.show();
    QApplication::processEvents();
    ASSERT_TRUE(fenetre.isVisible());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(fenetre, "ResultatTableauNiveaux").empty());

    fenetre.Resultat->selectAll();
    fenetre.SpeedButtonCopierClick();
    EXPECT_EQ(DepuisQ(QApplication::clipboard()->text()), fenetre.ContenuResultat());

    const std::string pdf = m_Dossier + "/tableau.pdf";
    m_Services.Script().AjouterImpression(pdf);
    fenetre.SpeedButtonImprimerClick();
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(LireFichierTest(pdf).rfind("%PDF", 0), 0u);

    // Saved as ".txt": an RTF document holding the rows, tabs as RTF tabs.
    const std::string chemin = m_Dossier + "/niveaux.txt";
    m_Services.Script().AjouterFichier(chemin);
    fenetre.SpeedButtonSaveAsClick();
    const std::string rtf = LireFichierTest(chemin);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(rtf.back(), '}');
    EXPECT_NE(rtf.find("\\tab"), std::string::npos);
    ASSERT_GT(Lignes(fenetre.ContenuResultat()).size(), 5u);
    const std::string rangee = Lignes(fenetre.ContenuResultat())[5];
    const std::string x = rangee.substr(4, rangee.find('\t', 4) - 4);   // after "1\t1\t"
    EXPECT_NE(rtf.find(x + "\n\\tab"), std::string::npos) << x;

    // Over an existing file: Cancel keeps it.
    Ecrire(chemin, "ancien");
    m_Services.Script().AjouterFichier(chemin);
    m_Services.Script().AjouterReponse(IDCANCEL);
    fenetre.SpeedButtonSaveAsClick();
    EXPECT_EQ(LireFichierTest(chemin), "ancien");
    ASSERT_FALSE(m_Services.Messages().empty());
    EXPECT_EQ(m_Services.Messages().back().Texte, Texte("MSG_QUES_028"));

    // A folder that cannot be written: a message.
    m_Services.Script().AjouterFichier(m_Dossier + "/absent/niveaux.txt");
    fenetre.SpeedButtonSaveAsClick();
    ASSERT_EQ(m_Services.Messages().size(), 2u);
    EXPECT_EQ(m_Services.Messages().back().Texte, Texte("MSG_ERR_SauvegardeTableau", m_Dossier + "/absent/niveaux.txt"));
    EXPECT_FALSE(fs::exists(m_Dossier + "/absent"));
}

// The save writes the table a row at a time: the file is the one the whole table, held as rows
// of cells and written at once, gave, byte for byte, in both tab modes. The long run's rows grow
// wider and one of them, far down, is too wide even at the smallest size, so the size and stops
// come from rows the writer no longer holds.
TEST_F(TableauAcoustique, EnregistreLesRangeesCommeLeTableauEntier) {
    const auto enBloc = [&](const CLignesTableau& lignes, const CStyleTexte& style, bool parColonne) {
        std::vector<std::vector<std::string>> rangees;
        for (int i = 0; i < std::max(lignes.Nombre(), 1); ++i) {
            std::vector<std::string>& cellules = rangees.emplace_back(1);
            for (char c : lignes.Ligne(i)) {
                if (c == '\t') cellules.emplace_back();
                else cellules.back() += c;
            }
        }
        const std::string chemin = m_Dossier + "/en_bloc.txt";
        CDocRtf document;
        EXPECT_EQ(document.Ouvrir(chemin, false), 1);
        document.EcrireTableauTabule(rangees, style, parColonne);
        EXPECT_EQ(document.Fermer(), 1);
        return LireFichierTest(chemin);
    };
    CLignesTableau longue;
    longue.Ajouter("Titre \xE9t\xE9\nSous-titre");
    longue.Ajouter("Cas\tR\xE9" "cepteur\tX (m)\tNiveau");
    longue.AjouterRangees(6000, [](int r) {
        std::string ligne = std::to_string(r / 100 + 1) + "\t" + std::to_string(r + 1) + "\t" + std::to_string(r * 0.25) + "\t";
        return r == 4321 ? ligne + std::string(400, 'W') : ligne + std::string(static_cast<size_t>(r % 37), '9');
    });
    longue.Ajouter("");
    longue.AjouterRangees(3, [](int r) { return r == 1 ? std::string("\t\t") : "fin " + std::to_string(r); });

    for (const char* echantillon : {"atelier.hvn", "bureau.hvn", ""}) {
        SCOPED_TRACE(echantillon);
        TResultatTableauAcoustique fenetre;
        if (*echantillon) {
            Ouvrir(echantillon, std::string(echantillon) == "bureau.hvn" ? CALCUL_D2S : CALCUL_PROPAGATION);
            ASSERT_EQ(fenetre.ConstruireTableauNiveaux(), 1);
        }
        const CLignesTableau& lignes = *echantillon ? fenetre.Lignes() : longue;
        ASSERT_GT(lignes.Nombre(), *echantillon ? 10 : 6000);
        for (const TabulationsTableau tabulations : {TabulationsTableau::ParColonne, TabulationsTableau::ParDefaut}) {
            const bool parColonne = tabulations == TabulationsTableau::ParColonne;
            SCOPED_TRACE(parColonne ? "par colonne" : "par defaut");
            for (const CStyleTexte style : {CStyleTexte{.Taille = 8, .Police = 1}, CStyleTexte{.Taille = 10, .Fixe = true}}) {
                const std::string chemin = m_Dossier + "/rangees.rtf";
                fs::remove(chemin);
                m_Services.Script().AjouterFichier(chemin);
                EnregistrerTableau(
                    lignes.Nombre(), [&](int i) { return lignes.Ligne(i); }, fenetre.OptionsSauvegarde(), style,
                    tabulations);
                EXPECT_TRUE(LireFichierTest(chemin) == enBloc(lignes, style, parColonne));
            }
        }
    }
    // An empty table is one empty paragraph, as the empty box gave.
    const std::string chemin = m_Dossier + "/vide.txt";
    m_Services.Script().AjouterFichier(chemin);
    EnregistrerTableau(0, [](int) { return std::string("jamais"); }, {}, {}, TabulationsTableau::ParColonne);
    EXPECT_TRUE(LireFichierTest(chemin) == enBloc(CLignesTableau(), {}, true));
}

// A copy builds the selection's text once, straight from the rows, up to a bound: past it
// nothing is copied and the user is told, the clipboard keeping what it held.
TEST_F(TableauAcoustique, CopieBorneeDeLaSelection) {
    CLignesTableau lignes;
    lignes.Ajouter("Titre \xE9t\xE9");
    lignes.AjouterRangees(1000, [](int r) { return std::to_string(r + 1) + "\t12,5\xA0" "dB"; });
    const std::string texte = lignes.Texte();
    const auto n = static_cast<qsizetype>(texte.size());
    struct Cas {
        const char* nom;
        int debut, fin;
        qsizetype limite;
        std::optional<std::string> attendu;
    };
    const Cas cas[] = {
        {"tout, juste a la limite", 0, 1001, n, texte},
        {"tout, un caractere de trop", 0, 1001, n - 1, std::nullopt},
        {"quelques rangees", 5, 8, n, lignes.Texte(5, 8)},
        {"rien", 3, 3, 0, ""},
        {"hors du tableau", -4, 5000, n, texte},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::optional<QString> copie = CVueLignes::TexteQ(lignes, c.debut, c.fin, c.limite);
        ASSERT_EQ(copie.has_value(), c.attendu.has_value());
        if (copie) {
            EXPECT_TRUE(*copie == VersQ(*c.attendu));
        }
    }

    CVueLignes vue;
    vue.DefinirLignes(&lignes);
    vue.selectAll();
    QApplication::clipboard()->setText("avant");
    vue.DefinirCopieMax(n - 1);
    EXPECT_FALSE(vue.copy());
    EXPECT_EQ(QApplication::clipboard()->text(), "avant");
    ASSERT_EQ(m_Services.Messages().size(), 1u);
    EXPECT_EQ(m_Services.Messages().back().Texte, Texte("MSG_ERR_CopieTableau", 1));
    vue.DefinirCopieMax(n);
    EXPECT_TRUE(vue.copy());
    EXPECT_TRUE(QApplication::clipboard()->text() == VersQ(texte));
}

// Printing lays the pages out from the rows as a text document of the whole text did: as many
// pages, long lines wrapped, the pages chosen in the dialog alone, past the table's end none.
TEST_F(TableauAcoustique, ImprimeLesRangeesCommeLeTexteEntier) {
    CLignesTableau lignes;
    lignes.Ajouter("Titre \xE9t\xE9\n");
    lignes.AjouterRangees(400, [](int r) {
        std::string ligne = std::to_string(r + 1) + "\t1,250\t" + std::to_string(r % 7) + "\t";
        return r % 50 == 3 ? ligne + std::string(300, 'x') + " " + std::string(40, 'y') : ligne;
    });
    QFont police = QApplication::font();
    police.setPointSize(8);
    const auto pages = [](const std::string& chemin) {
        const std::string pdf = LireFichierTest(chemin);
        size_t n = 0;
        for (size_t i = pdf.find("/Type /Page\n"); i != std::string::npos; i = pdf.find("/Type /Page\n", i + 1)) ++n;
        return n;
    };
    struct Cas {
        const char* nom;
        int de, a;
        size_t pages;
    };
    for (const Cas c : {Cas{"toutes", 0, 0, 7}, Cas{"2 a 3", 2, 3, 2}, Cas{"6 a 9", 6, 9, 2}, Cas{"9 a 10", 9, 10, 1}}) {
        SCOPED_TRACE(c.nom);
        const auto imprimante = [&](const std::string& chemin) {
            auto p = std::make_unique<QPrinter>();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(VersQ(chemin));
            if (c.de > 0) p->setFromTo(c.de, c.a);
            return p;
        };
        const std::string ancien = m_Dossier + "/document.pdf", nouveau = m_Dossier + "/rangees.pdf";
        QTextDocument document;
        document.setDefaultFont(police);
        document.setPlainText(VersQ(lignes.Texte()));
        document.print(imprimante(ancien).get());
        ImprimerLignes(*imprimante(nouveau), lignes.Nombre(), [&](int i) { return lignes.Ligne(i); }, police);
        EXPECT_EQ(pages(ancien), c.pages);
        EXPECT_EQ(pages(nouveau), pages(ancien));
    }
}

// A saved table keeps its columns in a word processor: each column has a stop of its own, set
// from its widest text, so a header wider than the default half-inch stop (Récepteur,
// Corrélation, Octave 1) no longer pushes the headers after it over the next columns, nor
// "Écart type" the standard deviations past the means. Every text of a column starts at the
// same place, in every result kind.
TEST_F(TableauAcoustique, EnregistreColonnesSurLeursTabulations) {
    ChargerParoles();
    const CBruit* parole = CBdd::Instance()->GetBruitDeParoleReference();
    const std::vector<double> tr = {1.2, 1.1, 1.0, 0.9, 0.8, 0.7, 0.6};
    struct Cas {
        const char* nom;
        std::function<void()> charger;
        std::function<int(TResultatTableauAcoustique&)> construire;
    };
    const Cas cas[] = {
        {"niveaux", [&] { Ouvrir("atelier.hvn", CALCUL_PROPAGATION); }, [](auto& f) { return f.ConstruireTableauNiveaux(); }},
        {"DL2", [&] { Ouvrir("atelier.hvn", CALCUL_DL2); }, [](auto& f) { return f.ConstruireTableauDL2(); }},
        {"DL2 en cas",
         [&] {
             Ouvrir("atelier.hvn", CALCUL_DL2).SetTypeAnalyse(ANALYSE_CAS);
             m_Projet->SetNbCas(2);
         },
         [](auto& f) { return f.ConstruireTableauDL2(); }},
        {"Tr", [&] { Ouvrir("atelier.hvn", CALCUL_TR); }, [](auto& f) { return f.ConstruireTableauTr(); }},
        {"résidus", [&] { Ouvrir("atelier.hvn", CALCUL_TR); },
         [&](auto& f) { return f.ConstruireTableauResidus(GetBaseCalcul(m_Dossier + "/etude.hvn", CALCUL_TR) + ".res"); }},
        {"D2S", [&] { Ouvrir("bureau.hvn", CALCUL_D2S); }, [&](auto& f) { return f.ConstruireTableauD2S(parole); }},
        {"STI", [&] { Ouvrir("bureau.hvn", CALCUL_D2S); },
         [&](auto& f) { return f.ConstruireTableauSTI(parole, true, CBdd::Instance()->GetBruitDeFond(0), tr, 2); }},
        {"DN",
         [&] {
             // The office's receivers as a DN case.
             CProjet& bureau = Ouvrir("bureau.hvn", CALCUL_D2S);
             auto dn = std::make_unique<CTypeCalculAcoustiqueDN>();
             CCellulesAcoustiques cellules;
             const CTypeCalculAcoustique& d2s = *bureau.GetCalculDuType(0);
             for (int c = 0; c < d2s.GetNbCellules(); ++c)
                 cellules.push_back(std::make_unique<CCelluleAcoustique>(*d2s.GetCellule(c)));
             ASSERT_EQ(dn->SetCellules(std::move(cellules)), 1);
             ASSERT_EQ(bureau.AjouterCalculDN(std::move(dn)), 1);
             bureau.SetTypeCalculAcoustique(CALCUL_DN);
         },
         [&](auto& f) { return f.ConstruireTableauDN(parole, true, nullptr, {}, 0); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.charger();
        TResultatTableauAcoustique fenetre;
        ASSERT_EQ(c.construire(fenetre), 1);
        const std::string chemin = m_Dossier + "/tableau.txt";
        fs::remove(chemin);
        m_Services.Script().AjouterFichier(chemin);
        fenetre.SpeedButtonSaveAsClick();
        const SDocumentRtf document = AnalyserRtf(LireFichierTest(chemin));

        // Where each column's texts start, over the rows split in columns.
        std::map<size_t, std::map<double, std::string>> debuts;
        int rangees = 0;
        for (const SParagrapheRtf& p : document.Corps) {
            std::vector<std::string> cellules{""};
            for (const SMorceauRtf& m : p.Morceaux) {
                if (m.Genre == SMorceauRtf::Tab) cellules.emplace_back();
                else cellules.back() += m.Contenu;
            }
            if (cellules.size() < 2) continue;
            ++rangees;
            const std::vector<double> x = DebutsCellules(p, document.Deftab);
            for (size_t k = 0; k < cellules.size(); ++k)
                if (!cellules[k].empty()) debuts[k].emplace(x[k], cellules[k]);
        }
        EXPECT_GE(rangees, 2);
        for (const auto& [colonne, textes] : debuts) {
            std::string vus;
            for (const auto& [x, texte] : textes) vus += " [" + std::to_string(std::lround(x)) + "] " + texte;
            EXPECT_EQ(textes.size(), 1u) << "column " << colonne << ":" << vus;
        }
        // The stops lie within the text's width.
        if (!document.Corps.empty() && !document.Corps.front().Tabulations.empty()) {
            EXPECT_LE(document.Corps.front().Tabulations.back(), CDocRtf::kLargeurTexte);
        }
    }
}

// The speech defaults: the reference talker for a D2S project, the first background noise; the
// traced Tr times only while the Tr results are fresh, else the listing's Sabine times.
TEST_F(TableauAcoustique, ValeursParDefautDeLaParole) {
    ChargerParoles();
    CProjet& projet = Ouvrir("atelier.hvn", CALCUL_TR, false);
    Ouvrir("atelier.hvn", CALCUL_PROPAGATION, false);
    ASSERT_TRUE(fs::exists(m_Dossier + "/etude_tr.sou"));
    (void)projet;
    m_Projet->SetTypeCalculAcoustique(CALCUL_TR);
    {
        TResultatTableauAcoustique fenetre;
        EXPECT_EQ(fenetre.GetSourceTr(), 1);
        EXPECT_EQ(fenetre.GetTr().size(), 7u);
        EXPECT_EQ(fenetre.GetBruitDeParole(), nullptr);
        EXPECT_EQ(fenetre.GetBruitDeFond(), CBdd::Instance()->GetBruitDeFond(0));
        EXPECT_TRUE(fenetre.GetHomme());
    }
    m_Hote.AJour = false;   // the window asks about the Tr results only
    {
        TResultatTableauAcoustique fenetre;
        EXPECT_EQ(fenetre.GetSourceTr(), 2);
        std::vector<double> eyring, sabine;
        ASSERT_EQ(LireAbsorptionsMoyennes(*m_Projet, m_Dossier + "/etude_tr.res", eyring, sabine), 1);
        sabine.resize(7);
        EXPECT_EQ(fenetre.GetTr(), sabine);
    }
    m_Projet->SetTypeCalculAcoustique(CALCUL_D2S);
    TResultatTableauAcoustique fenetre;
    EXPECT_EQ(fenetre.GetBruitDeParole(), CBdd::Instance()->GetBruitDeParoleReference());
    EXPECT_EQ(fenetre.GetSourceTr(), 2);
    EXPECT_TRUE(fenetre.GetTr().empty());   // no D2S listing here
}

}  // namespace
