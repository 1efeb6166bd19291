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
#include "photometry/CSolidePhotometrique.h"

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
    // record, table sizes out of range, an angle that is not AngleConservable or an intensity
    // the table cannot hold (nothing is changed then).
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_VOLUME_PHOTOMETRIQUE; }

    // Replaces the six angles and the table by those of a curve file (CSolidePhotometrique's
    // format); the name, kinds and numbers stay. -1 when the file cannot be opened or is
    // refused (the volume is then left as it was), else 1.
    int LireCourbe(const std::string& chemin);
    // Writes the curve file in place of any file at that path, which stays whole when the
    // write fails. -1 when the file cannot be written, else 1.
    int EcrireCourbe(const std::string& chemin) const;

    // The solid's intensities and flux (CSolidePhotometrique).
    int InterpolerLineaire(double& intensite, double c, double gamma) const {
        return m_Solide.InterpolerLineaire(intensite, c, gamma);
    }
    int InterpolerCosinus(double& intensite, double c, double gamma) const {
        return m_Solide.InterpolerCosinus(intensite, c, gamma);
    }
    int InterpolerAxiale(double& intensite, double c, double gamma) const {
        return m_Solide.InterpolerAxiale(intensite, c, gamma);
    }
    int CalculerFlux(std::uint8_t type, double& flux) const { return m_Solide.CalculerFlux(type, flux); }
    const CSolidePhotometrique& GetSolide() const { return m_Solide; }

    // Setters store their argument unchanged and never resize the table.
    int GetNumero() const { return m_Numero; }
    void SetNumero(int numero) { m_Numero = numero; }
    const std::string& GetNomVolume() const { return m_NomVolume; }
    void SetNomVolume(const std::string& nom) { m_NomVolume = nom; }
    double GetDebutC() const { return m_Solide.DebutC; }
    void SetDebutC(double valeur) { m_Solide.DebutC = valeur; }
    double GetFinC() const { return m_Solide.FinC; }
    void SetFinC(double valeur) { m_Solide.FinC = valeur; }
    double GetPasC() const { return m_Solide.PasC; }
    void SetPasC(double valeur) { m_Solide.PasC = valeur; }
    double GetDebutGamma() const { return m_Solide.DebutGamma; }
    void SetDebutGamma(double valeur) { m_Solide.DebutGamma = valeur; }
    double GetFinGamma() const { return m_Solide.FinGamma; }
    void SetFinGamma(double valeur) { m_Solide.FinGamma = valeur; }
    double GetPasGamma() const { return m_Solide.PasGamma; }
    void SetPasGamma(double valeur) { m_Solide.PasGamma = valeur; }
    std::uint8_t GetInterpolationDirecte() const { return m_Solide.InterpolationDirecte; }
    void SetInterpolationDirecte(std::uint8_t type) { m_Solide.InterpolationDirecte = type; }
    std::uint8_t GetInterpolationIndirecte() const { return m_Solide.InterpolationIndirecte; }
    void SetInterpolationIndirecte(std::uint8_t type) { m_Solide.InterpolationIndirecte = type; }
    // Carried by the record only.
    bool GetIndicateur() const { return m_Indicateur; }
    void SetIndicateur(bool indicateur) { m_Indicateur = indicateur; }

    // The intensities: element (i, j, 0) is C plane i at gamma angle j. Callers fill or resize
    // it directly.
    CTableau3dim& GetTableau() { return m_Solide.Tableau; }
    const CTableau3dim& GetTableau() const { return m_Solide.Tableau; }

private:
    std::string m_NomVolume;
    CSolidePhotometrique m_Solide;
    bool m_Indicateur = false;
    int m_Numero = 0;
};
