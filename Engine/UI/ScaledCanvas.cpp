// Layout units to pixels.
#include "UI/ScaledCanvas.h"

#include "UI/TextLayout.h"

ScaledCanvas::ScaledCanvas(Canvas& target, float scale) : Target(target), Scale(scale) {
  ClipX = target.ClipX / scale;
  ClipY = target.ClipY / scale;
}

void ScaledCanvas::DrawRect(const LinearColor& color, float x, float y, float width, float height) {
  Target.DrawRect(color, x * Scale, y * Scale, width * Scale, height * Scale);
}

void ScaledCanvas::DrawItem(const CanvasTextItem& item) {
  CanvasTextItem scaled = item;
  scaled.Position = item.Position * static_cast<double>(Scale);
  // Glyphs baked at the size they show come out sharper than a smaller or larger bake.
  float drawScale = Scale;
  scaled.TextFont = TextLayout::FontAtScale(item.TextFont, Scale, drawScale);
  scaled.Scale = item.Scale * static_cast<double>(drawScale);
  Target.DrawItem(scaled);
}

void ScaledCanvas::DrawTexture(Texture* texture, float x, float y, float width, float height, const LinearColor& tint) {
  Target.DrawTexture(texture, x * Scale, y * Scale, width * Scale, height * Scale, tint);
}
