#pragma once
// Which elements of a project an acoustic calculation takes, shared by the completeness checks
// and the engine input writer so that both walk exactly the same faces. Every answer goes
// through the entities' EstCalculable, which reads the current project: the project passed
// must be ProjetCourant.

#include <vector>

class CGroupe;
class CGroupeProfile;
class CGroupePuitsDeLumiere;
class CGroupeVolume;
class CPlan;
class CPlanEcran;
class CPlanEcranRectangulaire;
class CPlanSurface;

// The screen as the calculation takes it (a calculable rectangular screen), or null.
const CPlanEcranRectangulaire* EcranCalcule(const CPlanEcran* ecran);
// A calculable included surface.
bool SurfaceCalculee(const CPlanSurface* surface);
// The group as a calculable obstacle volume, or null.
const CGroupeVolume* VolumeCalcule(const CGroupe* groupe);
// The group as a calculable profile, or null.
const CGroupeProfile* ProfileCalcule(const CGroupe* groupe);
// The group as a calculable light well, or null.
const CGroupePuitsDeLumiere* PuitsCalcule(const CGroupe* groupe);
// The facets of the profile, member order (members that are no plane left out).
std::vector<const CPlan*> FacettesProfile(const CGroupeProfile& profile);
