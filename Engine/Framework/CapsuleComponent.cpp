// Capsule size and its collision shape.
#include "Framework/CapsuleComponent.h"

#include <algorithm>
#include <cmath>

// Keeps an unscaled radius and half height, and derives the collision shape and the world bounds
// from them. InitCapsuleSize only stores the clamped sizes, while SetCapsuleSize also rebuilds the
// physics state.
Class* CapsuleComponent::StaticClass() {
  static Class* C = ClassBuilder<CapsuleComponent, PrimitiveComponent>("/Script/Engine", "CapsuleComponent", "Engine")
                        .Prop("CapsuleRadius", &CapsuleComponent::CapsuleRadius, CPF_Edit)
                        .Prop("CapsuleHalfHeight", &CapsuleComponent::CapsuleHalfHeight, CPF_Edit)
                        .Build();
  return C;
}

CapsuleComponent::CapsuleComponent() = default;
CapsuleComponent::~CapsuleComponent() = default;

void CapsuleComponent::InitCapsuleSize(float radius, float halfHeight) {
  CapsuleRadius = std::max(0.0f, radius);
  // The half height includes the round end, so it may not be less than the radius: 34 and 20
  // become 34 and 34, a sphere.
  CapsuleHalfHeight = std::max(CapsuleRadius, halfHeight);
}

void CapsuleComponent::SetCapsuleSize(float radius, float halfHeight) {
  InitCapsuleSize(radius, halfHeight);
  RecreatePhysicsState();
}

float CapsuleComponent::GetScaledCapsuleRadius() const {
  const Vector s = GetComponentScale();
  // The smaller horizontal scale wins, since the cross-section stays round: a scale of (2, 1, 1)
  // leaves a radius of 22 at 22.
  return CapsuleRadius * static_cast<float>(std::min(std::abs(s.X), std::abs(s.Y)));
}

float CapsuleComponent::GetScaledCapsuleHalfHeight() const {
  return CapsuleHalfHeight * static_cast<float>(std::abs(GetComponentScale().Z));
}

bool CapsuleComponent::GetCollisionGeometry(CollisionGeometry& out) const {
  if (CapsuleRadius <= 0.0f) return false;
  out.Capsules.push_back(CollisionCapsuleElem{Vector(), CapsuleRadius, CapsuleHalfHeight});
  return true;
}

Box CapsuleComponent::GetBounds() const {
  const Vector c = GetComponentLocation();
  const double r = GetScaledCapsuleRadius();
  const double h = GetScaledCapsuleHalfHeight();
  return Box(c - Vector(r, r, h), c + Vector(r, r, h));
}
