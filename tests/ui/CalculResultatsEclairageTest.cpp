// The main window's lighting calculation and results, in a lit project it opened: the calculation
// item's state, the calculation window's OK taken as maps in the model, the results beside a
// reopened project loaded and forgotten, the submission of the lighting batch with the built
// engine and the averaging window; the results menu's table and import entries, a pick in entry
// mode, which opens the entry window on the plane picked, and a double click on a face in
// result-view mode, which shows its lighting map at once.
#include <QAction>
#include <QDialog>
#include <QStatusBar>
#include <QTableWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculation/CalculEclairage.h"
#include "calculation/ExecutionEclairage.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/FormesChangements.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/Cp1252.h"
#include "platform/TexteQt.h"
#include "results/eclairage/TResultatCartographieEclairage.h"
#include "results/eclairage/TResultatImporterCartographieEclairage.h"
#include "results/eclairage/TResultatSaisieCartographieEclairage.h"
#include "results/eclairage/TResultatTableauEclairage.h"
#include "support/AttenteChangementCourte.h"
#include "support/FichiersTest.h"
#include "ui/eclairage/TCalculEclairage.h"
#include "ui/eclairage/TResultatTraiterCartographiesEclairage.h"
#include "ui/principal/TGraphique.h"
#include "ProjetEclairageOuvert.h"

namespace fs = std::filesystem;

namespace {

// The enabled state set on a hidden item: Qt answers "disabled" while it is hidden.
bool ActifCache(QAction* action) {
    action->setVisible(true);
    const bool actif = action->isEnabled();
    action->setVisible(false);
    return actif;
}

class CalculResultatsEclairageTest : public ProjetEclairageOuvertTest {
protected:
    CalculResultatsEclairageTest() : ProjetEclairageOuvertTest({.Lumex32 = true}) {
        BatchEclairageEnAttente = false;
        Fenetre().PauseEclairageMs = 0;
    }
    ~CalculResultatsEclairageTest() override { BatchEclairageEnAttente = false; }

    const CNiveauxEclairage* GrillePlanDeTravail() const {
        return Fenetre().Projet()->GetCelluleEclairage(0)->GetNiveauxEclairage();
    }
    // Runs the calculation window from the menu, clicking its OK.
    void CalculerParLeMenu() {
        Script().AjouterModal([](QDialog& dialogue) {
            auto* d = dynamic_cast<TCalculEclairage*>(&dialogue);
            if (!d) return int(mrCancel);
            d->show();
            d->ButtonOKClick();
            d->close();
            return d->ModalResult();
        });
        Fenetre().MenuCalculEclairageClick();
    }
    // Scripts the next modal show: `etape` looks at the window of that class, which then closes.
    template <class Fenetre>
    void AttendreFenetre(std::function<void(Fenetre&)> etape) {
        Script().AjouterModal([etape](QDialog& dialogue) {
            auto* f = qobject_cast<Fenetre*>(&dialogue);
            if (!f) {
                ADD_FAILURE() << "not the window awaited: " << dialogue.metaObject()->className();
                return int(QDialog::Rejected);
            }
            f->show();
            etape(*f);
            f->close();
            return int(QDialog::Rejected);
        });
    }
};

// --- The calculation

TEST_F(CalculResultatsEclairageTest, ElementCalculSelonLaVerification) {
    OuvrirEchantillon(kEclairageArtificiel, "atelier");
    Fenetre().MettreAJourMenus();
    EXPECT_FALSE(Fenetre().MenuCalculEclairage->isVisible());   // hidden, as every lighting entry
    EXPECT_TRUE(ActifCache(Fenetre().MenuCalculEclairage));
    EXPECT_FALSE(ActifCache(Fenetre().MenuCalculSoumettreBatchEclair));
    // Without light sources the model cannot be computed.
    CProjet& projet = *Fenetre().Projet();
    while (projet.GetNbSourcesEclairage() > 0) projet.SupprimerSourceEclairage(0);
    Fenetre().MettreAJourMenus();
    EXPECT_FALSE(ActifCache(Fenetre().MenuCalculEclairage));
    BatchEclairageEnAttente = true;
    Fenetre().MettreAJourMenus();
    EXPECT_TRUE(ActifCache(Fenetre().MenuCalculSoumettreBatchEclair));
}

TEST_F(CalculResultatsEclairageTest, GestionnairesOuvrentLeursFenetres) {
    OuvrirEchantillon(kEclairageArtificiel, "atelier");
    bool calcul = false, moyenne = false;
    Script().AjouterModal([&calcul](QDialog& d) {
        calcul = dynamic_cast<TCalculEclairage*>(&d) != nullptr;
        return int(mrCancel);
    });
    Fenetre().MenuCalculEclairageClick();
    EXPECT_TRUE(calcul);
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    Script().AjouterModal([&moyenne](QDialog& d) {
        moyenne = dynamic_cast<TResultatTraiterCartographiesEclairage*>(&d) != nullptr;
        return int(mrCancel);
    });
    Fenetre().MenuResultatTraiterCartographiesClick();
    EXPECT_TRUE(moyenne);
    Script().VerifierScriptEpuise();
}

// OK in the calculation window: the maps are in the model; forgotten, then loaded again from the
// files beside the reopened project once the user agrees; a damaged file is reported.
TEST_F(CalculResultatsEclairageTest, CalculPuisResultatsRecharges) {
    const std::string base = OuvrirEchantillon(kEclairageArtificiel, "atelier");
    CalculerParLeMenu();
    EXPECT_TRUE(Montres().empty());
    EXPECT_TRUE(Fenetre().ResultatsCharges);
    EXPECT_TRUE(Fenetre().CartesCalculees);
    EXPECT_TRUE(Fenetre().MenuResultatVisualiser->isChecked());
    EXPECT_EQ(DepuisQ(Fenetre().StatusLine->currentMessage()), Texte("MSG_INFO_001"));
    ASSERT_NE(GrillePlanDeTravail(), nullptr);
    const double niveau = GrillePlanDeTravail()->GetEclairement(0, 0);
    EXPECT_GT(niveau, 0);

    EXPECT_EQ(Fenetre().OublierResultats(), 1);
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    EXPECT_EQ(GrillePlanDeTravail(), nullptr);

    // The reopened project: Cancel reads nothing, OK reads the maps.
    Ouvrir(base + ".hvn");
    Montres();
    Script().AjouterReponse(IDCANCEL);
    EXPECT_EQ(Fenetre().ChargerResultats(false), 1);
    EXPECT_EQ(Messages().back().Texte, Texte("MSG_QUES_039"));
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    // "Visualiser" offers them too.
    Script().AjouterReponse(IDOK);
    Fenetre().MenuResultatVisualiserClick(nullptr);
    EXPECT_EQ(Messages().back().Texte, Texte("MSG_QUES_039"));
    EXPECT_TRUE(Fenetre().ResultatsCharges);
    ASSERT_NE(GrillePlanDeTravail(), nullptr);
    EXPECT_FLOAT_EQ(GrillePlanDeTravail()->GetEclairement(0, 0), niveau);
    EXPECT_EQ(DepuisQ(Fenetre().StatusLine->currentMessage()), Texte("MSG_INFO_001"));
    Montres();

    ASSERT_TRUE(EcrireFichierTest(base + "_Eclairmt.dat", "1 2 3\n"));
    Script().AjouterReponse(IDOK);
    EXPECT_EQ(Fenetre().ChargerResultats(false), -1);
    EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_QUES_039"), Texte("MSG_ERR_507", base + "_Eclairmt.dat")}));
    EXPECT_FALSE(Fenetre().ResultatsCharges);

    // No result file: nothing to ask.
    fs::remove(base + "_Eclairmt.dat");
    EXPECT_EQ(Fenetre().ChargerResultats(false), 1);
    EXPECT_TRUE(Montres().empty());
}

// "Ajouter fichiers..." of the averaging window used to open in the program's working folder;
// like the import's choice, it opens in the open project's folder, where its results lie.
TEST_F(CalculResultatsEclairageTest, ChoixDeFichiersDesResultatsDansLeDossierDuProjet) {
    OuvrirEchantillon(kEclairageArtificiel, "atelier");
    CalculerParLeMenu();
    ASSERT_TRUE(Fenetre().ResultatsCharges);
    Montres();
    const std::string projets = fs::path(m_Dossier).lexically_normal().string();
    ASSERT_NE(fs::current_path().lexically_normal().string(), projets);
    const struct {
        const char* nom;
        void (TMainFenetre::*menu)(QObject*);
    } cas[] = {{"moyenne", &TMainFenetre::MenuResultatTraiterCartographiesClick},
               {"import", &TMainFenetre::MenuResultatImporterClick}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const size_t demandes = Script().DemandesFichier().size();
        Script().AjouterModal([this](QDialog& dialogue) {
            dialogue.show();
            Script().AjouterFichier(std::nullopt);
            if (auto* moyenne = dynamic_cast<TResultatTraiterCartographiesEclairage*>(&dialogue))
                moyenne->ButtonAjouterFichiersClick();
            else if (auto* import = dynamic_cast<TResultatImporterCartographieEclairage*>(&dialogue))
                import->ButtonSelectionnerClick();
            dialogue.close();
            return int(mrCancel);
        });
        (Fenetre().*c.menu)(nullptr);
        ASSERT_EQ(Script().DemandesFichier().size(), demandes + 1);
        EXPECT_EQ(Script().DemandesFichier().back().Options.Dossier, projets);
    }
}

// Forgetting the results forgets the map combined from them: "Visualiser" then offers only the
// computed results beside the project and, once they are declined, no map at all. Declining used
// to be answered with "no calculation found beside the project", although the results were there:
// the user who declined is now told nothing, from "Visualiser" as from the level table.
TEST_F(CalculResultatsEclairageTest, UneCarteCombineeOublieeNEstPlusProposee) {
    const std::string base = OuvrirEchantillon(kEclairageArtificiel, "atelier");
    CalculerParLeMenu();
    ASSERT_TRUE(Fenetre().ResultatsCharges);
    Montres();
    // The computed map added to a copy of itself through the import window.
    const std::string importee = m_Dossier + "/importee_Eclairmt.dat";
    fs::copy_file(base + "_Eclairmt.dat", importee);
    Script().AjouterModal([&importee](QDialog& dialogue) {
        auto* f = dynamic_cast<TResultatImporterCartographieEclairage*>(&dialogue);
        if (!f) return int(mrCancel);
        f->show();
        f->EditFichier->setText(VersQ(importee));
        f->RadioButtonAjouterEclair->setChecked(true);
        f->ButtonOKClick();
        f->close();
        return f->ModalResult();
    });
    Fenetre().MenuResultatImporterClick();
    EXPECT_TRUE(Montres().empty());
    ASSERT_EQ(m_Projet->GetNatureCartographie(), CARTO_SOMME);

    EXPECT_EQ(Fenetre().OublierResultats(), 1);
    EXPECT_EQ(m_Projet->GetNatureCartographie(), CARTO_CALCULEE);
    EXPECT_FALSE(m_Projet->GetCartographieImportee());
    Script().AjouterReponse(IDCANCEL);
    Fenetre().MenuResultatVisualiserClick(nullptr);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_039")});
    EXPECT_FALSE(Fenetre().MenuResultatVisualiser->isChecked());
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    Script().AjouterReponse(IDCANCEL);
    Fenetre().MenuResultatTableauxNiveauxClick();   // no table window is scripted: none may open
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_039")});
    EXPECT_FALSE(Fenetre().ResultatsCharges);
}

// Maps averaged over several projects, or imported, into a project whose own results were never
// read, used to stay out of reach: "Visualiser" said the maps were computed, but a double click
// on the work plane opened its definition. They are now the loaded results, shown as computed
// ones, until they are forgotten.
TEST_F(CalculResultatsEclairageTest, CartesMoyenneesOuImporteesMontreesCommeCalculees) {
    struct Cas {
        const char* nom;
        const std::string& echantillon;
        std::function<void(const std::string& base)> prendre;
    };
    const Cas cas[] = {
        {"moyenne du projet et d'une copie", kEclairageNaturel,
         [this](const std::string& base) {
             const std::string copie = m_Dossier + "/copie";
             for (const char* suffixe : {".hvn", "_EclExt_H_ciel.dat", "_EclairCiel.dat", "_EclairSoleil.dat",
                                         "_EclairSoleil_ind.dat"})
                 fs::copy_file(base + suffixe, copie + suffixe, fs::copy_options::overwrite_existing);
             Script().AjouterModal([this, copie](QDialog& dialogue) {
                 auto* f = dynamic_cast<TResultatTraiterCartographiesEclairage*>(&dialogue);
                 if (!f) return int(mrCancel);
                 f->show();
                 f->ButtonProjetCourantClick();
                 Script().AjouterFichier(copie + ".hvn");
                 f->ButtonAjouterFichiersClick();
                 f->ButtonOKClick();
                 f->close();
                 return f->ModalResult();
             });
             Fenetre().MenuResultatTraiterCartographiesClick();
             GetCartographiesMoyennees().clear();
         }},
        {"carte importee", kEclairageArtificiel,
         [this](const std::string& base) {
             Script().AjouterModal([base](QDialog& dialogue) {
                 auto* f = dynamic_cast<TResultatImporterCartographieEclairage*>(&dialogue);
                 if (!f) return int(mrCancel);
                 f->show();
                 f->EditFichier->setText(VersQ(base + "_Eclairmt.dat"));
                 f->ButtonOKClick();
                 f->close();
                 return f->ModalResult();
             });
             Fenetre().MenuResultatImporterClick();
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string base = OuvrirEchantillon(c.echantillon, "moyenne");
        CalculerParLeMenu();
        ASSERT_TRUE(Fenetre().ResultatsCharges);
        Ouvrir(base + ".hvn");   // the results lie beside the project, not read
        m_Projet = Fenetre().Projet();
        ASSERT_NE(m_Projet, nullptr);
        Cadrer();
        ASSERT_FALSE(Fenetre().ResultatsCharges);
        Montres();

        c.prendre(base);
        EXPECT_TRUE(Montres().empty());
        EXPECT_TRUE(Fenetre().ResultatsCharges);
        EXPECT_NE(m_Projet->GetNatureCartographie(), CARTO_CALCULEE);
        Fenetre().MenuResultatVisualiserClick(nullptr);
        EXPECT_TRUE(Montres().empty()) << "the maps in the model are shown, nothing is read";
        EXPECT_EQ(DepuisQ(Fenetre().StatusLine->currentMessage()), Texte("MSG_INFO_001"));

        // The work plane at 0.85 m, seen edge-on from the front, away from the windows.
        const CEntite* choisie = nullptr;
        std::string montree;
        Script().AjouterModal([&](QDialog& dialogue) {
            montree = dialogue.objectName().toStdString();
            if (!Fenetre().GetSelectionsCartesEclairage().empty())
                choisie = Fenetre().GetSelectionsCartesEclairage().front().EntiteChoisie;
            return int(QDialog::Accepted);
        });
        const QPoint plan = Pixel(Fenetre().VueFace, {9.2, 0, 0.85});
        Fenetre().VueFace->FormDblClick(plan.x(), plan.y());
        EXPECT_EQ(montree, "ResultatCartographieEclairage");
        EXPECT_EQ(choisie, m_Projet->GetCelluleEclairage(0));
        Script().VerifierScriptEpuise();

        // Forgotten, they go with their kind.
        EXPECT_EQ(Fenetre().OublierResultats(), 1);
        EXPECT_FALSE(Fenetre().ResultatsCharges);
        EXPECT_EQ(m_Projet->GetNatureCartographie(), CARTO_CALCULEE);
        EXPECT_FALSE(m_Projet->GetCartographieImportee());
    }
}

// The natural maps of a run are forgotten and loaded again, daylight factors included.
TEST_F(CalculResultatsEclairageTest, ResultatsNaturelsRecharges) {
    OuvrirEchantillon(kEclairageNaturel, "jour");
    CalculerParLeMenu();
    EXPECT_TRUE(Montres().empty());
    ASSERT_TRUE(Fenetre().ResultatsCharges);
    const CCelluleEclairage& cellule = *Fenetre().Projet()->GetCelluleEclairage(0);
    ASSERT_NE(cellule.GetNiveauxEclairageNaturel(RESULTAT_SOLEIL_INDIRECT), nullptr);
    EXPECT_EQ(Fenetre().OublierResultats(), 1);
    EXPECT_EQ(cellule.GetNiveauxEclairageNaturel(RESULTAT_CIEL), nullptr);
    EXPECT_EQ(cellule.GetNiveauxEclairageNaturel(RESULTAT_SOLEIL_INDIRECT), nullptr);
    Script().AjouterReponse(IDOK);
    EXPECT_EQ(Fenetre().ChargerResultats(false), 1);
    EXPECT_TRUE(Fenetre().ResultatsCharges);
    EXPECT_NE(cellule.GetNiveauxEclairageNaturel(RESULTAT_SOLEIL_INDIRECT), nullptr);
    EXPECT_EQ(cellule.GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR) != nullptr, cellule.EstHorizontal());
}

// Three queued projects, two artificial and a natural one, computed by the built engine; a failing
// entry keeps the batch pending.
TEST_F(CalculResultatsEclairageTest, SoumissionDuBatch) {
    const std::string racine = RepertoireRacine();
    const std::string file = CheminFileBatchEclairage(racine);
    std::string bases[3];
    for (int i = 0; i < 3; ++i) {
        bases[i] = OuvrirEchantillon(i == 2 ? kEclairageNaturel : kEclairageArtificiel, i == 0 ? "a" : i == 1 ? "b c" : "jour");
        SRefusEclairage refus;
        ASSERT_EQ(PreparerBatchEclairage(*Fenetre().Projet(), racine, bases[i], {}, refus), 1) << refus.Cle;
        ASSERT_EQ(AjouterAuBatchEclairage(file, i == 2, bases[i], i == 0), 1);
    }
    BatchEclairageEnAttente = true;
    Fenetre().MenuCalculSoumettreBatchEclairClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_INFO_010")});
    EXPECT_FALSE(BatchEclairageEnAttente);
    EXPECT_FALSE(fs::exists(CheminJournalBatchEclairage(racine)));
    EXPECT_FALSE(ActifCache(Fenetre().MenuCalculSoumettreBatchEclair));
    for (const std::string& base : {bases[0], bases[1]}) {
        EXPECT_GT(fs::file_size(base + "_Eclairmt.dat"), 0u) << base;
        EXPECT_FALSE(fs::exists(base + "_Vautoecl.dat")) << base;
    }
    for (const char* nom : {"_EclairCiel.dat", "_EclairSoleil.dat", "_EclairSoleil_ind.dat", "_EclExt_H_ciel.dat"})
        EXPECT_GT(fs::file_size(bases[2] + nom), 0u) << nom;
    EXPECT_FALSE(fs::exists(bases[2] + "_VautoeclCiel.dat"));

    // An entry whose inputs are gone: the batch did not end.
    ASSERT_EQ(AjouterAuBatchEclairage(file, false, m_Dossier + "/absent", false), 1);
    BatchEclairageEnAttente = true;
    Fenetre().MenuCalculSoumettreBatchEclairClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_INFO_011")});
    EXPECT_TRUE(BatchEclairageEnAttente);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// An entry the batch could not run says why, after the batch's own message: here another change
// of its project's folder is under way.
TEST_F(CalculResultatsEclairageTest, SoumissionDuBatchDitPourquoiUneEntreeNaPasTourne) {
    const SAttenteChangementCourte attente;   // the held change is not waited for
    const std::string base = m_Dossier + "/tenu";
    CRemplacementFichiers tenu(base + "_propa.lancement", FormesCalculs());
    ASSERT_TRUE(tenu.Verrouiller()) << tenu.Erreur();
    ASSERT_EQ(AjouterAuBatchEclairage(CheminFileBatchEclairage(RepertoireRacine()), false, base, true), 1);
    BatchEclairageEnAttente = true;
    Fenetre().MenuCalculSoumettreBatchEclairClick();
    const std::string raison = Texte("MSG_ERR_CHANGEMENT_EN_COURS", TexteDeChemin(m_Dossier));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_INFO_011") + "\n\n" +
                                                  Texte("MSG_BATCH_ECLAIRAGE_ECHEC", TexteDeChemin(base), raison)});
    EXPECT_TRUE(BatchEclairageEnAttente);
}

// --- The result windows

TEST_F(CalculResultatsEclairageTest, TableauxEtImportDuMenuResultats) {
    OuvrirEchantillon(kEclairageArtificiel);
    ASSERT_NE(m_Projet, nullptr);
    Fenetre().ResultatsCharges = true;   // the tables show the results loaded
    std::string contenu;
    AttendreFenetre<TResultatTableauEclairage>([&contenu](TResultatTableauEclairage& f) {
        EXPECT_TRUE(f.TexteATrouver.empty());
        contenu = f.ContenuResultats();
    });
    Fenetre().MenuResultatTableauxNiveauxClick();
    EXPECT_NE(contenu.find(m_Projet->GetCelluleEclairage(0)->GetNom()), std::string::npos) << contenu;

    bool groupeCache = false;
    AttendreFenetre<TResultatImporterCartographieEclairage>([&groupeCache](TResultatImporterCartographieEclairage& f) {
        groupeCache = !f.GroupBoxTypeResultats->isVisibleTo(&f);
    });
    Fenetre().MenuResultatImporterClick();
    EXPECT_TRUE(groupeCache);
    Script().VerifierScriptEpuise();
}

// In entry mode a pick opens the entry window on the room plane's face 0, or on the work plane.
TEST_F(CalculResultatsEclairageTest, SaisieSurLePlanChoisi) {
    OuvrirEchantillon(kEclairageArtificiel);
    ASSERT_NE(m_Projet, nullptr);
    Fenetre().CartesCalculees = false;
    for (CEntite* entite : {static_cast<CEntite*>(m_Projet->GetBatiment()->GetPlanDuLocal(4)),
                            static_cast<CEntite*>(m_Projet->GetCelluleEclairage(0))}) {
        SCOPED_TRACE(entite->GetNom());
        CEntite* ouverte = nullptr;
        int face = -1, colonnes = 0;
        AttendreFenetre<TResultatSaisieCartographieEclairage>([&](TResultatSaisieCartographieEclairage& f) {
            ouverte = f.Entite;
            face = f.Face;
            colonnes = f.TableauDesIntensites->columnCount();
        });
        s_SelCartoEclairage selection;
        selection.EntiteChoisie = entite;
        EXPECT_EQ(Fenetre().ChoisirFaceCarteEclairage(selection), 2);
        EXPECT_EQ(ouverte, entite);
        EXPECT_EQ(face, 0);
        EXPECT_GT(colonnes, 1);
    }
    Script().VerifierScriptEpuise();

    // Viewing computed maps: the record is completed for the caller, no window.
    Fenetre().CartesCalculees = true;
    s_SelCartoEclairage selection;
    selection.EntiteChoisie = m_Projet->GetBatiment()->GetPlanDuLocal(4);
    EXPECT_EQ(Fenetre().ChoisirFaceCarteEclairage(selection), 1);
}

// With results, a double click on a face in result-view mode shows its lighting map at once; once
// the map is closed, the picked faces are emptied and deselected.
TEST_F(CalculResultatsEclairageTest, LeDoubleCliqueMontreLaCarteEtVideLaSelection) {
    OuvrirEchantillon(kEclairageArtificiel);
    Cadrer({-2, -2, 12, 10});
    Fenetre().ResultatsCharges = true;
    Fenetre().CartesCalculees = true;
    // Enter over an empty list opens nothing.
    Fenetre().VueDessus->FormKeyDown(kToucheEntree);

    std::string montree;
    size_t faces = 0;
    int plan = -1;
    Script().AjouterModal([&](QDialog& dialogue) {
        montree = dialogue.objectName().toStdString();
        faces = Fenetre().GetSelectionsCartesEclairage().size();
        if (auto* carte = dynamic_cast<TResultatCartographieEclairage*>(&dialogue)) {
            carte->FormShow();
            plan = carte->PlanCarte();
        }
        return QDialog::Accepted;
    });
    TGraphique* dessus = Fenetre().VueDessus;
    const QPoint mur = Pixel(dessus, {5, 0, 1.5});   // the wall y = 0, seen edge-on from above
    dessus->FormDblClick(mur.x(), mur.y());
    EXPECT_EQ(montree, "ResultatCartographieEclairage");
    EXPECT_EQ(faces, 1u);
    EXPECT_EQ(plan, 1);   // a wall parallel to x-z
    EXPECT_TRUE(Fenetre().SelectionsCartesEclairage.empty());
    EXPECT_NE(Fenetre().CarteEclairage, nullptr);
    for (int i = 0; i < m_Projet->GetBatiment()->GetNbPlansDuLocal(); ++i)
        EXPECT_FALSE(m_Projet->GetBatiment()->GetPlanDuLocal(i)->EstSelectionne());
}

}  // namespace
