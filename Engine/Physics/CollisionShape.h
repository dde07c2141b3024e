// The shape a sweep or an overlap test moves: a line, a sphere, an upright
// capsule or a box.
#pragma once

#include "Core/Math/Vector.h"

struct CollisionShape {
  enum class Kind { Line, Sphere, Capsule, Box };
  Kind ShapeKind = Kind::Line;
  double Radius = 0;      // sphere and capsule
  double HalfHeight = 0;  // capsule: centre to the tip of a cap, at least Radius
  Vector HalfExtent;      // box

  static CollisionShape MakeSphere(double radius) {
    CollisionShape s;
    s.ShapeKind = Kind::Sphere;
    s.Radius = radius;
    return s;
  }
  static CollisionShape MakeCapsule(double radius, double halfHeight) {
    CollisionShape s;
    s.ShapeKind = Kind::Capsule;
    s.Radius = radius;
    s.HalfHeight = halfHeight < radius ? radius : halfHeight;
    return s;
  }
  static CollisionShape MakeBox(const Vector& halfExtent) {
    CollisionShape s;
    s.ShapeKind = Kind::Box;
    s.HalfExtent = halfExtent;
    return s;
  }
  bool IsLine() const { return ShapeKind == Kind::Line; }
};
