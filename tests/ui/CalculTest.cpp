// The calculation manager started or woken from the main window, and the result items that open
// no window of their own.
#include <QAction>
#include <QStatusBar>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/ModeleTest.h"
#include "FenetreAvecProjets.h"

namespace fs = std::filesystem;

namespace {

class CalculTest : public FenetreAvecProjetsTest {
protected:
    CalculTest() : FenetreAvecProjetsTest({.Parametres = true}) {}

    std::string CopieAtelier() {
        const std::string chemin = m_Dossier + "/atelier.hvn";
        fs::copy_file(std::string(HALVANE_SOURCES) + "/samples/atelier.hvn", chemin);
        return chemin;
    }
};

// A process that the system names HalvaneCalcul, for as long as the object lives.
class CFauxGestionnaire {
public:
    explicit CFauxGestionnaire(const std::string& dossier) {
        const std::string programme = dossier + "/HalvaneCalcul";
        fs::copy_file("/bin/sleep", programme);
        m_Pid = fork();
        if (m_Pid == 0) {
            execl(programme.c_str(), programme.c_str(), "60", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int essai = 0; essai < 500 && NombreProcessus("HalvaneCalcul") == 0; ++essai)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~CFauxGestionnaire() {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }

private:
    pid_t m_Pid = -1;
};

TEST_F(CalculTest, LeGestionnaireEstLanceOuPrevenu) {
    // Nothing beside the test program is called HalvaneCalcul: the start fails and says so.
    if (NombreProcessus("HalvaneCalcul") == 0) {
        Fenetre().MenuGestionCalculAcoustiqueClick(Fenetre().MenuGestionCalculAcoustique);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_426")});
    }
    // A running manager is only told, through the empty signal file.
    CFauxGestionnaire gestionnaire(m_Harnais.Racine());
    ASSERT_GT(NombreProcessus("HalvaneCalcul"), 0);
    ASSERT_FALSE(fs::exists(CheminSignalAffiche()));
    Fenetre().MenuGestionCalculAcoustique->trigger();
    ASSERT_TRUE(fs::exists(CheminSignalAffiche()));
    EXPECT_EQ(fs::file_size(CheminSignalAffiche()), 0u);
    EXPECT_TRUE(Montres().empty());
}

TEST_F(CalculTest, DesResultatsPerimesNeSontPasMontres) {
    Ouvrir(CopieAtelier());
    ASSERT_NE(Fenetre().Projet(), nullptr);
    Montres();
    for (QAction* element : {Fenetre().MenuResultatTableauxNiveaux, Fenetre().MenuResultatVisualiser,
                             Fenetre().MenuResultatSaisie, Fenetre().MenuResultatImporter}) {
        SCOPED_TRACE(element->objectName().toStdString());
        element->setEnabled(true);   // the menu state would keep them out of reach
        element->trigger();
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_561")});
        EXPECT_FALSE(Fenetre().ResultatsCharges);
    }
}

TEST_F(CalculTest, EnEclairageVisualiserEtSaisieChoisissentLesCartes) {
    const std::string chemin = m_Dossier + "/lumiere.hvn";
    {
        CProjet lumiere(0);
        CProjetCourantGarde garde(&lumiere);
        lumiere.SetDomaine(DOMAINE_ECLAIRAGE);
        ASSERT_EQ(lumiere.Sauver(chemin), 1);
    }
    Ouvrir(chemin);
    ASSERT_NE(Fenetre().Projet(), nullptr);
    struct Cas {
        QAction* TMainFenetre::*Element;
        bool Calculees;
        const char* Statut;
    };
    for (const Cas& c : {Cas{&TMainFenetre::MenuResultatSaisie, false, "MSG_INFO_002"},
                         Cas{&TMainFenetre::MenuResultatVisualiser, true, "MSG_INFO_001"},
                         Cas{&TMainFenetre::MenuResultatVisualiser, true, "MSG_INFO_001"}}) {
        SCOPED_TRACE(c.Statut);
        QAction* element = Fenetre().*c.Element;
        element->setEnabled(true);
        element->trigger();
        EXPECT_EQ(Fenetre().CartesCalculees, c.Calculees);
        EXPECT_EQ(Fenetre().MenuResultatVisualiser->isChecked(), c.Calculees);
        EXPECT_EQ(Fenetre().MenuResultatSaisie->isChecked(), !c.Calculees);
        EXPECT_EQ(Fenetre().StatusLine->currentMessage(), VersQ(Texte(c.Statut)));
    }
    EXPECT_TRUE(Montres().empty());
}

}  // namespace
