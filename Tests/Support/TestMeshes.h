// Small meshes built in code for collision and movement fixtures.
#pragma once

#include <utility>
#include <vector>

#include "Core/Math/Vector.h"

class StaticMesh;

// A box of half size extent centred on the origin; its simple collision is a
// box of half size simpleExtent (the same box unless given).
StaticMesh* MakeBoxMesh(const Vector& extent);
StaticMesh* MakeBoxMesh(const Vector& extent, const Vector& simpleExtent);

// A solid of revolution about the z axis: the profile runs as (radius, z) pairs from
// the top centre (radius 0) round the outside to the bottom centre (radius 0).
StaticMesh* MakeRevolvedMesh(const std::vector<std::pair<double, double>>& profile, int segments);
