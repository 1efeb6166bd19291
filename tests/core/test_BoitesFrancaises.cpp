// The standard boxes and file dialogs speak French whatever the locale, and a message laid out in
// tab-separated columns keeps its columns lined up.
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/Services.h"
#include "platform/TexteQt.h"
#include "support/ApplicationTest.h"

namespace {

QString SansRaccourci(QString texte) { return texte.remove(QLatin1Char('&')); }

}  // namespace

TEST(BoitesFrancaises, BoutonsEtDialogueDeFichierEnFrancais) {
    AssurerApplication();
    ASSERT_TRUE(ChargerTraductionsQt()) << "qtbase_fr.qm is not installed";
    QMessageBox boite;
    PreparerBoiteMessage(boite, "Enregistrer ?", "", TypeMessage::Question, MB_YESNOCANCEL);
    EXPECT_EQ(SansRaccourci(boite.button(QMessageBox::Yes)->text()), "Oui");
    EXPECT_EQ(SansRaccourci(boite.button(QMessageBox::No)->text()), "Non");
    EXPECT_EQ(SansRaccourci(boite.button(QMessageBox::Cancel)->text()), "Annuler");
    // Named by what they do, an empty name keeping the usual one; the first answers Enter.
    PreparerBoiteMessage(boite, "Relancer ?", "", TypeMessage::Question, MB_YESNOCANCEL, {"&Relancer", "", "Plus tard"});
    EXPECT_EQ(SansRaccourci(boite.button(QMessageBox::Yes)->text()), "Relancer");
    EXPECT_EQ(SansRaccourci(boite.button(QMessageBox::No)->text()), "Non");
    EXPECT_EQ(SansRaccourci(boite.button(QMessageBox::Cancel)->text()), "Plus tard");
    EXPECT_EQ(boite.defaultButton(), boite.button(QMessageBox::Yes));

    QFileDialog dialogue(nullptr, {}, {}, VersQ(FiltreQt("Projet Halvane (*.hvn)|*.hvn")));
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(dialogue.nameFilters(), QStringList{"Projet Halvane (*.hvn)"});
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    const auto* ouvrir = dialogue.findChild<QPushButton*>();
    ASSERT_NE(ouvrir, nullptr);
    EXPECT_EQ(SansRaccourci(ouvrir->text()), "Ouvrir");
}

TEST(BoitesFrancaises, ColonnesAlignees) {
    AssurerApplication();
    QMessageBox boite;
    PreparerBoiteMessage(boite, "Rayons\t10000\tpeu\nRayons conseill\xE9s\t200000\tassez", "", TypeMessage::Avertissement,
                         MB_OK);
    const QStringList lignes = boite.text().split('\n');
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(lignes[0].indexOf("10000"), lignes[1].indexOf("200000"));
    EXPECT_EQ(lignes[0].indexOf("peu"), lignes[1].indexOf("assez"));
    const auto* label = boite.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    // Every character as wide as the others, which is what keeps the columns aligned on screen
    // (Qt calls some monospaced fonts, Noto Sans Mono among them, not fixed-pitch).
    const QFontMetrics mesure(label->font());
    EXPECT_EQ(mesure.horizontalAdvance(QLatin1Char('i')), mesure.horizontalAdvance(QLatin1Char('M')));
    EXPECT_EQ(mesure.horizontalAdvance(QLatin1Char(' ')), mesure.horizontalAdvance(QLatin1Char('0')));
}
