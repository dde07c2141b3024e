// The 2D drawing surface of one frame (HUD and interface). Size in pixels.
#pragma once

#include "Core/Math/Color.h"

class Canvas {
 public:
  virtual ~Canvas() = default;
  float ClipX = 1280;
  float ClipY = 720;
  virtual void DrawRect(const LinearColor& color, float x, float y, float width, float height) = 0;
};
