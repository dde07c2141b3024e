// Decal life span, fade and bounds.
#include "Framework/DecalComponent.h"

#include <algorithm>

#include "Framework/Actor.h"
#include "Render/MaterialInterface.h"

// Ages a decal each tick, derives its opacity from age and life span, and removes it when the span
// is used up. A span of 0 or less turns both fading and removal off.
Class* DecalComponent::StaticClass() {
  static Class* C = ClassBuilder<DecalComponent, SceneComponent>("/Script/Engine", "DecalComponent", "Engine")
                        .Prop("DecalMaterial", &DecalComponent::DecalMaterial, CPF_Edit)
                        .Prop("DecalSize", &DecalComponent::DecalSize, CPF_Edit)
                        .Build();
  return C;
}

DecalComponent::DecalComponent() { PrimaryComponentTick.bCanEverTick = true; }
DecalComponent::~DecalComponent() = default;

void DecalComponent::SetLifeSpan(float lifeSpan) {
  LifeSpan = lifeSpan;
  // Restarting the age gives a full new span and undoes any fade already begun.
  Age = 0;
}

float DecalComponent::GetFadeAlpha() const {
  if (LifeSpan <= 0) return 1.0f;
  // Capped so that a short-lived decal still starts at 1: a span of 0.5 with FadeDuration 1 fades
  // over 0.5. With a span of 10, age 9.75 gives 0.25.
  const float fade = std::min(FadeDuration, LifeSpan);
  if (fade <= 0) return Age < LifeSpan ? 1.0f : 0.0f;
  return std::clamp((LifeSpan - Age) / fade, 0.0f, 1.0f);
}

Box DecalComponent::GetBounds() const {
  return Box::BuildAABB(Vector::ZeroVector, DecalSize).TransformBy(GetComponentTransform());
}

void DecalComponent::TickComponent(float deltaTime) {
  SceneComponent::TickComponent(deltaTime);
  if (LifeSpan <= 0) return;
  Age += deltaTime;
  if (Age < LifeSpan) return;
  // A decal that came with its own actor takes the actor with it.
  Actor* owner = GetOwner();
  if (owner != nullptr && owner->GetRootComponent() == this && owner->GetComponents().size() == 1) {
    owner->Destroy();
  } else {
    DestroyComponent();
  }
}
