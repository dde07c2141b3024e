// A block of text: its content bound to a callable evaluated at every layout,
// a font, a colour and optional wrapping at the width it is given.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/Math/Color.h"
#include "UI/SWidget.h"
#include "UI/TextLayout.h"

class STextBlock : public SWidget {
 public:
  STextBlock& Text(const std::string& text) {
    TextSource = [text] { return text; };
    return *this;
  }
  STextBlock& Text(std::function<std::string()> source) {
    TextSource = std::move(source);
    return *this;
  }
  STextBlock& Font(const SlateFontInfo& font) {
    FontInfo = font;
    return *this;
  }
  STextBlock& ColorAndOpacity(const LinearColor& color) {
    Color = color;
    return *this;
  }
  STextBlock& AutoWrapText(bool wrap) {
    bAutoWrap = wrap;
    return *this;
  }
  // The text as last laid out.
  const std::string& GetText() const { return Shown; }
  const SlateFontInfo& GetFont() const { return FontInfo; }
  LinearColor GetColor() const;

 protected:
  Vector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const Geometry& where) override;
  void OnPaint(Canvas& canvas) const override;

 private:
  void Relayout(float wrapWidth) const;

  std::function<std::string()> TextSource;
  SlateFontInfo FontInfo = {"Regular", 16};
  std::optional<LinearColor> Color;
  bool bAutoWrap = false;
  float WrapWidth = 0;  // the width of the last arrange, when wrapping
  mutable std::string Shown;
  mutable std::vector<TextLine> Lines;
  mutable std::string LaidOutText;
  mutable float LaidOutWidth = -1;
};
