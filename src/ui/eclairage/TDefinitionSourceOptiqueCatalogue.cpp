// The luminaire catalogue of the light source window: the list, its sort, the reading of a
// luminaire into the fields and the saving of the fields as a new luminaire.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "model/eclairage/CVolumePhotometrique.h"
#include "model/projet/CProjet.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"
#include "platform/Nombres.h"
#include "results/CHoteEdition.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/eclairage/CatalogueLuminaires.h"
#include "ui/eclairage/TDefinitionLuminaire.h"
#include "ui/eclairage/TDefinitionSourceOptique.h"

namespace {

// The file a line was listed from, kept with its first column.
constexpr int kRoleFichier = Qt::UserRole;

// Compares without regard to the case of the letters a to z, as the list did.
int ComparerSansCasse(const std::string& a, const std::string& b) {
    // Only the common length is walked. The bytes outside A to Z are compared as they are, so
    // accented letters in different cases count as different.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto bas = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        // The cast to unsigned comes after the folding: where char is signed, an accented byte
        // would be negative and sort before the plain letters.
        const auto ca = static_cast<unsigned char>(bas(a[i])), cb = static_cast<unsigned char>(bas(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With the common part equal the shorter text comes first: "ABC" against "abcd" gives -1.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::string TexteColonne(const QTreeWidgetItem* ligne, int colonne) { return DepuisQ(ligne->text(colonne)); }

}  // namespace

// --- The list and its sort

void TDefinitionSourceOptique::ListerLuminaires() {
    // Emptying and refilling the list must not run the handlers tied to its signals, which would
    // read a luminaire into the fields.
    const QSignalBlocker bloque(ListViewLuminaires);
    ListViewLuminaires->setUpdatesEnabled(false);
    ListViewLuminaires->clear();
    std::vector<SLigneLuminaire> lignes;
    // The result is tested only after the repaint has been switched on again, so the error message
    // never opens over a frozen list.
    const bool lu = ListerFichiersLuminaires(DossierLuminaires(), lignes);
    for (const SLigneLuminaire& l : lignes) {
        auto* ligne = new QTreeWidgetItem(ListViewLuminaires, QStringList{VersQ(l.Type), VersQ(l.Marque),
                                                                         VersQ(l.Modele), VersQ(l.Reference)});
        // The name is kept as raw bytes, so LireLuminaire gets it back exactly, with no text
        // conversion in between.
        ligne->setData(kColonneType, kRoleFichier, QByteArray::fromStdString(l.Fichier));
    }
    ListViewLuminaires->setUpdatesEnabled(true);
    if (!lu) {
        Erreur("MSG_ERR_293");
        return;
    }
    TrierLuminaires();
    for (int c = 0; c < kNbColonnesLuminaires; ++c) ListViewLuminaires->resizeColumnToContents(c);
}

int TDefinitionSourceOptique::ListViewLuminairesCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const {
    // Columns to the left of the sort column play no part. With ColonneTri at kColonneMarque, two
    // rows of the same brand are ordered by model, then by reference, and they compare as 0 if
    // only their types differ.
    int ordre = 0;
    for (int c = ColonneTri; c < kNbColonnesLuminaires && ordre == 0; ++c)
        ordre = ComparerSansCasse(TexteColonne(a, c), TexteColonne(b, c));
    // The sign turns the whole result, the tie-breaking columns included, so a descending list is
    // the exact reverse order and not just a reversed first column.
    return TriCroissant ? ordre : -ordre;
}

// Sorts by taking the rows out and putting the same objects back in order, so their file data and
// the pointer to the current row stay valid. The signals are blocked because the passing loss of
// the current row would otherwise look like a new choice and could overwrite what the user has
// typed in the fields.
void TDefinitionSourceOptique::TrierLuminaires() {
    const QSignalBlocker bloque(ListViewLuminaires);
    // Read before the rows leave the tree, since taking them out changes the current item.
    QTreeWidgetItem* choisie = ListViewLuminaires->currentItem();
    // A row taken out belongs to the caller until addTopLevelItem gives it back to the tree:
    // leaving the method between the two loops would leak the rows.
    std::vector<QTreeWidgetItem*> lignes;
    while (ListViewLuminaires->topLevelItemCount() > 0) lignes.push_back(ListViewLuminaires->takeTopLevelItem(0));
    // Stable, so rows that compare as 0 keep the order they had on screen.
    std::stable_sort(lignes.begin(), lignes.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return ListViewLuminairesCompare(a, b) < 0;
    });
    for (QTreeWidgetItem* ligne : lignes) ListViewLuminaires->addTopLevelItem(ligne);
    if (choisie) {
        ListViewLuminaires->setCurrentItem(choisie);
        choisie->setSelected(true);
    }
}

void TDefinitionSourceOptique::MarquerColonneTri() {
    ListViewLuminaires->header()->setSortIndicator(ColonneTri, TriCroissant ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TDefinitionSourceOptique::ListViewLuminairesColumnClick(int colonne) {
    if (colonne < 0 || colonne >= kNbColonnesLuminaires) return;
    // A second click on the same column flips the direction, while another column starts
    // ascending. Both members must be set before the two calls below, which read them.
    if (colonne == ColonneTri) {
        TriCroissant = !TriCroissant;
    } else {
        ColonneTri = colonne;
        TriCroissant = true;
    }
    MarquerColonneTri();
    TrierLuminaires();
}

// --- Reading a luminaire

void TDefinitionSourceOptique::ListViewLuminairesSelectItem() { LireLuminaire(); }

void TDefinitionSourceOptique::LireLuminaire() {
    const QList<QTreeWidgetItem*> choisies = ListViewLuminaires->selectedItems();
    if (choisies.isEmpty()) return;
    // The file the line was listed from: a name rebuilt from the columns would lose the runs of
    // separators and the parts past the fourth.
    const std::string fichier = choisies.front()->data(kColonneType, kRoleFichier).toByteArray().toStdString();
    // The whole file is read before any field is touched, so a luminaire that cannot be read
    // leaves the fields and the previous curve path as they were.
    const std::optional<SLuminaire> luminaire = LireFichierLuminaire(DossierLuminaires() + fichier);
    if (!luminaire) {
        Erreur("MSG_ERR_294");
        return;
    }
    // No control read here shows these two kinds. They are kept in members for ButtonNouveauClick,
    // which falls back on them when the project has no volume of the name shown.
    InterpolationDirecteLuminaire = luminaire->InterpolationDirecte;
    InterpolationIndirecteLuminaire = luminaire->InterpolationIndirecte;
    // The luminaire file gives the curve's name in code page 1252, while the paths are built in
    // UTF-8.
    FichierCourbeLuminaire = DossierCourbesLuminaires() + Cp1252VersUtf8(luminaire->Courbe);

    if (luminaire->EstIoCos()) {
        RadioCos->setChecked(true);
        // setChecked emits no clicked signal, so the handler is called by hand.
        RadioCosClick();
    } else {
        RadioVolume->setChecked(true);
        ComboVolume->setEnabled(true);
        EditNomVolume->setText(VersQ(luminaire->NomVolume()).toUpper());
        const CProjet* projet = m_Hote.Projet();
        // The first volume of that name wins. If there is none, -1 leaves the combo without a
        // choice while EditNomVolume still shows the name.
        int position = -1;
        for (int i = 0; projet && i < projet->GetNbVolumesPhotometriques() && position < 0; ++i)
            if (EgalSansCasseCp1252(projet->GetVolumePhotometrique(i)->GetNomVolume(), luminaire->NomVolume()))
                position = i;
        ComboVolume->setCurrentIndex(position);
    }
    EditNom->setText(VersQ(luminaire->Libelle));
    if (luminaire->EstRectangle()) {
        RadioRectangle->setChecked(true);
        RadioRectangleClick();
        EditLongueur->setText(VersQ(FloatToStr(luminaire->Longueur)));
        EditLargeur->setText(VersQ(FloatToStr(luminaire->Largeur)));
        EditRayon->clear();
    } else {
        RadioCercle->setChecked(true);
        RadioCercleClick();
        // A disc has its radius in Largeur; ButtonNouveauClick writes it to the same field.
        EditRayon->setText(VersQ(FloatToStr(luminaire->Largeur)));
        EditLongueur->clear();
        EditLargeur->clear();
    }
}

// --- Saving a new luminaire

bool TDefinitionSourceOptique::CopierCourbe() {
    // Under the cosine law, or with no project volume chosen, there is no curve to write and the
    // save may go on.
    if (!RadioVolume->isChecked() || ComboVolume->currentIndex() < 0) return true;
    const std::string courbe = TexteDe(EditNomVolume) + ".cg";
    const CProjet* projet = m_Hote.Projet();
    const CVolumePhotometrique* volume = projet ? projet->GetVolumePhotometrique(ComboVolume->currentIndex()) : nullptr;
    // The volume's name names the copy: it must stay a file of the curves folder.
    if (!volume || !NomCourbeLuminaireAccepte(courbe)) {
        Erreur("MSG_ERR_296");
        return false;
    }
    const std::string chemin = DossierCourbesLuminaires() + Cp1252VersUtf8(courbe);
    // Declining to overwrite is not a failure: the curve already in the folder stays, and the
    // luminaire is saved with a reference to it.
    if (FichierExiste(chemin) && !Question("MSG_QUES_024", "MSG_AVERTISSEMENT")) return true;
    if (volume->EcrireCourbe(chemin) != 1) {
        Erreur("MSG_ERR_296");
        return false;
    }
    return true;
}

// Everything typed is checked before the naming window opens, and nothing is written until the
// user has named the luminaire and confirmed.
void TDefinitionSourceOptique::ButtonNouveauClick() {
    const std::string libelle = TexteDe(EditNom);
    if (libelle.empty()) {
        Erreur("MSG_ERR_295");
        return;
    }
    if (VerifierSaisie() != 1) return;
    // The label, without its blanks, is the file's reference.
    const std::string reference = SansBlancsAutour(DepuisQ(EditNom->text().toUpper()));
    if (!PartieNomLuminaireAcceptee(reference)) {
        Erreur("MSG_NOM_LUMINAIRE_REFUSE");
        return;
    }
    if (VolumeManquant()) {
        Erreur("MSG_ERR_286");
        return;
    }
    SLuminaire luminaire;
    luminaire.Libelle = libelle;
    if (RadioCercle->isChecked()) {
        // The results of the conversions are not tested here, because VerifierSaisie has returned
        // 1 for these fields.
        TryStrToFloat(TexteDe(EditRayon), luminaire.Largeur);
    } else {
        TryStrToFloat(TexteDe(EditLongueur), luminaire.Longueur);
        TryStrToFloat(TexteDe(EditLargeur), luminaire.Largeur);
    }
    if (!TailleLuminaireEcrivable(luminaire.Longueur) || !TailleLuminaireEcrivable(luminaire.Largeur)) {
        Erreur("MSG_TAILLE_LUMINAIRE_REFUSEE");
        return;
    }

    TDefinitionLuminaire nommage(this);
    // The selected row offers its type, brand and model as a starting point for the naming window.
    if (const QList<QTreeWidgetItem*> choisies = ListViewLuminaires->selectedItems(); !choisies.isEmpty()) {
        nommage.TypeLuminaire = TexteColonne(choisies.front(), kColonneType);
        nommage.MarqueLuminaire = TexteColonne(choisies.front(), kColonneMarque);
        nommage.ModeleLuminaire = TexteColonne(choisies.front(), kColonneModele);
    }
    if (Services().MontrerModal(nommage) != mrOk) return;
    if (!Question("MSG_QUES_023", "MSG_CONFIRMATION")) return;
    // The curve goes first: if it cannot be written, no luminaire file is made that refers to it.
    if (!CopierCourbe()) return;

    const std::string chemin =
        DossierLuminaires() +
        Cp1252VersUtf8(NomFichierLuminaire(nommage.TypeLuminaire, nommage.MarqueLuminaire, nommage.ModeleLuminaire,
                                           reference));
    if (FichierExiste(chemin) && !Question("MSG_QUES_025", "MSG_AVERTISSEMENT")) return;

    if (RadioVolume->isChecked()) {
        luminaire.Courbe = TexteDe(EditNomVolume) + ".cg";
        const CVolumePhotometrique* volume = VolumeDuNom();
        luminaire.InterpolationDirecte = volume ? volume->GetInterpolationDirecte() : InterpolationDirecteLuminaire;
        // A project volume numbers its indirect kinds from 3 and the luminaire file from 0, so 4
        // is written as 1. The fallback value came from a luminaire file and needs no shift.
        luminaire.InterpolationIndirecte =
            volume ? volume->GetInterpolationIndirecte() - 3 : InterpolationIndirecteLuminaire;
    }
    std::string erreur;
    if (!EcrireFichierLuminaire(chemin, luminaire, erreur)) {
        Erreur("MSG_ERR_297");
        return;
    }
    // The list is rebuilt from the folder, so the new luminaire appears at its place in the
    // current sort.
    ListerLuminaires();
}
