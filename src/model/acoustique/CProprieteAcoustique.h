#pragma once
// The acoustic material of one face of a plane: for every octave band or treatment case, the
// absorption coefficient alpha and the transmission coefficient tau (an energy ratio, not
// decibels; 0 means the face transmits nothing).
//
// The project's list owns its properties; planes only link them, one per face, and name them in
// their records ("pra3"), so the project file writes every property before any plane. The same
// class carries the materials of the reference database.
#include <cstdio>
#include <string>
#include <vector>

#include "model/projet/CEntite.h"

// The transmission loss in dB that stands for "no transmission" everywhere in the system.
inline constexpr double kAffaiblissementAucuneTransmission = 999.0;

// Transmission coefficient tau -> transmission loss R = -10 log10(tau), dB; 999 when tau is 0,
// negative or not a number.
double TransmissionEnAffaiblissement(double tau);
// Transmission loss R in dB -> tau = 10^(-R / 10); 0 when R is 999 or more, or not a number.
double AffaiblissementEnTransmission(double affaiblissement);

class CProprieteAcoustique : public CEntite {
public:
    // Number 0, reference number 0, empty label, both spectra sized to the band or case count of
    // ProjetCourant (7 without a project), every value 0.
    CProprieteAcoustique();
    // The same with spectra of n values (the reference database uses 7).
    explicit CProprieteAcoustique(int n);

    // One record: name, reference number, label (" " when empty), the absorptions, then the
    // transmissions, each "%lf"; 1.
    int Ecrire(FILE* fichier) override;
    // The rest of the record after its name. The record carries no count: each spectrum reads as
    // many values as it holds (the open project's count). -1 when a field is missing or is not a
    // number, the label is too long, or the line holds more than the record.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_PROPRIETE_ACOUSTIQUE; }

    // The reference number, 1-based and unique in the project's list, by which the engine input
    // names the property. Distinct from the entity number.
    int GetNumero() const { return m_Numero; }
    void SetNumero(int numero) { m_Numero = numero; }
    const std::string& GetLibelle() const { return m_Libelle; }
    // 1; -1, the label kept, when it holds a tab or a line end, which would split the record.
    int SetLibelle(const std::string& libelle);

    // Index i counts bands or cases from 0. Outside the spectrum a getter answers 0 (no
    // absorption, no transmission) and a setter changes nothing.
    double GetAbsorption(int i) const;
    void SetAbsorption(int i, double alpha);
    double GetTransmission(int i) const;
    void SetTransmission(int i, double tau);
    // The transmission loss of band or case i in dB (999 for no transmission, and outside the
    // spectrum).
    double GetAffaiblissement(int i) const { return TransmissionEnAffaiblissement(GetTransmission(i)); }
    // By reference, so that the project can resize them with its band or case count.
    std::vector<double>& GetAbsorptions() { return m_Absorptions; }
    const std::vector<double>& GetAbsorptions() const { return m_Absorptions; }
    std::vector<double>& GetTransmissions() { return m_Transmissions; }
    const std::vector<double>& GetTransmissions() const { return m_Transmissions; }

    // 1 when, over every band or case of this property's absorption spectrum, the two
    // transmission losses differ by at most 0.005 dB; else 0. Absorption is not compared. The two
    // faces of a screen must transmit alike.
    int MemeTransmission(const CProprieteAcoustique& autre) const;
    // Whether the coefficients are physically admissible, over the bands or cases of the
    // absorption spectrum: every alpha in [0, 1]; with `avecTransmission` (the element
    // transmits) also every tau in [0, 1] and every alpha + tau in [0, 1]. A value that is not a
    // number, or a missing tau, is not admissible.
    bool ValeursValides(bool avecTransmission) const;

private:
    int m_Numero = 0;
    std::string m_Libelle;
    std::vector<double> m_Absorptions;
    std::vector<double> m_Transmissions;
};
