// A light from far away along the component's forward vector (sun, moon).
#pragma once

#include "Framework/LightComponent.h"

class DirectionalLightComponent : public LightComponent {
  CVN_CLASS(DirectionalLightComponent, LightComponent)
 public:
  DirectionalLightComponent();
  ~DirectionalLightComponent() override;
};
