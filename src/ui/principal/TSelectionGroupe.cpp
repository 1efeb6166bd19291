#include "ui/principal/TSelectionGroupe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <string>
#include <unistd.h>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "core/Services.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"

TSelectionGroupe::TSelectionGroupe(CHoteEdition& hote, QWidget* parent)
    : TFormHalvane(parent), m_Hote(hote), m_Projet(*hote.Projet()) {
    setObjectName("SelectionGroupe");
    setWindowTitle(QString::fromUtf8("Sélection du groupe"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);   // a fixed border with the system menu

    LabelGroupe = CreerLabel(this, "LabelGroupe", "Groupe :");
    ComboGroupe = Nommer(new QComboBox(this), "ComboGroupe");
    LabelGroupe->setBuddy(ComboGroupe);
    // The user's choice only: FormShow runs the handler itself for the first item.
    connect(ComboGroupe, &QComboBox::activated, this, [this] { ComboGroupeChange(); });

    LabelNom = CreerLabel(this, "LabelNom", "Nom :");
    EditNom = CreerEdit(this, "EditNom");
    EditNom->setReadOnly(true);
    LabelNom->setBuddy(EditNom);

    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler},
                                                  {.ok = [this] { ButtonOKClick(); }, .appliquer = {}});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;

    Disposer(barre.Ligne);
}

void TSelectionGroupe::Disposer(QHBoxLayout* boutons) {
    // The two fields under each other, the buttons at the bottom right; the name field shows a
    // long group name whole.
    EditNom->setMinimumWidth(EditNom->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
    ComboGroupe->setMinimumContentsLength(4);

    auto* champs = new QGridLayout;
    champs->addWidget(LabelGroupe, 0, 0);
    champs->addWidget(ComboGroupe, 0, 1, Qt::AlignLeft);
    champs->addWidget(LabelNom, 1, 0);
    champs->addWidget(EditNom, 1, 1);
    champs->setColumnStretch(1, 1);

    auto* colonne = new QVBoxLayout(this);
    colonne->addLayout(champs);
    colonne->addSpacing(8);
    colonne->addLayout(boutons);
    colonne->setSizeConstraint(QLayout::SetFixedSize);
}

int TSelectionGroupe::IndiceChoisi() const {
    if (ComboGroupe->currentIndex() < 0) return -1;
    bool nombre = false;
    const int position = ComboGroupe->currentText().toInt(&nombre);
    return nombre && m_Projet.GetGroupeDissociable(position - 1) ? position - 1 : -1;
}

void TSelectionGroupe::FormShow() {
    // Only a group the engine can take is worth carrying to another project.
    ComboGroupe->clear();
    for (int i = 0; i < m_Projet.GetNbGroupesDissociables(); ++i)
        if (m_Projet.GetGroupeDissociable(i)->EstCalculable()) ComboGroupe->addItem(QString::number(i + 1));
    if (ComboGroupe->count() == 0) return;
    ComboGroupe->setCurrentIndex(0);
    ComboGroupeChange();
}

void TSelectionGroupe::ComboGroupeChange() {
    CGroupeDissociable* groupe = m_Projet.GetGroupeDissociable(IndiceChoisi());
    if (!groupe) return;
    EditNom->setText(VersQ(groupe->GetNomGroupe()));
    m_Projet.DeselectionnerTout();
    groupe->Selectionner(-1);
    m_Hote.RafraichirVues();
}

void TSelectionGroupe::ButtonOKClick() {
    const int indice = IndiceChoisi();
    const CGroupeDissociable* groupe = m_Projet.GetGroupeDissociable(indice);
    if (!groupe) return;   // no group listed: the window closes with nothing written

    // A name never typed is a blank, proposed as it is; only an emptied one is replaced.
    // The group's name is program text; the file's name, the system's bytes.
    const std::string& nomGroupe = groupe->GetNomGroupe();
    const std::string nom = Cp1252VersUtf8(nomGroupe.empty() ? Texte("LIB_SansNom") : nomGroupe);
    const std::optional<std::string> choisi =
        Services().EnregistrerFichier({.Filtre = Texte("LIB_FichierGroupe"), .Titre = Texte("LIB_EnregistrerFichier"),
                                       .Nom = nom, .Extension = "grd", .DemanderEcrasement = false});
    if (!choisi) {
        SetModalResult(mrNone);
        return;
    }
    const std::string& chemin = *choisi;
    if (chemin != nom && access(chemin.c_str(), R_OK | W_OK) == 0 &&
        Message(Texte("MSG_QUES_028"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_OKCANCEL) != IDOK) {
        SetModalResult(mrNone);
        return;
    }

    // The file is replaced by a rename: one the user may not write is refused here instead.
    const bool protege = access(chemin.c_str(), F_OK) == 0 && access(chemin.c_str(), W_OK) != 0;
    if (protege || m_Projet.SauverGroupe(chemin, indice) != 1) Message(Texte("MSG_ERR_498", TexteDeChemin(chemin)));
}

void TSelectionGroupe::FormClose() {
    m_Projet.DeselectionnerTout();
    m_Hote.RafraichirVues();
}
