// A light at a point with a reach (point and spot lights).
#include "Framework/LocalLightComponent.h"

Class* LocalLightComponent::StaticClass() {
  static Class* C = ClassBuilder<LocalLightComponent, LightComponent>("/Script/Engine", "LocalLightComponent", "Engine").Build();
  return C;
}

LocalLightComponent::LocalLightComponent() = default;
LocalLightComponent::~LocalLightComponent() = default;
