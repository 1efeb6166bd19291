#pragma once
// The fitting parameters of a zone in case analysis: the scattering frequency and one absorption
// per treatment case, in a grid of one row per case.
#include "ui/acoustique/TDefinitionParametresEncombrement.h"

class QTableWidget;

class TDefinitionParametresEncombrementCas : public TDefinitionParametresEncombrement {
    Q_OBJECT
public:
    // Zone: an undefined record of n values; n cases.
    TDefinitionParametresEncombrementCas(QWidget* proprietaire, int n);
    // No zone and no case: such a window is not to be shown.
    explicit TDefinitionParametresEncombrementCas(QWidget* proprietaire = nullptr);

    // Rows of values in the grid; the caller may reset it before a show.
    int NbCas = 0;

    QTableWidget* GrilleCasAbsorption;

    void ButtonOKClick() override;
    void ButtonDupliquerClick() override;
    // Whether the cell may be selected and edited: column 1 of a case row, in define mode only.
    bool SelectCell(int colonne, int ligne) const;

protected:
    void FormShow() override;

private:
    void CreerControles();
    // Rows as high as a line of text, columns as wide as their title and values, never below
    // their usual size; the grid shows ten rows of them.
    void AjusterGrille();
    QString TexteValeur(int ligne) const;
    void EcrireValeur(int ligne, const QString& texte);
};
