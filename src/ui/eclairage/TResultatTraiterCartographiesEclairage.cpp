/*
 * Lets the user gather project files and averages their lighting maps into the current project.
 * The list widget is the only store of the paths: the buttons add or remove rows, and OK reads the
 * rows back through Fichiers. ButtonOKClick then checks the number of files, checks that each has
 * its results, and runs the calculation. The dialog closes only when all of these succeed; rows at
 * fault are left selected for the user.
 */
#include "ui/eclairage/TResultatTraiterCartographiesEclairage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculation/MoyenneCartographiesEclairage.h"
#include "calculation/MoyenneEclairements.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "core/ListeChemins.h"
#include "core/Services.h"
#include "model/projet/CProjet.h"
#include "platform/FichierTexte.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"

TResultatTraiterCartographiesEclairage::TResultatTraiterCartographiesEclairage(CHoteEdition& hote,
                                                                               QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("ResultatTraiterCartographiesEclairage");
    setWindowTitle(QString::fromUtf8("Traiter cartographies éclairage"));
    SetHelpContext(kAideTraiterCartographiesEclairage);
    CreerControles();
    // Needs the controls made just above. The list starts with the paths GetCartographiesMoyennees
    // returns.
    for (const std::string& chemin : GetCartographiesMoyennees()) ListBoxFichiers->addItem(CheminVersQ(chemin));
}

void TResultatTraiterCartographiesEclairage::CreerControles() {
    GroupBoxFichiers = CreerGroupe(this, "GroupBoxFichiers", "Liste des résultats des fichiers à traiter");
    ListBoxFichiers = Nommer(new QListWidget(GroupBoxFichiers), "ListBoxFichiers");
    // Several rows can be selected at once, which serves removal and also lets ButtonOKClick mark
    // every file without results together.
    ListBoxFichiers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBoxFichiers->setMinimumSize(460, 200);
    ListeDeChemins(*ListBoxFichiers);   // a long path elided in its middle, whole in its tooltip
    ButtonAjouterFichiers = CreerBouton(GroupBoxFichiers, "ButtonAjouterFichiers", "Ajouter fichiers...");
    LierBouton(ButtonAjouterFichiers, mrNone, [this] { ButtonAjouterFichiersClick(); });
    ButtonRetirerFichiers = CreerBouton(GroupBoxFichiers, "ButtonRetirerFichiers", "Retirer fichiers");
    LierBouton(ButtonRetirerFichiers, mrNone, [this] { ButtonRetirerFichiersClick(); });
    ButtonProjetCourant = CreerBouton(GroupBoxFichiers, "ButtonProjetCourant", "Projet courant");
    LierBouton(ButtonProjetCourant, mrNone, [this] { ButtonProjetCourantClick(); });
    auto* actions = new QVBoxLayout;
    for (QPushButton* b : {ButtonAjouterFichiers, ButtonRetirerFichiers, ButtonProjetCourant}) actions->addWidget(b);
    actions->addStretch();
    auto* groupe = new QHBoxLayout(GroupBoxFichiers);
    groupe->addWidget(ListBoxFichiers, 1);
    groupe->addLayout(actions);

    QHBoxLayout* barre = CreerBarreOKAnnuler(*this);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(GroupBoxFichiers, 1);
    principal->addLayout(barre);
}

// Entry i is the text of row i. ButtonOKClick relies on this match to turn an index into the row
// to select.
std::vector<std::string> TResultatTraiterCartographiesEclairage::Fichiers() const {
    std::vector<std::string> fichiers;
    for (int i = 0; i < ListBoxFichiers->count(); ++i)
        fichiers.push_back(CheminDepuisQ(ListBoxFichiers->item(i)->text()));
    return fichiers;
}

// A path already listed is ignored, so no file is entered twice under the same spelling. The
// comparison is case-sensitive: two spellings that differ only in case make two rows.
void TResultatTraiterCartographiesEclairage::AjouterFichier(const std::string& chemin) {
    const QString texte = CheminVersQ(chemin);
    if (ListBoxFichiers->findItems(texte, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        ListBoxFichiers->addItem(texte);
}

void TResultatTraiterCartographiesEclairage::ButtonAjouterFichiersClick() {
    SOptionsFichier options;
    options.Filtre = Texte("LIB_FichierProjet");
    options.Dossier = m_Hote.DossierProjet();
    const std::optional<std::vector<std::string>> chemins = Services().OuvrirFichiers(options);
    // No value means that no choice was made, and the list stays as it is.
    if (!chemins) return;
    CSablier sablier;
    for (const std::string& chemin : *chemins) AjouterFichier(chemin);
}

void TResultatTraiterCartographiesEclairage::ButtonRetirerFichiersClick() {
    const QList<QListWidgetItem*> choisis = ListBoxFichiers->selectedItems();
    if (choisis.isEmpty()) {
        Services().Message(Texte("MSG_ERR_592"));
        return;
    }
    // Deleting an item also takes its row out of the widget. The loop runs over the list returned
    // by selectedItems, which these removals do not alter.
    for (QListWidgetItem* item : choisis) delete item;
}

void TResultatTraiterCartographiesEclairage::ButtonProjetCourantClick() { AjouterFichier(m_Hote.CheminProjet()); }

void TResultatTraiterCartographiesEclairage::ButtonOKClick() {
    // Set first so that every early return below leaves the dialog open; only the last line turns
    // it into mrOk.
    SetModalResult(mrNone);
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    const std::vector<std::string> fichiers = Fichiers();
    if (fichiers.size() < 2) {
        Services().Message(Texte("MSG_ERR_589"));
        return;
    }
    // Every project must have its results.
    const bool naturel = projet->GetTypeEclairage() == ECLAIRAGE_NATUREL;
    // Clears the user's own selection, so that after the loop the selected rows are exactly the
    // files whose results are missing. The loop goes through all the files instead of stopping at
    // the first: if rows 1 and 3 lack results, both are marked before the single message.
    ListBoxFichiers->clearSelection();
    bool manquant = false;
    for (int i = 0; i < ListBoxFichiers->count(); ++i) {
        if (FichierExiste(FichierTemoinMoyenne(fichiers[static_cast<size_t>(i)], naturel))) continue;
        ListBoxFichiers->item(i)->setSelected(true);
        manquant = true;
    }
    if (manquant) {
        Services().Message(Texte("MSG_ERR_590"));
        return;
    }

    SEchecMoyenne echec;
    int resultat = 0;
    {
        // The inner block ends the hourglass's life before any failure message is shown.
        CSablier sablier;
        resultat = MoyennerCartographiesEclairage(*projet, fichiers, echec);
    }
    if (resultat != 1) {
        // A negative index means that the failure belongs to no particular row, and nothing is
        // selected.
        if (echec.Indice >= 0) ListBoxFichiers->item(echec.Indice)->setSelected(true);
        Services().Message(echec.Chemin.empty() ? Texte(echec.Cle) : Texte(echec.Cle, TexteDeChemin(echec.Chemin)));
        return;
    }
    SetModalResult(mrOk);
}
