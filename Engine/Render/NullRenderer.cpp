// The headless renderer.
#include "Render/NullRenderer.h"

#include "Render/NullRenderScene.h"

// Stands in for a drawing renderer: BeginFrame empties the recording canvas and sets its clip
// size, and ReadPixels returns false with an empty buffer and zero size.
std::unique_ptr<RenderScene> NullRenderer::CreateScene() { return std::make_unique<NullRenderScene>(); }

void NullRenderer::BeginFrame(int width, int height) {
  Width = width;
  Height = height;
  Canvas2D.Clear();
  Canvas2D.ClipX = static_cast<float>(width);
  Canvas2D.ClipY = static_cast<float>(height);
}

bool NullRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  rgba.clear();
  width = height = 0;
  return false;
}
