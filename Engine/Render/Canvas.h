// The 2D drawing surface of one frame (HUD and interface). Size in pixels,
// origin at the top left, y down.
#pragma once

#include <string>

#include "Core/Math/Color.h"
#include "Core/Math/Vector.h"

class Font;
class Texture;

// One text draw: the font drawn scaleX / scaleY times its own size; the
// position is the top-left corner of the text's box.
struct CanvasTextItem {
  CanvasTextItem(const Vector2D& position, const std::string& text, Font* font, const LinearColor& color)
      : Position(position), Text(text), TextFont(font), Color(color) {}
  Vector2D Position;
  std::string Text;
  Font* TextFont = nullptr;
  LinearColor Color;
  Vector2D Scale{1.0, 1.0};
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  float ClipX = 1280;
  float ClipY = 720;

  virtual void DrawRect(const LinearColor& color, float x, float y, float width, float height) = 0;
  // One line of text (no line breaks are interpreted).
  virtual void DrawItem(const CanvasTextItem& /*item*/) {}
  // A texture stretched over a rectangle, tinted (the whole texture).
  virtual void DrawTexture(Texture* /*texture*/, float /*x*/, float /*y*/, float /*width*/, float /*height*/,
                           const LinearColor& /*tint*/) {}

  // The size in pixels of one line of text at the given scales (zero without a font).
  void TextSize(const Font* font, const std::string& text, float& width, float& height, float scaleX = 1.0f,
                float scaleY = 1.0f) const;
};
