// The messages about a save refused, a launch refused with changed settings and results that
// belong to a project set apart, as the program shows them: each fits the screen with its buttons
// in view, with long paths, and its capture is left for a developer to look at.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "core/Services.h"
#include "platform/Cp1252.h"
#include "support/EtatProcessusTest.h"
#include "support/HarnaisFenetre.h"

namespace {

TEST(MessagesProjet, ChaqueMessageTientDansLEcran_Lisible) {
    CEtatProcessusTest::TextesDuProgramme();
    AssurerApplication();
    ChargerTraductionsQt();
    const std::string dossier = Utf8VersCp1252("/home/utilisateur/Projets acoustiques/2027/Plateau de bureaux du second étage");
    const std::string projet = dossier + "/bureau.hvn", garde = dossier + "/bureau_avant_lancement_2.hvn";
    struct Cas {
        const char* Nom;
        std::string Texte;
        int Boutons;
    };
    const Cas cas[] = {
        {"enregistrement_nom_verrou_programme",
         Texte("MSG_ERR_ENREGISTREMENT_NOM_VERROU_PROGRAMME", "synchronisation-nuage", "48213", dossier), MB_OK},
        {"enregistrement_nom_verrou_inconnu", Texte("MSG_ERR_ENREGISTREMENT_NOM_VERROU_INCONNU", dossier), MB_OK},
        {"calcul_retire", Texte("MSG_ERR_615_RETRAIT"), MB_OK},
        {"lancement_collant_non_enregistre",
         Texte("MSG_ERR_LANCEMENT_COLLANT", dossier + "/bureau_propa.dat", "bernard", dossier, "1777", "bernard") + "\n" +
             Texte("MSG_LANCEMENT_PROJET_NON_ENREGISTRE", projet),
         MB_OK},
        {"ouverture_resultats_mis_a_part", Texte("MSG_QUES_OUVERTURE_RESULTATS_MIS_A_PART", projet, garde), MB_YESNO},
        {"resultats_mis_a_part", Texte("MSG_QUES_RESULTATS_MIS_A_PART", garde), MB_YESNO},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_EQ(c.Texte.find("?MSG"), std::string::npos) << c.Texte;
        QMessageBox boite;
        PreparerBoiteMessage(boite, c.Texte, {}, c.Boutons == MB_OK ? TypeMessage::Erreur : TypeMessage::Question,
                             c.Boutons);
        boite.show();
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(boite), std::vector<std::string>{});
        EXPECT_FALSE(CHarnaisFenetre::Capturer(boite, std::string("message_") + c.Nom).empty());
    }
}

}  // namespace
