// The main window's project file commands over a temporary installation with scripted services:
// closing, open (its failures included) and save-as with the protections of the calculations.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "core/EtatCalcul.h"
#include "core/Services.h"
#include "model/geometrie/CBatiment.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "FenetreAvecProjets.h"
#include "support/CalculsTest.h"
#include "support/FichiersTest.h"
#include "support/HarnaisFenetre.h"
#include "support/ModeleTest.h"
#include "ui/principal/TMainFenetre.h"

namespace fs = std::filesystem;

namespace {

class FichierTest : public FenetreAvecProjetsTest {
protected:
    std::string Copier(const std::string& nom) {
        const std::string chemin = m_Dossier + "/" + nom;
        fs::copy_file(kAtelier, chemin, fs::copy_options::overwrite_existing);
        return chemin;
    }
    std::string Titre() { return DepuisQ(Fenetre().windowTitle()); }
};

// --- Closing

TEST_F(FichierTest, FermerDemandeConfirmationPuisEnregistrement) {
    struct Cas {
        const char* nom;
        bool modifie;
        std::vector<int> reponses;
        bool fermee;
        std::vector<const char*> questions;
    };
    const Cas cas[] = {
        {"non modifie: une question", false, {IDOK}, true, {"MSG_QUES_040"}},
        {"non modifie, Annuler", false, {IDCANCEL}, false, {"MSG_QUES_040"}},
        {"modifie, sans enregistrer", true, {IDOK, IDNO}, true, {"MSG_QUES_040", "MSG_QUES_041"}},
        {"modifie, Annuler l'enregistrement", true, {IDOK, IDCANCEL}, false, {"MSG_QUES_040", "MSG_QUES_041"}},
        {"modifie, Annuler la fermeture", true, {IDCANCEL}, false, {"MSG_QUES_040"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Fenetre().FileNew();
        ASSERT_NE(Fenetre().Projet(), nullptr);
        if (c.modifie) Fenetre().Projet()->SetTitre("Hall");
        for (int reponse : c.reponses) Script().AjouterReponse(reponse);
        EXPECT_EQ(Fenetre().FormCloseQuery(), c.fermee);
        std::vector<std::string> attendus;
        for (const char* cle : c.questions) attendus.push_back(Texte(cle));
        EXPECT_EQ(Montres(), attendus);
        Script().VerifierScriptEpuise();
        if (c.modifie) {
            EXPECT_TRUE(Fenetre().Projet()->EstModifie()) << "nothing was saved";
            Fenetre().Projet()->SetModifie(false);
        }
    }
}

// --- Open

TEST_F(FichierTest, OuvrirAttacheLeProjetEtMontreLeVolume) {
    const char separateur = SeparateurDecimal();
    DefinirSeparateurDecimal(',');
    const std::string chemin = Copier("atelier.hvn");
    Fenetre().FileNew();
    Ouvrir(chemin);
    DefinirSeparateurDecimal(separateur);

    EXPECT_EQ(Montres(), std::vector<std::string>{});
    ASSERT_NE(Fenetre().Projet(), nullptr);
    EXPECT_EQ(ProjetCourant, Fenetre().Projet());
    EXPECT_EQ(Fenetre().NomFichier, chemin);
    EXPECT_EQ(Titre().rfind(chemin, 0), 0u) << Titre();
    EXPECT_TRUE(Fenetre().ProjetDefini);
    EXPECT_FALSE(Fenetre().Projet()->EstModifie());
    const CBatiment* batiment = Fenetre().Projet()->GetBatiment();
    ASSERT_NE(batiment, nullptr);
    // 40 x 25 x 8 m, with the locale's separator.
    EXPECT_EQ(DepuisQ(Fenetre().VolumeDuBatiment->text()), "8000,00");
    ASSERT_NE(BaseDessin, nullptr);
    EXPECT_NE(BaseDessin->Entite(batiment->GetEntiteDessin()), nullptr) << "the building is drawn";

    const auto& demandes = Script().DemandesFichier();
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_FALSE(demandes[0].Enregistrer);
    EXPECT_EQ(demandes[0].Options, (SOptionsFichier{.Filtre = Texte("LIB_FichierProjet"),
                                                    .Titre = Texte("LIB_ChargerFichier"),
                                                    .Extension = "hvn",
                                                    .DemanderEcrasement = false}));
}

// A file that cannot be read used to drop the open project: it now stays, drawn again in the
// views, whether its changes were kept or given up at the save question.
TEST_F(FichierTest, UnEchecDOuvertureGardeLeProjetOuvert) {
    const std::string atelier = Copier("atelier.hvn");
    const std::string illisible = m_Dossier + "/illisible.hvn";
    ASSERT_TRUE(EcrireFichierTest(illisible, "pas un projet\n"));
    struct Cas {
        const char* nom;
        std::string fichier;
        bool modifie;
    };
    const Cas cas[] = {
        {"fichier absent", m_Dossier + "/absent.hvn", false},
        {"fichier mal forme", illisible, false},
        {"projet modifie, modifications abandonnees", illisible, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ouvrir(atelier);
        ASSERT_EQ(Montres(), std::vector<std::string>{});
        CProjet* ouvert = Fenetre().Projet();
        ASSERT_NE(ouvert, nullptr);
        if (c.modifie) {
            ouvert->SetTitre("Hall modifie");
            Script().AjouterReponse(IDNO);
        }
        const std::string titre = Titre();
        const std::string volume = DepuisQ(Fenetre().VolumeDuBatiment->text());

        std::unique_ptr<CProjet> rien;
        std::string raison;
        int ligne = 0;
        ASSERT_EQ(CProjet::ChargerNouveau(c.fichier, rien, raison, ligne), -1);
        Ouvrir(c.fichier);

        std::vector<std::string> attendus;
        if (c.modifie) attendus.push_back(Texte("MSG_QUES_041"));
        attendus.push_back(Texte("MSG_ERR_506", raison));
        EXPECT_EQ(Montres(), attendus);
        Script().VerifierScriptEpuise();
        EXPECT_EQ(Fenetre().Projet(), ouvert);
        EXPECT_EQ(ProjetCourant, ouvert);
        EXPECT_EQ(ouvert->EstModifie(), c.modifie);
        EXPECT_EQ(Fenetre().NomFichier, atelier);
        EXPECT_EQ(Titre(), titre);
        EXPECT_EQ(DepuisQ(Fenetre().VolumeDuBatiment->text()), volume);
        ASSERT_NE(BaseDessin, nullptr);
        EXPECT_NE(BaseDessin->Entite(ouvert->GetBatiment()->GetEntiteDessin()), nullptr)
            << "the open project is drawn again";
        ouvert->SetModifie(false);
    }
}

TEST_F(FichierTest, OuvertureAuDemarrage) {
    Copier("deux mots.hvn");
    struct Cas {
        const char* nom;
        std::vector<std::string> arguments;
        bool ouvert;
    };
    const Cas cas[] = {
        {"chemin coupe a son blanc", {m_Dossier + "/deux", "mots.hvn"}, true},
        {"fichier absent: pas de projet", {m_Dossier + "/absent.hvn"}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        m_Fenetre.reset();
        m_Fenetre.emplace(c.arguments);
        Montres();
        Fenetre().FileOpen();
        EXPECT_EQ(Script().DemandesFichier().size(), 0u) << "no dialog at start-up";
        if (c.ouvert) {
            EXPECT_EQ(Montres(), std::vector<std::string>{});
            ASSERT_NE(Fenetre().Projet(), nullptr);
            EXPECT_EQ(Fenetre().NomFichier, m_Dossier + "/deux mots.hvn");
        } else {
            const std::vector<std::string> montres = Montres();
            ASSERT_EQ(montres.size(), 1u);
            EXPECT_EQ(montres[0], Texte("MSG_ERR_506", Texte("ERR_PROJET_OUVERTURE", c.arguments[0])));
            EXPECT_EQ(Fenetre().Projet(), nullptr);
            EXPECT_EQ(ProjetCourant, nullptr);
            EXPECT_EQ(Fenetre().NomFichier, "");
            EXPECT_EQ(Titre(), "");
        }
    }
}

TEST_F(FichierTest, AnnulerLOuvertureOublieLesResultatsCharges) {
    const std::string chemin = Copier("atelier.hvn");
    Ouvrir(chemin);
    CProjet* projet = Fenetre().Projet();
    ASSERT_NE(projet, nullptr);
    ASSERT_EQ(projet->GetDomaine(), DOMAINE_ACOUSTIQUE);
    Fenetre().ResultatsCharges = true;
    projet->SetCartographieImportee(true);

    Ouvrir(std::nullopt);
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    EXPECT_FALSE(projet->GetCartographieImportee());
    EXPECT_EQ(Fenetre().Projet(), projet);
    EXPECT_EQ(Fenetre().NomFichier, chemin);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
}

// --- Save as

TEST_F(FichierTest, EnregistrerSousProtegeLesCalculs) {
    const std::string ancien = "ancien contenu\n";
    struct Cas {
        const char* nom;
        std::string courant;          // NomFichier, relative to the folder of the case
        std::string choisi;           // the path the dialog gives
        bool existe;                  // the chosen file is there before
        std::vector<std::pair<std::string, CodeEtatCalcul>> calculs;   // base, state
        std::vector<int> reponses;
        int resultat;
        std::vector<std::string> cles;   // texts shown, in order
        bool ecrit;
    };
    const Cas cas[] = {
        {"propre chemin, Tr en cours", "p.hvn", "p.hvn", true, {{"p_tr", ETAT_EN_COURS}}, {}, 2, {"MSG_ERR_615"}, false},
        {"nouveau chemin, DN en attente", "p.hvn", "q.hvn", false, {{"q_dn", ETAT_EN_ATTENTE}}, {}, 2, {"MSG_ERR_615"}, false},
        {"nouveau chemin, Propagation terminee, sans projet", "p.hvn", "q.hvn", false, {{"q_propa", ETAT_TERMINE}}, {}, 2,
         {"MSG_ERR_616"}, false},
        {"nouveau chemin, calculs de l'ancien nom ignores", "p.hvn", "q.hvn", false, {{"p_tr", ETAT_TERMINE}}, {}, 1, {},
         true},
        {"autre casse: autre chemin", "p.hvn", "P.hvn", true, {}, {IDOK}, 1, {"MSG_QUES_028"}, true},
        {"autre casse, resultats termines", "p.hvn", "P.hvn", true, {{"P_dl2", ETAT_TERMINE}}, {}, 2, {"MSG_ERR_616"},
         false},
        {"propre chemin, DL2 et D2S termines: une question", "p.hvn", "p.hvn", true,
         {{"p_dl2", ETAT_TERMINE}, {"p_d2s", ETAT_TERMINE}}, {IDOK}, 1, {"MSG_QUES_066"}, true},
        {"propre chemin, resultats gardes", "p.hvn", "p.hvn", true, {{"p_dn", ETAT_TERMINE}}, {IDCANCEL}, 2,
         {"MSG_QUES_066"}, false},
        {"propre chemin sans calcul: pas de question", "p.hvn", "p.hvn", true, {}, {}, 1, {}, true},
        {"fichier existant remplace", "p.hvn", "q.hvn", true, {}, {IDOK}, 1, {"MSG_QUES_028"}, true},
        {"fichier existant garde", "p.hvn", "q.hvn", true, {}, {IDCANCEL}, 2, {"MSG_QUES_028"}, false},
        {"dossier absent", "p.hvn", "absent/q.hvn", false, {}, {}, -1, {"MSG_ERR_630"}, false},
        {"dossier a point, sans extension", "p.hvn", "a.b/c", false, {{"a_propa", ETAT_TERMINE}}, {}, 1, {}, true},
        {"dossier a point, base dans le dossier", "p.hvn", "a.b/c.hvn", false, {{"a.b/c_propa", ETAT_TERMINE}}, {}, 2,
         {"MSG_ERR_616"}, false},
    };
    Fenetre().FileNew();
    int numero = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string dossier = m_Dossier + "/cas" + std::to_string(++numero);
        fs::create_directories(dossier + "/a.b");
        CCalculsTest calculs;
        for (const auto& [base, etat] : c.calculs) calculs.Preparer(dossier + "/" + base, etat);
        const std::string choisi = dossier + "/" + c.choisi;
        const std::string courant = dossier + "/" + c.courant;
        if (c.existe) {
            ASSERT_TRUE(EcrireFichierTest(choisi, ancien));
        }
        Fenetre().NomFichier = courant;
        Script().AjouterFichier(choisi);
        for (int reponse : c.reponses) Script().AjouterReponse(reponse);

        EXPECT_EQ(Fenetre().FileSaveAs(Fenetre().MenuFichierEnregistrerSous), c.resultat);

        std::vector<std::string> attendus;
        for (const std::string& cle : c.cles)
            attendus.push_back(cle == "MSG_ERR_630" ? Texte(cle, choisi) : Texte(cle));
        EXPECT_EQ(Montres(), attendus);
        Script().VerifierScriptEpuise();
        EXPECT_EQ(Fenetre().NomFichier, c.ecrit ? choisi : courant);
        const std::string contenu = LireFichierTest(choisi);
        if (c.ecrit) {
            EXPECT_EQ(contenu.rfind("pj1\t", 0), 0u) << "the project is written";
        } else {
            EXPECT_EQ(contenu, c.existe ? ancien : "");
        }
    }
    const auto& demandes = Script().DemandesFichier();
    ASSERT_FALSE(demandes.empty());
    EXPECT_TRUE(demandes[0].Enregistrer);
    EXPECT_EQ(demandes[0].Options, (SOptionsFichier{.Filtre = Texte("LIB_FichierProjet"),
                                                    .Titre = Texte("LIB_EnregistrerFichier"),
                                                    .Nom = m_Dossier + "/cas1/p.hvn",
                                                    .Extension = "hvn",
                                                    .DemanderEcrasement = false}));
}

// Writing over a read-only file fails as on the system the program comes from: no question,
// the failure reported, the file untouched. Root may write anywhere, so the case needs a user.
TEST_F(FichierTest, EnregistrerSurUnFichierEnLectureSeule) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    const std::string chemin = m_Dossier + "/lecture-seule.hvn";
    ASSERT_TRUE(EcrireFichierTest(chemin, "ancien\n"));
    ASSERT_EQ(chmod(chemin.c_str(), 0444), 0);
    Fenetre().FileNew();
    Fenetre().NomFichier = m_Dossier + "/p.hvn";
    Script().AjouterFichier(chemin);
    EXPECT_EQ(Fenetre().FileSaveAs(), -1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_630", chemin)});
    EXPECT_EQ(LireFichierTest(chemin), "ancien\n");
    EXPECT_EQ(Fenetre().NomFichier, m_Dossier + "/p.hvn");
}

// --- Names of the calculation files

TEST_F(FichierTest, NomsDesFichiersDeCalcul) {
    struct Cas {
        const char* nom;
        std::string projet, base, baseDL2, double_;
    };
    const Cas cas[] = {
        {"extension", "D:\\etudes\\atelier.hvn", "D:\\etudes\\atelier", "D:\\etudes\\atelier_dl2",
         "D:\\\\etudes\\\\atelier.hvn"},
        {"point dans un dossier", "D:\\etudes.2024\\atelier", "D:\\etudes.2024\\atelier",
         "D:\\etudes.2024\\atelier_dl2", "D:\\\\etudes.2024\\\\atelier"},
        {"chemin Linux", "/a.b/c.hvn", "/a.b/c", "/a.b/c_dl2", "/a.b/c.hvn"},
    };
    Fenetre().FileNew();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Fenetre().NomFichier = c.projet;
        EXPECT_EQ(Fenetre().GetNomProjet(false), c.projet);
        EXPECT_EQ(Fenetre().GetNomProjet(true), c.double_);
        EXPECT_EQ(Fenetre().GetBaseProjet(), c.base);
        EXPECT_EQ(Fenetre().GetBaseCalcul(CALCUL_DL2), c.baseDL2);
        Fenetre().Projet()->SetTypeCalculAcoustique(CALCUL_DL2);
        EXPECT_EQ(Fenetre().GetBaseCalculCourant(), c.baseDL2);
    }
    EXPECT_EQ(Fenetre().ComposerBaseCalcul("/x/y", CALCUL_TR), "/x/y_tr");
}

}  // namespace
