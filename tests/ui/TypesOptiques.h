#pragma once
// A scripted optical plane-type window for the geometry dialogs' tests: the next show records what
// the dialog handed it and whether its OK could be pressed, then gives back the test's materials.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/TFormHalvane.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"

struct SRecuOptique {
    bool Montre = false;
    bool ParDialogue = false;
    int Mode = 0;
    bool OkActif = false;
    std::vector<std::string> Lignes;
    std::vector<CProprieteEclairage*> Proprietes;
};

// The next modal show must be the optical window; it closes with `resultat` and, on OK, `choix`.
inline void TypesOptiques(CServicesScriptes& script, SRecuOptique& recu, std::vector<CProprieteEclairage*> choix,
                          int resultat = mrOk) {
    script.AjouterModal([&recu, choix, resultat](QDialog& dialogue) {
        auto* optique = qobject_cast<TDefinitionProprietesOptique*>(&dialogue);
        if (!optique) {
            ADD_FAILURE() << "not the optical window: " << dialogue.metaObject()->className();
            return int(mrCancel);
        }
        recu = {};
        recu.Montre = true;
        recu.ParDialogue = optique->OuvertParDialogue;
        recu.Mode = optique->GetTypeDePlanEdite();
        optique->show();   // its show step decides whether OK can be pressed
        recu.OkActif = optique->ButtonOK->isEnabled();
        for (int i = 0; i < optique->ListePlans->count(); ++i)
            recu.Lignes.push_back(DepuisQ(optique->ListePlans->item(i)->text()));
        recu.Proprietes = optique->ProprietesPlans;
        optique->hide();
        if (resultat == mrOk) optique->ProprietesPlans = choix;
        return resultat;
    });
}

// A new optical material of the project, numbered after the others.
inline CProprieteEclairage* AjouterMateriauOptique(CProjet& projet) {
    auto propriete = std::make_unique<CProprieteEclairage>();
    propriete->SetNumero(projet.GetNbProprietesEclairage() + 1);
    CProprieteEclairage* brut = propriete.get();
    EXPECT_EQ(projet.AjouterProprieteEclairage(std::move(propriete)), 1);
    return brut;
}
