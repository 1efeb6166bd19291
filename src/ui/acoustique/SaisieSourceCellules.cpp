/*
 * Reads and checks the source fields that several dialogs share, and builds the group of controls
 * that holds them. The checks return the text of the first fault and leave showing it to the
 * caller; only ConfirmerChangementDiametre opens a message itself. The cell diameter is compared
 * throughout with the one CCelluleAcoustique holds for the current calculation type, and a refused
 * or declined diameter is replaced by that one in the edit.
 */
#include "ui/acoustique/SaisieSourceCellules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "core/TFormHalvane.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/commun/OutilsFenetre.h"

bool LireReelChamp(const QLineEdit& champ, double& valeur) { return TryStrToFloat(DepuisQ(champ.text()), valeur); }

std::string TexteReel(double valeur) { return FloatToStr(valeur); }

// The fields of `source` are filled as they are read, so after a fault it may hold new values
// beside old ones; use it only when the returned text is empty.
std::string VerifierSourceSaisie(const QLineEdit& libelle, const QLineEdit& x, const QLineEdit& y,
                                 const QLineEdit& h, const QLineEdit* puissance, SSourceSaisie& source) {
    source.Libelle = DepuisQ(libelle.text());
    if (source.Libelle.empty()) return Texte("MSG_ERR_389");
    if (source.Libelle.find_first_of("\t\r\n") != std::string::npos) return Texte("MSG_LIBELLE_REFUSE");
    if (!LireReelChamp(x, source.X)) return Texte("MSG_ERR_384");
    if (!LireReelChamp(y, source.Y)) return Texte("MSG_ERR_385");
    if (!LireReelChamp(h, source.H)) return Texte("MSG_ERR_386");
    // Without a power field, source.Puissance is left as the caller had it.
    if (puissance && !LireReelChamp(*puissance, source.Puissance)) return Texte("MSG_ERR_387");
    // Signs come after all the reads: an unreadable height is reported before a negative x.
    if (source.X < 0 || source.Y < 0 || source.H < 0) return Texte("MSG_ERR_388");
    return {};
}

// The tolerance keeps a diameter that was formatted for the edit and read back from passing for a
// change.
bool DiametreChange(double diametre) {
    return !EgaliteReels(diametre, CCelluleAcoustique::GetDiametreCourant(), kToleranceValeurs);
}

std::string VerifierDiametreSaisi(QLineEdit& edit, const CProjet& projet, double& diametre) {
    std::string faute;
    if (!LireReelChamp(edit, diametre))
        faute = Texte("MSG_ERR_231");
    else if (diametre <= 0 || !CCelluleAcoustique::DiametreValide(diametre))
        // The size table refuses what a cell cannot be: refused here rather than lost later.
        faute = Texte("MSG_ERR_232");
    else if (DiametreChange(diametre) && !projet.RecepteursDansBatiment(diametre))
        faute = Texte("MSG_ERR_233");
    // Only the edit goes back to the current diameter: after a refused size, `diametre` still
    // holds the refused value.
    if (!faute.empty()) edit.setText(VersQ(TexteReel(CCelluleAcoustique::GetDiametreCourant())));
    return faute;
}

void ConfirmerChangementDiametre(QLineEdit& edit, const CProjet& projet) {
    double diametre = 0;
    // A text that is not a real raises no question here; VerifierDiametreSaisi is the one that
    // refuses it.
    if (!LireReelChamp(edit, diametre) || !DiametreChange(diametre)) return;
    std::string libelle;
    projet.GetLibelleTypeCalcul(libelle);
    if (TFormHalvane::Message(Texte("MSG_QUES_058", libelle), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question,
                              MB_YESNO) == IDNO)
        edit.setText(VersQ(TexteReel(CCelluleAcoustique::GetDiametreCourant())));
}

// The controls are children of `groupe`, which owns them; the returned structure only points to
// them and must not outlive the group.
SControlesSource CreerControlesSource(TFormHalvane& fenetre, QGroupBox& groupe) {
    QWidget* g = &groupe;
    SControlesSource c{};
    c.LabelNoSource = CreerLabel(g, "LabelNoSource", "Source N° : ");
    c.ComboSource = Nommer(new QComboBox(g), "ComboSource");
    c.ButtonImporter = CreerBouton(g, "ButtonImporter", "Importer...");
    c.LabelLibelle = CreerLabel(g, "LabelLibelle", "Libellé : ");
    c.EditLibelle = CreerEdit(g, "EditLibelle");
    c.LabelXSource = CreerLabel(g, "LabelXSource", "Position en x :");
    c.EditX = CreerEdit(g, "EditX");
    c.LabelYSource = CreerLabel(g, "LabelYSource", "Position en y :");
    c.EditY = CreerEdit(g, "EditY");
    c.LabelHauteur = CreerLabel(g, "LabelHauteur", "Hauteur :");
    c.EditH = CreerEdit(g, "EditH");
    c.LabelDiametreCellules = CreerLabel(g, "LabelDiametreCellules", "Diamètre des cellules : ");
    c.EditDiam = CreerEdit(g, "EditDiam");
    c.LabelMessageSource = CreerLabel(g, "LabelMessageSource", "Source");
    c.LabelMessageSource->setWordWrap(true);
    c.LabelNoSource->setBuddy(c.ComboSource);
    c.LabelLibelle->setBuddy(c.EditLibelle);
    c.LabelXSource->setBuddy(c.EditX);
    c.LabelYSource->setBuddy(c.EditY);
    c.LabelHauteur->setBuddy(c.EditH);
    c.LabelDiametreCellules->setBuddy(c.EditDiam);
    // The label edit is left out because it takes free text.
    for (QLineEdit* edit : {c.EditX, c.EditY, c.EditH, c.EditDiam}) fenetre.SaisieReelle(edit);

    // Building the grid with the group as parent installs it as the group's layout, so the group
    // must not have one already.
    c.Grille = new QGridLayout(g);
    c.Grille->addWidget(c.LabelNoSource, 0, 0);
    c.Grille->addWidget(c.ComboSource, 0, 1);
    c.Grille->addWidget(c.ButtonImporter, 0, 3);
    c.Grille->addWidget(c.LabelLibelle, 1, 0);
    c.Grille->addWidget(c.EditLibelle, 1, 1, 1, 3);
    c.Grille->addWidget(c.LabelXSource, 2, 0);
    c.Grille->addWidget(c.EditX, 2, 1);
    c.Grille->addWidget(c.LabelYSource, 2, 2);
    c.Grille->addWidget(c.EditY, 2, 3);
    c.Grille->addWidget(c.LabelHauteur, 3, 0);
    c.Grille->addWidget(c.EditH, 3, 1);
    return c;
}

void RemplirChoixSource(QComboBox& choix, int indiceEdition, int nombre) {
    choix.clear();
    if (indiceEdition >= 0) {
        // Indices start at 0 and shown numbers at 1: index 4 shows "5".
        choix.addItem(VersQ(IntToStr(indiceEdition + 1)));
    } else {
        choix.addItem(VersQ(Texte("LIB_NouvelleSource")));
        // Here the item at position p, from 1 up, stands for the source of index p - 1, position 0
        // being the new source.
        if (indiceEdition == -2)
            for (int i = 1; i <= nombre; ++i) choix.addItem(VersQ(IntToStr(i)));
    }
    choix.setCurrentIndex(0);
    LargeurSelonContenu(choix);
}
