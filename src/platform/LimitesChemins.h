#pragma once
// The longest paths the engine programs accept on their command lines. The programs that prepare
// their runs read them too, so that a path the engine or Joinwell would refuse is refused before
// anything is written for it.
#include <cstddef>

// Longest calculation path (without extension) the engine Quavix2 accepts.
constexpr size_t kLongueurCheminCalculMax = 145;
// Longest base path (without extension) Joinwell accepts.
constexpr size_t kLongueurBaseMax = 149;
