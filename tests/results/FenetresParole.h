#pragma once
// What the tests of the speech windows share: a temporary installation whose speech and
// background databases hold a few lines, engine parameters with D2S and DN thresholds of 20 dB
// (so that the ambient floor is the reference speech level minus 20 dB), a current DN project whose
// base path lies in that installation, with the listing of its calculation (Sabine and Eyring
// times) and the receiver file of its Tr case (EDT times) beside it when a test wants them.
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CDocRtf.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteResultats.h"
#include "support/FichiersTest.h"
#include "support/HoteResultatsTest.h"
#include "support/ProjetEssai.h"
#include "support/ServicesTest.h"

namespace parole {

// Reference 50 dB in every band, then two more spectra; the third is the DN window's default.
inline const std::string kParoles =
    "Reference\t50\t50\t50\t50\t50\t50\t50\t\n"
    "Calme\t40\t40\t40\t40\t40\t40\t40\t\n"
    "Normale\t57.3\t60\t61\t58\t52\t46\t40.5\t\n";
inline const std::string kFonds =
    "Bureau\t35\t35\t35\t35\t35\t35\t35\t\n"
    "Atelier\t45\t44\t43\t42\t41\t40\t39\t\n";
// Eyring 1.0 .. 1.6 s, Sabine 2.0 .. 2.6 s.
inline const std::string kListing =
    "ABSORPTIONS MOYENNES TR SANS ENCOMBREMENT\n\n"
    "Oct. 125 Hz : coeff. Sabine moyen = 0.100  T.R. Eyring = 1.000 s  Sabine = 2.000 s\n"
    "Oct. 250 Hz : coeff. Sabine moyen = 0.110  T.R. Eyring = 1.100 s  Sabine = 2.100 s\n"
    "Oct. 500 Hz : coeff. Sabine moyen = 0.120  T.R. Eyring = 1.200 s  Sabine = 2.200 s\n"
    "Oct. 1K  Hz : coeff. Sabine moyen = 0.130  T.R. Eyring = 1.300 s  Sabine = 2.300 s\n"
    "Oct. 2K  Hz : coeff. Sabine moyen = 0.140  T.R. Eyring = 1.400 s  Sabine = 2.400 s\n"
    "Oct. 4K  Hz : coeff. Sabine moyen = 0.150  T.R. Eyring = 1.500 s  Sabine = 2.500 s\n"
    "Oct. 8K  Hz : coeff. Sabine moyen = 0.160  T.R. Eyring = 1.600 s  Sabine = 2.600 s\n";

// The receiver file of one Tr case of one receiver: its level blocks, then per band the decay
// time 0.5 + b / 8 s (0.5, 0.625, ...).
inline std::string FichierTr() {
    std::string contenu = "Essai\n1 1 7 oct\n";
    for (int l = 0; l < 16; ++l) contenu += "0\n";
    for (int b = 0; b < 7; ++b) contenu += "1 1 1\n0\n0\n" + std::to_string(0.5 + b / 8.0) + "\n";
    return contenu;
}

struct SFichiers {
    bool Listing = true;    // etude_dn.res
    bool RecepteursTr = true;   // etude_tr.sou
};

class FenetresParoleTest : public CHoteResultatsTest {
protected:
    void SetUp() override {
        CHoteResultatsTest::SetUp();
        EcrireBases(kParoles, kFonds);
        ASSERT_TRUE(ChargerParametresTest(m_Harnais.Solveur(), "SEUIL_CALCUL_D2S=20.0\nSEUIL_CALCUL_DN=20.0\n"));
        m_Projet = ProjetEssai().Octaves().Construire();
        m_Courant.emplace(m_Projet.get());
        m_Projet->SetTypeCalculAcoustique(CALCUL_DN);
        // The Tr case whose one receiver takes the EDT times.
        auto tr = std::make_unique<CTypeCalculAcoustiqueTr>();
        CCellulesAcoustiques recepteur;
        recepteur.push_back(std::make_unique<CCelluleAcoustique>());
        tr->SetCellules(std::move(recepteur));
        m_Projet->AjouterCalculTr(std::move(tr));
    }
    void EcrireBases(const std::string& paroles, const std::string& fonds) {
        ASSERT_TRUE(EcrireFichierTest(CheminParoles(), paroles));
        ASSERT_TRUE(EcrireFichierTest(m_Harnais.Racine() + "/data/acoustique/bdd_bdf.txt", fonds));
    }
    std::string CheminParoles() const { return m_Harnais.Racine() + "/data/acoustique/bdd_bdp.txt"; }
    void EcrireFichiers(SFichiers fichiers) {
        if (fichiers.Listing) {
            ASSERT_TRUE(EcrireFichierTest(m_Hote.Base + "_dn.res", kListing));
        }
        if (fichiers.RecepteursTr) {
            ASSERT_TRUE(EcrireFichierTest(m_Hote.Base + "_tr.sou", FichierTr()));
        }
    }

    // A DN case with its source at the origin and cells 1, 2, 3 ... m along x, each at the
    // reference speech level minus `attenuation` in every band.
    CTypeCalculAcoustiqueDN& AjouterCasDN(int nbCellules, double attenuation = 10.0) {
        auto cas = std::make_unique<CTypeCalculAcoustiqueDN>();
        cas->SetLibelle("Poste " + std::to_string(m_Projet->GetNbCalculsDN() + 1));
        cas->SetPosition(0, 0, 1.2);
        CCellulesAcoustiques cellules;
        for (int i = 0; i < nbCellules; ++i) {
            auto cellule = std::make_unique<CCelluleAcoustique>();
            cellule->SetCentre(1.0 + i, 0.5, 1.2);
            cellule->SetNiveaux(std::vector<float>(7, static_cast<float>(50.0 - attenuation)));
            cellules.push_back(std::move(cellule));
        }
        cas->SetCellules(std::move(cellules));
        CTypeCalculAcoustiqueDN& ajoute = *cas;
        m_Projet->AjouterCalculDN(std::move(cas));
        return ajoute;
    }

    static std::string T(const QLineEdit* edit) { return DepuisQ(edit->text()); }
    std::vector<std::string> Boites() const {
        std::vector<std::string> textes;
        for (const auto& m : m_Harnais.Messages()) textes.push_back(m.Texte);
        return textes;
    }
};

}  // namespace parole
