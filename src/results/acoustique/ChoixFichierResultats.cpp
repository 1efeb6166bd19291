/*
 * Builds the content of an import window, with a file field, its browse button, OK and Cancel, and
 * serves that field afterwards. The caller supplies what the buttons do and gets the controls
 * back; ChoisirFichierResultats fills the field from the open dialog, and FichierResultatsLisible
 * tells whether a path can be read.
 */
#include "results/acoustique/ChoixFichierResultats.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "core/Services.h"
#include "core/TFormHalvane.h"
#include "platform/TexteQt.h"
#include "results/CHoteResultats.h"

// `suffixe` goes into the names of the group and the label alone; the field and the browse button
// keep fixed names. `milieu` may be null, and otherwise sits between the file group and the
// buttons.
SChoixFichierResultats CreerFenetreImport(TFormHalvane& fenetre, QWidget* milieu, std::function<void()> selectionner,
                                         std::function<void()> ok, const std::string& suffixe) {
    SChoixFichierResultats choix;
    choix.GroupBoxSelectionFichier =
        CreerGroupe(&fenetre, ("GroupBoxSelectionFichier" + suffixe).c_str(), "Sélection fichier");
    choix.LabelFichier = CreerLabel(choix.GroupBoxSelectionFichier, ("LabelFichier" + suffixe).c_str(), "Fichier : ");
    choix.EditFichier = CreerEdit(choix.GroupBoxSelectionFichier, "EditFichier");
    choix.EditFichier->setMinimumWidth(300);
    choix.LabelFichier->setBuddy(choix.EditFichier);
    choix.ButtonSelectionner = CreerBouton(choix.GroupBoxSelectionFichier, "ButtonSelectionner", "Sélectionner");
    auto* ligne = new QHBoxLayout(choix.GroupBoxSelectionFichier);
    ligne->addWidget(choix.LabelFichier);
    ligne->addWidget(choix.EditFichier, 1);
    ligne->addWidget(choix.ButtonSelectionner);

    const SBarreBoutons barre =
        CreerBarreBoutons(fenetre, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = std::move(ok)});
    choix.ButtonOK = barre.OK;
    // Enter in the window then presses OK.
    choix.ButtonOK->setDefault(true);
    choix.ButtonAnnuler = barre.Annuler;

    auto* colonne = new QVBoxLayout(&fenetre);
    colonne->addWidget(choix.GroupBoxSelectionFichier);
    if (milieu) colonne->addWidget(milieu);
    colonne->addLayout(barre.Ligne);
    // Holds the window at the size its content asks for, so the user cannot resize it.
    colonne->setSizeConstraint(QLayout::SetFixedSize);

    // With the window as context, the connection ends when the window is destroyed.
    QObject::connect(choix.ButtonSelectionner, &QPushButton::clicked, &fenetre, std::move(selectionner));
    return choix;
}

bool ChoisirFichierResultats(const SChoixFichierResultats& choix, const char* cleFiltre, const std::string& dossier) {
    SOptionsFichier options;
    options.Filtre = Texte(cleFiltre);
    // The calculation files lie beside the project.
    options.Dossier = dossier.empty() ? DossierProjetHote() : dossier;
    const std::optional<std::string> chemin = Services().OuvrirFichier(options);
    // On cancel the field keeps its former path.
    if (!chemin) return false;
    choix.EditFichier->setText(CheminVersQ(*chemin));
    return true;
}

bool FichierResultatsLisible(const std::string& chemin) {
    std::error_code erreur;
    // The error code keeps a failed lookup from throwing; a folder or a missing file gives false.
    if (chemin.empty() || !std::filesystem::is_regular_file(chemin, erreur)) return false;
    // Opening is the real test, as a file may exist without being readable; nothing is read from
    // it.
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) return false;
    std::fclose(fichier);
    return true;
}
