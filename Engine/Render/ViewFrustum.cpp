// Frustum planes from a camera, and box and sphere tests against them.
#include "Render/ViewFrustum.h"

#include <cmath>

// Turns a camera's position, axes and field of view into six planes facing inwards, then tests
// boxes and spheres against them one plane at a time. The first plane with the whole shape behind
// it rejects it. A shape near a corner can therefore pass both tests without touching the visible
// volume.
ViewFrustum::ViewFrustum(const Vector& location, const Rotator& rotation, float fovDegrees, double aspect,
                         double nearClip, double farClip) {
  Forward = rotation.GetForwardVector();
  Right = Vector::Cross(Vector(0, 0, 1), Forward).GetSafeNormal();
  // Looking straight up or down leaves no usable cross product, so yaw alone gives the right axis.
  if (Right.SizeSquared() < 0.5) Right = Rotator(0, rotation.Yaw + 90, 0).GetForwardVector();
  Up = Vector::Cross(Forward, Right);
  const double tanH = std::tan(fovDegrees * 3.14159265358979 / 360.0);
  const double tanV = tanH / (aspect > 0 ? aspect : 1.0);
  const auto plane = [&](const Vector& n) {
    const Vector unit = n.GetSafeNormal();
    return Plane{unit, -Vector::Dot(unit, location)};
  };
  // With a 90 degree view tanH is 1, so a point 10 ahead and 10 to the right lies exactly on this
  // plane.
  Planes[0] = plane(Forward * tanH - Right);
  Planes[1] = plane(Forward * tanH + Right);
  Planes[2] = plane(Forward * tanV - Up);
  Planes[3] = plane(Forward * tanV + Up);
  Planes[4] = {Forward, -Vector::Dot(Forward, location) - nearClip};
  Planes[5] = {-Forward, Vector::Dot(Forward, location) + farClip};
}

bool ViewFrustum::IntersectsBox(const Box& box) const {
  if (!box.IsValid) return true;
  for (const Plane& p : Planes) {
    // The corner furthest along the normal; if even that is behind the plane, the whole box is.
    const Vector far(p.Normal.X > 0 ? box.Max.X : box.Min.X, p.Normal.Y > 0 ? box.Max.Y : box.Min.Y,
                     p.Normal.Z > 0 ? box.Max.Z : box.Min.Z);
    if (Vector::Dot(p.Normal, far) + p.D < 0) return false;
  }
  return true;
}

bool ViewFrustum::IntersectsSphere(const Vector& center, double radius) const {
  for (const Plane& p : Planes) {
    if (Vector::Dot(p.Normal, center) + p.D < -radius) return false;
  }
  return true;
}
