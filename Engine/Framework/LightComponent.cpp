// A light: intensity and colour.
#include "Framework/LightComponent.h"

Class* LightComponent::StaticClass() {
  static Class* C = ClassBuilder<LightComponent, SceneComponent>("/Script/Engine", "LightComponent", "Engine").Build();
  return C;
}

LightComponent::LightComponent() = default;
LightComponent::~LightComponent() = default;
