#pragma once
// Where and when a natural-lighting calculation takes place: the site's coordinates and
// standard meridian, the date and standard time, the sky, the ground reflection, the building's
// orientation (the direction of north) and the city. A project has at most one; it draws the
// north arrow.
#include <cstdint>
#include <string>

#include "model/projet/CEntite.h"

class CLocalisation : public CEntite {
public:
    // Every number 0 (clear sky), no city. A new location takes the next number of its kind in
    // the open project's counters (index 0), so one read from a file keeps that number and not
    // the one of its record's name.
    CLocalisation();
    CLocalisation(const CLocalisation&) = default;   // a copy has entity number 0

    // "loc<n>\tlatitude\tlongitude\tmeridien\tjour\tmois\tannee\tciel\treflexionSol\t
    // orientation\ttemps\tville\t\n" (latitude before longitude; an empty city leaves its field
    // empty). 1, or -1 on a write error.
    int Ecrire(FILE* fichier) override;
    // The fields after the name. The city is optional: a record that ends after the standard
    // time has none. 1, or -1 for a malformed record (nothing is changed then).
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_LOCALISATION; }

    // Draws the north arrow in the CAD views, turned by the building orientation; 1.
    int DessinerNord() const;
    // The north arrow and its label on the 3-D canvas; 1.
    int DessinerNord3D() const;
    // The maps show no north arrow; 1.
    int DessinerNordSerie() const { return 1; }

    // Decimal degrees.
    double GetLongitude() const { return m_Longitude; }
    void SetLongitude(double valeur) { m_Longitude = valeur; }
    double GetLatitude() const { return m_Latitude; }
    void SetLatitude(double valeur) { m_Latitude = valeur; }
    double GetMeridienStandard() const { return m_MeridienStandard; }
    void SetMeridienStandard(double valeur) { m_MeridienStandard = valeur; }
    int GetJour() const { return m_Jour; }
    void SetJour(int jour) { m_Jour = jour; }
    int GetMois() const { return m_Mois; }
    void SetMois(int mois) { m_Mois = mois; }
    int GetAnnee() const { return m_Annee; }
    void SetAnnee(int annee) { m_Annee = annee; }
    // 0 clear, 1 partly cloudy, 2 overcast.
    std::uint8_t GetTypeDeCiel() const { return m_TypeDeCiel; }
    void SetTypeDeCiel(std::uint8_t type) { m_TypeDeCiel = type; }
    double GetCoefReflexionSol() const { return m_CoefReflexionSol; }
    void SetCoefReflexionSol(double valeur) { m_CoefReflexionSol = valeur; }
    // Degrees from the project's x axis towards its y axis.
    double GetOrientationBatiment() const { return m_OrientationBatiment; }
    void SetOrientationBatiment(double valeur) { m_OrientationBatiment = valeur; }
    // Hours, 0 to less than 24.
    double GetTempsStandard() const { return m_TempsStandard; }
    void SetTempsStandard(double valeur) { m_TempsStandard = valeur; }
    const std::string& GetVille() const { return m_Ville; }
    void SetVille(const std::string& ville) { m_Ville = ville; }

private:
    double m_Longitude = 0;
    double m_Latitude = 0;
    double m_MeridienStandard = 0;
    int m_Jour = 0, m_Mois = 0, m_Annee = 0;
    std::uint8_t m_TypeDeCiel = 0;
    double m_CoefReflexionSol = 0;
    double m_OrientationBatiment = 0;
    double m_TempsStandard = 0;
    std::string m_Ville;
};
