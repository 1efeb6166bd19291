#pragma once
// The building dialogs' tests share this: an open project of the test host without a building, a
// building dialog shown offscreen on the host, its three dimension fields, and the types of the
// room planes built.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/acoustique/CProprieteAcoustique.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "ui/architecture/TDialogueBatiment.h"
#include "DialoguesArchitecture.h"

// The acoustic type of face 0 of each room plane of the project's building, in plane order.
inline std::vector<CProprieteAcoustique*> ProprietesDesPlans(const CProjet& projet) {
    std::vector<CProprieteAcoustique*> proprietes;
    const CBatiment* batiment = projet.GetBatiment();
    for (int i = 0; batiment && i < batiment->GetNbPlansDuLocal(); ++i)
        proprietes.push_back(batiment->GetPlanDuLocal(i)->GetProprieteAcoustique(0));
    return proprietes;
}

class DialogueBatimentTest : public DialogueArchitectureTest {
protected:
    // The dialog on the host, shown (offscreen) so that its show step has run.
    template <class T>
    T& Dialogue() {
        auto dialogue = std::make_unique<T>(m_Hote);
        T& d = *dialogue;
        m_Dialogue = std::move(dialogue);
        d.show();
        m_Harnais.Piloter(d);
        return d;
    }
    void Dimensions(const char* a, const char* b, const char* c) {
        m_Harnais.Saisir("A", a);
        m_Harnais.Saisir("B", b);
        m_Harnais.Saisir("C", c);
    }

    // "Type de plans" on the dialog shows this one message and builds nothing; OK stays disabled.
    void RefuseParTypeDePlans(const std::string& message) {
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        EXPECT_EQ(Montres(), std::vector<std::string>{message});
        EXPECT_EQ(m_Projet->GetBatiment(), nullptr);
        EXPECT_FALSE(m_Dialogue->ButtonOK->isEnabled());
    }

    std::vector<CProprieteAcoustique*> ProprietesDesPlans() const { return ::ProprietesDesPlans(*m_Projet); }

    std::unique_ptr<TDialogueBatiment> m_Dialogue;
};
