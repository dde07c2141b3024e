// A TrueType font at a nominal pixel size: text measurement and a baked
// glyph atlas (single-channel coverage) that the GL canvas uploads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FontGlyphQuad {
  // Screen-space corners relative to the pen at scale 1, and atlas texture coordinates.
  float X0, Y0, X1, Y1;
  float U0, V0, U1, V1;
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads the TTF file and bakes its atlas; false (one line on standard error) when it cannot.
  bool LoadFromFile(const std::string& path, float pixelSize);
  bool IsLoaded() const { return !FontData.empty(); }
  float GetSize() const { return Size; }

  // Width and height in pixels of one line of text drawn at the given scales.
  void MeasureText(const std::string& text, float scaleX, float scaleY, float& width, float& height) const;
  // Quads for each visible glyph of one line, pen starting at the top-left of the line's box.
  void LayoutText(const std::string& text, float scaleX, float scaleY, std::vector<FontGlyphQuad>& out) const;

  const std::vector<uint8_t>& GetAtlas() const { return Atlas; }
  int GetAtlasWidth() const { return AtlasWidth; }
  int GetAtlasHeight() const { return AtlasHeight; }

  // The engine's large font (DejaVu Sans, 24 px); never null, may be unloaded.
  static Font* GetLargeFont();
  // The interface toolkit's default font by typeface ("Regular", "Italic", "Bold") and size.
  static Font* GetDefaultFont(const std::string& typeface, int size);
  static std::string FontDir();

 private:
  struct Impl;
  std::unique_ptr<Impl> Data;
  std::vector<uint8_t> FontData;
  std::vector<uint8_t> Atlas;
  int AtlasWidth = 0;
  int AtlasHeight = 0;
  float Size = 24;
};
