/*
 * Reads a map file, combines it with the levels held by the receiver cells and hands the result
 * back to them. ButtonOKClick drives the sequence: it checks the path, fills a temporary map
 * through LireCartographie, builds new tables through CombinerCartographies, and only then writes
 * to the cells. Both steps wrap free functions of the same name and return 1 on success, so any
 * other value ends the import before the cells are written.
 */
#include "results/acoustique/TResultatImporterCartographieAcoustique.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"

TResultatImporterCartographieAcoustique::TResultatImporterCartographieAcoustique(CProjet& projet,
                                                                                 QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Projet(projet) {
    setObjectName("ResultatImporterCartographieAcoustique");
    setWindowTitle("Importer cartographie");
    SetHelpContext(36);

    GroupBoxOperation =
        CreerGroupe(this, "GroupBoxOperation", "Type d'opération à effectuer sur la cartographie en cours");
    RadioButtonAjouter = CreerControle<QRadioButton>(GroupBoxOperation, "RadioButtonAjouter", "Ajouter");
    RadioButtonSoustraire = CreerControle<QRadioButton>(GroupBoxOperation, "RadioButtonSoustraire", "Soustraire");
    RadioButtonRemplacer = CreerControle<QRadioButton>(GroupBoxOperation, "RadioButtonRemplacer", "Remplacer");
    RadioButtonEcartRelatif = CreerControle<QRadioButton>(GroupBoxOperation, "RadioButtonEcartRelatif", "Ecart relatif");
    RadioButtonRemplacer->setChecked(true);
    auto* operations = new QGridLayout(GroupBoxOperation);
    operations->addWidget(RadioButtonAjouter, 0, 0);
    operations->addWidget(RadioButtonSoustraire, 0, 1);
    operations->addWidget(RadioButtonRemplacer, 1, 0);
    operations->addWidget(RadioButtonEcartRelatif, 1, 1);

    // The operation group has to exist before this call, which receives it along with the two
    // click handlers. The pointers copied below name the same widgets as m_Choix, so either route
    // reads the same state.
    m_Choix = CreerFenetreImport(*this, GroupBoxOperation, [this] { ButtonSelectionnerClick(); },
                                 [this] { ButtonOKClick(); });
    GroupBoxSelectionFichier = m_Choix.GroupBoxSelectionFichier;
    LabelFichier = m_Choix.LabelFichier;
    EditFichier = m_Choix.EditFichier;
    ButtonSelectionner = m_Choix.ButtonSelectionner;
    ButtonOK = m_Choix.ButtonOK;
    ButtonAnnuler = m_Choix.ButtonAnnuler;
}

void TResultatImporterCartographieAcoustique::ButtonSelectionnerClick() { ChoisirFichierResultats(m_Choix); }

OperationCartographie TResultatImporterCartographieAcoustique::Operation() const {
    if (RadioButtonAjouter->isChecked()) return OperationCartographie::Ajouter;
    if (RadioButtonSoustraire->isChecked()) return OperationCartographie::Soustraire;
    if (RadioButtonEcartRelatif->isChecked()) return OperationCartographie::EcartRelatif;
    // Reached when none of the three other buttons is ticked, so Remplacer is also the answer if
    // no button is ticked at all.
    return OperationCartographie::Remplacer;
}

int TResultatImporterCartographieAcoustique::LireCartographie(const std::string& chemin, CartographieImportee& carte) {
    CSablier sablier;
    // The leading :: is required: without it the name finds this two-argument member, which hides
    // the free function, and the call would not compile.
    return ::LireCartographie(m_Projet, chemin, carte);
}

int TResultatImporterCartographieAcoustique::CombinerCartographies(const CartographieImportee& carte,
                                                                   SCartographieCombinee& combinee) {
    const OperationCartographie operation = Operation();
    const char* cleMessage = nullptr;
    if (::CombinerCartographies(m_Projet, carte, operation, combinee, cleMessage) != 1) {
        if (cleMessage) Message(Texte(cleMessage));
        return -1;
    }
    // Recorded only once the combination has succeeded, so a failure leaves the project's previous
    // map nature in place.
    m_Projet.SetNatureCartographie(NatureApresOperation(operation));
    return 1;
}

void TResultatImporterCartographieAcoustique::ButtonOKClick() {
    // The result stays mrNone through each early return below; only the end of the method turns it
    // into mrOk.
    SetModalResult(mrNone);
    const std::string chemin = CheminDepuisQ(EditFichier->text());
    if (!FichierResultatsLisible(chemin)) {
        Message(Texte("MSG_ERR_477"));
        return;
    }
    CartographieImportee carte;
    if (LireCartographie(chemin, carte) != 1) {
        Message(Texte("MSG_ERR_476"));
        return;
    }
    SCartographieCombinee combinee;
    if (CombinerCartographies(carte, combinee) != 1) {
        Message(Texte("MSG_ERR_475"));
        return;
    }

    // Every value was computed: the cells take the combined map.
    const int nbLignes = NbLignesCartographie(m_Projet);
    // The index k is shared by the project's cells and the combined tables. A null cell is skipped
    // without shifting the others: if cell 1 is null, cell 2 still takes entry 2.
    for (int k = 0; k < m_Projet.GetNbCellulesAcoustiques(); ++k) {
        CCelluleAcoustique* cellule = m_Projet.GetCelluleAcoustique(k);
        if (!cellule) continue;
        // The tables are moved, not copied, so combinee must not be read again for this cell
        // afterwards.
        cellule->SetNiveaux(std::move(combinee.Niveaux[static_cast<size_t>(k)]));
        cellule->SetNiveauxTotaux(std::move(combinee.Totaux[static_cast<size_t>(k)]));
        cellule->DimensionnerNiveaux(m_Projet.GetNbSourcesAcoustiques(), nbLignes);
    }
    m_Projet.SetCartographieImportee(true);
    SetModalResult(mrOk);
}
