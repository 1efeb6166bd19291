#pragma once
// The building dialogs' tests share this: a main window, not shown, whose open project has no
// building yet; a building dialog shown offscreen; and a scripted plane-type window that records
// what it was handed and gives back the types of the test.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DessinCAO.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "ui/acoustique/TDefinitionProprietesOctave.h"
#include "ui/architecture/TDialogueBatiment.h"
#include "FenetreAvecProjets.h"
#include "TypesAcoustiques.h"

class DialogueBatimentTest : public FenetreAvecProjetsTest {
protected:
    DialogueBatimentTest() { NouveauProjet(DOMAINE_ACOUSTIQUE, ANALYSE_OCTAVE); }

    void NouveauProjet(Domaine domaine, TypeAnalyse analyse, TypeEclairage eclairage = ECLAIRAGE_AUCUN) {
        auto projet = std::make_unique<CProjet>(0);
        projet->SetDomaine(domaine);
        if (domaine == DOMAINE_ACOUSTIQUE) projet->SetTypeAnalyse(analyse);
        else projet->SetTypeEclairage(eclairage);
        m_Projet = projet.get();
        Fenetre().SetProjet(std::move(projet));
        ReinitialiserBaseDessin();
        Fenetre().ProjetDefini = true;
        Fenetre().MettreAJourMenus();
        Montres();
    }

    CProprieteAcoustique* AjouterPropriete(const std::string& libelle) {
        return AjouterTypeAcoustique(*m_Projet, libelle);
    }

    // The dialog, shown (offscreen) so that its show step has run.
    template <class T>
    T& Dialogue() {
        auto dialogue = std::make_unique<T>(&Fenetre());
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

    using SRecu = SRecuTypes;
    // The next plane-type window records what it was handed, puts `choix` in its list and closes
    // with `resultat`.
    void TypesDePlans(SRecu& recu, std::vector<CProprieteAcoustique*> choix, int resultat = mrOk) {
        TypesAcoustiques(Script(), recu, std::move(choix), resultat);
    }

    // "Type de plans" on the dialog shows this one message and builds nothing; OK stays disabled.
    void RefuseParTypeDePlans(const std::string& message) {
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        EXPECT_EQ(Montres(), std::vector<std::string>{message});
        EXPECT_EQ(m_Projet->GetBatiment(), nullptr);
        EXPECT_FALSE(m_Dialogue->ButtonOK->isEnabled());
    }

    std::vector<CProprieteAcoustique*> ProprietesDesPlans() const {
        std::vector<CProprieteAcoustique*> proprietes;
        const CBatiment* batiment = m_Projet->GetBatiment();
        for (int i = 0; batiment && i < batiment->GetNbPlansDuLocal(); ++i)
            proprietes.push_back(batiment->GetPlanDuLocal(i)->GetProprieteAcoustique(0));
        return proprietes;
    }

    CProjet* m_Projet = nullptr;
    std::unique_ptr<TDialogueBatiment> m_Dialogue;
};
