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
#include "core/Services.h"
#include "core/TFormHalvane.h"
#include "platform/TexteQt.h"

SChoixFichierResultats CreerFenetreImport(TFormHalvane& fenetre, QWidget* milieu, std::function<void()> selectionner,
                                         std::function<void()> ok) {
    SChoixFichierResultats choix;
    choix.GroupBoxSelectionFichier = new QGroupBox(QString::fromUtf8("Sélection fichier"), &fenetre);
    choix.GroupBoxSelectionFichier->setObjectName("GroupBoxSelectionFichier");
    choix.LabelFichier = new QLabel(QString::fromUtf8("Fichier : "), choix.GroupBoxSelectionFichier);
    choix.LabelFichier->setObjectName("LabelFichier");
    choix.EditFichier = new QLineEdit(choix.GroupBoxSelectionFichier);
    choix.EditFichier->setObjectName("EditFichier");
    choix.EditFichier->setMinimumWidth(300);
    choix.LabelFichier->setBuddy(choix.EditFichier);
    choix.ButtonSelectionner = new QPushButton(QString::fromUtf8("Sélectionner"), choix.GroupBoxSelectionFichier);
    choix.ButtonSelectionner->setObjectName("ButtonSelectionner");
    auto* ligne = new QHBoxLayout(choix.GroupBoxSelectionFichier);
    ligne->addWidget(choix.LabelFichier);
    ligne->addWidget(choix.EditFichier, 1);
    ligne->addWidget(choix.ButtonSelectionner);

    choix.ButtonOK = new QPushButton("OK", &fenetre);
    choix.ButtonOK->setObjectName("ButtonOK");
    choix.ButtonOK->setDefault(true);
    choix.ButtonAnnuler = new QPushButton("Annuler", &fenetre);
    choix.ButtonAnnuler->setObjectName("ButtonAnnuler");
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(choix.ButtonOK);
    boutons->addWidget(choix.ButtonAnnuler);

    auto* colonne = new QVBoxLayout(&fenetre);
    colonne->addWidget(choix.GroupBoxSelectionFichier);
    if (milieu) colonne->addWidget(milieu);
    colonne->addLayout(boutons);
    colonne->setSizeConstraint(QLayout::SetFixedSize);

    QObject::connect(choix.ButtonSelectionner, &QPushButton::clicked, &fenetre, std::move(selectionner));
    fenetre.LierBouton(choix.ButtonOK, mrOk, std::move(ok));
    fenetre.LierBouton(choix.ButtonAnnuler, mrCancel);
    fenetre.SetBoutonAnnuler(choix.ButtonAnnuler);
    return choix;
}

void ChoisirFichierResultats(const SChoixFichierResultats& choix) {
    SOptionsFichier options;
    options.Filtre = Texte("LIB_FichierResultats");
    const std::optional<std::string> chemin = Services().OuvrirFichier(options);
    if (chemin) choix.EditFichier->setText(VersQ(*chemin));
}

bool FichierResultatsLisible(const std::string& chemin) {
    std::error_code erreur;
    if (chemin.empty() || !std::filesystem::is_regular_file(chemin, erreur)) return false;
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) return false;
    std::fclose(fichier);
    return true;
}
