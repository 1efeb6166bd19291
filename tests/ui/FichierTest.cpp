// The main window's file commands over a temporary installation with scripted services: closing,
// open (its failures included) and save-as with the protections of the calculations, and the
// export of a dissociable group.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "core/LancementCalculs.h"
#include "core/ListeGestion.h"
#include "core/Services.h"
#include "core/VersionFichier.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "platform/AppelsFichiers.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "FenetreAvecProjets.h"
#include "support/AttenteChangementCourte.h"
#include "support/CalculsTest.h"
#include "support/FichiersTest.h"
#include "support/HarnaisFenetre.h"
#include "support/ModeleTest.h"
#include "support/NomsDeChemins.h"
#include "ui/principal/TMainFenetre.h"
#include "ui/principal/TSelectionGroupe.h"

namespace fs = std::filesystem;

namespace {

class FichierTest : public FenetreAvecProjetsTest {
protected:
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
    const std::string chemin = CopieAtelier("atelier.hvn");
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
    // 40 x 25 x 8 m, with the program's decimal comma.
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
    const std::string atelier = CopieAtelier("atelier.hvn");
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

// A ".." after a link climbs from where the link leads, as the system opens the path: the
// project beside the link was opened, and then calculated, in place of the one named.
TEST_F(FichierTest, OuvertureAuDemarrage) {
    CopieAtelier("deux mots.hvn");
    fs::create_directories(m_Dossier + "/autre/sous");
    fs::copy_file(m_Dossier + "/deux mots.hvn", m_Dossier + "/autre/deux mots.hvn");
    fs::create_directory_symlink(m_Dossier + "/autre/sous", m_Dossier + "/x");
    struct Cas {
        const char* nom;
        std::vector<std::string> arguments;
        std::string ouvert;   // empty: no project
    };
    const Cas cas[] = {
        {"chemin coupe a son blanc", {m_Dossier + "/deux", "mots.hvn"}, m_Dossier + "/deux mots.hvn"},
        {"lien suivi de ..", {m_Dossier + "/x/../deux", "mots.hvn"}, m_Dossier + "/autre/deux mots.hvn"},
        {"relatif, lien suivi de ..", {"./x/../deux", "mots.hvn"}, m_Dossier + "/autre/deux mots.hvn"},
        {"fichier absent: pas de projet", {m_Dossier + "/absent.hvn"}, ""},
        // A "/" after the name names no file: the project beside it was opened.
        {"fichier suivi de /: pas de projet", {m_Dossier + "/deux mots.hvn/"}, ""},
        {"fichier derriere le lien suivi de /: pas de projet", {"x/../deux mots.hvn/"}, ""},
    };
    const fs::path courant = fs::current_path();
    fs::current_path(m_Dossier);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        m_Fenetre.reset();
        m_Fenetre.emplace(c.arguments);
        Montres();
        Fenetre().FileOpen();
        EXPECT_EQ(Script().DemandesFichier().size(), 0u) << "no dialog at start-up";
        if (!c.ouvert.empty()) {
            EXPECT_EQ(Montres(), std::vector<std::string>{});
            ASSERT_NE(Fenetre().Projet(), nullptr);
            EXPECT_EQ(Fenetre().NomFichier, c.ouvert);
        } else {
            const std::vector<std::string> montres = Montres();
            ASSERT_EQ(montres.size(), 1u);
            EXPECT_EQ(montres[0], Texte("MSG_ERR_506", Texte("ERR_PROJET_OUVERTURE", CheminAbsolu(c.arguments[0]))));
            EXPECT_EQ(Fenetre().Projet(), nullptr);
            EXPECT_EQ(ProjetCourant, nullptr);
            EXPECT_EQ(Fenetre().NomFichier, "");
            EXPECT_EQ(Titre(), "");
        }
    }
    fs::current_path(courant);
}

TEST_F(FichierTest, AnnulerLOuvertureOublieLesResultatsCharges) {
    const std::string chemin = CopieAtelier("atelier.hvn");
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
        // An input that no list of the manager holds any more will never run: it keeps nothing.
        {"nouveau chemin, DN en attente delaisse", "p.hvn", "q.hvn", false, {{"q_dn", ETAT_ABSENT}}, {}, 1, {}, true},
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
        // A "/" after a new name asks for a folder: a file "nouveau" was written.
        {"nom suivi de /", "p.hvn", "nouveau/", false, {}, {}, -1, {"MSG_ERR_630"}, false},
    };
    Fenetre().FileNew();
    int numero = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string dossier = m_Dossier + "/cas" + std::to_string(++numero);
        fs::create_directories(dossier + "/a.b");
        CCalculsTest calculs;
        const std::string file = CheminFileAttente(m_Harnais.Solveur(), 0);
        for (const auto& [base, etat] : c.calculs) {
            // ETAT_ABSENT stands for an input left waiting that nothing queues; a waiting one is queued.
            calculs.Preparer(dossier + "/" + base, etat == ETAT_ABSENT ? ETAT_EN_ATTENTE : etat);
            if (etat == ETAT_EN_ATTENTE) {
                ASSERT_TRUE(EcrireFichierTest(file, LigneFileAttente(dossier + "/" + base, false, "0")));
            }
        }
        const std::string choisi = dossier + "/" + c.choisi;
        const std::string courant = dossier + "/" + c.courant;
        if (c.existe) {
            ASSERT_TRUE(EcrireFichierTest(choisi, ancien));
        }
        // The file at its own path is the one the window read.
        Fenetre().NomFichier = courant;
        Fenetre().m_FichierLu = VersionFichier(courant);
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
        EXPECT_FALSE(fs::exists(dossier + "/nouveau")) << "nothing is written under a name that asks for a folder";
    }
    const auto& demandes = Script().DemandesFichier();
    ASSERT_FALSE(demandes.empty());
    EXPECT_TRUE(demandes[0].Enregistrer);
    EXPECT_EQ(demandes[0].Options, (SOptionsFichier{.Filtre = Texte("LIB_FichierProjet"),
                                                    .Titre = Texte("LIB_EnregistrerFichier"),
                                                    .Dossier = m_Dossier + "/cas1",
                                                    .Nom = "p.hvn",
                                                    .Extension = "hvn",
                                                    .DemanderEcrasement = false}));
}

// A project whose file's extension is in capitals, saved through the dialog answered with its
// name alone ("Bureau", given ".hvn"), was refused: its own results passed for another project's.
TEST_F(FichierTest, UnNomSansExtensionEnregistreLeProjetAuNomEnMajuscules) {
    const std::string dossier = m_Dossier + "/majuscules";
    fs::create_directories(dossier);
    const std::string courant = dossier + "/Bureau.HVN", donne = dossier + "/Bureau.hvn";
    ASSERT_TRUE(EcrireFichierTest(courant, "ancien contenu\n"));
    CCalculsTest calculs;
    calculs.Preparer(dossier + "/Bureau_tr", ETAT_TERMINE);
    Fenetre().FileNew();
    Fenetre().NomFichier = courant;
    Fenetre().m_FichierLu = VersionFichier(courant);
    Script().AjouterFichier(donne);
    Script().AjouterReponse(IDOK);
    EXPECT_EQ(Fenetre().FileSaveAs(Fenetre().MenuFichierEnregistrerSous), 1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_066")});
    EXPECT_EQ(Fenetre().NomFichier, courant);
    EXPECT_EQ(LireFichierTest(courant).rfind("pj1\t", 0), 0u);
    EXPECT_FALSE(fs::exists(donne));
}

// A save under the name of a calculation withdrawn in the manager, its withdrawal not done yet,
// advised to withdraw it ("retirez ce calcul"): it now says the withdrawal must end first.
TEST_F(FichierTest, UnCalculDejaRetireNEstPlusARetirer) {
    struct Cas {
        const char* Nom;
        const char* Etat;
        RetraitCalcul Retrait;
        const char* Cle;
    };
    const Cas cas[] = {
        {"en attente", kEtatEnAttente, RetraitCalcul::Aucun, "MSG_ERR_615"},
        {"retire, resultats a rendre", kEtatInterrompu, RetraitCalcul::Rendre, "MSG_ERR_615_RETRAIT"},
        {"retire, fichiers a supprimer", kEtatInterrompu, RetraitCalcul::Supprimer, "MSG_ERR_615_RETRAIT"},
    };
    Fenetre().FileNew();
    const std::string base = m_Dossier + "/q_dn", etat = m_Harnais.Solveur() + "/GestionCalculs.ini";
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        CCalculsTest calculs;
        calculs.Preparer(base, ETAT_EN_ATTENTE);
        ASSERT_TRUE(EcrireFichierTest(etat, TexteEtatGestion({{base, "N", kDepartImmediat, c.Etat, "", c.Retrait}}, "1")));
        Script().AjouterFichier(m_Dossier + "/q.hvn");
        EXPECT_EQ(Fenetre().FileSaveAs(Fenetre().MenuFichierEnregistrerSous), 2);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte(c.Cle)});
        EXPECT_FALSE(fs::exists(m_Dossier + "/q.hvn"));
        fs::remove(etat);
    }
    EXPECT_EQ(Texte("MSG_ERR_615_RETRAIT").find("retirez"), std::string::npos);
}

// A split calculation with part 1 finished and its other parts waiting was read as a mixture,
// neither waiting nor running: the project was saved under its name while the manager still
// ran the parts from the old inputs, and its results, consolidated after the save, passed for
// the saved project's. Any input of a calculation that waits or runs now refuses the save, under
// the project's own name and under another; finished parts count as results of that name; and a
// look that fails decides nothing.
TEST_F(FichierTest, UnCalculPartageEnAttenteOuEnCoursRefuseLEnregistrement) {
    struct Cas {
        const char* Nom;
        std::vector<CodeEtatCalcul> Parties;   // part 1, 2...; ETAT_ABSENT: no file of that part
        bool EnFile;                           // the manager's queue asks for the parts
        bool Illisible;                        // a look at part 2's log fails
        const char* CleMemeNom;                // shown when saved under its own name (nullptr: nothing)
        const char* CleAutreNom;               // shown when saved as another project of that name
    };
    const char* const kLecture = "MSG_ERR_ENREGISTREMENT_LECTURE_CALCUL";
    const Cas cas[] = {
        {"partie 1 terminee, les autres en attente", {ETAT_TERMINE, ETAT_EN_ATTENTE, ETAT_EN_ATTENTE}, true, false,
         "MSG_ERR_615", "MSG_ERR_615"},
        {"une partie en cours", {ETAT_TERMINE, ETAT_EN_COURS, ETAT_EN_ATTENTE}, true, false, "MSG_ERR_615",
         "MSG_ERR_615"},
        {"une partie en cours apres une partie effacee", {ETAT_TERMINE, ETAT_ABSENT, ETAT_EN_COURS}, false, false,
         "MSG_ERR_615", "MSG_ERR_615"},
        {"une partie en erreur, les autres en attente", {ETAT_ERREUR, ETAT_EN_ATTENTE}, true, false, "MSG_ERR_615",
         "MSG_ERR_615"},
        {"toutes en attente", {ETAT_EN_ATTENTE, ETAT_EN_ATTENTE}, true, false, "MSG_ERR_615", "MSG_ERR_615"},
        {"toutes terminees", {ETAT_TERMINE, ETAT_TERMINE}, false, false, "MSG_QUES_066", "MSG_ERR_616"},
        // No manager will run the parts left waiting: the finished one is a result of that name.
        {"partie 1 terminee, les autres en attente sans liste", {ETAT_TERMINE, ETAT_EN_ATTENTE}, false, false,
         "MSG_QUES_066", "MSG_ERR_616"},
        {"partie 1 terminee, partie 2 en erreur", {ETAT_TERMINE, ETAT_ERREUR}, false, false, "MSG_QUES_066",
         "MSG_ERR_616"},
        {"toutes en attente sans liste", {ETAT_EN_ATTENTE, ETAT_EN_ATTENTE}, false, false, nullptr, nullptr},
        {"etat d'une partie illisible", {ETAT_TERMINE, ETAT_TERMINE}, false, true, kLecture, kLecture},
    };
    const std::string file = CheminFileAttente(m_Harnais.Solveur(), 0);
    Fenetre().FileNew();
    int numero = 0;
    for (const Cas& c : cas) {
        for (const bool memeNom : {true, false}) {
            SCOPED_TRACE(std::string(c.Nom) + (memeNom ? ", meme nom" : ", autre nom"));
            const std::string dossier = m_Dossier + "/partage" + std::to_string(++numero);
            fs::create_directories(dossier);
            const std::string courant = dossier + "/p.hvn", choisi = memeNom ? courant : dossier + "/q.hvn";
            const std::string base = BaseProjet(choisi) + "_propa";
            ASSERT_TRUE(EcrireFichierTest(courant, "ancien\n"));
            CCalculsTest calculs;
            std::string lignes;
            for (size_t i = 0; i < c.Parties.size(); ++i) {
                const std::string partie = base + "_" + std::to_string(i + 1);
                if (c.Parties[i] == ETAT_ERREUR) {
                    ASSERT_TRUE(EcrireFichierTest(partie + ".dat", "donnees\n"));
                    ASSERT_TRUE(EcrireFichierTest(partie + ".log", "4242\r\n"));
                    ASSERT_TRUE(EcrireFichierTest(partie + ".err", "source hors du batiment\n"));
                    ASSERT_EQ(EtatFichiersCalcul(partie), ETAT_ERREUR);
                } else if (c.Parties[i] != ETAT_ABSENT) {
                    calculs.Preparer(partie, c.Parties[i]);
                }
                if (c.Parties[i] == ETAT_EN_ATTENTE) lignes += LigneFileAttente(partie, true, "0");
            }
            if (c.EnFile) {
                ASSERT_TRUE(EcrireFichierTest(file, lignes));
            }
            Fenetre().NomFichier = courant;
            Fenetre().m_FichierLu = VersionFichier(courant);
            const std::string log2 = base + "_2.log";
            if (c.Illisible) DefinirPanneAppelsFichiers([&](const char*, const std::string& nom) { return nom == log2 ? EIO : 0; });
            const char* cle = memeNom ? c.CleMemeNom : c.CleAutreNom;
            const bool question = cle && std::string(cle) == "MSG_QUES_066";
            Script().AjouterFichier(choisi);
            if (question) Script().AjouterReponse(IDOK);

            const bool ecrit = !cle || question;
            EXPECT_EQ(Fenetre().FileSaveAs(Fenetre().MenuFichierEnregistrerSous), ecrit ? 1 : 2);
            DefinirPanneAppelsFichiers({});

            std::vector<std::string> attendus;
            if (cle) attendus.push_back(cle == kLecture ? Texte(cle, log2, RaisonErreurSysteme(EIO)) : Texte(cle));
            EXPECT_EQ(Montres(), attendus);
            Script().VerifierScriptEpuise();
            EXPECT_EQ(LireFichierTest(choisi).rfind("pj1\t", 0) == 0, ecrit);
            EXPECT_EQ(Fenetre().NomFichier, ecrit ? choisi : courant);
            fs::remove(file);
        }
    }
}

// Saved under another name while a calculation of the former name waited or ran, the window said
// "Relancez le calcul" for the results that came beside the former project's file, and nothing
// said so. The save now tells where they will be, for the calculations that will make them only.
TEST_F(FichierTest, EnregistrerSousDitOuVontLesResultatsDeLAncienNom) {
    struct Cas {
        const char* Nom;
        std::vector<std::pair<std::string, CodeEtatCalcul>> Calculs;   // calculation path, state
        bool EnFile;                                                   // the queue asks for those waiting
        RetraitCalcul Retrait;                                         // the row of p_propa in the list
        bool ListeIllisible;                                           // the manager's list cannot be read
        std::string Attendu;                                           // the text shown after the save
    };
    const std::string ancien = m_Dossier + "/p.hvn", nouveau = m_Dossier + "/q.hvn";
    const Cas cas[] = {
        {"calcul partage a moitie fait", {{"p_propa_1", ETAT_TERMINE}, {"p_propa_2", ETAT_EN_ATTENTE}}, true,
         RetraitCalcul::Aucun, false,
         Texte("MSG_INFO_CALCUL_ANCIEN_NOM", nouveau, Texte("LIB_Propagation"), ancien,
               Texte("LIB_CalculAncienNomEnAttente"))},
        {"deux calculs, l'un en cours", {{"p_propa_1", ETAT_EN_ATTENTE}, {"p_tr", ETAT_EN_COURS}}, true,
         RetraitCalcul::Aucun, false,
         Texte("MSG_INFO_CALCULS_ANCIEN_NOM", nouveau, ancien,
               "\n- " + Texte("LIB_Propagation") + " : " + Texte("LIB_CalculAncienNomEnAttente") + "\n- " +
                   Texte("LIB_Tr") + " : " + Texte("LIB_CalculAncienNomEnCours"))},
        {"calcul que personne ne lancera", {{"p_propa_1", ETAT_EN_ATTENTE}}, false, RetraitCalcul::Aucun, false, ""},
        // Whether a manager will run it cannot be told: nothing is promised.
        {"liste du gestionnaire illisible", {{"p_propa", ETAT_EN_ATTENTE}}, false, RetraitCalcul::Aucun, true, ""},
        {"calcul retire", {{"p_propa", ETAT_EN_ATTENTE}}, false, RetraitCalcul::Rendre, false, ""},
        {"calcul termine", {{"p_propa", ETAT_TERMINE}}, false, RetraitCalcul::Aucun, false, ""},
    };
    const std::string file = CheminFileAttente(m_Harnais.Solveur(), 0), etat = m_Harnais.Solveur() + "/GestionCalculs.ini";
    Fenetre().FileNew();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_TRUE(EcrireFichierTest(ancien, "ancien\n"));
        fs::remove(nouveau);
        CCalculsTest calculs;
        std::string lignes;
        for (const auto& [nom, etatCalcul] : c.Calculs) {
            const std::string chemin = m_Dossier + "/" + nom;
            calculs.Preparer(chemin, etatCalcul);
            if (etatCalcul == ETAT_EN_ATTENTE) lignes += LigneFileAttente(chemin, nom.starts_with("p_propa_"), "0");
        }
        if (c.EnFile) {
            ASSERT_TRUE(EcrireFichierTest(file, lignes));
        }
        if (c.Retrait != RetraitCalcul::Aucun) {
            ASSERT_TRUE(EcrireFichierTest(
                etat, TexteEtatGestion({{m_Dossier + "/p_propa", "N", kDepartImmediat, kEtatInterrompu, "", c.Retrait}}, "1")));
        }
        if (c.ListeIllisible) {
            ASSERT_TRUE(EcrireFichierTest(etat, "pas une liste\n"));
        }
        Fenetre().NomFichier = ancien;
        Fenetre().m_FichierLu = VersionFichier(ancien);
        Script().AjouterFichier(nouveau);

        EXPECT_EQ(Fenetre().FileSaveAs(Fenetre().MenuFichierEnregistrerSous), 1);
        EXPECT_EQ(Fenetre().NomFichier, nouveau);
        EXPECT_EQ(Montres(), c.Attendu.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Attendu});
        EXPECT_EQ(LireFichierTest(ancien), "ancien\n") << "the former project's file stays as it was";
        for (const auto& [nom, etatCalcul] : c.Calculs) EffacerCalculTest(m_Dossier + "/" + nom);
        fs::remove(file);
        fs::remove(etat);
    }
}

// The texts of a save refused for a calculation's files that could not be looked at, and of the
// calculations of the former name, as their boxes show them: read whole, with long paths.
TEST_F(FichierTest, MessagesDesCalculsALEnregistrementSeLisent_Lisible) {
    const std::string dossier = m_Dossier + "/un dossier de projets assez long/etudes de l'annee";
    const std::string ancien = dossier + "/atelier de menuiserie.hvn", nouveau = dossier + "/atelier de menuiserie 2.hvn";
    std::string liste;
    for (const char* type : {"LIB_Propagation", "LIB_DL2", "LIB_Tr", "LIB_D2S", "LIB_DN"})
        liste += "\n- " + Texte(type) + " : " + Texte("LIB_CalculAncienNomEnAttente");
    const struct {
        const char* Capture;
        std::string Texte;
    } cas[] = {
        {"enregistrement-calcul-illisible",
         Texte("MSG_ERR_ENREGISTREMENT_LECTURE_CALCUL", dossier + "/atelier de menuiserie_propa_12.log",
               RaisonErreurSysteme(EIO))},
        {"enregistrement-calcul-ancien-nom",
         Texte("MSG_INFO_CALCUL_ANCIEN_NOM", nouveau, Texte("LIB_Propagation"), ancien, Texte("LIB_CalculAncienNomEnCours"))},
        {"enregistrement-calculs-ancien-nom", Texte("MSG_INFO_CALCULS_ANCIEN_NOM", nouveau, ancien, liste)},
    };
    ChargerTraductionsQt();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Capture);
        ASSERT_EQ(c.Texte.find("?MSG"), std::string::npos) << c.Texte;
        QMessageBox boite;
        PreparerBoiteMessage(boite, c.Texte, {}, TypeMessage::Information, MB_OK);
        boite.show();
        CHarnaisFenetre::LaisserAgir();
        EXPECT_EQ(DepuisQ(boite.text()), c.Texte);
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(boite), std::vector<std::string>{});
        EXPECT_TRUE(boite.screen()->availableGeometry().contains(boite.frameGeometry()));
        EXPECT_FALSE(CHarnaisFenetre::Capturer(boite, c.Capture).empty());
    }
}

// A project a launch set apart ("bureau_avant_lancement.hvn"), its results given back under the
// project's name: opening "bureau.hvn", deleted, said only that it could not be opened, and the
// file set apart opened without its results. Both now offer to give it the project's name back.
TEST_F(FichierTest, LeProjetMisAPartRetrouveSonNomALOuverture) {
    const std::string projet = m_Dossier + "/bureau.hvn", garde = m_Dossier + "/bureau_avant_lancement.hvn";
    const std::string contenu = LireFichierTest(CopieAtelier("atelier.hvn"));
    const struct {
        const char* Nom;
        std::string Choisi;
        bool ProjetPresent;   // another project holds the name
        int Reponse;          // 0: no question
        std::string Question;
        std::string Ouvert;   // the file open afterwards, empty: none
    } cas[] = {
        {"nom absent, accepte", projet, false, IDYES,
         Texte("MSG_QUES_PROJET_ABSENT_GARDE", projet, garde), projet},
        {"nom absent, refuse", projet, false, IDNO, Texte("MSG_QUES_PROJET_ABSENT_GARDE", projet, garde), ""},
        {"fichier mis a part, nom libre, accepte", garde, false, IDYES,
         Texte("MSG_QUES_PROJET_GARDE_NOM", garde, projet), projet},
        {"fichier mis a part, nom libre, refuse", garde, false, IDNO, Texte("MSG_QUES_PROJET_GARDE_NOM", garde, projet),
         garde},
        {"fichier mis a part, nom pris", garde, true, 0, Texte("MSG_INFO_PROJET_GARDE_NOM_PRIS", garde, projet), garde},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Fenetre().FileNew();
        fs::remove(projet);
        ASSERT_TRUE(EcrireFichierTest(garde, contenu));
        if (c.ProjetPresent) {
            ASSERT_TRUE(EcrireFichierTest(projet, contenu));
        }
        m_Harnais.OublierMontres();
        if (c.Reponse) Script().AjouterReponse(c.Reponse);
        Ouvrir(c.Choisi);
        Script().VerifierScriptEpuise();
        EXPECT_EQ(Montres(), std::vector<std::string>{c.Question});
        if (c.Ouvert.empty()) {
            EXPECT_NE(Fenetre().NomFichier, projet);
        } else {
            EXPECT_EQ(Fenetre().NomFichier, c.Ouvert);
        }
        // Given its name, it leaves the one it had; refused, it stays where it is.
        EXPECT_EQ(fs::exists(garde), c.Ouvert != projet || c.ProjetPresent);
        EXPECT_EQ(LireFichierTest(c.Ouvert.empty() ? garde : c.Ouvert), contenu);
    }
}

// A save looked at the calculations of its name before it wrote, outside the lock a launch
// holds: a launch could queue one of them in between, and find its project replaced by other
// settings. The save now looks again under the folder's lock, and writes nothing while it waits.
TEST_F(FichierTest, EnregistrerSousVerifieSousLeVerrouDuDossier) {
    const SAttenteChangementCourte attente;
    Fenetre().FileNew();
    const std::string chemin = m_Dossier + "/p.hvn";
    struct Cas {
        const char* Nom;
        bool Verrou;   // the folder's lock held, as by a launch under way
        std::string Message;
    };
    const Cas cas[] = {
        {"un calcul mis en file entre le choix et l'ecriture", false, Texte("MSG_ERR_615")},
        {"un lancement en cours dans le dossier", true, Texte("MSG_ERR_ENREGISTREMENT_OCCUPE", m_Dossier)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_TRUE(EcrireFichierTest(chemin, "ancien\n"));
        Fenetre().NomFichier = chemin;
        CCalculsTest calculs;
        int dossier = -1;
        CVerrouDossier verrou;
        if (c.Verrou) {
            ASSERT_EQ(OuvrirDossier(AT_FDCWD, m_Dossier, false, dossier), 0);
            ASSERT_EQ(VerrouillerDossier(dossier, 0, verrou), 0);
        }
        // Queued once the save has chosen its path, just before it takes the lock.
        bool misEnFile = c.Verrou;
        DefinirPanneAppelsFichiers([&](const char* appel, const std::string& nom) {
            if (!misEnFile && std::string(appel) == "flock" && nom == kNomVerrouDossier) {
                misEnFile = true;
                calculs.Preparer(m_Dossier + "/p_propa", ETAT_EN_ATTENTE);
                EXPECT_TRUE(EcrireFichierTest(CheminFileAttente(m_Harnais.Solveur(), 0),
                                              LigneFileAttente(m_Dossier + "/p_propa", false, "0")));
            }
            return 0;
        });
        Script().AjouterFichier(chemin);
        EXPECT_EQ(Fenetre().FileSaveAs(Fenetre().MenuFichierEnregistrerSous), 2);
        DefinirPanneAppelsFichiers({});
        verrou.Lacher();
        FermerDescripteur(dossier);
        EXPECT_TRUE(misEnFile);
        EXPECT_EQ(Montres(), std::vector<std::string>{c.Message});
        Script().VerifierScriptEpuise();
        EXPECT_EQ(LireFichierTest(chemin), "ancien\n");
        EffacerCalculTest(m_Dossier + "/p_propa");
        fs::remove(CheminFileAttente(m_Harnais.Solveur(), 0));
    }
}

// A save in a folder whose lock file this user may neither open nor replace (another user's, on a
// network folder where the folder's own lock does not keep the other computers out) said only that
// the project's file could not be written. It now names the lock file, its owner and its rights.
TEST_F(FichierTest, UnVerrouInaccessibleEstNommeALEnregistrement) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's lock file needs root";
    Fenetre().FileNew();
    const std::string chemin = m_Dossier + "/p.hvn", verrou = m_Dossier + "/" + kNomVerrouDossier;
    ASSERT_TRUE(EcrireFichierTest(chemin, "ancien\n"));
    ASSERT_TRUE(EcrireFichierTest(verrou, ""));
    ASSERT_EQ(chown(verrou.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(verrou.c_str(), 0600), 0);
    Fenetre().NomFichier = chemin;
    // Refused to this user as a network server refuses root, on a folder not of a local disk.
    DefinirPanneAppelsFichiers([](const char* appel, const std::string& nom) {
        const std::string a = appel;
        return a == "statfs" ? EIO : a == "open" && nom == kNomVerrouDossier ? EACCES : 0;
    });
    Script().AjouterFichier(chemin);
    EXPECT_EQ(Fenetre().FileSaveAs(Fenetre().MenuFichierEnregistrerSous), 2);
    DefinirPanneAppelsFichiers({});
    const std::vector<std::string> montres = Montres();
    EXPECT_EQ(montres, std::vector<std::string>{TexteVerrouInaccessible("MSG_ERR_ENREGISTREMENT_VERROU", verrou)});
    ASSERT_EQ(montres.size(), 1u);
    EXPECT_NE(montres[0].find("nobody"), std::string::npos);
    EXPECT_NE(montres[0].find("0600, "), std::string::npos);
    Script().VerifierScriptEpuise();
    EXPECT_EQ(LireFichierTest(chemin), "ancien\n");
}

// A launch with unchanged settings writes nothing: it relies on the file being the one this window
// read or wrote last, which another window's save replaces, or another program writes again.
TEST_F(FichierTest, UnEnregistrementDUneAutreFenetreSeVoit) {
    Fenetre().FileNew();
    const std::string chemin = m_Dossier + "/p.hvn";
    ASSERT_EQ(Fenetre().EcrireProjet(chemin, chemin), 1);
    Fenetre().ProjetEnregistre(chemin);
    EXPECT_TRUE(Fenetre().FichierProjetInchange());
    ASSERT_TRUE(EcrireFichierTest(chemin + ".autre", "enregistre ailleurs\n"));
    fs::rename(chemin + ".autre", chemin);
    EXPECT_FALSE(Fenetre().FichierProjetInchange());
    // Written elsewhere, as a launch writes it, the file is not the window's until it takes it.
    ASSERT_EQ(Fenetre().EcrireProjet(chemin, chemin + ".lance"), 1);
    EXPECT_FALSE(Fenetre().FichierProjetInchange());
    fs::rename(chemin + ".lance", chemin);
    Fenetre().ProjetEnregistre(chemin);
    EXPECT_TRUE(Fenetre().FichierProjetInchange());

    // Written again in place by another program with other bytes of the same size, its date then
    // set back (cp -p).
    std::string autre = LireFichierTest(chemin);
    ASSERT_EQ(autre.rfind("pj1\t", 0), 0u);
    ASSERT_TRUE(RecrireEnRemettantSaDate(chemin, autre.replace(0, 3, "pj2")));
    EXPECT_FALSE(Fenetre().FichierProjetInchange());
    ASSERT_EQ(Fenetre().EcrireProjet(chemin, chemin), 1);
    Fenetre().ProjetEnregistre(chemin);
    EXPECT_TRUE(Fenetre().FichierProjetInchange());
}

// Back in the window after its project's file was replaced (results given back with their
// project, in the manager's window): the file is opened again and the user told, once; with edits
// of his own he is asked once, not at every return, and again before a save writes over the file.
TEST_F(FichierTest, UnFichierRemplaceEstSuiviAuRetourDansLaFenetre) {
    Fenetre().show();
    QWidget ailleurs;
    ailleurs.show();
    const auto revenir = [&] {
        QApplication::setActiveWindow(&ailleurs);
        QApplication::setActiveWindow(&Fenetre());
        ASSERT_TRUE(Fenetre().isActiveWindow());
        QCoreApplication::processEvents();
    };
    const std::string chemin = CopieAtelier();
    Ouvrir(chemin);
    Montres();
    const std::string titre = Fenetre().Projet()->GetTitre();

    RemplacerParRenommage(chemin, AvecTitre(LireFichierTest(chemin), "Atelier rendu"));
    revenir();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_INFO_PROJET_REPRIS", chemin)});
    EXPECT_EQ(Fenetre().Projet()->GetTitre(), "Atelier rendu");
    EXPECT_FALSE(Fenetre().Projet()->EstModifie());
    EXPECT_EQ(Fenetre().NomFichier, chemin);
    revenir();
    EXPECT_EQ(Montres(), std::vector<std::string>{});

    Fenetre().Projet()->SetTitre("Mon atelier");
    RemplacerParRenommage(chemin, AvecTitre(LireFichierTest(chemin), titre));
    const std::string question = Texte("MSG_QUES_PROJET_REMPLACE", chemin);
    Script().AjouterReponse(IDCANCEL);
    revenir();
    revenir();
    EXPECT_EQ(Montres(), std::vector<std::string>{question});
    EXPECT_EQ(Fenetre().Projet()->GetTitre(), "Mon atelier");
    EXPECT_TRUE(Fenetre().Projet()->EstModifie());

    // Kept, and written over the file by the save that follows, asked nothing more.
    Script().AjouterReponse(IDYES);
    Script().AjouterFichier(chemin);
    Fenetre().MenuFichierEnregistrerSousClick(Fenetre().MenuFichierEnregistrerSous);
    EXPECT_EQ(Montres(), std::vector<std::string>{question});
    EXPECT_NE(LireFichierTest(chemin).find("\tMon atelier\t"), std::string::npos);
    EXPECT_FALSE(Fenetre().Projet()->EstModifie());
    EXPECT_TRUE(Fenetre().FichierProjetInchange());

    // Closed with edits after another replacement, dropped for the file: nothing is written.
    Fenetre().Projet()->SetTitre("Encore un titre");
    const std::string remplace = AvecTitre(LireFichierTest(chemin), titre);
    RemplacerParRenommage(chemin, remplace);
    for (const int reponse : {IDOK, IDYES, IDNO}) Script().AjouterReponse(reponse);
    EXPECT_TRUE(Fenetre().FormCloseQuery());
    EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_QUES_040"), Texte("MSG_QUES_041"), question}));
    EXPECT_EQ(LireFichierTest(chemin), remplace);
    EXPECT_EQ(Fenetre().Projet()->GetTitre(), titre);
}

// A save the window's commands did not check first (a calculation window's launch with changed
// settings, open while the file was replaced) asks before it writes over the file replaced.
TEST_F(FichierTest, UnFichierRemplaceNEstEcraseQueSurDemande) {
    for (const int reponse : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(reponse == IDOK ? "ecraser" : "annuler");
        const std::string chemin = CopieAtelier();
        Ouvrir(chemin);
        Montres();
        const std::string rendu = AvecTitre(LireFichierTest(chemin), "Atelier rendu");
        RemplacerParRenommage(chemin, rendu);
        Script().AjouterFichier(chemin);
        Script().AjouterReponse(reponse);
        EXPECT_EQ(Fenetre().FileSaveAs(), reponse == IDOK ? 1 : 2);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_PROJET_REMPLACE_ECRASER", chemin)});
        EXPECT_EQ(LireFichierTest(chemin) == rendu, reponse != IDOK);
        EXPECT_EQ(Fenetre().FichierProjetInchange(), reponse == IDOK);
    }
}

// A save looked at its file before the question on finished results and not again under the
// folder's lock: results given back with their project while that question was open were written
// over unasked. The save now looks again under the lock, and asks again when the file is not the
// window's nor the one the user agreed to write over.
TEST_F(FichierTest, UnFichierRemplacePendantUneQuestionNEstEcraseQueSurDemande) {
    struct Cas {
        const char* Nom;
        bool RemplaceAvant;   // replaced before the save, and written over on the user's word
        int Reponse;          // the answer to the question asked under the question's cover
    };
    const Cas cas[] = {
        {"remplace pendant la question, garde", false, IDCANCEL},
        {"remplace pendant la question, ecrase", false, IDOK},
        {"accord donne, puis remplace encore", true, IDCANCEL},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const std::string chemin = CopieAtelier();
        Ouvrir(chemin);
        Montres();
        CCalculsTest calculs;
        calculs.Preparer(m_Dossier + "/atelier_dn", ETAT_TERMINE);
        const std::string ecraser = Texte("MSG_QUES_PROJET_REMPLACE_ECRASER", chemin);
        std::vector<std::string> attendus;
        if (c.RemplaceAvant) {
            RemplacerParRenommage(chemin, AvecTitre(LireFichierTest(chemin), "Remplace avant"));
            Script().AjouterReponse(IDOK);
            attendus.push_back(ecraser);
        }
        const std::string rendu = AvecTitre(LireFichierTest(chemin), "Atelier rendu");
        Script().AjouterFichier(chemin);
        Script().AjouterReponse(IDOK, [&] { RemplacerParRenommage(chemin, rendu); });
        Script().AjouterReponse(c.Reponse);
        attendus.insert(attendus.end(), {Texte("MSG_QUES_066"), ecraser});

        EXPECT_EQ(Fenetre().FileSaveAs(Fenetre().MenuFichierEnregistrerSous), c.Reponse == IDOK ? 1 : 2);
        EXPECT_EQ(Montres(), attendus);
        Script().VerifierScriptEpuise();
        EXPECT_EQ(LireFichierTest(chemin) == rendu, c.Reponse != IDOK);
        EXPECT_EQ(Fenetre().FichierProjetInchange(), c.Reponse == IDOK);
        EffacerCalculTest(m_Dossier + "/atelier_dn");
    }
}

// The Save button went on to the save dialog after the window had opened the replaced file again
// in place of its project: there is nothing of the window's own left to save then.
TEST_F(FichierTest, LeBoutonEnregistrerSArreteQuandLeFichierEstRelu) {
    for (const bool modifie : {false, true}) {
        SCOPED_TRACE(modifie ? "modifications abandonnees" : "sans modification");
        const std::string chemin = CopieAtelier();
        Ouvrir(chemin);
        Montres();
        if (modifie) Fenetre().Projet()->SetTitre("Mon atelier");
        const std::string rendu = AvecTitre(LireFichierTest(chemin), "Atelier rendu");
        RemplacerParRenommage(chemin, rendu);
        if (modifie) Script().AjouterReponse(IDNO);
        Fenetre().SpeedButtonEnregistrerClick();
        EXPECT_EQ(Montres(), std::vector<std::string>{modifie ? Texte("MSG_QUES_PROJET_REMPLACE", chemin)
                                                              : Texte("MSG_INFO_PROJET_REPRIS", chemin)});
        Script().VerifierScriptEpuise();
        const auto& demandes = Script().DemandesFichier();
        EXPECT_TRUE(std::none_of(demandes.begin(), demandes.end(), [](const auto& d) { return d.Enregistrer; }))
            << "no save dialog";
        EXPECT_EQ(Fenetre().Projet()->GetTitre(), "Atelier rendu");
        EXPECT_EQ(LireFichierTest(chemin), rendu);
    }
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
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_630_NATURE", chemin,
                                                        "un fichier que vous ne pouvez pas modifier (droits " +
                                                            TexteDroits(chemin) + ")")});
    EXPECT_EQ(LireFichierTest(chemin), "ancien\n");
    EXPECT_EQ(Fenetre().NomFichier, m_Dossier + "/p.hvn");
}

// A save refused for what stands at the project's name, or at its folder's lock file's, said only
// that the project's file could not be written. It now says which file, what stands there, and
// what to do.
TEST_F(FichierTest, UnEnregistrementRefuseDitCeQuiTientLaPlace) {
    Fenetre().FileNew();
    const std::string chemin = m_Dossier + "/p.hvn", verrou = m_Dossier + "/" + kNomVerrouDossier;
    struct Cas {
        const char* Nom;
        std::string Place;   // made a folder, or a link to "ailleurs"
        bool Lien;
        std::string Message;
    };
    const Cas cas[] = {
        {"un dossier au nom du projet", chemin, false, Texte("MSG_ERR_630_NATURE", chemin, "un dossier")},
        {"un lien au nom du verrou", verrou, true,
         Texte("MSG_ERR_ENREGISTREMENT_VERROU_NON_FICHIER", verrou, "un lien symbolique vers ailleurs")},
        {"un dossier au nom du verrou", verrou, false,
         Texte("MSG_ERR_ENREGISTREMENT_VERROU_NON_FICHIER", verrou, "un dossier")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        fs::remove_all(chemin);
        fs::remove_all(verrou);
        if (c.Place != chemin) {
            ASSERT_TRUE(EcrireFichierTest(chemin, "ancien\n"));
        }
        ASSERT_TRUE(c.Lien ? symlink("ailleurs", c.Place.c_str()) == 0 : fs::create_directory(c.Place));
        Fenetre().NomFichier = chemin;
        Script().AjouterFichier(chemin);
        EXPECT_EQ(Fenetre().FileSaveAs(Fenetre().MenuFichierEnregistrerSous), -1);
        EXPECT_EQ(Montres(), std::vector<std::string>{c.Message});
        Script().VerifierScriptEpuise();
        if (c.Place != chemin) {
            EXPECT_EQ(LireFichierTest(chemin), "ancien\n");
        }
        EXPECT_TRUE(fs::is_symlink(c.Place) || fs::is_directory(c.Place)) << "left as it was";
    }
    fs::remove_all(verrou);
}

// --- Names of the calculation files

// A project kept where users keep it: the folder and the file as the user named them, through
// the open and save-as dialogs, the command line, the title and the messages. The dialog's path
// used to be read as code page 1252 text and the title to show the path's bytes as such: a
// project in "Dossier été" could not be opened from the menu, and save-as proposed a name in the
// folder above.
TEST_F(FichierTest, CheminsTelsQueLUtilisateurLesANommes) {
    for (const SNomDeChemin& c : NomsDeChemins()) {
        SCOPED_TRACE(c.Cas);
        const std::string dossier = m_Dossier + "/" + c.Dossier;
        ASSERT_TRUE(fs::create_directory(dossier));
        const std::string chemin = dossier + "/" + c.Fichier;
        fs::copy_file(kAtelier, chemin);

        // Opened by the dialog: the project, its path, the title as written.
        Ouvrir(chemin);
        EXPECT_EQ(Montres(), std::vector<std::string>{});
        ASSERT_NE(Fenetre().Projet(), nullptr);
        EXPECT_EQ(Fenetre().NomFichier, chemin);
        EXPECT_TRUE(Fenetre().windowTitle().startsWith(CheminVersQ(chemin))) << Fenetre().windowTitle().toStdString();

        // Save-as: the dialog opens in the project's folder with its name; a name typed there is
        // written in that folder.
        const std::string copie = dossier + "/copie.hvn";
        Script().AjouterFichier(copie);
        EXPECT_EQ(Fenetre().FileSaveAs(Fenetre().MenuFichierEnregistrerSous), 1);
        const SOptionsFichier& propose = Script().DemandesFichier().back().Options;
        EXPECT_EQ(propose.Dossier, dossier);
        EXPECT_EQ(propose.Nom, c.Fichier);
        EXPECT_EQ(Montres(), std::vector<std::string>{});
        EXPECT_EQ(Fenetre().NomFichier, copie);
        EXPECT_EQ(LireFichierTest(copie), LireFichierTest(chemin));
        EXPECT_TRUE(Fenetre().windowTitle().startsWith(CheminVersQ(copie)));

        // The command line.
        m_Fenetre.reset();
        m_Fenetre.emplace(std::vector<std::string>{chemin});
        Montres();
        Fenetre().FileOpen();
        EXPECT_EQ(Fenetre().NomFichier, chemin);
        EXPECT_TRUE(Fenetre().windowTitle().startsWith(CheminVersQ(chemin)));

        // A message naming a file shows its name as written.
        const std::string absent = dossier + "/absent " + c.Fichier;
        Ouvrir(absent);
        const std::vector<std::string> montres = Montres();
        ASSERT_EQ(montres.size(), 1u);
        EXPECT_TRUE(VersQ(montres[0]).contains(CheminVersQ(absent))) << VersQ(montres[0]).toStdString();
        EXPECT_EQ(Fenetre().NomFichier, chemin) << "the open project stays";
    }
}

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

// --- Export of a group: which groups are offered, which name the file dialog proposes, the
// overwrite question and the write failure, and the selection the window leaves behind.

std::vector<std::string> NomsMembres(const CGroupe& groupe) {
    std::vector<std::string> noms;
    for (const CEntiteGraphique* membre : groupe.Entites()) noms.push_back(membre->GetNom());
    return noms;
}

// The workshop sample with three groups: 1 "Presse" = {soa1, grv1}; 2 = an oblique screen the
// engine cannot take; 3 "Compresseur" = {pler3, soa3}.
class ExportGroupeTest : public FenetreAvecProjetsTest {
protected:
    void SetUp() override {
        Ouvrir(CopieAtelier());
        ASSERT_NE(Projet(), nullptr);
        CProjet& projet = *Projet();

        m_Presse = Ajouter("Presse", {projet.GetSourceAcoustique(0), projet.GetGroupe(0)});
        // Its sides run obliquely in all three axes.
        auto oblique = std::make_unique<CPlanEcranRectangulaire>(CPoint3D{10, 10, 1}, CPoint3D{11, 11, 2},
                                                                 CPoint3D{11, 9, 1});
        CPlanEcran* ecran = oblique.get();
        ASSERT_EQ(projet.AjouterEcran(std::move(oblique)), 1);
        Ajouter("Oblique", {ecran});
        m_Compresseur = Ajouter("Compresseur", {projet.GetEcran(2), projet.GetSourceAcoustique(2)});
        ASSERT_TRUE(m_Presse->EstCalculable());
        ASSERT_FALSE(projet.GetGroupeDissociable(1)->EstCalculable());
        ASSERT_TRUE(m_Compresseur->EstCalculable());
        Montres();
    }

    CProjet* Projet() { return Fenetre().Projet(); }

    CGroupeDissociable* Ajouter(const char* nom, std::vector<CEntiteGraphique*> membres) {
        auto groupe = std::make_unique<CGroupeDissociable>();
        groupe->SetNomGroupe(nom);
        for (CEntiteGraphique* membre : membres) groupe->AjouterEntite(membre);
        CGroupeDissociable* ajoute = groupe.get();
        EXPECT_EQ(Projet()->AjouterGroupeDissociable(std::move(groupe)), 1);
        return ajoute;
    }

    // Runs the export command; `utilisateur` plays the user in the window, shown as the program
    // shows it (captions, then FormShow), and the window closes with the result it left.
    int Exporter(const std::function<void(TSelectionGroupe&)>& utilisateur) {
        int resultat = -1;
        Script().AjouterModal([&](QDialog& d) {
            auto& fenetre = dynamic_cast<TSelectionGroupe&>(d);
            TraduireFenetre(&fenetre);
            fenetre.FormShow();
            utilisateur(fenetre);
            resultat = fenetre.ModalResult();
            fenetre.FormClose();
            return resultat;
        });
        Fenetre().MenuFichierExporterClick(Fenetre().MenuFichierExporter);
        Script().VerifierScriptEpuise();
        return resultat;
    }

    static void Choisir(TSelectionGroupe& fenetre, const char* item) {
        const int index = fenetre.ComboGroupe->findText(QString::fromUtf8(item));
        ASSERT_GE(index, 0) << item;
        fenetre.ComboGroupe->setCurrentIndex(index);
        fenetre.ComboGroupe->activated(index);
    }

    bool RienDeSelectionne() {
        for (const CEntiteGraphique* e : {static_cast<CEntiteGraphique*>(Projet()->GetSourceAcoustique(0)),
                                          static_cast<CEntiteGraphique*>(Projet()->GetGroupe(0)),
                                          static_cast<CEntiteGraphique*>(Projet()->GetEcran(2)),
                                          static_cast<CEntiteGraphique*>(Projet()->GetSourceAcoustique(2))})
            if (e->EstSelectionne()) return false;
        return true;
    }

    CGroupeDissociable* m_Presse = nullptr;
    CGroupeDissociable* m_Compresseur = nullptr;
};

}  // namespace

TEST_F(ExportGroupeTest, ListeLesGroupesValidesEtEcritCeluiChoisi) {
    const std::string chemin = m_Dossier + "/compresseur.grd";
    const int resultat = Exporter([&](TSelectionGroupe& fenetre) {
        // The invalid second group is not offered; the first is chosen and highlighted.
        ASSERT_EQ(fenetre.ComboGroupe->count(), 2);
        EXPECT_EQ(fenetre.ComboGroupe->itemText(0), "1");
        EXPECT_EQ(fenetre.ComboGroupe->itemText(1), "3");
        EXPECT_EQ(fenetre.EditNom->text(), "Presse");
        EXPECT_TRUE(Projet()->GetSourceAcoustique(0)->EstSelectionne());

        Choisir(fenetre, "3");
        EXPECT_EQ(fenetre.EditNom->text(), "Compresseur");
        EXPECT_FALSE(Projet()->GetSourceAcoustique(0)->EstSelectionne());
        EXPECT_TRUE(Projet()->GetEcran(2)->EstSelectionne());
        EXPECT_TRUE(Projet()->GetSourceAcoustique(2)->EstSelectionne());

        Script().AjouterFichier(chemin);
        fenetre.ButtonOK->click();
    });
    EXPECT_EQ(resultat, mrOk);
    EXPECT_TRUE(Montres().empty());
    EXPECT_TRUE(RienDeSelectionne());

    ASSERT_EQ(Script().DemandesFichier().size(), 2u);   // the project's open, then the export
    const CServicesScriptes::SDemandeFichier& demande = Script().DemandesFichier().back();
    EXPECT_TRUE(demande.Enregistrer);
    EXPECT_EQ(demande.Options.Filtre, Texte("LIB_FichierGroupe"));
    EXPECT_EQ(demande.Options.Titre, Texte("LIB_EnregistrerFichier"));
    EXPECT_EQ(demande.Options.Nom, "Compresseur");
    EXPECT_EQ(demande.Options.Extension, "grd");

    // The file holds the third group, members and all.
    CGroupeLibre lu;
    std::string erreur;
    int ligne = 0;
    ASSERT_EQ(Projet()->ImporterGroupe(chemin, lu, erreur, ligne), 1) << erreur << " line " << ligne;
    EXPECT_EQ(lu->GetNomGroupe(), "Compresseur");
    EXPECT_EQ(NomsMembres(*lu), (std::vector<std::string>{"pler3", "soa3"}));
    EXPECT_EQ(Projet()->GetNbGroupesDissociables(), 3) << "the export leaves the project as it was";
}

TEST_F(ExportGroupeTest, LeNomProposeEstCeluiDuGroupe) {
    struct Cas {
        const char* nom;
        std::string nomGroupe;
        std::string propose;
    };
    const Cas cas[] = {
        {"nom donne", "Compresseur", "Compresseur"},
        {"nom efface", "", Texte("LIB_SansNom")},
        {"jamais nomme", " ", " "},
        {"accents: le nom du fichier tel qu'ecrit", "Compresseur \xE9t\xE9", "Compresseur été"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        m_Compresseur->SetNomGroupe(c.nomGroupe);
        const int resultat = Exporter([this](TSelectionGroupe& fenetre) {
            Choisir(fenetre, "3");
            // The file choice cancelled: back to the window, the group still chosen.
            Script().AjouterFichier(std::nullopt);
            fenetre.ButtonOK->click();
            EXPECT_EQ(fenetre.ModalResult(), mrNone);
            EXPECT_EQ(fenetre.ComboGroupe->currentText(), "3");
            fenetre.ButtonAnnuler->click();
        });
        EXPECT_EQ(resultat, mrCancel);
        EXPECT_EQ(Script().DemandesFichier().back().Options.Nom, c.propose);
    }
    EXPECT_TRUE(Montres().empty());
}

TEST_F(ExportGroupeTest, UnFichierExistantNEstRemplaceQueSurAccord) {
    const std::string chemin = m_Dossier + "/presse.grd";
    ASSERT_TRUE(EcrireFichierTest(chemin, "ancien"));
    const int resultat = Exporter([&](TSelectionGroupe& fenetre) {
        Script().AjouterFichier(chemin);
        Script().AjouterReponse(IDCANCEL);
        fenetre.ButtonOK->click();
        EXPECT_EQ(fenetre.ModalResult(), mrNone) << "the window stays open";
        EXPECT_EQ(LireFichierTest(chemin), "ancien");

        Script().AjouterFichier(chemin);
        Script().AjouterReponse(IDOK);
        fenetre.ButtonOK->click();
    });
    EXPECT_EQ(resultat, mrOk);
    const std::vector<CServicesScriptes::SMessage>& messages = Messages();
    ASSERT_GE(messages.size(), 2u);
    for (size_t i = messages.size() - 2; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].Texte, Texte("MSG_QUES_028"));
        EXPECT_EQ(messages[i].Titre, Texte("MSG_AVERTISSEMENT"));
        EXPECT_EQ(messages[i].Type, TypeMessage::Question);
        EXPECT_EQ(messages[i].Boutons, MB_OKCANCEL);
    }
    EXPECT_EQ(Montres().size(), 2u);
    EXPECT_EQ(LireFichierTest(chemin).rfind("pra", 0), 0u) << "the group replaced the old file";
}

TEST_F(ExportGroupeTest, UnEchecDEcritureEstSignaleEtLaFenetreSeFerme) {
    const std::string chemin = m_Dossier + "/absent/presse.grd";
    const int resultat = Exporter([&](TSelectionGroupe& fenetre) {
        Script().AjouterFichier(chemin);
        fenetre.ButtonOK->click();
    });
    EXPECT_EQ(resultat, mrOk);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_498", chemin)});
    EXPECT_FALSE(fs::exists(m_Dossier + "/absent"));
}

TEST_F(ExportGroupeTest, AnnulerDeselectionneLeGroupe) {
    const int resultat = Exporter([&](TSelectionGroupe& fenetre) {
        ASSERT_TRUE(Projet()->GetSourceAcoustique(0)->EstSelectionne());
        fenetre.ButtonAnnuler->click();
    });
    EXPECT_EQ(resultat, mrCancel);
    EXPECT_TRUE(RienDeSelectionne());
    EXPECT_EQ(Script().DemandesFichier().size(), 1u) << "no file was asked for";
}

TEST_F(ExportGroupeTest, SansGroupeValideOKNEcritRien) {
    // Sources are calculated by Propagation only: the groups that hold one are invalid in Tr.
    Projet()->SetTypeCalculAcoustique(CALCUL_TR);
    ASSERT_FALSE(m_Presse->EstCalculable());
    ASSERT_FALSE(m_Compresseur->EstCalculable());
    const int resultat = Exporter([](TSelectionGroupe& fenetre) {
        EXPECT_EQ(fenetre.ComboGroupe->count(), 0);
        EXPECT_TRUE(fenetre.EditNom->text().isEmpty());
        fenetre.ButtonOK->click();
    });
    EXPECT_EQ(resultat, mrOk);
    EXPECT_EQ(Script().DemandesFichier().size(), 1u) << "no file was asked for";
    EXPECT_TRUE(Montres().empty());
}

// A picture of the window on the workshop, for a developer to look at.
TEST_F(ExportGroupeTest, Capture_Lisible) {
    Exporter([](TSelectionGroupe& fenetre) {
        fenetre.show();   // as the modal show does, so that its place on the screen is checked
        Choisir(fenetre, "3");
        fenetre.adjustSize();
        EXPECT_TRUE(CHarnaisFenetre::TextesManquants(fenetre).empty());
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(fenetre), std::vector<std::string>{});
        EXPECT_EQ(fenetre.windowTitle(), VersQ(Texte("LIB_SelectionGroupe")));
        EXPECT_FALSE(CHarnaisFenetre::Capturer(fenetre, "TSelectionGroupe").empty());
        fenetre.ButtonAnnuler->click();
    });
}
