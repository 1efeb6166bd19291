#pragma once
// One face picked in a view for a lighting map. The main window keeps the list of them; the
// lighting map window reads it through its host.
class CEntite;

struct s_SelCartoEclairage {
    CEntite* EntiteChoisie = nullptr;        // the entity picked
    CEntite* EntiteCartographiee = nullptr;  // the plane that carries the map: the entity or one of its faces
    // Which side of that plane: 0 or 1 for a screen, a circular profile or a skylight face; for
    // a volume its face number 0 to 5 (the map shows side 0); 0 otherwise.
    int Face = 0;
};
