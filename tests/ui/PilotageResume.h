#pragma once
// What the tests of the summary editor read and do in it, on the test host and through the main
// window's menu: its rows and filters, the choice of a filter and the selection of rows.
#include <QComboBox>
#include <QListWidget>
#include <string>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "platform/TexteQt.h"
#include "support/HarnaisFenetre.h"
#include "ui/principal/TEditionResume.h"

// Mixed into a fixture: its tests call these as their own.
struct CPilotageResume {
    static Noms Lignes(const TEditionResume& e) {
        Noms lignes;
        for (int i = 0; i < e.ListeEntite->count(); ++i) lignes.push_back(DepuisQ(e.ListeEntite->item(i)->text()));
        return lignes;
    }
    static Noms Filtres(const TEditionResume& e) {
        Noms filtres;
        for (int i = 0; i < e.ComboFiltre->count(); ++i) filtres.push_back(DepuisQ(e.ComboFiltre->itemText(i)));
        return filtres;
    }
    // Chooses the filter of that key, as the user does in the combo.
    static void Choisir(TEditionResume& e, const std::string& cle) {
        const int index = e.ComboFiltre->findText(VersQ(Texte(cle)));
        ASSERT_GE(index, 0) << cle << " is not offered";
        e.ComboFiltre->setCurrentIndex(index);
    }
    // Selects the rows of these names, the others left as they are.
    static void Selectionner(TEditionResume& e, const Noms& noms) {
        for (const std::string& nom : noms) {
            const auto trouves = e.ListeEntite->findItems(VersQ(nom), Qt::MatchExactly);
            ASSERT_EQ(trouves.size(), 1) << nom;
            trouves.front()->setSelected(true);
        }
    }
};
