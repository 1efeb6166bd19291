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

#include "model/CEntite.h"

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
    void SetLibelle(const std::string& libelle) { m_Libelle = libelle; }

    // Index i counts bands or cases from 0 and is not tested.
    double GetAbsorption(int i) const { return m_Absorptions[i]; }
    void SetAbsorption(int i, double alpha) { m_Absorptions[i] = alpha; }
    double GetTransmission(int i) const { return m_Transmissions[i]; }
    void SetTransmission(int i, double tau) { m_Transmissions[i] = tau; }
    // By reference, so that the project can resize them with its band or case count.
    std::vector<double>& GetAbsorptions() { return m_Absorptions; }
    const std::vector<double>& GetAbsorptions() const { return m_Absorptions; }
    std::vector<double>& GetTransmissions() { return m_Transmissions; }
    const std::vector<double>& GetTransmissions() const { return m_Transmissions; }

private:
    int m_Numero = 0;
    std::string m_Libelle;
    std::vector<double> m_Absorptions;
    std::vector<double> m_Transmissions;
};
