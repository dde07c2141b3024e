// Vector operations that need more than one line.
#include "Core/Math/Vector.h"

#include <cstdio>

#include "Core/Math/MathUtil.h"
#include "Core/Math/Rotator.h"

// Normalises, compares, converts and eases vectors, with a defined answer for lengths near zero.
// The normalising methods test the squared length against tol, so the default 1e-8 stands for a
// length of 1e-4, while the comparison methods apply tol to each component by itself. Rotation
// turns a direction into angles, and VInterpTo moves a point toward a target step by step.
Vector Vector::GetSafeNormal(double tol) const {
  const double sq = SizeSquared();
  if (sq < tol) return ZeroVector;
  return *this / std::sqrt(sq);
}

Vector Vector::GetSafeNormal2D(double tol) const {
  const double sq = SizeSquared2D();
  if (sq < tol) return ZeroVector;
  const double inv = 1.0 / std::sqrt(sq);
  return {X * inv, Y * inv, 0.0};
}

bool Vector::IsNearlyZero(double tol) const {
  return std::fabs(X) <= tol && std::fabs(Y) <= tol && std::fabs(Z) <= tol;
}

bool Vector::Equals(const Vector& v, double tol) const {
  return std::fabs(X - v.X) <= tol && std::fabs(Y - v.Y) <= tol && std::fabs(Z - v.Z) <= tol;
}

bool Vector::ContainsNaN() const { return !(std::isfinite(X) && std::isfinite(Y) && std::isfinite(Z)); }

Rotator Vector::Rotation() const {
  const double yaw = Math::RadiansToDegrees(std::atan2(Y, X));
  // Measuring Z against the horizontal length keeps pitch within -90 to 90. (1, 1, 0) gives yaw 45
  // and pitch 0; (0, 0, 1) gives pitch 90 and yaw 0.
  const double pitch = Math::RadiansToDegrees(std::atan2(Z, std::sqrt(X * X + Y * Y)));
  return {pitch, yaw, 0.0};
}

std::string Vector::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "X=%.3f Y=%.3f Z=%.3f", X, Y, Z);
  return buf;
}

namespace Math {
Vector VInterpTo(const Vector& cur, const Vector& target, double dt, double speed) {
  const Vector diff = target - cur;
  // Easing alone only closes a fraction of the gap per call, so this snap ends the motion.
  if (diff.SizeSquared() < KindaSmallNumber) return target;
  // With dt 0.1 and speed 5 the point covers half the gap. The clamp stops a long frame from
  // overshooting and a negative dt from moving away.
  return cur + diff * Clamp(dt * speed, 0.0, 1.0);
}
}  // namespace Math
