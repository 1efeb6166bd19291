#pragma once
// The receiver windows' tests share this: the test host, whose open acoustic project has a
// 10 x 5 x 4 m cubic building and a chosen calculation type; entities of every receiver kind made
// in a line; a window of the test shown offscreen so that its show step has run.
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/ModeleTest.h"

class ProjetRecepteursTest : public DialogueSurHoteTest {
protected:
    ProjetRecepteursTest() { NouveauProjet(CALCUL_TR); }

    void NouveauProjet(TypeCalcul type, TypeAnalyse analyse = ANALYSE_OCTAVE) {
        m_Dialogue.reset();
        CCelluleAcoustique::InitialiserDiametres();
        ProjetEssai essai;
        essai.Projet().SetTypeAnalyse(analyse);
        m_Projet = &Ouvrir(essai.Boite(10, 5, 4));
        m_Projet->SetTypeCalculAcoustique(type);
        m_Projet->SetModifie(false);
        Montres();
    }

    // A case of that kind with its source at `source` and a cell at each point.
    template <class T>
    T* AjouterCas(const std::string& libelle, CPoint3D source, const std::vector<CPoint3D>& cellules) {
        auto cas = std::make_unique<T>();
        cas->SetLibelle(libelle);
        cas->SetPosition(source.x, source.y, source.z);
        CCellulesAcoustiques liste;
        for (const CPoint3D& p : cellules) {
            liste.push_back(std::make_unique<CCelluleAcoustique>());
            liste.back()->SetCentre(p);
        }
        cas->SetCellules(std::move(liste));
        T* brut = cas.get();
        if constexpr (std::is_same_v<T, CTypeCalculAcoustiqueTr>) m_Projet->AjouterCalculTr(std::move(cas));
        else if constexpr (std::is_same_v<T, CTypeCalculAcoustiqueD2S>) m_Projet->AjouterCalculD2S(std::move(cas));
        else m_Projet->AjouterCalculDN(std::move(cas));
        return brut;
    }

    // A zone with the x+ direction only, laid out.
    CZoneDeDecroissance* AjouterZone(const std::string& libelle, CPoint3D source, double longueur = 24) {
        auto zone = std::make_unique<CZoneDeDecroissance>();
        zone->SetLibelle(libelle);
        zone->SetPosition(source.x, source.y, source.z);
        zone->SetPuissance(90);
        zone->SetDirections(true, false, false, false);
        zone->SetLongueurs(longueur, 24, 24, 24);
        zone->GenererCellules();
        CZoneDeDecroissance* brut = zone.get();
        m_Projet->AjouterZoneDeDecroissance(std::move(zone));
        return brut;
    }

    CSourceAcoustique* AjouterSourcePropagation(const std::string& libelle, CPoint3D position) {
        auto source = std::make_unique<CSourceAcoustique>();
        source->SetLibelle(libelle);
        source->SetPosition(position.x, position.y, position.z);
        CSourceAcoustique* brut = source.get();
        m_Projet->AjouterSourceAcoustique(std::move(source));
        return brut;
    }

    void AjouterCellulePropagation(CPoint3D centre) {
        auto cellule = std::make_unique<CCelluleAcoustique>();
        cellule->SetCentre(centre);
        m_Projet->AjouterCelluleAcoustique(std::move(cellule));
    }

    // The window, shown offscreen in that mode.
    template <class T>
    T& Dialogue(int indice) {
        m_Dialogue.reset();
        auto dialogue = std::make_unique<T>(m_Hote);
        T& d = *dialogue;
        d.SetIndiceEdition(indice);
        m_Dialogue = std::move(dialogue);
        d.show();
        m_Harnais.Piloter(d);
        Montres();
        return d;
    }

    // A real as the windows show it, with the program's decimal separator.
    static std::string R(double v) { return FloatToStr(v); }
    static void Ecrire(QLineEdit* edit, const std::string& texte) { edit->setText(VersQ(texte)); }
    static std::string Lire(const QLineEdit* edit) { return DepuisQ(edit->text()); }

    CProjet* m_Projet = nullptr;
    std::unique_ptr<QWidget> m_Dialogue;
};
