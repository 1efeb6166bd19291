#pragma once
// A scripted acoustic plane-type window for the geometry dialogs' tests: the next show records
// what the dialog handed it and gives back the test's types; and the acoustic types those tests
// add to their project.
#include <QDialog>
#include <QListWidget>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/TFormHalvane.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "ui/acoustique/TDefinitionProprietesOctave.h"

// What the plane-type window was handed.
struct SRecuTypes {
    bool Octave = false;
    bool DepuisGeometrie = false;
    int Mode = 0;
    std::vector<std::string> Lignes;
    std::vector<CProprieteAcoustique*> Proprietes;
    std::vector<bool> TransmissionPossible;
};

// The next modal show must be an acoustic plane-type window: it records what it was handed into
// `recu`, puts `choix` in its list and closes with `resultat`.
inline void TypesAcoustiques(CServicesScriptes& script, SRecuTypes& recu, std::vector<CProprieteAcoustique*> choix,
                             int resultat = mrOk) {
    script.AjouterModal([&recu, choix, resultat](QDialog& dialogue) {
        auto* plans = dynamic_cast<CPlansProprietes*>(&dialogue);
        auto* liste = dialogue.findChild<QListWidget*>(QStringLiteral("ListePlans"));
        if (!plans || !liste) {
            ADD_FAILURE() << "not a plane-type window";
            return int(mrCancel);
        }
        recu.Octave = qobject_cast<TDefinitionProprietesOctave*>(&dialogue) != nullptr;
        recu.DepuisGeometrie = plans->DepuisGeometrie;
        recu.Mode = plans->GetTypeDePlanEdite();
        recu.Lignes.clear();
        for (int i = 0; i < liste->count(); ++i) recu.Lignes.push_back(DepuisQ(liste->item(i)->text()));
        recu.Proprietes = plans->ProprietesPlans;
        recu.TransmissionPossible = plans->TransmissionPossible;
        plans->ProprietesPlans = choix;
        return resultat;
    });
}

// A new acoustic type of the project, numbered after the others.
inline CProprieteAcoustique* AjouterTypeAcoustique(CProjet& projet, const std::string& libelle) {
    auto propriete = std::make_unique<CProprieteAcoustique>();
    propriete->SetNumero(projet.GetNbProprietesAcoustiques() + 1);
    propriete->SetLibelle(libelle);
    CProprieteAcoustique* brut = propriete.get();
    EXPECT_EQ(projet.AjouterProprieteAcoustique(std::move(propriete)), 1);
    return brut;
}
