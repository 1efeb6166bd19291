#pragma once
// What the tests of the project definition window do and check, on the test host and through the
// main window's menu: the type chosen in the list, the absorption of each case, the size of the
// per-band lists, the types marked for calculation and the questions asked.
#include <QComboBox>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/Services.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "ui/principal/TDefinitionDuProjet.h"

// Mixed into a fixture: its tests call these as their own.
struct CVerificationsDefinitionProjet {
    static void ChoisirType(TDefinitionDuProjet& f, TypeCalcul type) {
        f.ComboBoxTypeCalcul->setCurrentIndex(f.ComboBoxTypeCalcul->findData(int(type)));
    }
    static std::vector<std::string> Textes(std::initializer_list<const char*> cles) {
        std::vector<std::string> textes;
        for (const char* cle : cles) textes.push_back(Texte(cle));
        return textes;
    }
    static std::vector<double> Absorptions(const CProjet& projet) {
        std::vector<double> valeurs;
        for (int cas = 0; cas < projet.GetNbCas(); ++cas) valeurs.push_back(projet.GetAbsorptionAtmospherique(cas));
        return valeurs;
    }
    // The size of every per-band list of the project that follows its band or case count.
    static void VerifierSpectres(const CProjet& projet, size_t n) {
        for (int i = 0; i < projet.GetNbProprietesAcoustiques(); ++i) {
            EXPECT_EQ(projet.GetProprieteAcoustique(i)->GetAbsorptions().size(), n);
            EXPECT_EQ(projet.GetProprieteAcoustique(i)->GetTransmissions().size(), n);
        }
        for (int i = 0; i < projet.GetNbTypesSource(); ++i) EXPECT_EQ(projet.GetTypeSource(i)->GetNiveaux().size(), n);
        EXPECT_EQ(projet.GetBruitDeFond()->GetNiveaux().size(), n);
    }
    static void MarquerACalculer(CProjet& projet) {
        for (int t = 0; t < kNbTypesCalcul; ++t) {
            projet.SetACalculer(TypeCalcul(t), true);
            projet.SetParallelisationSources(TypeCalcul(t), true);
        }
    }
    static void VerifierRienACalculer(const CProjet& projet) {
        for (int t = 0; t < kNbTypesCalcul; ++t) {
            EXPECT_FALSE(projet.GetACalculer(TypeCalcul(t))) << t;
            EXPECT_FALSE(projet.GetParallelisationSources(TypeCalcul(t))) << t;
        }
    }
    // Each question shown from `depart` on is a Yes/No warning.
    static void VerifierQuestions(const std::vector<CServicesScriptes::SMessage>& messages, size_t depart) {
        for (size_t i = depart; i < messages.size(); ++i)
            if (messages[i].Boutons != MB_OK) {
                EXPECT_EQ(messages[i].Titre, Texte("MSG_AVERTISSEMENT"));
                EXPECT_EQ(messages[i].Type, TypeMessage::Question);
                EXPECT_EQ(messages[i].Boutons, MB_YESNO);
            }
    }
};
