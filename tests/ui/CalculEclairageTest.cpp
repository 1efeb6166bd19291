// The lighting calculation window on the test host: its parameters, OK with the built engine in a
// temporary installation (and with stand-ins that fail or find the folder taken, and with the
// project's folder held by another change), the batch group; and the window that averages the
// lighting maps of several projects.
#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "calculation/ExecutionEclairage.h"
#include "calculation/MoyenneEclairements.h"
#include "calculation/ParcoursEclairage.h"
#include "calculation/ResultatsEclairage.h"
#include "core/CLangue.h"
#include "core/FormesChangements.h"
#include "core/LancementCalculs.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/projet/CProjet.h"
#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/Cp1252.h"
#include "platform/DroitsFichiers.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"
#include "platform/TexteQt.h"
#include "platform/VerrouJournal.h"
#include "support/AttenteChangementCourte.h"
#include "support/DialogueEssai.h"
#include "support/FichiersTest.h"
#include "support/PanneAppels.h"
#include "ui/eclairage/BatchEclairage.h"
#include "ui/eclairage/TCalculEclairage.h"
#include "ui/eclairage/TResultatTraiterCartographiesEclairage.h"

namespace fs = std::filesystem;

namespace {

const std::string kCalcEclSample = std::string(HALVANE_SOURCES) + "/samples/eclairage_artificiel.hvn";
const std::string kCalcEclNaturel = std::string(HALVANE_SOURCES) + "/samples/eclairage_naturel.hvn";

// Names of the entries of a folder.
std::set<std::string> CalcEclNoms(const fs::path& dossier) {
    std::set<std::string> noms;
    for (const fs::directory_entry& e : fs::directory_iterator(dossier)) noms.insert(e.path().filename().string());
    return noms;
}

// The lighting results the windows show: the grids of both walks in every kind, their computed
// and entered layers (none where a place holds no grid), the map kind and the exterior sky
// illuminance.
struct SCalcEclResultats {
    using Grille = std::pair<std::vector<float>, std::vector<float>>;
    std::vector<std::unique_ptr<Grille>> Grilles;
    NatureCartographie Nature = CARTO_CALCULEE;
    double ExterieurCiel = 0;
};
SCalcEclResultats CalcEclResultats(const CProjet& projet) {
    SCalcEclResultats r;
    r.Nature = projet.GetNatureCartographie();
    r.ExterieurCiel = projet.GetEclairementExterieurCiel();
    const auto ajouter = [&r](const ParcoursEclairage& parcours, int composante) {
        for (const PlaceEclairage& place : parcours) {
            const CNiveauxEclairage* g = place.Grille(composante);
            r.Grilles.push_back(g ? std::make_unique<SCalcEclResultats::Grille>(g->GetCouche(), g->GetCoucheSaisie())
                                  : nullptr);
        }
    };
    ajouter(ParcourirEclairageArtificiel(projet), kGrilleArtificielle);
    for (int c = 0; c < kNbResultatsNaturels; ++c) ajouter(ParcourirEclairageNaturel(projet), c);
    return r;
}
// The places of the grids that differ, by their rank in CalcEclResultats.
std::vector<size_t> CalcEclGrillesChangees(const SCalcEclResultats& a, const SCalcEclResultats& b) {
    std::vector<size_t> changees;
    for (size_t i = 0; i < a.Grilles.size() && i < b.Grilles.size(); ++i) {
        const bool egales =
            a.Grilles[i] && b.Grilles[i] ? *a.Grilles[i] == *b.Grilles[i] : !a.Grilles[i] == !b.Grilles[i];
        if (!egales) changees.push_back(i);
    }
    return changees;
}

// The lit sample, copied into a project folder of the installation and opened on the host.
class CalcEclTest : public DialogueSurHoteTest {
protected:
    CalcEclTest() : DialogueSurHoteTest({.Lumex32 = true}) { BatchEclairageEnAttente = false; }
    ~CalcEclTest() override { BatchEclairageEnAttente = false; }

    // Copies the sample to <root>/<dossier>/<nom>.hvn, opens it and makes it the host's project.
    CProjet& OuvrirCopie(const std::string& dossier = "projets", const std::string& nom = "atelier",
                         const std::string& echantillon = kCalcEclSample) {
        const fs::path lieu = fs::path(m_Harnais.Racine()) / dossier;
        fs::create_directories(lieu);
        const std::string base = (lieu / nom).string();
        fs::copy_file(echantillon, base + ".hvn", fs::copy_options::overwrite_existing);
        m_Hote.Base = base;
        m_Hote.CheminFichier = base + ".hvn";
        CProjet& projet = OuvrirFichier(base + ".hvn");
        Montres();
        return projet;
    }
    std::string Travail() const { return DossierCalculEclairage(m_Harnais.Racine(), false); }
    std::string File() const { return CheminFileBatchEclairage(m_Harnais.Racine()); }
    // A stand-in engine in the artificial working folder.
    void RemplacerMoteur(const std::string& script) const {
        const std::string moteur = Travail() + "/Lumex32";
        fs::remove(moteur);
        ASSERT_TRUE(EcrireFichierTest(moteur, script));
        fs::permissions(moteur, fs::perms::owner_all);
    }
    // The first work plane's computed level at a cell; -1 without a grid.
    double NiveauPlanDeTravail(int r = 0, int c = 0) const {
        const CNiveauxEclairage* g = m_Projet->GetCelluleEclairage(0)->GetNiveauxEclairage();
        return g ? g->GetEclairement(r, c) : -1;
    }
};

TEST_F(CalcEclTest, ParametresDefautVerificationEtAnnuler_Lisible) {
    CProjet& projet = OuvrirCopie();
    projet.SetNbIntervallesC(0);
    projet.SetNbIntervallesGamma(0);
    projet.SetNbPassages(0);
    {
        TCalculEclairage d(m_Hote);
        d.show();
        EXPECT_EQ(d.NbreIntervallesEnC->text(), QStringLiteral("960"));
        EXPECT_EQ(d.NbreIntervallesEnGamma->text(), QStringLiteral("720"));
        EXPECT_EQ(d.NbrePassages->text(), QStringLiteral("2"));
        EXPECT_FALSE(d.ButtonLocalisation->isVisible());   // artificial light
        EXPECT_FALSE(d.ButtonSoumettreBatch->isEnabled());
        EXPECT_FALSE(d.ButtonReInitBatch->isEnabled());
        EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
        EXPECT_TRUE(CHarnaisFenetre::TextesCoupes(d).empty());
        EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "CalculEclairage").empty());

        // The values differ from the initial (0, 0, 0): stored and saved.
        EXPECT_TRUE(d.EnregistrerParametres());
        EXPECT_EQ(m_Hote.Compte("EnregistrerProjet"), 1);
        EXPECT_EQ(projet.GetNbIntervallesC(), 960);
        EXPECT_EQ(projet.GetNbIntervallesGamma(), 720);
        EXPECT_EQ(projet.GetNbPassages(), 2);
        // Unchanged since: no second save.
        projet.SetModifie(false);
        EXPECT_TRUE(d.EnregistrerParametres());
        EXPECT_EQ(m_Hote.Compte("EnregistrerProjet"), 1);

        // Integers only, in the order of the boxes; 0 and negative values pass.
        struct Cas {
            QLineEdit* TCalculEclairage::*boite;
            const char* texte;
            const char* cle;   // null: accepted
        };
        using T = TCalculEclairage;
        const Cas cas[] = {
            {&T::NbreIntervallesEnC, "abc", "MSG_ERR_010"},   {&T::NbreIntervallesEnC, "", "MSG_ERR_010"},
            {&T::NbreIntervallesEnGamma, "abc", "MSG_ERR_011"}, {&T::NbreIntervallesEnGamma, "", "MSG_ERR_011"},
            {&T::NbrePassages, "abc", "MSG_ERR_012"},         {&T::NbrePassages, "", "MSG_ERR_012"},
            {&T::NbreIntervallesEnC, "0", nullptr},           {&T::NbrePassages, "-5", nullptr},
        };
        for (const Cas& c : cas) {
            SCOPED_TRACE(std::string(c.texte) + " " + (c.cle ? c.cle : "accepted"));
            d.ButtonDefautClick();
            (d.*c.boite)->setText(QString::fromUtf8(c.texte));
            EXPECT_EQ(d.VerifierParametres(), c.cle ? -1 : 1);
            EXPECT_EQ(Montres(), c.cle ? std::vector<std::string>{Texte(c.cle)} : std::vector<std::string>{});
        }
        // A refused box keeps the window open and runs nothing.
        d.NbrePassages->setText(QStringLiteral("deux"));
        d.ButtonOKClick();
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_012")});
        EXPECT_FALSE(fs::exists(Travail() + "/Surface.dat"));
        d.close();
    }

    // "Annuler" puts back what the project held when the window showed, also after a save failed.
    projet.SetNbIntervallesC(100);
    projet.SetNbIntervallesGamma(200);
    projet.SetNbPassages(3);
    TCalculEclairage d(m_Hote);
    d.show();
    EXPECT_EQ(d.NbreIntervallesEnC->text(), QStringLiteral("100"));
    d.NbreIntervallesEnC->setText(QStringLiteral("50"));
    d.NbrePassages->setText(QStringLiteral("0"));
    m_Hote.Enregistrement = -1;
    EXPECT_FALSE(d.EnregistrerParametres());
    EXPECT_EQ(projet.GetNbIntervallesC(), 50);
    d.ButtonAnnulerClick();
    EXPECT_EQ(d.ModalResult(), mrCancel);
    EXPECT_EQ(projet.GetNbIntervallesC(), 100);
    EXPECT_EQ(projet.GetNbIntervallesGamma(), 200);
    EXPECT_EQ(projet.GetNbPassages(), 3);
}

// The built engine on the lit sample, in a folder whose name holds what a command interpreter
// would act on: only the two results arrive beside the project, and the grids hold the maps.
TEST_F(CalcEclTest, OKCalculeEtLitLesCartes) {
    // Characters a shell or the code page would take for something else.
    const std::string dossier = "projets/l'atelier \"A\" & B %PATH% x été 日本 Ż";
    CProjet& projet = OuvrirCopie(dossier, "mon projet");
    projet.SetNatureCartographie(CARTO_IMPORTEE);
    const fs::path lieu = fs::path(m_Harnais.Racine()) / dossier;
    TCalculEclairage d(m_Hote);
    d.PauseMs = 0;
    d.show();
    m_Harnais.Piloter(d);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(d.ModalResult(), mrOk);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(CalcEclNoms(lieu),
              (std::set<std::string>{kNomVerrouDossier, "mon projet.hvn", "mon projet_Eclairmt.dat", "mon projet_Vautoecl.dat"}));
    EXPECT_GT(NiveauPlanDeTravail(), 0);
    EXPECT_EQ(projet.GetNatureCartographie(), CARTO_CALCULEE);
    // The working folder keeps its inputs, not the results nor the end marker.
    const std::set<std::string> travail = CalcEclNoms(Travail());
    for (const char* nom : {"Surface.dat", "Source.dat", "Courbe.dat", "Divers.dat"}) EXPECT_TRUE(travail.count(nom)) << nom;
    for (const char* nom : {"Eclairmt.dat", "Vautoecl.dat", "calcul.log"}) EXPECT_FALSE(travail.count(nom)) << nom;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The daylit sample: the six results beside the project, the exterior sky illuminance and the
// daylight factors of its horizontal work planes; "Localisation" shows the run's location dialog.
TEST_F(CalcEclTest, OKNaturel) {
    CProjet& projet = OuvrirCopie("projets", "jour", kCalcEclNaturel);
    projet.SetEclairementExterieurCiel(0);
    TCalculEclairage d(m_Hote);
    d.PauseMs = 0;
    d.show();
    EXPECT_TRUE(d.ButtonLocalisation->isVisible());
    d.ButtonLocalisationClick();
    EXPECT_EQ(m_Hote.Compte("MontrerLocalisation"), 1);
    d.ButtonOKClick();
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(d.ModalResult(), mrOk);
    EXPECT_EQ(CalcEclNoms(fs::path(m_Harnais.Racine()) / "projets"),
              (std::set<std::string>{kNomVerrouDossier, "jour.hvn", "jour_EclExt_H_ciel.dat", "jour_EclairCiel.dat", "jour_EclairSoleil.dat",
                                     "jour_EclairSoleil_ind.dat", "jour_VautoeclCiel.dat", "jour_VautoeclSol.dat"}));
    EXPECT_GT(projet.GetEclairementExterieurCiel(), 0);
    int facteurs = 0;
    for (int i = 0; i < projet.GetNbCellulesEclairage(); ++i) {
        const CCelluleEclairage* cellule = projet.GetCelluleEclairage(i);
        const CNiveauxEclairage* ciel = cellule->GetNiveauxEclairageNaturel(RESULTAT_CIEL);
        ASSERT_NE(ciel, nullptr);
        const CNiveauxEclairage* facteur = cellule->GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR);
        ASSERT_EQ(facteur != nullptr, cellule->EstHorizontal());
        if (!facteur) continue;
        ++facteurs;
        EXPECT_NEAR(facteur->GetEclairement(0, 0), ciel->GetEclairement(0, 0) * 100 / projet.GetEclairementExterieurCiel(),
                    1e-3);
    }
    EXPECT_GT(facteurs, 0);
    d.close();
}

// An engine that fails: its message, no end marker, the result beside the project untouched and
// no stale result of the working folder read.
TEST_F(CalcEclTest, MoteurEnEchec) {
    OuvrirCopie();
    RemplacerMoteur("#!/bin/sh\nexit 1\n");
    ASSERT_TRUE(EcrireFichierTest(Travail() + "/Eclairmt.dat", "1 2 3\n"));
    ASSERT_TRUE(EcrireFichierTest(Travail() + "/calcul.log", "fin_calcul\n"));
    ASSERT_TRUE(EcrireFichierTest(m_Hote.Base + "_Eclairmt.dat", "ancien\n"));
    TCalculEclairage d(m_Hote);
    d.PauseMs = 0;
    d.show();
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_019")});
    EXPECT_EQ(d.ModalResult(), mrNone);
    EXPECT_FALSE(fs::exists(Travail() + "/calcul.log"));
    EXPECT_FALSE(fs::exists(Travail() + "/Eclairmt.dat"));
    EXPECT_EQ(LireFichierTest(m_Hote.Base + "_Eclairmt.dat"), "ancien\n");
    EXPECT_EQ(NiveauPlanDeTravail(), -1);
    d.close();
}

// A run whose results could not all be taken once replaced the first result beside the project
// before it failed on the next: the last results were lost, or mixed with new ones. The results
// now take their names together, once all were taken and read: a run that fails leaves every file
// beside the project as it was.
TEST_F(CalcEclTest, UnCalculEnEchecLaisseLesResultatsDuProjet) {
    OuvrirCopie();
    const fs::path lieu = fs::path(m_Hote.Base).parent_path();
    ASSERT_TRUE(EcrireFichierTest(m_Hote.Base + "_Eclairmt.dat", "ancien eclairement\n"));
    ASSERT_TRUE(EcrireFichierTest(m_Hote.Base + "_Vautoecl.dat", "ancien vautoecl\n"));
    const std::map<std::string, std::string> avant = ContenusDossier(lieu);
    fs::rename(Travail() + "/Lumex32", Travail() + "/Lumex32.vrai");
    struct Cas {
        const char* Nom;
        const char* Moteur;
        const char* Refus;
    };
    const Cas cas[] = {
        {"eclairements illisibles", "#!/bin/sh\necho x > Eclairmt.dat\necho x > Vautoecl.dat\n", "MSG_ERR_021"},
        {"vautoecl manquant", "#!/bin/sh\n./Lumex32.vrai && rm Vautoecl.dat\n", "MSG_ERR_022"},
        {"moteur en echec", "#!/bin/sh\nexit 1\n", "MSG_ERR_019"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        RemplacerMoteur(c.Moteur);
        TCalculEclairage d(m_Hote);
        d.PauseMs = 0;
        d.show();  // the window fills its fields as it shows
        d.ButtonOKClick();
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte(c.Refus)});
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(ContenusDossier(lieu), avant);
        d.close();
    }
}

// A run whose results could not take their names (a folder at one of them) put the files back,
// but the project kept the levels it had read: the windows showed results no file held. A run
// that fails while it takes its results, at the renaming or at a result read after others, now
// leaves the project's lighting results as before it: the grids it had and those it had not. A
// renaming that fails is told by its step and the system's reason.
TEST_F(CalcEclTest, UnePriseEnEchecLaisseLesEclairementsDuProjet) {
    struct Cas {
        const char* Nom;
        const std::string& Echantillon;
        bool Naturel;
        const char* Bloque;    // the result whose name a folder holds, if any
        const char* Ensuite;   // what the engine's stand-in does after the built engine ran
        const char* Refus;
        const char* Chemin;    // what the message names after the project's base, if anything
        int Numero;            // the system's reason it gives, if any
    };
    const Cas cas[] = {
        {"artificiel", kCalcEclSample, false, "_Vautoecl.dat", "true", "MSG_ERR_ECLAIRAGE_ETAPE", "_Vautoecl.dat", EEXIST},
        {"naturel", kCalcEclNaturel, true, "_VautoeclSol.dat", "true", "MSG_ERR_ECLAIRAGE_ETAPE", "_VautoeclSol.dat",
         EEXIST},
        {"naturel, soleil indirect illisible", kCalcEclNaturel, true, nullptr, "echo x > EclairSoleil_ind.dat",
         "MSG_ERR_507", "_EclairSoleil_ind.dat", 0},
    };
    for (const bool naturel : {false, true})
        fs::rename(DossierCalculEclairage(m_Harnais.Racine(), naturel) + "/Lumex32",
                   DossierCalculEclairage(m_Harnais.Racine(), naturel) + "/Lumex32.vrai");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const std::string moteur = DossierCalculEclairage(m_Harnais.Racine(), c.Naturel) + "/Lumex32";
        ASSERT_TRUE(EcrireFichierTest(moteur, std::string("#!/bin/sh\n./Lumex32.vrai && ") + c.Ensuite + "\n"));
        fs::permissions(moteur, fs::perms::owner_all);
        CProjet& projet = OuvrirCopie("projets", c.Nom, c.Echantillon);
        // Earlier results: every other grid of the run's kinds holds levels of its own.
        const ParcoursEclairage parcours =
            c.Naturel ? ParcourirEclairageNaturel(projet) : ParcourirEclairageArtificiel(projet);
        const std::vector<int> composantes = c.Naturel ? std::vector<int>{RESULTAT_CIEL, RESULTAT_SOLEIL_DIRECT,
                                                                           RESULTAT_SOLEIL_INDIRECT,
                                                                           RESULTAT_FACTEUR_LUMIERE_JOUR}
                                                       : std::vector<int>{kGrilleArtificielle};
        int rang = 0;
        for (const int composante : composantes) {
            for (const PlaceEclairage& place : parcours) {
                if (++rang % 2) continue;
                auto grille = std::make_unique<CNiveauxEclairage>(place.NX, place.NY);
                for (int i = 0; i < place.NX; ++i)
                    for (int j = 0; j < place.NY; ++j) grille->SetEclairement(i, j, rang + 0.5);
                place.AttacherGrille(std::move(grille), composante);
            }
        }
        projet.SetNatureCartographie(CARTO_IMPORTEE);
        projet.SetEclairementExterieurCiel(777);
        if (c.Bloque) {
            ASSERT_TRUE(fs::create_directories(m_Hote.Base + c.Bloque + "/dedans"));
        }
        const fs::path lieu = fs::path(m_Hote.Base).parent_path();
        const std::map<std::string, std::string> fichiers = ContenusDossier(lieu);
        const SCalcEclResultats avant = CalcEclResultats(projet);

        TCalculEclairage d(m_Hote);
        d.PauseMs = 0;
        d.show();
        d.ButtonOKClick();
        const std::string chemin = TexteDeChemin(m_Hote.Base + c.Chemin);
        const std::string refus = c.Numero ? Texte(c.Refus, chemin, RaisonErreurSysteme(c.Numero)) : Texte(c.Refus, chemin);
        EXPECT_EQ(Montres(), std::vector<std::string>{refus});
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(ContenusDossier(lieu), fichiers);
        const SCalcEclResultats apres = CalcEclResultats(projet);
        ASSERT_EQ(apres.Grilles.size(), avant.Grilles.size());
        EXPECT_EQ(CalcEclGrillesChangees(avant, apres), std::vector<size_t>{});
        EXPECT_EQ(static_cast<int>(apres.Nature), CARTO_IMPORTEE);
        EXPECT_EQ(apres.ExterieurCiel, 777);
        d.close();
    }
}

// A disk that fails while the results take their names, and again while the last ones are put
// back: the message names the step, the system's reason and the folder where the last results
// wait; taken up again, they are back under their names.
TEST_F(CalcEclTest, UnDisqueEnPanneDitOuAttendentLesDerniersResultats) {
    OuvrirCopie();
    const fs::path lieu = fs::path(m_Hote.Base).parent_path();
    ASSERT_TRUE(EcrireFichierTest(m_Hote.Base + "_Eclairmt.dat", "ancien eclairement\n"));
    ASSERT_TRUE(EcrireFichierTest(m_Hote.Base + "_Vautoecl.dat", "ancien vautoecl\n"));
    const std::map<std::string, std::string> avant = ContenusDossier(lieu);
    TCalculEclairage d(m_Hote);
    d.PauseMs = 0;
    d.show();
    {
        // Every renaming from the third: the plan's and the first result's set aside pass.
        CInjecteurAppels panne(Panne::ToutesEnsuite, 3, "rename");
        d.ButtonOKClick();
    }
    std::vector<std::string> restes;
    for (const std::string& nom : CalcEclNoms(lieu))
        if (nom.starts_with("atelier.eclairage.")) restes.push_back((lieu / nom).string());
    ASSERT_EQ(restes.size(), 1u);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_ECLAIRAGE_RESTES", TexteDeChemin(m_Hote.Base + "_Vautoecl.dat"),
                                                        RaisonErreurSysteme(EIO), TexteDeChemin(restes[0]))});
    EXPECT_EQ(d.ModalResult(), mrNone);
    std::vector<SRefusLancement> reprise;
    EXPECT_TRUE(ReprendreLancements(m_Hote.Base, m_Harnais.Racine() + "/solveur/acoustique", reprise))
        << TexteRepriseImpossible(reprise);
    EXPECT_EQ(ContenusDossier(lieu), avant);
    d.close();
}

// In a project folder shared by a group (mode 2775), the results kept the group of the engine's
// folder they were moved from, not the project folder's: they have the group and the rights a file
// written there directly has.
TEST_F(CalcEclTest, LesResultatsPrennentLeGroupeDuDossierPartage) {
    if (geteuid() != 0) GTEST_SKIP() << "needs a folder of a group the writer's files do not get";
    const gid_t groupe = 65534;
    const fs::path lieu = fs::path(m_Harnais.Racine()) / "partage";
    fs::create_directories(lieu);
    ASSERT_EQ(chown(lieu.c_str(), static_cast<uid_t>(-1), groupe), 0);
    ASSERT_EQ(chmod(lieu.c_str(), 02775), 0);
    OuvrirCopie("partage");
    ASSERT_TRUE(EcrireFichierTest((lieu / "direct.txt").string(), "direct"));
    struct stat direct {};
    ASSERT_EQ(stat((lieu / "direct.txt").c_str(), &direct), 0);
    ASSERT_EQ(direct.st_gid, groupe);
    TCalculEclairage d(m_Hote);
    d.PauseMs = 0;
    d.show();
    d.ButtonOKClick();
    EXPECT_TRUE(Montres().empty());
    for (const char* resultat : {"_Eclairmt.dat", "_Vautoecl.dat"}) {
        struct stat etat {};
        ASSERT_EQ(stat((m_Hote.Base + resultat).c_str(), &etat), 0) << resultat;
        EXPECT_EQ(etat.st_gid, groupe) << resultat;
        EXPECT_EQ(etat.st_mode & 07777, direct.st_mode & 07777) << resultat;
    }
    d.close();
}

// A run while another holds the working folder is refused before any input is written.
TEST_F(CalcEclTest, DossierOccupe) {
    OuvrirCopie();
    FILE* verrou = OuvrirJournalVerrouille(Travail() + "/calcul.verrou");
    ASSERT_NE(verrou, nullptr);
    TCalculEclairage d(m_Hote);
    d.PauseMs = 0;
    d.show();
    d.ButtonOKClick();
    std::fclose(verrou);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_CALCUL_ECLAIRAGE_OCCUPE")});
    EXPECT_EQ(d.ModalResult(), mrNone);
    EXPECT_FALSE(fs::exists(Travail() + "/Surface.dat"));
    d.close();
}

// A run took the project folder's lock only once the engine had run: with another change of the
// folder under way, or a leftover there that could not be taken up, the computed results were
// thrown away and the user read that Eclairmt.dat could not be placed beside the project, with no
// reason. The lock is taken first now: such a run is refused before its inputs are written, the
// last results, the working folder and the project stay as they were, and the message says why.
TEST_F(CalcEclTest, UnCalculQuiNePourraitPasPrendreSesResultatsNeDemarrePas) {
    // The held change is not waited for.
    const SAttenteChangementCourte attente;
    // Sets the project's folder up, holding in `tenu` what must last through the run; the message
    // the run must show.
    using Preparation = std::function<std::string(const std::string& base, std::unique_ptr<CRemplacementFichiers>& tenu)>;
    const Preparation lancement = [](const std::string& base, std::unique_ptr<CRemplacementFichiers>& tenu) {
        tenu = std::make_unique<CRemplacementFichiers>(base + "_propa.lancement", FormesCalculs());
        const std::string entree = tenu->CheminNouveau(base + "_propa.dat");
        EXPECT_TRUE(!entree.empty() && EcrireFichierTest(entree, "propa\n") && tenu->Preparer()) << tenu->Erreur();
        return Texte("MSG_ERR_CHANGEMENT_EN_COURS", TexteDeChemin(fs::path(base).parent_path().string()));
    };
    // Another user's where it can be given to another, else open to all: not made here either way.
    const Preparation etranger = [](const std::string& base, std::unique_ptr<CRemplacementFichiers>&) {
        const std::string reste = base + ".eclairage.AbC123";
        EXPECT_TRUE(fs::create_directory(reste));
        EXPECT_TRUE(EcrireFichierTest(reste + "/verrou", ""));
        const uid_t autre = geteuid() == 0 ? 65534 : geteuid();
        if (geteuid() == 0)
            EXPECT_EQ(chown(reste.c_str(), autre, autre), 0);
        else
            fs::permissions(reste, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        if (geteuid() != 0) return Texte("MSG_ERR_RESTE_NON_CONFORME", TexteDeChemin(reste), TexteDeChemin(reste));
        const std::string proprietaire = Utf8VersCp1252(NomUtilisateur(autre));
        return Texte("MSG_ERR_RESTE_ETRANGER", TexteDeChemin(reste), proprietaire, proprietaire);
    };
    struct Cas {
        const char* Nom;
        const std::string& Echantillon;
        bool Naturel;
        const Preparation& Preparer;
    };
    const Cas cas[] = {
        {"un lancement en cours", kCalcEclSample, false, lancement},
        {"un lancement en cours, lumiere du jour", kCalcEclNaturel, true, lancement},
        {"le reste d'un autre", kCalcEclSample, false, etranger},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        OuvrirCopie("projets", "atelier", c.Echantillon);
        const fs::path lieu = fs::path(m_Hote.Base).parent_path();
        for (const auto& e : fs::directory_iterator(lieu))
            if (e.path().filename() != "atelier.hvn") fs::remove_all(e.path());
        ASSERT_TRUE(EcrireFichierTest(m_Hote.Base + "_Eclairmt.dat", "ancien\n"));
        std::unique_ptr<CRemplacementFichiers> tenu;
        const std::string message = c.Preparer(m_Hote.Base, tenu);
        const std::map<std::string, std::string> avant = ContenusDossier(lieu);
        const SCalcEclResultats grilles = CalcEclResultats(*m_Projet);
        const std::string travail = DossierCalculEclairage(m_Harnais.Racine(), c.Naturel);
        fs::remove(travail + "/Surface.dat");
        ASSERT_TRUE(EcrireFichierTest(travail + "/calcul.log", "fin_calcul\n"));

        TCalculEclairage d(m_Hote);
        d.PauseMs = 0;
        d.show();
        d.ButtonOKClick();
        EXPECT_EQ(Montres(), std::vector<std::string>{message});
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(ContenusDossier(lieu), avant);
        EXPECT_EQ(CalcEclGrillesChangees(grilles, CalcEclResultats(*m_Projet)), std::vector<size_t>{});
        // Neither an input written nor the last run's marker cleared: the engine did not start.
        EXPECT_FALSE(fs::exists(travail + "/Surface.dat"));
        EXPECT_EQ(LireFichierTest(travail + "/calcul.log"), "fin_calcul\n");
        d.close();
    }
}

// The project folder's lock is held while the engine runs, so that another program's change of
// the folder waits for the run, and let go once the results took their names.
TEST_F(CalcEclTest, LeDossierDuProjetEstTenuPendantLeMoteur) {
    OuvrirCopie();
    const std::string lieu = fs::path(m_Hote.Base).parent_path().string();
    ASSERT_EQ(lieu.find('\''), std::string::npos);
    fs::rename(Travail() + "/Lumex32", Travail() + "/Lumex32.vrai");
    RemplacerMoteur("#!/bin/sh\nif flock -n '" + lieu + "/" + kNomVerrouDossier +
                    "' true; then echo libre; else echo tenu; fi > dossier.txt\n" +
                    "exec ./Lumex32.vrai\n");
    TCalculEclairage d(m_Hote);
    d.PauseMs = 0;
    d.show();
    d.ButtonOKClick();
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(d.ModalResult(), mrOk);
    EXPECT_EQ(LireFichierTest(Travail() + "/dossier.txt"), "tenu\n");
    EXPECT_EQ(CalcEclNoms(lieu),
              (std::set<std::string>{kNomVerrouDossier, "atelier.hvn", "atelier_Eclairmt.dat", "atelier_Vautoecl.dat"}));
    EXPECT_GT(NiveauPlanDeTravail(), 0);
    CRemplacementFichiers ensuite(m_Hote.Base + "_propa.lancement", FormesCalculs(), 0);
    EXPECT_TRUE(ensuite.Verrouiller());
    d.close();
}

// "Ajouter au batch" leaves the inputs beside the project and queues it; a second add queues a
// second entry; "Ré-init. le batch" makes the next add start a new queue; a path with a tab is
// refused with its own message.
TEST_F(CalcEclTest, BatchAjoutsEtReinitialisation) {
    auto ajouter = [this](const std::string& dossier, const std::string& nom) {
        OuvrirCopie(dossier, nom);
        TCalculEclairage d(m_Hote);
        d.show();
        m_Harnais.Piloter(d);
        EXPECT_TRUE(m_Harnais.Cliquer("ButtonAjouterBatch"));
        EXPECT_TRUE(d.isVisible());   // the window stays open
        EXPECT_EQ(d.ButtonSoumettreBatch->isEnabled(), BatchEclairageEnAttente);
        d.close();
        return m_Hote.Base;
    };
    const std::string a = ajouter("projets", "a");
    const std::string b = ajouter("projets/b b été 日本", "b & ç");
    EXPECT_TRUE(Montres().empty());
    EXPECT_TRUE(BatchEclairageEnAttente);
    EXPECT_EQ(LireFichierTest(File()), "artificiel\t" + a + "\nartificiel\t" + b + "\n");
    for (const char* s : {"_SurfaceElec.dat", "_Source.dat", "_Courbe.dat", "_DiversElec.dat"})
        EXPECT_TRUE(fs::exists(b + s)) << s;
    // The curves of a queued run are named after their project.
    EXPECT_TRUE(fs::exists(Travail() + "/tmp/b & ç_DOWNLIGHT.cg"));

    // A path with a tab: refused, named as it is written; the queue as it was.
    ajouter("projets/été 日本\tb", "c");
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_CHEMIN_BATCH_ECLAIRAGE_REFUSE", TexteDeChemin(m_Hote.Base))});
    EXPECT_EQ(LireFichierTest(File()), "artificiel\t" + a + "\nartificiel\t" + b + "\n");

    // Re-initialised after confirmation (Cancel keeps it); the next add starts a new queue.
    TCalculEclairage d(m_Hote);
    d.show();
    Script().AjouterReponse(IDCANCEL);
    d.ButtonReInitBatchClick();
    EXPECT_TRUE(BatchEclairageEnAttente);
    Script().AjouterReponse(IDOK);
    d.ButtonReInitBatchClick();
    EXPECT_EQ(Messages().back().Texte, Texte("MSG_QUES_037"));
    EXPECT_EQ(Messages().back().Titre, Texte("MSG_CONFIRMATION"));
    EXPECT_FALSE(BatchEclairageEnAttente);
    EXPECT_FALSE(d.ButtonSoumettreBatch->isEnabled());
    EXPECT_FALSE(d.ButtonReInitBatch->isEnabled());
    d.close();
    Montres();
    ajouter("projets", "a");
    EXPECT_EQ(LireFichierTest(File()), "artificiel\t" + a + "\n");

    // "Soumettre le batch" hands the submission to the host, then follows the flag.
    TCalculEclairage s(m_Hote);
    m_Hote.Soumission = [] { BatchEclairageEnAttente = false; };
    s.show();
    EXPECT_TRUE(s.ButtonSoumettreBatch->isEnabled());
    s.ButtonSoumettreBatchClick();
    EXPECT_EQ(m_Hote.Compte("SoumettreBatchEclairage"), 1);
    EXPECT_FALSE(s.ButtonSoumettreBatch->isEnabled());
    s.close();
}

// --- Averaging

class MoyEclTest : public CalcEclTest {
protected:
    MoyEclTest() {
        GetCartographiesMoyennees().clear();
        OuvrirCopie("projets", "courant");
        for (const PlaceEclairage& place : ParcourirEclairageArtificiel(*m_Projet)) m_NbValeurs += place.NbValeurs();
    }
    ~MoyEclTest() override { GetCartographiesMoyennees().clear(); }
    // A computed project: its path, its result file holding `valeur` in every cell.
    std::string Projet(const std::string& nom, const std::string& valeur) const {
        const std::string base = m_Harnais.Racine() + "/projets/" + nom;
        std::string texte;
        for (long long i = 0; i < m_NbValeurs; ++i) texte += valeur + "\n";
        EXPECT_TRUE(EcrireFichierTest(base + "_Eclairmt.dat", texte));
        return base + ".hvn";
    }
    static void Lister(TResultatTraiterCartographiesEclairage& d, const std::vector<std::string>& chemins) {
        d.ListBoxFichiers->clear();
        for (const std::string& c : chemins) d.ListBoxFichiers->addItem(CheminVersQ(c));
    }
    // OK over the list, which must succeed.
    void MoyennerAvecSucces(const std::vector<std::string>& chemins) {
        TResultatTraiterCartographiesEclairage d(m_Hote);
        d.show();
        Lister(d, chemins);
        d.ButtonOKClick();
        EXPECT_TRUE(Montres().empty());
        EXPECT_EQ(d.ModalResult(), mrOk);
        d.close();
    }
    static std::vector<int> Choisis(const TResultatTraiterCartographiesEclairage& d) {
        std::vector<int> rangs;
        for (int i = 0; i < d.ListBoxFichiers->count(); ++i)
            if (d.ListBoxFichiers->item(i)->isSelected()) rangs.push_back(i);
        return rangs;
    }

    long long m_NbValeurs = 0;
};

// Projects named with accents and characters outside code page 1252 are listed as written and
// read from their own bytes.
TEST_F(MoyEclTest, CentEtTroisCentsDonnentDeuxCents_Lisible) {
    const std::string a = Projet("a été", "100"), b = Projet("b 日本 Łódź", "300");
    MoyennerAvecSucces({a, b});
    const CNiveauxEclairage* grille = m_Projet->GetCelluleEclairage(0)->GetNiveauxEclairage();
    ASSERT_NE(grille, nullptr);
    for (int r = 0; r < grille->GetNbX(); ++r)
        for (int c = 0; c < grille->GetNbY(); ++c) ASSERT_FLOAT_EQ(grille->GetEclairement(r, c), 200) << r << " " << c;
    EXPECT_EQ(m_Projet->GetNatureCartographie(), CARTO_MOYENNE);
    EXPECT_EQ(GetCartographiesMoyennees(), (std::vector<std::string>{a, b}));

    // The next opening shows the list again.
    TResultatTraiterCartographiesEclairage d(m_Hote);
    d.show();
    EXPECT_EQ(d.Fichiers(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(d.ListBoxFichiers->item(1)->text(), QString::fromUtf8(b.c_str()));
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    EXPECT_TRUE(CHarnaisFenetre::TextesCoupes(d).empty());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "ResultatTraiterCartographiesEclairage").empty());
    // A path far wider than the list reads too: its beginning and its file name, whole in its
    // tooltip, the list not scrolling sideways.
    const std::string longue = m_Harnais.Racine() + "/projets/" + std::string(40, 'W') + "/etude du batiment nord.hvn";
    d.ListBoxFichiers->addItem(CheminVersQ(longue));
    QCoreApplication::processEvents();
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "ResultatTraiterCartographiesEclairage-long").empty());
    d.close();
}

// Refusals leave every grid and the map kind as they were.
TEST_F(MoyEclTest, RefusSansChangement) {
    const std::string a = Projet("a", "100"), b = Projet("b", "300"), absent = m_Harnais.Racine() + "/projets/x.hvn";
    const std::string illisible = Projet("c d'été 日本", "mot");
    ASSERT_EQ(LireEclairements(*m_Projet, m_Harnais.Racine() + "/projets/a_Eclairmt.dat", CARTO_CALCULEE), 1);
    ASSERT_FLOAT_EQ(NiveauPlanDeTravail(), 100);
    struct Cas {
        const char* nom;
        std::vector<std::string> liste;
        std::string texte;
        std::vector<int> choisis;
    };
    const Cas cas[] = {
        {"un seul", {a}, Texte("MSG_ERR_589"), {}},
        {"resultat absent", {b, absent, a}, Texte("MSG_ERR_590"), {1}},
        {"lecture en echec", {b, a, illisible},
         Texte("MSG_ERR_591", TexteDeChemin(m_Harnais.Racine() + "/projets/c d'été 日本_Eclairmt.dat")), {2}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TResultatTraiterCartographiesEclairage d(m_Hote);
        d.show();
        Lister(d, c.liste);
        d.ButtonOKClick();
        EXPECT_EQ(Montres(), std::vector<std::string>{c.texte});
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(Choisis(d), c.choisis);
        EXPECT_FLOAT_EQ(NiveauPlanDeTravail(), 100);
        EXPECT_EQ(m_Projet->GetNatureCartographie(), CARTO_CALCULEE);
        EXPECT_TRUE(GetCartographiesMoyennees().empty());
        d.close();
    }
}

// A path is listed once, whether it comes from the open dialog or is the current project;
// "Retirer fichiers" wants a selection.
TEST_F(MoyEclTest, ListeSansDoublon) {
    TResultatTraiterCartographiesEclairage d(m_Hote);
    d.show();
    // Ł holds the byte 0x81, which code page 1252 lacks: read as such text, the path lost it.
    const std::string autre = m_Harnais.Racine() + "/projets/autre Łódź.hvn";
    d.ButtonProjetCourantClick();
    d.ButtonProjetCourantClick();
    Script().AjouterFichier(m_Hote.CheminFichier);
    d.ButtonAjouterFichiersClick();
    Script().AjouterFichier(autre);
    d.ButtonAjouterFichiersClick();
    Script().AjouterFichier(std::nullopt);
    d.ButtonAjouterFichiersClick();
    EXPECT_EQ(d.Fichiers(), (std::vector<std::string>{m_Hote.CheminFichier, autre}));
    EXPECT_EQ(Script().DemandesFichier().back().Options.Filtre, Texte("LIB_FichierProjet"));

    d.ButtonRetirerFichiersClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_592")});
    d.ListBoxFichiers->item(0)->setSelected(true);
    d.ButtonRetirerFichiersClick();
    EXPECT_EQ(d.Fichiers(), std::vector<std::string>{autre});
    d.close();
}

// Natural light: daylight factors 2 and 4 average to 3, the sky levels to their mean.
TEST_F(MoyEclTest, FacteursDeuxEtQuatreDonnentTrois) {
    OuvrirCopie("projets", "courant", kCalcEclNaturel);
    long long nb = 0;
    for (const PlaceEclairage& place : ParcourirEclairageNaturel(*m_Projet)) nb += place.NbValeurs();
    auto ensemble = [&](const std::string& nom, const std::string& ciel) {
        const std::string base = m_Harnais.Racine() + "/projets/" + nom;
        std::string valeurs, soleil;
        for (long long i = 0; i < nb; ++i) valeurs += ciel + "\n", soleil += "5\n";
        EXPECT_TRUE(EcrireFichierTest(base + "_EclExt_H_ciel.dat", "1000\n"));
        EXPECT_TRUE(EcrireFichierTest(base + "_EclairCiel.dat", valeurs));
        EXPECT_TRUE(EcrireFichierTest(base + "_EclairSoleil.dat", soleil));
        EXPECT_TRUE(EcrireFichierTest(base + "_EclairSoleil_ind.dat", soleil));
        return base + ".hvn";
    };
    MoyennerAvecSucces({ensemble("a", "20"), ensemble("b", "40")});
    int horizontales = 0;
    for (int i = 0; i < m_Projet->GetNbCellulesEclairage(); ++i) {
        const CCelluleEclairage* cellule = m_Projet->GetCelluleEclairage(i);
        EXPECT_FLOAT_EQ(cellule->GetNiveauxEclairageNaturel(RESULTAT_CIEL)->GetEclairement(0, 0), 30);
        EXPECT_FLOAT_EQ(cellule->GetNiveauxEclairageNaturel(RESULTAT_SOLEIL_DIRECT)->GetEclairement(0, 0), 5);
        if (!cellule->EstHorizontal()) continue;
        ++horizontales;
        const CNiveauxEclairage* facteur = cellule->GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR);
        for (int r = 0; r < facteur->GetNbX(); ++r)
            for (int c = 0; c < facteur->GetNbY(); ++c) ASSERT_FLOAT_EQ(facteur->GetEclairement(r, c), 3);
    }
    EXPECT_GT(horizontales, 0);
    EXPECT_EQ(m_Projet->GetNatureCartographie(), CARTO_MOYENNE);
}

}  // namespace
