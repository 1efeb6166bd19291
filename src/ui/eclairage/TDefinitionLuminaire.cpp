/*
 * Asks for a luminaire's type, brand and model in three editable boxes and hands them back through
 * three public strings. The opener fills the strings before the show; FormShow loads the boxes
 * from the catalogue listing and places the proposals, and ButtonOKClick writes the strings again
 * from the boxes. Prendre does this box by box and keeps the window open, through mrNone, when a
 * text is refused.
 */
#include "ui/eclairage/TDefinitionLuminaire.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "ui/commun/OutilsDialogue.h"
#include "ui/eclairage/CatalogueLuminaires.h"

namespace {

QComboBox* BoiteLibre(QWidget* parent, const char* nom) {
    auto* boite = Nommer(new QComboBox(parent), nom);
    boite->setEditable(true);
    boite->setInsertPolicy(QComboBox::NoInsert);
    boite->setMinimumContentsLength(24);
    return boite;
}

// Adds the part unless the box holds it already, whatever the case of its letters.
void AjouterSansDoublon(QComboBox* boite, const std::string& partie) {
    if (partie.empty()) return;
    const QString texte = VersQ(partie);
    // MatchFixedString ignores case: with "Mural" present, "MURAL" is not added, so the first
    // spelling met is the one offered.
    if (boite->findText(texte, Qt::MatchFixedString) < 0) boite->addItem(texte);
}

// Selects the item equal to the value whatever the case; none, and an empty text, when there is none.
void Proposer(QComboBox* boite, const std::string& valeur) {
    if (valeur.empty()) return;
    // findText gives -1 when nothing matches, which deselects; the text is then emptied so that no
    // leftover stays in the box.
    boite->setCurrentIndex(boite->findText(VersQ(valeur), Qt::MatchFixedString));
    if (boite->currentIndex() < 0) boite->setEditText(QString());
}

}  // namespace

void SaisieMajuscules(QLineEdit* edit) {
    // textEdited is sent for the user's edits and not for setText, so the handler does not call
    // itself. setText moves the cursor to the end; without the saved position, typing inside a
    // word would lose its place.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texte) {
        const QString haut = texte.toUpper();
        if (haut == texte) return;
        const int curseur = edit->cursorPosition();
        edit->setText(haut);
        edit->setCursorPosition(curseur);
    });
}

TDefinitionLuminaire::TDefinitionLuminaire(QWidget* proprietaire) : TFormHalvane(proprietaire) {
    setObjectName("DefinitionLuminaire");
    setWindowTitle(QString::fromUtf8("Définition d'un luminaire"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetHelpContext(kAideDefinitionLuminaire);

    ComboBoxTypeLuminaire = BoiteLibre(this, "ComboBoxTypeLuminaire");
    ComboBoxMarqueLuminaire = BoiteLibre(this, "ComboBoxMarqueLuminaire");
    ComboBoxModeleLuminaire = BoiteLibre(this, "ComboBoxModeleLuminaire");
    SaisieMajuscules(ComboBoxTypeLuminaire->lineEdit());
    SaisieMajuscules(ComboBoxMarqueLuminaire->lineEdit());
    LabelTypeLuminaire = CreerLabel(this, "LabelTypeLuminaire", "Type :");
    LabelMarqueLuminaire = CreerLabel(this, "LabelMarqueLuminaire", "Marque :");
    LabelModeleLuminaire = CreerLabel(this, "LabelModeleLuminaire", "Modèle :");
    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;

    auto* grille = new QGridLayout;
    int rang = 0;
    for (auto [label, boite] : {std::pair{LabelTypeLuminaire, ComboBoxTypeLuminaire},
                                {LabelMarqueLuminaire, ComboBoxMarqueLuminaire},
                                {LabelModeleLuminaire, ComboBoxModeleLuminaire}}) {
        label->setBuddy(boite);
        grille->addWidget(label, rang, 0);
        grille->addWidget(boite, rang++, 1);
    }
    grille->setColumnStretch(1, 1);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(grille);
    tout->addLayout(barre.Ligne);
    tout->setSizeConstraint(QLayout::SetFixedSize);
}

TDefinitionLuminaire::~TDefinitionLuminaire() = default;

void TDefinitionLuminaire::FormShow() {
    SetHelpContext(kAideDefinitionLuminaire);
    for (QComboBox* boite : {ComboBoxTypeLuminaire, ComboBoxMarqueLuminaire, ComboBoxModeleLuminaire}) boite->clear();
    std::vector<SLigneLuminaire> lignes;
    // On failure the boxes stay empty and the proposals are not placed, but values can still be
    // typed.
    if (!ListerFichiersLuminaires(DossierLuminaires(), lignes)) {
        Erreur("MSG_ERR_293");
        return;
    }
    for (const SLigneLuminaire& ligne : lignes) {
        AjouterSansDoublon(ComboBoxTypeLuminaire, ligne.Type);
        AjouterSansDoublon(ComboBoxMarqueLuminaire, ligne.Marque);
        AjouterSansDoublon(ComboBoxModeleLuminaire, ligne.Modele);
    }
    for (QComboBox* boite : {ComboBoxTypeLuminaire, ComboBoxMarqueLuminaire, ComboBoxModeleLuminaire}) {
        boite->model()->sort(0);
        // Qt selects the first item added to an empty box; dropping that selection lets a box
        // without a proposal open blank.
        boite->setCurrentIndex(-1);
        boite->setEditText(QString());
    }
    Proposer(ComboBoxTypeLuminaire, TypeLuminaire);
    Proposer(ComboBoxMarqueLuminaire, MarqueLuminaire);
    Proposer(ComboBoxModeleLuminaire, ModeleLuminaire);
}

bool TDefinitionLuminaire::Prendre(QComboBox* boite, const char* cleVide, bool majuscules, std::string& valeur) {
    QString texte = boite->currentText();
    // The edit's own upper-casing acts on typed text only; an item picked from the list may still
    // have other letters.
    if (majuscules) texte = texte.toUpper();
    // Written before the checks, so valeur counts only when true comes back. With majuscules, "
    // abc " gives "ABC"; blanks alone give an empty value and the cleVide message.
    valeur = SansBlancsAutour(DepuisQ(texte));
    const char* refus = valeur.empty() ? cleVide : PartieNomLuminaireAcceptee(valeur) ? nullptr : "MSG_NOM_LUMINAIRE_REFUSE";
    if (!refus) return true;
    Erreur(refus);
    SetModalResult(mrNone);
    return false;
}

void TDefinitionLuminaire::ButtonOKClick() {
    // Stops at the first refusal, so one message shows at a time. The model's result is not tested
    // because Prendre has already set mrNone if it refused.
    if (!Prendre(ComboBoxTypeLuminaire, "MSG_ERR_550", true, TypeLuminaire) ||
        !Prendre(ComboBoxMarqueLuminaire, "MSG_ERR_551", true, MarqueLuminaire))
        return;
    Prendre(ComboBoxModeleLuminaire, "MSG_ERR_552", false, ModeleLuminaire);
}
