// A light at a point with a reach (point and spot lights).
#pragma once

#include "Framework/LightComponent.h"

class LocalLightComponent : public LightComponent {
  CVN_CLASS(LocalLightComponent, LightComponent)
 public:
  LocalLightComponent();
  ~LocalLightComponent() override;

  void SetAttenuationRadius(float radius) { AttenuationRadius = radius; }
  float AttenuationRadius = 1000.0f;
};
