// A canvas that draws nothing and records every call, for headless tests.
// Text is measured exactly as the real canvas measures it.
#pragma once

#include <string>
#include <vector>

#include "Render/Canvas.h"

struct CanvasCall {
  enum class Kind { Rect, Text, Texture };
  Kind CallKind = Kind::Rect;
  float X = 0, Y = 0, Width = 0, Height = 0;  // text: the measured box
  std::string Text;
  float ScaleX = 1, ScaleY = 1;
  LinearColor Color;
  const Font* TextFont = nullptr;
  const Texture* Tex = nullptr;
};

class NullCanvas : public Canvas {
 public:
  NullCanvas(float width = 1280, float height = 720);

  void DrawRect(const LinearColor& color, float x, float y, float width, float height) override;
  void DrawItem(const CanvasTextItem& item) override;
  void DrawTexture(Texture* texture, float x, float y, float width, float height, const LinearColor& tint) override;

  // Texts drawn, in order.
  std::vector<const CanvasCall*> Texts() const;
  // The first text call whose text equals text, or null.
  const CanvasCall* FindText(const std::string& text) const;
  void Clear() { Calls.clear(); }

  std::vector<CanvasCall> Calls;
};
