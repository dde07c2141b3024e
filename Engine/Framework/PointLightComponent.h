// A light shining in all directions from a point.
#pragma once

#include "Framework/LocalLightComponent.h"

class PointLightComponent : public LocalLightComponent {
  CVN_CLASS(PointLightComponent, LocalLightComponent)
 public:
  PointLightComponent();
  ~PointLightComponent() override;
};
