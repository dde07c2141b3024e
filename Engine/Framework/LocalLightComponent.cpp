// A light at a point with a reach.
#include "Framework/LocalLightComponent.h"

// Registers the class of lights with a reach; AttenuationRadius joins the reflected properties,
// and its default of 1000 comes from the header.
Class* LocalLightComponent::StaticClass() {
  static Class* C = ClassBuilder<LocalLightComponent, LightComponent>("/Script/Engine", "LocalLightComponent", "Engine")
                        .Prop("AttenuationRadius", &LocalLightComponent::AttenuationRadius, CPF_Edit)
                        .Build();
  return C;
}

LocalLightComponent::LocalLightComponent() = default;
LocalLightComponent::~LocalLightComponent() = default;
