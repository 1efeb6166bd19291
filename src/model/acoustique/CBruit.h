#pragma once
// Noise spectra: a label and one level in dB per octave band or treatment case.
// - CBruitDeFond: the background noise of the premises. Every project holds exactly one, sized
//   to its band or case count; the reference database holds a list of them.
// - CBruitDeParole: the spectrum of a talker, always the 7 octave levels; only the reference
//   database holds them (a record of one in a project file is read and discarded).
#include <cstdio>
#include <string>
#include <vector>

#include "model/projet/CEntite.h"

class CBruit : public CEntite {
public:
    // A level not defined yet.
    static constexpr double kNiveauIndefini = -999.0;

    // One record: name, label (" " when empty), each level "%lf"; 1.
    int Ecrire(FILE* fichier) override;
    // The rest of the record after its name: the label, then the levels up to the end of the
    // line. The noise keeps its count: level i takes the i-th value, levels without a value
    // become kNiveauIndefini and values beyond the count are dropped, so a record written with
    // another count still loads. -1 when the label is missing or too long, or a field on the line
    // is not a number.
    int Lire(FILE* fichier) override;

    const std::string& GetLibelle() const { return m_Libelle; }
    // 1; -1, the label kept, when it holds a tab or a line end, which would split the record.
    int SetLibelle(const std::string& libelle);
    // Index i counts bands or cases from 0. Outside the spectrum the getter answers
    // kNiveauIndefini and the setter changes nothing.
    double GetNiveau(int i) const;
    void SetNiveau(int i, double niveau);
    // Replaces the whole spectrum; its size is the new count.
    void SetNiveaux(const std::vector<double>& niveaux) { m_Niveaux = niveaux; }
    // By reference, so that the project can resize its background noise with its count.
    std::vector<double>& GetNiveaux() { return m_Niveaux; }
    const std::vector<double>& GetNiveaux() const { return m_Niveaux; }
    // True when at least one level is exactly kNiveauIndefini: the spectrum is not complete yet
    // (asked of the project's background noise before an acoustic calculation).
    bool ANiveauIndefini() const;

protected:
    // Empty label, n levels of 0 dB.
    explicit CBruit(int n);

private:
    std::string m_Libelle;
    std::vector<double> m_Niveaux;
};

class CBruitDeFond : public CBruit {
public:
    // Empty label, levels of 0 dB, as many as the band or case count of ProjetCourant (7 without
    // a project).
    CBruitDeFond();
    // Empty label, n levels of 0 dB.
    explicit CBruitDeFond(int n) : CBruit(n) {}
    TypeEntite GetTypeEntite() const override { return TYPE_BRUIT_DE_FOND; }
};

class CBruitDeParole : public CBruit {
public:
    // Empty label, the 7 octave levels at 0 dB.
    CBruitDeParole();
    TypeEntite GetTypeEntite() const override { return TYPE_BRUIT_DE_PAROLE; }
};

// The undefined level under the name the dialogs use.
inline constexpr double NIVEAU_INDEFINI = CBruit::kNiveauIndefini;
