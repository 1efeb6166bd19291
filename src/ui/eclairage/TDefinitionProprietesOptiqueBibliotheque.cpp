// The material library side of the optical properties window: listing the library, loading a
// material into the edits, saving the edits as a new library file.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "core/CLangue.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/eclairage/BibliothequeMateriauxOptiques.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"

void TDefinitionProprietesOptique::RemplirListeMateriaux() {
    const QSignalBlocker bloque(ListeMateriau);
    ListeMateriau->clear();
    QStringList noms;
    if (!ListerMateriauxOptiques(DossierMateriauxOptiques(), noms)) {
        Message(Texte("MSG_ERR_215"));
        return;
    }
    ListeMateriau->addItems(noms);   // sorted by the list
}

void TDefinitionProprietesOptique::SelectionMateriau() {
    const QList<QListWidgetItem*> choisis = ListeMateriau->selectedItems();
    if (choisis.isEmpty()) return;
    const std::optional<SMateriauOptique> materiau =
        LireMateriauOptique(DossierMateriauxOptiques(), choisis.front()->text());
    if (!materiau) return;
    // What the file does not hold leaves its edit as it was; cell counts and ComboType stay.
    EditLabel->setText(VersQ(materiau->Libelle));
    if (materiau->Reflexion) EditReflexion->setText(VersQ(FloatToStr(*materiau->Reflexion)));
    if (materiau->Transmission) EditTransmission->setText(VersQ(FloatToStr(*materiau->Transmission)));
    if (materiau->TypeReflexion == 1.0) ComboTypeReflexion->setCurrentIndex(0);
    else if (materiau->TypeReflexion == 2.0) ComboTypeReflexion->setCurrentIndex(1);
}

void TDefinitionProprietesOptique::ButtonNouveauMateriauOptiqueClick() {
    const std::string libelle = DepuisQ(EditLabel->text());
    if (libelle.empty()) {
        Message(Texte("MSG_ERR_218"));
        return;
    }
    // The label names the file: it must not lead out of the library.
    if (!LibelleMateriauOptiqueAccepte(libelle)) {
        Message(Texte("MSG_MATERIAU_OPTIQUE_NOM_REFUSE"));
        return;
    }
    if (Message(Texte("MSG_QUES_018"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_YESNO) != IDYES) return;
    if (VerifierSaisie() != 1) return;

    double reflexion = 0, transmission = 0;
    TryStrToFloat(DepuisQ(EditReflexion->text()), reflexion);
    TryStrToFloat(DepuisQ(EditTransmission->text()), transmission);
    std::string erreur;
    if (!EcrireMateriauOptique(DossierMateriauxOptiques(), libelle, reflexion, ComboTypeReflexion->currentIndex() != 0,
                               transmission, erreur)) {
        Message(Texte("MSG_MATERIAU_OPTIQUE_NON_ENREGISTRE", erreur));
        return;
    }
    RemplirListeMateriaux();
}
