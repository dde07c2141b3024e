// An upright capsule: the collision shape of characters.
#pragma once

#include "Framework/PrimitiveComponent.h"

// Pairs a radius with a half height measured from the centre to the tip, round end included, so
// the defaults make a capsule 88 tall. The scaled getters apply the component's scale, the
// unscaled ones do not.
class CapsuleComponent : public PrimitiveComponent {
  CVN_CLASS(CapsuleComponent, PrimitiveComponent)
 public:
  CapsuleComponent();
  ~CapsuleComponent() override;

  void InitCapsuleSize(float radius, float halfHeight);
  void SetCapsuleSize(float radius, float halfHeight);
  float GetScaledCapsuleRadius() const;
  float GetScaledCapsuleHalfHeight() const;
  float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
  float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }

  bool GetCollisionGeometry(CollisionGeometry& out) const override;
  Box GetBounds() const override;

 private:
  float CapsuleRadius = 22.0f;
  float CapsuleHalfHeight = 44.0f;
};
