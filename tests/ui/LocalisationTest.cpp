// The site location dialog on the test host and its city list: the lines the list reads or
// skips, the coordinates of a picked city, the checks of OK in their order, and the fields shown
// for a project with or without a location.
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "model/eclairage/CLocalisation.h"
#include "model/projet/CProjet.h"
#include "platform/Cp1252.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/DossierTemporaire.h"
#include "support/ProjetEssai.h"
#include "ui/eclairage/ListeVilles.h"
#include "ui/eclairage/TDefinitionLocalisation.h"

namespace {

// Each case pairs a raw line with the verdict expected from LireLigneVille. The limits themselves
// are accepted (latitude -90, longitude 180), while -180.5, 1000, nan and inf are refused, as is a
// word left over after the longitude.
TEST(LocalisationListeVilles, LignesLuesOuSautees) {
    struct Cas {
        const char* nom;
        std::string ligne;
        // When this is false, the four expected values below are fillers that are not compared.
        bool lue;
        std::string ville, code;
        double latitude, longitude;
    };
    // At 100 characters this is longer than the 79 the reader keeps, so the case that uses it for
    // both name and code expects two strings of 79 characters and a line that is still accepted.
    const std::string long100(100, 'a');
    const Cas cas[] = {
        {"Lyon", "Lyon\t69 45.76 4.84", true, "Lyon", "69", 45.76, 4.84},
        {"nom avec blancs", "Saint-Pierre des Corps\t37 47.39 0.72", true, "Saint-Pierre des Corps", "37", 47.39, 0.72},
        {"deux tabulations", "Lyon\t\t69 45.76 4.84", true, "Lyon", "69", 45.76, 4.84},
        {"fin de ligne CRLF, ouest et sud", "Lima\tPE -12.05 -77.04\r", true, "Lima", "PE", -12.05, -77.04},
        {"nom et code coupes", long100 + "\t" + long100 + " 1 2", true, long100.substr(0, 79), long100.substr(0, 79), 1, 2},
        {"sans tabulation", "Lyon 69 45.76 4.84", false, "", "", 0, 0},
        {"sans nom", "\t69 45.76 4.84", false, "", "", 0, 0},
        {"sans longitude", "Lyon\t69 45.76", false, "", "", 0, 0},
        {"latitude non numerique", "Lyon\t69 nord 4.84", false, "", "", 0, 0},
        {"nombre suivi de lettres", "Lyon\t69 45.76x 4.84", false, "", "", 0, 0},
        {"mot de trop", "Lyon\t69 45.76 4.84 5", false, "", "", 0, 0},
        {"ligne vide", "", false, "", "", 0, 0},
        {"aux limites", "Pole\tAQ -90 180", true, "Pole", "AQ", -90, 180},
        {"latitude nan", "Lyon\t69 nan 4.84", false, "", "", 0, 0},
        {"longitude inf", "Lyon\t69 45.76 -inf", false, "", "", 0, 0},
        {"latitude 1e300", "Lyon\t69 1e300 4.84", false, "", "", 0, 0},
        {"latitude 1000", "Lyon\t69 1000 4.84", false, "", "", 0, 0},
        {"longitude passe -180", "Lyon\t69 45.76 -180.5", false, "", "", 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SVille ville;
        // A wrong verdict ends the whole test here, before the fields of a city that may not have
        // been filled are compared.
        ASSERT_EQ(LireLigneVille(c.ligne, ville), c.lue);
        if (!c.lue) continue;
        EXPECT_EQ(ville.Nom, c.ville);
        EXPECT_EQ(ville.Code, c.code);
        EXPECT_DOUBLE_EQ(ville.Latitude, c.latitude);
        EXPECT_DOUBLE_EQ(ville.Longitude, c.longitude);
    }
    EXPECT_EQ(LibelleVille({"Lyon", "69", 45.76, 4.84}), "Lyon (69)");
}

// One vector serves all four reads, so the test also shows that a read replaces what the vector
// held instead of adding to it.
TEST(LocalisationListeVilles, FichierBorneA36000Villes) {
    CDossierTemporaire dossier("villes");
    const std::string chemin = dossier / "Villes.txt";
    {
        // The enclosing block destroys the stream, and so flushes it, before LireVilles opens the
        // same file.
        std::ofstream f(chemin, std::ios::binary);
        f << "ligne sans tabulation\n";
        // 36005 valid lines follow one malformed line. The last city kept is V35999, the 36000th
        // valid one, so the skipped line takes no place in the count.
        for (int i = 0; i < 36005; ++i) f << "V" << i << "\t" << i << " 1.5 -2.5\n";
    }
    std::vector<SVille> villes;
    ASSERT_TRUE(LireVilles(chemin, villes));
    // The size has to be asserted first: front() and back() are undefined on an empty vector.
    ASSERT_EQ(villes.size(), kVillesMax);
    EXPECT_EQ(villes.front().Nom, "V0");
    EXPECT_EQ(villes.back().Nom, "V35999");
    // The vector still holds 36000 cities at this point, so finding it empty afterwards shows that
    // a failed read clears it.
    EXPECT_FALSE(LireVilles(dossier / "absent.txt", villes));
    EXPECT_TRUE(villes.empty());

    // Lines out of the earth's bounds are skipped like other malformed lines.
    ASSERT_TRUE(LireVilles(std::string(HALVANE_FIXTURES) + "/fuzz/villes/hors_bornes.txt", villes));
    ASSERT_EQ(villes.size(), 1u);
    EXPECT_EQ(villes.front().Nom, "Paris");

    // The shipped list reads whole.
    ASSERT_TRUE(LireVilles(std::string(HALVANE_SOURCES) + "/data/Villes.txt", villes));
    // The lines are counted without the parser, so a blank or malformed line added to the shipped
    // list makes the two numbers differ. The floor of 30 below catches a list cut short, which the
    // equality alone would accept.
    std::ifstream livre(std::string(HALVANE_SOURCES) + "/data/Villes.txt");
    size_t lignes = 0;
    for (std::string l; std::getline(livre, l);) ++lignes;
    EXPECT_EQ(villes.size(), lignes);
    EXPECT_GE(villes.size(), 30u);
}

// The constructor writes a small city list into the harness folder before a test builds its
// dialog, then opens a lighting project of the natural type that has no location yet.
class LocalisationDialogueTest : public DialogueSurHoteTest {
protected:
    LocalisationDialogueTest() {
        // Three of the four lines are well formed, giving Paris, Lyon and Saint-Pierre des Corps
        // the indexes 0, 1 and 2. The temporary stream closes at the end of this statement, so the
        // file is complete when a dialog reads it.
        std::ofstream(m_Harnais.Racine() + "/data/Villes.txt", std::ios::binary)
            << "Paris\t75 48.86 2.35\nLyon\t69 45.76 4.84\nmal formee\n"
            << Utf8VersCp1252("Saint-Pierre des Corps\t\t37 47.39 0.72\n");
        Ouvrir(ProjetEssai(DOMAINE_ECLAIRAGE).Eclairage(ECLAIRAGE_NATUREL));
        // The result is dropped on purpose: the tests compare the whole list of messages, and one
        // left from opening the project would upset them.
        Montres();
    }
    // Every field valid: partly cloudy, 12 h.
    static void Remplir(TDefinitionLocalisation& d) {
        d.EditLatitude->setText(QStringLiteral("48.85"));
        d.EditLongitude->setText(QStringLiteral("2.35"));
        d.EditMeridienStandard->setText(QStringLiteral("-15"));
        d.RadioButtonPartiellementCouvert->setChecked(true);
        d.EditCoefReflexionSol->setText(QStringLiteral("0.2"));
        d.EditOrientationBatiment->setText(QStringLiteral("30"));
        d.EditTempsStandard->setText(QStringLiteral("12"));
        // A fixed past date can be told apart from today's date, which the dialog shows for a
        // project without a location.
        d.DateTimePickerDate->setDate(QDate(2004, 6, 21));
    }
};

TEST_F(LocalisationDialogueTest, VilleChoisieDonneSesCoordonnees) {
    TDefinitionLocalisation d(m_Hote);
    // The count is checked before show(), so the list has to be filled as soon as the dialog is
    // constructed.
    ASSERT_EQ(d.ComboBoxVilles->count(), 3);
    EXPECT_EQ(DepuisQ(d.ComboBoxVilles->itemText(1)), "Lyon (69)");
    EXPECT_EQ(DepuisQ(d.ComboBoxVilles->itemText(2)), "Saint-Pierre des Corps (37)");
    d.show();
    EXPECT_EQ(d.ComboBoxVilles->currentIndex(), -1);
    d.ComboBoxVilles->setCurrentIndex(1);
    d.ComboBoxVillesChange();
    EXPECT_EQ(DepuisQ(d.EditLatitude->text()), FloatToStr(45.76));
    EXPECT_EQ(DepuisQ(d.EditLongitude->text()), FloatToStr(4.84));
    // Typing changes nothing else.
    d.ComboBoxVilles->setCurrentIndex(-1);
    // With no index selected and a name outside the list, the handler has no city to copy from,
    // and the coordinates of Lyon stay in place.
    d.ComboBoxVilles->setEditText(QStringLiteral("Ailleurs"));
    d.ComboBoxVillesChange();
    EXPECT_EQ(DepuisQ(d.EditLatitude->text()), FloatToStr(45.76));
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "DefinitionLocalisation").empty());
    d.close();
}

// The checks in their order; a refusal shows its key, keeps the dialog open and leaves the
// project's location as it was.
TEST_F(LocalisationDialogueTest, VerificationsDuOK) {
    struct Cas {
        const char* nom;
        // A pointer to a data member lets one table name any edit field of the dialog; it is
        // resolved on the dialog built for the case.
        QLineEdit* TDefinitionLocalisation::*champ;
        const char* texte;
        const char* cle;   // null: accepted
    };
    using T = TDefinitionLocalisation;
    // A case changes one field of a form that is otherwise valid, so the message can be traced to
    // that field. The time cases set the accepted range: 0 and 23.99 pass, -0.5 and 24 do not.
    const Cas cas[] = {
        {"latitude vide", &T::EditLatitude, "", "MSG_ERR_568"},
        {"longitude non numerique", &T::EditLongitude, "abc", "MSG_ERR_569"},
        {"meridien vide", &T::EditMeridienStandard, "", "MSG_ERR_571"},
        {"reflexion non numerique", &T::EditCoefReflexionSol, "x", "MSG_ERR_570"},
        {"orientation vide", &T::EditOrientationBatiment, "", "MSG_ERR_573"},
        {"temps 24", &T::EditTempsStandard, "24", "MSG_ERR_574"},
        {"temps negatif", &T::EditTempsStandard, "-0.5", "MSG_ERR_574"},
        {"temps non numerique", &T::EditTempsStandard, "midi", "MSG_ERR_574"},
        {"temps 0", &T::EditTempsStandard, "0", nullptr},
        {"temps 23.99", &T::EditTempsStandard, "23.99", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const CLocalisation* avant = m_Projet->GetLocalisation();
        // Without this, the refresh recorded for "temps 0" would still be counted in "temps
        // 23.99", giving 2 instead of 1.
        m_Hote.Appels.clear();
        TDefinitionLocalisation d(m_Hote);
        d.show();
        // Filling has to follow show(), which reloads the fields from the project and would wipe
        // these values.
        Remplir(d);
        (d.*c.champ)->setText(QString::fromUtf8(c.texte));
        d.ButtonOKClick();
        if (c.cle) {
            EXPECT_EQ(Montres(), std::vector<std::string>{Texte(c.cle)});
            EXPECT_EQ(d.ModalResult(), mrNone);
            EXPECT_EQ(m_Projet->GetLocalisation(), avant);
            EXPECT_EQ(m_Hote.Compte("RafraichirVuesZoomTout"), 0);
        } else {
            EXPECT_TRUE(Montres().empty());
            EXPECT_EQ(d.ModalResult(), mrOk);
            const CLocalisation* loc = m_Projet->GetLocalisation();
            ASSERT_NE(loc, nullptr);
            // An accepted OK installs another object instead of editing the current one. The
            // earlier pointer is compared but not dereferenced, as its object may be gone by now.
            EXPECT_NE(loc, avant);
            // The text is read back as a time because the accepted cases all change
            // EditTempsStandard. An accepted case on another field would need its own getter here.
            EXPECT_DOUBLE_EQ(loc->GetTempsStandard(), std::stod(c.texte));
            EXPECT_EQ(m_Hote.Compte("RafraichirVuesZoomTout"), 1);
        }
        d.close();
    }

    // No sky type, every number valid.
    const CLocalisation* avant = m_Projet->GetLocalisation();
    TDefinitionLocalisation d(m_Hote);
    Remplir(d);
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity has to
    // go first for the form to have no sky type.
    d.RadioButtonPartiellementCouvert->setAutoExclusive(false);
    d.RadioButtonPartiellementCouvert->setChecked(false);
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_572")});
    EXPECT_EQ(m_Projet->GetLocalisation(), avant);
}

// OK installs every field, the city as typed; the next show gives them back.
TEST_F(LocalisationDialogueTest, LocalisationInstalleeEtRemontree) {
    TDefinitionLocalisation d(m_Hote);
    d.show();
    Remplir(d);
    // The name is outside the list and has accented letters, so it tests both free typing and the
    // conversion between the Windows-1252 bytes of the model and Qt's text.
    const std::string ville = Utf8VersCp1252("Hors liste, près d'Évian");
    d.ComboBoxVilles->setEditText(VersQ(ville));
    d.ButtonOKClick();
    ASSERT_EQ(d.ModalResult(), mrOk);
    d.close();
    const CLocalisation* loc = m_Projet->GetLocalisation();
    ASSERT_NE(loc, nullptr);
    EXPECT_DOUBLE_EQ(loc->GetLatitude(), 48.85);
    EXPECT_DOUBLE_EQ(loc->GetLongitude(), 2.35);
    EXPECT_DOUBLE_EQ(loc->GetMeridienStandard(), -15);
    // 1 is the value stored for the partly cloudy button that Remplir checks.
    EXPECT_EQ(loc->GetTypeDeCiel(), 1);
    EXPECT_DOUBLE_EQ(loc->GetCoefReflexionSol(), 0.2);
    EXPECT_DOUBLE_EQ(loc->GetOrientationBatiment(), 30);
    EXPECT_DOUBLE_EQ(loc->GetTempsStandard(), 12);
    EXPECT_EQ(loc->GetJour(), 21);
    EXPECT_EQ(loc->GetMois(), 6);
    EXPECT_EQ(loc->GetAnnee(), 2004);
    EXPECT_EQ(loc->GetVille(), ville);

    // The same dialog shown again fills its fields from the location; OK is off while results
    // are loaded.
    d.ComboBoxVilles->setCurrentIndex(1);
    // Changing the city and emptying the latitude makes the reload visible: values merely left
    // over from the first show would fail the checks below.
    d.EditLatitude->clear();
    m_Hote.Resultats = true;
    d.show();
    // The saved city matches no entry, so it comes back as edit text with no index selected.
    EXPECT_EQ(d.ComboBoxVilles->currentIndex(), -1);
    EXPECT_EQ(DepuisQ(d.ComboBoxVilles->currentText()), ville);
    EXPECT_EQ(DepuisQ(d.EditLatitude->text()), FloatToStr(48.85));
    EXPECT_EQ(DepuisQ(d.EditTempsStandard->text()), "12");
    EXPECT_EQ(d.DateTimePickerDate->date(), QDate(2004, 6, 21));
    EXPECT_TRUE(d.RadioButtonPartiellementCouvert->isChecked());
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    d.close();
}

TEST_F(LocalisationDialogueTest, SansLocalisationMeridienEtDateDuJour) {
    TDefinitionLocalisation d(m_Hote);
    Remplir(d);   // what an earlier show left
    d.show();
    EXPECT_EQ(DepuisQ(d.EditMeridienStandard->text()), "-15");
    EXPECT_EQ(d.DateTimePickerDate->date(), QDate::currentDate());
    for (QLineEdit* edit : {d.EditLatitude, d.EditLongitude, d.EditCoefReflexionSol, d.EditOrientationBatiment,
                            d.EditTempsStandard})
        EXPECT_TRUE(edit->text().isEmpty()) << DepuisQ(edit->objectName());
    // Remplir had checked one of these buttons, so show() has to clear the group and not just
    // leave it alone.
    for (QRadioButton* ciel : {d.RadioButtonSerein, d.RadioButtonPartiellementCouvert, d.RadioButtonCouvert})
        EXPECT_FALSE(ciel->isChecked());
    EXPECT_TRUE(d.ComboBoxVilles->currentText().isEmpty());
    EXPECT_TRUE(d.ButtonOK->isEnabled());
    EXPECT_EQ(DepuisQ(d.windowTitle()), Texte("LIB_DefinitionLocalisation"));
    d.close();
}

}  // namespace
