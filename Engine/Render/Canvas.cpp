// Text measurement shared by every canvas, real or recording.
#include "Render/Canvas.h"

#include "Render/Font.h"

void Canvas::TextSize(const Font* font, const std::string& text, float& width, float& height, float scaleX,
                      float scaleY) const {
  width = 0;
  height = 0;
  if (font != nullptr) font->MeasureText(text, scaleX, scaleY, width, height);
}
