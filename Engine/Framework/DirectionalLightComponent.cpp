// A light from far away along the component's forward vector (sun, moon).
#include "Framework/DirectionalLightComponent.h"

Class* DirectionalLightComponent::StaticClass() {
  static Class* C =
      ClassBuilder<DirectionalLightComponent, LightComponent>("/Script/Engine", "DirectionalLightComponent", "Engine")
          .Build();
  return C;
}

DirectionalLightComponent::DirectionalLightComponent() = default;
DirectionalLightComponent::~DirectionalLightComponent() = default;
