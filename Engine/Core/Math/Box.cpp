// Box growth, containment and transformation.
#include "Core/Math/Box.h"

#include <algorithm>

#include "Core/Math/Transform.h"

// Grows boxes from points and other boxes, and tests or transforms the result. IsValid separates
// an empty box from one whose Min and Max mean something: the growth operators set it, and
// TransformBy respects it. The containment, overlap and closest-point methods read the bounds
// without checking it, so callers must do that first.
Box& Box::operator+=(const Vector& p) {
  if (!IsValid) {
    Min = Max = p;
    IsValid = true;
    return *this;
  }
  Min = {std::min(Min.X, p.X), std::min(Min.Y, p.Y), std::min(Min.Z, p.Z)};
  Max = {std::max(Max.X, p.X), std::max(Max.Y, p.Y), std::max(Max.Z, p.Z)};
  return *this;
}

Box& Box::operator+=(const Box& b) {
  // Merging an empty box would pull in its unset corners as if they were points.
  if (!b.IsValid) return *this;
  if (!IsValid) return *this = b;
  *this += b.Min;
  *this += b.Max;
  return *this;
}

bool Box::IsInside(const Vector& p) const {
  return p.X > Min.X && p.X < Max.X && p.Y > Min.Y && p.Y < Max.Y && p.Z > Min.Z && p.Z < Max.Z;
}

bool Box::IsInsideOrOn(const Vector& p) const {
  return p.X >= Min.X && p.X <= Max.X && p.Y >= Min.Y && p.Y <= Max.Y && p.Z >= Min.Z && p.Z <= Max.Z;
}

// Boxes are apart if a gap exists on some axis. Spans 0..1 and 1..2 leave none, so touching counts
// as overlap.
bool Box::Intersect(const Box& b) const {
  return !(Min.X > b.Max.X || b.Min.X > Max.X || Min.Y > b.Max.Y || b.Min.Y > Max.Y || Min.Z > b.Max.Z ||
           b.Min.Z > Max.Z);
}

Box Box::TransformBy(const Transform& t) const {
  if (!IsValid) return {};
  Box out;
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks one axis: i = 5 takes Max.X, Min.Y and Max.Z. After a rotation any
    // corner can be the outermost, so all eight are needed.
    const Vector corner{(i & 1) ? Max.X : Min.X, (i & 2) ? Max.Y : Min.Y, (i & 4) ? Max.Z : Min.Z};
    out += t.TransformPosition(corner);
  }
  return out;
}

Vector Box::GetClosestPointTo(const Vector& p) const {
  // std::clamp requires Min <= Max on each axis.
  return {std::clamp(p.X, Min.X, Max.X), std::clamp(p.Y, Min.Y, Max.Y), std::clamp(p.Z, Min.Z, Max.Z)};
}

Box2D& Box2D::operator+=(const Vector2D& p) {
  if (!IsValid) {
    Min = Max = p;
    IsValid = true;
    return *this;
  }
  Min = {std::min(Min.X, p.X), std::min(Min.Y, p.Y)};
  Max = {std::max(Max.X, p.X), std::max(Max.Y, p.Y)};
  return *this;
}

Box2D& Box2D::operator+=(const Box2D& b) {
  if (!b.IsValid) return *this;
  if (!IsValid) return *this = b;
  *this += b.Min;
  *this += b.Max;
  return *this;
}

bool Box2D::IsInside(const Vector2D& p) const { return p.X > Min.X && p.X < Max.X && p.Y > Min.Y && p.Y < Max.Y; }

bool Box2D::IsInsideOrOn(const Vector2D& p) const {
  return p.X >= Min.X && p.X <= Max.X && p.Y >= Min.Y && p.Y <= Max.Y;
}

bool Box2D::Intersect(const Box2D& b) const {
  return !(Min.X > b.Max.X || b.Min.X > Max.X || Min.Y > b.Max.Y || b.Min.Y > Max.Y);
}
