// A render scene that draws nothing and keeps what each view gave it, for
// headless runs and the tests that look at what the renderer is handed.
#pragma once

#include <cstdint>
#include <vector>

#include "Render/RenderScene.h"

class NullRenderScene : public RenderScene {
 public:
  // The last frame's view, as gathered, and the captures taken for that frame.
  SceneFrame LastView;
  std::vector<SceneFrame> Captures;
  uint64_t ViewsDrawn = 0;

 protected:
  void StartFrame() override { Captures.clear(); }
  void DrawView(const SceneFrame& frame, const RenderCapture* capture) override;
};
