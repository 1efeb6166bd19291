#pragma once
// The photometric solid of a luminaire: luminous intensities on a grid of C planes (azimuth
// about the luminaire's axis) and gamma angles (from the downward axis, 0 to 180 degrees), with
// the interpolation rule of the lower half (gamma 0 to 90) and of the upper half (90 to 180).
// Light sources that do not follow the Io.cos law point to one; they never own it, and the
// project refuses to remove a volume a source uses.
//
// Two numbers: the entity number, which forms its name "vp<n>" that sources write, and the
// user's reference number (GetNumero), unique in the project.
#include <cstdint>
#include <string>

#include "model/projet/CEntite.h"
#include "model/projet/CTableau3dim.h"

// Interpolation between the nodes of a volume: 0 to 2 for the lower half, 3 to 5 for the upper.
enum TypeInterpolation : std::uint8_t {
    INTERPOLATION_LINEAIRE_DIRECTE = 0,
    INTERPOLATION_COSINUS_DIRECTE = 1,
    INTERPOLATION_AXIALE_DIRECTE = 2,
    INTERPOLATION_LINEAIRE_INDIRECTE = 3,
    INTERPOLATION_COSINUS_INDIRECTE = 4,
    INTERPOLATION_AXIALE_INDIRECTE = 5,
};

// Largest number of C planes or of gamma angles a record may hold (a tenth of a degree over a
// full turn).
inline constexpr int kNbAnglesPhotometriquesMax = 3601;

class CVolumePhotometrique : public CEntite {
public:
    CVolumePhotometrique() = default;
    CVolumePhotometrique(const CVolumePhotometrique&) = default;   // deep; entity number 0

    // "vp<n>\tNom\tDebutC\tFinC\tPasC\tDebutGamma\tFinGamma\tPasGamma\tInterpolationDirecte\t
    // InterpolationIndirecte\tIndicateur\tNumero\tDim1\tDim2\t" then the Dim1 x Dim2 intensities
    // (all gamma angles of C plane 0, then of plane 1...), each followed by a tab, then "\n".
    // 1, or -1 on a write error.
    int Ecrire(FILE* fichier) override;
    // The fields after the name; the table takes Dim1 x Dim2 x 1. 1, or -1 for a malformed
    // record or table sizes out of range (nothing is changed then).
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_VOLUME_PHOTOMETRIQUE; }

    // Setters store their argument unchanged and never resize the table.
    int GetNumero() const { return m_Numero; }
    void SetNumero(int numero) { m_Numero = numero; }
    const std::string& GetNomVolume() const { return m_NomVolume; }
    void SetNomVolume(const std::string& nom) { m_NomVolume = nom; }
    double GetDebutC() const { return m_DebutC; }
    void SetDebutC(double valeur) { m_DebutC = valeur; }
    double GetFinC() const { return m_FinC; }
    void SetFinC(double valeur) { m_FinC = valeur; }
    double GetPasC() const { return m_PasC; }
    void SetPasC(double valeur) { m_PasC = valeur; }
    double GetDebutGamma() const { return m_DebutGamma; }
    void SetDebutGamma(double valeur) { m_DebutGamma = valeur; }
    double GetFinGamma() const { return m_FinGamma; }
    void SetFinGamma(double valeur) { m_FinGamma = valeur; }
    double GetPasGamma() const { return m_PasGamma; }
    void SetPasGamma(double valeur) { m_PasGamma = valeur; }
    std::uint8_t GetInterpolationDirecte() const { return m_InterpolationDirecte; }
    void SetInterpolationDirecte(std::uint8_t type) { m_InterpolationDirecte = type; }
    std::uint8_t GetInterpolationIndirecte() const { return m_InterpolationIndirecte; }
    void SetInterpolationIndirecte(std::uint8_t type) { m_InterpolationIndirecte = type; }
    // Carried by the record only.
    bool GetIndicateur() const { return m_Indicateur; }
    void SetIndicateur(bool indicateur) { m_Indicateur = indicateur; }

    // The intensities: element (i, j, 0) is C plane i at gamma angle j. Callers fill or resize
    // it directly.
    CTableau3dim& GetTableau() { return m_Tableau; }
    const CTableau3dim& GetTableau() const { return m_Tableau; }

private:
    std::string m_NomVolume;
    double m_DebutC = 0, m_FinC = 0, m_PasC = 0;
    double m_DebutGamma = 0, m_FinGamma = 0, m_PasGamma = 0;
    std::uint8_t m_InterpolationDirecte = 0;
    std::uint8_t m_InterpolationIndirecte = 0;
    CTableau3dim m_Tableau;
    bool m_Indicateur = false;
    int m_Numero = 0;
};
