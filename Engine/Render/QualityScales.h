// What the quality levels of the groups this renderer knows mean for the
// frame, level 0 (Low) to 4 (Cinematic); levels out of range count as the
// nearest one.
#pragma once

namespace QualityScales {

// View distance: every draw and cull distance is multiplied by this.
float ViewDistance(int level);
// Foliage: the share of grass instances drawn, and how far grass reaches (a factor on its
// cull distances).
float FoliageDensity(int level);
float FoliageReach(int level);
// How far a primitive of that bounding radius is drawn at full view distance, cm: small
// things go first, large ones stay to the horizon.
double DrawDistanceForRadius(double radius);

}  // namespace QualityScales
