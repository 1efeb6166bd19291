#pragma once
// The host a test gives the windows it opens, in place of the main window: it holds the project,
// the picked point, the report and the state of the results that the test sets, and records the
// view and selection commands the window sends, in order, so that a test can check them.
#include <algorithm>
#include <string>
#include <vector>

#include "calculation/NomsCalcul.h"
#include "model/geometrie/CPoint.h"
#include "results/CHoteEdition.h"

class CHoteEssai : public CHoteEdition {
public:
    explicit CHoteEssai(CProjet* projet = nullptr) : Projet_(projet) {}

    // What the test sets.
    CProjet* Projet_ = nullptr;
    CPoint3D Point;
    std::string Chemin;                // the project file: BaseCalcul
    std::string Base;                  // GetBaseProjet
    CDocRtf* Document = nullptr;       // the report
    bool AJour = true;                 // ResultatsAJour of every type
    bool Resultats = false;            // ResultatsEnMemoire
    bool Sauvegarde = true;            // what EnregistrerSous answers
    CGroupeDissociable* PressePapier = nullptr;   // the clipboard, the test's

    // The commands received, by name ("RafraichirVues", "SetModeVues 10"...).
    std::vector<std::string> Appels;
    int Compte(const std::string& appel) const {
        return static_cast<int>(std::count(Appels.begin(), Appels.end(), appel));
    }

    CProjet* Projet() const override { return Projet_; }
    void RafraichirVues() override { Appels.push_back("RafraichirVues"); }
    void RafraichirVuesZoomTout() override { Appels.push_back("RafraichirVuesZoomTout"); }
    void InitialiserVues() override { Appels.push_back("InitialiserVues"); }
    void AnnulerSelection() override { Appels.push_back("AnnulerSelection"); }
    void ViderPressePapier() override { Appels.push_back("ViderPressePapier"); }
    CGroupeDissociable* GetPressePapier() const override { return PressePapier; }
    CPoint3D PointSaisi() const override { return Point; }
    void SetModeVues(ModeVue mode) override { Appels.push_back("SetModeVues " + std::to_string(int(mode))); }
    bool ResultatsEnMemoire() const override { return Resultats; }
    void OublierResultatsCharges() override {
        Appels.push_back("OublierResultatsCharges");
        Resultats = false;
    }
    bool EnregistrerSous() override {
        Appels.push_back("EnregistrerSous");
        return Sauvegarde;
    }
    std::string BaseCalcul(int type) const override { return GetBaseCalcul(Chemin, type); }
    void MontrerGestionnaireCalculs() override { Appels.push_back("MontrerGestionnaireCalculs"); }

    std::string GetBaseProjet() const override { return Base; }
    CDocRtf* Rapport() const override { return Document; }
    bool ResultatsAJour(int) const override { return AJour; }
};
