// A 2D image texture.
#include "Render/Texture2D.h"

#include <algorithm>
#include <cstring>

#include <stb_image.h>

Class* Texture2D::StaticClass() {
  static Class* C = ClassBuilder<Texture2D, Texture>("/Script/Engine", "Texture2D", "Engine").Build();
  return C;
}

Texture2D::Texture2D() = default;
Texture2D::~Texture2D() = default;

bool Texture2D::LoadFromFile(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // A small file can claim an enormous picture; such a picture is refused before decoding.
  if (stbi_info(path.c_str(), &w, &h, &channels) == 0) return false;
  if (static_cast<int64_t>(w) * h > kMaxPixels) return false;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (data == nullptr || w <= 0 || h <= 0) {
    if (data != nullptr) stbi_image_free(data);
    return false;
  }
  SizeX = w;
  SizeY = h;
  Pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  ++Revision;
  return true;
}

void Texture2D::ShrinkTo(int32_t maxSide) {
  if (maxSide < 1 || Pixels.empty()) return;
  const int32_t longest = std::max(SizeX, SizeY);
  if (longest <= maxSide) return;
  const int32_t f = (longest + maxSide - 1) / maxSide;
  const int32_t w = std::max(SizeX / f, 1), h = std::max(SizeY / f, 1);
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Each new texel is the mean of the f x f block it covers.
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int32_t by = 0; by < f; ++by) {
        const size_t row = static_cast<size_t>(y * f + by) * static_cast<size_t>(SizeX);
        for (int32_t bx = 0; bx < f; ++bx) {
          const uint8_t* p = Pixels.data() + (row + static_cast<size_t>(x * f + bx)) * 4;
          for (int k = 0; k < 4; ++k) sum[k] += p[k];
        }
      }
      uint8_t* o = out.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>(sum[k] / static_cast<uint32_t>(f * f));
    }
  }
  Pixels = std::move(out);
  SizeX = w;
  SizeY = h;
  ++Revision;
}
