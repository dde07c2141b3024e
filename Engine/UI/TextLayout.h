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
  // The font of the toolkit's default family for that choice (never null).
  static Font* FontFor(const SlateFontInfo& info);
  // The height of one line in pixels.
  static float LineHeight(const SlateFontInfo& info);
  static float Width(const SlateFontInfo& info, const std::string& text);
  // wrapWidth <= 0: break only at line feeds. Always at least one line.
  static std::vector<TextLine> BreakLines(const SlateFontInfo& info, const std::string& text, float wrapWidth);
  // UTF-8 code point boundaries.
  static size_t NextBoundary(const std::string& text, size_t at);
  static size_t PrevBoundary(const std::string& text, size_t at);
};
