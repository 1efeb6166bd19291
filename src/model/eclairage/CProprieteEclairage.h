#pragma once
// The optical material of a plane face in a lighting project: how much light the face reflects
// and transmits, whether it reflects specularly or diffusely, and into how many cells the
// illuminance grid of a face that carries it is divided. Planes point to it per face and name it
// in their records by its entity name; it refers to nothing.
//
// It carries two numbers: the entity number, which forms its name "pre<n>", and the user's
// reference number (GetNumero), unique in the project and shown in the dialogs.
#include <cstdint>
#include <string>

#include "model/projet/CEntite.h"

class CProprieteEclairage : public CEntite {
public:
    CProprieteEclairage() = default;
    CProprieteEclairage(const CProprieteEclairage&) = default;   // a copy has entity number 0

    // "pre<n>\tNumero\tLibelle\tNX\tNY\tReflexion\tTransmission\tTypeReflexion\t\n"; 1, or -1 on a
    // write error.
    int Ecrire(FILE* fichier) override;
    // The fields after the name; 1, or -1 for a malformed record or cell counts out of range
    // (nothing is changed then).
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_PROPRIETE_ECLAIRAGE; }

    // Setters store their argument unchanged; the dialog checks the values.
    int GetNumero() const { return m_Numero; }
    void SetNumero(int numero) { m_Numero = numero; }
    const std::string& GetLibelle() const { return m_Libelle; }
    void SetLibelle(const std::string& libelle) { m_Libelle = libelle; }
    // Rows and columns of the illuminance grid of a face carrying the material: the rows run
    // along the first side of the face's reference rectangle, the columns along the second.
    int GetNX() const { return m_NX; }
    void SetNX(int nx) { m_NX = nx; }
    int GetNY() const { return m_NY; }
    void SetNY(int ny) { m_NY = ny; }
    double GetReflexion() const { return m_Reflexion; }
    void SetReflexion(double reflexion) { m_Reflexion = reflexion; }
    double GetTransmission() const { return m_Transmission; }
    void SetTransmission(double transmission) { m_Transmission = transmission; }
    // 0 specular, 1 diffuse.
    std::uint8_t GetTypeReflexion() const { return m_TypeReflexion; }
    void SetTypeReflexion(std::uint8_t type) { m_TypeReflexion = type; }

private:
    int m_Numero = 0;
    std::string m_Libelle;
    int m_NX = 0;
    int m_NY = 0;
    double m_Reflexion = 0;
    double m_Transmission = 0;
    std::uint8_t m_TypeReflexion = 0;
};
