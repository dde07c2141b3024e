// Renders the scene from its own view into a render target.
#pragma once

#include "Framework/SceneComponent.h"

class SceneCaptureComponent2D : public SceneComponent {
  CVN_CLASS(SceneCaptureComponent2D, SceneComponent)
 public:
  SceneCaptureComponent2D();
  ~SceneCaptureComponent2D() override;
};
