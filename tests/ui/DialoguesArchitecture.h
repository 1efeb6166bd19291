#pragma once
// The architecture dialogs' tests share this: the dialog installation and its test host, an open
// project of the kind a test asks for (acoustic, by octave bands, until it asks), its acoustic
// types, and the scripted acoustic plane-type window.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/geometrie/CBatimentContour.h"
#include "model/projet/CProjet.h"
#include "support/DialogueEssai.h"
#include "TypesAcoustiques.h"

// A list of texts: the messages shown, the lines of a list box.

class DialogueArchitectureTest : public DialogueSurHoteTest {
protected:
    DialogueArchitectureTest() { NouveauProjet(DOMAINE_ACOUSTIQUE, ANALYSE_OCTAVE); }

    // An empty project of that kind: an acoustic one takes the analysis, another the lighting.
    static ProjetEssai Essai(Domaine domaine, TypeAnalyse analyse, TypeEclairage eclairage = ECLAIRAGE_AUCUN) {
        ProjetEssai essai(domaine);
        if (domaine == DOMAINE_ACOUSTIQUE) essai.Projet().SetTypeAnalyse(analyse);
        else essai.Eclairage(eclairage);
        return essai;
    }
    // Opens an empty project of that kind; no message left to look at.
    void NouveauProjet(Domaine domaine, TypeAnalyse analyse, TypeEclairage eclairage = ECLAIRAGE_AUCUN) {
        Ouvrir(Essai(domaine, analyse, eclairage));
        Montres();
    }

    CProprieteAcoustique* AjouterPropriete(const std::string& libelle) {
        return AjouterTypeAcoustique(*m_Projet, libelle);
    }

    using SRecu = SRecuTypes;
    // The next plane-type window records what it was handed, puts `choix` in its list and closes
    // with `resultat`.
    void TypesDePlans(SRecu& recu, std::vector<CProprieteAcoustique*> choix, int resultat = mrOk) {
        TypesAcoustiques(Script(), recu, std::move(choix), resultat);
    }
};

// A project whose building stands around the origin (10 x 10 x 4, from -5 to 5 along x and y).
class LocalAutourOrigineTest : public DialogueArchitectureTest {
protected:
    LocalAutourOrigineTest() { Batiment(); }

    void Batiment() {
        m_Projet->SetBatiment(std::make_unique<CBatimentContour>(
            4.0, std::vector<CPoint2D>{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}));
        Montres();
    }
    void Eclairage() {
        NouveauProjet(DOMAINE_ECLAIRAGE, ANALYSE_OCTAVE, ECLAIRAGE_ARTIFICIEL);
        Batiment();
    }
};
