// Recording what the null scene is given.
#include "Render/NullRenderScene.h"

void NullRenderScene::DrawView(const SceneFrame& frame, const RenderCapture* capture) {
  if (capture != nullptr) {
    Captures.push_back(frame);
    return;
  }
  LastView = frame;
  ++ViewsDrawn;
}
