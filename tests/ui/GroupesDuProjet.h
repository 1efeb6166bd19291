#pragma once
// The entities and user groups that the group tests pick in or add to an open project, on the
// test host and through the main window.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"

struct CGroupesDuProjet {
    // The entity of that code and number, of the kind T; a test failure and null when absent.
    template <typename T = CEntiteGraphique>
    static T* Entite(CProjet& projet, const char* code, int numero) {
        auto* entite = dynamic_cast<T*>(projet.ChercherEntite(code, numero));
        EXPECT_NE(entite, nullptr) << code << numero;
        return entite;
    }
    // A dissociable group of the project with these members.
    static CGroupeDissociable* Groupe(CProjet& projet, const char* nom, std::vector<CEntiteGraphique*> membres,
                                      CPoint3D origine = {}) {
        auto groupe = std::make_unique<CGroupeDissociable>();
        groupe->SetNomGroupe(nom);
        for (CEntiteGraphique* membre : membres) groupe->AjouterEntite(membre);
        groupe->SetOrigine(origine);
        CGroupeDissociable* g = groupe.get();
        EXPECT_EQ(projet.AjouterGroupeDissociable(std::move(groupe)), 1);
        return g;
    }
};
