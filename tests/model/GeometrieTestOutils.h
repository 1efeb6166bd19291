#pragma once
// What the geometry tests of the model share: the room planes of the box building by index,
// vertex lists, a point difference, a plane's centre, checks of points and vertices, and a
// rectangle placed on a screen.
#include <vector>

#include <gtest/gtest.h>

#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/geometrie/CPoint.h"
#include "support/ModeleTest.h"

// Room planes of a CBatimentCubique a x b x c, by index; the corners are those of the 10 x 5 x 4
// box of ProjetBoiteTest.
inline constexpr int kPlanMurY0 = 0;   // ploc1, the wall y = 0: (10,0,0) (0,0,0) (0,0,4) (10,0,4), face 0 towards +Y
inline constexpr int kPlanSol = 4;     // ploc5, the floor z = 0: (0,0,0) (10,0,0) (10,5,0) (0,5,0), face 0 towards +Z
inline constexpr int kPlafond = 5;     // ploc6, the ceiling z = c

using Sommets = std::vector<CPoint3D>;

inline CPoint3D Moins(const CPoint3D& a, const CPoint3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The mean of the plane's vertices.
inline CPoint3D Milieu(const CPlan& plan) {
    CPoint3D m;
    for (const CPoint3D& p : plan.GetSommets()) {
        m.x += p.x / plan.GetNbSommets();
        m.y += p.y / plan.GetNbSommets();
        m.z += p.z / plan.GetNbSommets();
    }
    return m;
}

inline void ExpectPoint(const CPoint3D& obtenu, const CPoint3D& attendu) {
    EXPECT_NEAR(obtenu.x, attendu.x, 1e-9);
    EXPECT_NEAR(obtenu.y, attendu.y, 1e-9);
    EXPECT_NEAR(obtenu.z, attendu.z, 1e-9);
}

// The plane's vertices are `attendus`, in that order (CPoint3D's == and its tolerance).
inline void AttendreSommets(const CPlan& plan, const Sommets& attendus) {
    ASSERT_EQ(plan.GetNbSommets(), static_cast<int>(attendus.size()));
    for (size_t i = 0; i < attendus.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.GetSommets()[i], attendus[i]);
    }
}

// A new 1 x 0.5 rectangle at (0.5, 0.5) in the frame of the screen, corner 0 towards corners 1
// and 3. The caller hands it to a project or frees it.
inline CPlanSurfaceRectangulaire* RectangleSur(CPlanEcranRectangulaire* ecran) {
    return SurfaceRectangulaireSur(ecran, 0.5, 0.5, 1, 0.5);
}
