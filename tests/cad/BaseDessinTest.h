#pragma once
// A small drawing database set up the way the drawing adapter sets up its own: a few layers
// and the four viewports of the view windows.
#include <string>
#include <utility>

#include "cad/CadBase.h"
#include "cad/CadGeometrie.h"

inline void CreerCalquesEtVues(CadBase& base) {
    const CadCalque calques[] = {
        {"L_SELECTION", 128, 1, "CONTINUOUS"}, {"L_BATIMENT", 128, 5, "CONTINUOUS"},
        {"L_SOURCE", 128, 6, "CONTINUOUS"},    {"L_ECRAN_NC", 128, 1, "DASHED"},
        {"L_LABEL_3D", 128, 0, "CONTINUOUS"},  {"L_LABEL_FACE", 128, 0, "CONTINUOUS"},
        {"L_LABEL_DROITE", 128, 0, "CONTINUOUS"}, {"L_LABEL_DESSUS", 128, 0, "CONTINUOUS"},
    };
    for (const CadCalque& c : calques) base.AjouterCalque(c);
    base.ChargerTypesDeLigne();
    const std::pair<const char*, CadPoint3D> vues[] = {
        {"V_DESSUS", {0, 0, 1}}, {"V_FACE", {0, -1, 0}}, {"V_DROITE", {1, 0, 0}},
        {"V_3D", SpherVersRect(1, 5.235987756, 0.7853981634)}};
    for (const auto& [nom, direction] : vues) {
        CadFenetreVue f = CadBase::CreerFenetreVue(nom);
        f.Direction = direction;
        base.AjouterFenetreVue(f);
    }
}

// A drawn entity moved to a layer.
inline CadHandle Dessiner(CadBase& base, CadHandle h, const std::string& calque) {
    base.AjouterEntite(h);
    base.SetCalqueEntite(h, calque);
    return h;
}
