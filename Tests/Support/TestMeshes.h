// Small meshes built in code for collision and movement fixtures.
#pragma once

#include "Core/Math/Vector.h"

class StaticMesh;

// A box of half size extent centred on the origin; its simple collision is a
// box of half size simpleExtent (the same box unless given).
StaticMesh* MakeBoxMesh(const Vector& extent);
StaticMesh* MakeBoxMesh(const Vector& extent, const Vector& simpleExtent);
