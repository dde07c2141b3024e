// Light intensity and colour.
#include "Framework/LightComponent.h"

#include <cmath>

// Registers the light class with Intensity as its one reflected property, and holds the setters
// for intensity and colour.
Class* LightComponent::StaticClass() {
  static Class* C = ClassBuilder<LightComponent, SceneComponent>("/Script/Engine", "LightComponent", "Engine")
                        .Prop("Intensity", &LightComponent::Intensity, CPF_Edit)
                        .Build();
  return C;
}

LightComponent::LightComponent() = default;
LightComponent::~LightComponent() = default;

void LightComponent::SetIntensity(float intensity) {
  // NaN and infinities are dropped and the old value stays; zero and negative values pass.
  if (std::isfinite(intensity)) Intensity = intensity;
}

void LightComponent::SetLightColor(const LinearColor& color, bool /*sRGB*/) { LightColor = color; }
