// Axis-aligned boxes in 3D and 2D. An empty box (IsValid false) grows from its first point.
#pragma once

#include "Core/Math/Vector.h"

struct Transform;

struct Box {
  Vector Min, Max;
  bool IsValid = false;

  constexpr Box() = default;
  // A valid box between the two corners, taken as given.
  constexpr Box(const Vector& min, const Vector& max) : Min(min), Max(max), IsValid(true) {}
  // The smallest box around a centre with a half-size.
  static Box BuildAABB(const Vector& center, const Vector& extent) { return {center - extent, center + extent}; }

  // Grow to include the point or the other box.
  Box& operator+=(const Vector& p);
  Box& operator+=(const Box& b);
  Box operator+(const Vector& p) const {
    Box r = *this;
    r += p;
    return r;
  }
  Box operator+(const Box& b) const {
    Box r = *this;
    r += b;
    return r;
  }

  // Strictly inside: a point on a face is outside.
  bool IsInside(const Vector& p) const;
  bool IsInsideOrOn(const Vector& p) const;
  // The boxes overlap or touch.
  bool Intersect(const Box& b) const;
  Vector GetCenter() const { return (Min + Max) * 0.5; }
  // Half the size.
  Vector GetExtent() const { return (Max - Min) * 0.5; }
  Vector GetSize() const { return Max - Min; }
  // The axis-aligned box around the transformed corners.
  Box TransformBy(const Transform& t) const;
  // Grown by w on every side.
  Box ExpandBy(double w) const { return {Min - Vector{w, w, w}, Max + Vector{w, w, w}}; }
  Box ShiftBy(const Vector& offset) const { return {Min + offset, Max + offset}; }
  // The nearest point of the box to p (p itself when inside).
  Vector GetClosestPointTo(const Vector& p) const;
};

struct Box2D {
  Vector2D Min, Max;
  bool IsValid = false;

  constexpr Box2D() = default;
  constexpr Box2D(const Vector2D& min, const Vector2D& max) : Min(min), Max(max), IsValid(true) {}

  Box2D& operator+=(const Vector2D& p);
  Box2D& operator+=(const Box2D& b);

  // Strictly inside: a point on an edge is outside.
  bool IsInside(const Vector2D& p) const;
  bool IsInsideOrOn(const Vector2D& p) const;
  bool Intersect(const Box2D& b) const;
  Vector2D GetCenter() const { return (Min + Max) * 0.5; }
  Vector2D GetExtent() const { return (Max - Min) * 0.5; }
  Vector2D GetSize() const { return Max - Min; }
  Box2D ExpandBy(double w) const { return {Min - Vector2D{w, w}, Max + Vector2D{w, w}}; }
};
