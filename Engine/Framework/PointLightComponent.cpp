// A light shining in all directions from a point.
#include "Framework/PointLightComponent.h"

Class* PointLightComponent::StaticClass() {
  static Class* C =
      ClassBuilder<PointLightComponent, LocalLightComponent>("/Script/Engine", "PointLightComponent", "Engine").Build();
  return C;
}

PointLightComponent::PointLightComponent() = default;
PointLightComponent::~PointLightComponent() = default;
