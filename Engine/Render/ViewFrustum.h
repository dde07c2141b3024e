// The volume a camera sees, as six planes in world space, for culling meshes
// and instances before they reach the GPU.
#pragma once

#include "Core/Math/Box.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"

class ViewFrustum {
 public:
  // fovDegrees is horizontal; aspect is width over height.
  ViewFrustum(const Vector& location, const Rotator& rotation, float fovDegrees, double aspect, double nearClip,
              double farClip);

  // False only when the box lies wholly outside one of the planes (an invalid box is always in).
  bool IntersectsBox(const Box& box) const;
  bool IntersectsSphere(const Vector& center, double radius) const;

  // The camera's axes: forward, right and up.
  Vector Forward, Right, Up;

 private:
  struct Plane {
    Vector Normal;  // unit, pointing inside
    double D = 0;   // inside when Normal . p + D >= 0
  };
  Plane Planes[6];
};
