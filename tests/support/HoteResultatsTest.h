#pragma once
// What a result window's test stands on: the harness's installation, a result host whose base
// lies in it, the program's decimal comma and a current project of the test's making; the host,
// the separator and the databases read are put back or freed after the test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "model/acoustique/CBdd.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "results/CHoteResultats.h"
#include "support/HarnaisFenetre.h"
#include "support/HoteEssai.h"

class CHoteResultatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Separateur = SeparateurDecimal();
        DefinirSeparateurDecimal(',');
        m_Hote.Base = m_Harnais.Racine() + "/etude";
        m_Precedent = InstallerHoteResultats(&m_Hote);
    }
    void TearDown() override {
        InstallerHoteResultats(m_Precedent);
        DefinirSeparateurDecimal(m_Separateur);
        m_Courant.reset();
        m_Projet.reset();
        CBdd::Liberer();
    }

    // Shows the window offscreen (its FormShow runs) and lets the harness drive it.
    template <class F>
    F& Montrer(F& fenetre) {
        fenetre.show();
        m_Harnais.Piloter(fenetre);
        return fenetre;
    }

    CHarnaisFenetre m_Harnais;
    CHoteEssai m_Hote;
    CHoteResultats* m_Precedent = nullptr;
    char m_Separateur = '.';
    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;   // after the project, so that it goes first
};
