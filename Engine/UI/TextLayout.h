// Breaking text into lines: at line feeds, and with a wrap width also between
// words (inside a word only when the word alone is too wide). Lines are byte
// ranges of the text, so a caret can be placed in them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "UI/WidgetTypes.h"

class Font;

struct TextLine {
  size_t Begin = 0;  // first byte
  size_t End = 0;    // one past the last byte, line feed excluded
};

class TextLayout {
 public:
  // Font sizes are points; the layout has 96 units to the inch, as the toolkit's layouts assume.
  static constexpr float UnitsPerPoint = 96.0f / 72.0f;

  // The font of the toolkit's default family for that choice (never null), sized in layout units.
  static Font* FontFor(const SlateFontInfo& info);
  // The same typeface baked for text drawn scale times larger, so that it stays sharp;
  // drawScale becomes what is left to scale by. A font FontFor did not give comes back as it is.
  static Font* FontAtScale(Font* font, float scale, float& drawScale);
  // The height of one line in layout units.
  static float LineHeight(const SlateFontInfo& info);
  static float Width(const SlateFontInfo& info, const std::string& text);
  // wrapWidth <= 0: break only at line feeds. Always at least one line.
  static std::vector<TextLine> BreakLines(const SlateFontInfo& info, const std::string& text, float wrapWidth);
  // UTF-8 code point boundaries.
  static size_t NextBoundary(const std::string& text, size_t at);
  static size_t PrevBoundary(const std::string& text, size_t at);
};
