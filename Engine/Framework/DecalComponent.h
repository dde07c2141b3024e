// A material projected onto the surfaces inside a box: along the component's
// x axis, DecalSize half-extents; with a life span it fades out over its last
// second and is destroyed at the end.
#pragma once

#include "Framework/SceneComponent.h"

class MaterialInterface;

class DecalComponent : public SceneComponent {
  CVN_CLASS(DecalComponent, SceneComponent)
 public:
  DecalComponent();
  ~DecalComponent() override;

  void SetDecalMaterial(MaterialInterface* material) { DecalMaterial = material; }
  MaterialInterface* GetDecalMaterial() const { return DecalMaterial; }
  // Seconds from now until the decal is gone; 0 or less: it stays.
  void SetLifeSpan(float lifeSpan);
  float GetLifeSpan() const { return LifeSpan; }
  // 1 until the last FadeDuration seconds of the life span, then down to 0.
  float GetFadeAlpha() const;
  // The box the decal projects through, in world space.
  Box GetBounds() const override;
  void TickComponent(float deltaTime) override;

  MaterialInterface* DecalMaterial = nullptr;
  Vector DecalSize{128, 256, 256};  // half-extents: depth (x), width, height
  float FadeDuration = 1.0f;

 protected:
  // Known to the world's render scene while registered.
  void OnRegister() override;
  void OnUnregister() override;

 private:
  float LifeSpan = 0;
  float Age = 0;
};
