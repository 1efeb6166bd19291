#include "engine/Moteur.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/ModeleCalcul.h"
#include "engine/ParametresMoteur.h"
#include "engine/Traceur.h"
#include "platform/Cp1252.h"
#include "platform/VerrouJournal.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/MoteurEssai.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A box room 5 × 5 × 3 m in octave bands, two sources (the second without rays), two cells.
constexpr const char* kDonneesMinimales =
    "Essai du cadre moteur\n"
    "6 0 0 3\n"
    "1 0 0 0\n1 15.0\n0 0 1 0\n"
    "1 0 0 5\n1 15.0\n0 0 1 0\n"
    "0 1 0 0\n1 15.0\n0 0 1 0\n"
    "0 1 0 5\n1 15.0\n0 0 1 0\n"
    "0 0 1 0\n1 25.0\n0 0 1 0\n"
    "0 0 1 3\n1 25.0\n0 0 1 0\n"
    "7 oct\n"
    "0.1 0.1 0.1 0.1 0.1 0.1 0.1\n"
    "0 0 0 0 0 0 0\n"
    "0\n0\n0\n"
    "0\n"
    "75\n"
    "0 0 0 0 0 0 0\n"
    "2\n"
    "1 1 1 80 80 80 80 80 80 80 100\n"
    "2 2 1 80 80 80 80 80 80 80 0\n"
    "2 1.0\n"
    "0 0 0 0 0 0 0\n"
    "1\n"
    "5 5 3\n"
    "3 3 1.5\n"
    "4 4 1.5\n"
    "30 30 30 30 30 30 30\n"
    "1\n";

constexpr const char* kLigneFin = "Temps \xe9" "coul\xe9";

void Ecrire(const std::string& chemin, const std::string& texte) {
    std::ofstream(chemin, std::ios::binary) << texte;
}

// The files of a calculation that exist, with their contents.
std::map<std::string, std::string> Instantane(const std::string& calcul) {
    std::map<std::string, std::string> fichiers;
    for (const char* extension : {".dat", ".log", ".err", ".res", ".sou", ".coh", ".cel", ".pln"})
        if (fs::exists(calcul + extension)) fichiers[extension] = LireFichierTest(calcul + extension);
    return fichiers;
}

// How a process ended: its exit code as the engine gives it (-1 to -5), or the signal that
// killed it.
struct CFin {
    std::optional<int> Code;
    int Signal = 0;
};

CFin AttendreFin(pid_t pid) {
    int statut = 0;
    if (waitpid(pid, &statut, 0) != pid) return {};
    if (WIFEXITED(statut)) return {static_cast<signed char>(WEXITSTATUS(statut)), 0};
    return {std::nullopt, WIFSIGNALED(statut) ? WTERMSIG(statut) : 0};
}

// A temporary installation: the program beside a "Parametres.ini", and a calculation folder.
class Quavix2 : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path solveur = m_Dossier.Chemin() / "solveur" / "acoustique";
        fs::create_directories(solveur);
        fs::create_directories(m_Dossier.Chemin() / "etudes");
        m_Programme = (solveur / "Quavix2").string();
        fs::copy_file(HALVANE_QUAVIX2, m_Programme);
        Ecrire((solveur / "Parametres.ini").string(), "SEUIL_CALCUL_DL2=25.0\nTEMPS_AFFICHAGE=2.0\n");
        m_Calcul = m_Dossier / "etudes/atelier";
        m_Console = m_Dossier / "console.txt";
    }

    // Runs the program with the arguments, its console going to m_Console.
    CFin Executer(const std::vector<std::string>& arguments) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            FILE* console = std::freopen(m_Console.c_str(), "w", stdout);
            if (!console) _exit(127);
            dup2(fileno(console), STDERR_FILENO);
            std::vector<char*> argv{m_Programme.data()};
            std::vector<std::string> copies = arguments;
            for (std::string& a : copies) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(m_Programme.c_str(), argv.data());
            _exit(127);
        }
        return AttendreFin(pid);
    }

    CDossierTemporaire m_Dossier{"moteur"};
    std::string m_Programme, m_Calcul, m_Console;
};

}  // namespace

TEST_F(Quavix2, LigneDeCommandeRefusee) {
    // Paths of exactly 145 and 146 characters, in the temporary folder.
    const std::string base = m_Dossier.Texte() + "/";
    const std::string chemin145 = base + std::string(145 - base.size(), 'c');
    const std::string chemin146 = chemin145 + "c";
    struct Cas {
        const char* nom;
        std::vector<std::string> arguments;
        const char* console;
    };
    const Cas cas[] = {
        {"sans argument", {}, "Utilisez le nom de fichier : "},
        {"entree absente", {m_Calcul}, "Nom de fichier = "},
        {"145 caracteres: accepte, puis entree absente", {chemin145}, "Nom de fichier = "},
        {"146 caracteres", {chemin146}, "Nom de fichier trop long !\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const CFin fin = Executer(c.arguments);
        EXPECT_EQ(fin.Code, SORTIE_FICHIERS);
        const std::string console = LireFichierTest(m_Console);
        EXPECT_NE(console.find(c.console), std::string::npos) << console;
        EXPECT_NE(console.find("Erreur(s) trouv\xe9" "e(s)"), std::string::npos) << console;
    }
    // A refused start creates no file: a missing input must not make the calculation look started.
    EXPECT_TRUE(Instantane(m_Calcul).empty());
    EXPECT_TRUE(Instantane(chemin145).empty());
}

TEST_F(Quavix2, UnCalculEnCoursNestPasTouche) {
    // A second start on a calculation whose engine still runs used to empty its listing and
    // error file before finding the ".log" taken; it must now leave every file as it is.
    Ecrire(m_Calcul + ".dat", kDonneesMinimales);
    Ecrire(m_Calcul + ".res", "listing en cours\n");
    Ecrire(m_Calcul + ".err", "");
    Ecrire(m_Calcul + ".sou", "contributions en cours\n");
    Ecrire(m_Calcul + ".coh", "niveaux coherents en cours\n");

    int tubePret[2], tubeFin[2];
    ASSERT_EQ(pipe(tubePret), 0);
    ASSERT_EQ(pipe(tubeFin), 0);
    std::fflush(nullptr);
    const pid_t enCours = fork();
    ASSERT_GE(enCours, 0);
    if (enCours == 0) {
        // The running engine: holds the lock with its pid line written, until told to end.
        close(tubePret[0]);
        close(tubeFin[1]);
        FILE* journal = OuvrirJournalVerrouille(m_Calcul + ".log");
        if (journal) {
            std::fprintf(journal, "%d\nTemps 1 0.000000\nSource # 1 \n", static_cast<int>(getpid()));
            std::fflush(journal);
        }
        const char pret = journal ? 'o' : 'n';
        (void)!write(tubePret[1], &pret, 1);
        char fin;
        (void)!read(tubeFin[0], &fin, 1);
        _exit(0);
    }
    close(tubePret[1]);
    close(tubeFin[0]);
    char pret = 0;
    ASSERT_EQ(read(tubePret[0], &pret, 1), 1);
    ASSERT_EQ(pret, 'o');

    const auto avant = Instantane(m_Calcul);
    const CFin fin = Executer({m_Calcul});
    const auto apres = Instantane(m_Calcul);

    close(tubeFin[1]);
    AttendreFin(enCours);
    close(tubePret[0]);

    EXPECT_EQ(fin.Code, SORTIE_FICHIERS);
    EXPECT_EQ(apres, avant);
    EXPECT_NE(LireFichierTest(m_Console).find(m_Calcul + ".log : calcul d\xe9j\xe0 en cours\n"), std::string::npos);
}

TEST_F(Quavix2, UneExecutionCompleteFinitSonJournal) {
    Ecrire(m_Calcul + ".dat", kDonneesMinimales);
    Ecrire(m_Calcul + ".err", "erreur d'une execution precedente\n");

    const CFin fin = Executer({m_Calcul});
    ASSERT_EQ(fin.Code, SORTIE_NORMALE) << LireFichierTest(m_Console) << LireFichierTest(m_Calcul + ".err");

    const std::string journal = LireFichierTest(m_Calcul + ".log");
    std::istringstream lignes(journal);
    std::string ligne, derniere;
    std::getline(lignes, ligne);
    EXPECT_FALSE(ligne.empty());
    EXPECT_EQ(ligne.find_first_not_of("0123456789"), std::string::npos) << "first line: the pid, " << ligne;
    while (std::getline(lignes, ligne))
        if (!ligne.empty()) derniere = ligne;
    EXPECT_EQ(derniere.rfind(kLigneFin, 0), 0u) << journal;
    EXPECT_NE(journal.find("Source # 1 \n"), std::string::npos);
    EXPECT_NE(journal.find("Source # 2 \n"), std::string::npos);
    EXPECT_NE(journal.find("\n\t\tFIN DU CALCUL\n\n"), std::string::npos);

    EXPECT_EQ(LireFichierTest(m_Calcul + ".err"), "");
    EXPECT_NE(LireFichierTest(m_Calcul + ".res").find(std::string("\n") + kLigneFin + " : "), std::string::npos);
    for (const char* extension : {".sou", ".coh", ".cel", ".pln"}) {
        SCOPED_TRACE(extension);
        EXPECT_TRUE(fs::exists(m_Calcul + extension));
    }
    EXPECT_FALSE(EstVerrouilleEnEcriture(m_Calcul + ".log"));
}

namespace {

// A tracer that tells the test it has started tracing, then waits to be stopped.
class CTraceurBloque : public CTraceur {
public:
    CTraceurBloque(int pret, int attente) : m_Pret(pret), m_Attente(attente) {}
    bool CreerPileRayons() override { return true; }
    void TracerSource(CModeleCalcul&, int) override {
        const char c = 'o';
        (void)!write(m_Pret, &c, 1);
        char fin;
        (void)!read(m_Attente, &fin, 1);
    }

private:
    int m_Pret, m_Attente;
};

}  // namespace

TEST_F(Quavix2, UnSignalPendantLeTraceLaisseUnJournalSansFin) {
    // The manager's stop (SIGTERM, or SIGKILL) must leave a run that reads as interrupted: no end
    // line, ".err" empty, lock released. A fault (SIGSEGV) reads as an error: ".err" not empty.
    struct Cas {
        const char* nom;
        int signal;
        std::optional<int> code;
        const char* erreurs;
    };
    const Cas cas[] = {
        {"arret du gestionnaire", SIGTERM, SORTIE_ERREURS, ""},
        {"interruption", SIGINT, SORTIE_ERREURS, ""},
        {"arret force", SIGKILL, std::nullopt, ""},
        {"faute memoire", SIGSEGV, SORTIE_ERREURS, "ERREUR DE SEGMENTATION MEMOIRE\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrire(m_Calcul + ".dat", kDonneesMinimales);
        int tubePret[2], tubeAttente[2];
        ASSERT_EQ(pipe(tubePret), 0);
        ASSERT_EQ(pipe(tubeAttente), 0);
        std::fflush(nullptr);
        const pid_t moteur = fork();
        ASSERT_GE(moteur, 0);
        if (moteur == 0) {
            if (!std::freopen(m_Console.c_str(), "w", stdout)) _exit(127);
            CTraceurBloque traceur(tubePret[1], tubeAttente[0]);
            std::string programme = m_Programme, calcul = m_Calcul;
            char* argv[] = {programme.data(), calcul.data(), nullptr};
            const int code = ExecuterMoteur(2, argv, traceur);
            std::fflush(nullptr);
            _exit(code);
        }
        close(tubePret[1]);
        close(tubeAttente[0]);
        char pret = 0;
        ASSERT_EQ(read(tubePret[0], &pret, 1), 1);
        ASSERT_TRUE(EstVerrouilleEnEcriture(m_Calcul + ".log"));
        kill(moteur, c.signal);
        const CFin fin = AttendreFin(moteur);
        close(tubePret[0]);
        close(tubeAttente[1]);

        if (c.code) EXPECT_EQ(fin.Code, c.code);
        else EXPECT_EQ(fin.Signal, c.signal);
        const std::string journal = LireFichierTest(m_Calcul + ".log");
        EXPECT_NE(journal.find("Source # 1 \n"), std::string::npos) << journal;
        EXPECT_EQ(journal.find(kLigneFin), std::string::npos) << journal;
        EXPECT_EQ(LireFichierTest(m_Calcul + ".err"), c.erreurs);
        EXPECT_FALSE(EstVerrouilleEnEcriture(m_Calcul + ".log"));
        if (c.signal == SIGINT) {
            const std::string listing = LireFichierTest(m_Calcul + ".res");
            const std::string message = "\n\nSignal SIGINT re\xe7u\n";
            EXPECT_EQ(listing.substr(listing.size() - std::min(listing.size(), message.size())), message);
        }
    }
}

TEST(ParametresMoteur, LectureCommeLeProgrammePrincipal) {
    const CParametresMoteur defaut;
    struct Cas {
        const char* nom;
        const char* contenu;  // nullptr: no file
        CParametresMoteur attendu;
    };
    auto avec = [&](auto modifier) {
        CParametresMoteur p = defaut;
        modifier(p);
        return p;
    };
    const Cas cas[] = {
        {"pas de fichier", nullptr, defaut},
        {"fichier vide", "", avec([](CParametresMoteur&) {})},
        {"fichier complet",
         "SEUIL_CALCUL_DL2=30.0\nSEUIL_CALCUL_TR=31.5\nSEUIL_CALCUL_D2S=32\nSEUIL_CALCUL_DN=33.0\n"
         "CRITERE_ARRET_SOUS_SEUIL=15.0\nTEMPS_REVERB_SEUIL=1.5\nTEMPS_AFFICHAGE=0.5\nPROFONDEUR_DIFFRACTION=2\n",
         avec([](CParametresMoteur& p) {
             p.seuildl2 = 30, p.seuiltr = 31.5, p.seuild2s = 32, p.seuildn = 33;
             p.criterearret = 15, p.tempsaffichage = 0.5, p.profondeurdiffraction = 2;
         })},
        {"diffraction desactivee", "PROFONDEUR_DIFFRACTION=0\r\n",
         avec([](CParametresMoteur& p) { p.profondeurdiffraction = 0; })},
        {"blancs autour de = et commentaires", "! seuils\n  SEUIL_CALCUL_TR = 28.0  ! commentaire\n# fin\n",
         avec([](CParametresMoteur& p) { p.seuiltr = 28; })},
        {"cle apres une marque de commentaire: ignoree", "! SEUIL_CALCUL_DN=40.0\n",
         avec([](CParametresMoteur&) {})},
        {"deux cles sur une ligne: seule la premiere", "SEUIL_CALCUL_TR=30 SEUIL_CALCUL_DN=40\n",
         avec([](CParametresMoteur& p) { p.seuiltr = 30; })},
        {"marque d'ordre UTF-8 avant la premiere cle", "\xEF\xBB\xBFSEUIL_CALCUL_TR=40.0\n",
         avec([](CParametresMoteur& p) { p.seuiltr = 40; })},
    };
    // The defaults are the values the installation ships.
    EXPECT_EQ(defaut.seuildl2, 25.0);
    EXPECT_EQ(defaut.seuild2s, 30.0);
    EXPECT_EQ(defaut.seuildn, 30.0);
    const CDossierTemporaire dossier("parametres");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = dossier / "Parametres.ini";
        fs::remove(chemin);
        if (c.contenu) Ecrire(chemin, c.contenu);
        const CParametresCalcul parametres = CParametresCalcul::Lire(chemin);
        EXPECT_FALSE(parametres.Refuse());
        const CParametresMoteur lu = CParametresMoteur::Depuis(parametres);
        EXPECT_EQ(lu.seuildl2, c.attendu.seuildl2);
        EXPECT_EQ(lu.seuiltr, c.attendu.seuiltr);
        EXPECT_EQ(lu.seuild2s, c.attendu.seuild2s);
        EXPECT_EQ(lu.seuildn, c.attendu.seuildn);
        EXPECT_EQ(lu.profondeurdiffraction, c.attendu.profondeurdiffraction);
        EXPECT_EQ(lu.tempsaffichage, c.attendu.tempsaffichage);
        EXPECT_EQ(lu.criterearret, c.attendu.criterearret);
    }
}

// A folder at the file's name is refused and was counted as a file opened.
TEST(ParametresMoteur, UnDossierNEstPasUnFichierOuvert) {
    const CDossierTemporaire dossier("parametres");
    const std::string chemin = dossier / "Parametres.ini";
    fs::create_directory(chemin);
    const CParametresCalcul lus = CParametresCalcul::Lire(chemin);
    EXPECT_TRUE(lus.Refuse());
    EXPECT_FALSE(lus.FichierOuvert());
}

TEST(Moteur, DureesEtTempsRestant) {
    const moteur::CDureeDecomposee heure = moteur::DecomposerDuree(3600.0f);
    EXPECT_EQ(heure.Heures, 0);
    EXPECT_EQ(heure.Minutes, 59);
    EXPECT_FLOAT_EQ(heure.Secondes, 60.0f);
    const moteur::CDureeDecomposee longue = moteur::DecomposerDuree(3725.5f);
    EXPECT_EQ(longue.Heures, 1);
    EXPECT_EQ(longue.Minutes, 2);
    EXPECT_FLOAT_EQ(longue.Secondes, 5.5f);

    EXPECT_EQ(moteur::LigneTempsRestant(86400 + 3600 + 60 + 1),
              "Temps restant estim\xe9 : 1 jour(s) 1 heures(s) 1 min(s)\n");
    EXPECT_EQ(moteur::LigneTempsRestant(3600 + 60 + 1), "Temps restant estim\xe9 : 1 heure(s) 1 minute(s) 1 sec(s)\n");

    // The mean divides by ten from the first estimate on, so the first nine underestimate.
    moteur::CAnneauEstimations anneau;
    EXPECT_EQ(anneau.Ajouter(100), 10);
    for (int i = 0; i < 8; ++i) anneau.Ajouter(100);
    EXPECT_EQ(anneau.Ajouter(100), 100);
    EXPECT_EQ(anneau.Ajouter(200), 110);  // the oldest estimate makes room
}

// A parameter file the engine cannot trust stops the run before anything is traced: a threshold
// of 1e300 dB once sent the rays on for hours, one of -25 or 0 stopped them at once, a key given
// twice or not a number read as some other value without a word, and a file it could not read
// ran on the defaults. The reason comes first, on the line the manager shows.
TEST_F(Quavix2, DesParametresAbsurdesArretentLeCalculAvantLeTrace) {
    const std::string parametres = (m_Dossier.Chemin() / "solveur" / "acoustique" / "Parametres.ini").string();
    enum Forme { Ecrit, Illisible, Dossier, LienSurLuiMeme };
    struct Cas {
        const char* nom;
        std::string contenu;
        std::string erreur;  // the first line
        Forme forme = Ecrit;
    };
    const Cas cas[] = {
        {"1e300 sans point", "SEUIL_CALCUL_DL2=1e300\n",
         "La valeur 1e300 de la cl\xe9 SEUIL_CALCUL_DL2 n'est pas entre 1 et 120 - Ligne 1 - Cl\xe9 SEUIL_CALCUL_DL2"},
        {"1.0e300", "SEUIL_CALCUL_DL2=25.0\nSEUIL_CALCUL_D2S=1.0e300\n",
         "La valeur 1.0e300 de la cl\xe9 SEUIL_CALCUL_D2S n'est pas entre 1 et 120 - Ligne 2 - Cl\xe9 SEUIL_CALCUL_D2S"},
        {"1.0e999", "SEUIL_CALCUL_D2S=1.0e999\n",
         "La valeur 1.0e999 de la cl\xe9 SEUIL_CALCUL_D2S n'est pas entre 1 et 120 - Ligne 1 - Cl\xe9 SEUIL_CALCUL_D2S"},
        {"un mot", "SEUIL_CALCUL_TR=25.0\nSEUIL_CALCUL_DN=abc\nTEMPS_AFFICHAGE=2.0\n",
         "La valeur abc de la cl\xe9 SEUIL_CALCUL_DN n'est pas un nombre : un nombre de 1 \xe0 120 est attendu, \xe9"
         "crit en chiffres avec un point pour les d\xe9" "cimales - Ligne 2 - Cl\xe9 SEUIL_CALCUL_DN"},
        {"marque d'ordre UTF-8 avant une valeur refusee", "\xEF\xBB\xBFSEUIL_CALCUL_DL2=0\r\n",
         "La valeur 0 de la cl\xe9 SEUIL_CALCUL_DL2 n'est pas entre 1 et 120 - Ligne 1 - Cl\xe9 SEUIL_CALCUL_DL2"},
        {"illisible", "SEUIL_CALCUL_TR=25.0\n", "Le fichier " + parametres + " est inaccessible", Illisible},
        {"lien sur lui-meme", "", "Le fichier " + parametres + " est inaccessible", LienSurLuiMeme},
        {"dossier a son nom", "", "Le fichier " + parametres + " est un dossier", Dossier},
        {"cle repetee", "SEUIL_CALCUL_DN=40.0\nSEUIL_CALCUL_DN=50.0\n",
         "La cl\xe9 SEUIL_CALCUL_DN est dupliqu\xe9" "e - Ligne 2 - Cl\xe9 SEUIL_CALCUL_DN"},
        {"negatif", "SEUIL_CALCUL_TR=-25\n",
         "La valeur -25 de la cl\xe9 SEUIL_CALCUL_TR n'est pas entre 1 et 120 - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR"},
        {"zero", "SEUIL_CALCUL_DL2=0\n",
         "La valeur 0 de la cl\xe9 SEUIL_CALCUL_DL2 n'est pas entre 1 et 120 - Ligne 1 - Cl\xe9 SEUIL_CALCUL_DL2"},
        {"affichage nul", "TEMPS_AFFICHAGE=0.0\n",
         "La valeur 0.0 de la cl\xe9 TEMPS_AFFICHAGE n'est pas entre 0.1 et 3600 - Ligne 1 - Cl\xe9 TEMPS_AFFICHAGE"},
        {"diffraction fractionnaire", "PROFONDEUR_DIFFRACTION=1.5\n",
         "La valeur 1.5 de la cl\xe9 PROFONDEUR_DIFFRACTION n'est pas un entier - Ligne 1 - Cl\xe9 PROFONDEUR_DIFFRACTION"},
        {"diffraction profonde", "PROFONDEUR_DIFFRACTION=50\n",
         "La valeur 50 de la cl\xe9 PROFONDEUR_DIFFRACTION n'est pas entre 0 et 3 - Ligne 1 - Cl\xe9 PROFONDEUR_DIFFRACTION"},
        {"critere texte", "CRITERE_ARRET_SOUS_SEUIL=\"20\"\n",
         "La valeur \"20\" de la cl\xe9 CRITERE_ARRET_SOUS_SEUIL n'est pas un nombre : un nombre de 0 \xe0 60 est attendu, "
         "\xe9" "crit en chiffres avec un point pour les d\xe9" "cimales - Ligne 1 - Cl\xe9 CRITERE_ARRET_SOUS_SEUIL"},
        {"chiffres suivis de lettres", "SEUIL_CALCUL_TR=25dB\n",
         "La valeur 25dB de la cl\xe9 SEUIL_CALCUL_TR n'est pas un nombre : un nombre de 1 \xe0 120 est attendu, \xe9"
         "crit en chiffres avec un point pour les d\xe9" "cimales - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR"},
        // A Windows editor's "Unicode": the error file held "La valeur " and nothing else.
        {"UTF-16", "\xFF\xFES\0E\0U\0I\0L\0_\0C\0A\0L\0C\0U\0L\0_\0T\0R\0=\0" "4\0" "0\0\r\0\n\0"s,
         "Le fichier n'est pas un texte simple dans le codage attendu (ANSI ou UTF-8) : il est enregistr\xe9 en Unicode "
         "(UTF-16)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.forme == Illisible && geteuid() == 0) continue;   // root reads any file
        for (const char* extension : {".dat", ".log", ".err", ".res", ".sou", ".coh", ".cel", ".pln"})
            fs::remove(m_Calcul + extension);
        fs::remove_all(parametres);
        if (c.forme == Dossier) fs::create_directory(parametres);
        else if (c.forme == LienSurLuiMeme) fs::create_symlink("Parametres.ini", parametres);
        else Ecrire(parametres, c.contenu);
        if (c.forme == Illisible) fs::permissions(parametres, fs::perms::none);
        Ecrire(m_Calcul + ".dat", kDonneesMinimales);

        const CFin fin = Executer({m_Calcul});
        EXPECT_EQ(fin.Code, SORTIE_ERREURS) << LireFichierTest(m_Console);
        EXPECT_EQ(LireFichierTest(m_Calcul + ".err"),
                  c.erreur + "\nFichier des param\xe8tres de calcul : " + parametres +
                      "\nCorrigez ce fichier, ou supprimez-le pour calculer avec les valeurs par d\xe9" "faut, puis "
                      "relancez le calcul.\n");
        // Nothing traced, nothing written.
        EXPECT_EQ(LireFichierTest(m_Calcul + ".log").find("Source # 1"), std::string::npos);
        EXPECT_FALSE(fs::exists(m_Calcul + ".cel"));
        EXPECT_FALSE(fs::exists(m_Calcul + ".pln"));
        EXPECT_FALSE(EstVerrouilleEnEcriture(m_Calcul + ".log"));
    }

    // A missing key is no fault, nor a missing file, nor a key of no parameter (named on the
    // console, the program having named it before the launch): the run uses the shipped defaults
    // for what the file does not give and ends normally.
    fs::remove_all(parametres);
    Ecrire(parametres, "TEMPS_AFFICHAGE=2.0\nseuil_calcul_dl2=40\n");
    fs::remove(m_Calcul + ".err");
    EXPECT_EQ(Executer({m_Calcul}).Code, SORTIE_NORMALE) << LireFichierTest(m_Calcul + ".err");
    EXPECT_EQ(LireFichierTest(m_Calcul + ".err"), "");
    EXPECT_NE(LireFichierTest(m_Console).find(parametres + ", ligne 2 : la cl\xe9 seuil_calcul_dl2 n'est pas un param\xe8tre "
                                              "de calcul, elle n'est pas utilis\xe9" "e"),
              std::string::npos)
        << LireFichierTest(m_Console);
    // No file ran on the defaults without a word: the console says so, and the error file stays
    // empty, or the program would show it in place of the results.
    fs::remove(parametres);
    EXPECT_EQ(Executer({m_Calcul}).Code, SORTIE_NORMALE) << LireFichierTest(m_Calcul + ".err");
    EXPECT_EQ(LireFichierTest(m_Calcul + ".err"), "");
    EXPECT_NE(LireFichierTest(m_Console).find("Fichier des param\xe8tres de calcul absent : " + TexteDeChemin(parametres) +
                                              "\nLes calculs utilisent les valeurs par d\xe9" "faut.\n"),
              std::string::npos)
        << LireFichierTest(m_Console);
}

// An installation and a calculation in folders named with accents, a blank, an apostrophe and
// characters outside code page 1252: the engine opens the path it is given as it is, and its
// error file names the parameter file in program text, which the manager and Halvane show as
// its user wrote it (the raw bytes read as code page 1252 showed "Ã©tÃ©").
TEST(Quavix2Chemins, UnCheminNonAsciiEstOuvertTelQuelEtNommeEnTexteDuProgramme) {
    CDossierTemporaire racine("moteur");
    const std::string installation = racine / "Été d'日本 Ż";
    const std::string programme = InstallerMoteurEssai(installation);
    const std::string calcul = installation + "/études œ/日本 atelier";
    fs::create_directories(fs::path(calcul).parent_path());
    Ecrire(calcul + ".dat", kDonneesMinimales);
    ASSERT_EQ(ExecuterMoteurEssai(programme, calcul), SORTIE_NORMALE);
    EXPECT_EQ(LireFichierTest(calcul + ".err"), "");
    EXPECT_NE(LireFichierTest(calcul + ".log").find(kLigneFin), std::string::npos);
    EXPECT_TRUE(fs::exists(calcul + ".sou"));

    const std::string parametres = installation + "/solveur/acoustique/Parametres.ini";
    Ecrire(parametres, "SEUIL_CALCUL_TR=abc\n");
    EXPECT_NE(ExecuterMoteurEssai(programme, calcul), SORTIE_NORMALE);
    const std::string erreurs = LireFichierTest(calcul + ".err");
    EXPECT_NE(erreurs.find("Fichier des param\xe8tres de calcul : " + TexteDeChemin(parametres) + "\n"), std::string::npos)
        << erreurs;
    EXPECT_NE(Cp1252VersUtf8(erreurs).find(parametres), std::string::npos);
}
