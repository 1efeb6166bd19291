#pragma once
// Entities that a transformation has squashed below what the project file keeps. Reals are
// written with six decimals: a size, a frame direction or an area under half a millionth is
// written as 0, and the entity read back is another one, or none at all. Whatever may be saved
// must stay clear of these.
#include "model/projet/CEntiteGraphique.h"

class CGroupeDissociable;

// Below this, a length or an area is written as 0.
inline constexpr double kPlusPetiteTailleEcrite = 5e-7;

// A size, a frame direction or an area of the entity's record would be written as 0, or its
// frame's two directions are parallel. Points (sources, receivers) never are.
bool EstDegeneree(const CEntiteGraphique& entite);

// Some entity of the group, at any depth, or some surface or profile standing on its screens and
// volumes, is degenerate.
bool ContientEntiteDegeneree(const CGroupeDissociable& groupe);
