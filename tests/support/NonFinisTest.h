#pragma once
// The non-finite reals that tests feed to code which must refuse, skip or write them as it should.
#include <limits>

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
