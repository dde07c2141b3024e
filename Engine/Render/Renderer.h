// The renderer the engine draws its frames with: a frame begins, each world's
// scene draws into it, the 2D layer goes over it, and the frame ends. The GL
// renderer draws on the GPU; the null renderer paints its 2D layer onto a
// recording canvas, so a headless run draws the HUD and widgets too.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Canvas;
class RenderScene;

class Renderer {
 public:
  virtual ~Renderer() = default;

  // A scene for a world, drawn by this renderer.
  virtual std::unique_ptr<RenderScene> CreateScene() = 0;
  // Starts a frame of width x height pixels.
  virtual void BeginFrame(int width, int height) = 0;
  // The canvas for this frame's 2D layer; FlushCanvas draws it over the scene.
  virtual Canvas& GetCanvas() = 0;
  virtual void FlushCanvas() = 0;
  // The frame is complete: the renderer hands it on (and keeps at most two frames queued).
  virtual void EndFrame() = 0;
  // The frame as RGBA8 rows from the top; false when nothing was rendered into pixels.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  int GetWidth() const { return Width; }
  int GetHeight() const { return Height; }

 protected:
  int Width = 0;
  int Height = 0;
};
