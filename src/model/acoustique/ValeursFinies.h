#pragma once
// Whether a real taken from a record is finite. A plain function rather than std::isfinite,
// whose overloads cannot be handed to an algorithm as they are. Included by the model's
// sources only.
#include <cmath>

inline bool Fini(double v) { return std::isfinite(v); }
