// The main window as the user first meets it: the files it reads and writes at start-up and what
// a failure of each does, what it shows at start, the project it opens from the command line, its
// picture with the workshop open, and the help and information windows.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "cad/CadVue.h"
#include "core/CLangue.h"
#include "core/CSystemeAide.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "support/FichiersTest.h"
#include "support/HarnaisFenetre.h"
#include "support/ModeleTest.h"
#include "ui/principal/TAPropos.h"
#include "ui/principal/TAvertissement.h"
#include "ui/principal/TGraphique.h"
#include "ui/principal/TMainFenetre.h"

namespace fs = std::filesystem;

namespace {

// The nine lighting items of the menus: this program computes acoustics only, so they are hidden
// for good.
std::vector<QAction*> ElementsEclairage(const TMainFenetre& f) {
    return {f.MenuOptionSourceEclairageNaturel, f.MenuDefinitionArchitectureFenetres,
            f.MenuDefinitionArchitecturePuitsDeLumiere, f.MenuDefinitionLocalisation,
            f.MenuDefinitionArchitectureExterieure->menuAction(), f.MenuDefinitionVolumePhotometrique,
            f.MenuCalculEclairage, f.MenuCalculSoumettreBatchEclair, f.MenuResultatTraiterCartographies};
}

class FenetrePrincipaleTest : public ::testing::Test {
protected:
    CHarnaisFenetre m_Harnais{{.Parametres = true}};

    std::vector<std::string> TextesMontres() const {
        std::vector<std::string> textes;
        for (const auto& m : m_Harnais.Messages()) textes.push_back(m.Texte);
        return textes;
    }

    // A copy of the workshop sample at `nom` under the temporary installation.
    std::string CopieAtelier(const std::string& nom) {
        const fs::path chemin = fs::path(m_Harnais.Racine()) / nom;
        fs::create_directories(chemin.parent_path());
        fs::copy_file(std::string(HALVANE_SOURCES) + "/samples/atelier.hvn", chemin);
        return chemin.string();
    }

    static std::vector<TGraphique*> Vues(TMainFenetre& f) { return {f.VueDessus, f.VueFace, f.VueCote, f.Vue3D}; }
};

TEST_F(FenetrePrincipaleTest, SansArgumentUnNouveauProjetEtQuatreVuesEnMosaique) {
    TMainFenetre fenetre;
    fenetre.resize(1000, 700);
    fenetre.show();
    ASSERT_NE(fenetre.Projet(), nullptr);
    EXPECT_EQ(ProjetCourant, fenetre.Projet());
    EXPECT_EQ(fenetre.NomFichier, Texte("LIB_SansTitre"));
    EXPECT_EQ(fenetre.windowTitle(), VersQ(Texte("LIB_SansTitre")));
    EXPECT_FALSE(fenetre.ProjetDefini);
    const std::vector<TGraphique*> vues = Vues(fenetre);
    ASSERT_EQ(fenetre.ZoneMdi->subWindowList().size(), 4);
    for (size_t i = 0; i < vues.size(); ++i) {
        ASSERT_NE(vues[i], nullptr);
        EXPECT_TRUE(vues[i]->isVisible());
        EXPECT_FALSE(vues[i]->isMinimized());
        // Tiled: side by side, none over another.
        for (size_t j = i + 1; j < vues.size(); ++j)
            EXPECT_FALSE(vues[i]->geometry().intersects(vues[j]->geometry())) << i << " " << j;
    }
}

TEST_F(FenetrePrincipaleTest, UnCheminCoupeParLaLigneDeCommandeEstRecousuEtOuvertSansDialogue) {
    const std::string chemin = CopieAtelier("mes projets/atelier 2.hvn");
    const size_t blanc = chemin.find(' ');
    TMainFenetre fenetre({chemin.substr(0, blanc), chemin.substr(blanc + 1, chemin.find(' ', blanc + 1) - blanc - 1),
                          chemin.substr(chemin.find(' ', blanc + 1) + 1)});
    fenetre.show();
    ASSERT_NE(fenetre.Projet(), nullptr);
    EXPECT_EQ(fenetre.NomFichier, chemin);
    EXPECT_TRUE(fenetre.ProjetDefini);
    EXPECT_TRUE(m_Harnais.Script().DemandesFichier().empty());
    ASSERT_NE(fenetre.Projet()->GetBatiment(), nullptr);
    for (TGraphique* vue : Vues(fenetre)) EXPECT_NE(vue->Vue(), nullptr);
    EXPECT_FALSE(fenetre.VolumeDuBatiment->text().isEmpty());
}

TEST_F(FenetrePrincipaleTest, UnProjetIllisibleAuDemarrageLaisseLaFenetreSansProjet) {
    TMainFenetre fenetre({m_Harnais.Racine() + "/absent.hvn"});
    fenetre.show();
    EXPECT_EQ(fenetre.Projet(), nullptr);
    EXPECT_EQ(ProjetCourant, nullptr);
    EXPECT_TRUE(fenetre.NomFichier.empty());
    ASSERT_FALSE(m_Harnais.Messages().empty());
    // The message says the project could not be opened, and why.
    const std::string debut = Texte("MSG_ERR_506", std::string("|"));
    const std::string& texte = m_Harnais.Messages().back().Texte;
    EXPECT_EQ(texte.substr(0, debut.find('|')), debut.substr(0, debut.find('|')));
    EXPECT_NE(texte.find("absent.hvn"), std::string::npos) << texte;
}

TEST_F(FenetrePrincipaleTest, LesElementsDEclairageRestentCachesPourUnProjetDEclairage) {
    const std::string chemin = m_Harnais.Racine() + "/lumiere.hvn";
    {
        CProjet lumiere(0);
        CProjetCourantGarde garde(&lumiere);
        lumiere.SetDomaine(DOMAINE_ECLAIRAGE);
        ASSERT_EQ(lumiere.Sauver(chemin), 1);
    }
    TMainFenetre fenetre({chemin});
    fenetre.show();
    ASSERT_NE(fenetre.Projet(), nullptr);
    for (QAction* cache : ElementsEclairage(fenetre))
        EXPECT_FALSE(cache->isVisible()) << cache->objectName().toStdString();
}

TEST_F(FenetrePrincipaleTest, AvecLAtelierOuvertLaFenetreEnFrancais_Lisible) {
    TMainFenetre fenetre({CopieAtelier("atelier.hvn")});
    fenetre.resize(1280, 860);
    fenetre.show();
    QCoreApplication::processEvents();
    ASSERT_NE(fenetre.Projet(), nullptr);
    EXPECT_TRUE(fenetre.windowTitle().endsWith(QStringLiteral("]"))) << fenetre.windowTitle().toStdString();
    EXPECT_FALSE(fenetre.LabelTypeCalcul->text().isEmpty());
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(fenetre), std::vector<std::string>());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(fenetre), std::vector<std::string>());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(fenetre, "fenetre-principale-atelier").empty());
    for (QMenu* menu : {fenetre.MenuFichier, fenetre.MenuDefinition, fenetre.MenuResultat, fenetre.MenuOption}) {
        menu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        EXPECT_FALSE(CHarnaisFenetre::Capturer(*menu, "menu-" + menu->objectName().toStdString()).empty());
        menu->hide();
    }
}

// The selection's names show in the row of the coordinates. With larger text, the field once took
// a row of its own as a band selected entities, and the four views moved down under it: they keep
// their place whatever is selected, one entity or all, and the field shows its names from their
// start.
TEST_F(FenetrePrincipaleTest, LesVuesGardentLeurPlaceQuandOnSelectionne_Lisible) {
    TMainFenetre fenetre({CopieAtelier("atelier.hvn")});
    fenetre.show();
    QCoreApplication::processEvents();
    ASSERT_NE(fenetre.Projet(), nullptr);
    auto places = [&fenetre] {
        std::vector<QRect> places;
        for (TGraphique* vue : Vues(fenetre)) places.emplace_back(vue->mapTo(&fenetre, QPoint(0, 0)), vue->size());
        return places;
    };
    const std::vector<QRect> avant = places();
    ASSERT_TRUE(fenetre.EditSelection->isHidden());

    // Bands drawn with Ctrl in the top view, each toggling what lies wholly inside it.
    TGraphique* dessus = fenetre.VueDessus;
    auto bande = [dessus](QPoint de, QPoint a) {
        dessus->FormMouseMove(de.x(), de.y());
        dessus->FormMouseDown(de.x(), de.y(), {.Ctrl = true});
        dessus->FormMouseMove(a.x(), a.y());
        dessus->FormMouseUp(a.x(), a.y(), {.Ctrl = true});
        QCoreApplication::processEvents();
    };
    const CPoint3D position = fenetre.Projet()->GetSourceAcoustique(0)->GetPosition();
    const CadPoint2D source = dessus->Vue()->ModeleVersPixel({position.x, position.y, position.z});
    const QPoint centre(static_cast<int>(source.x), static_cast<int>(source.y)), cote(12, 12);
    bande(centre - cote, centre + cote);
    ASSERT_FALSE(fenetre.EditSelection->isHidden());
    EXPECT_EQ(places(), avant);
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(fenetre), std::vector<std::string>());

    bande(QPoint(1, 1), QPoint(dessus->Vue()->Largeur() - 2, dessus->Vue()->Hauteur() - 2));
    ASSERT_GT(fenetre.GetSelection()->NombreEntites(), 100);
    EXPECT_EQ(places(), avant);
    Noms cache;
    CHarnaisFenetre::DebutCache(*fenetre.EditSelection, cache);
    EXPECT_EQ(cache, Noms());

    // A click with Alt empties the selection.
    dessus->FormMouseDown(1, 1, {.Alt = true});
    dessus->FormMouseUp(1, 1, {.Alt = true});
    QCoreApplication::processEvents();
    ASSERT_TRUE(fenetre.EditSelection->isHidden());
    EXPECT_EQ(places(), avant);
}

TEST_F(FenetrePrincipaleTest, APrososEtAvertissementSOuvrentEnModal) {
    TMainFenetre fenetre;
    QString titre, version;
    m_Harnais.Script().AjouterModal([&](QDialog& d) {
        d.show();
        titre = d.windowTitle();
        if (auto* v = d.findChild<QLabel*>(QStringLiteral("Version"))) version = v->text();
        return int(QDialog::Accepted);
    });
    fenetre.MenuAProposClick(fenetre.MenuAPropos);
    EXPECT_TRUE(titre.contains(QStringLiteral("HalvaneA"))) << titre.toStdString();
    EXPECT_TRUE(version.contains(QStringLiteral("8.1.1"))) << version.toStdString();

    int lignes = 0;
    m_Harnais.Script().AjouterModal([&](QDialog& d) {
        if (auto* memo = d.findChild<QPlainTextEdit*>(QStringLiteral("MemoInfos"))) lignes = memo->blockCount();
        return int(QDialog::Accepted);
    });
    fenetre.MenuAvertissementClick(fenetre.MenuAvertissement);
    EXPECT_EQ(lignes, 15);
}

// Quitting with the help open: the help window closes with the main window, and no window is
// left that would keep the program running (it once ran on until the help was closed).
TEST_F(FenetrePrincipaleTest, QuitterFermeLAide) {
    fs::create_directories(m_Harnais.Racine() + "/help");
    ASSERT_TRUE(EcrireFichierTest(m_Harnais.Racine() + "/help/index.html", "<html><body>Sommaire</body></html>\n"));
    {
        TMainFenetre fenetre;
        fenetre.show();
        fenetre.MenuHelpClick(fenetre.MenuHelp);
        ASSERT_NE(SystemeAide(), nullptr);
        QTextBrowser* aide = SystemeAide()->Fenetre();
        ASSERT_NE(aide, nullptr);
        EXPECT_TRUE(aide->isVisible());

        m_Harnais.Script().AjouterReponse(IDOK);   // the question before quitting
        EXPECT_TRUE(fenetre.close());
        EXPECT_FALSE(aide->isVisible());
        for (const QWidget* restante : QApplication::topLevelWidgets())
            EXPECT_FALSE(restante->isVisible() && restante->testAttribute(Qt::WA_QuitOnClose) &&
                         !restante->parentWidget())
                << restante->metaObject()->className() << " " << restante->objectName().toStdString();
    }
    fs::remove_all(m_Harnais.Racine() + "/help");
    InitialiserAide();   // forgets the viewer of the temporary installation
}

// --- Start-up: the files read and written before the window is shown, and what a failure of
// each does.

class DemarrageTest : public FenetrePrincipaleTest {};

TEST_F(DemarrageTest, LesReglagesDuDessinSontReecritsAChaqueDemarrage) {
    const std::string ini = m_Harnais.Racine() + "/data/varad.ini";
    ASSERT_TRUE(EcrireFichierTest(ini, "[AUTRE]\nA=1\nB=2\nC=3\n"));
    TMainFenetre fenetre;
    EXPECT_EQ(fenetre.CodeSortieDemarrage(), 0);
    EXPECT_EQ(LireFichierTest(ini), "[VARAD]\nTEXTDIR=" + m_Harnais.Racine() + "/data\n");
}

TEST_F(DemarrageTest, SansFichierDesMateriauxLeProgrammeSArreteSansLireLesBruits) {
    fs::remove(m_Harnais.Racine() + "/data/acoustique/bdd_mat.txt");
    fs::remove(m_Harnais.Racine() + "/data/acoustique/bdd_bdf.txt");
    TMainFenetre fenetre;
    EXPECT_NE(fenetre.CodeSortieDemarrage(), 0);
    // The source types came first; the noise files were not read (their failure would show).
    EXPECT_GT(CBdd::Instance()->GetNbTypesSource(), 0);
    std::vector<std::string> attendus;
    if (!fs::exists(m_Harnais.Racine() + "/help/index.html")) attendus.push_back(kMessageAideAbsente);
    attendus.push_back(Texte("MSG_ERR_191"));
    EXPECT_EQ(TextesMontres(), attendus);
}

TEST_F(DemarrageTest, SansFichierDesTextesLeDemarrageContinueAvecLesCles) {
    fs::remove(m_Harnais.Racine() + "/data/Halvane.txt");
    fs::remove(m_Harnais.Racine() + "/data/acoustique/bdd_sour.txt");
    TMainFenetre fenetre;
    EXPECT_NE(fenetre.CodeSortieDemarrage(), 0);
    ASSERT_FALSE(m_Harnais.Messages().empty());
    EXPECT_EQ(m_Harnais.Messages().back().Texte, "?MSG_ERR_126?");
}

TEST_F(DemarrageTest, LesElementsDEclairageRestentCaches) {
    TMainFenetre fenetre;
    fenetre.show();
    for (QAction* cache : ElementsEclairage(fenetre))
        EXPECT_FALSE(cache->isVisible()) << cache->objectName().toStdString();
    EXPECT_TRUE(fenetre.MenuDefinitionArchitectureBatiment->isVisible());
}

TEST_F(DemarrageTest, LaFenetreMontreeEstTraduiteSansTexteManquant) {
    TMainFenetre fenetre;
    fenetre.show();
    EXPECT_EQ(fenetre.MenuFichierNouveau->text(), VersQ(Texte("LIB_MenuFichierNouveau")));
    EXPECT_EQ(fenetre.MenuCalculAcoustique->text(), VersQ(Texte("LIB_MenuCalculAcoustiqueSeul")));
    EXPECT_EQ(fenetre.SpeedButtonOuvrir->toolTip(), VersQ(Texte("HINT_SpeedButtonOuvrir")));
    EXPECT_EQ(NomSansTitre, Texte("LIB_SansTitre"));
    EXPECT_TRUE(fenetre.TimerMenuResultatsAcoustique->isActive());
    EXPECT_EQ(fenetre.TimerMenuResultatsAcoustique->interval(), 2000);
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(fenetre), std::vector<std::string>());
}

}  // namespace
