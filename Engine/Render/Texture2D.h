// A 2D image texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Render/Texture.h"

class Texture2D : public Texture {
  CVN_CLASS(Texture2D, Texture)
 public:
  Texture2D();
  ~Texture2D() override;

  // Reads a PNG or JPEG file (told apart by its content) into RGBA8 pixels; false when
  // unreadable or larger than kMaxPixels.
  bool LoadFromFile(const std::string& path);
  // Makes the picture smaller by a whole factor until neither side exceeds maxSide.
  void ShrinkTo(int32_t maxSide);

  static constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;
  int32_t GetSizeX() const { return SizeX; }
  int32_t GetSizeY() const { return SizeY; }

  int32_t SizeX = 0;
  int32_t SizeY = 0;
  std::vector<uint8_t> Pixels;  // RGBA8, rows from the top
  uint64_t Revision = 0;
};
