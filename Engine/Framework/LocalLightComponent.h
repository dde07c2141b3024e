// A light at a point with a reach (point and spot lights).
#pragma once

#include "Framework/LightComponent.h"

class LocalLightComponent : public LightComponent {
  CVN_CLASS(LocalLightComponent, LightComponent)
 public:
  LocalLightComponent();
  ~LocalLightComponent() override;
};
