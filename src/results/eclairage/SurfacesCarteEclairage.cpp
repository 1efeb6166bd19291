/*
 * Passes what the lighting map asks of a selected face to the class able to answer, trying the
 * mapped entity as a plane, then as a work-plane cell, then as a profile group. The selection
 * holds two pointers: the mapped entity receives the call, while the chosen one only decides which
 * side is meant. An entity that fits none of the three leaves the drawing calls without effect and
 * makes the queries return false.
 */
#include "results/eclairage/SurfacesCarteEclairage.h"

#include "model/eclairage/CCelluleEclairage.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupeVolume.h"

int CoteAffiche(const s_SelCartoEclairage& s) {
    // The test is on the chosen entity, not the mapped one; a null choice fails it and keeps the
    // picked side.
    return dynamic_cast<const CGroupeVolume*>(s.EntiteChoisie) ? 0 : s.Face;
}

void ColorierSelection(const s_SelCartoEclairage& s, const SCarteEclairage& c) {
    if (auto* plan = dynamic_cast<CPlan*>(s.EntiteCartographiee))
        plan->DessinerCartographie(CoteAffiche(s), c.Lisse, c.Saisi, c.Type, c.Affichage);
    else if (auto* cellule = dynamic_cast<CCelluleEclairage*>(s.EntiteCartographiee))
        cellule->DessinerCartographie(0, c.Lisse, c.Saisi, c.Type, c.Affichage);
    else if (auto* profile = dynamic_cast<CGroupeProfile*>(s.EntiteCartographiee))
        profile->DessinerCartographie(s.Face, c.Lisse, c.Saisi, c.Type, c.Affichage);
}

bool MinMaxSelection(const s_SelCartoEclairage& s, const SCarteEclairage& c, double& min, double& max) {
    // Set before the dispatch, so that the outputs are defined even when false is returned.
    min = max = 0;
    if (const auto* plan = dynamic_cast<const CPlan*>(s.EntiteCartographiee)) {
        // A cylinder carries its map on side 0.
        const int cote = dynamic_cast<const CPlanEcranCylindrique*>(plan) ? 0 : CoteAffiche(s);
        plan->ChercherMinMax(cote, min, max, c.Saisi, c.Type, c.Affichage);
    } else if (const auto* cellule = dynamic_cast<const CCelluleEclairage*>(s.EntiteCartographiee)) {
        cellule->ChercherMinMax(min, max, c.Affichage, c.Type, c.Saisi);
    } else if (const auto* profile = dynamic_cast<const CGroupeProfile*>(s.EntiteCartographiee)) {
        profile->ChercherMinMax(0, min, max, c.Saisi, c.Type, c.Affichage);
    } else {
        return false;
    }
    return true;
}

void GrilleSelection(const s_SelCartoEclairage& s) {
    // Only a CPlanEcran follows the picked side; another plane is drawn on side 0 whatever was
    // picked.
    if (const auto* plan = dynamic_cast<const CPlan*>(s.EntiteCartographiee))
        plan->DessinerGrilleEclairement(dynamic_cast<const CPlanEcran*>(plan) ? CoteAffiche(s) : 0);
    else if (const auto* cellule = dynamic_cast<const CCelluleEclairage*>(s.EntiteCartographiee))
        cellule->DessinerMaillageSerie();
    else if (const auto* profile = dynamic_cast<const CGroupeProfile*>(s.EntiteCartographiee))
        profile->DessinerGrilleEclairement();
}

bool RectangleRepereSelection(const s_SelCartoEclairage& s, CCoinsPlan& coins) {
    if (const auto* plan = dynamic_cast<const CPlan*>(s.EntiteCartographiee)) return plan->GetRectangleRepere(coins) == 1;
    if (const auto* cellule = dynamic_cast<const CCelluleEclairage*>(s.EntiteCartographiee))
        return cellule->GetSommets(coins) == 1;
    if (const auto* profile = dynamic_cast<const CGroupeProfile*>(s.EntiteCartographiee)) {
        // The first facet alone frames the whole profile; a null facet gives false.
        const CPlan* facette = profile->Facette(0);
        return facette && facette->GetRectangleRepere(coins) == 1;
    }
    return false;
}
