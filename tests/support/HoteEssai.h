#pragma once
// The host a test gives the windows it opens, in place of the main window: it holds the project,
// the picked point, the report and the state of the results that the test sets, and records the
// view and selection commands the window sends, in order, so that a test can check them.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "calculation/NomsCalcul.h"
#include "model/geometrie/CPoint.h"
#include "model/projet/CEntite.h"
#include "model/projet/CProjet.h"
#include "results/CHoteEdition.h"

class CHoteEssai : public CHoteEdition {
public:
    explicit CHoteEssai(CProjet* projet = nullptr) : Projet_(projet) {}

    // What the test sets.
    CProjet* Projet_ = nullptr;
    CPoint3D Point;
    std::string Chemin;                // the project file: BaseCalcul
    std::string Base;                  // GetBaseProjet
    std::string CheminFichier;         // CheminProjet
    int Enregistrement = 1;            // what EnregistrerProjet answers
    // What SoumettreBatchEclairage and MontrerLocalisation do besides being recorded.
    std::function<void()> Soumission, Localisation;
    CDocRtf* Document = nullptr;       // the report
    bool AJour = true;                 // ResultatsAJour of every type
    bool Resultats = false;            // ResultatsEnMemoire
    // The save in two steps: ChoisirEnregistrement answers Chemin, or nothing when Sauvegarde is
    // false; EcrireProjet writes the project where it is told for real, and ProjetEnregistre makes
    // the chosen path the project's.
    bool Sauvegarde = true;
    bool FichierInchange = true;    // FichierProjetInchange
    // What MontrerDessinProjet does besides being recorded: a test stands in for the picture form.
    std::function<void()> DessinProjet;
    std::function<void()> DessinProjetCompact;   // the same for the compact picture
    std::vector<s_SelCartoEclairage> SelectionsCartes;   // GetSelectionsCartesEclairage
    CGroupeDissociable* Selection = nullptr;      // GetSelection
    CGroupeDissociable* PressePapier = nullptr;   // GetPressePapier
    CPoint3D OrigineCollage;           // the origin of the last CollerPressePapier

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
    std::string ChoisirEnregistrement() override {
        Appels.push_back("ChoisirEnregistrement");
        return Sauvegarde ? Chemin : std::string();
    }
    int EcrireProjet(const std::string&, const std::string& fichier) override {
        Appels.push_back("EcrireProjet");
        return Projet_ && Projet_->Sauver(fichier) == 1 ? 1 : -1;
    }
    void ProjetEnregistre(const std::string& chemin) override {
        Appels.push_back("ProjetEnregistre");
        Chemin = chemin;
    }
    bool RemplaceSansAccord(const std::string&) override { return false; }
    bool EcrasementAccepte(const std::string&) override {
        Appels.push_back("EcrasementAccepte");
        return false;
    }
    bool FichierProjetInchange() const override { return FichierInchange; }
    std::string BaseCalcul(int type) const override { return GetBaseCalcul(Chemin, type); }
    void MontrerGestionnaireCalculs() override { Appels.push_back("MontrerGestionnaireCalculs"); }
    CGroupeDissociable* GetSelection() const override { return Selection; }
    void CollerPressePapier(CPoint3D origine) override {
        Appels.push_back("CollerPressePapier");
        OrigineCollage = origine;
    }
    void AfficherEntite(CEntite* entite) override { Appels.push_back("AfficherEntite " + entite->GetNom()); }
    int BasculerTypeCalcul(int type) override {
        Appels.push_back("BasculerTypeCalcul " + std::to_string(type));
        return 1;
    }

    std::string CheminProjet() const override { return CheminFichier; }
    int EnregistrerProjet() override {
        Appels.push_back("EnregistrerProjet");
        return Enregistrement;
    }
    void SoumettreBatchEclairage() override {
        Appels.push_back("SoumettreBatchEclairage");
        if (Soumission) Soumission();
    }
    void MontrerLocalisation() override {
        Appels.push_back("MontrerLocalisation");
        if (Localisation) Localisation();
    }

    std::string GetBaseProjet() const override { return Base; }
    CDocRtf* Rapport() const override { return Document; }
    bool ResultatsAJour(int) const override { return AJour; }
    void MontrerDessinProjet(QWidget*) override {
        Appels.push_back("MontrerDessinProjet");
        if (DessinProjet) DessinProjet();
    }
    void MontrerDessinProjetCompact(QWidget*) override {
        Appels.push_back("MontrerDessinProjetCompact");
        if (DessinProjetCompact) DessinProjetCompact();
    }
    const std::vector<s_SelCartoEclairage>& GetSelectionsCartesEclairage() const override {
        return SelectionsCartes;
    }
};
