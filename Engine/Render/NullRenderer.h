// The renderer of headless runs: scenes that record what they are given, and
// a recording canvas that the HUD and the widgets paint every frame.
#pragma once

#include "Render/NullCanvas.h"
#include "Render/Renderer.h"

class NullRenderer : public Renderer {
 public:
  std::unique_ptr<RenderScene> CreateScene() override;
  // Clears the canvas of the last frame, sized to the new one.
  void BeginFrame(int width, int height) override;
  Canvas& GetCanvas() override { return Canvas2D; }
  void FlushCanvas() override {}
  void EndFrame() override { ++FramesEnded; }
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

  // What the last frame painted.
  const NullCanvas& GetLastCanvas() const { return Canvas2D; }
  uint64_t GetFramesEnded() const { return FramesEnded; }

 private:
  NullCanvas Canvas2D;
  uint64_t FramesEnded = 0;
};
