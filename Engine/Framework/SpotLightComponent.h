// A light shining in a cone along the component's forward vector.
#pragma once

#include "Framework/LocalLightComponent.h"

class SpotLightComponent : public LocalLightComponent {
  CVN_CLASS(SpotLightComponent, LocalLightComponent)
 public:
  SpotLightComponent();
  ~SpotLightComponent() override;

  float InnerConeAngle = 0.0f;
  float OuterConeAngle = 44.0f;
};
