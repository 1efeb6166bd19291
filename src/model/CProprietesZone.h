#pragma once
// The parameters of the fitting of one zone of the fitting grid, and the container of the
// nx x ny x nz zones of that grid. Plain values: the fitting-zone dialog edits copies of them.
#include <cstddef>
#include <vector>

// One zone: its scattering frequency and one absorption coefficient of its fitting per band or
// case. A new zone is not defined and holds -1.0 everywhere: the parameters of a zone never
// defined.
class CProprietesZone {
public:
    // Value of a parameter never defined.
    static constexpr double kNonDefini = -1.0;

    // Not defined, frequency, reserved real and the n values at kNonDefini (no value when n <= 0).
    explicit CProprietesZone(int n = 0);

    // Set when the parameters were entered in a dialog or read from the project file.
    bool EstDefinie() const { return m_Definie; }
    void SetDefinie(bool definie) { m_Definie = definie; }
    double GetFrequenceDiffusion() const { return m_FrequenceDiffusion; }
    void SetFrequenceDiffusion(double frequence) { m_FrequenceDiffusion = frequence; }
    // A second real carried with the zone: copied, compared and saved with it, used by no computation.
    double GetReserve() const { return m_Reserve; }
    void SetReserve(double reserve) { m_Reserve = reserve; }

    int GetNbValeurs() const { return static_cast<int>(m_Absorptions.size()); }
    // Resizes the values to n (n <= 0: none), keeping the first ones; new values are 0.0.
    void SetNbValeurs(int n);
    // Index i counts bands or cases from 0 and is not tested.
    double GetAbsorption(int i) const { return m_Absorptions[i]; }
    void SetAbsorption(int i, double alpha) { m_Absorptions[i] = alpha; }
    std::vector<double>& GetAbsorptions() { return m_Absorptions; }
    const std::vector<double>& GetAbsorptions() const { return m_Absorptions; }

private:
    bool m_Definie = false;
    double m_FrequenceDiffusion = kNonDefini;
    double m_Reserve = kNonDefini;
    std::vector<double> m_Absorptions;
};

// The zones of a fitting grid, zone (i, j, k) stored at (i ny + j) nz + k: x outermost, z
// innermost. It always holds exactly nx x ny x nz zones.
class CMatrice3DProprietesZones {
public:
    // nx x ny x nz new zones of n values each; a negative count is taken as 0.
    CMatrice3DProprietesZones(int nx = 0, int ny = 0, int nz = 0, int n = 0);

    int GetNbZonesX() const { return m_Nx; }
    int GetNbZonesY() const { return m_Ny; }
    int GetNbZonesZ() const { return m_Nz; }
    int GetNbValeurs() const { return m_NbValeurs; }
    // The band or case count becomes n and every zone's values are resized to it (values kept,
    // new ones 0.0, not the -1.0 of a new zone). A negative n changes nothing.
    void SetNbValeurs(int n);

    // Indices are not tested.
    CProprietesZone& GetZone(int i, int j, int k) { return m_Zones[Position(i, j, k)]; }
    const CProprietesZone& GetZone(int i, int j, int k) const { return m_Zones[Position(i, j, k)]; }
    void SetZone(int i, int j, int k, const CProprietesZone& zone) { m_Zones[Position(i, j, k)] = zone; }

private:
    std::size_t Position(int i, int j, int k) const {
        return (static_cast<std::size_t>(i) * m_Ny + j) * m_Nz + k;
    }

    int m_NbValeurs = 0;
    std::vector<CProprietesZone> m_Zones;
    int m_Nx = 0, m_Ny = 0, m_Nz = 0;
};
