// Fonts through stb_truetype: advance-based measurement at the nominal size
// and an oversampled atlas so large scales stay sharp.
#include "Render/Font.h"

#include <map>

#include <stb_truetype.h>

#include "Core/IO/FileHelper.h"
#include "Core/Misc/Log.h"

namespace {

// The atlas is baked this many times larger than the nominal size.
constexpr float kAtlasScale = 3.0f;

// A run of Count consecutive codepoints beginning at First.
struct CodepointRange {
  int First;
  int Count;
};
// Covers 32 to 255 and 0x2010 to 0x2027. The first range must go on starting at 32, since
// GlyphIndex's fallback counts from there; a further range also needs the array of two and the
// loops over it enlarged.
constexpr CodepointRange kRanges[] = {{32, 224}, {0x2010, 0x18}};

// Reads one UTF-8 character and moves i past it; i must be below s.size(). For the bytes C3 A9,
// extra is 1, the lead keeps 3, and (3 << 6) | 0x29 gives 0xE9. At least one byte is consumed even
// in malformed text, so the callers' loops end.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  uint32_t cp = c & (0x3Fu >> extra);
  while (extra-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  }
  return cp;
}

}  // namespace

struct Font::Impl {  // NOLINT(bugprone-reserved-identifier): stb_truetype names its own members
  stbtt_fontinfo Info{};
  float ScaleToNominal = 1;
  float Ascent = 0;  // nominal pixels
  // One table per entry of kRanges, in the same order.
  std::vector<stbtt_packedchar> Packed[2];
  // Returns the position within Packed[range]. Characters outside both ranges show as '?', at
  // index 63 - 32 = 31 of the first.
  int GlyphIndex(uint32_t cp, int& range) const {
    for (int r = 0; r < 2; ++r) {
      if (static_cast<int>(cp) >= kRanges[r].First && static_cast<int>(cp) < kRanges[r].First + kRanges[r].Count) {
        range = r;
        return static_cast<int>(cp) - kRanges[r].First;
      }
    }
    range = 0;
    return '?' - 32;
  }
};

Font::Font() : Data(std::make_unique<Impl>()) {}
Font::~Font() = default;

bool Font::LoadFromFile(const std::string& path, float pixelSize) {
  std::vector<uint8_t> bytes;
  if (!FileHelper::LoadFileToBytes(bytes, path) || bytes.empty()) {
    Log::Error("font '%s' could not be read", path.c_str());
    return false;
  }
  // Built aside and moved into Data at the end, so a file that cannot be read or parsed leaves the
  // font loaded before intact.
  Impl fresh;
  if (stbtt_InitFont(&fresh.Info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)) == 0) {
    Log::Error("font '%s' is not a TrueType font", path.c_str());
    return false;
  }
  FontData = std::move(bytes);
  // stb_truetype keeps a pointer to the font bytes instead of copying them, so Info is set up on
  // the member that lives as long as the font.
  stbtt_InitFont(&fresh.Info, FontData.data(), stbtt_GetFontOffsetForIndex(FontData.data(), 0));
  Size = pixelSize;
  fresh.ScaleToNominal = stbtt_ScaleForPixelHeight(&fresh.Info, pixelSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&fresh.Info, &ascent, &descent, &gap);
  fresh.Ascent = static_cast<float>(ascent) * fresh.ScaleToNominal;

  AtlasWidth = 1024;
  AtlasHeight = 1024;
  Atlas.assign(static_cast<size_t>(AtlasWidth) * static_cast<size_t>(AtlasHeight), 0);
  stbtt_pack_context pack;
  // One byte per pixel, with rows tightly packed and 2 pixels of padding, which keeps filtering
  // from picking up neighbouring glyphs.
  stbtt_PackBegin(&pack, Atlas.data(), AtlasWidth, AtlasHeight, 0, 2, nullptr);
  for (int r = 0; r < 2; ++r) {
    fresh.Packed[r].resize(static_cast<size_t>(kRanges[r].Count));
    // A 24 pixel font is baked at 72.
    stbtt_PackFontRange(&pack, FontData.data(), 0, pixelSize * kAtlasScale, kRanges[r].First, kRanges[r].Count,
                        fresh.Packed[r].data());
  }
  stbtt_PackEnd(&pack);
  *Data = std::move(fresh);
  return true;
}

void Font::MeasureText(const std::string& text, float scaleX, float scaleY, float& width, float& height) const {
  width = 0;
  height = 0;
  if (!IsLoaded()) return;
  float pen = 0;
  int prev = 0;
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodepoint(text, i);
    const int glyph = stbtt_FindGlyphIndex(&Data->Info, static_cast<int>(cp));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&Data->Info, glyph, &advance, &bearing);
    if (prev != 0) pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&Data->Info, prev, glyph));
    pen += static_cast<float>(advance);
    prev = glyph;
  }
  // The pen adds up in font units and is scaled once here, whereas LayoutText scales each step.
  width = pen * Data->ScaleToNominal * scaleX;
  height = text.empty() ? 0.0f : Size * scaleY;
}

void Font::LayoutText(const std::string& text, float scaleX, float scaleY, std::vector<FontGlyphQuad>& out) const {
  if (!IsLoaded()) return;
  float pen = 0;
  int prev = 0;
  const float inv = 1.0f / kAtlasScale;
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodepoint(text, i);
    const int glyph = stbtt_FindGlyphIndex(&Data->Info, static_cast<int>(cp));
    if (prev != 0)
      pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&Data->Info, prev, glyph)) * Data->ScaleToNominal;
    int range = 0;
    const int index = Data->GlyphIndex(cp, range);
    const stbtt_packedchar& pc = Data->Packed[range][static_cast<size_t>(index)];
    if (pc.x1 > pc.x0) {
      FontGlyphQuad q;
      // Atlas offsets are three times too large, so inv brings them back to nominal pixels before
      // the caller's scale applies.
      q.X0 = (pen + pc.xoff * inv) * scaleX;
      q.X1 = (pen + pc.xoff2 * inv) * scaleX;
      // yoff counts from the baseline, negative upwards; adding the ascent moves the origin to the
      // top of the line. With an ascent of 22, a yoff of -54 gives 22 - 18 = 4.
      q.Y0 = (Data->Ascent + pc.yoff * inv) * scaleY;
      q.Y1 = (Data->Ascent + pc.yoff2 * inv) * scaleY;
      q.U0 = pc.x0 / static_cast<float>(AtlasWidth);
      q.U1 = pc.x1 / static_cast<float>(AtlasWidth);
      q.V0 = pc.y0 / static_cast<float>(AtlasHeight);
      q.V1 = pc.y1 / static_cast<float>(AtlasHeight);
      out.push_back(q);
    }
    // Blank glyphs such as the space add no quad but still move the pen.
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&Data->Info, glyph, &advance, &bearing);
    pen += static_cast<float>(advance) * Data->ScaleToNominal;
    prev = glyph;
  }
}

std::string Font::FontDir() { return "/usr/share/fonts/truetype/dejavu/"; }

Font* Font::GetLargeFont() {
  static Font* Large = [] {
    auto* f = new Font();  // lives for the whole run
    f->LoadFromFile(FontDir() + "DejaVuSans.ttf", 24.0f);
    return f;
  }();
  return Large;
}

Font* Font::GetDefaultFont(const std::string& typeface, int size) {
  static std::map<std::pair<std::string, int>, std::unique_ptr<Font>> Cache;
  // Clamping before the lookup lets sizes 2 and 4 share one entry.
  const int clamped = size < 4 ? 4 : size > 200 ? 200 : size;
  auto& slot = Cache[{typeface, clamped}];
  // A font that failed to load stays in the cache too, so the file is not tried again.
  if (!slot) {
    slot = std::make_unique<Font>();
    std::string file = "DejaVuSans.ttf";
    if (typeface == "Italic") file = "DejaVuSans-Oblique.ttf";
    if (typeface == "Bold") file = "DejaVuSans-Bold.ttf";
    if (typeface == "BoldItalic") file = "DejaVuSans-BoldOblique.ttf";
    slot->LoadFromFile(FontDir() + file, static_cast<float>(clamped));
  }
  // The cache keeps ownership; callers must not delete the font.
  return slot.get();
}
