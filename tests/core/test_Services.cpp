#include "core/Services.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

TEST(ServicesScriptes, EnregistrentEtRepondentSelonLeScript) {
    auto scriptes = std::make_unique<CServicesScriptes>();
    CServicesScriptes* script = scriptes.get();
    auto precedents = InstallerServices(std::move(scriptes));
    EXPECT_EQ(&Services(), script);

    script->AjouterReponse(IDNO);
    script->AjouterReponse(IDCANCEL);
    EXPECT_EQ(Services().Message("Supprimer ?", "Confirmation", TypeMessage::Question, MB_YESNO), IDNO);
    EXPECT_EQ(Services().Message("Encore ?", "", TypeMessage::Question, MB_YESNOCANCEL), IDCANCEL);
    // Script used up: the first button of each set.
    EXPECT_EQ(Services().Message("Fini"), IDOK);
    EXPECT_EQ(Services().Message("Continuer ?", "", TypeMessage::Avertissement, MB_OKCANCEL), IDOK);
    EXPECT_EQ(Services().Message("Garder ?", "", TypeMessage::Question, MB_YESNO), IDYES);

    ASSERT_EQ(script->Messages().size(), 5u);
    EXPECT_EQ(script->Messages()[0].Texte, "Supprimer ?");
    EXPECT_EQ(script->Messages()[0].Titre, "Confirmation");
    EXPECT_EQ(script->Messages()[0].Type, TypeMessage::Question);
    EXPECT_EQ(script->Messages()[0].Boutons, MB_YESNO);
    EXPECT_EQ(script->Messages()[2].Type, TypeMessage::Simple);
    EXPECT_EQ(script->Messages()[2].Boutons, MB_OK);

    EXPECT_EQ(InstallerServices(std::move(precedents)).get(), script);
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
