#pragma once
// Small pieces the program's windows share: the pictures they show and the filling of a memo
// line by line. Texts are code page 1252.
#include <QPixmap>
#include <array>
#include <string>
#include <vector>

#include "core/KitControles.h"

class QAbstractItemView;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QWidget;
class TFormHalvane;

// The publisher's logo of the installation (data/Halvane.png); an empty picture when it is missing.
QPixmap LogoHalvane();
// A small picture of an edition: its letter in a rounded square.
QPixmap ImageEdition(char lettre);

// Replaces the memo's text by these lines, one memo line each, empty lines kept.
void RemplirMemo(QPlainTextEdit& memo, const std::vector<std::string>& lignes);
// The size that shows the memo's lines whole, frame and margins included, scroll bars not.
QSize TailleTexteMemo(const QPlainTextEdit& memo);

// The group box "Coordonnées point <n>" (named "GroupBoxPoint<n>") of the window, with its three
// coordinate edits "X<n>", "Y<n>", "Z<n>" side by side, each after its label "LabelX<n>"...,
// reals typed with a decimal comma. The labels and edits are handed back in x, y, z order.
QGroupBox* CreerGroupePoint(TFormHalvane& fenetre, int n, const std::array<QLabel**, 3>& labels,
                            const std::array<QLineEdit**, 3>& champs);

// The row above the columns of a property window: the label and chooser of the property's type,
// then the label and edit of its name, which takes the rest of the window's width so that a long
// name shows whole.
QHBoxLayout* LigneTypeEtLibelle(QWidget& fenetre, QLabel* labelType, QComboBox* type, QLabel* labelLibelle,
                                QLineEdit* libelle);
