// Handing gathered views to the GL renderer.
#include "Render/GLRenderScene.h"

#include <algorithm>

#include "Render/GLRenderer.h"
#include "Render/TextureRenderTarget2D.h"

// Hands a gathered view to the renderer, into the frame without a capture and otherwise into the
// capture's target with its clip plane and rectangle; it draws nothing once the renderer or that
// target is gone.
void GLRenderScene::DrawView(const SceneFrame& frame, const RenderCapture* capture) {
  // The lock keeps the holder alive, not the renderer, whose destructor sets the held pointer to
  // null; hence both tests.
  const std::shared_ptr<GLRenderer*> owner = Owner.lock();
  GLRenderer* renderer = owner != nullptr ? *owner : nullptr;
  if (renderer == nullptr) return;
  if (capture == nullptr) {
    renderer->DrawScene(frame.View, frame.Lighting, frame.Draws);
    return;
  }
  SceneCaptureTarget into;
  into.Target = capture->Target.Get();
  if (into.Target == nullptr) return;
  into.bClipPlane = capture->bClipPlane;
  into.ClipBase = capture->ClipBase;
  into.ClipNormal = capture->ClipNormal;
  into.bRestrictToRect = capture->bRestrictToRect;
  std::copy(capture->Rect.begin(), capture->Rect.end(), into.Rect);
  renderer->DrawScene(frame.View, frame.Lighting, frame.Draws, &into);
}
