#pragma once
// The profile and included-surface dialogs' tests share this: a project whose building stands
// around the origin (10 x 10 x 4, from -5 to 5 along x and y), its floor as the support plane with
// a frame from its first corner, and the dialogs shown offscreen on the test host.
#include <cmath>
#include <memory>

#include "model/geometrie/CPlanDuLocal.h"
#include "ui/architecture/TDialoguePlacement.h"
#include "DialoguesArchitecture.h"

class PlacesSurPlanTest : public LocalAutourOrigineTest {
protected:
    // The floor of the building and a frame from a corner of its reference rectangle.
    SPlacement Sol() const {
        const CBatiment* batiment = m_Projet->GetBatiment();
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i) {
            CPlan* plan = batiment->GetPlanDuLocal(i);
            CCoinsPlan c;
            plan->GetRectangleRepere(c);
            if (std::abs(c[0].z) > 1e-9 || std::abs(c[1].z) > 1e-9 || std::abs(c[2].z) > 1e-9) continue;
            return Sur(plan);
        }
        ADD_FAILURE() << "no floor";
        return {};
    }
    // A frame on `plan` from the first corner of its reference rectangle.
    static SPlacement Sur(CPlan* plan) {
        CCoinsPlan c;
        plan->GetRectangleRepere(c);
        const auto unite = [](CPoint3D a, CPoint3D b, double& longueur) {
            CPoint3D d{b.x - a.x, b.y - a.y, b.z - a.z};
            longueur = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            return CPoint3D{d.x / longueur, d.y / longueur, d.z / longueur};
        };
        SPlacement p;
        p.PlanSupport = plan;
        p.Origine = c[0];
        p.DirectionX = unite(c[0], c[1], p.LongueurX);
        p.DirectionY = unite(c[0], c[3], p.LongueurY);
        return p;
    }

    // The dialog for a new entity on the floor (-1) or for the entity at `indice`, shown.
    template <class T>
    T& Place(int indice = -1) {
        return Montrer<T>(indice, indice < 0 ? Sol() : SPlacement{});
    }
    // The dialog for a new entity placed by `placement`, shown.
    template <class T>
    T& PlaceSur(const SPlacement& placement) {
        return Montrer<T>(-1, placement);
    }
    template <class T>
    T& Montrer(int indice, const SPlacement& placement) {
        auto dialogue = std::make_unique<T>(m_Hote);
        T& d = *dialogue;
        if (indice < 0) d.SetPlacement(placement);
        d.SetIndiceEdition(indice);
        m_Place = std::move(dialogue);
        d.show();
        m_Harnais.Piloter(d);
        return d;
    }

    std::unique_ptr<TDialoguePlacement> m_Place;
    SRecu m_Recu;
};
