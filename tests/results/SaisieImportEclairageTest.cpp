// The import of lighting result files and the window that enters lighting maps by hand: the
// component guessed from a path, the checks and the combinations, the daylight factors after a
// sky import; the entry grid's cells, what storing keeps and refuses, the ".car" files.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculation/ResultatsEclairage.h"
#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/eclairage/TResultatImporterCartographieEclairage.h"
#include "results/eclairage/TResultatSaisieCartographieEclairage.h"
#include "support/DialogueEssai.h"
#include "support/FichiersTest.h"

namespace fs = std::filesystem;

namespace {

// Every layer of every grid of the model, computed and entered, in a fixed order.
std::vector<std::vector<float>> CouchesEclair(const CProjet& projet) {
    std::vector<std::vector<float>> couches;
    auto ajouter = [&couches](const CNiveauxEclairage* g) {
        couches.push_back(g ? g->GetCouche() : std::vector<float>{});
        couches.push_back(g ? g->GetCoucheSaisie() : std::vector<float>{});
    };
    for (int i = 0; i < projet.GetNbCellulesEclairage(); ++i) {
        const CCelluleEclairage* c = projet.GetCelluleEclairage(i);
        ajouter(c->GetNiveauxEclairage());
        for (int k = 0; k < kNbResultatsNaturels; ++k) ajouter(c->GetNiveauxEclairageNaturel(k));
    }
    const CBatiment* batiment = projet.GetBatiment();
    for (int i = 0; batiment && i < batiment->GetNbPlansDuLocal(); ++i) {
        const CPlan* plan = batiment->GetPlanDuLocal(i);
        for (int face = 0; face < 2; ++face) {
            ajouter(plan->GetNiveauxEclairage(face));
            for (int k = 0; k < 3; ++k) ajouter(plan->GetNiveauxEclairageNaturel(k, face));
        }
    }
    return couches;
}

void EcrireEclair(const std::string& chemin, const std::string& texte) { std::ofstream(chemin) << texte; }

class EclairageImportSaisieEssai : public DialogueSurHoteTest {
protected:
    EclairageImportSaisieEssai() {
        m_Dossier = m_Harnais.Racine() + "/projets";
        fs::create_directories(m_Dossier);
        m_Hote.Base = m_Dossier + "/etude";
    }
    // A project with one horizontal work plane of nx x ny and no building: the files hold the work
    // plane's cells and nothing else.
    CProjet& OuvrirPlan(TypeEclairage type, int nx, int ny) {
        return Ouvrir(ProjetEssai(DOMAINE_ECLAIRAGE).Eclairage(type).CelluleEclairage(
            {0, 0, 0.85}, {4, 0, 0.85}, {0, 3, 0.85}, nx, ny));
    }
    // A 10 x 5 x 4 room whose planes carry a 2 x 3 material, and a work plane of 4 x 3.
    CProjet& OuvrirPiece(TypeEclairage type) {
        return Ouvrir(ProjetEssai(DOMAINE_ECLAIRAGE)
                          .Eclairage(type)
                          .Boite()
                          .MateriauEclairage("peinture")
                          .PlansDuLocalEclaires(1)
                          .CelluleEclairage());
    }
    CCelluleEclairage* Plan() const { return m_Projet->GetCelluleEclairage(0); }
    static std::unique_ptr<CNiveauxEclairage> Grille(std::vector<float> valeurs, int nx) {
        auto grille = std::make_unique<CNiveauxEclairage>(nx, static_cast<int>(valeurs.size()) / nx);
        for (size_t i = 0; i < valeurs.size(); ++i)
            grille->SetEclairement(static_cast<int>(i) / grille->GetNbY(), static_cast<int>(i) % grille->GetNbY(), valeurs[i]);
        return grille;
    }
    // Runs OK on the window with that file, operation and component (-1: none ticked).
    void Importer(TResultatImporterCartographieEclairage& fenetre, const std::string& chemin, QRadioButton* operation,
                  int composante = -1) {
        fenetre.EditFichier->setText(VersQ(chemin));
        operation->setChecked(true);
        if (composante >= 0)
            (composante == 0   ? fenetre.RadioButtonResultatsCiel
             : composante == 1 ? fenetre.RadioButtonResultatsSoleilDirect
                               : fenetre.RadioButtonResultatsSoleilIndirect)
                ->setChecked(true);
        fenetre.ButtonOKClick();
    }
    std::string m_Dossier;
};

TEST(ImporterCartographieEclairage, ComposanteDevineeDuCheminEntier) {
    struct Cas {
        const char* nom;
        const char* chemin;
        int composante;
    };
    const Cas cas[] = {
        {"soleil indirect avant direct", "/r/etude_EclairSoleil_ind.dat", 2},
        {"dossier du ciel", "/r/EclairCiel/etude_EclairSoleil.dat", 0},
        {"casse ignoree", "/r/ETUDE_ECLAIRSOLEIL.DAT", 1},
        {"aucun nom", "/r/etude_Eclairmt.dat", -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(TResultatImporterCartographieEclairage::DevinerComposante(c.chemin), c.composante);
    }
}

// The open dialog's choice checks the component guessed; an artificial project hides the group
// and the form is shorter.
TEST_F(EclairageImportSaisieEssai, ImportSelectionEtFormulaireSelonLEclairage_Lisible) {
    OuvrirPlan(ECLAIRAGE_NATUREL, 2, 1);
    TResultatImporterCartographieEclairage naturel(m_Hote);
    naturel.show();
    QApplication::processEvents();
    Script().AjouterFichier(m_Dossier + "/etude_EclairSoleil_ind.dat");
    naturel.ButtonSelectionnerClick();
    EXPECT_TRUE(naturel.RadioButtonResultatsSoleilIndirect->isChecked());
    EXPECT_FALSE(naturel.RadioButtonResultatsSoleilDirect->isChecked());
    EXPECT_EQ(DepuisQ(naturel.EditFichier->text()), m_Dossier + "/etude_EclairSoleil_ind.dat");
    ASSERT_FALSE(Script().DemandesFichier().empty());
    EXPECT_EQ(Script().DemandesFichier().back().Options.Dossier, m_Dossier);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(naturel).empty());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(naturel), Noms{});

    OuvrirPlan(ECLAIRAGE_ARTIFICIEL, 2, 1);
    TResultatImporterCartographieEclairage artificiel(m_Hote);
    artificiel.show();
    QApplication::processEvents();
    EXPECT_FALSE(artificiel.GroupBoxTypeResultats->isVisibleTo(&artificiel));
    EXPECT_LT(artificiel.height(), naturel.height());
    EXPECT_TRUE(artificiel.RadioButtonRemplacerEclair->isChecked());
}

// The refusals, in their order; a file of the wrong size leaves every grid as it was.
TEST_F(EclairageImportSaisieEssai, ImportRefusesSansChangement) {
    CProjet& projet = OuvrirPlan(ECLAIRAGE_NATUREL, 2, 1);
    Plan()->SetNiveauxEclairageNaturel(RESULTAT_CIEL, Grille({100, 200}, 2));
    const auto avant = CouchesEclair(projet);
    const std::string court = m_Dossier + "/court.dat";
    EcrireEclair(court, "1\n");
    TResultatImporterCartographieEclairage fenetre(m_Hote);
    fenetre.show();
    QApplication::processEvents();
    struct Cas {
        const char* nom;
        std::string chemin;
        int composante;
        const char* cle;
    };
    const Cas cas[] = {
        {"aucune composante", court, -1, "MSG_ERR_486"},
        {"nom blanc", "   ", 0, "MSG_ERR_484"},
        {"fichier absent", m_Dossier + "/absent.dat", 0, "MSG_ERR_485"},
        {"une valeur de moins", court, 0, "MSG_ERR_483"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Importer(fenetre, c.chemin, fenetre.RadioButtonAjouterEclair, c.composante);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte(c.cle)});
        EXPECT_EQ(fenetre.ModalResult(), mrNone);
        EXPECT_EQ(CouchesEclair(projet), avant);
    }
    EXPECT_FALSE(projet.GetCartographieImportee());
    EXPECT_EQ(projet.GetNatureCartographie(), CARTO_CALCULEE);
}

// Relative difference: 0 where the current value is 0, -9999 where the file has -9999; a map
// subtracted from itself gives zeros that count as results.
TEST_F(EclairageImportSaisieEssai, ImportCombinaisons) {
    CProjet& projet = OuvrirPlan(ECLAIRAGE_ARTIFICIEL, 3, 1);
    Plan()->SetNiveauxEclairage(Grille({0, 50, 80}, 3));
    const std::string chemin = m_Dossier + "/etude_Eclairmt.dat";
    EcrireEclair(chemin, "100 -9999 40\n");
    TResultatImporterCartographieEclairage fenetre(m_Hote);
    Importer(fenetre, chemin, fenetre.RadioButtonEcartRelatifEclair);
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(fenetre.ModalResult(), mrOk);
    EXPECT_EQ(Plan()->GetNiveauxEclairage()->GetCouche(), (std::vector<float>{0, -9999, 50}));
    EXPECT_EQ(projet.GetNatureCartographie(), CARTO_DIFFERENCE_RELATIVE);
    EXPECT_TRUE(projet.GetCartographieImportee());
    EXPECT_FALSE(EstEclairementValide(-9999));

    Plan()->SetNiveauxEclairage(Grille({10, 20, 30}, 3));
    EcrireEclair(chemin, "10 20 30");
    Importer(fenetre, chemin, fenetre.RadioButtonSoustraireEclair);
    EXPECT_EQ(Plan()->GetNiveauxEclairage()->GetCouche(), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(projet.GetNatureCartographie(), CARTO_DIFFERENCE);
    EXPECT_TRUE(EstEclairementValide(0));
}

// A combination no float holds stored an infinity (a relative difference to a tiny level); every
// such import is refused as a bad file is, and changes nothing.
TEST_F(EclairageImportSaisieEssai, ImportHorsDesFlottantsRefuseSansChangement) {
    CProjet& projet = OuvrirPlan(ECLAIRAGE_ARTIFICIEL, 2, 1);
    const std::string chemin = m_Dossier + "/etude_Eclairmt.dat";
    TResultatImporterCartographieEclairage fenetre(m_Hote);
    struct Cas {
        const char* nom;
        const char* courant;
        QRadioButton* operation;
        const char* importe;
    };
    const Cas cas[] = {
        {"ecart relatif a un niveau infime", "1e-30 1e-30", fenetre.RadioButtonEcartRelatifEclair, "3e38 3e38"},
        {"somme", "3e38 1", fenetre.RadioButtonAjouterEclair, "3e38 1"},
        {"difference", "3e38 1", fenetre.RadioButtonSoustraireEclair, "-3e38 1"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EcrireEclair(chemin, c.courant);
        Importer(fenetre, chemin, fenetre.RadioButtonRemplacerEclair);
        ASSERT_TRUE(Montres().empty());
        const auto avant = CouchesEclair(projet);
        EcrireEclair(chemin, c.importe);
        Importer(fenetre, chemin, c.operation);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_483")});
        EXPECT_EQ(fenetre.ModalResult(), mrNone);
        EXPECT_EQ(CouchesEclair(projet), avant);
        EXPECT_EQ(projet.GetNatureCartographie(), CARTO_IMPORTEE);
    }
}

// A sky import recomputes the daylight factors, a sun import leaves them. Without an exterior
// illuminance the sky is still imported and marked so, and the stale factors are told.
TEST_F(EclairageImportSaisieEssai, ImportDuCielEtFacteurDeLumiereDuJour) {
    CProjet& projet = OuvrirPlan(ECLAIRAGE_NATUREL, 2, 1);
    projet.SetEclairementExterieurCiel(10000);
    const std::string ciel = m_Dossier + "/etude_EclairCiel.dat";
    EcrireEclair(ciel, "250 500");
    TResultatImporterCartographieEclairage fenetre(m_Hote);
    Importer(fenetre, ciel, fenetre.RadioButtonRemplacerEclair, 0);
    const CNiveauxEclairage* facteur = Plan()->GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR);
    ASSERT_NE(facteur, nullptr);
    EXPECT_EQ(facteur->GetCouche(), (std::vector<float>{2.5, 5}));

    const std::string soleil = m_Dossier + "/etude_EclairSoleil.dat";
    EcrireEclair(soleil, "1000 1000");
    Importer(fenetre, soleil, fenetre.RadioButtonRemplacerEclair, 1);
    EXPECT_EQ(facteur->GetCouche(), (std::vector<float>{2.5, 5}));
    EXPECT_EQ(Plan()->GetNiveauxEclairageNaturel(RESULTAT_SOLEIL_DIRECT)->GetCouche(), (std::vector<float>{1000, 1000}));
    EXPECT_TRUE(Montres().empty());

    projet.SetEclairementExterieurCiel(0);
    projet.SetCartographieImportee(false);
    Importer(fenetre, ciel, fenetre.RadioButtonAjouterEclair, 0);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_587")});
    EXPECT_EQ(Plan()->GetNiveauxEclairageNaturel(RESULTAT_CIEL)->GetCouche(), (std::vector<float>{500, 1000}));
    EXPECT_TRUE(projet.GetCartographieImportee());
    EXPECT_EQ(facteur->GetCouche(), (std::vector<float>{2.5, 5}));
}

// --- Manual entry

class EclairageSaisieEssai : public EclairageImportSaisieEssai {
protected:
    // The entry window shown on the entity's face.
    std::unique_ptr<TResultatSaisieCartographieEclairage> Montrer(CEntite* entite, int face = 0) {
        auto fenetre = std::make_unique<TResultatSaisieCartographieEclairage>(m_Hote);
        fenetre->Entite = entite;
        fenetre->Face = face;
        fenetre->show();
        QApplication::processEvents();
        return fenetre;
    }
    static std::string Cellule(const TResultatSaisieCartographieEclairage& f, int ligne, int colonne) {
        const QTableWidgetItem* item = f.TableauDesIntensites->item(ligne, colonne);
        return item ? DepuisQ(item->text()) : "?";
    }
    static void Ecrire(TResultatSaisieCartographieEclairage& f, int ligne, int colonne, const char* texte) {
        f.TableauDesIntensites->item(ligne, colonne)->setText(QString::fromUtf8(texte));
    }
};

// A 4 x 3 work plane: 5 columns and 4 rows, column 1 row 1 is cell (0, 2), column 4 row 3 is
// (3, 0). A work plane without a grid gets an empty one of its size. Storing: empty is no level,
// 0 a real zero; 12.5 typed with a decimal comma comes back as 12,5.
TEST_F(EclairageSaisieEssai, GrilleDuPlanDeTravailEtStockage_Lisible) {
    DefinirSeparateurDecimal(',');
    OuvrirPlan(ECLAIRAGE_ARTIFICIEL, 4, 3);
    auto fenetre = Montrer(Plan());
    ASSERT_NE(Plan()->GetNiveauxEclairage(), nullptr);
    EXPECT_EQ(fenetre->Niveaux, Plan()->GetNiveauxEclairage());
    EXPECT_EQ(fenetre->TableauDesIntensites->columnCount(), 5);
    EXPECT_EQ(fenetre->TableauDesIntensites->rowCount(), 4);
    EXPECT_EQ(Cellule(*fenetre, 0, 4), "4");
    EXPECT_EQ(Cellule(*fenetre, 3, 0), "3");
    EXPECT_EQ(Cellule(*fenetre, 1, 1), "");
    fenetre->Niveaux->SetEclairementSaisi(0, 2, 11);
    fenetre->Niveaux->SetEclairementSaisi(3, 0, 22);
    fenetre->Niveaux->SetEclairementSaisi(1, 1, 0.1f);
    fenetre->RemplirTableau();
    EXPECT_EQ(Cellule(*fenetre, 1, 1), "11");
    EXPECT_EQ(Cellule(*fenetre, 3, 4), "22");
    EXPECT_EQ(Cellule(*fenetre, 2, 2), FloatToStr(static_cast<double>(0.1f)));
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(*fenetre), Noms{});
    EXPECT_FALSE(fenetre->RadioGroupTypeResultatSaisie->isVisibleTo(fenetre.get()));

    Ecrire(*fenetre, 1, 1, "");
    Ecrire(*fenetre, 3, 4, "0");
    // 12.5 typed key by key in the cell's editor of column 2, row 3.
    QTableWidget* grille = fenetre->TableauDesIntensites;
    grille->setCurrentCell(3, 2);
    grille->editItem(grille->item(3, 2));
    QLineEdit* editeur = TFormHalvane::EditeurReelOuvert(grille);
    ASSERT_NE(editeur, nullptr);
    editeur->selectAll();
    for (const QChar c : QStringLiteral("12.5")) {
        QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(editeur, &appui);
    }
    EXPECT_EQ(DepuisQ(editeur->text()), "12,5");
    fenetre->ButtonFermer->click();
    EXPECT_FALSE(fenetre->isVisible());
    const CNiveauxEclairage& n = *Plan()->GetNiveauxEclairage();
    EXPECT_EQ(n.GetEclairementSaisi(0, 2), ECLAIREMENT_NON_DEFINI);
    EXPECT_EQ(n.GetEclairementSaisi(3, 0), 0);
    EXPECT_EQ(n.GetEclairementSaisi(1, 0), 12.5);
    fenetre->RemplirTableau();
    EXPECT_EQ(Cellule(*fenetre, 3, 2), "12,5");
    DefinirSeparateurDecimal('.');
    EXPECT_FALSE(CHarnaisFenetre::Capturer(*fenetre, "ResultatSaisieCartographieEclairage").empty());
}

// A row typed with Tab fills that row of the plane and goes on at the start of the next: the
// number cells, which Tab reached and where the digits were lost, are the grid's headers, still
// in view once the grid is scrolled to its far corner.
TEST_F(EclairageSaisieEssai, UneLigneTapeeAvecTabRemplitSaLigne_Lisible) {
    OuvrirPlan(ECLAIRAGE_ARTIFICIEL, 40, 20);
    auto fenetre = Montrer(Plan());
    QTableWidget* grille = fenetre->TableauDesIntensites;
    ASSERT_EQ(grille->currentRow(), 1);
    ASSERT_EQ(grille->currentColumn(), 1);
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(*fenetre), Noms{});
    std::vector<std::string> textes;
    for (int x = 0; x < 40; ++x) textes.push_back(std::to_string(101 + x));
    textes.push_back("7");
    CHarnaisFenetre::TaperAvecTab(*grille, textes);
    EXPECT_EQ(grille->currentRow(), 2);
    EXPECT_EQ(grille->currentColumn(), 2);

    grille->scrollToItem(grille->item(20, 40));
    const QHeaderView* gauche = grille->verticalHeader();
    const QHeaderView* haut = grille->horizontalHeader();
    EXPECT_TRUE(gauche->isVisible());
    EXPECT_TRUE(haut->isVisible());
    // The far corner's numbers are shown in the headers, beside the cell in view.
    const int y = gauche->sectionViewportPosition(20);
    const int x = haut->sectionViewportPosition(40);
    EXPECT_GT(x, 0);
    EXPECT_TRUE(y >= 0 && y + gauche->sectionSize(20) <= gauche->height()) << y;
    EXPECT_TRUE(x + haut->sectionSize(40) <= haut->width()) << x;
    EXPECT_EQ(grille->model()->headerData(20, Qt::Vertical).toString(), QStringLiteral("20"));
    EXPECT_EQ(grille->model()->headerData(40, Qt::Horizontal).toString(), QStringLiteral("40"));

    fenetre->ButtonFermer->click();
    const CNiveauxEclairage& n = *Plan()->GetNiveauxEclairage();
    for (int x = 0; x < 40; ++x) EXPECT_EQ(n.GetEclairementSaisi(x, 19), 101 + x) << x;
    EXPECT_EQ(n.GetEclairementSaisi(0, 18), 7);
    EXPECT_EQ(n.GetEclairementSaisi(0, 17), ECLAIREMENT_NON_DEFINI);
}

// A negative level is refused when the cell is left and when "Fermer" stores the grid; a text
// that is no number is refused when the component changes, which stays the one shown.
TEST_F(EclairageSaisieEssai, RefusDesCellules) {
    CProjet& projet = OuvrirPlan(ECLAIRAGE_NATUREL, 2, 2);
    auto fenetre = Montrer(Plan());
    EXPECT_TRUE(fenetre->RadioGroupTypeResultatSaisie->isVisibleTo(fenetre.get()));
    EXPECT_EQ(fenetre->RadioGroupTypeResultatSaisie->ItemIndex(), 0);
    QTableWidget* grille = fenetre->TableauDesIntensites;
    grille->setCurrentCell(1, 1);
    Ecrire(*fenetre, 1, 1, "-3");
    grille->setCurrentCell(2, 2);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_492")});
    EXPECT_EQ(grille->currentRow(), 1);
    EXPECT_EQ(grille->currentColumn(), 1);

    const auto avant = CouchesEclair(projet);
    fenetre->ButtonFermer->click();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_492")});
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_EQ(CouchesEclair(projet), avant);

    Ecrire(*fenetre, 1, 1, "abc");
    fenetre->RadioGroupTypeResultatSaisie->Item(2)->click();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_491")});
    EXPECT_EQ(fenetre->RadioGroupTypeResultatSaisie->ItemIndex(), 0);
    EXPECT_EQ(fenetre->TypeResultat, 0);
    EXPECT_EQ(Cellule(*fenetre, 1, 1), "abc");
    EXPECT_EQ(CouchesEclair(projet), avant);

    Ecrire(*fenetre, 1, 1, "7");
    fenetre->RadioGroupTypeResultatSaisie->Item(2)->click();
    EXPECT_EQ(fenetre->TypeResultat, 2);
    EXPECT_EQ(Plan()->GetNiveauxEclairageNaturel(RESULTAT_CIEL)->GetEclairementSaisi(0, 1), 7);
    EXPECT_NE(Plan()->GetNiveauxEclairageNaturel(RESULTAT_SOLEIL_INDIRECT), nullptr);
    EXPECT_EQ(fenetre->NomPropose(), m_Hote.Base + Texte("LIB_ExtensionManuelE") + "_EclairSoleil_ind");
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(*fenetre).empty());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(*fenetre, "ResultatSaisieCartographieEclairageNaturel").empty());
}

// The entered maps of the whole project saved, wiped and read back unchanged; the name proposed
// when its file exists; a file of another count refused with every layer as it was.
TEST_F(EclairageSaisieEssai, EnregistrerPuisOuvrir) {
    for (const TypeEclairage type : {ECLAIRAGE_ARTIFICIEL, ECLAIRAGE_NATUREL}) {
        SCOPED_TRACE(int(type));
        CProjet& projet = OuvrirPiece(type);
        CPlan* sol = projet.GetBatiment()->GetPlanDuLocal(4);
        auto fenetre = Montrer(sol);
        ASSERT_NE(fenetre->Niveaux, nullptr);
        EXPECT_EQ(fenetre->TableauDesIntensites->columnCount(), 3);
        EXPECT_EQ(fenetre->TableauDesIntensites->rowCount(), 4);
        // An entered 0 is a level like any other: it comes back.
        Ecrire(*fenetre, 1, 1, "10");
        Ecrire(*fenetre, 3, 2, "20");
        Ecrire(*fenetre, 2, 1, "0");
        const std::string chemin = fenetre->NomPropose() + ".car";
        Script().AjouterFichier(chemin);
        fenetre->ButtonEnregistrerClick();
        ASSERT_TRUE(fs::exists(chemin));
        const std::vector<float> sol0 = fenetre->Niveaux->GetCoucheSaisie();
        EXPECT_EQ(sol0, (std::vector<float>{-9999, 0, 10, 20, -9999, -9999}));

        fenetre->Niveaux->SetEclairementSaisi(0, 2, 99);
        Script().AjouterFichier(chemin);
        fenetre->ButtonOuvrirClick();
        EXPECT_EQ(fenetre->Niveaux->GetCoucheSaisie(), sol0);
        EXPECT_EQ(Cellule(*fenetre, 1, 1), "10");
        EXPECT_EQ(Script().DemandesFichier().back().Options.Nom, chemin);
        // Every other grid came back without levels, as it was written: the grids the file
        // gave to faces that had none hold them in their entered layer, their computed one 0.
        const auto saisies = CouchesEclair(projet);
        for (size_t i = 0; i < saisies.size(); ++i)
            for (float v : saisies[i])
                if (i % 2 == 0 ? v != 0 : v != -9999 && v != 0 && v != 10 && v != 20)
                    ADD_FAILURE() << "layer " << i << ": " << v;

        const std::string texte = LireFichierTest(chemin);
        for (const std::string& faux : {texte + " 1", texte.substr(0, texte.rfind("-9999"))}) {
            EcrireEclair(m_Dossier + "/faux.car", faux);
            Script().AjouterFichier(m_Dossier + "/faux.car");
            fenetre->ButtonOuvrirClick();
            EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_494")});
            EXPECT_EQ(CouchesEclair(projet), saisies);
        }
        // A file that cannot be written says so.
        Montres();
        const std::string impossible = m_Dossier + "/absent/carte.car";
        Script().AjouterFichier(impossible);
        fenetre->ButtonEnregistrerClick();
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_CARTE_SAISIE_ECRITURE", impossible)});
        fenetre->close();
    }
}

// "Fermer" in a natural project gives the entered daylight factors of the entered sky.
TEST_F(EclairageSaisieEssai, FermerCalculeLesFacteursSaisis) {
    CProjet& projet = OuvrirPlan(ECLAIRAGE_NATUREL, 2, 1);
    projet.SetEclairementExterieurCiel(10000);
    auto fenetre = Montrer(Plan());
    Ecrire(*fenetre, 1, 1, "250");
    fenetre->ButtonFermer->click();
    const CNiveauxEclairage* facteur = Plan()->GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR);
    ASSERT_NE(facteur, nullptr);
    EXPECT_EQ(facteur->GetEclairementSaisi(0, 0), 2.5);
    EXPECT_EQ(facteur->GetEclairementSaisi(1, 0), ECLAIREMENT_NON_DEFINI);
}

}  // namespace
