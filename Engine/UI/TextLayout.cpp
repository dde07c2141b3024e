// Line breaking with per-character advances, so long texts stay linear in cost.
#include "UI/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "Render/Font.h"

namespace {
// Each font FontFor handed out, with its typeface and its size in layout units.
std::map<const Font*, std::pair<std::string, int>>& KnownFonts() {
  static std::map<const Font*, std::pair<std::string, int>> Fonts;
  return Fonts;
}

int UnitSize(const SlateFontInfo& info) {
  // Converts points to whole layout units, at least 1: 16 points times 96/72 is 21.33, so 21,
  // which makes the line height 26.25.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(info.Size) * TextLayout::UnitsPerPoint)));
}
}  // namespace

Font* TextLayout::FontFor(const SlateFontInfo& info) {
  const int size = UnitSize(info);
  Font* font = Font::GetDefaultFont(info.Typeface, size);
  // Remembers what the pointer was made from so that FontAtScale can ask for another size. A font
  // already recorded keeps its first entry.
  KnownFonts().emplace(font, std::make_pair(info.Typeface, size));
  return font;
}

Font* TextLayout::FontAtScale(Font* font, float scale, float& drawScale) {
  // Set before the lookup, so an unknown font is still drawn at the full scale.
  drawScale = scale;
  const auto it = KnownFonts().find(font);
  if (it == KnownFonts().end()) return font;
  const float wanted = static_cast<float>(it->second.second) * scale;
  const int baked = std::max(1, static_cast<int>(std::lround(wanted)));
  Font* sharp = Font::GetDefaultFont(it->second.first, baked);
  // Makes up for rounding the baked size. A font of 21 units at scale 1.5 wants 31.5 and bakes at
  // 32; if the font reports 32, the text is drawn at about 0.98.
  drawScale = wanted / sharp->GetSize();
  return sharp;
}

float TextLayout::LineHeight(const SlateFontInfo& info) { return static_cast<float>(UnitSize(info)) * 1.25f; }

float TextLayout::Width(const SlateFontInfo& info, const std::string& text) {
  const Font* font = FontFor(info);
  if (font == nullptr || text.empty()) return 0;
  float w = 0, h = 0;
  font->MeasureText(text, 1, 1, w, h);
  return w;
}

size_t TextLayout::NextBoundary(const std::string& text, size_t at) {
  if (at >= text.size()) return text.size();
  // Steps over at least one byte, then past UTF-8 continuation bytes, so a caller looping on it
  // always moves forward.
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

size_t TextLayout::PrevBoundary(const std::string& text, size_t at) {
  if (at == 0) return 0;
  at = std::min(at, text.size()) - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

namespace {

// Greedy wrapping of one paragraph. With characters 10 wide and a wrap width of 50, "aaa bbb"
// overflows at the second b; the cut falls after the blank, giving bytes 0 to 4 and 4 to 7.
void BreakParagraph(const SlateFontInfo& info, const std::string& text, size_t begin, size_t end, float wrapWidth,
                    std::vector<TextLine>& out) {
  if (wrapWidth <= 0 || begin == end) {
    out.push_back({begin, end});
    return;
  }
  size_t lineStart = begin;
  size_t lastBreak = std::string::npos;  // just after a run of blanks
  float x = 0;
  for (size_t i = begin; i < end;) {
    const size_t next = TextLayout::NextBoundary(text, i);
    const float w = TextLayout::Width(info, text.substr(i, next - i));
    if (text[i] == ' ') {
      // Blanks never start a new line, so those at the end of a line may reach past the wrap
      // width.
      x += w;
      lastBreak = next;
      i = next;
      continue;
    }
    // Requiring i to be past lineStart puts at least one character on each line, even when that
    // character alone is too wide.
    if (x + w > wrapWidth && i > lineStart) {
      const size_t cut = (lastBreak != std::string::npos && lastBreak > lineStart) ? lastBreak : i;
      out.push_back({lineStart, cut});
      lineStart = cut;
      lastBreak = std::string::npos;
      // The characters between the cut and i move to the new line, so their width is measured
      // again. After a cut inside a word this is zero.
      x = TextLayout::Width(info, text.substr(lineStart, i - lineStart));
    }
    x += w;
    i = next;
  }
  out.push_back({lineStart, end});
}

}  // namespace

std::vector<TextLine> TextLayout::BreakLines(const SlateFontInfo& info, const std::string& text, float wrapWidth) {
  std::vector<TextLine> lines;
  size_t start = 0;
  while (true) {
    // A feed at the very end yields a last empty line: "a\n" gives 0 to 1 and 2 to 2. Empty text
    // gives one empty line.
    const size_t feed = text.find('\n', start);
    const size_t end = feed == std::string::npos ? text.size() : feed;
    BreakParagraph(info, text, start, end, wrapWidth, lines);
    if (feed == std::string::npos) break;
    start = feed + 1;
  }
  return lines;
}
