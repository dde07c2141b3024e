// A light: intensity and colour.
#pragma once

#include "Framework/SceneComponent.h"

class LightComponent : public SceneComponent {
  CVN_CLASS(LightComponent, SceneComponent)
 public:
  LightComponent();
  ~LightComponent() override;
};
