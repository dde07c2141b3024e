// A render scene drawn by the GL renderer that made it: each gathered view
// goes to the renderer's scene passes, into the frame or a capture's target.
// A scene that outlives its renderer draws nothing.
#pragma once

#include <memory>

#include "Render/RenderScene.h"

class GLRenderer;

class GLRenderScene : public RenderScene {
 public:
  explicit GLRenderScene(std::weak_ptr<GLRenderer*> renderer) : Owner(std::move(renderer)) {}

 protected:
  void DrawView(const SceneFrame& frame, const RenderCapture* capture) override;

 private:
  std::weak_ptr<GLRenderer*> Owner;
};
