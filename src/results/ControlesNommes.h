#pragma once
// Named controls with their design text written in UTF-8, captioned later from the UI text
// table; shared by the result windows whose design texts are UTF-8 literals.
#include <QLabel>
#include <QPushButton>
#include <QString>

inline QLabel* LibelleNomme(QWidget* parent, const char* nom, const char* texte) {
    auto* libelle = new QLabel(QString::fromUtf8(texte), parent);
    libelle->setObjectName(nom);
    return libelle;
}

inline QPushButton* BoutonNomme(QWidget* parent, const char* nom, const char* texte) {
    auto* bouton = new QPushButton(QString::fromUtf8(texte), parent);
    bouton->setObjectName(nom);
    return bouton;
}
