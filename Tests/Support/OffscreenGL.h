// A real GL context without a window and a renderer on it, for tests that
// draw frames; on a machine without one the test skips.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DriverLeaks.h"
#include "Platform/PlatformWindow.h"
#include "Render/GLRenderer.h"

struct OffscreenGL {
  DriverLeaksIgnored WhileTheDriverRuns;
  std::unique_ptr<PlatformWindow> Window;
  std::unique_ptr<GLRenderer> Renderer;
  std::string Error;
  std::vector<uint8_t> Frame;
  int W = 0, H = 0;

  // False with the reason in Error: no context at all (Window null), or a renderer that failed.
  bool Open(int width, int height);
  // Reads the last frame back into Frame.
  void ReadFrame();
  std::array<int, 3> Pixel(int x, int y) const;
};

// Declares gl (an OffscreenGL or a fixture built on it) and opens it at the size given,
// skipping the test where no context can be had.
#define CVN_OPEN_GL_OR_SKIP(Type, gl, width, height)                 \
  Type gl;                                                           \
  if (!gl.Open(width, height)) {                                     \
    if (!gl.Window) GTEST_SKIP() << "no offscreen GL: " << gl.Error; \
    FAIL() << gl.Error;                                              \
  }
