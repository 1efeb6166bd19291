#pragma once
// The obstacle volume tests share this: the architecture dialogs' test host and scripted
// plane-type window, with a 10 x 5 x 4 box in the project; volumes added straight to the
// project; and the volume dialog shown offscreen.
#include <QLineEdit>
#include <memory>

#include "model/groupes/CGroupeVolume.h"
#include "support/ModeleTest.h"
#include "ui/architecture/TDefinitionArchitectureVolume.h"
#include "DialoguesArchitecture.h"

class DialogueVolumeTest : public DialogueArchitectureTest {
protected:
    DialogueVolumeTest() { NouveauProjetBoite(DOMAINE_ACOUSTIQUE, ANALYSE_OCTAVE); }

    // A new project of that kind, holding the box; no message left to look at.
    void NouveauProjetBoite(Domaine domaine, TypeAnalyse analyse, TypeEclairage eclairage = ECLAIRAGE_AUCUN) {
        Ouvrir(Essai(domaine, analyse, eclairage).Boite(10, 5, 4));
        Montres();
    }

    // A volume a x b x c with its corner at `o`, faces built, added to the project.
    CGroupeVolume* AjouterVolume(CPoint3D o, double a = 1, double b = 1, double c = 1) {
        CGroupeVolume* volume = VolumeBoite(o, a, b, c);
        EXPECT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(volume)), 1);
        return volume;
    }

    // The volume dialog on the volume at `indice` (-1 a new one), shown offscreen.
    TDefinitionArchitectureVolume& Volume(int indice = -1, bool exterieur = false) {
        m_Volume = std::make_unique<TDefinitionArchitectureVolume>(m_Hote);
        m_Volume->SetIndiceEdition(indice);
        m_Volume->SetExterieur(exterieur);
        m_Volume->show();
        m_Harnais.Piloter(*m_Volume);
        return *m_Volume;
    }
    // Types the nine fields, in the dialog's order.
    void Champs(const char* a, const char* b, const char* c, const char* x, const char* y, const char* z,
                const char* rx = "0", const char* ry = "0", const char* rz = "0") {
        const char* noms[] = {"A", "B", "C", "X", "Y", "Z", "Rx", "Ry", "Rz"};
        const char* textes[] = {a, b, c, x, y, z, rx, ry, rz};
        for (int i = 0; i < 9; ++i) {
            if (*textes[i]) m_Harnais.Saisir(noms[i], textes[i]);
            else if (auto* champ = m_Harnais.Controle<QLineEdit>(noms[i])) champ->clear();
        }
    }

    std::unique_ptr<TDefinitionArchitectureVolume> m_Volume;
};
