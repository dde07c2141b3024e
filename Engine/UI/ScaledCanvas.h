// The interface's view of the screen: a canvas measured in layout units that
// draws into a pixel canvas, every position, size and text scale multiplied
// by one factor. The widget layer paints through it so that the interface
// keeps its proportions at any window size.
#pragma once

#include "Render/Canvas.h"

class ScaledCanvas : public Canvas {
 public:
  // scale: pixels per layout unit (above 0).
  ScaledCanvas(Canvas& target, float scale);

  void DrawRect(const LinearColor& color, float x, float y, float width, float height) override;
  void DrawItem(const CanvasTextItem& item) override;
  void DrawTexture(Texture* texture, float x, float y, float width, float height, const LinearColor& tint) override;

 private:
  Canvas& Target;
  float Scale;
};
