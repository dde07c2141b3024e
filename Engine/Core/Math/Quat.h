// Unit quaternion rotations, matching Rotator's axes (see Rotator.h for the convention).
#pragma once

#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"

struct Quat {
  double X = 0, Y = 0, Z = 0, W = 1;

  constexpr Quat() = default;
  constexpr Quat(double x, double y, double z, double w) : X(x), Y(y), Z(z), W(w) {}
  // Rotation by angleRad radians about axis (a unit vector), counter-clockwise looking down
  // the axis toward the origin in x-forward, y-right, z-up terms: about +z it turns +x toward +y.
  Quat(const Vector& axis, double angleRad);

  ::Rotator Rotator() const;
  Vector RotateVector(const Vector& v) const;
  Vector UnrotateVector(const Vector& v) const;
  // The inverse of a unit quaternion (its conjugate).
  Quat Inverse() const;
  // a * b applies b first, then a.
  Quat operator*(const Quat& q) const;
  Vector GetForwardVector() const;
  Vector GetRightVector() const;
  Vector GetUpVector() const;
  // The shortest rotation taking unit vector a onto unit vector b.
  static Quat FindBetweenNormals(const Vector& a, const Vector& b);
  // Spherical interpolation along the shorter arc, result normalised.
  static Quat Slerp(const Quat& a, const Quat& b, double t);
  // Scales to unit length; a (nearly) zero quaternion becomes the identity.
  void Normalize();
  Quat GetNormalized() const;
  double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
  // The angle of the rotation in radians, in [0, 2 pi].
  double GetAngle() const;
  // Same rotation within tol per component (q and -q count as the same rotation).
  bool Equals(const Quat& q, double tol = 1e-4) const;
  bool ContainsNaN() const;
  constexpr bool operator==(const Quat& q) const { return X == q.X && Y == q.Y && Z == q.Z && W == q.W; }
  std::string ToString() const;

  static const Quat Identity;
};

inline constexpr Quat Quat::Identity{0, 0, 0, 1};
