// Opening an offscreen context and reading frames back for tests.
#include "OffscreenGL.h"

#include <cstdlib>

// The window comes before the renderer, and a failure there leaves Window null, which is how
// CVN_OPEN_GL_OR_SKIP tells a skip from a failure.
bool OffscreenGL::Open(int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowSettings ws;
  ws.Width = width;
  ws.Height = height;
  ws.bOffscreen = true;
  Window = PlatformWindow::Create(ws, Error);
  if (!Window) return false;
  Renderer = std::make_unique<GLRenderer>();
  return Renderer->Initialize(Error);
}

void OffscreenGL::ReadFrame() { Renderer->ReadPixels(Frame, W, H); }

std::array<int, 3> OffscreenGL::Pixel(int x, int y) const {
  // Rows are packed four bytes a pixel: at W 320, pixel (2, 1) starts at byte 1288.
  const uint8_t* p = Frame.data() + (static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 4;
  return {p[0], p[1], p[2]};
}
