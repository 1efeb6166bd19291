/*
 * Shows or takes in the fitting parameters of a zone in octave analysis, with one edit per band
 * instead of a grid. The constructor makes the record and the edits, FormShow copies the record
 * into the edits, and ButtonOKClick reads them back in band order. A band's index is the same in
 * `m_Absorption`, in the table of widgets and in `Zone`, so the three must keep one order.
 */
#include "ui/acoustique/TDefinitionParametresEncombrementOctave.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "core/CLangue.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/commun/OutilsDialogue.h"

TDefinitionParametresEncombrementOctave::TDefinitionParametresEncombrementOctave(QWidget* proprietaire)
    : TDefinitionParametresEncombrement(proprietaire) {
    setObjectName("DefinitionParametresEncombrementOctave");
    // The methods below use `Zone` without testing it, so it must never be null here.
    Zone = std::make_unique<CProprietesZone>(kNbBandes);
    CreerControlesCommuns();
    LabelFrequence = CreerLabel(this, "LabelFrequence", "Fréquence");
    LabelAbsorption = CreerLabel(this, "LabelAbsorption", "LabelAbsorption");
    // Addresses of the named members, so that the loop can fill them by band index; their order
    // must be that of `kFrequencesOctaves`.
    QLabel** labels[] = {&LabelFreq125,  &LabelFreq250,  &LabelFreq500, &LabelFreq1000,
                         &LabelFreq2000, &LabelFreq4000, &LabelFreq8000};
    QLineEdit** edits[] = {&Absorption125,  &Absorption250,  &Absorption500, &Absorption1000,
                           &Absorption2000, &Absorption4000, &Absorption8000};
    auto* table = new QGridLayout;
    table->addWidget(LabelFrequence, 0, 0);
    table->addWidget(LabelAbsorption, 0, 1);
    for (int b = 0; b < kNbBandes; ++b) {
        const std::string f = kFrequencesOctaves[b];
        *labels[b] = CreerLabel(this, ("LabelFreq" + f).c_str(), (f + " Hz").c_str());
        *edits[b] = m_Absorption[b] = CreerEdit(this, ("Absorption" + f).c_str());
        // Only a starting text: FormShow replaces it with the record's value or a blank.
        m_Absorption[b]->setText(QStringLiteral("0"));
        (*labels[b])->setBuddy(m_Absorption[b]);
        SaisieReelle(m_Absorption[b]);
        table->addWidget(*labels[b], b + 1, 0);
        table->addWidget(m_Absorption[b], b + 1, 1);
    }
    auto* cadre = new QFrame(this);   // frames the band table
    cadre->setObjectName("Bevel1");
    cadre->setFrameShape(QFrame::StyledPanel);
    // Setting the layout moves the labels and edits, created as children of the window, under the
    // frame.
    cadre->setLayout(table);

    Disposer(cadre);
}

void TDefinitionParametresEncombrementOctave::FormShow() {
    MontrerCommun("LIB_DefinitionParametresEncombrementOctave", "LIB_VisualisationParametresEncombrementOctave");
    for (QLineEdit* edit : m_Absorption) edit->setReadOnly(!ModeEdition);
    const bool definie = Zone->EstDefinie();
    FrequenceDiffusion->setText(definie ? VersQ(FloatToStr(Zone->GetFrequenceDiffusion())) : QString());
    // An undefined record, or one with fewer values than bands, gives blank edits rather than
    // zeros.
    for (int b = 0; b < kNbBandes; ++b)
        m_Absorption[b]->setText(definie && b < Zone->GetNbValeurs() ? VersQ(FloatToStr(Zone->GetAbsorption(b)))
                                                                     : QString());
}

void TDefinitionParametresEncombrementOctave::ButtonOKClick() {
    SetModalResult(mrNone);
    if (!LireFrequence("MSG_ERR_141")) return;
    if (Zone->GetNbValeurs() != kNbBandes) Zone->SetNbValeurs(kNbBandes);
    for (int b = 0; b < kNbBandes; ++b) {
        double alpha = 0;
        // Each band has its own message, in band order: 125 Hz takes 142 and 8000 Hz takes 148, so
        // these keys must stay consecutive.
        const std::string cle = "MSG_ERR_" + std::to_string(142 + b);
        if (!LireChamp(m_Absorption[b], kAbsorptionMin, kAbsorptionMax, cle.c_str(), alpha)) return;
        Zone->SetAbsorption(b, alpha);
    }
    // Reached only when the frequency and the seven bands have been read.
    Zone->SetDefinie(true);
    SetModalResult(mrOk);
}

void TDefinitionParametresEncombrementOctave::ButtonDupliquerClick() {
    // Index i stands for band i + 1, so i from 0 to 5 covers 250 to 8000 Hz.
    Dupliquer(
        Absorption125->text(), "MSG_ERR_149", kNbBandes - 1, [this](int i) { return m_Absorption[i + 1]->text(); },
        [this](int i, const QString& t) { m_Absorption[i + 1]->setText(t); });
}
