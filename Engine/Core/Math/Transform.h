// Scale, then rotation, then translation: the placement of a thing relative to its parent.
#pragma once

#include "Core/Math/Quat.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"

struct Transform {
  Quat Rotation;
  Vector Translation;
  Vector Scale3D{1, 1, 1};

  constexpr Transform() = default;
  Transform(const ::Rotator& rotation, const Vector& location, const Vector& scale = {1, 1, 1});
  constexpr Transform(const Quat& rotation, const Vector& location, const Vector& scale = {1, 1, 1})
      : Rotation(rotation), Translation(location), Scale3D(scale) {}
  explicit constexpr Transform(const Vector& location) : Translation(location) {}

  Vector GetLocation() const { return Translation; }
  Quat GetRotation() const { return Rotation; }
  ::Rotator Rotator() const { return Rotation.Rotator(); }
  Vector GetScale3D() const { return Scale3D; }
  void SetLocation(const Vector& v) { Translation = v; }
  void SetRotation(const Quat& q) { Rotation = q; }
  void SetScale3D(const Vector& s) { Scale3D = s; }

  // Scale, rotate, translate.
  Vector TransformPosition(const Vector& v) const;
  // Scale and rotate (a direction or offset: no translation).
  Vector TransformVector(const Vector& v) const;
  // Rotate only.
  Vector TransformVectorNoScale(const Vector& v) const;
  // The inverses of the above; a zero scale component maps to 0.
  Vector InverseTransformPosition(const Vector& v) const;
  Vector InverseTransformVector(const Vector& v) const;
  Vector InverseTransformVectorNoScale(const Vector& v) const;
  Vector GetUnitAxisX() const { return Rotation.GetForwardVector(); }
  Vector GetUnitAxisY() const { return Rotation.GetRightVector(); }
  Vector GetUnitAxisZ() const { return Rotation.GetUpVector(); }

  // Exact for uniform scale.
  Transform Inverse() const;
  // child * parent: this transform followed by parent's, i.e. the child's transform in the
  // parent's space turned into world space when parent is the parent's world transform.
  // Rotation and scale compose exactly for uniform scale.
  Transform operator*(const Transform& parent) const;
  // This transform expressed relative to other: *this == result * other.
  Transform GetRelativeTransform(const Transform& other) const;
  bool Equals(const Transform& t, double tol = 1e-4) const;

  static const Transform Identity;
};

inline constexpr Transform Transform::Identity{};
