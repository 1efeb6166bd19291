// The manager's window over a temporary installation: grid, scan, signal file, state file, close
// question, second copy, and a picture of the window.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <string>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/Services.h"
#include "manager/CGestionnaireCalculs.h"
#include "manager/TFormGestionCalculs.h"
#include "platform/Cp1252.h"
#include "platform/Processus.h"
#include "support/ApplicationTest.h"
#include "support/ServicesTest.h"

namespace fs = std::filesystem;

namespace {

// The program's texts, loaded once per process (a second load would find every key twice).
void ChargerTextes() {
    if (Texte("GC_CONFIRMATION") != "Confirmation")
        CLangue::Instance()->Charger(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
}

std::string Q(const QString& texte) { return Utf16VersCp1252(texte.toStdU16String()); }

std::string Cellule(const TFormGestionCalculs& f, int r, int c) {
    const QTableWidgetItem* cellule = f.StringGridCalculs->item(r, c);
    return cellule ? Q(cellule->text()) : std::string();
}

class FenetreGestion : public ::testing::Test {
protected:
    void SetUp() override {
        AssurerApplication();
        ASSERT_TRUE(m_Dossier.isValid());
        m_Racine = m_Dossier.path().toStdString();
        fs::create_directories(Solveur());
        DefinirRepertoireRacine(m_Racine);
        ChargerTextes();
    }
    void TearDown() override { DefinirRepertoireRacine(""); }

    std::string Solveur() const { return m_Racine + "/solveur/acoustique"; }

    // A deferred start (a date token and a time token) that is never due for these tests:
    // the scan starts none of their rows.
    static std::string DepartDiffere() { return "31/12/2099 23:00"; }

    // Three calculations on disk: waiting (input only), finished, interrupted (log without the
    // end line, no engine holding it, no error).
    void PreparerCalculs() {
        const std::string p = Solveur() + "/calc";
        ASSERT_TRUE(EcrireFichierTest(p + "A.dat", "entree\n"));
        ASSERT_TRUE(EcrireFichierTest(p + "B.dat", "entree\n"));
        ASSERT_TRUE(EcrireFichierTest(p + "B.log", "4242\nRayons\nTemps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 01.5 seconde(s)\n"));
        ASSERT_TRUE(EcrireFichierTest(p + "C.dat", "entree\n"));
        ASSERT_TRUE(EcrireFichierTest(p + "C.log", "4243\nRayons\n"));
        std::string file;
        for (const char* nom : {"A", "B", "C"}) file += p + nom + "\tN " + DepartDiffere() + "\n";
        ASSERT_TRUE(EcrireFichierTest(Solveur() + "/liste_calculs_0.txt", file));
    }

    // Shown, then two scans: the first imports the queue, the second reads the files.
    void MontrerEtScruter(TFormGestionCalculs& f) {
        f.Gestionnaire().DefinirHorloge([] { return QDateTime(QDate(2001, 1, 1), QTime(12, 0)); });
        f.show();
        f.TimerScrutationTimer();
        f.TimerScrutationTimer();
    }

    QTemporaryDir m_Dossier;
    std::string m_Racine;
    CServicesScriptesTest m_Services;
};

TEST_F(FenetreGestion, GrilleMontreLesEtatsDesCalculsEtSeDessine) {
    PreparerCalculs();
    TFormGestionCalculs f(nullptr, false);
    MontrerEtScruter(f);

    EXPECT_TRUE(f.TimerScrutation->isActive());
    EXPECT_EQ(f.TimerScrutation->interval(), 1000);
    EXPECT_FALSE(fs::exists(Solveur() + "/liste_calculs_0.txt"));
    ASSERT_EQ(f.StringGridCalculs->rowCount(), 4);
    EXPECT_EQ(Cellule(f, 0, 0), "Fichier de calcul");
    EXPECT_EQ(Cellule(f, 0, 3), "Etat");
    EXPECT_EQ(Cellule(f, 1, 3), "En attente");
    EXPECT_EQ(Cellule(f, 2, 3), "OK");
    EXPECT_EQ(Cellule(f, 2, 4).rfind("Temps \xE9" "coul\xE9", 0), 0u);
    EXPECT_EQ(Cellule(f, 3, 3), "Interrompu !");
    EXPECT_EQ(Cellule(f, 1, 0), Solveur() + "/calcA");
    EXPECT_EQ(Cellule(f, 1, 1), "N");

    // States drawn by kind; the advice names the finished run.
    EXPECT_TRUE(f.StringGridCalculs->item(2, 3)->font().bold());
    EXPECT_EQ(f.StringGridCalculs->item(2, 3)->foreground().color(), QColor(0, 0, 0));
    EXPECT_TRUE(f.StringGridCalculs->item(3, 3)->font().bold());
    EXPECT_EQ(f.StringGridCalculs->item(3, 3)->foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(f.StringGridCalculs->item(1, 3)->font().bold());
    EXPECT_EQ(f.StringGridCalculs->item(1, 3)->foreground().color(), QColor(128, 128, 128));
    EXPECT_NE(Q(f.LabelMsg->text()).find(Texte("GC_CONSEIL_OK")), std::string::npos);
    EXPECT_EQ(Q(f.windowTitle()), "Gestion des calculs");
    EXPECT_EQ(Q(f.ButtonNettoyer->text()), "Nettoyer");

    const QString image = m_Dossier.filePath("fenetre.png");
    ASSERT_TRUE(f.grab().save(image, "PNG"));
    const QImage lue(image);
    ASSERT_FALSE(lue.isNull());
    bool plusieursCouleurs = false;
    for (int y = 0; y < lue.height() && !plusieursCouleurs; ++y)
        for (int x = 0; x < lue.width() && !plusieursCouleurs; ++x) plusieursCouleurs = lue.pixel(x, y) != lue.pixel(0, 0);
    EXPECT_TRUE(plusieursCouleurs);
    m_Services.Script().AjouterReponse(IDYES);
    f.close();
}

TEST_F(FenetreGestion, FichierAfficheEstConsommeParLaScrutation) {
    TFormGestionCalculs f(nullptr, false);
    f.show();
    f.showMinimized();
    ASSERT_TRUE(EcrireFichierTest(CheminSignalAffiche(), ""));
    f.TimerScrutationTimer();
    EXPECT_FALSE(fs::exists(CheminSignalAffiche()));
    EXPECT_FALSE(f.isMinimized());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(FenetreGestion, SecondeCopieSignaleLaPremiere) {
    EXPECT_FALSE(SignalerCopieEnCours(1));
    EXPECT_FALSE(fs::exists(CheminSignalAffiche()));
    EXPECT_TRUE(SignalerCopieEnCours(2));
    ASSERT_TRUE(fs::exists(CheminSignalAffiche()));
    EXPECT_EQ(fs::file_size(CheminSignalAffiche()), 0u);
    // The running copy finds it at its next scan.
    TFormGestionCalculs f(nullptr, false);
    f.show();
    f.TimerScrutationTimer();
    EXPECT_FALSE(fs::exists(CheminSignalAffiche()));
}

TEST_F(FenetreGestion, FermetureDemandeConfirmationEtSauveLaFile) {
    PreparerCalculs();
    {
        TFormGestionCalculs f(nullptr, false);
        MontrerEtScruter(f);
        m_Services.Script().AjouterReponse(IDNO);
        f.ButtonFermerClick();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.TimerScrutation->isActive());
        EXPECT_FALSE(fs::exists(CheminEtatGestion()));
        // Help is absent from the temporary installation: that message comes first.
        ASSERT_EQ(m_Services.Messages().size(), 2u);
        EXPECT_EQ(m_Services.Messages()[0].Texte, "HTML Help not loaded !");
        EXPECT_EQ(m_Services.Messages()[1].Titre, "Confirmation");
        EXPECT_EQ(m_Services.Messages()[1].Type, TypeMessage::Question);

        m_Services.Script().AjouterReponse(IDYES);
        f.ButtonFermerClick();
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.TimerScrutation->isActive());
        ASSERT_TRUE(fs::exists(CheminEtatGestion()));
    }
    // The next execution shows the same queue, waiting row included.
    TFormGestionCalculs g(nullptr, false);
    g.show();
    ASSERT_EQ(g.StringGridCalculs->rowCount(), 4);
    EXPECT_EQ(Cellule(g, 1, 3), "En attente");
    EXPECT_EQ(Cellule(g, 2, 3), "OK");
    EXPECT_EQ(Cellule(g, 3, 3), "Interrompu !");
    EXPECT_EQ(Cellule(g, 1, 2), DepartDiffere());
}

TEST_F(FenetreGestion, EtatAQuatreColonnesLaisseLesValeursParDefaut) {
    ASSERT_TRUE(EcrireFichierTest(CheminEtatGestion(), "2\r\n4\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n3\r\n"));
    TFormGestionCalculs f(nullptr, false);
    f.show();
    EXPECT_EQ(f.StringGridCalculs->rowCount(), 2);
    EXPECT_EQ(f.StringGridCalculs->columnCount(), 5);
    EXPECT_EQ(Cellule(f, 1, 0), "");
    EXPECT_EQ(f.NombreParallele(), NombreParalleleInitial(NombreProcesseurs()));
    EXPECT_EQ(f.UpDownNbCalculParallele->maximum(), NombreProcesseurs());
}

TEST(FenetreGestionRegles, NombreInitialEtConseils) {
    AssurerApplication();
    const int cas[][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {8, 4}};
    for (const auto& [processeurs, attendu] : cas) EXPECT_EQ(NombreParalleleInitial(processeurs), attendu) << processeurs;

    // A fresh table: loading the file into one that already holds it reports every key as a
    // duplicate, in a message box no test may wait on.
    CServicesScriptesTest services;
    CLangue::DetruireInstance();
    CLangue::Instance()->Charger(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
    EXPECT_TRUE(services.Messages().empty());
    EXPECT_EQ(TexteConseil(4, 8, false, false), "");
    EXPECT_EQ(TexteConseil(8, 8, false, false), Texte("GC_CONSEIL_MAXIMUM"));
    EXPECT_EQ(TexteConseil(8, 8, true, true),
              Texte("GC_CONSEIL_MAXIMUM") + "\n" + Texte("GC_CONSEIL_EN_COURS") + "\n" + Texte("GC_CONSEIL_OK"));
    EXPECT_EQ(Texte("GC_CONSEIL_MAXIMUM"), "- Attention : l'utilisation du maximum peut d\xE9grader les performances du PC");
}

}  // namespace
