// The quality levels' factors.
#include "Render/QualityScales.h"

#include <algorithm>
#include <array>

namespace {

float At(const std::array<float, 5>& table, int level) { return table[static_cast<size_t>(std::clamp(level, 0, 4))]; }

}  // namespace

namespace QualityScales {

float ViewDistance(int level) { return At({0.4f, 0.6f, 0.8f, 1.0f, 1.25f}, level); }
float FoliageDensity(int level) { return At({0.35f, 0.55f, 0.8f, 1.0f, 1.0f}, level); }
float FoliageReach(int level) { return At({0.5f, 0.7f, 0.85f, 1.0f, 1.15f}, level); }

// A thing stays until it covers about a fifth of a percent of the view's width.
double DrawDistanceForRadius(double radius) { return std::max(radius, 1.0) * 500.0; }

}  // namespace QualityScales
