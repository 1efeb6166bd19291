// The files of a launch and of a give-back change as one: stopped at any step (the process killed,
// one call failing once, every call failing from some point on), they are found as one generation
// once the change is taken up again: the last results under their names and nothing queued, or
// the new calculation queued and the last results gone or kept aside.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "core/LancementCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/Cp1252.h"
#include "platform/DroitsFichiers.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"
#include "platform/VerrouJournal.h"
#include "support/AttenteChangementCourte.h"
#include "support/AutreUtilisateur.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/NomVerrouTenuEssai.h"
#include "support/PanneAppels.h"

namespace fs = std::filesystem;

namespace {

const char* const kJournalFini = "1234\nTemps \xE9" "coul\xE9 : 12.5 s\n";
// The project a launch writes, and the mark of its content a deferred one keeps (its SHA-256).
const char* const kProjetLance = "projet lance\n";
const char* const kMarqueProjetLance = "ef245653f06959f37f311535a98498eda363e3c13978c1d84e58ef447b54dd4b\n";

std::string Sha(const std::string& contenu) {
    return QCryptographicHash::hash(QByteArray::fromStdString(contenu), QCryptographicHash::Sha256).toHex().toStdString();
}
// The mark of a kept project: the launched project's content, then each calculation with the
// content of its first input as the tests' writer writes it.
std::string Marque(const std::vector<std::string>& projets, const std::vector<std::pair<std::string, std::string>>& calculs) {
    std::string texte;
    for (const std::string& p : projets) texte += Sha(p) + "\n";
    for (const auto& [calcul, entree] : calculs) texte += "C\t" + calcul + "\t" + Sha("nouvelle entree " + entree) + "\n";
    return texte;
}
// The working folders of the calculation etude_tr.
bool EtudeTr(const std::string& calcul) { return calcul == "etude_tr"; }
using CInjecteur = CInjecteurAppels;

class LancementCalculsTest : public ::testing::Test {
protected:
    LancementCalculsTest() : m_Projet("changement-projet"), m_File("changement-file") {
        m_Propa = m_Projet.Texte() + "/etude_propa";
        m_Tr = m_Projet.Texte() + "/etude_tr";
    }

    // Two calculations with the files of their last runs: propagation split in two parts, with
    // results kept by an older deferred launch; TR in one piece.
    void PreparerDerniersResultats() {
        EcrireFichierTest(m_Projet.Texte() + "/etude.hvn", "projet\n");
        for (const char* ext : {".dat", ".res", ".err"}) {
            EcrireFichierTest(m_Propa + "_1" + ext, std::string("ancien propa 1") + ext);
            EcrireFichierTest(m_Propa + "_2" + ext, std::string("ancien propa 2") + ext);
            EcrireFichierTest(m_Tr + ext, std::string("ancien tr") + ext);
        }
        EcrireFichierTest(m_Propa + "_1.log", kJournalFini);
        EcrireFichierTest(m_Propa + "_2.log", kJournalFini);
        EcrireFichierTest(m_Propa + ".log", kJournalFini);
        EcrireFichierTest(m_Tr + ".log", kJournalFini);
        fs::create_directory(m_Propa + ".precedent");
        EcrireFichierTest(m_Propa + ".precedent/etude_propa.res", "plus ancien\n");
    }

    // The last results, and the project kept by a deferred launch beside the project that launch
    // wrote, its mark naming the project in place and the calculations that ran with it (or whose
    // results are still kept): over when they all ran, as an earlier version left it.
    void PreparerProjetGarde(const std::vector<std::string>& calculs) {
        PreparerDerniersResultats();
        const std::string garde = m_Projet.Texte() + "/etude.precedent";
        EcrireFichierTest(m_Projet.Texte() + "/etude.hvn", kProjetLance);
        fs::create_directory(garde);
        EcrireFichierTest(garde + "/etude.hvn", "projet\n");
        std::string marque = kMarqueProjetLance;
        for (const std::string& calcul : calculs) {
            const std::string entree = calcul == "etude_tr" ? "ancien tr.dat" : "ancien propa 1.dat";
            marque += "C\t" + calcul + "\t" + Sha(entree) + "\n";
        }
        EcrireFichierTest(garde + "/etude.hvn.lance", marque);
    }

    std::vector<SCalculALancer> Calculs() const {
        return {{m_Propa, {m_Propa + "_1", m_Propa + "_2"}, true}, {m_Tr, {m_Tr}, false}};
    }
    static int Ecrire(size_t, size_t, const std::string& fichier) {
        return EcrireFichierTest(fichier, "nouvelle entree " + fs::path(fichier).filename().string()) ? 1 : -1;
    }
    // The project saved with the launch, its settings changed.
    SProjetLance ProjetLance() const {
        return {m_Projet.Texte() + "/etude.hvn",
                [](const std::string& fichier) { return EcrireFichierTest(fichier, kProjetLance) ? 1 : -1; }, {}};
    }
    // A deferred launch of the "tr" calculation alone with that project: 1, or -1 with the
    // refusal's text added to the test's failure.
    int LancerTrDiffere(const SProjetLance& projet) {
        SRefusLancement refus;
        std::string chemin;
        const int lance =
            LancerCalculs({{m_Tr, {m_Tr}, false}}, Ecrire, m_File.Texte(), "09/03/2027 14:05", true, refus, chemin, projet);
        if (lance != 1) ADD_FAILURE() << TexteRefusLancement(refus);
        return lance;
    }
    int Lancer(bool differe, SRefusLancement& refus) {
        std::string chemin;
        return LancerCalculs(Calculs(), Ecrire, m_File.Texte(), differe ? "09/03/2027 14:05" : "0", differe, refus,
                             chemin, ProjetLance());
    }
    std::string FileAttendue(bool differe) const {
        const std::string depart = differe ? "09/03/2027 14:05" : "0";
        // Each line names the content of the input written.
        const auto ligne = [&](const std::string& chemin, bool partie) {
            const std::string nom = fs::path(chemin).filename().string() + ".dat";
            return LigneFileAttente(chemin, partie, depart, Sha("nouvelle entree " + nom));
        };
        return ligne(m_Propa + "_1", true) + ligne(m_Propa + "_2", true) + ligne(m_Tr, false);
    }
    // The project's folder once the launch holds: the project written with it in place; deferred,
    // the old project kept for the launch's calculations together, beside the mark of the new.
    std::map<std::string, std::string> Lance(const std::map<std::string, std::string>& avant, bool differe) const {
        std::map<std::string, std::string> apres = {{"etude.hvn", kProjetLance}};
        for (const char* nom : {"etude_propa_1.dat", "etude_propa_2.dat", "etude_tr.dat"})
            apres[nom] = std::string("nouvelle entree ") + nom;
        if (!differe) return apres;
        apres["etude.precedent"] = "<dossier>";
        apres["etude.precedent/etude.hvn"] = avant.at("etude.hvn");
        apres["etude.precedent/etude.hvn.lance"] =
            Marque({kProjetLance}, {{"etude_propa", "etude_propa_1.dat"}, {"etude_tr", "etude_tr.dat"}});
        for (const auto& [nom, contenu] : avant) {
            if (nom.find(".precedent") != std::string::npos || nom == "etude.hvn") continue;
            const std::string garde = nom.rfind("etude_tr", 0) == 0 ? "etude_tr.precedent" : "etude_propa.precedent";
            apres[garde] = "<dossier>";
            apres[garde + "/" + nom] = contenu;
        }
        return apres;
    }
    // What the queue folder holds: the queue files' contents, and any other file by name.
    std::map<std::string, std::string> File() const { return ContenusDossier(m_File.Chemin()); }

    void RemiseInterrompueNePerdRien(bool projetAPart);

    // Takes up what a stopped change left, as opening the project does.
    void Reprendre() {
        std::vector<SRefusLancement> restes;
        EXPECT_TRUE(ReprendreLancements(m_Projet.Texte() + "/etude", m_File.Texte(), restes)) << TexteRepriseImpossible(restes);
    }

    // One generation: the old files and nothing queued, or the new ones queued.
    void VerifierUneGeneration(const std::map<std::string, std::string>& avant, bool differe, bool& lance) {
        const std::map<std::string, std::string> projet = ContenusDossier(m_Projet.Chemin());
        const std::map<std::string, std::string> file = File();
        lance = !file.empty();
        if (lance) {
            EXPECT_EQ(file, (std::map<std::string, std::string>{{"liste_calculs_0.txt", FileAttendue(differe)}}));
            EXPECT_EQ(projet, Lance(avant, differe));
        } else {
            EXPECT_EQ(projet, avant);
        }
    }
    void Remettre(const std::map<std::string, std::string>& avant) {
        fs::remove_all(m_Projet.Chemin());
        fs::create_directory(m_Projet.Chemin());
        for (const auto& [nom, contenu] : avant) {
            if (contenu == "<dossier>") fs::create_directories(m_Projet.Chemin() / nom);
            else EcrireFichierTest((m_Projet.Chemin() / nom).string(), contenu);
        }
        fs::remove_all(m_File.Chemin());
        fs::create_directory(m_File.Chemin());
    }

    CDossierTemporaire m_Projet, m_File;
    std::string m_Propa, m_Tr;
};

// A launch killed before each of its calls, every one, then the project opened again.
TEST_F(LancementCalculsTest, UnLancementTueAChaqueEtapeLaisseUneGeneration) {
    PreparerDerniersResultats();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    // Where the file system cannot rename without replacing, the queue file is named by a second
    // name and the first removed: a kill in between holds too.
    for (const char* absent : {static_cast<const char*>(nullptr), "renameat2"})
    for (const bool differe : {false, true}) {
        if (absent && differe) continue;   // the naming is the same for a deferred launch
        bool finiSansEtreTue = false;
        int lances = 0;
        for (int k = 1; k < 400 && !finiSansEtreTue; ++k) {
            SCOPED_TRACE((absent ? "sans renameat2, " : "") + std::string(differe ? "differe, appel " : "immediat, appel ") +
                         std::to_string(k));
            finiSansEtreTue = !TuerAuAppel(k, [&] {
                SRefusLancement refus;
                Lancer(differe, refus);
            }, nullptr, absent);
            Reprendre();
            bool lance = false;
            VerifierUneGeneration(avant, differe, lance);
            lances += lance;
            Remettre(avant);
            if (HasFailure()) return;
        }
        EXPECT_TRUE(finiSansEtreTue);
        EXPECT_GT(lances, 0) << "a launch killed after naming its queue file holds";
    }
}

// A deferred launch killed at any step, then its kept results given back (its run ended before it
// calculated) or forgotten (it calculated), then the project opened again. A launch killed
// between its last move and the naming of its queue file, then given back, ended with its inputs
// deleted and the last results still aside, and a forgetting then deleted them. Each follow-up
// takes the launch up first: the last results are in place and nothing is queued, or the new
// inputs are queued, their kept results aside, or gone once forgotten.
TEST_F(LancementCalculsTest, UnLancementTuePuisRenduOuOublieLaisseUneGeneration) {
    PreparerDerniersResultats();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    const bool differe = true;
    enum class Suite { Restitution, Oubli };
    const struct {
        const char* nom;
        Suite suite;
    } cas[] = {{"puis rendu", Suite::Restitution}, {"puis oublie", Suite::Oubli}};
    for (const auto& c : cas) {
        bool fini = false;
        int lances = 0;
        for (int k = 1; k < 400 && !fini; ++k) {
            SCOPED_TRACE(std::string(c.nom) + ", tue avant l'appel " + std::to_string(k));
            fini = !TuerAuAppel(k, [&] {
                SRefusLancement refus;
                Lancer(differe, refus);
            });
            // As the manager does: a give-back leaves the files to a launch queued since.
            std::string raison;
            std::optional<Restitution> rendu;
            bool oublie = false;
            if (c.suite == Suite::Restitution)
                rendu = RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison,
                                                     [&] { return CalculDansFilesAttente(m_File.Texte(), m_Tr); });
            else oublie = OublierResultatsPrecedents(m_Tr, m_File.Texte(), raison);
            Reprendre();

            const std::map<std::string, std::string> projet = ContenusDossier(m_Projet.Chemin());
            const bool lance = !File().empty();
            lances += lance;
            if (lance) {
                EXPECT_EQ(File(), (std::map<std::string, std::string>{{"liste_calculs_0.txt", FileAttendue(differe)}}));
                std::map<std::string, std::string> attendu = Lance(avant, differe);
                if (c.suite == Suite::Oubli)
                    std::erase_if(attendu, [](const auto& e) { return e.first.rfind("etude_tr.precedent", 0) == 0; });
                EXPECT_EQ(projet, attendu);
            } else {
                EXPECT_EQ(projet, avant);
            }
            if (c.suite == Suite::Restitution) {
                EXPECT_EQ(rendu, lance ? Restitution::Relance : Restitution::RienAGarder) << raison;
            } else {
                EXPECT_TRUE(oublie) << raison;
            }
            Remettre(avant);
            if (HasFailure()) return;
        }
        EXPECT_TRUE(fini);
        EXPECT_GT(lances, 0) << "a launch killed after naming its queue file holds";
    }
}

// A project folder copied after a launch was killed at any step takes up itself alone: the
// original and the queue stay as they are, and the copy, never queued, finds its last results
// (or, copied once the launch held, the new inputs as the original has them).
TEST_F(LancementCalculsTest, UneCopieDuProjetNeReprendQueSesFichiers) {
    PreparerDerniersResultats();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    CDossierTemporaire copie("changement-copie");
    const bool differe = true;
    bool fini = false;
    for (int k = 1; k < 400 && !fini; ++k) {
        SCOPED_TRACE("appel " + std::to_string(k));
        fini = !TuerAuAppel(k, [&] {
            SRefusLancement refus;
            Lancer(differe, refus);
        });
        fs::remove_all(copie.Chemin());
        fs::copy(m_Projet.Chemin(), copie.Chemin(), fs::copy_options::recursive);
        const std::map<std::string, std::string> original = ContenusDossier(m_Projet.Chemin()), file = File();
        std::vector<SRefusLancement> restes;
        EXPECT_TRUE(ReprendreLancements(copie.Texte() + "/etude", m_File.Texte(), restes)) << TexteRepriseImpossible(restes);
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), original);
        EXPECT_EQ(File(), file);
        const std::map<std::string, std::string> copiee = ContenusDossier(copie.Chemin());
        EXPECT_TRUE(copiee == avant || (copiee == Lance(avant, differe) && !file.empty())) << ::testing::PrintToString(copiee);
        Reprendre();
        bool lance = false;
        VerifierUneGeneration(avant, differe, lance);
        Remettre(avant);
        if (HasFailure()) return;
    }
    EXPECT_TRUE(fini);
}

// Two changes of one calculation's files at once: whichever step the first is held at, the
// second waits for it or is refused as "under way"; the last results are never split, and never
// hold the other's new input.
TEST_F(LancementCalculsTest, DeuxChangementsDUnCalculSExcluent) {
    // The second change waits a moment only: the first is held until it ends.
    const SAttenteChangementCourte attente;
    const std::map<std::string, std::string> anciens = {{"etude_tr.dat", "ancien tr.dat"}, {"etude_tr.res", "ancien tr.res"},
                                                        {"etude_tr.log", kJournalFini}};
    const std::string garde = DossierResultatsPrecedents(m_Tr);
    const auto lancer = [&](bool differe, const char* entree, SRefusLancement& refus) {
        std::string chemin;
        const auto ecrire = [entree](size_t, size_t, const std::string& f) { return EcrireFichierTest(f, entree) ? 1 : -1; };
        return LancerCalculs({{m_Tr, {m_Tr}, false}}, ecrire, m_File.Texte(), differe ? "09/03/2027 14:05" : "0", differe,
                             refus, chemin);
    };
    // The first change: 1 when it did what it was asked.
    enum class Premier { LancementDiffere, Restitution };
    for (const Premier premier : {Premier::LancementDiffere, Premier::Restitution})
    for (const bool differe : {false, true}) {
        bool fini = false;
        for (int k = 1; k < 200 && !fini; ++k) {
            SCOPED_TRACE(std::string(premier == Premier::Restitution ? "remise" : "lancement") + " tenu avant l'appel " +
                         std::to_string(k) + (differe ? ", puis un lancement differe" : ", puis un lancement immediat"));
            Remettre({});
            std::map<std::string, std::string> depart = anciens;
            if (premier == Premier::Restitution) {
                // A withdrawn run's input beside the results its launch kept.
                depart = {{"etude_tr.dat", "entree A"}, {"etude_tr.precedent", "<dossier>"}};
                for (const auto& [nom, contenu] : anciens) depart["etude_tr.precedent/" + nom] = contenu;
            }
            Remettre(depart);
            bool tenu = false;
            SRefusLancement refus;
            int second = 0;
            const int reussi = TenirAuAppel(k, [&] {
                if (premier == Premier::Restitution) {
                    std::string raison;
                    return RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison, [&] { return CalculDansFilesAttente(m_File.Texte(), m_Tr); }) == Restitution::Rendus ? 1 : 0;
                }
                SRefusLancement refusPremier;
                return lancer(true, "entree A", refusPremier) == 1 ? 1 : 0;
            }, [&] { second = lancer(differe, "entree B", refus); }, tenu);
            fini = !tenu;
            // The second waits for the first's lock; once the first has queued the calculation,
            // the manager holds it and the second never replaces its input.
            if (second != 1) {
                EXPECT_TRUE(refus.Raison == SRefusLancement::Occupe ||
                            (refus.Raison == SRefusLancement::EnAttente && premier == Premier::LancementDiffere && reussi == 1))
                    << TexteRefusLancement(refus);
            }
            const std::map<std::string, std::string> apres = ContenusDossier(m_Projet.Chemin());
            for (const auto& [nom, contenu] : apres) {
                EXPECT_EQ(nom.find(".lancement."), std::string::npos) << nom;
                EXPECT_EQ(nom.find(".restitution."), std::string::npos) << nom;
            }
            // The last results: whole at their names, whole kept aside, or gone whole.
            std::map<std::string, std::string> enPlace, gardes;
            for (const auto& [nom, contenu] : anciens) {
                if (apres.count(nom) && apres.at(nom) == contenu) enPlace[nom] = contenu;
                if (apres.count("etude_tr.precedent/" + nom)) gardes[nom] = apres.at("etude_tr.precedent/" + nom);
            }
            EXPECT_TRUE(gardes.empty() || gardes == anciens) << ::testing::PrintToString(apres);
            EXPECT_TRUE(enPlace.empty() || enPlace == anciens || (enPlace.size() == 2 && !enPlace.count("etude_tr.dat")))
                << ::testing::PrintToString(apres);
            for (const auto& [nom, contenu] : apres)
                if (nom.rfind("etude_tr.precedent/", 0) == 0) {
                    EXPECT_EQ(contenu, anciens.at(nom.substr(19))) << nom;
                }
            // One queue file per launch that said it was queued.
            const size_t lances = static_cast<size_t>((premier == Premier::LancementDiffere && reussi == 1) + (second == 1));
            EXPECT_EQ(File().size(), lances) << ::testing::PrintToString(File());
            // The input in place is one that a launch said it queued.
            if (lances > 0) {
                const std::string entree = apres.count("etude_tr.dat") ? apres.at("etude_tr.dat") : "";
                EXPECT_TRUE((entree == "entree B" && second == 1) || (entree == "entree A" && reussi == 1)) << entree;
            }
            if (HasFailure()) return;
        }
        EXPECT_TRUE(fini);
    }
}

// A working folder left by another user (or not as this program makes it) is left as it is and,
// since its plan cannot tell which of its project's calculations it holds, blocks every one of
// them and nothing else. The refusal said its author would take it up at the next opening, which
// nobody can when it is not as made here, and invited deleting what may hold the last results:
// now it says where they may be and who can see to it, whose it is when another's.
TEST_F(LancementCalculsTest, UnResteDUnAutreBloqueSonProjetSeul) {
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    PreparerDerniersResultats();
    const std::string reste = m_Propa + ".lancement.AbC123";
    fs::create_directory(reste);
    EcrireFichierTest(reste + "/verrou", "");
    EcrireFichierTest(reste + "/plan", "changement 2\nL\t1\nE\tetude_tr.dat\nfin\n");
    // Another's where it can be given to another, else open to all: not made here either way.
    const uid_t autre = geteuid() == 0 ? 65534 : geteuid();
    if (geteuid() == 0) {
        ASSERT_EQ(chown(reste.c_str(), autre, autre), 0);
    } else {
        fs::permissions(reste, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    }
    const std::map<std::string, std::string> restes = ContenusDossier(reste);

    SRefusLancement refus;
    std::string chemin;
    const auto ecrire = [](size_t, size_t, const std::string& f) { return EcrireFichierTest(f, "tr") ? 1 : -1; };
    const std::string autreProjet = m_Projet.Texte() + "/etude2_tr";
    EXPECT_EQ(LancerCalculs({{autreProjet, {autreProjet}, false}}, ecrire, m_File.Texte(), "0", false, refus, chemin), 1)
        << TexteRefusLancement(refus);
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    EXPECT_EQ(LancerCalculs({{m_Tr, {m_Tr}, false}}, ecrire, m_File.Texte(), "0", false, refus, chemin), -1);
    EXPECT_EQ(refus.Raison, SRefusLancement::Etranger);
    EXPECT_EQ(Lancer(false, refus), -1);
    EXPECT_EQ(refus.Raison, SRefusLancement::Etranger);
    EXPECT_EQ(refus.Reste, reste);
    EXPECT_EQ(refus.Proprietaire, autre);
    const std::string dossier = TexteDeChemin(reste), proprietaire = Utf8VersCp1252(NomUtilisateur(autre));
    const std::string texte = geteuid() == 0 ? Texte("MSG_ERR_RESTE_ETRANGER", dossier, proprietaire, proprietaire)
                                             : Texte("MSG_ERR_RESTE_NON_CONFORME", dossier, dossier);
    EXPECT_EQ(TexteRefusLancement(refus), texte);
    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);

    // Opening the project says so too, and leaves it.
    std::vector<SRefusLancement> ouverture;
    EXPECT_FALSE(ReprendreLancements(m_Projet.Texte() + "/etude", m_File.Texte(), ouverture));
    ASSERT_EQ(ouverture.size(), 1u);
    EXPECT_EQ(ouverture[0].Raison, SRefusLancement::Etranger);
    EXPECT_EQ(TexteRepriseImpossible(ouverture), texte);
    EXPECT_EQ(ContenusDossier(reste), restes);
}

// A user who may write in the folder but can neither open its lock file nor replace it (another
// user's, in a folder with the sticky bit) was told by a launch that the calculation's files "could
// not be read", and by a give-back only that a step failed; a user who may not write in the folder
// heard the same. They are told now which lock file, whose, and what to do, or that the folder
// cannot be written.
TEST_F(LancementCalculsTest, UnVerrouOuUnDossierInterditEstNomme) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's lock file needs root, to become that user";
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    PreparerDerniersResultats();
    const std::string dossier = m_Projet.Texte(), verrou = dossier + "/" + kNomVerrouDossier;
    ASSERT_EQ(chmod(dossier.c_str(), 01777), 0);
    ASSERT_TRUE(EcrireFichierTest(verrou, ""));
    ASSERT_EQ(chmod(verrou.c_str(), 0600), 0);
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    const auto lancer = [this] {
        return CommeUtilisateur(kPersonne, [this] {
            SRefusLancement refus;
            return Lancer(false, refus) == -1 ? TexteRefusLancement(refus) : std::string("lance");
        });
    };

    // Root's file in a folder with the sticky bit: this user may not delete it, and is not told to.
    const auto texteVerrou = [&verrou](const char* cle) {
        return CommeUtilisateur(kPersonne, [&] { return TexteVerrouInaccessible(cle, verrou); });
    };
    const std::string texte = texteVerrou("MSG_ERR_VERROU_INACCESSIBLE");
    EXPECT_EQ(lancer(), texte);
    EXPECT_EQ(texte, Texte("MSG_ERR_VERROU_INACCESSIBLE_NON_SUPPRIMABLE", TexteDeChemin(verrou), TexteDroits(verrou), "root"));
    EXPECT_NE(texte.find("0600, propri\xE9taire root"), std::string::npos) << texte;
    EXPECT_EQ(CommeUtilisateur(kPersonne,
                               [this] {
                                   std::string raison;
                                   SSuiviRestitution suivi;
                                   RestaurerResultatsPrecedents(m_Propa, m_File.Texte(), raison, {}, false, &suivi);
                                   return raison + (suivi.AttendUnePersonne ? "" : " (retente sans attendre)");
                               }),
              texteVerrou("MSG_RESTITUTION_VERROU_INACCESSIBLE"));
    EXPECT_EQ(texteVerrou("MSG_RESTITUTION_VERROU_INACCESSIBLE").find("supprimez"), std::string::npos);
    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);

    ASSERT_EQ(chmod(dossier.c_str(), 0755), 0);
    // Root's folder: this user cannot give themselves the right to write there, its owner can.
    EXPECT_EQ(lancer(), Texte("MSG_ERR_DOSSIER_CALCULS_PROTEGE_PROPRIETAIRE", TexteDeChemin(dossier), TexteDroits(dossier),
                              RaisonErreurSysteme(EACCES), "root"));
    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
}

// A lock file or a project that is not a regular file refused a launch saying only that the
// project's folder could not be read, or that the project could not be written. The refusal now
// names the file and says what stands at its name; a refusal to write any file does too when that
// is what refused it, and a save that cannot replace another user's file says whose and its rights.
TEST_F(LancementCalculsTest, CeQuiTientLaPlaceDUnFichierEstDit) {
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    PreparerDerniersResultats();
    EcrireFichierTest(m_Projet.Texte() + "/ailleurs.hvn", "ailleurs\n");
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    const std::string verrou = m_Projet.Texte() + "/" + kNomVerrouDossier, projet = m_Projet.Texte() + "/etude.hvn";
    const std::string garde = m_Projet.Texte() + "/etude.precedent";
    enum class Nature { Lien, Dossier, Tube };
    const auto faire = [](Nature nature, const std::string& chemin) {
        fs::remove(chemin);
        switch (nature) {
        case Nature::Lien: return symlink("ailleurs.hvn", chemin.c_str()) == 0;
        case Nature::Dossier: return mkdir(chemin.c_str(), 0755) == 0;
        case Nature::Tube: return mkfifo(chemin.c_str(), 0644) == 0;
        }
        return false;
    };
    struct Cas {
        const char* Nom;
        std::string Chemin;
        Nature Quoi;
        const char* Cle;
        std::string Dit;
    };
    const Cas cas[] = {
        {"verrou: un lien", verrou, Nature::Lien, "MSG_ERR_VERROU_NON_FICHIER", "un lien symbolique vers ailleurs.hvn"},
        {"verrou: un dossier", verrou, Nature::Dossier, "MSG_ERR_VERROU_NON_FICHIER", "un dossier"},
        {"verrou: un tube", verrou, Nature::Tube, "MSG_ERR_VERROU_NON_FICHIER",
         "un fichier sp\xE9" "cial (tube, socket ou p\xE9riph\xE9rique)"},
        {"projet: un lien", projet, Nature::Lien, "MSG_ERR_PROJET_LANCEMENT_NATURE", "un lien symbolique vers ailleurs.hvn"},
        {"projet: un dossier", projet, Nature::Dossier, "MSG_ERR_PROJET_LANCEMENT_NATURE", "un dossier"},
        // Where a deferred launch keeps the project it replaces, and the mark there.
        {"projet gard\xE9 : un lien", garde, Nature::Lien, "MSG_ERR_ECRITURE_NATURE", "un lien symbolique vers ailleurs.hvn"},
        {"marque : un dossier", garde + "/etude.hvn.lance", Nature::Dossier, "MSG_ERR_ECRITURE_NATURE", "un dossier"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Remettre(avant);
        if (c.Chemin.rfind(garde + "/", 0) == 0) fs::create_directory(garde);
        ASSERT_TRUE(faire(c.Quoi, c.Chemin));
        const std::map<std::string, std::string> place = ContenusDossier(m_Projet.Chemin());
        SRefusLancement refus;
        EXPECT_EQ(Lancer(true, refus), -1);
        EXPECT_EQ(TexteRefusLancement(refus), Texte(c.Cle, TexteDeChemin(c.Chemin), c.Dit));
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), place);
        EXPECT_TRUE(File().empty());
    }

    // Any file a launch could not write: what stands at its name is said when that is what refused
    // it, never for a reason that has nothing to do with it.
    Remettre(avant);
    const std::string lien = m_Projet.Texte() + "/etude.hvn.lance";
    ASSERT_TRUE(faire(Nature::Lien, lien));
    struct CasEcriture {
        std::string Chemin;
        int Numero;
        std::string Attendu;
    };
    const CasEcriture ecritures[] = {
        {lien, EEXIST, Texte("MSG_ERR_ECRITURE_NATURE", TexteDeChemin(lien), "un lien symbolique vers ailleurs.hvn")},
        {lien, ENOSPC, Texte("MSG_ERR_005_RAISON", TexteDeChemin(lien), RaisonErreurSysteme(ENOSPC))},
        {projet, EEXIST, Texte("MSG_ERR_005_RAISON", TexteDeChemin(projet), RaisonErreurSysteme(EEXIST))},
    };
    for (const CasEcriture& c : ecritures)
        EXPECT_EQ(TexteRefusLancement({SRefusLancement::Ecriture, c.Chemin, c.Numero, {}}), c.Attendu) << c.Chemin;

    // A save over another user's file that this user may not write: whose, its rights, the way out.
    if (geteuid() != 0) GTEST_SKIP() << "another user's file needs root, to become that user";
    ASSERT_EQ(chmod(m_Projet.Texte().c_str(), 0755), 0);
    ASSERT_EQ(chmod(projet.c_str(), 0644), 0);
    const std::string texte = CommeUtilisateur(kPersonne, [&projet] { return TexteEnregistrementRefuse(projet, 0); });
    EXPECT_EQ(texte, Texte("MSG_ERR_630_NATURE", TexteDeChemin(projet),
                           "un fichier que vous ne pouvez pas modifier (droits " + TexteDroits(projet) + ")"));
    EXPECT_NE(texte.find("0644, propri\xE9taire root"), std::string::npos) << texte;
    EXPECT_EQ(TexteEnregistrementRefuse(projet, 0), Texte("MSG_ERR_630", TexteDeChemin(projet))) << "root may write it";
}

// One call failing once, or every call from the k-th: the launch is refused and everything is as
// it was (at once, or once taken up again, with the message naming where the files wait), or it
// is queued whole.
TEST_F(LancementCalculsTest, UnAppelQuiEchoueLaisseUneGeneration) {
    PreparerDerniersResultats();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    for (const Panne panne : {Panne::UneFois, Panne::ToutesEnsuite}) {
        for (const bool differe : {false, true}) {
            // The calls of a launch that nothing stops, counted first.
            int appels = 0;
            {
                CInjecteur compteur(Panne::UneFois, 1 << 30);
                SRefusLancement refus;
                ASSERT_EQ(Lancer(differe, refus), 1);
                appels = compteur.Appels();
            }
            Remettre(avant);
            for (int k = 1; k <= appels; ++k) {
                SCOPED_TRACE(std::string(panne == Panne::UneFois ? "une fois" : "toutes ensuite") +
                             (differe ? ", differe, appel " : ", immediat, appel ") + std::to_string(k));
                SRefusLancement refus;
                int resultat = 0;
                {
                    CInjecteur injecteur(panne, k);
                    resultat = Lancer(differe, refus);
                }
                if (resultat == 1) {
                    // Queued for good; a working folder that could not be removed goes when taken up.
                    Reprendre();
                    bool lance = false;
                    VerifierUneGeneration(avant, differe, lance);
                    EXPECT_TRUE(lance);
                } else {
                    if (refus.Raison == SRefusLancement::Restes) {
                        EXPECT_TRUE(fs::exists(refus.Reste)) << "the message names where the files wait";
                    } else {
                        // Refused with every file in place; a working folder that could not be
                        // removed holds nothing of the project's.
                        std::map<std::string, std::string> enPlace = ContenusDossier(m_Projet.Chemin());
                        std::erase_if(enPlace, [](const auto& e) { return e.first.find(".lancement.") != std::string::npos; });
                        EXPECT_EQ(enPlace, avant);
                    }
                    Reprendre();
                    EXPECT_TRUE(File().empty());
                    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
                }
                Remettre(avant);
                if (HasFailure()) return;
            }
        }
    }
}

// In a project folder shared by a group (mode 2775), what a launch or a give-back puts in place
// kept its writer's group, not the folder's: the working folder, made private, lost the bit by
// which what is made in the folder takes its group, and so did all that was written in it. Every
// file and folder now has the group and the rights it would have had written there directly.
TEST_F(LancementCalculsTest, CeQuiEstMisEnPlacePrendLeGroupeDuDossierPartage) {
    if (geteuid() != 0) GTEST_SKIP() << "needs a folder of a group the writer's files do not get";
    const gid_t groupe = 65534;
    ASSERT_NE(getegid(), groupe);
    ASSERT_EQ(chown(m_Projet.Texte().c_str(), static_cast<uid_t>(-1), groupe), 0);
    ASSERT_EQ(chmod(m_Projet.Texte().c_str(), 02775), 0);
    const mode_t masque = umask(0);
    umask(masque);
    // The last results are written directly: what the folder gives is what each must have.
    PreparerDerniersResultats();
    const auto verifier = [&](const char* etape) {
        SCOPED_TRACE(etape);
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(m_Projet.Chemin())) {
            if (e.path().filename() == kNomVerrouDossier) continue;
            struct stat etat {};
            ASSERT_EQ(lstat(e.path().c_str(), &etat), 0);
            EXPECT_EQ(etat.st_gid, groupe) << e.path();
            const mode_t droits = S_ISDIR(etat.st_mode) ? (S_ISGID | (0777 & ~masque)) : (0666 & ~masque);
            EXPECT_EQ(etat.st_mode & 07777, droits) << e.path();
        }
    };
    verifier("ecrits directement");
    SRefusLancement refus;
    ASSERT_EQ(Lancer(true, refus), 1) << TexteRefusLancement(refus);
    ASSERT_TRUE(fs::exists(m_Tr + ".precedent/etude_tr.res"));
    verifier("lances, les derniers resultats gardes");
    std::string raison;
    ASSERT_EQ(RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison), Restitution::Rendus) << raison;
    verifier("rendus");
}

// A listing of the project's folder that fails is not read as "no parts": the launch stops.
TEST_F(LancementCalculsTest, UneListeQuiEchoueArreteLeLancement) {
    PreparerDerniersResultats();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    // The calculations' listing alone: the take-up of working folders lists the folder otherwise.
    int listes = 0;
    DefinirPanneAppelsFichiers([&](const char* appel, const std::string& chemin) {
        if (std::string(appel) != "readdir" || chemin != m_Projet.Texte()) return 0;
        ++listes;
        return EIO;
    });
    SRefusLancement refus;
    EXPECT_EQ(Lancer(false, refus), -1);
    DefinirPanneAppelsFichiers({});
    EXPECT_EQ(listes, 1);
    EXPECT_EQ(refus.Raison, SRefusLancement::Lecture);
    EXPECT_EQ(refus.Chemin, m_Projet.Texte());
    EXPECT_EQ(refus.Numero, EIO);
    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
    EXPECT_TRUE(File().empty());
}

// An input that cannot be written (a full disk) refuses the launch with the system's reason.
TEST_F(LancementCalculsTest, UneEntreeNonEcriteDitPourquoi) {
    PreparerDerniersResultats();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    const auto disquePlein = [](size_t calcul, size_t, const std::string& fichier) {
        if (calcul == 1) {
            errno = ENOSPC;
            return -1;
        }
        return Ecrire(calcul, 0, fichier);
    };
    SRefusLancement refus;
    std::string chemin;
    EXPECT_EQ(LancerCalculs(Calculs(), disquePlein, m_File.Texte(), "0", false, refus, chemin), -1);
    EXPECT_EQ(refus.Raison, SRefusLancement::Ecriture);
    EXPECT_EQ(refus.Chemin, m_Tr + ".dat");
    EXPECT_EQ(refus.Numero, ENOSPC);
    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
    EXPECT_TRUE(File().empty());
}

// While an engine holds the log of any part, the launch is refused and moves nothing.
TEST_F(LancementCalculsTest, UnePartieEnCoursRefuseLeLancement) {
    PreparerDerniersResultats();
    EcrireFichierTest(m_Propa + "_2.log", "4242\n");
    FILE* journal = OuvrirJournalVerrouille(m_Propa + "_2.log");
    ASSERT_NE(journal, nullptr);
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    for (const bool differe : {false, true}) {
        SRefusLancement refus;
        EXPECT_EQ(Lancer(differe, refus), -1);
        EXPECT_EQ(refus.Raison, SRefusLancement::EnCours);
        EXPECT_EQ(refus.Chemin, m_Propa + "_2.log");
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
        EXPECT_TRUE(File().empty());
    }
    std::fclose(journal);
}

// Another window may queue a calculation between this window's look and its launch: under the
// folder's lock, a waiting calculation that the manager holds is refused, and the message promises
// a run only when the manager's state holds it; a queue file it has not read may be one it cannot
// read. An input left waiting that no manager holds is replaced. A state that cannot be read (cut
// short, its double not whole) was taken as holding nothing: the launch went on over a calculation
// it may hold. It is refused, saying so.
TEST_F(LancementCalculsTest, UnCalculRetenuParLeGestionnaireEstRefuseSousLeVerrou) {
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    const std::string file = CheminFileAttente(m_File.Texte(), 4);
    const std::string etat = CheminEtatGestion(m_File.Texte());
    struct Cas {
        const char* Nom;
        std::string File, Etat;   // the queue file's and the state file's contents, when not empty
        int Resultat;
        std::string Reste;
        std::string Texte;
        SRefusLancement::Cause Raison = SRefusLancement::EnAttente;
    };
    const std::string coupe = TexteEtatGestion({{m_Tr, "N", kDepartImmediat, kEtatEnAttente, ""}}, "1");
    const Cas cas[] = {
        {"dans l'etat du gestionnaire", {}, TexteEtatGestion({{m_Tr, "N", kDepartImmediat, kEtatEnAttente, ""}}, "1"),
         -1, {}, Texte("MSG_CALCUL_EN_ATTENTE")},
        {"dans une file non lue", LigneFileAttente(m_Tr, false, "0"), {}, -1, file,
         Texte("MSG_CALCUL_EN_ATTENTE_FILE", file)},
        {"dans l'etat et dans une file", LigneFileAttente(m_Tr, false, "0"),
         TexteEtatGestion({{m_Tr, "N", kDepartImmediat, kEtatEnCours, ""}}, "1"), -1, {}, Texte("MSG_CALCUL_EN_ATTENTE")},
        {"etat illisible", {}, coupe.substr(0, coupe.rfind("fin\t") + 5), -1, {},
         Texte("MSG_ETAT_GESTIONNAIRE_ILLISIBLE", etat), SRefusLancement::EtatIllisible},
        {"tenu par personne", {}, {}, 1, {}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Remettre({{"etude.hvn", "projet\n"}, {"etude_tr.dat", "entree en attente"}});
        if (!c.File.empty()) EcrireFichierTest(file, c.File);
        if (!c.Etat.empty()) EcrireFichierTest(etat, c.Etat);
        const std::map<std::string, std::string> projet = ContenusDossier(m_Projet.Chemin());
        const std::map<std::string, std::string> files = File();
        bool ecrit = false;
        SRefusLancement refus;
        std::string chemin;
        EXPECT_EQ(LancerCalculs({{m_Tr, {m_Tr}, false}}, Ecrire, m_File.Texte(), "0", false, refus, chemin,
                                {m_Projet.Texte() + "/etude.hvn",
                                 [&](const std::string& fichier) {
                                     ecrit = true;
                                     return EcrireFichierTest(fichier, kProjetLance) ? 1 : -1;
                                 },
                                 {}}),
                  c.Resultat);
        EXPECT_EQ(ecrit, c.Resultat == 1) << "the project is written by a launch that queues only";
        if (c.Resultat == 1) continue;
        EXPECT_EQ(refus.Raison, c.Raison);
        EXPECT_EQ(refus.Chemin, c.Raison == SRefusLancement::EtatIllisible ? etat : m_Tr);
        EXPECT_EQ(refus.Reste, c.Reste);
        EXPECT_EQ(TexteRefusLancement(refus), c.Texte);
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), projet);
        EXPECT_EQ(File(), files);
    }
}

// A split calculation whose first part had run while the others waited in the manager's list (its
// manager closed meanwhile) read as mixed, or in error when a part had failed, and the launch went
// ahead: it deleted the finished part and the waiting inputs, and the list then showed rows of
// unknown state beside the new run. While any part still waits and the list holds it, the launch
// is now refused as for a whole waiting calculation, every file left byte for byte; once no row of
// the list holds it (all final, or no list), it is replaced. A list that cannot be read refuses.
TEST_F(LancementCalculsTest, UnCalculDecoupeQueLaListeRetientEstRefuse) {
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    const std::string etat = CheminEtatGestion(m_File.Texte());
    const auto partie = [&](int n) { return m_Propa + "_" + std::to_string(n); };
    enum class Fin { Attente, Terminee, Erreur, Interrompue };
    struct Cas {
        const char* Nom;
        std::vector<Fin> Parties;          // the four parts' files
        std::vector<const char*> Rangees;  // their rows in the manager's state; none: no state file
        int Resultat;
        SRefusLancement::Cause Raison = SRefusLancement::EnAttente;
        bool Coupe = false;                // the state file cut short, its double not there
    };
    using F = Fin;
    const Cas cas[] = {
        {"partie 1 finie, 2 a 4 en attente", {F::Terminee, F::Attente, F::Attente, F::Attente},
         {kEtatOK, kEtatEnAttente, kEtatEnAttente, kEtatEnAttente}, -1},
        {"toutes en attente", {F::Attente, F::Attente, F::Attente, F::Attente},
         {kEtatEnAttente, kEtatEnAttente, kEtatEnAttente, kEtatEnAttente}, -1},
        {"une partie en erreur", {F::Terminee, F::Erreur, F::Attente, F::Attente},
         {kEtatOK, kEtatNOK, kEtatEnAttente, kEtatEnAttente}, -1},
        {"une partie interrompue", {F::Interrompue, F::Attente, F::Attente, F::Attente},
         {kEtatInterrompu, kEtatEnAttente, kEtatEnAttente, kEtatEnAttente}, -1},
        {"liste illisible", {F::Terminee, F::Attente, F::Attente, F::Attente},
         {kEtatOK, kEtatEnAttente, kEtatEnAttente, kEtatEnAttente}, -1, SRefusLancement::EtatIllisible, true},
        {"rangees toutes finales", {F::Terminee, F::Attente, F::Attente, F::Attente},
         {kEtatOK, kEtatInconnu, kEtatInconnu, kEtatInconnu}, 1},
        {"pas de liste", {F::Terminee, F::Attente, F::Attente, F::Attente}, {}, 1},
        {"plus rien n'attend", {F::Terminee, F::Terminee, F::Erreur, F::Terminee},
         {kEtatOK, kEtatOK, kEtatEnAttente, kEtatOK}, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Remettre({{"etude.hvn", "projet\n"}});
        std::vector<LigneCalcul> lignes;
        for (int n = 1; n <= 4; ++n) {
            const std::string p = partie(n);
            ASSERT_TRUE(EcrireFichierTest(p + ".dat", "entree " + std::to_string(n)));
            const Fin fin = c.Parties[n - 1];
            // A finished part has its end line and results; a stopped one only the start of its log.
            if (fin != Fin::Attente) {
                ASSERT_TRUE(EcrireFichierTest(p + ".log", fin == Fin::Terminee ? kJournalFini : "1234\n"));
            }
            if (fin == Fin::Terminee) {
                ASSERT_TRUE(EcrireFichierTest(p + ".res", "resultats " + std::to_string(n)));
            }
            if (fin == Fin::Erreur) {
                ASSERT_TRUE(EcrireFichierTest(p + ".err", "erreur du moteur\n"));
            }
            if (!c.Rangees.empty()) lignes.push_back({p, "O", kDepartImmediat, c.Rangees[n - 1], ""});
        }
        if (!lignes.empty()) {
            const std::string texte = TexteEtatGestion(lignes, "1");
            ASSERT_TRUE(EcrireFichierTest(etat, c.Coupe ? texte.substr(0, texte.rfind("fin\t") + 5) : texte));
        }
        const std::map<std::string, std::string> projet = ContenusDossier(m_Projet.Chemin());
        const std::map<std::string, std::string> files = File();
        SRefusLancement refus;
        std::string chemin;
        const std::vector<std::string> chemins = {partie(1), partie(2), partie(3), partie(4)};
        ASSERT_EQ(LancerCalculs({{m_Propa, chemins, true}}, Ecrire, m_File.Texte(), "0", false, refus, chemin),
                  c.Resultat)
            << TexteRefusLancement(refus);
        if (c.Resultat == 1) {
            for (int n = 1; n <= 4; ++n)
                EXPECT_EQ(LireFichierTest(partie(n) + ".dat"), "nouvelle entree etude_propa_" + std::to_string(n) + ".dat");
            EXPECT_FALSE(fs::exists(partie(1) + ".log"));
            EXPECT_FALSE(fs::exists(partie(1) + ".res"));
            EXPECT_TRUE(fs::exists(chemin));
            continue;
        }
        EXPECT_EQ(refus.Raison, c.Raison);
        if (c.Raison == SRefusLancement::EnAttente) {
            EXPECT_EQ(refus.Chemin, m_Propa);
            EXPECT_EQ(TexteRefusLancement(refus), Texte("MSG_CALCUL_EN_ATTENTE"));
        } else {
            EXPECT_EQ(TexteRefusLancement(refus), Texte("MSG_ETAT_GESTIONNAIRE_ILLISIBLE", etat));
        }
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), projet);
        EXPECT_EQ(File(), files);
    }
}

// The project is written with the launch, under the folder's lock, into its working folder once
// every input is written, and takes its place with them. It was written at its own path before
// the last steps that could still refuse the launch, which then left the project with settings no
// calculation ran with. Refused at any step (its writing, a name that is not the project's, a full
// queue, a call failing), the launch leaves the project file byte for byte.
TEST_F(LancementCalculsTest, LeProjetEstEcritDansLeChangement) {
    PreparerDerniersResultats();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    const std::string projet = m_Projet.Texte() + "/etude.hvn";
    for (const bool reussi : {true, false}) {
        SCOPED_TRACE(reussi ? "ecrit" : "refuse");
        Remettre(avant);
        int verrou = EINVAL;
        std::string ecrit;
        std::map<std::string, std::string> pendant;
        std::vector<std::string> entrees;
        const auto ecrire = [&](const std::string& fichier) {
            int dossier = -1;
            CVerrouDossier tenu;
            if (OuvrirDossier(AT_FDCWD, m_Projet.Texte(), false, dossier) == 0) {
                verrou = VerrouillerDossier(dossier, 0, tenu);
                tenu.Lacher();
                FermerDescripteur(dossier);
            }
            ecrit = fichier;
            pendant = ContenusDossier(m_Projet.Chemin());
            for (const auto& [nom, contenu] : pendant)
                if (contenu.rfind("nouvelle entree", 0) == 0) entrees.push_back(nom);
            return reussi && EcrireFichierTest(fichier, kProjetLance) ? 1 : -1;
        };
        SRefusLancement refus;
        std::string chemin;
        EXPECT_EQ(LancerCalculs(Calculs(), Ecrire, m_File.Texte(), "0", false, refus, chemin, {projet, ecrire, {}}),
                  reussi ? 1 : -1);
        EXPECT_EQ(verrou, EWOULDBLOCK) << "the folder's lock is held";
        EXPECT_NE(ecrit.find(".lancement."), std::string::npos) << ecrit;
        EXPECT_EQ(entrees.size(), 3u) << "every input is written, in the working folder";
        std::erase_if(pendant, [](const auto& e) { return e.first.find(".lancement.") != std::string::npos; });
        EXPECT_EQ(pendant, avant) << "nothing has moved yet";
        if (reussi) {
            bool lance = false;
            VerifierUneGeneration(avant, false, lance);
            EXPECT_TRUE(lance);
        } else {
            EXPECT_EQ(refus.Raison, SRefusLancement::Projet);
            EXPECT_EQ(refus.Chemin, projet);
            EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
            EXPECT_TRUE(File().empty());
        }
    }

    // Refused after its project was written: the ten queue names taken since the window looked,
    // or a project that is not the calculations' "<projet>.hvn".
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    Remettre(avant);
    for (int k = 0; k < 10; ++k) EcrireFichierTest(CheminFileAttente(m_File.Texte(), k), LigneFileAttente(m_Tr, false, "0"));
    const std::map<std::string, std::string> files = File();
    for (const bool differe : {false, true}) {
        SRefusLancement refus;
        EXPECT_EQ(Lancer(differe, refus), -1);
        EXPECT_EQ(refus.Raison, SRefusLancement::FilesPleines);
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
        EXPECT_EQ(File(), files);
    }
    Remettre(avant);
    for (const char* nom : {"etude.prj", "autre.hvn"}) {
        SCOPED_TRACE(nom);
        SProjetLance autre = ProjetLance();
        autre.Chemin = m_Projet.Texte() + "/" + nom;
        SRefusLancement refus;
        std::string chemin;
        EXPECT_EQ(LancerCalculs(Calculs(), Ecrire, m_File.Texte(), "0", true, refus, chemin, autre), -1);
        EXPECT_EQ(refus.Raison, SRefusLancement::Projet);
        EXPECT_EQ(TexteRefusLancement(refus), Texte("MSG_ERR_PROJET_NOM_LANCEMENT", autre.Chemin));
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
        EXPECT_TRUE(File().empty());
    }
}

// Kept results that cannot all be deleted are never lost half-way: the launch is refused first,
// naming what is in the way.
TEST_F(LancementCalculsTest, DesResultatsGardesIndelebilesRefusentLeLancement) {
    PreparerDerniersResultats();
    {
        // A kept folder that cannot be read cannot be emptied either.
        const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
        const std::string garde = m_Propa + ".precedent";
        DefinirPanneAppelsFichiers([&](const char* appel, const std::string& chemin) {
            return std::string(appel) == "opendir" && chemin == garde ? EACCES : 0;
        });
        for (const bool differe : {false, true}) {
            SRefusLancement refus;
            EXPECT_EQ(Lancer(differe, refus), -1);
            EXPECT_EQ(refus.Raison, SRefusLancement::Precedent);
            EXPECT_EQ(refus.Chemin, garde);
            EXPECT_EQ(refus.Numero, EACCES);
        }
        DefinirPanneAppelsFichiers({});
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
        EXPECT_TRUE(File().empty());
    }
    if (geteuid() == 0) GTEST_SKIP() << "root deletes whatever the rights";
    const std::string bloque = m_Propa + ".precedent/sous";
    fs::create_directory(bloque);
    EcrireFichierTest(bloque + "/f", "x");
    chmod(bloque.c_str(), 0555);
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    SRefusLancement refus;
    EXPECT_EQ(Lancer(true, refus), -1);
    EXPECT_EQ(refus.Raison, SRefusLancement::Precedent);
    EXPECT_EQ(refus.Chemin, bloque);
    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
    chmod(bloque.c_str(), 0755);
}

// The give-back: the files of a run that did not calculate leave and the kept ones take their
// names. Killed before any call, or one call failing, it ends, once taken up again, with the kept
// results whole at their names or whole in "<base>.precedent", never split, and a later give-back
// completes.
TEST_F(LancementCalculsTest, UneRemiseInterrompueNePerdRien) {
    for (const bool avecLeProjet : {true, false}) {
        SCOPED_TRACE(avecLeProjet ? "projet gardé à part" : "projet gardé avec les résultats");
        RemiseInterrompueNePerdRien(avecLeProjet);
        if (HasFailure()) return;
        Remettre({});
    }
}

void LancementCalculsTest::RemiseInterrompueNePerdRien(bool projetAPart) {
    const std::string base = m_Tr;
    // The project the launch wrote, and the one it replaced, kept for the launch's calculations
    // (or, as an earlier version kept it, with the results): it goes back with them.
    const auto preparer = [&] {
        EcrireFichierTest(base + ".dat", "nouvelle entree");
        EcrireFichierTest(base + ".log", "");
        EcrireFichierTest(base + ".err", "erreur\n");
        EcrireFichierTest(m_Projet.Texte() + "/etude.hvn", kProjetLance);
        fs::create_directory(DossierResultatsPrecedents(base));
        for (const char* ext : {".dat", ".log", ".res", ".cel", ".pln", ".sou"})
            EcrireFichierTest(DossierResultatsPrecedents(base) + "/etude_tr" + ext, std::string("ancien") + ext);
        const std::string garde = projetAPart ? DossierProjetGarde(base) : DossierResultatsPrecedents(base);
        fs::create_directories(garde);
        EcrireFichierTest(garde + "/etude.hvn", "projet\n");
        EcrireFichierTest(garde + "/etude.hvn.lance",
                          projetAPart ? Marque({kProjetLance}, {{"etude_tr", "etude_tr.dat"}}) : kMarqueProjetLance);
    };
    preparer();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    std::map<std::string, std::string> rendu = {{"etude.hvn", "projet\n"}};
    for (const char* ext : {".dat", ".log", ".res", ".cel", ".pln", ".sou"})
        rendu[std::string("etude_tr") + ext] = std::string("ancien") + ext;
    // What the give-back answered, when it answered: given back, or kept whole where it was.
    const auto verifier = [&](std::optional<Restitution> reponse) {
        if (reponse == Restitution::Rendus) {
            // A working folder that could not be removed yet holds only what left.
            std::map<std::string, std::string> enPlace = ContenusDossier(m_Projet.Chemin());
            std::erase_if(enPlace, [](const auto& e) { return e.first.find(".restitution.") != std::string::npos; });
            EXPECT_EQ(enPlace, rendu);
        }
        {
            const SReprise reprise = CRemplacementFichiers::Reprendre(m_Projet.Texte(), EtudeTr, FormesCalculs(), m_File.Texte());
            EXPECT_TRUE(reprise.Complete()) << (reprise.Restes.empty() ? reprise.Chemin : reprise.Restes[0].Chemin + " " +
                                                std::to_string(reprise.Restes[0].Numero));
        }
        const std::map<std::string, std::string> apres = ContenusDossier(m_Projet.Chemin());
        if (reponse == Restitution::Impossible) {
            EXPECT_EQ(apres, avant);
        }
        EXPECT_TRUE(apres == avant || apres == rendu) << ::testing::PrintToString(apres);
        // Still kept: a later give-back completes.
        if (apres == avant) {
            std::string raison;
            EXPECT_EQ(RestaurerResultatsPrecedents(base, m_File.Texte(), raison), Restitution::Rendus);
        }
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), rendu);
    };
    bool fini = false;
    for (int k = 1; k < 200 && !fini; ++k) {
        SCOPED_TRACE("tue avant l'appel " + std::to_string(k));
        fini = !TuerAuAppel(k, [&] {
            std::string raison;
            RestaurerResultatsPrecedents(base, m_File.Texte(), raison);
        });
        verifier(std::nullopt);
        Remettre({});
        preparer();
        if (HasFailure()) return;
    }
    EXPECT_TRUE(fini);
    for (const Panne panne : {Panne::UneFois, Panne::ToutesEnsuite}) {
        // Up to the first k past the give-back's last call.
        bool finie = false;
        for (int k = 1; k < 200 && !finie; ++k) {
            SCOPED_TRACE((panne == Panne::UneFois ? "une fois, appel " : "toutes ensuite, appel ") + std::to_string(k));
            int appels = 0;
            Restitution reponse;
            std::string raison;
            {
                CInjecteur injecteur(panne, k);
                reponse = RestaurerResultatsPrecedents(base, m_File.Texte(), raison);
                appels = injecteur.Appels();
            }
            EXPECT_NE(reponse, Restitution::RienAGarder);
            EXPECT_EQ(raison.empty(), reponse == Restitution::Rendus) << raison;
            verifier(reponse);
            Remettre({});
            preparer();
            if (HasFailure()) return;
            finie = appels < k;
        }
        EXPECT_TRUE(finie);
    }
}

// A deferred launch saved the project with its settings, then its run was withdrawn: the last
// results came back, but the project kept the withdrawn launch's settings, and the results read
// as not available. The give-back puts back the project the launch replaced while the project is
// still the one the launch wrote; saved since, or gone, the project is left as it is and the one
// the launch replaced is set apart beside it, never removed.
TEST_F(LancementCalculsTest, UneRemiseRendLeProjetRemplaceSIlNAPasChange) {
    PreparerDerniersResultats();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    const std::string projet = m_Projet.Texte() + "/etude.hvn";
    const struct {
        const char* Nom;
        std::optional<std::string> Depuis;   // what the project's file became after the launch
        RaisonProjetGarde Raison;            // why the kept one is set apart, as the user is told
    } cas[] = {{"inchange", std::nullopt, RaisonProjetGarde::Aucune},
               {"enregistre depuis", "projet enregistre\n", RaisonProjetGarde::ProjetEnregistre},
               {"supprime depuis", "", RaisonProjetGarde::ProjetSupprime}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Remettre(avant);
        ASSERT_EQ(LancerTrDiffere(ProjetLance()), 1);
        EXPECT_EQ(LireFichierTest(projet), kProjetLance);
        EXPECT_EQ(LireFichierTest(m_Projet.Texte() + "/etude.precedent/etude.hvn"), "projet\n");
        EXPECT_EQ(LireFichierTest(m_Projet.Texte() + "/etude.precedent/etude.hvn.lance"),
                  Marque({kProjetLance}, {{"etude_tr", "etude_tr.dat"}}));
        std::map<std::string, std::string> attendu = avant;
        if (c.Depuis && c.Depuis->empty()) {
            fs::remove(projet);
            attendu.erase("etude.hvn");
        } else if (c.Depuis) {
            EcrireFichierTest(projet, *c.Depuis);
            attendu["etude.hvn"] = *c.Depuis;
        }
        if (c.Depuis) attendu["etude_avant_lancement.hvn"] = "projet\n";
        std::string raison;
        SSuiviRestitution suivi;
        EXPECT_EQ(RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison, {}, false, &suivi), Restitution::Rendus) << raison;
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), attendu);
        EXPECT_EQ(suivi.ProjetGarde, c.Depuis ? m_Projet.Texte() + "/etude_avant_lancement.hvn" : "");
        EXPECT_EQ(suivi.RaisonGarde, c.Raison);
    }
}

// A give-back checked the project's content by its name, then moved whatever bore that name by
// then: a project saved in between went with the change in place of the one checked, and was lost
// with the withdrawn launch's files. Only the file checked moves now: another one put at its name
// between the check and the move stays at that name, and the give-back is not made. Nor does the
// file checked move once written over in place (same inode, other bytes): it was moved out and
// deleted all the same, the give-back saying it was done.
TEST_F(LancementCalculsTest, UneRemiseNeDeplaceQueLeFichierVerifie) {
    PreparerDerniersResultats();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    const std::string projet = m_Projet.Texte() + "/etude.hvn";
    const std::string autre = "projet enregistre entre la verification et le deplacement\n";
    // The steps that move a project's file: the project leaving, then the kept one taking its
    // place; the other content put there by a rename, as a save does, or written in place (cp).
    const struct {
        const char* Nom;
        int Renommage;       // which rename of a file "etude.hvn" the swap comes before
        const char* Place;   // where the file swapped in is once the give-back is undone
        bool EnPlace;        // the same file written over, not another one put at its name
    } cas[] = {{"le projet qui part", 1, "etude.hvn", false},
               {"le projet garde qui revient", 2, "etude.precedent/etude.hvn", false},
               {"le projet qui part, recopie sur place", 1, "etude.hvn", true},
               {"le projet garde qui revient, recopie sur place", 2, "etude.precedent/etude.hvn", true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Remettre(avant);
        ASSERT_EQ(LancerTrDiffere(ProjetLance()), 1);
        for (const auto& e : fs::directory_iterator(m_File.Chemin())) fs::remove(e.path());   // withdrawn
        const std::map<std::string, std::string> lance = ContenusDossier(m_Projet.Chemin());
        // Another file put at the checked name by a rename, as a save does.
        std::string remplace;
        int renommages = 0;
        DefinirPanneAppelsFichiers([&](const char* appel, const std::string& nom) {
            if (std::string(appel) != "rename" || nom != "etude.hvn" || ++renommages != c.Renommage) return 0;
            for (const auto& e : fs::recursive_directory_iterator(m_Projet.Chemin())) {
                const fs::path dossier = e.path().parent_path();
                const bool etape = c.Renommage == 1 ? dossier == m_Projet.Chemin() : dossier.filename() == "nouveaux2";
                if (e.path().filename() == "etude.hvn" && etape) remplace = e.path().string();
            }
            if (c.EnPlace) {
                struct stat avantEcrit {}, apresEcrit {};
                EXPECT_EQ(::stat(remplace.c_str(), &avantEcrit), 0);
                EXPECT_TRUE(EcrireFichierTest(remplace, autre));
                EXPECT_EQ(::stat(remplace.c_str(), &apresEcrit), 0);
                EXPECT_EQ(apresEcrit.st_ino, avantEcrit.st_ino) << "written over in place";
            } else {
                EXPECT_TRUE(EcrireFichierTest(remplace + ".tmp", autre));
                fs::rename(remplace + ".tmp", remplace);
            }
            return 0;
        });
        std::string raison;
        const Restitution reponse = RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison);
        DefinirPanneAppelsFichiers({});
        ASSERT_FALSE(remplace.empty()) << "the step was reached";
        EXPECT_EQ(reponse, Restitution::Impossible) << raison;
        Reprendre();
        // Everything as the launch left it, the file put in its place where it was put.
        std::map<std::string, std::string> attendu = lance;
        attendu[c.Place] = autre;
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), attendu);
        EXPECT_EQ(LireFichierTest(projet), c.Renommage == 1 ? autre : kProjetLance);
    }
}

// Launched again, deferred, while the first launch's kept results still wait (its run withdrawn,
// not yet given back): a give-back puts back the project they were computed with as long as only
// launches wrote it since; saved by the user between the two launches, the project stays as the
// last launch wrote it, the first one's replaced project set apart.
TEST_F(LancementCalculsTest, UneRemiseApresDeuxLancementsRendLeProjetDesResultats) {
    PreparerDerniersResultats();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    const std::string projet = m_Projet.Texte() + "/etude.hvn";
    SProjetLance second = ProjetLance();
    second.Ecrire = [](const std::string& fichier) { return EcrireFichierTest(fichier, "projet relance\n") ? 1 : -1; };
    for (const bool enregistre : {false, true}) {
        SCOPED_TRACE(enregistre ? "enregistre entre les deux" : "deux lancements");
        Remettre(avant);
        ASSERT_EQ(LancerTrDiffere(ProjetLance()), 1);
        for (const auto& e : fs::directory_iterator(m_File.Chemin())) fs::remove(e.path());   // withdrawn
        if (enregistre) EcrireFichierTest(projet, "projet enregistre\n");
        ASSERT_EQ(LancerTrDiffere(second), 1);
        EXPECT_EQ(LireFichierTest(projet), "projet relance\n");
        // Joined, the kept project's mark names both launches' projects.
        if (!enregistre) {
            EXPECT_EQ(LireFichierTest(m_Projet.Texte() + "/etude.precedent/etude.hvn.lance"),
                      Marque({kProjetLance, "projet relance\n"}, {{"etude_tr", "etude_tr.dat"}}));
        }
        std::string raison;
        EXPECT_EQ(RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison), Restitution::Rendus) << raison;
        std::map<std::string, std::string> attendu = avant;
        if (enregistre) {
            attendu["etude.hvn"] = "projet relance\n";
            attendu["etude_avant_lancement.hvn"] = "projet\n";
        }
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), attendu);
        for (const auto& e : fs::directory_iterator(m_File.Chemin())) fs::remove(e.path());
    }
}

// A deferred launch of two calculations with changed settings: the project goes back with the
// last of them to go back, never while the other still waits with an input written from the
// launched project; and not at all once one of them ran with it (set apart then).
TEST_F(LancementCalculsTest, LeProjetRevientAvecLeDernierCalculDuLancement) {
    PreparerDerniersResultats();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    const std::string projet = m_Projet.Texte() + "/etude.hvn";
    for (const bool premierCouru : {false, true}) {
        SCOPED_TRACE(premierCouru ? "le premier a calcule" : "les deux rendus");
        Remettre(avant);
        SRefusLancement refus;
        ASSERT_EQ(Lancer(true, refus), 1) << TexteRefusLancement(refus);
        std::string raison;
        if (premierCouru) {
            // Its engine started calculating: its kept results go, the launch holds for it.
            ASSERT_TRUE(OublierResultatsPrecedents(m_Propa, m_File.Texte(), raison)) << raison;
            for (const char* partie : {"_1", "_2"}) EcrireFichierTest(m_Propa + partie + ".log", kJournalFini);
        } else {
            ASSERT_EQ(RestaurerResultatsPrecedents(m_Propa, m_File.Texte(), raison), Restitution::Rendus) << raison;
            // The other still waits with an input written from the launched project.
            EXPECT_EQ(LireFichierTest(projet), kProjetLance);
            EXPECT_TRUE(fs::exists(m_Projet.Chemin() / "etude.precedent/etude.hvn"));
        }
        SSuiviRestitution suivi;
        ASSERT_EQ(RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison, {}, false, &suivi), Restitution::Rendus) << raison;
        EXPECT_FALSE(fs::exists(m_Projet.Chemin() / "etude.precedent"));
        EXPECT_EQ(LireFichierTest(projet), premierCouru ? kProjetLance : "projet\n");
        EXPECT_EQ(suivi.ProjetGarde, premierCouru ? m_Projet.Texte() + "/etude_avant_lancement.hvn" : "");
        EXPECT_EQ(suivi.RaisonGarde, premierCouru ? RaisonProjetGarde::ProjetUtilise : RaisonProjetGarde::Aucune);
        if (premierCouru) {
            EXPECT_EQ(LireFichierTest(suivi.ProjetGarde), "projet\n");
        }
    }
}

// The give-back of the last calculation but one, while the other's engine stopped before
// calculating and its results are still kept: the project waits for that one. Each look at the
// other's kept results that fails stops the give-back, nothing changed: read as "none kept", it
// would set the project apart as used by a calculation that never calculated. The looks fail one
// after the other, each in a give-back of its own, until one makes fewer looks than that.
TEST_F(LancementCalculsTest, UnRegardQuiEchoueNeMetPasLeProjetAPart) {
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    PreparerDerniersResultats();
    SRefusLancement refus;
    ASSERT_EQ(Lancer(true, refus), 1) << TexteRefusLancement(refus);
    for (const char* partie : {"_1", "_2"}) ASSERT_TRUE(EcrireFichierTest(m_Propa + partie + ".log", ""));
    const std::map<std::string, std::string> lance = ContenusDossier(m_Projet.Chemin());
    const std::string gardes = m_Propa + ".precedent";
    bool entier = false;
    int arrets = 0;
    for (int echoue = 1; echoue <= 10 && !entier; ++echoue) {
        SCOPED_TRACE("regard " + std::to_string(echoue) + " en echec");
        int regards = 0;
        DefinirPanneAppelsFichiers([&](const char* appel, const std::string& chemin) {
            return std::string(appel) == "lstat" && chemin == gardes && ++regards == echoue ? EIO : 0;
        });
        std::string raison;
        SSuiviRestitution suivi;
        const Restitution rendu = RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison, {}, false, &suivi);
        DefinirPanneAppelsFichiers({});
        EXPECT_EQ(suivi.ProjetGarde, "");
        EXPECT_TRUE(fs::exists(m_Projet.Chemin() / "etude.precedent/etude.hvn"));
        entier = regards < echoue;   // the failing look never came
        if (!entier) {
            ASSERT_EQ(rendu, Restitution::Impossible) << raison;
            EXPECT_NE(raison.find(RaisonErreurSysteme(EIO)), std::string::npos) << raison;
            ASSERT_EQ(ContenusDossier(m_Projet.Chemin()), lance);
            ++arrets;
        } else {
            ASSERT_EQ(rendu, Restitution::Rendus) << raison;
            EXPECT_EQ(LireFichierTest(m_Projet.Texte() + "/etude.hvn"), kProjetLance);
        }
    }
    EXPECT_TRUE(entier);
    // The end of the launches and the give-back both look, and each failure stopped it.
    EXPECT_GE(arrets, 2);
}

// A first input that cannot be read stops the give-back, nothing changed, and is named: a split
// calculation's is its first part's, never its own input that is not there. Read by the give-back
// of the kept project, or while it tells whether the launches are over (the other one waiting).
TEST_F(LancementCalculsTest, UneEntreeIllisibleEstNommee) {
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    const std::string partie = m_Propa + "_1.dat";
    for (const bool enAttente : {false, true}) {
        SCOPED_TRACE(enAttente ? "l'autre calcul attend" : "l'autre calcul rendu");
        Remettre({});
        std::string raison;
        if (enAttente) {
            PreparerProjetGarde({"etude_tr", "etude_propa"});
            fs::remove_all(m_Propa + ".precedent");
            for (const char* p : {"_1", "_2"}) fs::remove(m_Propa + p + ".log");
        } else {
            PreparerDerniersResultats();
            SRefusLancement refus;
            ASSERT_EQ(Lancer(true, refus), 1) << TexteRefusLancement(refus);
            ASSERT_EQ(RestaurerResultatsPrecedents(m_Propa, m_File.Texte(), raison), Restitution::Rendus) << raison;
        }
        const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
        DefinirPanneAppelsFichiers([&](const char* appel, const std::string& chemin) {
            return std::string(appel) == "openat" && chemin == partie ? EIO : 0;
        });
        const Restitution rendu = RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison, {}, true);
        DefinirPanneAppelsFichiers({});
        ASSERT_EQ(rendu, Restitution::Impossible) << raison;
        EXPECT_NE(raison.find(TexteDeChemin(partie)), std::string::npos) << raison;
        EXPECT_EQ(raison.find(TexteDeChemin(m_Propa + ".dat")), std::string::npos) << raison;
        EXPECT_NE(raison.find(RaisonErreurSysteme(EIO)), std::string::npos) << raison;
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
    }
}

// A launch with the settings as saved, made while a deferred launch's kept project waits over the
// project that launch wrote, joins it: its calculation waits with an input made from that project,
// so the give-back of the first launch's calculation leaves the project as launched.
TEST_F(LancementCalculsTest, UnLancementAuxReglagesEnregistresRejointLeProjetGarde) {
    PreparerDerniersResultats();
    ASSERT_EQ(LancerTrDiffere(ProjetLance()), 1);
    for (const auto& e : fs::directory_iterator(m_File.Chemin())) fs::remove(e.path());   // withdrawn
    SRefusLancement refus;
    std::string chemin;
    const SProjetLance inchange{m_Projet.Texte() + "/etude.hvn", {}, [] { return 1; }};
    ASSERT_EQ(LancerCalculs({{m_Propa, {m_Propa + "_1", m_Propa + "_2"}, true}}, Ecrire, m_File.Texte(), "0", false, refus,
                            chemin, inchange),
              1)
        << TexteRefusLancement(refus);
    EXPECT_EQ(LireFichierTest(m_Projet.Texte() + "/etude.precedent/etude.hvn.lance"),
              Marque({kProjetLance}, {{"etude_tr", "etude_tr.dat"}, {"etude_propa", "etude_propa_1.dat"}}));
    std::string raison;
    ASSERT_EQ(RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison), Restitution::Rendus) << raison;
    EXPECT_EQ(LireFichierTest(m_Projet.Texte() + "/etude.hvn"), kProjetLance);
    EXPECT_EQ(LireFichierTest(m_Projet.Texte() + "/etude.precedent/etude.hvn"), "projet\n");
}

// A second deferred launch, made while the first one's kept project waits, killed before any of
// its calls: once taken up, it is queued with the kept project's mark grown, or it left that
// mark and everything else as they were; a save of the same settings then is not taken for a
// launch's, and the give-back leaves it in place.
TEST_F(LancementCalculsTest, UnSecondLancementTueNeLaissePasSaMarque) {
    PreparerDerniersResultats();
    ASSERT_EQ(LancerTrDiffere(ProjetLance()), 1);
    for (const auto& e : fs::directory_iterator(m_File.Chemin())) fs::remove(e.path());   // withdrawn
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    SProjetLance second = ProjetLance();
    second.Ecrire = [](const std::string& fichier) { return EcrireFichierTest(fichier, "projet relance\n") ? 1 : -1; };
    const std::string marque = m_Projet.Texte() + "/etude.precedent/etude.hvn.lance";
    bool fini = false;
    for (int k = 1; k < 300 && !fini; ++k) {
        SCOPED_TRACE("tue avant l'appel " + std::to_string(k));
        Remettre(avant);
        fini = !TuerAuAppel(k, [&] {
            SRefusLancement refus;
            std::string chemin;
            LancerCalculs({{m_Tr, {m_Tr}, false}}, Ecrire, m_File.Texte(), "09/03/2027 14:05", true, refus, chemin, second);
        });
        Reprendre();
        if (File().empty()) {
            EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
            // The user saves those very settings: they stay through the give-back.
            EcrireFichierTest(m_Projet.Texte() + "/etude.hvn", "projet relance\n");
            std::string raison;
            EXPECT_EQ(RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison), Restitution::Rendus) << raison;
            EXPECT_EQ(LireFichierTest(m_Projet.Texte() + "/etude.hvn"), "projet relance\n");
        } else {
            EXPECT_EQ(LireFichierTest(marque), Marque({kProjetLance, "projet relance\n"}, {{"etude_tr", "etude_tr.dat"}}));
        }
        if (HasFailure()) return;
    }
    EXPECT_TRUE(fini);
    // A call failing once: refused, it leaves everything as it was; queued, the mark grown.
    bool finie = false;
    for (int k = 1; k < 300 && !finie; ++k) {
        SCOPED_TRACE("echec a l'appel " + std::to_string(k));
        Remettre(avant);
        int lance = 0, appels = 0;
        {
            CInjecteur injecteur(Panne::UneFois, k);
            SRefusLancement refus;
            std::string chemin;
            lance = LancerCalculs({{m_Tr, {m_Tr}, false}}, Ecrire, m_File.Texte(), "09/03/2027 14:05", true, refus, chemin, second);
            appels = injecteur.Appels();
        }
        Reprendre();
        if (lance == 1) {
            EXPECT_EQ(LireFichierTest(marque), Marque({kProjetLance, "projet relance\n"}, {{"etude_tr", "etude_tr.dat"}}));
        } else {
            EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
            EXPECT_TRUE(File().empty());
        }
        if (HasFailure()) return;
        finie = appels < k;
    }
    EXPECT_TRUE(finie);
}

// A deferred launch with changed settings ran to its end, yet the project it kept stayed beside
// the project; a second deferred launch then grew that mark instead of keeping the project it
// replaced, and withdrawn, it gave back the project from before the first launch beside the first
// run's results, the project it replaced lost. The kept project goes with the forgetting of the
// last calculation of its launch to start, and the withdrawal of the second launch gives back the
// very project it replaced, beside the results computed with it.
TEST_F(LancementCalculsTest, LeProjetGardeFinitAvecSonLancement) {
    PreparerDerniersResultats();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    const std::string garde = m_Projet.Texte() + "/etude.precedent";
    const struct {
        const char* Nom;
        SCalculALancer Calcul;
        std::vector<std::string> Journaux;
    } cas[] = {{"en un", {m_Tr, {m_Tr}, false}, {m_Tr}},
               {"par partie", {m_Propa, {m_Propa + "_1", m_Propa + "_2"}, true}, {m_Propa + "_1", m_Propa + "_2"}}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Remettre(avant);
        const std::string calcul = fs::path(c.Calcul.Base).filename().string();
        // A deferred launch with that many rays: the project and the inputs written from it.
        const auto lancer = [&](const std::string& rayons) {
            const std::string projet = "projet " + rayons + " rayons\n";
            const EcrivainEntree ecrire = [rayons](size_t, size_t, const std::string& fichier) {
                return EcrireFichierTest(fichier, rayons + " rayons " + fs::path(fichier).filename().string()) ? 1 : -1;
            };
            const SProjetLance lance{m_Projet.Texte() + "/etude.hvn",
                                     [projet](const std::string& f) { return EcrireFichierTest(f, projet) ? 1 : -1; }, {}};
            SRefusLancement refus;
            std::string chemin;
            ASSERT_EQ(LancerCalculs({c.Calcul}, ecrire, m_File.Texte(), "09/03/2027 14:05", true, refus, chemin, lance), 1)
                << TexteRefusLancement(refus);
            const std::string entree = rayons + " rayons " + fs::path(c.Calcul.Chemins[0]).filename().string() + ".dat";
            EXPECT_EQ(LireFichierTest(garde + "/etude.hvn.lance"), Sha(projet) + "\n" + "C\t" + calcul + "\t" + Sha(entree) + "\n");
            for (const auto& e : fs::directory_iterator(m_File.Chemin())) fs::remove(e.path());   // taken, or withdrawn
        };
        lancer("517");
        EXPECT_EQ(LireFichierTest(garde + "/etude.hvn"), "projet\n");
        // Its engine starts calculating, then ends: nothing the launch kept is left.
        std::string raison;
        ASSERT_TRUE(OublierResultatsPrecedents(c.Calcul.Base, m_File.Texte(), raison)) << raison;
        EXPECT_FALSE(fs::exists(garde));
        EXPECT_FALSE(fs::exists(c.Calcul.Base + ".precedent"));
        for (const std::string& journal : c.Journaux) EcrireFichierTest(journal + ".log", kJournalFini);
        const std::map<std::string, std::string> couru = ContenusDossier(m_Projet.Chemin());

        lancer("533");
        EXPECT_EQ(LireFichierTest(garde + "/etude.hvn"), "projet 517 rayons\n");
        SSuiviRestitution suivi;
        ASSERT_EQ(RestaurerResultatsPrecedents(c.Calcul.Base, m_File.Texte(), raison, {}, false, &suivi), Restitution::Rendus)
            << raison;
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), couru);
        EXPECT_EQ(suivi.ProjetGarde, "");
    }
}

// The folder an earlier version left once its launch ran: the project kept, its mark naming the
// project now in place and a calculation that ran with it. It never goes back: a new deferred
// launch keeps the project it replaces in its stead, a launch with the saved settings takes it
// away, a give-back sets it apart, and a forgetting takes it away.
TEST_F(LancementCalculsTest, UnProjetGardeDontLeLancementACouruNeRevientPas) {
    PreparerProjetGarde({"etude_tr"});
    const std::string projet = m_Projet.Texte() + "/etude.hvn", garde = m_Projet.Texte() + "/etude.precedent";
    std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    std::map<std::string, std::string> sansGarde = avant;
    std::erase_if(sansGarde, [](const auto& e) { return e.first.rfind("etude.precedent", 0) == 0; });
    std::string raison;

    // Launched again, deferred, with other settings, then withdrawn: the project it replaced comes back.
    Remettre(avant);
    SProjetLance second = ProjetLance();
    second.Ecrire = [](const std::string& fichier) { return EcrireFichierTest(fichier, "projet relance\n") ? 1 : -1; };
    ASSERT_EQ(LancerTrDiffere(second), 1);
    EXPECT_EQ(LireFichierTest(garde + "/etude.hvn"), kProjetLance);
    EXPECT_EQ(LireFichierTest(garde + "/etude.hvn.lance"), Marque({"projet relance\n"}, {{"etude_tr", "etude_tr.dat"}}));
    for (const auto& e : fs::directory_iterator(m_File.Chemin())) fs::remove(e.path());
    ASSERT_EQ(RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison), Restitution::Rendus) << raison;
    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), sansGarde);

    // Launched with the settings as saved: nothing is kept, the old folder goes with the launch.
    Remettre(avant);
    const SProjetLance inchange{projet, {}, [] { return 1; }};
    SRefusLancement refus;
    std::string chemin;
    ASSERT_EQ(LancerCalculs({{m_Tr, {m_Tr}, false}}, Ecrire, m_File.Texte(), "09/03/2027 14:05", true, refus, chemin, inchange),
              1)
        << TexteRefusLancement(refus);
    EXPECT_FALSE(fs::exists(garde));
    EXPECT_EQ(LireFichierTest(projet), kProjetLance);

    // Its calculation's files given back with nothing kept: the project stays, the old one set apart.
    Remettre(avant);
    SSuiviRestitution suivi;
    ASSERT_EQ(RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison, {}, true, &suivi), Restitution::RienAGarder) << raison;
    EXPECT_EQ(LireFichierTest(projet), kProjetLance);
    EXPECT_FALSE(fs::exists(garde));
    EXPECT_EQ(suivi.ProjetGarde, m_Projet.Texte() + "/etude_avant_lancement.hvn");
    EXPECT_EQ(LireFichierTest(suivi.ProjetGarde), "projet\n");

    // Another run of its calculation starts: the folder goes with its forgetting.
    Remettre(avant);
    ASSERT_TRUE(OublierResultatsPrecedents(m_Tr, m_File.Texte(), raison)) << raison;
    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), sansGarde);
}

// A reading of the kept project that failed was taken for launches not over: one failed opening
// of "etude.precedent" made a new deferred launch join the mark of a launch that had run, and
// its withdrawal gave back the project from before that launch, the one the last results were
// computed with lost. Each call of the launch failing once: refused, naming the file and why,
// with everything as it was; or queued, and once withdrawn, the project it replaced comes back.
TEST_F(LancementCalculsTest, UnProjetGardeIllisibleRefuseLeLancement) {
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    PreparerProjetGarde({"etude_tr"});
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    std::map<std::string, std::string> rendu = avant;
    std::erase_if(rendu, [](const auto& e) { return e.first.rfind("etude.precedent", 0) == 0; });
    SProjetLance second = ProjetLance();
    second.Ecrire = [](const std::string& fichier) { return EcrireFichierTest(fichier, "projet relance\n") ? 1 : -1; };
    const auto lancer = [&](SRefusLancement& refus) {
        std::string chemin;
        return LancerCalculs({{m_Tr, {m_Tr}, false}}, Ecrire, m_File.Texte(), "09/03/2027 14:05", true, refus, chemin, second);
    };
    int appels = 0;
    {
        CInjecteur compteur(Panne::UneFois, 1 << 30);
        SRefusLancement refus;
        ASSERT_EQ(lancer(refus), 1) << TexteRefusLancement(refus);
        appels = compteur.Appels();
    }
    for (int k = 1; k <= appels; ++k) {
        SCOPED_TRACE("echec a l'appel " + std::to_string(k));
        Remettre(avant);
        SRefusLancement refus;
        int lance = 0;
        {
            CInjecteur injecteur(Panne::UneFois, k);
            lance = lancer(refus);
        }
        Reprendre();
        if (lance == 1) {
            for (const auto& e : fs::directory_iterator(m_File.Chemin())) fs::remove(e.path());   // withdrawn
            std::string raison;
            EXPECT_EQ(RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison), Restitution::Rendus) << raison;
            EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), rendu);
        } else {
            const std::string texte = TexteRefusLancement(refus);
            EXPECT_NE(texte.find(TexteDeChemin(refus.Chemin)), std::string::npos) << texte;
            EXPECT_NE(texte.find(RaisonErreurSysteme(EIO)), std::string::npos) << texte << " " << refus.Raison << " " << refus.Numero;
            EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
            EXPECT_TRUE(File().empty());
        }
        if (HasFailure()) return;
    }
}

// The forgetting of a calculation's kept results takes the kept project away with them only once
// it has read that its launches are over: a call failing once leaves it, whole, when it could not
// be read or its launch still holds for another calculation (whose results are kept), and a
// later forgetting reads it again.
TEST_F(LancementCalculsTest, UnOubliNeRetireQueLeProjetGardeLuFini) {
    for (const bool fini : {true, false}) {
        SCOPED_TRACE(fini ? "lancement fini" : "un autre calcul du lancement garde ses resultats");
        Remettre({});
        PreparerProjetGarde(fini ? std::vector<std::string>{"etude_tr"} : std::vector<std::string>{"etude_tr", "etude_propa"});
        fs::create_directory(m_Tr + ".precedent");
        EcrireFichierTest(m_Tr + ".precedent/etude_tr.res", "plus ancien\n");
        const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
        std::map<std::string, std::string> oublie = avant, sansGarde;
        std::erase_if(oublie, [](const auto& e) { return e.first.rfind("etude_tr.precedent", 0) == 0; });
        sansGarde = oublie;
        std::erase_if(sansGarde, [](const auto& e) { return e.first.rfind("etude.precedent", 0) == 0; });
        bool finie = false;
        for (int k = 1; k < 200 && !finie; ++k) {
            SCOPED_TRACE("echec a l'appel " + std::to_string(k));
            Remettre(avant);
            bool oublies = false;
            int appels = 0;
            std::string raison;
            {
                CInjecteur injecteur(Panne::UneFois, k);
                oublies = OublierResultatsPrecedents(m_Tr, m_File.Texte(), raison);
                appels = injecteur.Appels();
            }
            EXPECT_TRUE(CRemplacementFichiers::Reprendre(m_Projet.Texte(), EtudeTr, FormesCalculs(), m_File.Texte()).Complete());
            const std::map<std::string, std::string> apres = ContenusDossier(m_Projet.Chemin());
            if (!oublies) {
                EXPECT_EQ(apres, avant) << raison;
            } else if (!fini) {
                EXPECT_EQ(apres, oublie);
            } else {
                EXPECT_TRUE(apres == oublie || apres == sansGarde) << ::testing::PrintToString(apres);
                ASSERT_TRUE(OublierResultatsPrecedents(m_Tr, m_File.Texte(), raison)) << raison;
                EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), sansGarde);
            }
            if (HasFailure()) return;
            finie = appels < k;
        }
        EXPECT_TRUE(finie);
    }
}

// One look at a calculation's files that failed was read as its state: a deferred launch joined
// the mark of a launch that had run, or kept nothing and deleted the last results; a forgetting
// took away the project kept for a launch whose other calculation still waited with it. Each call
// failing once (an I/O error, or no descriptor left): the step ends as it does untroubled, or
// changes nothing and says which file and why.
TEST_F(LancementCalculsTest, UnRegardQuiEchoueNeDecideRien) {
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    SProjetLance second = ProjetLance();
    second.Ecrire = [](const std::string& fichier) { return EcrireFichierTest(fichier, "projet relance\n") ? 1 : -1; };
    // The step: done, or the text of its refusal and the path it names.
    struct SIssue {
        bool Fait = false;
        std::string Texte, Chemin;
    };
    const auto lancer = [&] {
        SRefusLancement refus;
        std::string chemin;
        const bool fait =
            LancerCalculs({{m_Tr, {m_Tr}, false}}, Ecrire, m_File.Texte(), "09/03/2027 14:05", true, refus, chemin, second) == 1;
        return SIssue{fait, fait ? std::string() : TexteRefusLancement(refus), refus.Chemin};
    };
    const auto oublier = [&] {
        std::string raison;
        const bool fait = OublierResultatsPrecedents(m_Tr, m_File.Texte(), raison);
        return SIssue{fait, raison, m_Projet.Texte()};
    };
    const auto rendre = [&] {
        std::string raison;
        const bool fait = RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison) != Restitution::Impossible;
        return SIssue{fait, raison, m_Projet.Texte()};
    };
    const auto garderTr = [&] {
        fs::create_directory(m_Tr + ".precedent");
        EcrireFichierTest(m_Tr + ".precedent/etude_tr.res", "plus ancien\n");
    };
    const struct {
        const char* Nom;
        std::function<void()> Preparer;
        std::function<SIssue()> Etape;
    } cas[] = {
        {"lancement differe sur une marque finie", [&] { PreparerProjetGarde({"etude_tr"}); }, lancer},
        {"oubli, le lancement fini",
         [&] {
             PreparerProjetGarde({"etude_tr"});
             garderTr();
         },
         oublier},
        {"oubli, l'autre calcul du lancement attend",
         [&] {
             PreparerProjetGarde({"etude_tr", "etude_propa"});
             garderTr();
             fs::remove_all(m_Propa + ".precedent");
             for (const char* log : {"_1.log", "_2.log", ".log"}) fs::remove(m_Propa + log);
         },
         oublier},
        {"remise",
         [&] {
             PreparerDerniersResultats();
             LancerTrDiffere(ProjetLance());
             for (const auto& e : fs::directory_iterator(m_File.Chemin())) fs::remove(e.path());   // withdrawn
         },
         rendre},
    };
    for (const auto& c : cas) {
        Remettre({});
        c.Preparer();
        const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
        int appels = 0;
        {
            CInjecteur compteur(Panne::UneFois, 1 << 30);
            const SIssue issue = c.Etape();
            ASSERT_TRUE(issue.Fait) << c.Nom << ": " << issue.Texte;
            appels = compteur.Appels();
        }
        const std::map<std::string, std::string> attendu = ContenusDossier(m_Projet.Chemin());
        for (const int erreur : {EIO, EMFILE}) {
            for (int k = 1; k <= appels; ++k) {
                SCOPED_TRACE(std::string(c.Nom) + ", errno " + std::to_string(erreur) + ", appel " + std::to_string(k));
                Remettre(avant);
                SIssue issue;
                {
                    CInjecteur injecteur(Panne::UneFois, k, nullptr, erreur);
                    issue = c.Etape();
                }
                Reprendre();
                if (issue.Fait) {
                    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), attendu);
                } else {
                    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
                    EXPECT_TRUE(File().empty());
                    EXPECT_FALSE(issue.Chemin.empty());
                    EXPECT_NE(issue.Texte.find(TexteDeChemin(issue.Chemin)), std::string::npos) << issue.Texte;
                    EXPECT_NE(issue.Texte.find(RaisonErreurSysteme(erreur)), std::string::npos) << issue.Texte;
                }
                if (HasFailure()) return;
            }
        }
    }
}

// A second launch over a split calculation whose queue file the manager had not read yet: one
// failed open of that file read as asking for nothing, and the launch replaced the waiting parts
// and forgot the last results the first one kept. Each call of the launch failing once (an I/O
// error, no descriptor left): refused, every file byte for byte, the refusal naming the file that
// could not be read and why.
TEST_F(LancementCalculsTest, UneFileIllisibleNeLaissePasRelancer) {
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    PreparerDerniersResultats();
    SRefusLancement refus;
    ASSERT_EQ(Lancer(true, refus), 1) << TexteRefusLancement(refus);
    const std::map<std::string, std::string> projet = ContenusDossier(m_Projet.Chemin()), file = File();
    // The split calculation alone launched again.
    const auto relancer = [&](SRefusLancement& r) {
        std::string chemin;
        return LancerCalculs({Calculs().front()}, Ecrire, m_File.Texte(), "0", false, r, chemin, ProjetLance());
    };
    int appels = 0;
    {
        CInjecteur compteur(Panne::UneFois, 1 << 30);
        ASSERT_EQ(relancer(refus), -1);
        appels = compteur.Appels();
    }
    ASSERT_EQ(refus.Raison, SRefusLancement::EnAttente);
    const std::string queue = m_File.Texte() + "/liste_calculs_0.txt";
    bool fileNommee = false;
    for (const int erreur : {EIO, EMFILE}) {
        for (int k = 1; k <= appels; ++k) {
            SCOPED_TRACE("errno " + std::to_string(erreur) + ", appel " + std::to_string(k));
            int lance = 0;
            {
                CInjecteur injecteur(Panne::UneFois, k, nullptr, erreur);
                lance = relancer(refus);
            }
            Reprendre();
            EXPECT_EQ(lance, -1);
            EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), projet);
            EXPECT_EQ(File(), file);
            if (refus.Raison != SRefusLancement::EnAttente) {
                const std::string texte = TexteRefusLancement(refus);
                EXPECT_NE(texte.find(TexteDeChemin(refus.Chemin)), std::string::npos) << texte;
                EXPECT_NE(texte.find(RaisonErreurSysteme(erreur)), std::string::npos) << texte;
            }
            fileNommee |= refus.Raison == SRefusLancement::FileIllisible && refus.Chemin == queue;
            if (HasFailure()) return;
        }
    }
    EXPECT_TRUE(fileNommee) << "a failed read of the queue file is said";
}

// The give-back chose on one reading of the project's file and its step checked another, made
// later: a project written between the two was replaced all the same. It is now left in place.
// And where the file system refuses to rename without replacing, setting the kept project apart
// fell back on a rename that replaces: a file that took its name meanwhile was lost.
TEST_F(LancementCalculsTest, UneRemiseAgitSurCeQuElleALu) {
    PreparerDerniersResultats();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    const std::string projet = m_Projet.Texte() + "/etude.hvn", apart = m_Projet.Texte() + "/etude_avant_lancement.hvn";
    std::string raison;
    {
        SCOPED_TRACE("ecrit apres la decision");
        Remettre(avant);
        ASSERT_EQ(LancerTrDiffere(ProjetLance()), 1);
        // Written once the give-back has chosen, as its working folder is made.
        DefinirPanneAppelsFichiers([&](const char* appel, const std::string&) {
            if (std::strcmp(appel, "mkdir") == 0 && LireFichierTest(projet) == kProjetLance) EcrireFichierTest(projet, "ecrit entre-temps\n");
            return 0;
        });
        EXPECT_EQ(RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison), Restitution::Impossible);
        DefinirPanneAppelsFichiers({});
        EXPECT_EQ(LireFichierTest(projet), "ecrit entre-temps\n");
        EXPECT_EQ(LireFichierTest(m_Projet.Texte() + "/etude.precedent/etude.hvn"), "projet\n");
        for (const auto& e : fs::directory_iterator(m_File.Chemin())) fs::remove(e.path());
    }
    for (const bool prise : {true, false}) {
        SCOPED_TRACE(prise ? "nom pris entre-temps" : "nom libre");
        Remettre(avant);
        ASSERT_EQ(LancerTrDiffere(ProjetLance()), 1);
        EcrireFichierTest(projet, "projet enregistre\n");   // saved since: the kept project is set apart
        // No renaming without replacing here; the name found free is taken meanwhile, or not.
        DefinirPanneAppelsFichiers([&](const char* appel, const std::string& chemin) {
            if (std::strcmp(appel, "renameat2") != 0 || chemin != "etude_avant_lancement.hvn") return 0;
            if (prise) EcrireFichierTest(apart, "fait ailleurs\n");
            return EINVAL;
        });
        const Restitution restitution = RestaurerResultatsPrecedents(m_Tr, m_File.Texte(), raison);
        DefinirPanneAppelsFichiers({});
        EXPECT_EQ(restitution, prise ? Restitution::Impossible : Restitution::Rendus) << raison;
        EXPECT_EQ(LireFichierTest(apart), prise ? "fait ailleurs\n" : "projet\n");
        EXPECT_EQ(fs::exists(m_Projet.Chemin() / "etude.precedent/etude.hvn"), prise);
        EXPECT_EQ(LireFichierTest(projet), "projet enregistre\n");
    }
}

// Kept results forgotten once a run starts calculating: stopped at any step, they are all still
// kept or all gone once taken up; what the forgetting answered is what is left.
TEST_F(LancementCalculsTest, DesResultatsOubliesEntiersOuPasDuTout) {
    const std::map<std::string, std::string> entiers = {{"etude_tr.dat", "nouvelle entree"},
                                                        {"etude_tr.precedent", "<dossier>"},
                                                        {"etude_tr.precedent/etude_tr.res", "ancien res"},
                                                        {"etude_tr.precedent/etude_tr.cel", "ancien cel"},
                                                        {"etude_tr.precedent/etude_tr.log", "ancien log"}};
    const std::map<std::string, std::string> oublies = {{"etude_tr.dat", "nouvelle entree"}};
    const auto reprendre = [&] {
        EXPECT_TRUE(CRemplacementFichiers::Reprendre(m_Projet.Texte(), EtudeTr, FormesCalculs(), m_File.Texte()).Complete());
        return ContenusDossier(m_Projet.Chemin());
    };
    bool fini = false;
    for (int k = 1; k < 200 && !fini; ++k) {
        SCOPED_TRACE("tue avant l'appel " + std::to_string(k));
        Remettre(entiers);
        fini = !TuerAuAppel(k, [&] {
            std::string raison;
            OublierResultatsPrecedents(m_Tr, m_File.Texte(), raison);
        });
        const std::map<std::string, std::string> apres = reprendre();
        EXPECT_TRUE(apres == entiers || apres == oublies) << ::testing::PrintToString(apres);
        if (fini) {
            EXPECT_EQ(apres, oublies);
        }
        if (HasFailure()) return;
    }
    EXPECT_TRUE(fini);
    for (const Panne panne : {Panne::UneFois, Panne::ToutesEnsuite}) {
        // Up to the first k past the forgetting's last call.
        bool finie = false;
        for (int k = 1; k < 200 && !finie; ++k) {
            SCOPED_TRACE((panne == Panne::UneFois ? "une fois, appel " : "toutes ensuite, appel ") + std::to_string(k));
            Remettre(entiers);
            bool oublie = false;
            int appels = 0;
            std::string raison;
            {
                CInjecteur injecteur(panne, k);
                oublie = OublierResultatsPrecedents(m_Tr, m_File.Texte(), raison);
                appels = injecteur.Appels();
            }
            EXPECT_EQ(oublie, raison.empty()) << raison;
            EXPECT_EQ(reprendre(), oublie ? oublies : entiers);
            if (HasFailure()) return;
            finie = appels < k;
        }
        EXPECT_TRUE(finie);
    }
}

// Off a local disk, another program may hold the name that locks the folder on this computer: a
// launch or a give-back refused so names it and claims no change of ours; once its holder cannot
// be told, the refusal still claims none; held by no one, a refusal is the usual one.
TEST(NomVerrouTenu, LeRefusDitQuiTientLeNomDuDossier) {
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    CDossierTemporaire racine{"nom-verrou"};
    const std::string dossier = racine.Texte();
    DefinirPanneAppelsFichiers([](const char* appel, const std::string&) { return std::strcmp(appel, "statfs") == 0 ? EIO : 0; });
    CNomVerrouTenuEssai sommeil(dossier);
    {
        CRemplacementFichiers changement(dossier + "/bureau_d2s", FormesCalculs(), 0);
        EXPECT_FALSE(changement.Verrouiller());
        EXPECT_EQ(changement.NumeroErreur(), kNomVerrouTenu);
        const std::string pid = std::to_string(sommeil.Pid());
        const std::string texte = TexteRefusChangement(changement);
        EXPECT_EQ(texte, Texte("MSG_ERR_NOM_VERROU_PROGRAMME", "sleep", pid, TexteDeChemin(dossier)));
        EXPECT_NE(texte.find("sleep (processus " + pid + ")"), std::string::npos) << texte;
        EXPECT_EQ(RaisonChangement(changement), Texte("MSG_RESTITUTION_NOM_VERROU_PROGRAMME", "sleep", pid, TexteDeChemin(dossier)));
        // A save said only that the file could not be written.
        const std::string projet = dossier + "/bureau.hvn";
        EXPECT_EQ(TexteEnregistrementRefuse(projet, kNomVerrouTenu),
                  Texte("MSG_ERR_ENREGISTREMENT_NOM_VERROU_PROGRAMME", "sleep", pid, TexteDeChemin(dossier)));
        EXPECT_EQ(TexteEnregistrementRefuse(projet, EWOULDBLOCK),
                  Texte("MSG_ERR_ENREGISTREMENT_NOM_VERROU_PROGRAMME", "sleep", pid, TexteDeChemin(dossier)));
    }
    sommeil.Terminer();
    DefinirPanneAppelsFichiers({});
    EXPECT_EQ(TexteRefusLancement({SRefusLancement::Occupe, dossier, kNomVerrouTenu, {}}),
              Texte("MSG_ERR_NOM_VERROU_INCONNU", TexteDeChemin(dossier)));
    EXPECT_EQ(TexteRefusLancement({SRefusLancement::Occupe, dossier, EWOULDBLOCK, {}}),
              Texte("MSG_ERR_CHANGEMENT_EN_COURS", TexteDeChemin(dossier)));
    EXPECT_EQ(TexteEnregistrementRefuse(dossier + "/bureau.hvn", kNomVerrouTenu),
              Texte("MSG_ERR_ENREGISTREMENT_NOM_VERROU_INCONNU", TexteDeChemin(dossier)));
    EXPECT_EQ(TexteEnregistrementRefuse(dossier + "/bureau.hvn", EWOULDBLOCK),
              Texte("MSG_ERR_ENREGISTREMENT_OCCUPE", TexteDeChemin(dossier)));
    // Each says the project is not saved.
    for (const std::string& texte : {Texte("MSG_ERR_ENREGISTREMENT_NOM_VERROU_PROGRAMME", "/d", "sleep", "12"),
                                     Texte("MSG_ERR_ENREGISTREMENT_NOM_VERROU_INCONNU", "/d")})
        EXPECT_NE(texte.find("Le projet n'est pas enregistr\xE9"), std::string::npos) << texte;
}

}  // namespace
