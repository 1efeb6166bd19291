#pragma once
// The records of a drawing database: linetypes, layers, viewports and entities. Plain,
// copyable, comparable data: a test builds one in a line and compares it whole.
#include <string>
#include <variant>
#include <vector>

#include "cad/CadTypes.h"

// Colour numbers with a meaning of their own; 1 to 255 index the colour table (CadCouleurs.h).
inline constexpr int kCadCouleurParBloc = 0;     // the colour of the insert that draws the entity
inline constexpr int kCadCouleurParCalque = 256; // the colour of the entity's layer

// Linetype names with a meaning of their own.
inline constexpr const char* kCadTypeLigneParCalque = "BYLAYER";
inline constexpr const char* kCadTypeLigneParBloc = "BYBLOCK";
inline constexpr const char* kCadTypeLigneContinu = "CONTINUOUS";

// The layer every database has, and that the members of a block use to take the insert's layer.
inline constexpr const char* kCadCalqueZero = "0";

// Polyline flags: bit 1 closes the polyline, 8 marks a 3-D polyline.
inline constexpr int kCadPolyligneFermee = 1;
inline constexpr int kCadPolyligne3D = 8;

struct CadTypeLigne {
    std::string Nom;
    std::string Description;
    std::vector<double> Motif;   // dash, gap, dash, gap... in pixels; empty for a continuous line
    bool operator==(const CadTypeLigne&) const = default;
};

struct CadCalque {
    std::string Nom;
    int Drapeaux = 0;
    int Couleur = 7;
    std::string TypeLigne = kCadTypeLigneContinu;
    bool operator==(const CadCalque&) const = default;
};

// A named view of the database: what a view window shows when it makes the viewport current.
struct CadFenetreVue {
    std::string Nom;
    CadRect2D Fenetre{0, 0, 1, 1};        // the 2-D window, in view coordinates
    CadPoint3D Direction{0, 0, 1};        // from the target towards the viewer
    CadPoint3D Cible{0, 0, 0};
    double ValeurVue = 100000;            // kept with the viewport; the parallel views do not use it
    bool operator==(const CadFenetreVue&) const = default;
};

struct CadLigne {
    CadPoint3D P1, P2;
    bool operator==(const CadLigne&) const = default;
};

struct CadPolyligne {
    int Drapeaux = kCadPolyligne3D;
    std::vector<CadPoint3D> Points;
    bool Fermee() const { return (Drapeaux & kCadPolyligneFermee) != 0; }
    bool operator==(const CadPolyligne&) const = default;
};

// A single-line text. `Point` is given in the coordinates of the text's own plane (the
// arbitrary-axis frame of its normal); PointMonde() in CadBase.h gives it in world coordinates.
// A text of screen height (HauteurEcran) is an annotation of the view rather than a part of the
// model: its Hauteur counts pixels, it keeps that size whatever the view's scale and it is
// written upright, facing the viewer, from its point; its plane only places the point.
struct CadTexte {
    CadPoint3D Point;
    std::string Texte;                    // code page 1252
    double Hauteur = 1;                   // model units, or pixels for a text of screen height
    double FacteurLargeur = 1;
    CadPoint3D Normale{0, 0, 1};
    bool HauteurEcran = false;
    bool operator==(const CadTexte&) const = default;
};

// A sphere drawn as a wire mesh: NbU meridians and NbV bands of latitude.
struct CadMaillageSphere {
    CadPoint3D Centre;
    double Rayon = 0;
    int NbU = 16, NbV = 10;
    bool operator==(const CadMaillageSphere&) const = default;
};

// An axis-aligned box drawn as its twelve edges.
struct CadMaillageBoite {
    CadPoint3D Centre;
    CadPoint3D Cotes;                     // lengths along X, Y and Z
    bool operator==(const CadMaillageBoite&) const = default;
};

// A named group of entities, drawn only through the inserts that name it. It owns its members.
struct CadBloc {
    std::string Nom;
    CadPoint3D PointBase;
    std::vector<CadHandle> Membres;
    bool operator==(const CadBloc&) const = default;
};

// A block drawn at a place: member point p lands on Position + Rz(Rotation) (Echelles * (p - base)).
// Rows and columns are kept with the insert; the kit has no array spacing, so it is drawn once.
struct CadInsertion {
    std::string NomBloc;
    CadPoint3D Position;
    CadPoint3D Echelles{1, 1, 1};
    double Rotation = 0;                  // radians, about Z
    int Lignes = 1, Colonnes = 1;
    bool operator==(const CadInsertion&) const = default;
};

enum class CadEtatEntite {
    Creee,      // made, not yet in the drawing
    Ajoutee,    // in the drawing: painted, picked, selected
    Membre,     // held by a block, drawn through its inserts
};

struct CadEntite {
    CadHandle Handle = kCadAucun;
    CadEtatEntite Etat = CadEtatEntite::Creee;
    CadHandle Bloc = kCadAucun;           // the block holding it, when a member
    std::string Calque = kCadCalqueZero;
    int Couleur = kCadCouleurParCalque;
    std::string TypeLigne = kCadTypeLigneParCalque;
    std::variant<CadLigne, CadPolyligne, CadTexte, CadMaillageSphere, CadMaillageBoite, CadBloc, CadInsertion> Forme;
    bool operator==(const CadEntite&) const = default;

    template <class T> const T* Si() const { return std::get_if<T>(&Forme); }
    template <class T> T* Si() { return std::get_if<T>(&Forme); }
};
