/*
 * Gives googletest a readable print of 2D and 3D points, and a comparison whose failure shows both
 * points.
 */
#pragma once
// Shared by the CAD kit tests: readable points in failure messages and a tolerant comparison.
#include <gtest/gtest.h>

#include <ostream>

#include "cad/CadTypes.h"

// googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the point type.
inline void PrintTo(const CadPoint2D& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const CadPoint3D& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

// The tolerance applies to each coordinate, limit included, not to the distance. A NaN coordinate
// makes the comparison false and so fails.
inline testing::AssertionResult PointsProches(const CadPoint2D& a, const CadPoint2D& b, double tol = 1e-9) {
    if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") != (" << b.x << ", " << b.y << ")";
}

inline testing::AssertionResult PointsProches(const CadPoint3D& a, const CadPoint3D& b, double tol = 1e-9) {
    if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}
