// The acoustic import windows' "Sélectionner" opens in the open project's folder, where the
// calculation files lie, as the lighting import does; it opened in the program's working folder.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <memory>
#include <string>

#include "core/CLangue.h"
#include "platform/TexteQt.h"
#include "results/acoustique/TResultatImporterCartographieAcoustique.h"
#include "results/acoustique/TResultatImporterDecroissance.h"
#include "support/HoteResultatsTest.h"
#include "support/ProjetEssai.h"

namespace {

// Checks that both acoustic import windows open their file dialog in the project's folder with the
// results filter, and put the chosen path in their field. One loop runs both windows: it scripts
// the dialog's answer, calls the select handler on a window that is not shown, then inspects the
// request the script recorded.
class DossierImportAcoustique : public CHoteResultatsTest {};

TEST_F(DossierImportAcoustique, SelectionnerOuvreLeDossierDuProjet) {
    m_Projet = ProjetEssai().Octaves().Boite().Construire();
    m_Courant.emplace(m_Projet.get());
    struct Cas {
        const char* nom;
        std::function<void(const std::string& choisi)> selectionner;   // shows the window's choice
    };
    const Cas cas[] = {
        {"cartographie",
         [&](const std::string& choisi) {
             TResultatImporterCartographieAcoustique fenetre(*m_Projet);
             fenetre.ButtonSelectionnerClick();
             EXPECT_EQ(DepuisQ(fenetre.EditFichier->text()), choisi);
         }},
        {"decroissance",
         [&](const std::string& choisi) {
             TResultatImporterDecroissance fenetre(*m_Projet);
             fenetre.ButtonSelectionnerClick();
             EXPECT_EQ(DepuisQ(fenetre.EditFichier->text()), choisi);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The test never creates this file: the path only has to travel from the scripted dialog
        // to the field.
        const std::string choisi = m_Harnais.Racine() + "/etude_propa.sou";
        m_Harnais.Script().AjouterFichier(choisi);
        c.selectionner(choisi);
        // Fatal, because back() on an empty list is undefined. Requests accumulate over both
        // cases, so the last one belongs to the current window.
        ASSERT_FALSE(m_Harnais.Script().DemandesFichier().empty());
        const SOptionsFichier& options = m_Harnais.Script().DemandesFichier().back().Options;
        EXPECT_EQ(options.Dossier, m_Harnais.Racine());
        EXPECT_EQ(options.Filtre, Texte("LIB_FichierResultats"));
    }
}

}  // namespace
