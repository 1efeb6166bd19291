#pragma once
// Entities that a transformation has squashed below what the project file keeps. Reals are
// written with six decimals: a size, a frame direction or an area under half a millionth is
// written as 0, and the entity read back is another one, or none at all. Whatever may be saved
// must stay clear of these.
#include "model/projet/CEntiteGraphique.h"

class CGroupeDissociable;

// A size, a frame direction or an area of the entity's record would be written as 0, or its
// frame's two directions are parallel. Points (sources, receivers) never are.
bool EstDegeneree(const CEntiteGraphique& entite);

// Some entity of the group, at any depth, or some surface or profile standing on its screens and
// volumes, is degenerate.
bool ContientEntiteDegeneree(const CGroupeDissociable& groupe);

// The refusal of a non-uniform scale for the group, as a message key: included surfaces,
// profiles and circular screens only take a uniform one. Empty when the group takes it.
const char* RefusEchelleNonUniforme(const CGroupeDissociable& groupe);

// The refusal of a group's trial copy placed where the user asks, as a message key: a squashed
// entity, one that leaves the building it belongs in or enters the one it stays out of, an
// included surface or a profile off its support plane, or one that cannot be calculated. Empty
// when it may stand there.
const char* RefusPlacement(const CGroupeDissociable& essai);
