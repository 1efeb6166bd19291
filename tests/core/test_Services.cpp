#include "core/Services.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/TexteQt.h"
#include "support/ApplicationTest.h"
#include "support/DossierTemporaire.h"
#include "support/NomsDeChemins.h"
#include "support/ServicesTest.h"

namespace {

using testing::HasSubstr;

// Scripted services whose failures are gathered for the test to read.
struct CScriptObserve {
    std::vector<std::string> Echecs;
    CServicesScriptes Script{[this](const std::string& message) { Echecs.push_back(message); }};
};

TEST(ServicesScriptes, EnregistrentEtRepondentSelonLeScript) {
    auto scriptes = std::make_unique<CServicesScriptes>();
    CServicesScriptes* script = scriptes.get();
    auto precedents = InstallerServices(std::move(scriptes));
    EXPECT_EQ(&Services(), script);

    script->AjouterReponse(IDNO);
    script->AjouterReponse(IDCANCEL);
    script->AjouterFichier("/tmp/a.txt");
    script->AjouterFichier(std::nullopt);
    script->AjouterCouleur(0x00FF00);
    EXPECT_EQ(Services().Message("Supprimer ?", "Confirmation", TypeMessage::Question, MB_YESNO), IDNO);
    // A plain message takes no answer from the script.
    EXPECT_EQ(Services().Message("Fini"), IDOK);
    EXPECT_EQ(Services().Message("Encore ?", "", TypeMessage::Question, MB_YESNOCANCEL), IDCANCEL);
    const SOptionsFichier options{"Texte|*.txt", "Ouvrir", "/tmp", "a.txt", "txt"};
    EXPECT_EQ(Services().OuvrirFichier(options), "/tmp/a.txt");
    EXPECT_EQ(Services().EnregistrerFichier({}), std::nullopt);
    EXPECT_EQ(Services().ChoisirCouleur(0xFF), 0x00FF00);

    ASSERT_EQ(script->Messages().size(), 3u);
    EXPECT_EQ(script->Messages()[0].Texte, "Supprimer ?");
    EXPECT_EQ(script->Messages()[0].Titre, "Confirmation");
    EXPECT_EQ(script->Messages()[0].Type, TypeMessage::Question);
    EXPECT_EQ(script->Messages()[0].Boutons, MB_YESNO);
    EXPECT_EQ(script->Messages()[1].Type, TypeMessage::Simple);
    EXPECT_EQ(script->Messages()[1].Boutons, MB_OK);
    ASSERT_EQ(script->DemandesFichier().size(), 2u);
    EXPECT_FALSE(script->DemandesFichier()[0].Enregistrer);
    EXPECT_EQ(script->DemandesFichier()[0].Options, options);
    EXPECT_TRUE(script->DemandesFichier()[1].Enregistrer);

    EXPECT_EQ(InstallerServices(std::move(precedents)).get(), script);
}

// Before, an empty script answered Yes: a test that forgot a destructive question passed. Every
// question the script does not answer now fails, naming it, and is answered as if cancelled.
TEST(ServicesScriptes, QuestionNonScripteeEchoueEtAnnule) {
    AssurerApplication();
    QDialog dialogue;
    dialogue.setObjectName("TFormExport");
    QPrinter imprimante;
    struct Cas {
        const char* nom;
        std::function<void(CServicesScriptes&)> demande;
        const char* echec;
    };
    const Cas cas[] = {
        {"oui/non",
         [](CServicesScriptes& s) {
             EXPECT_EQ(s.Message("Supprimer le calcul ?", "", TypeMessage::Question, MB_YESNO), IDNO);
         },
         "Unscripted question: \"Supprimer le calcul ?\""},
        {"oui/non/annuler",
         [](CServicesScriptes& s) {
             EXPECT_EQ(s.Message("Enregistrer ?", "", TypeMessage::Question, MB_YESNOCANCEL), IDCANCEL);
         },
         "\"Enregistrer ?\""},
        {"ok/annuler",
         [](CServicesScriptes& s) {
             EXPECT_EQ(s.Message("\xC9" "craser ?", "", TypeMessage::Avertissement, MB_OKCANCEL), IDCANCEL);
         },
         "\"\xC3\x89" "craser ?\""},
        {"ouverture",
         [](CServicesScriptes& s) {
             EXPECT_EQ(s.OuvrirFichier({.Filtre = "Projets|*.hvn", .Titre = "Ouvrir un projet"}), std::nullopt);
         },
         "Unscripted open dialog: \"Ouvrir un projet\", filter \"Projets|*.hvn\""},
        {"enregistrement",
         [](CServicesScriptes& s) { EXPECT_EQ(s.EnregistrerFichier({.Titre = "Exporter"}), std::nullopt); },
         "Unscripted save dialog: \"Exporter\""},
        {"couleur", [](CServicesScriptes& s) { EXPECT_EQ(s.ChoisirCouleur(255), std::nullopt); },
         "colour choice from 255"},
        {"impression", [&](CServicesScriptes& s) { EXPECT_FALSE(s.ConfigurerImpression(imprimante)); },
         "print set-up"},
        {"modal", [&](CServicesScriptes& s) { EXPECT_EQ(s.MontrerModal(dialogue), QDialog::Rejected); },
         "Unscripted modal show of QDialog \"TFormExport\""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CScriptObserve observe;
        c.demande(observe.Script);
        ASSERT_EQ(observe.Echecs.size(), 1u);
        EXPECT_THAT(observe.Echecs[0], HasSubstr(c.echec));
    }
}

TEST(ServicesScriptes, ReponseHorsDesBoutonsEchoue) {
    CScriptObserve observe;
    observe.Script.AjouterReponse(IDOK);
    EXPECT_EQ(observe.Script.Message("Quitter ?", "", TypeMessage::Question, MB_YESNO), IDNO);
    ASSERT_EQ(observe.Echecs.size(), 1u);
    EXPECT_THAT(observe.Echecs[0], HasSubstr("answer 1 is not a button of the question \"Quitter ?\""));
}

// Buttons named by what they do are recorded for the test to check; more names than the box has
// buttons is the caller's mistake.
TEST(ServicesScriptes, NomsDesBoutonsEnregistres) {
    CScriptObserve observe;
    observe.Script.AjouterReponse(IDNO);
    observe.Script.AjouterReponse(IDOK);
    EXPECT_EQ(observe.Script.Message("Relancer ?", "", TypeMessage::Question, MB_YESNOCANCEL, {"Relancer", "Rendre"}), IDNO);
    EXPECT_EQ(observe.Script.Messages().back().Libelles, (std::vector<std::string>{"Relancer", "Rendre"}));
    EXPECT_TRUE(observe.Echecs.empty());
    EXPECT_EQ(observe.Script.Message("Rendre ?", "", TypeMessage::Question, MB_OKCANCEL, {"Rendre", "Plus tard", "Trop"}),
              IDOK);
    ASSERT_EQ(observe.Echecs.size(), 1u);
    EXPECT_THAT(observe.Echecs[0], HasSubstr("3 button names for a box of fewer buttons"));
}

TEST(ServicesScriptes, ScriptRestantEchoueUneFois) {
    CScriptObserve observe;
    observe.Script.AjouterReponse(IDYES);
    observe.Script.AjouterReponse(IDNO);
    observe.Script.AjouterFichier("/tmp/b.pdf");
    observe.Script.AjouterModal([](QDialog&) { return 1; });
    observe.Script.VerifierScriptEpuise();
    ASSERT_EQ(observe.Echecs.size(), 1u);
    EXPECT_THAT(observe.Echecs[0], HasSubstr("2 message answer(s), 1 file dialog answer(s), 1 modal step(s)"));
    EXPECT_THAT(observe.Echecs[0], HasSubstr("next message answer 6; next file \"/tmp/b.pdf\""));
    observe.Script.VerifierScriptEpuise();
    EXPECT_EQ(observe.Echecs.size(), 1u);
}

TEST(ServicesScriptes, SansFonctionEchecLeveUneException) {
    CServicesScriptes script;
    EXPECT_THROW(script.Message("Continuer ?", "", TypeMessage::Question, MB_OKCANCEL), std::logic_error);
}

// The test helper turns both failures into failures of the test that owns it.
TEST(ServicesScriptesTest, QuestionOublieeOuReponseInutiliseeFontEchouerLeTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            CServicesScriptesTest services;
            Services().Message("Supprimer les r\xE9sultats ?", "", TypeMessage::Question, MB_YESNO);
        },
        "Unscripted question: \"Supprimer les r\xC3\xA9sultats ?\"");
    EXPECT_NONFATAL_FAILURE(
        {
            CServicesScriptesTest services;
            services.Script().AjouterReponse(IDYES);
        },
        "Script left over, no question took it: 1 message answer(s)");
}

// A window command as the program has them: a nested dialog asks for a name, then a save
// dialog for the file, which gets the name. Both go through the services.
class TFormNom : public QDialog {
public:
    TFormNom() {
        setObjectName("TFormNom");
        EditNom = new QLineEdit(this);
    }
    QLineEdit* EditNom;
};

int ExporterNom(const std::string& dossier) {
    TFormNom form;
    if (Services().MontrerModal(form) != QDialog::Accepted) return 0;
    const std::optional<std::string> chemin =
        Services().EnregistrerFichier({"Texte|*.txt", "Exporter le nom", dossier, "nom.txt", "txt"});
    if (!chemin) return 0;
    return EcrireFichierTest(*chemin, DepuisQ(form.EditNom->text())) ? 1 : -1;
}

TEST(ServicesScriptesTest, MontrerModalEtEnregistrerPilotesParLeScript) {
    AssurerApplication();
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const std::string chemin = DepuisQ(dossier.filePath("export.txt"));
    {
        CServicesScriptesTest services;
        // The step plays the user: it types in the dialog and closes it with OK, never calling exec.
        services.Script().AjouterModal([](QDialog& d) {
            auto& form = dynamic_cast<TFormNom&>(d);
            form.EditNom->setText("Atelier B");
            form.accept();
            return form.result();
        });
        services.Script().AjouterFichier(chemin);
        EXPECT_EQ(ExporterNom(DepuisQ(dossier.path())), 1);
        ASSERT_EQ(services.Script().DemandesFichier().size(), 1u);
        EXPECT_TRUE(services.Script().DemandesFichier()[0].Enregistrer);
        EXPECT_EQ(services.Script().DemandesFichier()[0].Options.Titre, "Exporter le nom");
    }
    std::ifstream lu(chemin);
    std::stringstream contenu;
    contenu << lu.rdbuf();
    EXPECT_EQ(contenu.str(), "Atelier B");

    // Cancelled in the nested dialog: no save dialog is asked (the strict script would say so).
    CServicesScriptesTest services;
    services.Script().AjouterModal([](QDialog& d) {
        d.reject();
        return d.result();
    });
    EXPECT_EQ(ExporterNom(DepuisQ(dossier.path())), 0);
}

TEST(ServicesScriptesTest, ImpressionScripteeEcritUnPdf) {
    AssurerApplication();
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const std::string chemin = DepuisQ(dossier.filePath("rapport.pdf"));
    CServicesScriptesTest services;
    services.Script().AjouterImpression(chemin);
    services.Script().AjouterImpression(std::nullopt);

    QPrinter imprimante;
    ASSERT_TRUE(Services().ConfigurerImpression(imprimante));
    EXPECT_EQ(imprimante.outputFormat(), QPrinter::PdfFormat);
    {
        QPainter peintre(&imprimante);
        peintre.drawText(100, 100, "Niveaux");
    }
    std::ifstream pdf(chemin, std::ios::binary);
    std::string debut(5, '\0');
    pdf.read(debut.data(), 5);
    EXPECT_EQ(debut, "%PDF-");

    QPrinter annulee;
    EXPECT_FALSE(Services().ConfigurerImpression(annulee));
}

TEST(FiltreQt, FormeDuSystemeEtFormeQt) {
    struct Cas {
        const char* nom;
        const char* filtre;
        const char* qt;
    };
    const Cas cas[] = {
        {"une paire", "Projets|*.hvn", "Projets (*.hvn)"},
        {"plusieurs motifs et paires", "Images|*.png;*.bmp|Tous|*.*", "Images (*.png *.bmp);;Tous (*.*)"},
        {"deja au format Qt", "Textes (*.txt);;Tous (*)", "Textes (*.txt);;Tous (*)"},
        {"libelle sans motif ignore", "Projets|*.hvn|Seul", "Projets (*.hvn)"},
        {"motif deja dans le libelle", "Projet Halvane (*.hvn)|*.hvn", "Projet Halvane (*.hvn)"},
        {"motifs deja dans le libelle", "Images (*.png;*.bmp)|*.png;*.bmp", "Images (*.png *.bmp)"},
        {"vide", "", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(FiltreQt(c.filtre), c.qt);
    }
}

// A busy cursor set for a long task is taken down before the program's box shows, so the user
// does not answer under an hourglass. The box is answered from a timer: nothing waits.
TEST(ServicesFenetres, MessageRendLeCurseurAvantDeSAfficher) {
    AssurerApplication();
    auto precedents = InstallerServices(nullptr);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool curseurPendant = true;
    // Polled rather than fired once, so a box that is not yet visible on the first tick is still
    // answered instead of leaving the test waiting.
    QTimer repondeur;
    QObject::connect(&repondeur, &QTimer::timeout, [&curseurPendant] {
        for (QWidget* fenetre : QApplication::topLevelWidgets())
            if (auto* boite = qobject_cast<QMessageBox*>(fenetre); boite && boite->isVisible()) {
                curseurPendant = QApplication::overrideCursor() != nullptr;
                boite->button(QMessageBox::No)->click();
            }
    });
    repondeur.start(10);
    EXPECT_EQ(Services().Message("Arr\xEAter le calcul ?", "", TypeMessage::Question, MB_YESNO), IDNO);
    EXPECT_FALSE(curseurPendant);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    InstallerServices(std::move(precedents));
}

// Answers the program's file dialogs as a user would, from a timer: notes the folder a dialog
// opened in and the name it proposed, then types the name in the dialog's field and presses its
// button, again until it closes. A dialog that does not close, or a box saying the file is not
// there, is cancelled, so a fault fails the test instead of leaving it waiting.
class CRepondeurDialogues {
public:
    CRepondeurDialogues() {
        QObject::connect(&m_Minuterie, &QTimer::timeout, [this] { Repondre(); });
        m_Minuterie.start(10);
    }
    // The next dialog gets this text typed in its name field.
    void Taper(const QString& texte) {
        m_ATaper = texte;
        m_Vu = nullptr;
    }
    std::string DossierMontre, NomPropose;

private:
    void Repondre() {
        for (QWidget* fenetre : QApplication::topLevelWidgets()) {
            if (auto* boite = qobject_cast<QMessageBox*>(fenetre); boite && boite->isVisible()) {
                boite->reject();
            } else if (auto* dialogue = qobject_cast<QFileDialog*>(fenetre); dialogue && dialogue->isVisible()) {
                if (dialogue != m_Vu) {
                    m_Vu = dialogue;
                    m_Essais = 0;
                    DossierMontre = CheminDepuisQ(dialogue->directory().absolutePath());
                    const QStringList choisis = dialogue->selectedFiles();
                    NomPropose = choisis.isEmpty() ? std::string() : CheminDepuisQ(QFileInfo(choisis.front()).fileName());
                }
                if (++m_Essais > 100) {
                    dialogue->reject();
                    continue;
                }
                // Typed in the name's field: selectFile leaves a field that has the focus as it
                // is, and a file picked in the list would go before the name typed.
                for (auto* vue : dialogue->findChildren<QAbstractItemView*>())
                    if (vue->selectionModel() && vue->objectName() != QStringLiteral("sidebar"))
                        vue->selectionModel()->clearSelection();
                // With the focus, as when typed: the dialog then leaves the field as it is when it
                // picks a matching file in its list.
                if (auto* nom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                    QApplication::setActiveWindow(dialogue);
                    nom->setFocus();
                    nom->setText(m_ATaper);
                }
                // Queued: a box the dialog opens from accept must leave this handler free to
                // answer it.
                QMetaObject::invokeMethod(dialogue, "accept", Qt::QueuedConnection);
            }
        }
    }

    QTimer m_Minuterie;
    QString m_ATaper;
    const QFileDialog* m_Vu = nullptr;
    int m_Essais = 0;
};

// The program's own file dialog: it opens in the folder it is given, whatever its name holds,
// and gives back the chosen file's path as the system's bytes. The dialog used to take and give
// paths as code page 1252 text: a project in "Dossier été" could not be opened from it.
TEST(ServicesFenetres, DialoguesDeFichierGardentLesCheminsTelsQuels) {
    AssurerApplication();
    auto precedents = InstallerServices(nullptr);
    const CDossierTemporaire racine;
    for (const SNomDeChemin& c : NomsDeChemins()) {
        SCOPED_TRACE(c.Cas);
        const std::string dossier = racine / c.Dossier;
        const std::string projet = dossier + "/" + c.Fichier;
        ASSERT_TRUE(std::filesystem::create_directory(dossier));
        std::ofstream(projet) << "projet\n";
        CRepondeurDialogues repondeur;

        repondeur.Taper(CheminVersQ(c.Fichier));
        EXPECT_EQ(Services().OuvrirFichier({.Filtre = "Projet|*.hvn", .Dossier = dossier}), projet);
        EXPECT_EQ(repondeur.DossierMontre, dossier);

        repondeur.Taper(QStringLiteral("copie"));
        SOptionsFichier enregistrer{.Filtre = "Projet|*.hvn", .Extension = "hvn"};
        ProposerChemin(enregistrer, projet);
        EXPECT_EQ(enregistrer.Dossier, dossier);
        EXPECT_EQ(Services().EnregistrerFichier(enregistrer), dossier + "/copie.hvn")
            << "a name typed lands in the project's folder";
        EXPECT_EQ(repondeur.DossierMontre, dossier);
        EXPECT_EQ(repondeur.NomPropose, c.Fichier);

        repondeur.Taper(CheminVersQ(c.Fichier));
        EXPECT_EQ(Services().OuvrirFichiers({.Dossier = dossier}), std::vector<std::string>{projet});
    }
    InstallerServices(std::move(precedents));
}

// A name typed with ".." after a link to another folder names what the system opens: the file
// in the parent of the link's target, as the command line and save-as read it. The dialog
// cleaned the text by hand and gave the project beside the link.
TEST(ServicesFenetres, UnNomTapeSeLitCommeLeSystemeLeLit) {
    namespace fs = std::filesystem;
    AssurerApplication();
    auto precedents = InstallerServices(nullptr);
    const CDossierTemporaire temporaire;
    const std::string racine = fs::canonical(temporaire.Chemin()).string();
    const std::string travail = racine + "/travail", autre = racine + "/autre";
    fs::create_directories(travail + "/dossier");
    fs::create_directories(autre + "/sous");
    std::ofstream(travail + "/bureau.hvn") << "ici\n";
    std::ofstream(autre + "/bureau.hvn") << "la-bas\n";
    fs::create_directory_symlink(autre + "/sous", travail + "/x");

    struct Cas { const char* nom; bool enregistrer; QString tape; std::string attendu; };
    const Cas cas[] = {
        {"ouvrir, lien suivi de ..", false, QStringLiteral("x/../bureau.hvn"), autre + "/bureau.hvn"},
        {"ouvrir, chemin absolu", false, CheminVersQ(travail + "/x/../bureau.hvn"), autre + "/bureau.hvn"},
        {"ouvrir, nom simple", false, QStringLiteral("bureau.hvn"), travail + "/bureau.hvn"},
        {"enregistrer, lien suivi de .., extension ajoutee", true, QStringLiteral("x/../bureau"), autre + "/bureau.hvn"},
        {"enregistrer, nouveau nom derriere le lien", true, QStringLiteral("x/../copie"), autre + "/copie.hvn"},
        {"enregistrer, double barre", true, QStringLiteral("dossier//copie.hvn"), travail + "/dossier/copie.hvn"},
    };
    CRepondeurDialogues repondeur;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        repondeur.Taper(c.tape);
        const SOptionsFichier options{.Filtre = "Projet|*.hvn", .Dossier = travail, .Extension = "hvn",
                                      .DemanderEcrasement = false};
        const std::optional<std::string> chemin =
            c.enregistrer ? Services().EnregistrerFichier(options) : Services().OuvrirFichier(options);
        EXPECT_EQ(chemin, c.attendu);
    }
    InstallerServices(std::move(precedents));
}

// Without a QApplication no window can be shown: the text goes to stderr and the default button
// answers, instead of a crash or a wait.
TEST(ServicesFenetres, SansApplicationEcriventSurErreurStandard) {
    if (QCoreApplication::instance()) GTEST_SKIP() << "an application object exists";
    auto precedents = InstallerServices(nullptr);
    testing::internal::CaptureStderr();
    const int reponse = Services().Message("Fichier \xE9" "crit", "Halvane", TypeMessage::Information, MB_YESNO);
    const std::string sortie = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reponse, IDYES);
    EXPECT_EQ(sortie, "Halvane : Fichier \xC3\xA9" "crit\n");
    InstallerServices(std::move(precedents));
}

}  // namespace
