// Numbers and dates are shown the French way whatever the system's locale: on a fresh system in
// the C locale, a legend gave "1,990" lx (1.99 to a French reader) and dates read "15 Dec 2026",
// in the program's windows as in Qt's file dialogs.
#include <QAbstractProxyModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeView>
#include <fstream>
#include <gtest/gtest.h>

#include "core/Services.h"
#include "platform/Nombres.h"
#include "support/ApplicationTest.h"
#include "support/ConventionsFrancaisesEssai.h"
#include "support/DossierTemporaire.h"
#include "support/HarnaisFenetre.h"

namespace {

// Qt's file dialog keeps its column widths in the user's settings and takes them up again, and a
// column keeps a width it already has: an earlier run, at another text size, would size this one's.
// For the length of a test, the settings are those of an empty folder.
class CReglagesQtVierges {
public:
    CReglagesQtVierges() { Placer(QString::fromStdString(m_Dossier.Texte())); }
    ~CReglagesQtVierges() { Placer(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)); }

private:
    static void Placer(const QString& dossier) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dossier);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dossier);
    }
    CDossierTemporaire m_Dossier{"reglages"};
};

TEST(ConventionsFrancaises, NombresEtDatesEnFrancaisDepuisLaLocaleC) {
    AssurerApplication();
    const CConventionsFrancaisesEssai francais;
    const QLocale locale;
    EXPECT_EQ(locale.language(), QLocale::French);
    ASSERT_EQ(locale.groupSeparator().size(), 1);
    EXPECT_TRUE(locale.groupSeparator().front().isSpace()) << int(locale.groupSeparator().front().unicode());
    EXPECT_EQ(locale.toString(1990).toStdString(), ("1" + locale.groupSeparator() + "990").toStdString());
    EXPECT_EQ(locale.toString(1.5).toStdString(), "1,5");
    EXPECT_EQ(locale.toString(QDate(2026, 12, 15), QLocale::ShortFormat).toStdString(), "15/12/2026");

    // The numbers of tables and legends, and the reals typed: the decimal comma, a "." still taken.
    EXPECT_EQ(SeparateurDecimal(), ',');
    EXPECT_EQ(FormatFloat("#,##0", 1990), "1 990");
    EXPECT_EQ(FloatToStrF(1234.5, ffFixed, 15, 1), "1234,5");
    for (const char* saisi : {"1,5", "1.5"}) {
        SCOPED_TRACE(saisi);
        EXPECT_DOUBLE_EQ(StrToFloat(saisi), 1.5);
    }
}

// The file list of the program's file dialog: Qt's model writes its dates with the system's locale,
// which the default locale does not reach, and names its own kinds in English.
TEST(ConventionsFrancaises, DatesEtTaillesDuDialogueDeFichierEnFrancais) {
    AssurerApplication();
    const CConventionsFrancaisesEssai francais;
    CDossierTemporaire dossier("dialogue");
    const QString chemin = QString::fromStdString(dossier / "projet.hvn");
    std::ofstream(chemin.toStdString()) << std::string(2000, 'x');
    {
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
        const QDateTime modifie(QDate(2026, 12, 15), QTime(10, 30));
        ASSERT_TRUE(fichier.setFileTime(modifie, QFileDevice::FileModificationTime));
    }

    QFileDialog dialogue(nullptr, {}, QString::fromStdString(dossier.Texte()));
    PreparerDialogueFichier(dialogue);
    EXPECT_TRUE(dialogue.testOption(QFileDialog::DontUseNativeDialog));
    const QAbstractProxyModel* liste = dialogue.proxyModel();
    ASSERT_NE(liste, nullptr);
    const auto* vue = dialogue.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(vue, nullptr);
    EXPECT_EQ(vue->model(), liste);
    const auto* fichiers = qobject_cast<const QFileSystemModel*>(liste->sourceModel());
    ASSERT_NE(fichiers, nullptr);

    const QModelIndex date = liste->mapFromSource(fichiers->index(chemin, 3));
    EXPECT_EQ(date.data().toString().toStdString(), "15/12/2026 10:30");
    // Its column shows it whole.
    EXPECT_GT(vue->header()->sectionSize(3), vue->fontMetrics().horizontalAdvance(date.data().toString()));
    const QModelIndex taille = liste->mapFromSource(fichiers->index(chemin, 1));
    EXPECT_EQ(taille.data().toString().toStdString(), "1,95 Kio");
    // The name comes from Qt's model as it is.
    EXPECT_EQ(liste->mapFromSource(fichiers->index(chemin, 0)).data().toString().toStdString(), "projet.hvn");

    // A folder's kind read "Folder", a text Qt's French catalogue lacks.
    const QString sousDossier = QString::fromStdString(dossier / "plans");
    ASSERT_TRUE(QDir().mkdir(sousDossier));
    EXPECT_EQ(liste->mapFromSource(fichiers->index(sousDossier, 2)).data().toString().toStdString(), "Dossier");
    EXPECT_EQ(liste->mapFromSource(fichiers->index(QStringLiteral("/"), 2)).data().toString().toStdString(), "Disque");
}

// The file dialog at its default size shows every title, kind, date and place whole: Qt sized its
// columns and its side bar for English words ("doc…rut", "Dernière modificat", "Ordi…").
TEST(ConventionsFrancaises, DialogueDeFichier_Lisible) {
    AssurerApplication();
    ChargerTraductionsQt();
    const CConventionsFrancaisesEssai francais;
    const CReglagesQtVierges reglages;
    CDossierTemporaire dossier("dialogue");
    for (const char* nom : {"projet.hvn", "notes.txt", "rapport.rtf"}) std::ofstream(dossier / nom) << "x";
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(dossier / "plans")));

    QFileDialog dialogue(nullptr, QStringLiteral("Ouvrir"), QString::fromStdString(dossier.Texte()));
    auto* fichiers = dialogue.findChild<QFileSystemModel*>();
    ASSERT_NE(fichiers, nullptr);
    // The folder is read by Qt's own thread: its end is signalled once the dialog is prepared.
    QSignalSpy lu(fichiers, &QFileSystemModel::directoryLoaded);
    PreparerDialogueFichier(dialogue);
    dialogue.show();
    ASSERT_TRUE(lu.count() > 0 || lu.wait(5000));
    QCoreApplication::processEvents();

    const auto* vue = dialogue.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(vue, nullptr);
    ASSERT_EQ(vue->model()->rowCount(vue->rootIndex()), 4);
    const QAbstractItemView* liste = vue;
    const QHeaderView* entete = vue->header();
    for (int c = 0; c < entete->count(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(entete->sectionSize(c), liste->sizeHintForColumn(c));
        EXPECT_GE(entete->sectionSize(c), entete->sectionSizeHint(c));
    }
    // Every column in view. The dialog grows no wider than its screen, so the screen must leave it
    // room: a dialog at the screen's edge would tell nothing.
    EXPECT_LT(dialogue.width(), dialogue.screen()->availableGeometry().width()) << "no room to check";
    EXPECT_LE(entete->length(), vue->viewport()->width());
    const auto* places = dialogue.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    ASSERT_NE(places, nullptr);
    EXPECT_GE(places->viewport()->width(), places->sizeHintForColumn(0));
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(dialogue), Noms{});
}

}  // namespace
