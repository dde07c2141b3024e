// Reading and writing picture files: PNG and JPEG decoded to RGBA8 by libpng and
// libjpeg-turbo (both made for untrusted input), PNG written atomically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DecodedImage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Rgba;  // rows from the top
};

class ImageFile {
 public:
  // Decodes a PNG or JPEG (told apart by its content). A picture whose header claims more
  // than maxPixels is refused before any pixel is decoded. False (out left empty) for
  // anything else, damaged files included.
  static bool Decode(const uint8_t* data, size_t size, int64_t maxPixels, DecodedImage& out);
  static bool Decode(const std::vector<uint8_t>& bytes, int64_t maxPixels, DecodedImage& out);

  // PNG bytes of an RGBA8 picture; empty when the sizes do not fit the pixels.
  static std::vector<uint8_t> EncodePng(const uint8_t* rgba, int32_t width, int32_t height);
  // Writes the picture as PNG through a temporary renamed over path, so a full disk never
  // leaves a cut or empty file. False when anything failed.
  static bool SavePng(const std::string& path, const uint8_t* rgba, int32_t width, int32_t height);
};
