#pragma once
// The architecture dialogs' tests share this: the dialog installation and its test host, an open
// project of the kind a test asks for (acoustic, by octave bands, until it asks), its acoustic
// types, and the scripted acoustic plane-type window.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/projet/CProjet.h"
#include "support/DialogueEssai.h"
#include "TypesAcoustiques.h"

// A list of texts: the messages shown, the lines of a list box.
using Noms = std::vector<std::string>;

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
