// Renders the scene from its own view into a render target.
#include "Framework/SceneCaptureComponent2D.h"

Class* SceneCaptureComponent2D::StaticClass() {
  static Class* C =
      ClassBuilder<SceneCaptureComponent2D, SceneComponent>("/Script/Engine", "SceneCaptureComponent2D", "Engine")
          .Build();
  return C;
}

SceneCaptureComponent2D::SceneCaptureComponent2D() = default;
SceneCaptureComponent2D::~SceneCaptureComponent2D() = default;
