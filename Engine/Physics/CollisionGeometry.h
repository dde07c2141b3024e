// The shapes a primitive offers to the collision world, in the primitive's
// local space (before its world transform and scale are applied).
#pragma once

#include <cstdint>
#include <vector>

#include "Core/Math/Quat.h"
#include "Core/Math/Vector.h"

struct CollisionBoxElem {
  Vector Center;
  Quat Rotation;
  Vector Extent;  // half size
};

// A capsule standing along local z.
struct CollisionCapsuleElem {
  Vector Center;
  double Radius = 0;
  double HalfHeight = 0;  // centre to the tip of a cap, so at least Radius
};

struct CollisionConvexElem {
  std::vector<Vector> Points;
};

struct CollisionGeometry {
  // Simple collision: what sweeps and overlaps of pawns use.
  std::vector<CollisionBoxElem> Boxes;
  std::vector<CollisionCapsuleElem> Capsules;
  std::vector<CollisionConvexElem> Convexes;
  // Complex collision: the render triangles, for traces that ask for them.
  std::vector<Vector> Vertices;
  std::vector<uint32_t> Indices;
  // When set, simple queries use the triangles too (no simple shapes given).
  bool bUseComplexAsSimple = false;

  bool HasSimple() const { return !Boxes.empty() || !Capsules.empty() || !Convexes.empty(); }
  bool HasComplex() const { return !Indices.empty(); }
};
