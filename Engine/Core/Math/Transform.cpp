// Transform application, inversion and composition.
#include "Core/Math/Transform.h"

namespace {
// Applies, undoes and chains scale, rotation and translation. Points pass through the scale first,
// then the quaternion, then the offset, and the inverse methods run those steps backwards.
// Composition places the child's translation through the parent's TransformPosition, and
// GetRelativeTransform is composition with an inverse. Undoing scale goes through a reciprocal
// that turns 0 into 0, so an axis flattened by zero scale comes back as 0 rather than infinity.
Vector SafeReciprocal(const Vector& s) {
  return {s.X != 0.0 ? 1.0 / s.X : 0.0, s.Y != 0.0 ? 1.0 / s.Y : 0.0, s.Z != 0.0 ? 1.0 / s.Z : 0.0};
}
}  // namespace

Transform::Transform(const ::Rotator& rotation, const Vector& location, const Vector& scale)
    : Rotation(rotation.Quaternion()), Translation(location), Scale3D(scale) {}

Vector Transform::TransformPosition(const Vector& v) const { return Rotation.RotateVector(v * Scale3D) + Translation; }

Vector Transform::TransformVector(const Vector& v) const { return Rotation.RotateVector(v * Scale3D); }

Vector Transform::TransformVectorNoScale(const Vector& v) const { return Rotation.RotateVector(v); }

Vector Transform::InverseTransformPosition(const Vector& v) const {
  // Undoing the steps one at a time stays correct for non-uniform scale, where the single
  // transform from Inverse does not.
  return Rotation.UnrotateVector(v - Translation) * SafeReciprocal(Scale3D);
}

Vector Transform::InverseTransformVector(const Vector& v) const {
  return Rotation.UnrotateVector(v) * SafeReciprocal(Scale3D);
}

Vector Transform::InverseTransformVectorNoScale(const Vector& v) const { return Rotation.UnrotateVector(v); }

Transform Transform::Inverse() const {
  const Quat invRotation = Rotation.Inverse();
  const Vector invScale = SafeReciprocal(Scale3D);
  // The offset is rotated and scaled too because the inverse transform adds it last. With scale 2
  // and translation 10 along x, the point 3 maps to 16; the inverse has scale 0.5 and translation
  // -5, and 16 * 0.5 - 5 = 3.
  const Vector invTranslation = invRotation.RotateVector(-Translation) * invScale;
  return {invRotation, invTranslation, invScale};
}

Transform Transform::operator*(const Transform& parent) const {
  Transform out;
  // The quaternion product is written parent first, the reverse of the transform product.
  out.Rotation = parent.Rotation * Rotation;
  // Keeps rounding errors from building up over long chains of products.
  out.Rotation.Normalize();
  out.Scale3D = Scale3D * parent.Scale3D;
  // A child at x = 10 under an unrotated parent at x = 100 with scale 2 lands at 10 * 2 + 100 =
  // 120.
  out.Translation = parent.TransformPosition(Translation);
  return out;
}

Transform Transform::GetRelativeTransform(const Transform& other) const { return *this * other.Inverse(); }

bool Transform::Equals(const Transform& t, double tol) const {
  return Rotation.Equals(t.Rotation, tol) && Translation.Equals(t.Translation, tol) && Scale3D.Equals(t.Scale3D, tol);
}
