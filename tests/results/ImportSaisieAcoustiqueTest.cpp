// The import of acoustic maps and decay results and the windows that enter levels by hand: the
// workshop sample computed by the built engine with few rays, small map files for the refusals,
// and small projects for the decay entry. Numbers are shown with a decimal comma.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calculation/FichierDonneesAcoustique.h"
#include "calculation/LectureResultats.h"
#include "calculation/NomsCalcul.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/acoustique/TResultatImporterCartographieAcoustique.h"
#include "results/acoustique/TResultatImporterDecroissance.h"
#include "results/acoustique/TResultatSaisieCartographieAcoustique.h"
#include "results/acoustique/TResultatSaisieDecroissance.h"
#include "support/FichiersTest.h"
#include "support/HoteResultatsTest.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "support/ResultatsEchantillon.h"

namespace fs = std::filesystem;

namespace {

const std::string kAtelier = HALVANE_SOURCES "/samples/atelier.hvn";

// The ".sou" of the workshop's calculation of that type, as the program computes it once.
std::string SouAtelier(TypeCalcul type) {
    // The result file sits beside the copied project: GetBaseCalcul gives the base path for
    // "etude.hvn" and this type, and ".sou" completes it.
    return GetBaseCalcul(DossierEchantillonCalcule("atelier.hvn", type) + "/etude.hvn", type) + ".sou";
}

// The per-source tables and totals of every cell.
struct SCarte {
    // The outer index is the cell. Niveaux holds the cell's source-by-row table in one flat
    // vector, so source s, row j is at s * J + j, with J rows per source; with J = 8, source 1
    // starts at index 8.
    std::vector<std::vector<float>> Niveaux, Totaux, Saisis;
    // The defaulted comparison is exact on every float. That suits the tests of refused imports,
    // where the cells must be left untouched and not merely close to their former values.
    bool operator==(const SCarte&) const = default;
};
SCarte Carte(const CProjet& projet) {
    SCarte carte;
    for (int k = 0; k < projet.GetNbCellulesAcoustiques(); ++k) {
        const CCelluleAcoustique* c = projet.GetCelluleAcoustique(k);
        carte.Niveaux.push_back(c->GetNiveaux());
        std::vector<float> totaux, saisis;
        // Totals and entered levels are both read over the count of entered levels, so the two
        // vectors of a cell have the same length.
        for (int j = 0; j < c->GetNbNiveauxSaisis(); ++j) {
            totaux.push_back(c->GetNiveauTotal(j));
            saisis.push_back(c->GetNiveauSaisi(j));
        }
        carte.Totaux.push_back(totaux);
        carte.Saisis.push_back(saisis);
    }
    return carte;
}

// The entered levels of every decay-zone cell, zone after zone.
std::vector<std::vector<float>> SaisisZones(const CProjet& projet) {
    // The result has one vector per cell, flattened over the zones in project order, so two
    // snapshots compare with == as long as the zones and their cells keep their order.
    std::vector<std::vector<float>> saisis;
    for (int z = 0; z < projet.GetNbZonesDeDecroissance(); ++z) {
        const CZoneDeDecroissance* zone = projet.GetZoneDeDecroissance(z);
        for (int i = 0; i < zone->GetNbCellules(); ++i) {
            std::vector<float> v;
            for (int j = 0; j < zone->GetCellule(i)->GetNbNiveauxSaisis(); ++j) v.push_back(zone->GetCellule(i)->GetNiveauSaisi(j));
            saisis.push_back(v);
        }
    }
    return saisis;
}

// Selects the rows de .. a of the grid (none when de < 0).
void Choisir(QTableWidget* grille, int de, int a) {
    // Clearing comes first because the select call below adds to the selection. Without it, the
    // rows of an earlier call would stay chosen and the next "Appliquer" would write to them too.
    grille->clearSelection();
    if (de < 0) return;
    // The range covers column 0 alone; the Rows flag widens it to whole rows. Both ends are
    // included, so 1 and 3 choose three rows.
    grille->selectionModel()->select(QItemSelection(grille->model()->index(de, 0), grille->model()->index(a, 0)),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

std::string CaseGrille(const QTableWidget* grille, int ligne, int colonne) {
    const QTableWidgetItem* item = grille->item(ligne, colonne);
    return item ? DepuisQ(item->text()) : std::string("<none>");
}

class ImportSaisieAcoustique : public CHoteResultatsTest {
protected:
    void SetUp() override {
        CHoteResultatsTest::SetUp();
        m_Dossier = m_Harnais.Racine();
        // The test files are named by adding "/name" to this folder. With an empty one they would
        // land at the root of the file system, so the test stops here.
        ASSERT_FALSE(m_Dossier.empty());
        m_Hote.Base = m_Dossier + "/atelier";   // the manual map files are named after the workshop
    }

    // The workshop, current, with the results of its calculation of that type read; the path of
    // the ".sou" read.
    std::string Atelier(TypeCalcul type) {
        // The results are obtained before the project is loaded. They come from the calculated
        // copy, while the project itself is loaded from the samples folder.
        const std::string sou = SouAtelier(type);
        std::string erreur;
        int ligne = 0;
        // EXPECT is used here because the helper returns a value, and a gtest ASSERT can stand
        // only in a function returning void. After a failed load the helper therefore goes on.
        EXPECT_EQ(CProjet::ChargerNouveau(kAtelier, m_Projet, erreur, ligne), 1) << erreur;
        m_Courant.emplace(m_Projet.get());
        m_Projet->SetTypeCalculAcoustique(type);
        // Propagation has its own reader; another type is read as decay results. The decay import
        // test relies on this read leaving the entered levels of the first zone empty, and asserts
        // it before it starts.
        if (type == CALCUL_PROPAGATION) EXPECT_EQ(LireResultatsPropagation(*m_Projet, sou), 1);
        else EXPECT_EQ(LireResultatsDecroissance(*m_Projet, sou, false), 1);
        return sou;
    }
    // A current acoustic project of that analysis, without anything.
    CProjet& Vide(TypeAnalyse analyse, int nbCas) {
        // The reference returned stays valid until m_Projet is reset or replaced, since the
        // fixture owns the project.
        ProjetEssai essai;
        if (analyse == ANALYSE_CAS) essai.Cas(nbCas);
        else essai.Octaves();
        // The octave branch passes no count to the builder, so for an octave analysis this line
        // checks that the caller gave the number of bands, 7 in these tests.
        EXPECT_EQ(essai.Projet().GetNbCas(), nbCas);
        m_Projet = essai.Construire();
        m_Courant.emplace(m_Projet.get());
        return *m_Projet;
    }
    // The list holds the messages since the harness was started and is not emptied between the
    // cases of a loop. A loop that expects messages must therefore note the count beforehand and
    // look at the tail.
    std::vector<std::string> Textes() const {
        std::vector<std::string> textes;
        for (const auto& m : m_Harnais.Messages()) textes.push_back(m.Texte);
        return textes;
    }

    std::string m_Dossier;
};

// Levels in decibels do not add up directly; their energies do. 60 dB gives 1e6, two such sources
// give 2e6, and 10 * log10(2e6) is 63.01 dB.
double Energie(double niveau) { return std::pow(10.0, niveau / 10.0); }

// --- Map import

// The workshop's own ".sou" imported into its cells, by operation.
TEST_F(ImportSaisieAcoustique, ImportDeLAtelierDansSesCellules) {
    // The member pointer lets the table name a radio button before a window exists; it is applied
    // to the window of the case, as the loop builds a new one for each operation.
    struct Cas {
        const char* nom;
        QRadioButton* TResultatImporterCartographieAcoustique::*bouton;
        NatureCartographie nature;
    };
    const Cas cas[] = {
        {"Remplacer", &TResultatImporterCartographieAcoustique::RadioButtonRemplacer, CARTO_IMPORTEE},
        {"Ajouter", &TResultatImporterCartographieAcoustique::RadioButtonAjouter, CARTO_SOMME},
        {"Soustraire", &TResultatImporterCartographieAcoustique::RadioButtonSoustraire, CARTO_DIFFERENCE},
        {"Ecart relatif", &TResultatImporterCartographieAcoustique::RadioButtonEcartRelatif, CARTO_DIFFERENCE_RELATIVE},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The workshop is reloaded for each operation, because the previous import has already
        // changed the levels and the map's nature.
        const std::string sou = Atelier(CALCUL_PROPAGATION);
        CProjet& projet = *m_Projet;
        const SCarte avant = Carte(projet);
        // J is the number of rows per source. The workshop is studied by octave, so one dB(A) row
        // follows the seven bands and J is 8.
        const int S = projet.GetNbSourcesAcoustiques(), J = projet.GetNbCas() + 1;
        // With one source the total would equal that source's level, and the energy sum below
        // would prove nothing.
        ASSERT_GT(S, 1);
        TResultatImporterCartographieAcoustique fenetre(projet);
        EXPECT_TRUE(fenetre.RadioButtonRemplacer->isChecked());
        (fenetre.*c.bouton)->setChecked(true);
        fenetre.EditFichier->setText(VersQ(sou));
        fenetre.ButtonOKClick();
        // Since the messages add up over the loop, an empty list also confirms that the earlier
        // operations stayed silent.
        EXPECT_EQ(Textes(), std::vector<std::string>{});
        EXPECT_EQ(fenetre.ModalResult(), mrOk);
        EXPECT_EQ(projet.GetNatureCartographie(), c.nature);
        EXPECT_TRUE(projet.GetCartographieImportee());
        for (int k = 0; k < projet.GetNbCellulesAcoustiques(); ++k) {
            const CCelluleAcoustique& cellule = *projet.GetCelluleAcoustique(k);
            ASSERT_EQ(cellule.GetNiveaux().size(), static_cast<size_t>(S * J));
            for (int j = 0; j < J; ++j) {
                double somme = 0;
                for (int s = 0; s < S; ++s) {
                    // The flat index follows the table's layout: with J = 8, source 1 and row 2
                    // are read at 10.
                    const double cur = avant.Niveaux[k][s * J + j];
                    somme += Energie(cur);
                    // The file holds the same levels as the cells, which makes the results
                    // predictable. Replacing gives the level back, adding doubles the energy, so
                    // 60 becomes 63.01, and both differences come to 0.
                    const double attendu = c.nature == CARTO_IMPORTEE ? cur
                                           : c.nature == CARTO_SOMME  ? cur + 10 * std::log10(2.0)
                                                                      : 0.0;
                    EXPECT_NEAR(cellule.GetNiveau(s, j), attendu, 1e-3) << "cell " << k << " source " << s << " row " << j;
                }
                // The total follows from the energies of the sources and not from their levels.
                // Two sources at 60 dB total 63.01 after a replacement and 66.02 after an
                // addition; for both differences the total is 0 as well.
                const double total = c.nature == CARTO_IMPORTEE ? 10 * std::log10(somme)
                                     : c.nature == CARTO_SOMME  ? 10 * std::log10(2 * somme)
                                                                : 0.0;
                EXPECT_NEAR(cellule.GetNiveauTotal(j), total, 1e-3) << "cell " << k << " row " << j;
            }
        }
        m_Harnais.Etat().Script().VerifierScriptEpuise();
    }
}

// One imported value of exactly 0 makes a relative difference fail with its message alone; the
// cells and the map's nature stay as they were.
TEST_F(ImportSaisieAcoustique, EcartRelatifAUnZeroImporte) {
    const std::string sou = Atelier(CALCUL_PROPAGATION);
    std::vector<std::string> lignes;
    // The file is split into lines so that one value can be changed by its position; getline drops
    // the line ends, and the loop further down puts them back.
    std::istringstream flux(LireFichierTest(sou));
    for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
    // Index 3 follows from the layout: the title is at 0, the counts at 1, the header of the first
    // block at 2, then come the values, one cell per line.
    lignes[3] = "0.000 ";   // the first cell of the first block
    std::string texte;
    for (const std::string& ligne : lignes) texte += ligne + "\n";
    const std::string zero = m_Dossier + "/zero.sou";
    ASSERT_TRUE(EcrireFichierTest(zero, texte));

    const SCarte avant = Carte(*m_Projet);
    TResultatImporterCartographieAcoustique fenetre(*m_Projet);
    fenetre.RadioButtonEcartRelatif->setChecked(true);
    fenetre.EditFichier->setText(VersQ(zero));
    fenetre.ButtonOKClick();
    // Comparing the whole list, and not just its last text, shows that the general refusal message
    // does not follow this one.
    EXPECT_EQ(Textes(), std::vector<std::string>{Texte("MSG_ERR_475")});
    EXPECT_EQ(fenetre.ModalResult(), mrNone);
    EXPECT_EQ(Carte(*m_Projet), avant);
    // The nature and the imported flag must change only with a successful import, otherwise
    // calculated levels would be presented as an imported map.
    EXPECT_EQ(m_Projet->GetNatureCartographie(), CARTO_CALCULEE);
    EXPECT_FALSE(m_Projet->GetCartographieImportee());
}

// A map file for 1 source and 2 cells: per row a header line and the cells' values.
std::string FichierCarte(const std::string& entete, int lignes, const std::vector<std::string>& valeurs,
                         const std::string& fin = "\n") {
    // The counts line comes from the caller as it stands, so a case can announce counts or a word
    // that the blocks below do not match.
    std::string texte = "titre" + fin + entete + fin;
    size_t i = 0;
    for (int j = 0; j < lignes; ++j) {
        texte += "1 " + std::to_string(j + 1) + " -99.000000" + fin;
        // When the values run out the block header is still written. With 2 rows and 3 values the
        // second block has its header and one value, which gives a file cut short at its last
        // cell.
        for (int k = 0; k < 2 && i < valeurs.size(); ++k) texte += valeurs[i++] + fin;
    }
    return texte;
}

std::vector<std::string> ValeursCellules(int n) {
    std::vector<std::string> v;
    // Value i is 50.5 + i and belongs to row i / 2 and cell i % 2, as the file lists both cells
    // row by row. Such halves are exact in a float, so the tests can compare with equality.
    for (int i = 0; i < n; ++i) v.push_back(std::to_string(50 + i) + ".500 ");
    return v;
}

// Small files against a project of 1 source and 2 cells: refused ones leave the cells as they
// were with one message; accepted ones replace the levels.
TEST_F(ImportSaisieAcoustique, FichiersRefusesOuAcceptes) {
    // This text serves in three places, the title, the word of the counts line and a value line,
    // to show that an overlong line is refused wherever it stands.
    const std::string longue(600, 'x');
    struct Cas {
        const char* nom;
        TypeAnalyse analyse;
        int nbCas;
        std::string contenu;
        bool accepte;
    };
    // An octave file has 8 rows for its 7 bands, the last for dB(A); a file by case has as many
    // rows as cases. The word after the counts is case-sensitive: "oct" and "octave" pass for
    // octaves, "non" and words starting with "cas" for cases. Lines after the expected values are
    // ignored. In the overlong title case, substr(6) removes "titre" and its line end before the
    // long title takes their place.
    const Cas cas[] = {
        {"octave, oct", ANALYSE_OCTAVE, 7, FichierCarte("1 2 7 oct", 8, ValeursCellules(16)), true},
        {"octave, octave", ANALYSE_OCTAVE, 7, FichierCarte("1 2 7 octave", 8, ValeursCellules(16)), true},
        {"octave, lignes en CRLF", ANALYSE_OCTAVE, 7, FichierCarte("1 2 7 oct", 8, ValeursCellules(16), "\r\n"), true},
        {"octave, lignes en trop", ANALYSE_OCTAVE, 7, FichierCarte("1 2 7 oct", 8, ValeursCellules(16)) + "1 9 0\n12.0\n", true},
        {"octave, cas", ANALYSE_OCTAVE, 7, FichierCarte("1 2 7 cas", 8, ValeursCellules(16)), false},
        {"octave, OCT", ANALYSE_OCTAVE, 7, FichierCarte("1 2 7 OCT", 8, ValeursCellules(16)), false},
        {"cas, non", ANALYSE_CAS, 2, FichierCarte("1 2 2 non", 2, ValeursCellules(4)), true},
        {"cas, cas", ANALYSE_CAS, 2, FichierCarte("1 2 2 cas", 2, ValeursCellules(4)), true},
        {"cas, case", ANALYSE_CAS, 2, FichierCarte("1 2 2 case", 2, ValeursCellules(4)), true},
        {"cas, casXYZ", ANALYSE_CAS, 2, FichierCarte("1 2 2 casXYZ", 2, ValeursCellules(4)), true},
        {"cas, CAS", ANALYSE_CAS, 2, FichierCarte("1 2 2 CAS", 2, ValeursCellules(4)), false},
        {"cas, oct", ANALYSE_CAS, 2, FichierCarte("1 2 2 oct", 2, ValeursCellules(4)), false},
        {"sources differentes", ANALYSE_CAS, 2, FichierCarte("2 2 2 cas", 2, ValeursCellules(4)), false},
        {"cellules differentes", ANALYSE_CAS, 2, FichierCarte("1 3 2 cas", 2, ValeursCellules(4)), false},
        {"cas differents", ANALYSE_CAS, 2, FichierCarte("1 2 3 cas", 2, ValeursCellules(4)), false},
        {"une valeur de moins", ANALYSE_CAS, 2, FichierCarte("1 2 2 cas", 2, ValeursCellules(3)), false},
        {"en-tete coupe", ANALYSE_CAS, 2, "titre\n1 2 2", false},
        {"fichier vide", ANALYSE_CAS, 2, "", false},
        {"ligne de texte", ANALYSE_CAS, 2, FichierCarte("1 2 2 cas", 2, {"50.0", "abc", "52.0", "53.0"}), false},
        {"nombre infini", ANALYSE_CAS, 2, FichierCarte("1 2 2 cas", 2, {"50.0", "inf", "52.0", "53.0"}), false},
        {"titre trop long", ANALYSE_CAS, 2, longue + "\n" + FichierCarte("1 2 2 cas", 2, ValeursCellules(4)).substr(6), false},
        {"mot trop long", ANALYSE_CAS, 2, FichierCarte("1 2 2 cas" + longue, 2, ValeursCellules(4)), false},
        {"ligne de valeur trop longue", ANALYSE_CAS, 2,
         FichierCarte("1 2 2 cas", 2, {"50.0 " + longue, "51.0", "52.0", "53.0"}), false},
    };
    const std::string chemin = m_Dossier + "/carte.sou";
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CProjet& projet = Vide(c.analyse, c.nbCas);
        CTypeSourceAcoustique type;
        AjouterSource(projet, &type, {1, 1, 1});
        // Here the extra dB(A) row exists for octaves alone: 7 bands give 8 rows, and 2 cases give
        // 2.
        const int J = c.nbCas + (c.analyse == ANALYSE_OCTAVE ? 1 : 0);
        for (int k = 0; k < 2; ++k) {
            auto cellule = std::make_unique<CCelluleAcoustique>();
            cellule->SetCentre(2.0 + k, 1, 1);
            // The starting level of 40 lies below the values in the valid files, which begin at
            // 50.5, so an accepted import cannot be confused with untouched cells.
            cellule->SetNiveaux(std::vector<float>(static_cast<size_t>(J), 40.0f));
            cellule->SetNiveauxTotaux(std::vector<float>(static_cast<size_t>(J), 40.0f));
            ASSERT_EQ(projet.AjouterCelluleAcoustique(std::move(cellule)), 1);
        }
        ASSERT_TRUE(EcrireFichierTest(chemin, c.contenu));
        const SCarte avant = Carte(projet);
        // The count before the import marks where this case's messages begin, because those of
        // earlier refusals are still in the list.
        const size_t messages = m_Harnais.Messages().size();

        TResultatImporterCartographieAcoustique fenetre(projet);
        fenetre.EditFichier->setText(VersQ(chemin));
        fenetre.ButtonOKClick();
        const std::vector<std::string> tous = Textes();
        const std::vector<std::string> textes(tous.begin() + static_cast<long>(messages), tous.end());
        if (c.accepte) {
            EXPECT_EQ(textes, std::vector<std::string>{});
            EXPECT_EQ(projet.GetCelluleAcoustique(0)->GetNiveau(0), 50.5f);
            // This is the last value of the file, at index 2 * J - 1. For octaves J is 8 and the
            // level 50.5 + 15 = 65.5; for two cases it is 53.5. Checking the first and last values
            // shows that rows and cells are not swapped.
            EXPECT_EQ(projet.GetCelluleAcoustique(1)->GetNiveau(J - 1), 50.5f + 2 * J - 1);
        } else {
            EXPECT_EQ(textes, std::vector<std::string>{Texte("MSG_ERR_476")});
            // Several files fail late, such as the one with a value missing at its end. The cells
            // can stay intact only if nothing is stored before the whole file has been accepted.
            EXPECT_EQ(Carte(projet), avant);
            EXPECT_FALSE(projet.GetCartographieImportee());
        }
        // The order matters: the current-project holder was given a raw pointer to the project, so
        // it goes first. The project then goes before the end of the loop body, where the source
        // type, a local whose address was passed to the source, is destroyed.
        m_Courant.reset();
        m_Projet.reset();
    }
}

TEST_F(ImportSaisieAcoustique, CheminVideOuAbsent) {
    Vide(ANALYSE_OCTAVE, 7);
    // Three paths lead to the same message: an empty one, a file that does not exist, and an
    // existing path that is a folder and so cannot be read as a map.
    for (const std::string& chemin : {std::string(), m_Dossier + "/absent.sou", m_Dossier}) {
        SCOPED_TRACE(chemin);
        TResultatImporterCartographieAcoustique fenetre(*m_Projet);
        fenetre.EditFichier->setText(VersQ(chemin));
        fenetre.ButtonOKClick();
        EXPECT_EQ(Textes().back(), Texte("MSG_ERR_477"));
        EXPECT_EQ(fenetre.ModalResult(), mrNone);
    }
    // Three paths and three messages: none of the attempts adds a second message to its own.
    EXPECT_EQ(Textes().size(), 3u);

    // The file chosen in the open dialog goes into the path box; a cancel leaves it.
    TResultatImporterCartographieAcoustique fenetre(*m_Projet);
    // The scripted answers are used in order, one per dialog: the first click receives the path,
    // the second an absent value that stands for Cancel.
    m_Harnais.Script().AjouterFichier(std::string("/tmp/choisi.sou"));
    m_Harnais.Script().AjouterFichier(std::nullopt);
    fenetre.ButtonSelectionnerClick();
    fenetre.ButtonSelectionnerClick();
    EXPECT_EQ(DepuisQ(fenetre.EditFichier->text()), "/tmp/choisi.sou");
    EXPECT_EQ(m_Harnais.Script().DemandesFichier().back().Options.Filtre, Texte("LIB_FichierResultats"));
}

// --- Decay import

TEST_F(ImportSaisieAcoustique, ImportDeDecroissance) {
    const std::string sou = Atelier(CALCUL_DL2);
    CProjet& projet = *m_Projet;
    ASSERT_GT(projet.GetNbZonesDeDecroissance(), 0);
    // The first part needs zones without entered levels; otherwise the overwrite question would
    // appear although no answer is scripted.
    ASSERT_FALSE(projet.GetZoneDeDecroissance(0)->ANiveauxSaisis());

    // No entered level: no question, every zone receives the file's levels.
    {
        // The inner block destroys this window before the zones are changed for the second part.
        TResultatImporterDecroissance fenetre(projet);
        fenetre.EditFichier->setText(VersQ(sou));
        fenetre.ButtonOKClick();
        EXPECT_EQ(Textes(), std::vector<std::string>{});
        EXPECT_EQ(fenetre.ModalResult(), mrOk);
        for (int z = 0; z < projet.GetNbZonesDeDecroissance(); ++z) EXPECT_TRUE(projet.GetZoneDeDecroissance(z)->ANiveauxSaisis());
    }

    // A second zone, whose last cell holds the only entry: the question comes; Cancel imports
    // nothing; OK reads a file written for one zone, which the reader refuses before
    // "MSG_ERR_487", the cells unchanged.
    for (int z = 0; z < projet.GetNbZonesDeDecroissance(); ++z)
        for (int i = 0; i < projet.GetZoneDeDecroissance(z)->GetNbCellules(); ++i)
            projet.GetZoneDeDecroissance(z)->GetCellule(i)->ViderResultats();
    // The copy is made after the cells were emptied, so the new zone starts without levels too and
    // the single entry set below is the one thing that can bring the question.
    auto copie = std::make_unique<CZoneDeDecroissance>(*projet.GetZoneDeDecroissance(0));
    // The plain pointer is taken before the copy is moved into the project, which owns the zone
    // from then on.
    CZoneDeDecroissance* derniere = copie.get();
    ASSERT_EQ(projet.AjouterZoneDeDecroissance(std::move(copie)), 1);
    ASSERT_GT(derniere->GetNbCellules(), 0);
    CCelluleAcoustique* cellule = derniere->GetCellule(derniere->GetNbCellules() - 1);
    // The levels are sized before one is written: eight places, seven bands and dB(A), so index 7
    // is the last. An entry in the last place of the last cell shows that the search for entries
    // covers more than the first zone, cell or band.
    cellule->DimensionnerNiveauxSaisis(8);
    cellule->SetNiveauSaisi(7, 61.0f);
    const auto avant = SaisisZones(projet);
    // Both answers must leave the entered levels as they were, so the second round starts from the
    // same state and meets the same question.
    for (int reponse : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(reponse);
        const size_t messages = m_Harnais.Messages().size();
        m_Harnais.Script().AjouterReponse(reponse);
        TResultatImporterDecroissance fenetre(projet);
        fenetre.EditFichier->setText(VersQ(sou));
        fenetre.ButtonOKClick();
        const auto& tous = m_Harnais.Messages();
        // This check comes before the indexing below, which would read past the end if no message
        // had been shown.
        ASSERT_GT(tous.size(), messages);
        EXPECT_EQ(tous[messages].Texte, Texte("MSG_QUES_038"));
        EXPECT_EQ(tous[messages].Titre, Texte("MSG_AVERTISSEMENT"));
        EXPECT_EQ(tous[messages].Boutons, MB_OKCANCEL);
        if (reponse == IDCANCEL) {
            EXPECT_EQ(tous.size(), messages + 1);
            EXPECT_EQ(fenetre.ModalResult(), mrCancel);
        } else {
            // Three messages are expected in this order: the question, the reader's refusal naming
            // the file, and the window's own failure message. After a failure the result stays
            // mrNone, while Cancel closes with mrCancel.
            ASSERT_EQ(tous.size(), messages + 3);
            EXPECT_EQ(tous[messages + 1].Texte, Texte("MSG_ERR_533", sou));
            EXPECT_EQ(tous[messages + 2].Texte, Texte("MSG_ERR_487"));
            EXPECT_EQ(fenetre.ModalResult(), mrNone);
        }
        EXPECT_EQ(SaisisZones(projet), avant);
    }

    // An empty path.
    TResultatImporterDecroissance fenetre(projet);
    fenetre.ButtonOKClick();
    EXPECT_EQ(m_Harnais.Messages().back().Texte, Texte("MSG_ERR_488"));
}

// --- Manual map

TEST_F(ImportSaisieAcoustique, SaisieDeCartographie) {
    Atelier(CALCUL_PROPAGATION);
    CProjet& projet = *m_Projet;
    // Ten cells are filled below, and an eleventh is needed to show that an unselected one stays
    // empty.
    ASSERT_GE(projet.GetNbCellulesAcoustiques(), 11);
    TResultatSaisieCartographieAcoustique fenetre(projet);
    // The harness must know the window before Saisir can find an edit box in it by name.
    m_Harnais.Piloter(fenetre);
    fenetre.show();
    QTableWidget* cellules = fenetre.CartographieSaisie;
    QTableWidget* bandes = fenetre.TableauTraitement;
    ASSERT_EQ(cellules->rowCount(), projet.GetNbCellulesAcoustiques());
    // Seven bands double from 125 to 8000 Hz and the dB(A) row closes the list. The row number is
    // also the index of the entered level: row 1 is 250 Hz and row 7 is dB(A).
    ASSERT_EQ(bandes->rowCount(), 8);
    EXPECT_EQ(CaseGrille(bandes, 0, 0), "125 " + Texte("LIB_Hz"));
    EXPECT_EQ(CaseGrille(bandes, 6, 0), "8000 " + Texte("LIB_Hz"));
    EXPECT_EQ(CaseGrille(bandes, 7, 0), Texte("LIB_dBA"));
    EXPECT_EQ(DepuisQ(fenetre.LabelTraitement->text()), Texte("LIB_LabelTypeOctaves"));
    EXPECT_EQ(CaseGrille(cellules, 0, 0), "1");
    EXPECT_EQ(CaseGrille(cellules, 0, 1), FloatToStr(projet.GetCelluleAcoustique(0)->GetX()));

    // 250 to 1000 Hz x cells 1 to 10 at 75, typed with a point.
    Choisir(bandes, 1, 3);
    Choisir(cellules, 0, 9);
    // This goes through the harness to exercise the typing itself, where the point becomes a
    // comma; the following values are set directly.
    m_Harnais.Saisir("EditPuissance", "75.5");
    EXPECT_EQ(DepuisQ(fenetre.EditPuissance->text()), "75,5");
    fenetre.EditPuissance->setText("75");
    fenetre.ButtonAppliquerClick();
    int entrees = 0;
    for (int c = 0; c < projet.GetNbCellulesAcoustiques(); ++c)
        for (int b = 0; b < 8; ++b) entrees += projet.GetCelluleAcoustique(c)->GetNiveauSaisi(b) == 75.0f;
    // Three bands times ten cells give 30. The count runs over the whole project, so a level
    // written outside the selection would raise it.
    EXPECT_EQ(entrees, 30);
    EXPECT_EQ(CaseGrille(cellules, 9, 4), "75");
    EXPECT_EQ(CaseGrille(cellules, 10, 4), "");

    // Two bands that differ; then an empty value clears.
    Choisir(bandes, 3, 4);
    EXPECT_EQ(CaseGrille(cellules, 0, 4), "?");
    EXPECT_EQ(CaseGrille(cellules, 10, 4), "");
    Choisir(bandes, 1, 1);
    Choisir(cellules, 0, 0);
    fenetre.EditPuissance->clear();
    fenetre.ButtonAppliquerClick();
    // An empty edit box is not an error: it stores the marker for a level not entered, in the
    // chosen band and cell alone, so the second cell keeps its 75.
    EXPECT_EQ(projet.GetCelluleAcoustique(0)->GetNiveauSaisi(1), CCelluleAcoustique::kNiveauNonSaisi);
    EXPECT_EQ(CaseGrille(cellules, 0, 4), "");
    EXPECT_EQ(CaseGrille(cellules, 1, 4), "75");

    // Not a number: nothing stored.
    fenetre.EditPuissance->setText("7x");
    fenetre.ButtonAppliquerClick();
    EXPECT_EQ(m_Harnais.Messages().back().Texte, Texte("MSG_ERR_489"));
    EXPECT_EQ(projet.GetCelluleAcoustique(0)->GetNiveauSaisi(1), CCelluleAcoustique::kNiveauNonSaisi);

    // A six-decimal band level and a dB(A) level, then saved under the proposed name.
    Choisir(bandes, 0, 0);
    fenetre.EditPuissance->setText("71,123456");
    fenetre.ButtonAppliquerClick();
    Choisir(bandes, 7, 7);
    fenetre.EditPuissance->setText("60");
    fenetre.ButtonAppliquerClick();
    // The proposed name starts with the host's base set in SetUp, followed by the translated
    // suffix and the extension; the dialog receives the file name without its folder.
    const std::string fichier = m_Dossier + "/atelier" + Texte("LIB_ExtensionManuelA") + ".car";
    m_Harnais.Script().AjouterFichier(fichier);
    fenetre.ButtonEnregistrerClick();
    const SOptionsFichier& options = m_Harnais.Script().DemandesFichier().back().Options;
    EXPECT_EQ(options.Nom, fs::path(fichier).filename().string());
    EXPECT_EQ(options.Extension, "car");
    ASSERT_TRUE(fs::exists(fichier));
    const std::string ecrit = LireFichierTest(fichier);
    // The first line gives the number of bands and of cells. The band count is 7 and not 8,
    // because the dB(A) level is not written to the file.
    EXPECT_EQ(ecrit.substr(0, ecrit.find('\n')), "7\t" + std::to_string(projet.GetNbCellulesAcoustiques()));
    // The search stops at the fifth decimal because a float near 71 has steps of about 0.0000076,
    // so the sixth decimal written may differ from the one typed. The line break before it shows
    // that the level opens its line.
    EXPECT_NE(ecrit.find("\n71.12345"), std::string::npos);
    // This sequence belongs to the first cell, whose 250 Hz level was cleared: the marker -9999,
    // then 500 and 1000 Hz at 75, then 2000 Hz not entered. The nine other filled cells have three
    // levels of 75 in a row and do not match.
    EXPECT_NE(ecrit.find("\t-9999.000000\t75.000000\t75.000000\t-9999.000000\t"), std::string::npos);

    // Cancel on the overwrite question writes nothing.
    fenetre.EditPuissance->setText("10");
    fenetre.ButtonAppliquerClick();
    // The file exists since the previous save, so choosing it again brings the question; the
    // script therefore holds a path and an answer.
    m_Harnais.Script().AjouterFichier(fichier);
    m_Harnais.Script().AjouterReponse(IDCANCEL);
    fenetre.ButtonEnregistrerClick();
    EXPECT_EQ(m_Harnais.Messages().back().Texte, Texte("MSG_QUES_028"));
    EXPECT_EQ(LireFichierTest(fichier), ecrit);

    // Loading back: the band levels of the file, the dB(A) level kept.
    for (int b = 0; b < 8; ++b) projet.GetCelluleAcoustique(0)->SetNiveauSaisi(b, 1.0f);
    m_Harnais.Script().AjouterFichier(fichier);
    fenetre.ButtonOuvrirClick();
    EXPECT_EQ(m_Harnais.Script().DemandesFichier().back().Options.Nom, fs::path(fichier).filename().string());
    const CCelluleAcoustique& premiere = *projet.GetCelluleAcoustique(0);
    // Exact equality holds after the trip through text: six decimals round by at most 0.0000005,
    // far less than half a float step at this size, so reading returns the same float.
    EXPECT_EQ(premiere.GetNiveauSaisi(0), 71.123456f);
    EXPECT_EQ(premiere.GetNiveauSaisi(1), CCelluleAcoustique::kNiveauNonSaisi);
    EXPECT_EQ(premiere.GetNiveauSaisi(2), 75.0f);
    EXPECT_EQ(premiere.GetNiveauSaisi(7), 1.0f);
    // The project was changed without the grid, so this text also shows that loading refreshes the
    // grid for the band chosen at that moment.
    EXPECT_EQ(CaseGrille(cellules, 0, 4), "1");   // the dB(A) row is still chosen

    // Another cell count: refused, nothing changed.
    const std::string autre = m_Dossier + "/autre.car";
    // The file is well formed but announces one cell, while the project has at least eleven.
    ASSERT_TRUE(EcrireFichierTest(autre, "7\t1\n1\t2\t3\t4\t5\t6\t7\t\n"));
    m_Harnais.Script().AjouterFichier(autre);
    fenetre.ButtonOuvrirClick();
    EXPECT_EQ(m_Harnais.Messages().back().Texte, Texte("MSG_ERR_490"));
    EXPECT_EQ(premiere.GetNiveauSaisi(0), 71.123456f);
    // A dB(A) column after the seven bands: the first line of a cell is named, nothing changed.
    std::string colonneDeTrop;
    for (size_t debut = 0, fin; (fin = ecrit.find('\n', debut)) != std::string::npos; debut = fin + 1)
        colonneDeTrop += ecrit.substr(debut, fin - debut) + (debut == 0 ? "\n" : "80\t\n");
    ASSERT_TRUE(EcrireFichierTest(autre, colonneDeTrop));
    const float deuxieme = projet.GetCelluleAcoustique(1)->GetNiveauSaisi(0);
    m_Harnais.Script().AjouterFichier(autre);
    fenetre.ButtonOuvrirClick();
    EXPECT_EQ(m_Harnais.Messages().back().Texte, Texte("MSG_ERR_CARTE_SAISIE_LIGNE", 2));
    EXPECT_EQ(premiere.GetNiveauSaisi(0), 71.123456f);
    EXPECT_EQ(projet.GetCelluleAcoustique(1)->GetNiveauSaisi(0), deuxieme);

    // A file that cannot be written is named in a message.
    const std::string impossible = m_Dossier + "/absent/carte.car";
    m_Harnais.Script().AjouterFichier(impossible);
    fenetre.ButtonEnregistrerClick();
    EXPECT_EQ(m_Harnais.Messages().back().Texte, Texte("MSG_ERR_CARTE_SAISIE_ECRITURE", impossible));

    // The first selection is chosen again so that the captured picture shows filled cells.
    Choisir(bandes, 1, 3);
    Choisir(cellules, 0, 9);
    EXPECT_FALSE(CHarnaisFenetre::Capturer(fenetre, "saisie_cartographie_acoustique").empty());
    fenetre.close();
}

TEST_F(ImportSaisieAcoustique, SaisieDeCartographieSansCellule) {
    CProjet& projet = Vide(ANALYSE_CAS, 3);
    TResultatSaisieCartographieAcoustique fenetre(projet);
    fenetre.show();
    EXPECT_EQ(fenetre.CartographieSaisie->rowCount(), 0);
    // An analysis by case has one row per case, labelled with its number counted from 1, and no
    // dB(A) row.
    ASSERT_EQ(fenetre.TableauTraitement->rowCount(), 3);
    EXPECT_EQ(CaseGrille(fenetre.TableauTraitement, 2, 0), "3");
    EXPECT_EQ(DepuisQ(fenetre.LabelTraitement->text()), Texte("LIB_LabelTypeCas"));
    fenetre.EditPuissance->setText("70");
    // Without cells or a selection, applying a level changes nothing and shows no message; the
    // empty list checked below covers this click and the save.
    fenetre.ButtonAppliquerClick();
    const std::string fichier = m_Dossier + "/vide.car";
    m_Harnais.Script().AjouterFichier(fichier);
    fenetre.ButtonEnregistrerClick();
    EXPECT_EQ(Textes(), std::vector<std::string>{});
    // With no cell the file consists of its counts line alone: three cases and zero cells.
    EXPECT_EQ(LireFichierTest(fichier), "3\t0\n");
    fenetre.close();
}

// --- Manual decay entry

class SaisieDecroissance : public ImportSaisieAcoustique {
protected:
    // An octave project with a zone whose x+ direction is 10 m long and a zone with y- alone.
    CProjet& Zones() {
        CProjet& projet = Vide(ANALYSE_OCTAVE, 7);
        projet.SetTypeCalculAcoustique(CALCUL_DL2);
        auto zone = std::make_unique<CZoneDeDecroissance>();
        zone->SetPosition(0, 0, 1);
        // The first flag is x+ and the fourth y-, so this zone has one direction.
        zone->SetDirections(true, false, false, false);
        // The length limits the cells: of the distances 3, 4, 6, 8, 12, 16 and 24 m, 10 m keeps
        // the first four, while the 24 m of the second zone keeps the seven.
        zone->SetLongueurs(10, 10, 10, 10);
        // The cells are generated once the position, directions and lengths are known, since they
        // depend on them.
        zone->GenererCellules();
        EXPECT_EQ(projet.AjouterZoneDeDecroissance(std::move(zone)), 1);
        zone = std::make_unique<CZoneDeDecroissance>();
        zone->SetPosition(0, 30, 1);
        zone->SetDirections(false, false, false, true);
        zone->SetLongueurs(24, 24, 24, 24);
        zone->GenererCellules();
        EXPECT_EQ(projet.AjouterZoneDeDecroissance(std::move(zone)), 1);
        return projet;
    }
    static void Taper(QTableWidget* ligne, int colonne, const char* texte) {
        // A column may have no item yet; the one created here belongs to the table once set. The
        // text is written without opening an editor, unlike the Tab test further down.
        if (!ligne->item(0, colonne)) ligne->setItem(0, colonne, new QTableWidgetItem);
        ligne->item(0, colonne)->setText(QString::fromUtf8(texte));
    }
    static std::vector<std::string> Visibles(const TResultatSaisieDecroissance& f) {
        std::vector<std::string> noms;
        // The labels are listed by distance, so the names returned can be compared in order.
        // isVisibleTo asks whether a label would show with its window, and so does not depend on
        // the window being on screen.
        for (QLabel* l : {f.Label3m, f.Label4m, f.Label6m, f.Label8m, f.Label12m, f.Label16m, f.Label24m})
            if (l->isVisibleTo(&const_cast<TResultatSaisieDecroissance&>(f))) noms.push_back(DepuisQ(l->objectName()));
        return noms;
    }
};

TEST_F(SaisieDecroissance, ColonnesValeursEtIndices) {
    CProjet& projet = Zones();
    const CZoneDeDecroissance& zone = *projet.GetZoneDeDecroissance(0);
    ASSERT_EQ(zone.GetNbCellules(DIRECTION_X_PLUS), 4);
    TResultatSaisieDecroissance fenetre(projet);
    fenetre.show();
    EXPECT_EQ(fenetre.ComboSource->count(), 2);
    EXPECT_FALSE(fenetre.ComboDirection->isEditable());
    EXPECT_FALSE(fenetre.ComboCas->isEditable());
    // The list leaves out 125 and 8000 Hz: five bands from 250 to 4000 Hz, then dB(A). An item's
    // position is therefore not the level's index: item 0 is level 1, and item 5 is level 7.
    ASSERT_EQ(fenetre.ComboCas->count(), 6);
    EXPECT_EQ(DepuisQ(fenetre.ComboCas->itemText(0)), "250 " + Texte("LIB_Hz"));
    EXPECT_EQ(DepuisQ(fenetre.ComboCas->itemText(4)), "4000 " + Texte("LIB_Hz"));
    EXPECT_EQ(DepuisQ(fenetre.ComboCas->itemText(5)), Texte("LIB_dBA"));
    EXPECT_EQ(DepuisQ(fenetre.ComboDirection->currentText()), "x+");
    EXPECT_EQ(fenetre.LineValeur1->columnCount(), 4);
    EXPECT_EQ(Visibles(fenetre), (std::vector<std::string>{"Label3m", "Label4m", "Label6m", "Label8m"}));

    // 80, 78 and an empty column on the first band item (index 1).
    Taper(fenetre.LineValeur1, 0, "80");
    Taper(fenetre.LineValeur1, 1, "78");
    // The third column is left untouched and must be stored as not entered, without shifting this
    // fourth value into its place.
    Taper(fenetre.LineValeur1, 3, "77.26");
    fenetre.ButtonAppliquerClick();
    EXPECT_EQ(zone.GetCellule(DIRECTION_X_PLUS, 0)->GetNiveauSaisi(1), 80.0f);
    EXPECT_EQ(zone.GetCellule(DIRECTION_X_PLUS, 1)->GetNiveauSaisi(1), 78.0f);
    EXPECT_EQ(zone.GetCellule(DIRECTION_X_PLUS, 2)->GetNiveauSaisi(1), CCelluleAcoustique::kNiveauNonSaisi);
    EXPECT_EQ(zone.GetCellule(DIRECTION_X_PLUS, 3)->GetNiveauSaisi(1), 77.26f);

    // The last item is the dB(A) level, index 7; the band comes back with one decimal.
    fenetre.ComboCas->setCurrentIndex(5);
    // The handler is called directly after the index is set, so the test does not depend on which
    // signal of the list the window listens to.
    fenetre.ComboCasChange();
    EXPECT_EQ(fenetre.IndiceNiveau(), 7);
    EXPECT_EQ(CaseGrille(fenetre.LineValeur1, 0, 0), "");
    Taper(fenetre.LineValeur1, 0, "65");
    fenetre.ButtonAppliquerClick();
    EXPECT_EQ(zone.GetCellule(DIRECTION_X_PLUS, 0)->GetNiveauSaisi(7), 65.0f);
    fenetre.ComboCas->setCurrentIndex(0);
    fenetre.ComboCasChange();
    EXPECT_EQ(fenetre.IndiceNiveau(), 1);
    EXPECT_EQ(CaseGrille(fenetre.LineValeur1, 0, 0), "80,0");
    // Rounding concerns the display: 77.26 was stored in full above and comes back as 77,3.
    EXPECT_EQ(CaseGrille(fenetre.LineValeur1, 0, 3), "77,3");

    // One bad column stores nothing.
    Taper(fenetre.LineValeur1, 0, "90");
    Taper(fenetre.LineValeur1, 2, "abc");
    fenetre.ButtonAppliquerClick();
    EXPECT_EQ(m_Harnais.Messages().back().Texte, Texte("MSG_ERR_495"));
    EXPECT_EQ(zone.GetCellule(DIRECTION_X_PLUS, 0)->GetNiveauSaisi(1), 80.0f);

    // The second zone lists y- alone.
    fenetre.ComboSource->setCurrentIndex(1);
    fenetre.ComboSourceChange();
    ASSERT_EQ(fenetre.ComboDirection->count(), 1);
    EXPECT_EQ(DepuisQ(fenetre.ComboDirection->itemText(0)), "y-");
    // A length of 24 m reaches the last distance, so the seven columns and their seven labels
    // appear.
    EXPECT_EQ(fenetre.LineValeur1->columnCount(), 7);
    EXPECT_EQ(Visibles(fenetre).size(), 7u);
    fenetre.close();
}

// Levels typed along the row with Tab land in their columns and are stored by "Appliquer"; the
// distances over the row are labels, the grid has no fixed cell.
TEST_F(SaisieDecroissance, UneLigneTapeeAvecTabRemplitSesColonnes_Lisible) {
    CProjet& projet = Zones();
    const CZoneDeDecroissance& zone = *projet.GetZoneDeDecroissance(0);
    TResultatSaisieDecroissance fenetre(projet);
    fenetre.show();
    QTableWidget* ligne = fenetre.LineValeur1;
    EXPECT_EQ(LignesFixes(*ligne), 0);
    EXPECT_EQ(ColonnesFixes(*ligne), 0);
    EXPECT_FALSE(ligne->horizontalHeader()->isVisible());
    EXPECT_FALSE(ligne->verticalHeader()->isVisible());
    // Typing starts from the current cell, so it is placed on the first column; each Tab must then
    // move one column to the right.
    ligne->setCurrentCell(0, 0);
    CHarnaisFenetre::TaperAvecTab(*ligne, {"80", "78", "76", "74"});
    fenetre.ButtonAppliquerClick();
    EXPECT_EQ(m_Harnais.Montres(), std::vector<std::string>{});
    // The list opens on 250 Hz, which is level 1. The expected levels fall by 2 per column: 80,
    // 78, 76 and 74.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(zone.GetCellule(DIRECTION_X_PLUS, i)->GetNiveauSaisi(1), 80.0f - 2 * i) << i;
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(fenetre), std::vector<std::string>{});
    fenetre.close();
}

// A project without decay zone opens with empty lists, and nothing can be applied.
TEST_F(SaisieDecroissance, SansZone) {
    CProjet& projet = Vide(ANALYSE_CAS, 4);
    TResultatSaisieDecroissance fenetre(projet);
    fenetre.show();
    EXPECT_EQ(fenetre.ComboSource->count(), 0);
    EXPECT_EQ(fenetre.ComboDirection->count(), 0);
    // Four cases give four items: the dB(A) item exists for octaves alone.
    EXPECT_EQ(fenetre.ComboCas->count(), 4);
    EXPECT_EQ(fenetre.LineValeur1->columnCount(), 0);
    // The button is disabled, so applying without a zone is prevented beforehand and needs no
    // message.
    EXPECT_FALSE(fenetre.ButtonAppliquer->isEnabled());
    fenetre.close();
}

TEST_F(SaisieDecroissance, FenetreSurLAtelier) {
    Atelier(CALCUL_DL2);
    TResultatSaisieDecroissance fenetre(*m_Projet);
    fenetre.show();
    EXPECT_GT(fenetre.LineValeur1->columnCount(), 0);
    // The window opens on the first zone, whose label must already be in the box without a choice
    // in the list.
    EXPECT_EQ(DepuisQ(fenetre.EditLabel->text()), m_Projet->GetZoneDeDecroissance(0)->GetLibelle());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(fenetre, "saisie_decroissance").empty());
    fenetre.close();
}

}  // namespace
