#pragma once
// The parameters of the fitting of one zone of the fitting grid, and the container of the
// nx x ny x nz zones of that grid. Plain values: the fitting-zone dialog edits copies of them and
// compares them with the originals to tell whether the user changed anything.
#include <cstddef>
#include <vector>

// One zone: its scattering frequency and one absorption coefficient of its fitting per band or
// case. A new zone is not defined and holds -1.0 in its parameters: the parameters of a zone
// never defined.
class CProprietesZone {
public:
    // Value of a parameter never defined.
    static constexpr double kNonDefini = -1.0;
    // Tolerance of the comparisons of reals (relative, see EgaliteReels).
    static constexpr double kTolerance = 1e-5;

    // Not defined, frequency and the n values at kNonDefini (no value when n <= 0), reserved real
    // 0: every field has a value, so copies and comparisons never read an unset one.
    explicit CProprietesZone(int n = 0);
    CProprietesZone(const CProprietesZone&) = default;
    CProprietesZone& operator=(const CProprietesZone&) = default;
    CProprietesZone(CProprietesZone&&) = default;
    CProprietesZone& operator=(CProprietesZone&&) = default;

    // Copies every field of the source: defined flag, frequency, reserved real, count and values.
    void Copier(const CProprietesZone& source) { *this = source; }
    // True at the first difference: the defined flags, the frequencies, the counts, the reserved
    // reals or a value (reals equal within kTolerance).
    bool EstDifferent(const CProprietesZone& autre) const;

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
    double m_Reserve = 0.0;
    std::vector<double> m_Absorptions;   // its size is the count of values
};

// The zones of a fitting grid, zone (i, j, k) stored at (i ny + j) nz + k: x outermost, z
// innermost. It always holds exactly nx x ny x nz zones, and the fitting-zone dialog grows or
// shrinks it by whole slabs when it adds or removes a limit plane.
class CMatrice3DProprietesZones {
public:
    // Axes of InsererTranche and SupprimerTranche.
    static constexpr int kAxeX = 1, kAxeY = 2, kAxeZ = 3;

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
    void SetZone(int i, int j, int k, const CProprietesZone& zone) { m_Zones[Position(i, j, k)].Copier(zone); }

    // Inserts a slab of new zones (n values each) before `index` along the axis (kAxeX, kAxeY,
    // kAxeZ; index = count appends) and adds one to that count. The other zones keep their
    // meaning: those after the index move by one along the axis. An unknown axis or an index
    // outside 0..count does nothing.
    void InsererTranche(int axe, int index);
    // Removes the slab at `index` along the axis and takes one from that count; the zones after
    // it move back by one. An unknown axis or an index outside 0..count-1 does nothing.
    void SupprimerTranche(int axe, int index);

    // The same counts, the same value count, and no zone different from the zone in the same
    // place of the other matrix.
    bool EstEgale(const CMatrice3DProprietesZones& autre) const;
    bool EstDifferente(const CMatrice3DProprietesZones& autre) const { return !EstEgale(autre); }

private:
    std::size_t Position(int i, int j, int k) const {
        return (static_cast<std::size_t>(i) * m_Ny + j) * m_Nz + k;
    }
    // Rebuilds the zones for the counts `nouveaux`: zone (i, j, k) of the new matrix is the zone
    // ancienne(i, j, k) of this one, or a new zone where that gives -1 along `axe`.
    template <class FonctionAncienne>
    void Reconstruire(const int (&nouveaux)[3], FonctionAncienne ancienne);

    int m_NbValeurs = 0;
    std::vector<CProprietesZone> m_Zones;
    int m_Nx = 0, m_Ny = 0, m_Nz = 0;
};
