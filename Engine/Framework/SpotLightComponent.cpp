// A light shining in a cone along the component's forward vector.
#include "Framework/SpotLightComponent.h"

Class* SpotLightComponent::StaticClass() {
  static Class* C =
      ClassBuilder<SpotLightComponent, LocalLightComponent>("/Script/Engine", "SpotLightComponent", "Engine").Build();
  return C;
}

SpotLightComponent::SpotLightComponent() = default;
SpotLightComponent::~SpotLightComponent() = default;
