// The manager's window over a temporary installation: grid, scan, signal file, state file, close
// question, second copy, and a picture of the window.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QtMath>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/Services.h"
#include "manager/CGestionnaireCalculs.h"
#include "manager/SignauxArret.h"
#include "manager/TFormGestionCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/ErreursSysteme.h"
#include "platform/Processus.h"
#include "platform/TexteQt.h"
#include "support/ConventionsFrancaisesEssai.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/HarnaisFenetre.h"
#include "support/NomVerrouTenuEssai.h"
#include "support/VerrouTenuEssai.h"

namespace fs = std::filesystem;

namespace {


std::string Cellule(const TFormGestionCalculs& f, int r, int c) {
    const QTableWidgetItem* cellule = f.StringGridCalculs->item(r, c);
    return cellule ? DepuisQ(cellule->text()) : std::string();
}

// The lines a row shows at least of a text that needs more: the rest shows in its tooltip.
constexpr int kLignesMontrees = 3;

// The grid's cells whose text, wrapped as the grid draws it (at a word's end, else anywhere in a
// long word), needs more lines than its row shows, and is not shown whole in the cell's tooltip
// under kLignesMontrees whole lines: "row 12 column 0: 20 high < 34"; in every data row, or from
// row premiere to row derniere (-1: the last).
std::vector<std::string> CellulesCoupees(QTableWidget& grille, int premiere = 1, int derniere = -1) {
    std::vector<std::string> coupees;
    const int marge = grille.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grille) + 1;
    QTextOption enveloppe;
    enveloppe.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (derniere < 0) derniere = grille.rowCount() - 1;
    for (int r = premiere; r <= derniere; ++r)
        for (int c = 0; c < grille.columnCount(); ++c) {
            const QTableWidgetItem* cellule = grille.item(r, c);
            if (!cellule || cellule->text().isEmpty()) continue;
            const QRect place = grille.visualRect(grille.model()->index(r, c));
            QTextLayout texte(cellule->text(), cellule->font());
            texte.setTextOption(enveloppe);
            texte.beginLayout();
            qreal hauteur = 0, premieres = 0;
            int lignes = 0;
            for (QTextLine ligne = texte.createLine(); ligne.isValid(); ligne = texte.createLine()) {
                ligne.setLeadingIncluded(true);
                ligne.setLineWidth(place.width() - 2 * marge);
                hauteur += ligne.height();
                if (++lignes <= kLignesMontrees) premieres = hauteur;
            }
            texte.endLayout();
            if (hauteur <= place.height()) continue;
            const std::string quelle = "row " + std::to_string(r) + " column " + std::to_string(c) + ": " +
                                       std::to_string(place.height()) + " high < " + std::to_string(qCeil(hauteur));
            if (premieres > place.height()) {
                coupees.push_back(quelle);
                continue;
            }
            // The tooltip of a cell out of view, once the user scrolls to it.
            const int defilement = grille.verticalScrollBar()->value();
            grille.scrollToItem(cellule);
            const QString bulle =
                CHarnaisFenetre::Bulle(grille, grille.visualRect(grille.model()->index(r, c)).center());
            grille.verticalScrollBar()->setValue(defilement);
            if (QTextDocumentFragment::fromHtml(bulle).toPlainText() != cellule->text())
                coupees.push_back(quelle + ", not whole in its tooltip \"" + DepuisQ(bulle) + "\"");
        }
    return coupees;
}

// What the cell shows of its text, as the grid draws it: its first lines wrapped in the cell (at
// a word's end, else anywhere in a long word), as many as its row holds, the last one elided.
std::string TexteMontre(QTableWidget& grille, int r, int c) {
    const QTableWidgetItem* cellule = grille.item(r, c);
    if (!cellule) return {};
    const QRect place = grille.visualRect(grille.model()->index(r, c));
    const int marge = grille.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grille) + 1;
    const int cadre = grille.style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, &grille);
    const QFontMetrics mesure(cellule->font());
    const int lignes = std::max(1, (place.height() - 2 * cadre) / mesure.lineSpacing());
    const QString texte = cellule->text();
    QTextLayout mise(texte, cellule->font());
    QTextOption enveloppe;
    enveloppe.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(enveloppe);
    mise.beginLayout();
    QString montre;
    for (int n = 0; n < lignes; ++n) {
        QTextLine ligne = mise.createLine();
        if (!ligne.isValid()) break;
        ligne.setLineWidth(place.width() - 2 * marge);
        if (n + 1 < lignes) montre += texte.mid(ligne.textStart(), ligne.textLength());
        else montre += mesure.elidedText(texte.mid(ligne.textStart()), Qt::ElideRight, place.width() - 2 * marge);
    }
    mise.endLayout();
    return DepuisQ(montre);
}

class FenetreGestion : public ::testing::Test {
protected:
    void TearDown() override { DefinirPanneAppelsFichiers({}); }

    std::string Solveur() const { return m_Harnais.Solveur(); }
    CServicesScriptes& Script() { return m_Harnais.Script(); }
    const std::vector<CServicesScriptes::SMessage>& Messages() const { return m_Harnais.Messages(); }

    // A deferred start (a date token and a time token) that is never due for these tests:
    // the scan starts none of their rows.
    static std::string DepartDiffere() { return "31/12/2099 23:00"; }

    // A state file its reader refuses: it counts 3 rows and holds one (a hand edit).
    std::string EtatRefuse() const {
        return "3\r\n5\r\nFichier de calcul\r\n//\r\nDate/heure d\xE9" "but\r\nEtat\r\nProgression/Message\r\n" +
               Solveur() + "/calcA\r\nN\r\n" + DepartDiffere() + "\r\nEn attente\r\n\r\n1\r\n";
    }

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

    // The manager goes on past a refused state: the queue file of "calcB" taken, the state
    // written anew with its row alone.
    void VerifierFileDeCalcBPrise(const std::string& file) {
        EXPECT_FALSE(fs::exists(file));
        std::vector<LigneCalcul> lues;
        std::string nombre;
        ASSERT_EQ(LireEtatGestion(CheminEtatGestion(), lues, nombre), 1);
        ASSERT_EQ(lues.size(), 1u);
        EXPECT_EQ(lues[0].Chemin, Solveur() + "/calcB");
    }

    // Shown, then two scans: the first imports the queue, the second reads the files.
    void MontrerEtScruter(TFormGestionCalculs& f) {
        f.Gestionnaire().DefinirHorloge([] { return QDateTime(QDate(2001, 1, 1), QTime(12, 0)); });
        f.show();
        f.TimerScrutationTimer();
        f.TimerScrutationTimer();
    }

    CHarnaisFenetre m_Harnais;
};

TEST_F(FenetreGestion, GrilleMontreLesEtatsDesCalculsEtSeDessine_Lisible) {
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
    EXPECT_NE(DepuisQ(f.LabelMsg->text()).find(Texte("GC_CONSEIL_OK")), std::string::npos);
    EXPECT_EQ(DepuisQ(f.windowTitle()), "Gestion des calculs");
    EXPECT_EQ(DepuisQ(f.ButtonImmediat->text()), "Imm\xE9" "diat");
    EXPECT_EQ(DepuisQ(f.LabelNbCalculParallele->text()), "Nombre de calculs en parall\xE8le :");
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(f), std::vector<std::string>{});
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-file").empty());
    // The elapsed-time message shows whole, without scrolling: its column ends inside the view and
    // its row is tall enough for the wrapped text.
    EXPECT_LE(f.StringGridCalculs->visualRect(f.StringGridCalculs->model()->index(2, 4)).right(),
              f.StringGridCalculs->viewport()->width());
    EXPECT_EQ(CellulesCoupees(*f.StringGridCalculs), std::vector<std::string>{});

    Script().AjouterReponse(IDYES);   // a row still waits: leaving is confirmed
    f.close();
}

// The engine's elapsed time read "01.5 seconde(s)" in the grid: it reads with the decimal comma,
// while the engine's log and the state file keep the engine's text.
TEST_F(FenetreGestion, TempsEcouleAvecLaVirguleDecimale) {
    const CConventionsFrancaisesEssai francais;
    PreparerCalculs();
    TFormGestionCalculs f(nullptr, false);
    MontrerEtScruter(f);
    const std::string fin = "Temps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 01";
    EXPECT_EQ(Cellule(f, 2, 4), fin + ",5 seconde(s)");
    ASSERT_EQ(f.Gestionnaire().Lignes().size(), 3u);
    EXPECT_EQ(f.Gestionnaire().Lignes()[1].Message, fin + ".5 seconde(s)");
    Script().AjouterReponse(IDYES);
    f.close();
    const std::string etat = LireFichierTest(CheminEtatGestion());
    EXPECT_NE(etat.find(fin + ".5 seconde(s)\r\n"), std::string::npos);
}

// The column titles are the grid's header, which stays in view and which neither a click nor the
// keys make current; a click on a run's row selects that run.
TEST_F(FenetreGestion, LesTitresSontLEnteteEtUnClicChoisitUnCalcul) {
    PreparerCalculs();
    TFormGestionCalculs f(nullptr, false);
    MontrerEtScruter(f);
    QTableWidget* grille = f.StringGridCalculs;
    EXPECT_EQ(LignesFixes(*grille), 1);
    EXPECT_EQ(ColonnesFixes(*grille), 0);
    EXPECT_TRUE(grille->horizontalHeader()->isVisible());
    EXPECT_FALSE(grille->verticalHeader()->isVisible());
    for (int c = 0; c < grille->columnCount(); ++c) {
        const QString titre = grille->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(DepuisQ(titre), Cellule(f, 0, c));
        EXPECT_GE(grille->columnWidth(c), grille->horizontalHeader()->sectionSizeHint(c)) << "title cut: " << DepuisQ(titre);
    }

    auto cliquer = [grille](int ligne) {
        const QPoint centre = grille->visualRect(grille->model()->index(ligne, 2)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent clic(type, centre, grille->viewport()->mapToGlobal(centre), Qt::LeftButton,
                             type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(grille->viewport(), &clic);
        }
    };
    cliquer(2);
    EXPECT_EQ(f.LigneSelectionnee(), 2);
    cliquer(1);
    CHarnaisFenetre::ToucheGrille(*grille, Qt::Key_Up);
    EXPECT_EQ(f.LigneSelectionnee(), 1);

    Script().AjouterReponse(IDYES);   // a row still waits: leaving is confirmed
    f.close();
}

// Every caption, the longest advice included, fits whole inside the window at its opening size
// and at the smallest size it allows; the pictures are left for a developer to look at.
TEST_F(FenetreGestion, DeLaTailleInitialeALaPlusPetite_Lisible) {
    TFormGestionCalculs f(nullptr, false);
    f.show();
    f.LabelMsg->setText(VersQ(TexteConseil(1, 1, true, true)));
    // The design size, unless the texts need more.
    EXPECT_EQ(f.size(), QSize(921, 427).expandedTo(f.minimumSizeHint()));

    struct Cas { const char* nom; QSize taille; };
    const Cas cas[] = {{"gestion-calculs", f.size()}, {"gestion-calculs-minimale", f.minimumSizeHint()}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        f.resize(c.taille);
        QCoreApplication::sendPostedEvents();
        f.layout()->activate();
        EXPECT_EQ(f.size(), c.taille.expandedTo(f.minimumSize()));
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
        EXPECT_FALSE(CHarnaisFenetre::Capturer(f, c.nom).empty());
    }
    // The smallest size still shows a useful grid.
    EXPECT_GE(f.StringGridCalculs->height(), 60);
}

// The path column follows the window's width though no row changes: widened by the user, the
// window shows a long path on one line; brought back to its size, the message column is again in
// view beside it.
TEST_F(FenetreGestion, LaColonneDesCheminsSuitLaLargeurDeLaFenetre) {
    const std::string chemin = Solveur() + "/etude acoustique du deuxieme etage du batiment nord avec les ecrans";
    ASSERT_TRUE(EcrireFichierTest(chemin + ".dat", "entree\n"));
    ASSERT_TRUE(EcrireFichierTest(Solveur() + "/liste_calculs_0.txt", chemin + "\tN " + DepartDiffere() + "\n"));
    TFormGestionCalculs f(nullptr, false);
    MontrerEtScruter(f);
    QTableWidget* grille = f.StringGridCalculs;
    const QAbstractItemView* vue = grille;
    const QSize initiale = f.size();
    const int cheminEntier = vue->sizeHintForColumn(0);
    auto messageEnVue = [grille] {
        return grille->columnViewportPosition(4) + grille->columnWidth(4) <= grille->viewport()->width() &&
               grille->columnWidth(4) >= 300;
    };
    ASSERT_LT(grille->columnWidth(0), cheminEntier);   // the path wraps at the opening size
    EXPECT_TRUE(messageEnVue());

    CHarnaisFenetre::RedimensionnerCommeLUtilisateur(f, QSize(initiale.width() + cheminEntier, initiale.height()));
    EXPECT_EQ(grille->columnWidth(0), cheminEntier);
    EXPECT_TRUE(messageEnVue());

    CHarnaisFenetre::RedimensionnerCommeLUtilisateur(f, initiale);
    EXPECT_LT(grille->columnWidth(0), cheminEntier);
    EXPECT_TRUE(messageEnVue());
    EXPECT_FALSE(grille->horizontalScrollBar()->isVisible());

    Script().AjouterReponse(IDYES);   // a row still waits: leaving is confirmed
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

// One manager per installation, told by the lock it holds on its queue folder, never by a
// process name: a manager of another installation, even under the same name, is not ours.
TEST_F(FenetreGestion, SecondeCopieSignaleLaPremiere) {
    CDossierTemporaire autre{"autre-installation"};
    const auto autreGestionnaire = GestionnaireDUneAutreInstallation(autre.Chemin(), CheminVerrouGestionnaire());
    EXPECT_FALSE(GestionnaireEnCours());
    EXPECT_FALSE(SignalerCopieEnCours());
    EXPECT_FALSE(fs::exists(CheminSignalAffiche()));

    CVerrouTenuEssai gestionnaire(CheminVerrouGestionnaire());
    EXPECT_TRUE(GestionnaireEnCours());
    EXPECT_TRUE(SignalerCopieEnCours());
    ASSERT_TRUE(fs::exists(CheminSignalAffiche()));
    EXPECT_EQ(fs::file_size(CheminSignalAffiche()), 0u);
    EXPECT_FALSE(fs::exists(autre / "solveur/acoustique/affiche"));
    // The running copy finds it at its next scan.
    {
        TFormGestionCalculs f(nullptr, false);
        f.show();
        f.TimerScrutationTimer();
        EXPECT_FALSE(fs::exists(CheminSignalAffiche()));
    }

    // A manager that was killed leaves its lock file, but not its lock.
    gestionnaire.Tuer();
    EXPECT_TRUE(fs::exists(CheminVerrouGestionnaire()));
    EXPECT_FALSE(GestionnaireEnCours());
    EXPECT_FALSE(SignalerCopieEnCours());
    EXPECT_FALSE(fs::exists(CheminSignalAffiche()));
}

TEST_F(FenetreGestion, FermetureDemandeConfirmationEtSauveLaFile) {
    PreparerCalculs();
    {
        TFormGestionCalculs f(nullptr, false);
        MontrerEtScruter(f);
        m_Harnais.Piloter(f);
        Script().AjouterReponse(IDNO);
        m_Harnais.Cliquer("ButtonFermer");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(f.TimerScrutation->isActive());
        // The queue is on disk from the scan that took it, before any close.
        EXPECT_TRUE(fs::exists(CheminEtatGestion()));
        // Help is absent from the temporary installation: that message comes first.
        ASSERT_EQ(Messages().size(), 2u);
        EXPECT_EQ(Messages()[0].Texte, "HTML Help not loaded !");
        EXPECT_EQ(Messages()[1].Titre, "Confirmation");
        EXPECT_EQ(Messages()[1].Type, TypeMessage::Question);

        Script().AjouterReponse(IDYES);
        m_Harnais.Cliquer("ButtonFermer");
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), mrOk);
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
    Script().AjouterReponse(IDYES);
    g.close();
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

// Pinned to two CPUs (taskset), the manager offers at most two runs at once and starts with one,
// however many processors the machine has.
TEST_F(FenetreGestion, ParallelePermisSuitLAffinite) {
    cpu_set_t permis;
    ASSERT_EQ(sched_getaffinity(0, sizeof permis, &permis), 0);
    cpu_set_t deux;
    CPU_ZERO(&deux);
    for (int cpu = 0, n = 0; cpu < CPU_SETSIZE && n < 2; ++cpu)
        if (CPU_ISSET(cpu, &permis)) {
            CPU_SET(cpu, &deux);
            ++n;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof deux, &deux), 0);
    {
        TFormGestionCalculs f(nullptr, false);
        f.show();
        EXPECT_EQ(f.UpDownNbCalculParallele->maximum(), CPU_COUNT(&deux));
        EXPECT_EQ(f.NombreParallele(), 1);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof permis, &permis), 0);
}

TEST_F(FenetreGestion, NombreInitialEtConseils) {
    const int cas[][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {8, 4}};
    for (const auto& [processeurs, attendu] : cas) EXPECT_EQ(NombreParalleleInitial(processeurs), attendu) << processeurs;

    EXPECT_EQ(TexteConseil(4, 8, false, false), "");
    EXPECT_EQ(TexteConseil(8, 8, false, false), Texte("GC_CONSEIL_MAXIMUM"));
    EXPECT_EQ(TexteConseil(8, 8, true, true),
              Texte("GC_CONSEIL_MAXIMUM") + "\n" + Texte("GC_CONSEIL_EN_COURS") + "\n" + Texte("GC_CONSEIL_OK"));
    EXPECT_EQ(Texte("GC_CONSEIL_MAXIMUM"), "- Attention : l'utilisation du maximum peut d\xE9grader les performances du PC");
}

}  // namespace

// The lock and the signal file lie in the installation's exchange folder, and links there were
// followed: a dangling link at the lock's name made the manager create its target outside the
// installation and lock it, a link to another file locked that file, and a link at the signal's
// name emptied the file it pointed to. A lock that could not be taken for another reason let a
// second manager run its own queue without a word. Now nothing is opened through a link, and a
// lock that cannot be taken while no manager holds it is reported by the file's name.
TEST_F(FenetreGestion, LiensEtDossierAuxNomsDuVerrouEtDuSignal) {
    CDossierTemporaire dehors{"dehors"};
    const std::string verrou = CheminVerrouGestionnaire(), cible = dehors / "cible", absent = dehors / "absent";
    ASSERT_TRUE(EcrireFichierTest(cible, "precieux"));
    const auto autreGestionnaire = GestionnaireDUneAutreInstallation(dehors / "autre", verrou);
    const std::string verrouAutre = dehors / "autre/solveur/acoustique/GestionCalculs.verrou";

    struct Cas {
        const char* Nom;
        std::function<void()> Preparer;
    };
    const Cas cas[] = {
        {"lien pendant", [&] { fs::create_symlink(absent, verrou); }},
        {"lien vers un fichier", [&] { fs::create_symlink(cible, verrou); }},
        {"lien vers le verrou d'une autre installation", [&] { fs::create_symlink(verrouAutre, verrou); }},
        {"boucle de liens", [&] { fs::create_symlink(verrou, verrou); }},
        {"dossier", [&] { fs::create_directory(verrou); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        c.Preparer();
        const size_t messages = Messages().size();
        int descripteur = -1;
        EXPECT_EQ(PrendreInstanceGestionnaire(descripteur), -1);
        EXPECT_EQ(descripteur, -1);
        ASSERT_EQ(Messages().size(), messages + 1);
        EXPECT_EQ(Messages().back().Texte, Texte("MSG_VERROU_GESTIONNAIRE", TexteDeChemin(verrou)));
        EXPECT_FALSE(fs::exists(CheminSignalAffiche()));
        EXPECT_FALSE(fs::exists(absent));
        EXPECT_EQ(LireFichierTest(cible), "precieux");
        EXPECT_FALSE(EstVerrouilleEnEcriture(cible));
        fs::remove(verrou);
    }

    // A manager of this installation runs: a second one signals it, never through a link nor
    // into a folder at the signal's name.
    {
        CVerrouTenuEssai gestionnaire(verrou);
        fs::create_symlink(cible, CheminSignalAffiche());
        int descripteur = -1;
        EXPECT_EQ(PrendreInstanceGestionnaire(descripteur), 0);
        EXPECT_EQ(LireFichierTest(cible), "precieux");
        fs::remove(CheminSignalAffiche());
        fs::create_directory(CheminSignalAffiche());
        EXPECT_FALSE(CreerSignalAffiche());
        fs::remove(CheminSignalAffiche());
    }

    // The name free again, the lock is taken on a plain file.
    int descripteur = -1;
    ASSERT_EQ(PrendreInstanceGestionnaire(descripteur), 1);
    close(descripteur);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(verrou)));
}

// A state file that could not be written (a full disk, a folder at its name) stalled the manager
// in silence: an empty grid, the queue file kept, nothing said. The window now says which file
// and why, and that the manager waits; the queue is taken once the file can be written.
TEST_F(FenetreGestion, EtatNonEcritSignaleEtFileReprise_Lisible) {
    const std::string file = Solveur() + "/liste_calculs_0.txt";
    ASSERT_TRUE(EcrireFichierTest(file, Solveur() + "/calcA\tN " + DepartDiffere() + "\n"));
    fs::create_directory(CheminEtatGestion());
    TFormGestionCalculs f(nullptr, false);
    MontrerEtScruter(f);

    EXPECT_TRUE(f.LabelErreurEtat->isVisible());
    const std::string texte = DepuisQ(f.LabelErreurEtat->text());
    EXPECT_NE(texte.find(CheminEtatGestion()), std::string::npos) << texte;
    EXPECT_NE(texte.find(RaisonErreurSysteme(EISDIR)), std::string::npos) << texte;
    EXPECT_EQ(texte.find(std::strerror(EISDIR)), std::string::npos) << "the system's English text: " << texte;
    EXPECT_NE(texte.find("attend"), std::string::npos) << texte;
    EXPECT_EQ(Cellule(f, 1, 0), "");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-etat-non-ecrit").empty());

    fs::remove(CheminEtatGestion());
    f.TimerScrutationTimer();
    EXPECT_FALSE(f.LabelErreurEtat->isVisible());
    EXPECT_EQ(Cellule(f, 1, 0), Solveur() + "/calcA");
    EXPECT_FALSE(fs::exists(file));
    std::vector<LigneCalcul> lues;
    std::string nombre;
    ASSERT_EQ(LireEtatGestion(CheminEtatGestion(), lues, nombre), 1);
    EXPECT_EQ(lues, f.Gestionnaire().Lignes());

    Script().AjouterReponse(IDYES);   // a row still waits: leaving is confirmed
    f.close();
}

// A state file its reader refused (a row count hand-edited) was written over at the first scan,
// and the calculations it held were lost without a word. It is now kept aside under a name of
// its own, never over one kept before; the red line says where, and the manager takes its queue.
TEST_F(FenetreGestion, EtatIlliseMisDeCoteEtSignale_Lisible) {
    const std::string refuse = EtatRefuse();
    const std::string file = Solveur() + "/liste_calculs_0.txt";
    std::vector<std::string> gardes;
    for (const char* autre : {"premier", "second"}) {
        SCOPED_TRACE(autre);
        ASSERT_TRUE(EcrireFichierTest(CheminEtatGestion(), refuse + autre));
        ASSERT_TRUE(EcrireFichierTest(file, Solveur() + "/calcB\tN " + DepartDiffere() + "\n"));
        TFormGestionCalculs f(nullptr, false);
        MontrerEtScruter(f);   // the same clock each time: the second name is not the first's

        std::vector<std::string> noms;
        for (const auto& entree : fs::directory_iterator(Solveur()))
            if (entree.path().filename().string().rfind("GestionCalculs-refuse-", 0) == 0) noms.push_back(entree.path());
        ASSERT_EQ(noms.size(), gardes.size() + 1);
        std::string garde;
        for (const std::string& n : noms)
            if (std::find(gardes.begin(), gardes.end(), n) == gardes.end()) garde = n;
        EXPECT_EQ(LireFichierTest(garde), refuse + autre);
        for (const std::string& n : gardes) EXPECT_NE(LireFichierTest(n), refuse + autre) << "kept before: " << n;
        gardes.push_back(garde);

        EXPECT_TRUE(f.LabelErreurEtat->isVisible());
        EXPECT_NE(DepuisQ(f.LabelErreurEtat->text()).find(garde), std::string::npos) << DepuisQ(f.LabelErreurEtat->text());
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
        if (gardes.size() == 1) {
            EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-etat-mis-de-cote").empty());
        }
        VerifierFileDeCalcBPrise(file);
        f.close();   // its row has no input: nothing waits, nothing is asked
        fs::remove(CheminEtatGestion());
    }
}

// One character changed in a row of the list, with no double beside it, set the whole list aside
// and the queue started empty. The rows that hold their checks are now taken, a copy of the
// damaged file is kept, the red line says how many rows were lost and where the copy is, and the
// next write replaces the damaged file with the rows taken. A damaged block that changed no row
// (here the parallel count alone) cost no row, and was neither kept nor said: it is now both, in
// words of its own.
TEST_F(FenetreGestion, ListeEndommageeNePerdQueSaRangee_Lisible) {
    const std::vector<LigneCalcul> lignes = {{Solveur() + "/calcA", "N", kDepartImmediat, kEtatOK, ""},
                                             {Solveur() + "/calcB", "N", kDepartImmediat, kEtatNOK, "Erreur"},
                                             {Solveur() + "/calcC", "N", kDepartImmediat, kEtatOK, ""}};
    const std::string copie = Solveur() + "/GestionCalculs-refuse-20010101-120000.ini";
    std::string rangee = TexteEtatGestion(lignes, "1");
    rangee[rangee.find("/calcB") + 2] = 'x';
    // The count changed from 2 to 1, appended as a block without records, its last line damaged.
    CListeGestion liste;
    liste.DefinirChemin(CheminEtatGestion());
    ASSERT_EQ(liste.Ecrire(lignes, "2"), "");
    ASSERT_EQ(liste.Ecrire(lignes, "1"), "");
    std::string bloc = LireFichierTest(CheminEtatGestion());
    bloc[bloc.find("fait\t") + 1] = 'b';
    // Two rows damaged; and a list of one row that a damaged block lost.
    std::string deuxRangees = rangee;
    deuxRangees[deuxRangees.find("/calcA") + 2] = 'x';
    const std::vector<LigneCalcul> seule = {lignes[1]};
    ASSERT_EQ(liste.EcrireEntiere(seule, "1"), "");
    ASSERT_EQ(liste.Ecrire({{lignes[1].Chemin, "N", kDepartImmediat, kEtatNOK, "Autre erreur"}}, "1"), "");
    std::string seuleRangee = LireFichierTest(CheminEtatGestion());
    seuleRangee[seuleRangee.find("fait\t") + 1] = 'b';
    struct Cas {
        const char* nom;
        std::string texte;
        std::vector<LigneCalcul> reprises;
        std::string ligneRouge;
        const char* capture;
    };
    // Each count said in words that agree with it: no "ligne(s)".
    const Cas cas[] = {
        {"une rangee", rangee, {lignes[0], lignes[2]},
         Texte("GC_ETAT_RANG_ILLISIBLE", Texte("GC_RANGS_REPRIS", 2), TexteDeChemin(copie)),
         "gestion-calculs-liste-endommagee"},
        {"deux rangees", deuxRangees, {lignes[2]},
         Texte("GC_ETAT_RANGS_ILLISIBLES", 2, Texte("GC_RANG_REPRIS"), TexteDeChemin(copie)),
         "gestion-calculs-liste-deux-rangees-endommagees"},
        {"sa seule rangee", seuleRangee, {}, Texte("GC_ETAT_RANG_ILLISIBLE_SEUL", TexteDeChemin(copie)),
         "gestion-calculs-liste-seule-rangee-endommagee"},
        {"un bloc sans rangee", bloc, lignes,
         Texte("GC_ETAT_PARTIES_ENDOMMAGEES", Texte("GC_PARTIE_ENDOMMAGEE"), Texte("GC_LIGNES_REPRISES", 3),
               TexteDeChemin(copie)),
         "gestion-calculs-bloc-endommage"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(EcrireFichierTest(CheminEtatGestion(), c.texte));
        TFormGestionCalculs f(nullptr, false);
        f.Gestionnaire().DefinirHorloge([] { return QDateTime(QDate(2001, 1, 1), QTime(12, 0)); });
        f.show();
        ASSERT_EQ(f.StringGridCalculs->rowCount(), 1 + std::max<int>(1, static_cast<int>(c.reprises.size())));
        for (size_t i = 0; i < c.reprises.size(); ++i) EXPECT_EQ(Cellule(f, 1 + static_cast<int>(i), 0), c.reprises[i].Chemin);
        EXPECT_EQ(f.NombreParallele(), 1);
        EXPECT_EQ(LireFichierTest(copie), c.texte);
        EXPECT_TRUE(f.LabelErreurEtat->isVisible());
        EXPECT_EQ(DepuisQ(f.LabelErreurEtat->text()), c.ligneRouge);
        EXPECT_EQ(DepuisQ(f.LabelErreurEtat->text()).find("(s)"), std::string::npos);
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
        EXPECT_FALSE(CHarnaisFenetre::Capturer(f, c.capture).empty());

        f.TimerScrutationTimer();
        std::vector<LigneCalcul> lues;
        std::string nombre;
        size_t illisibles = 1, endommagees = 1;
        ASSERT_EQ(LireEtatGestion(CheminEtatGestion(), lues, nombre, &illisibles, &endommagees), 1);
        EXPECT_EQ(lues, c.reprises);
        EXPECT_EQ(nombre, "1");
        EXPECT_EQ(illisibles, 0u);
        EXPECT_EQ(endommagees, 0u);
        EXPECT_EQ(LireFichierTest(copie), c.texte);
        f.close();
        fs::remove(copie);
    }
}

// A refused state file the folder would not let it move aside (here every name it may take is
// taken) waited, the red line saying so; moved at last by a later scan, it was dropped with its
// calculations and the red line went empty without a word. The red line now says where it is
// kept and that its calculations are not taken back, as when it is moved at start.
TEST_F(FenetreGestion, EtatIlliseMisDeCotePlusTardEstSignale) {
    ASSERT_TRUE(EcrireFichierTest(CheminEtatGestion(), EtatRefuse()));
    const std::string file = Solveur() + "/liste_calculs_0.txt";
    ASSERT_TRUE(EcrireFichierTest(file, Solveur() + "/calcB\tN " + DepartDiffere() + "\n"));
    // The names of the clock's second: the plain one, then "-2" to "-100".
    const std::string garde = Solveur() + "/GestionCalculs-refuse-20010101-120000.ini";
    std::vector<std::string> pris{garde};
    for (int n = 2; n <= 100; ++n)
        pris.push_back(Solveur() + "/GestionCalculs-refuse-20010101-120000-" + std::to_string(n) + ".ini");
    for (const std::string& nom : pris) ASSERT_TRUE(fs::create_directory(nom));

    TFormGestionCalculs f(nullptr, false);
    MontrerEtScruter(f);
    EXPECT_TRUE(f.LabelErreurEtat->isVisible());
    ASSERT_NE(f.Gestionnaire().ErreurEtat(), "");
    EXPECT_EQ(DepuisQ(f.LabelErreurEtat->text()), Texte("GC_ETAT_NON_ECRIT", f.Gestionnaire().ErreurEtat()));
    EXPECT_NE(f.Gestionnaire().ErreurEtat().find(TexteDeChemin(CheminEtatGestion())), std::string::npos);
    EXPECT_EQ(LireFichierTest(CheminEtatGestion()), EtatRefuse());
    EXPECT_TRUE(fs::exists(file)) << "the queue waits for a state file it can write";

    for (const std::string& nom : pris) fs::remove(nom);
    f.TimerScrutationTimer();
    EXPECT_EQ(LireFichierTest(garde), EtatRefuse());
    EXPECT_TRUE(f.LabelErreurEtat->isVisible());
    EXPECT_EQ(DepuisQ(f.LabelErreurEtat->text()), Texte("GC_ETAT_MIS_DE_COTE", TexteDeChemin(garde)));
    VerifierFileDeCalcBPrise(file);
    f.TimerScrutationTimer();
    EXPECT_EQ(DepuisQ(f.LabelErreurEtat->text()), Texte("GC_ETAT_MIS_DE_COTE", TexteDeChemin(garde))) << "it stays said";
    f.close();
}

// The open manager's list deleted on disk let Halvane give a waiting calculation back behind it;
// the row then read "OK" from the log of the run given back, though no engine ran for it. A list
// deleted or changed under the manager is now written again from its rows, and said; a waiting
// row whose files were replaced behind it leaves the list, said on the red line, and never reads
// another run's end.
TEST_F(FenetreGestion, ListeSupprimeeEtCalculRemplaceDitsSurLaLigneRouge_Lisible) {
    const std::string calcA = Solveur() + "/calcA", calcB = Solveur() + "/calcB";
    for (const std::string& calcul : {calcA, calcB}) ASSERT_TRUE(EcrireFichierTest(calcul + ".dat", "entree\n"));
    ASSERT_TRUE(EcrireFichierTest(Solveur() + "/liste_calculs_0.txt",
                                  calcA + "\tN " + DepartDiffere() + "\n" + calcB + "\tN " + DepartDiffere() + "\n"));
    TFormGestionCalculs f(nullptr, false);
    MontrerEtScruter(f);
    ASSERT_EQ(f.Gestionnaire().Lignes().size(), 2u);
    EXPECT_FALSE(f.LabelErreurEtat->isVisible());

    // Deleted: written again at the next scan with both rows.
    ASSERT_TRUE(fs::remove(CheminEtatGestion()));
    f.TimerScrutationTimer();
    std::vector<LigneCalcul> lues;
    std::string nombre;
    ASSERT_EQ(LireEtatGestion(CheminEtatGestion(), lues, nombre), 1);
    EXPECT_EQ(lues.size(), 2u);
    EXPECT_TRUE(f.LabelErreurEtat->isVisible());
    EXPECT_EQ(DepuisQ(f.LabelErreurEtat->text()),
              Texte("GC_ETAT_SUPPRIME", TexteDeChemin(CheminEtatGestion()), Texte("GC_LIGNES_ECRITES", 2)));

    // calcA's files replaced by an older finished run's, as a give-back puts them: its row leaves.
    ASSERT_TRUE(fs::remove(calcA + ".dat"));
    ASSERT_TRUE(EcrireFichierTest(calcA + ".dat", "ancienne entree\n"));
    ASSERT_TRUE(EcrireFichierTest(calcA + ".log", "4242\nTemps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 00.3 seconde(s)\n"));
    f.TimerScrutationTimer();
    ASSERT_EQ(f.Gestionnaire().Lignes().size(), 1u);
    EXPECT_EQ(f.Gestionnaire().Lignes()[0].Chemin, calcB);
    EXPECT_EQ(f.Gestionnaire().Lignes()[0].Etat, kEtatEnAttente);
    EXPECT_EQ(DepuisQ(f.LabelErreurEtat->text()),
              Texte("GC_ETAT_SUPPRIME", TexteDeChemin(CheminEtatGestion()), Texte("GC_LIGNES_ECRITES", 2)) + "\n" +
                  Texte("GC_CALCUL_REMPLACE", TexteDeChemin(calcA)));
    lues.clear();
    ASSERT_EQ(LireEtatGestion(CheminEtatGestion(), lues, nombre), 1);
    ASSERT_EQ(lues.size(), 1u);
    EXPECT_EQ(lues[0].Chemin, calcB);
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-liste-supprimee").empty());

    // Deleted again, with one row: said in the singular, not "les 1 ligne(s)".
    ASSERT_TRUE(fs::remove(CheminEtatGestion()));
    f.TimerScrutationTimer();
    const std::string ligneRouge = DepuisQ(f.LabelErreurEtat->text());
    EXPECT_EQ(ligneRouge, Texte("GC_ETAT_SUPPRIME", TexteDeChemin(CheminEtatGestion()), Texte("GC_LIGNE_ECRITE")) + "\n" +
                              Texte("GC_CALCUL_REMPLACE", TexteDeChemin(calcA)));
    EXPECT_EQ(ligneRouge.find("(s)"), std::string::npos) << ligneRouge;
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-liste-supprimee-une-ligne").empty());
}

// A list damaged on disk lost the row of a waiting calculation; Halvane, asked, launched it again
// and the manager took its request: the red line still said the list was damaged and that Halvane
// would propose to relaunch it, beside the calculation's row back in the list. Once every lost
// calculation left to do is asked for again, the red line says so instead; a request of another
// calculation changes nothing.
TEST_F(FenetreGestion, ListeEndommageeNeProposePlusUnCalculRedemande_Lisible) {
    const std::string calcA = Solveur() + "/calcA", calcB = Solveur() + "/calcB", calcX = Solveur() + "/calcX";
    for (const std::string& calcul : {calcB, calcX}) ASSERT_TRUE(EcrireFichierTest(calcul + ".dat", "entree\n"));
    const std::vector<LigneCalcul> lignes = {{calcA, "N", kDepartImmediat, kEtatOK, ""},
                                             {calcB, "N", DepartDiffere(), kEtatEnAttente, ""}};
    // calcB's row changed in a block whose last line is damaged: it is lost, calcA is taken.
    CListeGestion liste;
    liste.DefinirChemin(CheminEtatGestion());
    ASSERT_EQ(liste.Ecrire(lignes, "1"), "");
    std::vector<LigneCalcul> changees = lignes;
    changees[1].Depart = "30/12/2099 23:00";
    ASSERT_EQ(liste.Ecrire(changees, "1"), "");
    std::string texte = LireFichierTest(CheminEtatGestion());
    texte[texte.find("fait\t") + 1] = 'b';
    ASSERT_TRUE(EcrireFichierTest(CheminEtatGestion(), texte));
    const std::string copie = TexteDeChemin(Solveur() + "/GestionCalculs-refuse-20010101-120000.ini");

    TFormGestionCalculs f(nullptr, false);
    f.Gestionnaire().DefinirHorloge([] { return QDateTime(QDate(2001, 1, 1), QTime(12, 0)); });
    MontrerEtScruter(f);
    const std::string endommagee = Texte("GC_ETAT_RANG_ILLISIBLE", Texte("GC_RANG_REPRIS"), copie);
    EXPECT_EQ(DepuisQ(f.LabelErreurEtat->text()), endommagee);

    const std::string file = Solveur() + "/liste_calculs_0.txt";
    ASSERT_TRUE(EcrireFichierTest(file, LigneFileAttente(calcX, false, DepartDiffere())));
    f.TimerScrutationTimer();
    ASSERT_FALSE(fs::exists(file));
    EXPECT_EQ(DepuisQ(f.LabelErreurEtat->text()), endommagee) << "another calculation asked for";

    // Launched again, as Halvane does it.
    ASSERT_TRUE(EcrireFichierTest(file, LigneFileAttente(calcB, false, DepartDiffere())));
    f.TimerScrutationTimer();
    ASSERT_FALSE(fs::exists(file));
    ASSERT_EQ(f.Gestionnaire().Lignes().size(), 3u);
    EXPECT_EQ(f.Gestionnaire().Lignes()[2].Chemin, calcB);
    EXPECT_TRUE(f.LabelErreurEtat->isVisible());
    EXPECT_EQ(DepuisQ(f.LabelErreurEtat->text()), Texte("GC_ETAT_RANGS_REDEMANDES", copie));
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-calcul-perdu-redemande").empty());
    Script().AjouterReponse(IDYES);   // rows still wait: leaving is confirmed
    f.close();
}

// The files of one part of a split calculation deleted behind the open manager: its other part
// ran, could never be consolidated, and the last results were lost. No part starts now, the last
// results go back as a withdrawal gives them, and the red line names the calculation once.
TEST_F(FenetreGestion, PartieRemplaceeDiteUneFoisSurLaLigneRouge_Lisible) {
    const std::string base = Solveur() + "/hall_propa";
    const std::string fin = "4242\nTemps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 0.7 seconde(s)\n";
    fs::create_directories(base + ".precedent");
    std::string file;
    for (const std::string& partie : {base + "_1", base + "_2", base + "_3"}) {
        const std::string nom = fs::path(partie).filename().string();
        ASSERT_TRUE(EcrireFichierTest(partie + ".dat", "nouvelle entree\n"));
        ASSERT_TRUE(EcrireFichierTest(base + ".precedent/" + nom + ".dat", "ancienne entree\n"));
        ASSERT_TRUE(EcrireFichierTest(base + ".precedent/" + nom + ".log", fin));
        file += partie + "\tO " + DepartDiffere() + "\n";
    }
    ASSERT_TRUE(EcrireFichierTest(Solveur() + "/liste_calculs_0.txt", file));
    TFormGestionCalculs f(nullptr, false);
    MontrerEtScruter(f);
    ASSERT_EQ(f.Gestionnaire().Lignes().size(), 3u);
    EXPECT_FALSE(f.LabelErreurEtat->isVisible());

    ASSERT_TRUE(fs::remove(base + "_2.dat"));
    f.TimerScrutationTimer();
    for (const LigneCalcul& l : f.Gestionnaire().Lignes()) EXPECT_EQ(l.Retrait, RetraitCalcul::Rendre) << l.Chemin;
    f.TimerScrutationTimer();
    f.Gestionnaire().AttendreOperations();
    f.TimerScrutationTimer();
    EXPECT_TRUE(f.Gestionnaire().Lignes().empty());
    EXPECT_FALSE(fs::exists(base + ".precedent"));
    for (const std::string& partie : {base + "_1", base + "_2", base + "_3"}) {
        EXPECT_EQ(LireFichierTest(partie + ".dat"), "ancienne entree\n");
        EXPECT_EQ(LireFichierTest(partie + ".log"), fin);
    }
    EXPECT_TRUE(f.LabelErreurEtat->isVisible());
    EXPECT_EQ(DepuisQ(f.LabelErreurEtat->text()), Texte("GC_PARTIE_REMPLACEE_RENDUS", std::string("2"), TexteDeChemin(base)));
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-partie-remplacee").empty());
    f.close();
}

// The list written by the window's close went over one deleted or changed behind the manager
// since its last scan, with no copy of the changed one. The close now checks it as every other
// write does: a changed list is copied aside first, and the list holds the manager's rows.
TEST_F(FenetreGestion, FermetureSurUneListeChangeeDerriereLaGarde) {
    const std::string calcA = Solveur() + "/calcA", etat = CheminEtatGestion();
    const std::string copie = Solveur() + "/GestionCalculs-refuse-20010101-120000.ini";
    for (const bool supprimee : {false, true}) {
        SCOPED_TRACE(supprimee ? "supprimee" : "changee");
        fs::remove(copie);
        ASSERT_TRUE(EcrireFichierTest(calcA + ".dat", "entree\n"));
        ASSERT_TRUE(EcrireFichierTest(Solveur() + "/liste_calculs_0.txt", calcA + "\tN " + DepartDiffere() + "\n"));
        TFormGestionCalculs f(nullptr, false);
        MontrerEtScruter(f);
        ASSERT_EQ(f.Gestionnaire().Lignes().size(), 1u);
        if (supprimee) ASSERT_TRUE(fs::remove(etat));
        else ASSERT_TRUE(EcrireFichierTest(etat, EtatRefuse()));
        Script().AjouterReponse(IDYES);   // a row waits: leaving is confirmed
        f.close();
        EXPECT_EQ(fs::exists(copie), !supprimee);
        if (!supprimee) {
            EXPECT_EQ(LireFichierTest(copie), EtatRefuse());
        }
        std::vector<LigneCalcul> lues;
        std::string nombre;
        ASSERT_EQ(LireEtatGestion(etat, lues, nombre), 1);
        ASSERT_EQ(lues.size(), 1u);
        EXPECT_EQ(lues[0].Chemin, calcA);
        EXPECT_EQ(lues[0].Etat, kEtatEnAttente);
    }
}

// A queue file the manager could not delete (another user's, in a shared folder with the sticky
// bit) was imported again at every scan, the window saying nothing. It is taken once, and the red
// line names it with the system's reason and its rights until it goes.
TEST_F(FenetreGestion, FileNonSupprimeeDansLaLigneRouge_Lisible) {
    const std::string file = Solveur() + "/liste_calculs_0.txt";
    ASSERT_TRUE(EcrireFichierTest(Solveur() + "/calcA.dat", "entree\n"));
    ASSERT_TRUE(EcrireFichierTest(file, Solveur() + "/calcA\tN " + DepartDiffere() + "\n"));
    TFormGestionCalculs f(nullptr, false);
    DefinirPanneAppelsFichiers([file](const char* appel, const std::string& chemin) {
        return std::strcmp(appel, "unlink") == 0 && chemin == file ? EPERM : 0;
    });
    MontrerEtScruter(f);
    f.TimerScrutationTimer();

    EXPECT_TRUE(f.LabelErreurEtat->isVisible());
    const std::string texte = DepuisQ(f.LabelErreurEtat->text());
    EXPECT_EQ(texte, Texte("GC_FILE_NON_SUPPRIMEE", TexteDeChemin(file), RaisonErreurSysteme(EPERM), TexteDroits(file)));
    EXPECT_EQ(f.StringGridCalculs->rowCount(), 2);
    EXPECT_EQ(Cellule(f, 1, 3), kEtatEnAttente);
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-file-non-supprimee").empty());

    fs::remove(file);
    f.TimerScrutationTimer();
    EXPECT_FALSE(f.LabelErreurEtat->isVisible());
    Script().AjouterReponse(IDYES);   // a row still waits: leaving is confirmed
    f.close();
}

// A queue file whose calculation's files could not be looked at was taken as asking for a new
// run, and a withdrawal that could not read them deleted them: the queue file now waits, the red
// line saying which file and why, whole; the withdrawal is refused, its message naming them.
TEST_F(FenetreGestion, UnRegardQuiEchoueSeDitSansRienDecider_Lisible) {
    const std::string fini = Solveur() + "/calcB", attente = Solveur() + "/calcA";
    const std::string file = Solveur() + "/liste_calculs_0.txt";
    ASSERT_TRUE(EcrireFichierTest(fini + ".dat", "entree\n"));
    ASSERT_TRUE(EcrireFichierTest(fini + ".log", "4242\nTemps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 01.5 seconde(s)\n"));
    ASSERT_TRUE(EcrireFichierTest(attente + ".dat", "entree\n"));
    ASSERT_TRUE(EcrireFichierTest(file, fini + "\tN " + DepartDiffere() + "\n"));
    ASSERT_TRUE(EcrireFichierTest(Solveur() + "/liste_calculs_1.txt", attente + "\tN " + DepartDiffere() + "\n"));
    TFormGestionCalculs f(nullptr, false);
    DefinirPanneAppelsFichiers([log = fini + ".log"](const char* appel, const std::string& chemin) {
        return std::strcmp(appel, "stat") == 0 && chemin == log ? EIO : 0;
    });
    MontrerEtScruter(f);
    ASSERT_EQ(f.Gestionnaire().Lignes().size(), 1u);
    EXPECT_TRUE(f.LabelErreurEtat->isVisible());
    EXPECT_EQ(DepuisQ(f.LabelErreurEtat->text()),
              Texte("GC_FILE_CALCUL_ILLISIBLE", TexteDeChemin(file), TexteDeChemin(fini + ".log"), RaisonErreurSysteme(EIO)));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-etat-illisible").empty());

    DefinirPanneAppelsFichiers({});
    f.TimerScrutationTimer();
    EXPECT_FALSE(f.LabelErreurEtat->isVisible());
    ASSERT_EQ(f.Gestionnaire().Lignes().size(), 2u);
    EXPECT_EQ(f.Gestionnaire().Lignes()[1].Etat, kEtatOK);

    // The waiting one withdrawn while its folder cannot be listed.
    f.SelectionnerLigne(1);
    Script().AjouterReponse(IDYES);
    DefinirPanneAppelsFichiers([](const char* appel, const std::string&) { return std::strcmp(appel, "opendir") == 0 ? EIO : 0; });
    const size_t messages = Messages().size();
    f.ButtonRetirerClick();
    DefinirPanneAppelsFichiers({});
    ASSERT_EQ(Messages().size(), messages + 2);
    EXPECT_EQ(Messages().back().Texte, Texte("GC_RETRAIT_ILLISIBLE", TexteDeChemin(Solveur()), RaisonErreurSysteme(EIO)));
    EXPECT_EQ(f.Gestionnaire().Lignes()[0].Etat, kEtatEnAttente);
    EXPECT_TRUE(fs::exists(attente + ".dat"));
    Script().AjouterReponse(IDYES);   // a row still waits: leaving is confirmed
    f.close();
}

// A withdrawal whose launch's replaced project cannot go back (the project saved since) sets it
// apart beside the project, and the red line says where, whole.
TEST_F(FenetreGestion, LeProjetMisAPartEstDitDansLaLigneRouge_Lisible) {
    const std::string base = Solveur() + "/hall_tr";
    ASSERT_TRUE(EcrireFichierTest(base + ".dat", "nouvelle entree\n"));
    fs::create_directories(base + ".precedent");
    ASSERT_TRUE(EcrireFichierTest(base + ".precedent/hall_tr.dat", "ancienne entree\n"));
    ASSERT_TRUE(EcrireFichierTest(base + ".precedent/hall_tr.log", "4242\nTemps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 0.7 seconde(s)\n"));
    ASSERT_TRUE(EcrireFichierTest(Solveur() + "/hall.hvn", "projet enregistre depuis\n"));
    fs::create_directories(Solveur() + "/hall.precedent");
    ASSERT_TRUE(EcrireFichierTest(Solveur() + "/hall.precedent/hall.hvn", "projet d'avant le lancement\n"));
    const auto sha = [](const std::string& texte) {
        return QCryptographicHash::hash(QByteArray::fromStdString(texte), QCryptographicHash::Sha256).toHex().toStdString();
    };
    ASSERT_TRUE(EcrireFichierTest(Solveur() + "/hall.precedent/hall.hvn.lance",
                                  sha("projet lance\n") + "\nC\thall_tr\t" + sha("nouvelle entree\n") + "\n"));
    ASSERT_TRUE(EcrireFichierTest(Solveur() + "/liste_calculs_0.txt", base + "\tN " + DepartDiffere() + "\n"));
    TFormGestionCalculs f(nullptr, false);
    MontrerEtScruter(f);
    ASSERT_EQ(f.Gestionnaire().Lignes().size(), 1u);
    f.SelectionnerLigne(1);
    Script().AjouterReponse(IDYES);
    f.ButtonRetirerClick();
    f.Gestionnaire().AttendreOperations();
    f.TimerScrutationTimer();

    const std::string garde = Solveur() + "/hall_avant_lancement.hvn";
    EXPECT_EQ(LireFichierTest(garde), "projet d'avant le lancement\n");
    EXPECT_TRUE(f.LabelErreurEtat->isVisible());
    EXPECT_EQ(DepuisQ(f.LabelErreurEtat->text()),
              Texte("GC_PROJET_MIS_A_PART", std::string("hall_tr"), Texte("RAISON_GARDE_ENREGISTRE", std::string("hall.hvn")),
                    TexteDeChemin(garde)));
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-projet-mis-a-part").empty());
    f.close();
}

// Off a local disk, another program held the name that locks the calculations' folder on this
// computer: a withdrawal waited, its row's message naming the program, but the grid cut the
// message before the program's name. The row now shows it.
TEST_F(FenetreGestion, LeProgrammeQuiTientLeNomDuDossierSeLitDansLaGrille_Lisible) {
    const std::string calcul = Solveur() + "/bureau_tr";
    ASSERT_TRUE(EcrireFichierTest(calcul + ".dat", "entree\n"));
    ASSERT_TRUE(EcrireFichierTest(Solveur() + "/liste_calculs_0.txt", calcul + "\tN " + DepartDiffere() + "\n"));
    TFormGestionCalculs f(nullptr, false);
    MontrerEtScruter(f);
    ASSERT_EQ(f.Gestionnaire().Lignes().size(), 1u);

    DefinirPanneAppelsFichiers([](const char* appel, const std::string&) { return std::strcmp(appel, "statfs") == 0 ? EIO : 0; });
    CNomVerrouTenuEssai sommeil(Solveur());
    f.SelectionnerLigne(1);
    Script().AjouterReponse(IDYES);
    f.ButtonRetirerClick();
    f.Gestionnaire().AttendreOperations();
    f.TimerScrutationTimer();
    const std::string message = Cellule(f, 1, 4);
    const std::string programme = "sleep (processus " + std::to_string(sommeil.Pid()) + ")";
    EXPECT_NE(message.find(programme), std::string::npos) << message;
    const std::string montre = TexteMontre(*f.StringGridCalculs, 1, 4);
    EXPECT_NE(montre.find(programme), std::string::npos) << montre << " / " << f.StringGridCalculs->columnWidth(4);
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    EXPECT_EQ(CellulesCoupees(*f.StringGridCalculs), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-nom-verrou-tenu").empty());
    // The scan tried the withdrawal again on a thread of its own: the file calls' fault stays
    // until it ends.
    f.Gestionnaire().AttendreOperations();
    sommeil.Terminer();
    DefinirPanneAppelsFichiers({});
    f.close();
}

// An installation folder the user may not write stopped the manager with "Ce nom doit être un
// fichier ordinaire... Supprimez ce qui porte ce nom" though nothing bore that name. The message
// now names the folder, or the lock file the user may not change, with its permissions.
TEST_F(FenetreGestion, VerrouRefuseNommeLeDossierEtSesDroits) {
    const std::string verrou = CheminVerrouGestionnaire();
    fs::permissions(Solveur(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const std::string dossier = DepuisQ(VersQ(TexteVerrouRefuse(verrou, EACCES)));
    EXPECT_EQ(dossier, Texte("MSG_DOSSIER_GESTIONNAIRE_PROTEGE", Solveur(), TexteDroits(Solveur())));
    EXPECT_EQ(TexteDroits(Solveur()).rfind("0750, propri\xE9taire ", 0), 0u) << TexteDroits(Solveur());
    EXPECT_EQ(dossier.find("Supprimez"), std::string::npos);

    ASSERT_TRUE(EcrireFichierTest(verrou, ""));
    fs::permissions(verrou, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(TexteVerrouRefuse(verrou, EACCES), Texte("MSG_VERROU_GESTIONNAIRE_PROTEGE", verrou, TexteDroits(verrou)));
    EXPECT_EQ(TexteDroits(verrou).rfind("0444, ", 0), 0u) << TexteDroits(verrou);
    fs::permissions(Solveur(), fs::perms::owner_all);

    // Anything else at its name is named, to be removed.
    EXPECT_EQ(TexteVerrouRefuse(verrou, ELOOP), Texte("MSG_VERROU_GESTIONNAIRE", verrou));
}

// A scan that changed nothing wrote every cell again and laid the whole grid out: with a hundred
// thousand rows the manager held a core for minutes. Now it touches nothing.
TEST_F(FenetreGestion, ScrutationSansChangementNeTouchePasLaGrille) {
    PreparerCalculs();
    TFormGestionCalculs f(nullptr, false);
    MontrerEtScruter(f);
    std::vector<int> cellules;   // the rows of the cells written
    int colonnes = 0, lignes = 0;
    QObject::connect(f.StringGridCalculs->model(), &QAbstractItemModel::dataChanged,
                     [&cellules](const QModelIndex& debut) { cellules.push_back(debut.row()); });
    QObject::connect(f.StringGridCalculs->horizontalHeader(), &QHeaderView::sectionResized, [&colonnes] { ++colonnes; });
    QObject::connect(f.StringGridCalculs->verticalHeader(), &QHeaderView::sectionResized, [&lignes] { ++lignes; });
    f.TimerScrutationTimer();
    QCoreApplication::processEvents();
    EXPECT_EQ(cellules, std::vector<int>{});
    EXPECT_EQ(colonnes, 0);
    EXPECT_EQ(lignes, 0);

    // A row that changes is written, alone.
    f.Gestionnaire().Lignes()[2].Message = "autre";
    f.AfficherGrille();
    EXPECT_EQ(Cellule(f, 3, 4), "autre");
    EXPECT_FALSE(cellules.empty());
    for (int r : cellules) EXPECT_EQ(r, 3);

    // A row of short texts stays one line high beside the rows whose long path wraps.
    f.Gestionnaire().Lignes().push_back({"/c", "N", "0", "OK", ""});
    f.AfficherGrille();
    EXPECT_LT(f.StringGridCalculs->rowHeight(4), f.StringGridCalculs->rowHeight(1));
    EXPECT_LT(f.StringGridCalculs->rowHeight(4), 2 * f.StringGridCalculs->fontMetrics().height());
    Script().AjouterReponse(IDYES);
    f.close();
}

// A long queue's rows are given their heights a slice at a time, the events handled in between:
// a path or a message that wraps shows whole in every row once the queue is written, once the
// user narrows the window (the paths wrap anew), once a few rows change and once all of them
// change (the rows in view first).
TEST_F(FenetreGestion, LesTextesEnveloppesSeMontrentEntiersDansChaqueLigne_Lisible) {
    const std::string etude = Solveur() + "/etude acoustique du deuxieme etage du batiment nord/variante ";
    const std::string erreur = "Erreur : la source 12 se trouve hors du local, le calcul ne peut pas commencer sans elle";
    // More rows than one slice: in turn a long path, a long message, short texts only.
    std::vector<LigneCalcul> lignes(1500);
    for (size_t i = 0; i < lignes.size(); ++i) {
        const std::string numero = std::to_string(i);
        lignes[i] = {i % 3 == 0 ? etude + numero : "/c" + numero, "N", kDepartImmediat, kEtatOK, i % 3 == 1 ? erreur : ""};
    }
    TFormGestionCalculs f(nullptr, false);
    f.show();
    f.TimerScrutation->stop();   // the rows are the test's own: no scan reads them
    QTableWidget* grille = f.StringGridCalculs;
    const QAbstractItemView* vue = grille;
    // The queue comes in while the window is twice as wide as it opened.
    const QSize initiale = f.size();
    CHarnaisFenetre::RedimensionnerCommeLUtilisateur(f, QSize(2 * initiale.width(), initiale.height()));
    f.Gestionnaire().Lignes() = lignes;
    f.AfficherGrille();
    CHarnaisFenetre::LaisserAgir();
    EXPECT_EQ(CellulesCoupees(*grille), std::vector<std::string>{});
    // A row of short texts past the first slice stays one line high.
    ASSERT_EQ(grille->rowCount(), 1501);
    EXPECT_LT(grille->rowHeight(1497), 2 * grille->fontMetrics().height());

    // Brought back to its opening size by the user: the path column narrows, the paths wrap.
    CHarnaisFenetre::RedimensionnerCommeLUtilisateur(f, initiale);
    ASSERT_LT(grille->columnWidth(0), vue->sizeHintForColumn(0));
    EXPECT_EQ(CellulesCoupees(*grille), std::vector<std::string>{});

    // A few rows whose message grows are measured as they are written.
    for (const size_t i : {2, 1202, 1495}) f.Gestionnaire().Lignes()[i].Message = erreur;
    f.AfficherGrille();
    EXPECT_EQ(CellulesCoupees(*grille), std::vector<std::string>{});

    // The user at the queue's end, every message changes, the empty ones to a long one: the rows in
    // view are measured with the first slice, the others after.
    grille->scrollToBottom();
    const int premiere = grille->rowAt(0), derniere = grille->rowAt(grille->viewport()->height() - 1);
    ASSERT_GT(premiere, 1000);
    for (LigneCalcul& l : f.Gestionnaire().Lignes())
        l.Message = "Calcul interrompu : les resultats deja obtenus restent dans le dossier du calcul";
    f.AfficherGrille();
    EXPECT_EQ(CellulesCoupees(*grille, premiere, derniere), std::vector<std::string>{});
    CHarnaisFenetre::LaisserAgir();
    EXPECT_EQ(CellulesCoupees(*grille), std::vector<std::string>{});
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-lignes-enveloppees").empty());
    f.close();
}

// A consolidation held by a working folder it may not take up says why, where and what to do:
// each finished part's row grew to the whole reason (160 px on a 1366 x 768 screen), and a row and
// a third showed in the grid. The message now keeps to a few lines, the last one ending with an
// ellipsis; it shows whole in the cell's tooltip, and in the row's detail on a double click.
TEST_F(FenetreGestion, UneConsolidationBloqueeTientEnQuelquesLignes_Lisible) {
    const std::string reste = TexteDeChemin(Solveur() + "/etudes/hall.lancement.Xq3bZ9");
    const std::string raison = Texte("GC_CONSOLIDATION_BLOQUEE", Texte("MSG_RESTITUTION_NON_CONFORME", reste, reste));
    TFormGestionCalculs f(nullptr, false);
    f.show();
    f.TimerScrutation->stop();   // the rows are the test's own: no scan reads them
    auto& lignes = f.Gestionnaire().Lignes();
    for (int k = 1; k <= 8; ++k)
        lignes.push_back({Solveur() + "/etudes/hall_" + std::to_string(k), "O", kDepartImmediat, kEtatOK, raison});
    lignes.push_back({Solveur() + "/etudes/bureau", "N", kDepartImmediat, kEtatOK, kMessageCalculLance});
    f.AfficherGrille();
    CHarnaisFenetre::LaisserAgir();
    QTableWidget* grille = f.StringGridCalculs;
    auto centre = [grille](int r) { return grille->visualRect(grille->model()->index(r, 4)).center(); };

    int entieres = 0;
    for (int r = 1; r < grille->rowCount(); ++r)
        entieres += grille->viewport()->rect().contains(grille->visualRect(grille->model()->index(r, 4))) ? 1 : 0;
    EXPECT_GE(entieres, 3) << "rows " << grille->rowHeight(1) << " px high in a view of " << grille->viewport()->height();
    EXPECT_EQ(CellulesCoupees(*grille), std::vector<std::string>{});
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-consolidation-bloquee").empty());
    EXPECT_EQ(QTextDocumentFragment::fromHtml(CHarnaisFenetre::Bulle(*grille, centre(1))).toPlainText(), VersQ(raison))
        << "the message shows whole: the test cuts nothing";
    grille->scrollToBottom();
    EXPECT_EQ(CHarnaisFenetre::Bulle(*grille, centre(9)), QString()) << "a message shown whole has no tooltip";

    grille->scrollToTop();
    const QPoint point = centre(2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        QMouseEvent clic(type, point, grille->viewport()->mapToGlobal(point), Qt::LeftButton,
                         type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grille->viewport(), &clic);
    }
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().Texte,
              Texte("GC_DETAIL_LIGNE", TexteDeChemin(lignes[1].Chemin), kEtatOK) + "\n\n" + raison);
    EXPECT_EQ(Messages().back().Titre, Texte("GC_DETAIL_TITRE"));
    f.close();
}

// SIGTERM (a logout) while the manager scanned a long queue left it running for many seconds,
// until the scan and the grid were through. The signal now stops the scan where it is; the
// window closes as on a stop, and the state file holds the queue whole.
TEST_F(FenetreGestion, SignalDArretPendantUneScrutation) {
    const CConventionsFrancaisesEssai francais;   // the deferred start reads as a date
    std::vector<LigneCalcul> lignes(20000, LigneCalcul{"", "N", DepartDiffere(), kEtatEnAttente, ""});
    for (size_t i = 0; i < lignes.size(); ++i) lignes[i].Chemin = Solveur() + "/c" + std::to_string(i);
    ASSERT_TRUE(EcrireFichierTest(CheminEtatGestion(), TexteEtatGestion(lignes, "1")));
    const std::string file = Solveur() + "/liste_calculs_0.txt";
    ASSERT_TRUE(EcrireFichierTest(file, Solveur() + "/nouveau\tN\t0\n"));

    TFormGestionCalculs f(nullptr, false);
    const CSignauxArret arret([&f] { f.ArretDemande(); });
    ASSERT_TRUE(arret.Actif());
    f.show();
    ASSERT_EQ(f.Gestionnaire().Lignes().size(), lignes.size());
    // The signal comes in the middle of the scan's first look at the rows.
    int lectures = 0;
    f.Gestionnaire().DefinirHorloge([&lectures] {
        if (++lectures == 1) raise(SIGTERM);
        return QDateTime(QDate(2001, 1, 1), QTime(12, 0));
    });
    f.TimerScrutationTimer();
    EXPECT_EQ(lectures, 1) << "the scan went on after the signal";
    EXPECT_TRUE(fs::exists(file)) << "the queue file was taken after the signal";
    for (int i = 0; i < 100 && f.isVisible(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(Messages().empty() || Messages().back().Type != TypeMessage::Question) << "nobody is there to answer";

    std::vector<LigneCalcul> lues;
    std::string nombre;
    ASSERT_EQ(LireEtatGestion(CheminEtatGestion(), lues, nombre), 1);
    ASSERT_EQ(lues.size(), lignes.size());
    for (size_t i = 0; i < lues.size(); ++i) ASSERT_EQ(lues[i].Chemin, lignes[i].Chemin) << i;
    for (const auto& entree : fs::directory_iterator(Solveur()))
        EXPECT_NE(entree.path().extension(), ".tmp") << "a half-written file: " << entree.path();
}

// A calculation in a folder named with accents showed in the grid as "Dossier Ã©tÃ©": its path
// is the system's bytes, in the queue and state files as in the grid and in the questions.
TEST_F(FenetreGestion, CheminAccentueDansLaGrilleEtLesQuestions) {
    const std::string dossier = Solveur() + "/Dossier \xC3\xA9t\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC";   // "Dossier été/日本"
    fs::create_directories(dossier);
    const std::string calcul = dossier + "/bureau";
    ASSERT_TRUE(EcrireFichierTest(calcul + ".dat", "entree\n"));
    ASSERT_TRUE(EcrireFichierTest(Solveur() + "/liste_calculs_0.txt", calcul + "\tN " + DepartDiffere() + "\n"));
    TFormGestionCalculs f(nullptr, false);
    MontrerEtScruter(f);

    ASSERT_EQ(f.Gestionnaire().Lignes().size(), 1u);
    EXPECT_EQ(f.Gestionnaire().Lignes()[0].Chemin, calcul);
    EXPECT_EQ(f.StringGridCalculs->item(1, 0)->text(), QString::fromUtf8(calcul.c_str()));
    EXPECT_TRUE(f.StringGridCalculs->item(1, 0)->text().contains(QString::fromUtf8("Dossier \xC3\xA9t\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC")));
    EXPECT_NE(LireFichierTest(CheminEtatGestion()).find(calcul + "\r\n"), std::string::npos) << "the state holds the bytes";

    // Withdrawn: the question names the path as it was written.
    f.SelectionnerLigne(1);
    Script().AjouterReponse(IDNO);
    f.ButtonRetirerClick();
    ASSERT_FALSE(Messages().empty());
    EXPECT_TRUE(VersQ(Messages().back().Texte).contains(QString::fromUtf8(calcul.c_str()))) << Messages().back().Texte;
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "gestion-calculs-chemin-accentue").empty());
    Script().AjouterReponse(IDYES);
    f.close();
}

// A split calculation's parts ending one by one: each change of the grid measures the rows it
// wrote, not every row (the measures once grew as the square of the parts), and a column still
// follows its texts: it widens for a longer one and narrows back once the widest is gone.
TEST_F(FenetreGestion, LesLargeursSeMesurentSurLesLignesEcrites_Lisible) {
    TFormGestionCalculs f(nullptr, false);
    f.TimerScrutation->stop();
    f.show();
    constexpr int kParties = 64;
    auto& lignes = f.Gestionnaire().Lignes();
    for (int k = 1; k <= kParties; ++k)
        lignes.push_back({Solveur() + "/hall_" + std::to_string(k), "O", DepartDiffere(), kEtatEnAttente, ""});
    f.AfficherGrille();
    const long premieres = f.MesuresCellules();
    for (LigneCalcul& ligne : lignes) {
        ligne.Etat = kEtatEnCours;
        f.AfficherGrille();
        ligne.Etat = kEtatOK;
        ligne.Message = "Temps \xE9" "coul\xE9 : 0 heure(s) 0 minute(s) 01.5 seconde(s)";
        f.AfficherGrille();
    }
    // Per change: the four titles, and the path of the row written (its short texts measured once).
    EXPECT_LE(f.MesuresCellules() - premieres, 2 * kParties * 5 + 8);

    const int largeur = f.StringGridCalculs->columnWidth(2);
    lignes[10].Depart = "31/12/2099 23:00 et une date de d\xE9" "part bien plus longue";
    f.AfficherGrille();
    EXPECT_GT(f.StringGridCalculs->columnWidth(2), largeur);
    lignes[10].Depart = DepartDiffere();
    f.AfficherGrille();
    EXPECT_EQ(f.StringGridCalculs->columnWidth(2), largeur);
    lignes.resize(kParties + 1, {Solveur() + "/x", "N", "31/12/2099 23:00 puis un long texte encore", kEtatEnAttente, ""});
    f.AfficherGrille();
    EXPECT_GT(f.StringGridCalculs->columnWidth(2), largeur);
    lignes.pop_back();
    f.AfficherGrille();
    EXPECT_EQ(f.StringGridCalculs->columnWidth(2), largeur);
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
}
