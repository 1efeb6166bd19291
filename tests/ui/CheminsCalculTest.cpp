// A project kept where its user keeps it (a folder or a file name with accents, a blank, an
// apostrophe, characters outside code page 1252, a long name) is calculated as any other: the
// calculation window writes its input and queue line, the manager runs the built engine (and
// Joinwell for a calculation split by source), and the results are read back. The queue line and
// the manager's state hold the path as the system's bytes; a message names it as it is written.
#include <QString>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "calculation/LectureResultats.h"
#include "calculation/NomsCalcul.h"
#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "manager/CGestionnaireCalculs.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Cp1252.h"
#include "platform/LimitesChemins.h"
#include "platform/TexteQt.h"
#include "support/CalculsTest.h"
#include "support/DialogueEssai.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "ui/acoustique/TCalculAcoustique.h"

namespace fs = std::filesystem;

namespace {

class CheminsCalculTest : public DialogueSurHoteTest {
protected:
    CheminsCalculTest() : DialogueSurHoteTest({.Moteurs = true, .Parametres = true}), m_Dossier("chemins") {}

    // The workshop saved as `projet` and opened from there, as the program opens it.
    void EnregistrerAtelier(const std::string& projet) {
        fs::create_directories(fs::path(projet).parent_path());
        OuvrirFichier(kAtelierEssai);
        ASSERT_EQ(m_Projet->Sauver(projet), 1) << projet;
        OuvrirFichier(projet);
        m_Hote.Chemin = projet;
        Montres();
    }

    // The calculation window's OK with few rays and reflections, the propagation split by source
    // when asked.
    std::unique_ptr<TCalculAcoustique> Lancer(bool parSource) {
        auto dialogue = std::make_unique<TCalculAcoustique>(m_Hote);
        dialogue->FormShow();
        dialogue->EditNbReflexions->setText("10");
        dialogue->ListeSourceAcoustique->selectAll();
        dialogue->EditNbRayons->setText("100");
        dialogue->ButtonAppliquerClick();
        dialogue->CheckBoxParallelisationSources->setChecked(parSource);
        dialogue->ButtonOKClick();
        return dialogue;
    }

    // The manager of the installation takes the queue and scans until no row is live (bounded).
    void Gerer(CGestionnaireCalculs& gestionnaire) {
        for (int i = 0; i < 3000; ++i) {
            gestionnaire.Scruter(4);
            bool vivante = false;
            for (const LigneCalcul& l : gestionnaire.Lignes()) vivante |= !EtatFinal(l.Etat);
            if (!vivante) return;
            usleep(10000);
        }
        FAIL() << "rows still live";
    }

    std::string FileAttente() const { return m_Harnais.Solveur() + "/liste_calculs_0.txt"; }

    CDossierTemporaire m_Dossier;
};

// A name of `octets` bytes made of characters outside code page 1252 and accents, padded with
// ASCII letters to the exact count.
std::string NomLong(size_t octets) {
    std::string nom;
    const char* const morceaux[] = {"日本", "é", "Ż"};
    for (size_t i = 0;; i = (i + 1) % 3) {
        if (nom.size() + std::string(morceaux[i]).size() > octets) break;
        nom += morceaux[i];
    }
    nom.append(octets - nom.size(), 'a');
    return nom;
}

TEST_F(CheminsCalculTest, UnProjetDansUnDossierNommeParSonUtilisateurSeCalculeEtSeRelit) {
    // The longest calculation path the engine takes, in a folder of non-ASCII characters.
    const std::string racine = m_Dossier.Texte();
    const size_t suffixe = std::string("/atelier_propa").size();
    ASSERT_LT(racine.size() + 1 + suffixe + 12, kLongueurCheminCalculMax) << "temporary folder too deep";
    const std::string dossierLong = NomLong(kLongueurCheminCalculMax - racine.size() - 1 - suffixe);
    ASSERT_EQ((racine + "/" + dossierLong + "/atelier_propa").size(), kLongueurCheminCalculMax);

    struct Cas {
        const char* Nom;
        std::string Projet;   // relative to the temporary folder
        bool ParSource;
    };
    const Cas cas[] = {
        {"accents et blanc", "Dossier été/bureau.hvn", false},
        {"accents du nom de fichier", "Études/è à ç œ.hvn", true},
        {"apostrophe", "l'atelier/d'été.hvn", false},
        {"hors latin-1", "Żółw 日本/日本 Ż.hvn", true},
        {"nom long", dossierLong + "/atelier.hvn", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const std::string projet = racine + "/" + c.Projet;
        EnregistrerAtelier(projet);
        const std::string base = m_Hote.BaseCalcul(CALCUL_PROPAGATION);
        ASSERT_EQ(base, BaseProjet(projet) + "_propa");

        // The launch: the queue line holds the path's bytes.
        auto dialogue = Lancer(c.ParSource);
        ASSERT_EQ(dialogue->ModalResult(), mrOk);
        EXPECT_EQ(Montres(), std::vector<std::string>{});
        const int sources = m_Projet->GetNbSourcesAcoustiques();
        std::string file;
        for (int k = 1; k <= (c.ParSource ? sources : 0); ++k) file += LigneFileLancee(BasePartie(base, k - 1), true, "0");
        if (!c.ParSource) file = LigneFileLancee(base, false, "0");
        EXPECT_EQ(LireFichierTest(FileAttente()), file);

        // The manager's rows, and its state file, hold the same bytes; every run ends well.
        {
            CGestionnaireCalculs gestionnaire;
            gestionnaire.ImporterFilesAttente();
            ASSERT_EQ(gestionnaire.Lignes().size(), c.ParSource ? static_cast<size_t>(sources) : 1u);
            EXPECT_EQ(gestionnaire.Lignes()[0].Chemin, c.ParSource ? BasePartie(base, 0) : base);
            ASSERT_EQ(gestionnaire.Sauvegarder(CheminEtatGestion(m_Harnais.Solveur()), "4"), 1);
            std::vector<LigneCalcul> relues;
            std::string parallele;
            ASSERT_EQ(LireEtatGestion(CheminEtatGestion(m_Harnais.Solveur()), relues, parallele), 1);
            EXPECT_EQ(relues, gestionnaire.Lignes());
            Gerer(gestionnaire);
            for (const LigneCalcul& l : gestionnaire.Lignes()) EXPECT_EQ(l.Etat, kEtatOK) << l.Chemin << ": " << l.Message;
        }
        fs::remove(CheminEtatGestion(m_Harnais.Solveur()));

        // The results beside the project, read back into it.
        EXPECT_EQ(EtatCalcul(base), ETAT_TERMINE);
        EXPECT_EQ(LireFichierTest(base + ".err"), "");
        ASSERT_EQ(LireResultatsPropagation(*m_Projet, base + ".sou"), 1);
        EXPECT_EQ(Montres(), std::vector<std::string>{});
        const int dBA = m_Projet->GetNbCas();
        EXPECT_GT(m_Projet->GetCelluleAcoustique(0)->GetNiveauTotal(dBA), 40);
    }
}

// One byte past the engine's limit, in a name of characters of several bytes: refused before
// anything is written, the message naming the whole path as its user wrote it and counting its
// bytes, which such a name reaches long before its count of characters.
TEST_F(CheminsCalculTest, UnCheminTropLongEnOctetsEstRefuseEtNommeEntier) {
    const std::string racine = m_Dossier.Texte();
    const size_t suffixe = std::string("/atelier_propa").size();
    const std::string dossier = racine + "/" + NomLong(kLongueurCheminCalculMax + 1 - racine.size() - 1 - suffixe);
    EnregistrerAtelier(dossier + "/atelier.hvn");
    const std::string base = m_Hote.BaseCalcul(CALCUL_PROPAGATION);
    ASSERT_EQ(base.size(), kLongueurCheminCalculMax + 1);

    auto dialogue = Lancer(false);
    EXPECT_EQ(dialogue->ModalResult(), mrNone);
    const std::vector<std::string> montres = Montres();
    ASSERT_EQ(montres, std::vector<std::string>{Texte("MSG_CHEMIN_CALCUL_LONG", TexteDeChemin(base),
                                                      static_cast<int>(kLongueurCheminCalculMax + 1),
                                                      static_cast<int>(kLongueurCheminCalculMax))});
    EXPECT_TRUE(VersQ(montres[0]).contains(CheminVersQ(base)));
    EXPECT_FALSE(fs::exists(base + ".dat"));
    EXPECT_FALSE(fs::exists(FileAttente()));
}

}  // namespace
