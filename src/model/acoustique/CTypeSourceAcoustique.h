#pragma once
// How a sound source emits: its sound power level per octave band or treatment case and, in
// octave analysis, an optional directivity: an axis and, per octave band, a list of lobes.
//
// The project's list owns its types and sources only link them (naming them "tsa2" in their
// records, so types are written before sources); decay zones and calculation cases each own a
// private type, copied with them.
#include <cstdio>
#include <string>
#include <vector>

#include "model/projet/CEntite.h"
#include "model/geometrie/CPoint.h"

// One directivity lobe.
struct s_Lobe {
    double Phi = 0;        // direction of the lobe, degrees
    double L = 0;          // level of the lobe, dB
    double DeltaPhi = 0;   // angular width of the lobe, degrees
    bool operator==(const s_Lobe&) const = default;
};

class CTypeSourceAcoustique : public CEntite {
public:
    // A lobe count above this in a record is refused as damaged.
    static constexpr int kNbLobesMax = 1000;

    // Number 0, reference number 0, empty label, levels sized to the band or case count of
    // ProjetCourant (7 without a project), all 0; not directive, axis (0, 0, 0); one empty lobe
    // list per band in octave analysis, none otherwise (nor without a project, whose analysis is
    // not chosen).
    CTypeSourceAcoustique();
    // n levels of 0 and n empty lobe lists, whatever the analysis (the reference database).
    explicit CTypeSourceAcoustique(int n);
    // The implicit copy copies everything, lobe lists included, and gives the copy number 0.

    // One record: name, label (" " when empty), reference number, the levels, the directive flag;
    // for a directive type the axis, then per lobe list its count and its lobes (Phi, L,
    // DeltaPhi); 1.
    int Ecrire(FILE* fichier) override;
    // The rest of the record after its name; the levels read as many values as the type holds
    // (the open project's count). A record that ends after its levels (older files) is a type
    // without directivity. A directive record fills the lobe lists the type has, each resized to
    // the count read. A type read as not directive has axis (0, 0, 0) and no lobe list. -1 when a
    // field is missing or not a number, a flag is not 0 or 1, a lobe count is negative or above
    // kNbLobesMax, the label is too long, or the line holds more than the record.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_TYPE_SOURCE_ACOUSTIQUE; }

    const std::string& GetLibelle() const { return m_Libelle; }
    // 1; -1, the label kept, when it holds a tab or a line end, which would split the record.
    int SetLibelle(const std::string& libelle);
    // The reference number, 1-based and unique in the project's list. Distinct from the entity number.
    int GetNumero() const { return m_Numero; }
    void SetNumero(int numero) { m_Numero = numero; }

    // Levels in dB; index i counts bands or cases from 0. Outside the spectrum the getter
    // answers 0 and the setter changes nothing.
    double GetNiveau(int i) const;
    void SetNiveau(int i, double niveau);
    void SetNiveaux(const std::vector<double>& niveaux) { m_Niveaux = niveaux; }
    // By reference, so that the project can resize it with its band or case count (the lobe
    // lists are not resized with it).
    std::vector<double>& GetNiveaux() { return m_Niveaux; }
    const std::vector<double>& GetNiveaux() const { return m_Niveaux; }

    bool EstDirective() const { return m_Directive; }
    void SetDirective(bool directive) { m_Directive = directive; }
    void GetAxe(CPoint3D& axe) const { axe = m_Axe; }
    void SetAxe(const CPoint3D& axe) { m_Axe = axe; }
    // One list per octave band, 125 to 8000 Hz.
    std::vector<std::vector<s_Lobe>>& GetLobes() { return m_Lobes; }
    const std::vector<std::vector<s_Lobe>>& GetLobes() const { return m_Lobes; }
    void SetLobes(const std::vector<std::vector<s_Lobe>>& lobes) { m_Lobes = lobes; }

private:
    std::string m_Libelle;
    int m_Numero = 0;
    std::vector<double> m_Niveaux;
    bool m_Directive = false;
    CPoint3D m_Axe;
    std::vector<std::vector<s_Lobe>> m_Lobes;
};
