#pragma once
// The fitting parameters of a zone in octave analysis: the scattering frequency and the
// absorption of the bands 125 to 8000 Hz.
#include <array>

#include "ui/acoustique/TDefinitionParametresEncombrement.h"

class TDefinitionParametresEncombrementOctave : public TDefinitionParametresEncombrement {
    Q_OBJECT
public:
    static constexpr int kNbBandes = 7;

    // Zone: an undefined record of 7 values.
    explicit TDefinitionParametresEncombrementOctave(QWidget* proprietaire = nullptr);

    QLabel* LabelFrequence;
    QLabel* LabelAbsorption;
    QLabel *LabelFreq125, *LabelFreq250, *LabelFreq500, *LabelFreq1000, *LabelFreq2000, *LabelFreq4000, *LabelFreq8000;
    QLineEdit *Absorption125, *Absorption250, *Absorption500, *Absorption1000, *Absorption2000, *Absorption4000,
        *Absorption8000;
    QLineEdit* Absorption(int bande) const { return m_Absorption[bande]; }

    void ButtonOKClick() override;
    void ButtonDupliquerClick() override;

protected:
    void FormShow() override;

private:
    std::array<QLineEdit*, kNbBandes> m_Absorption{};
};
