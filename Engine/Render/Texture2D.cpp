// A 2D image texture.
#include "Render/Texture2D.h"

#include <algorithm>
#include <cstring>

#include "Core/IO/FileHelper.h"
#include "Render/ImageFile.h"

Class* Texture2D::StaticClass() {
  static Class* C = ClassBuilder<Texture2D, Texture>("/Script/Engine", "Texture2D", "Engine").Build();
  return C;
}

Texture2D::Texture2D() = default;
Texture2D::~Texture2D() = default;

bool Texture2D::LoadFromFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!FileHelper::LoadFileToBytes(bytes, path)) return false;
  // A small file can claim an enormous picture; the decoder refuses it before decoding.
  DecodedImage image;
  if (!ImageFile::Decode(bytes, kMaxPixels, image)) return false;
  SizeX = image.Width;
  SizeY = image.Height;
  Pixels = std::move(image.Rgba);
  ++Revision;
  return true;
}

void Texture2D::ShrinkTo(int32_t maxSide) {
  if (maxSide < 1 || SizeX < 1 || SizeY < 1) return;
  if (Pixels.size() != static_cast<size_t>(SizeX) * static_cast<size_t>(SizeY) * 4) return;
  const int32_t longest = std::max(SizeX, SizeY);
  if (longest <= maxSide) return;
  const int32_t f = (longest + maxSide - 1) / maxSide;
  const int32_t w = std::max(SizeX / f, 1), h = std::max(SizeY / f, 1);
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Each new texel is the mean of the f x f block it covers, cut at the picture's edge: a side
  // shorter than f still gives one texel, made of the pixels that are there.
  for (int32_t y = 0; y < h; ++y) {
    const int32_t y1 = std::min((y + 1) * f, SizeY);
    for (int32_t x = 0; x < w; ++x) {
      const int32_t x1 = std::min((x + 1) * f, SizeX);
      uint32_t sum[4] = {0, 0, 0, 0};
      uint32_t count = 0;
      for (int32_t sy = y * f; sy < y1; ++sy) {
        const uint8_t* p = Pixels.data() + (static_cast<size_t>(sy) * static_cast<size_t>(SizeX) + x * f) * 4;
        for (int32_t sx = x * f; sx < x1; ++sx, p += 4, ++count) {
          for (int k = 0; k < 4; ++k) sum[k] += p[k];
        }
      }
      uint8_t* o = out.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>(sum[k] / count);
    }
  }
  Pixels = std::move(out);
  SizeX = w;
  SizeY = h;
  ++Revision;
}
