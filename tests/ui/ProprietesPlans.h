#pragma once
// The plane-property windows' tests share this: a temporary installation (with the material
// database of data/) and the test host, whose open project is an acoustic octave project with a
// 10 x 5 x 4 building, a calculable rectangular screen pler1 carrying a rectangular surface plsr1,
// a circular screen plec2 (not calculable in acoustics), a circle profile grpc1 on the floor and a
// 2 x 2 x 2 volume grv2, in the group list in that order.
#include <QListWidget>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/ModeleTest.h"

class ProprietesPlansTest : public DialogueSurHoteTest {
protected:
    ProprietesPlansTest() {
        Ouvrir(ProjetEssai().Octaves().Boite(10, 5, 4));

        auto ecran = std::make_unique<CPlanEcranRectangulaire>(CPoint3D{5, 1, 0}, CPoint3D{5, 3, 0}, CPoint3D{5, 1, 2});
        m_Ecran = ecran.get();
        EXPECT_EQ(m_Projet->AjouterEcran(std::move(ecran)), 1);
        EXPECT_EQ(m_Projet->AjouterEcran(std::make_unique<CPlanEcranCirculaire>(CPoint3D{8, 1, 0}, CPoint3D{8, 2, 0},
                                                                                CPoint3D{8, 1, 1})),
                  1);
        m_Surface = SurfaceRectangulaireSur(m_Ecran, 0.5, 0.5, 1, 1);
        EXPECT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(m_Surface)), 1);

        auto profile = std::make_unique<CGroupeProfileCercle>();
        profile->SetPlanSupport(m_Projet->GetBatiment()->GetPlanDuLocal(4));   // the floor
        profile->SetDirectionX({1, 0, 0});
        profile->SetDirectionY({0, 1, 0});
        profile->SetOrigine({0, 0, 0});
        profile->SetCentre(2, 3);
        profile->SetRayon(0.5);
        profile->SetNombreFacettes(4);
        profile->SetHauteur(0.3);
        EXPECT_EQ(profile->ConstruireFacettes(), 1);
        m_Profile = profile.get();
        EXPECT_EQ(m_Projet->AjouterGroupe(std::move(profile)), 1);
        auto volume = std::make_unique<CGroupeVolume>();
        volume->SetDimensions(2, 2, 2);
        volume->SetOrigine({7, 3, 0});
        EXPECT_EQ(volume->ConstruireFaces(), 1);
        m_Volume = volume.get();
        EXPECT_EQ(m_Projet->AjouterGroupe(std::move(volume)), 1);
        Montres();
    }

    // A new property numbered after the project's, with alpha and tau in every band.
    CProprieteAcoustique* AjouterPropriete(const std::string& libelle, double alpha, double tau = 0) {
        auto propriete = std::make_unique<CProprieteAcoustique>();
        propriete->SetNumero(m_Projet->GetNbProprietesAcoustiques() + 1);
        propriete->SetLibelle(libelle);
        for (int i = 0; i < 7; ++i) {
            propriete->SetAbsorption(i, alpha);
            propriete->SetTransmission(i, tau);
        }
        CProprieteAcoustique* brut = propriete.get();
        EXPECT_EQ(m_Projet->AjouterProprieteAcoustique(std::move(propriete)), 1);
        return brut;
    }

    static std::vector<std::string> Lignes(const QListWidget& liste) {
        std::vector<std::string> lignes;
        for (int i = 0; i < liste.count(); ++i) lignes.push_back(DepuisQ(liste.item(i)->text()));
        return lignes;
    }
    // The line texts of the project's faces, as the main menu lists them.
    std::vector<std::string> LignesAttendues() const {
        std::vector<std::string> lignes;
        for (int i = 1; i <= 6; ++i) lignes.push_back("ploc" + std::to_string(i));
        lignes.push_back("pler1 : " + Texte("LIB_FaceAvant"));
        lignes.push_back("pler1 : " + Texte("LIB_FaceArriere"));
        lignes.push_back("plsr1");
        for (int i = 0; i < 6; ++i) {
            std::string libelle;
            LibelleFaceVolume(i, libelle);
            lignes.push_back("grv" + std::to_string(m_Volume->GetNumeroEntite()) + " : " + libelle);
        }
        lignes.push_back("grpc" + std::to_string(m_Profile->GetNumeroEntite()));
        return lignes;
    }

    CPlanEcranRectangulaire* m_Ecran = nullptr;
    CPlanSurfaceRectangulaire* m_Surface = nullptr;
    CGroupeProfileCercle* m_Profile = nullptr;
    CGroupeVolume* m_Volume = nullptr;
};
