// Box-filtering mip levels, in linear light for sRGB colour.
#include "Render/MipChain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Makes each smaller level from the one just built, not from the base, so rounding to bytes
// carries down the chain. Build drives Halve, which looks stored sRGB bytes up as linear light,
// averages them and encodes the mean again. The look-up table is filled on the first call and
// shared by later ones.
const std::array<float, 256>& SrgbToLinear() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      const float c = static_cast<float>(i) / 255.0f;
      t[i] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    return t;
  }();
  return table;
}

uint8_t LinearToSrgb(float l) {
  l = std::clamp(l, 0.0f, 1.0f);
  const float c = l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
  return static_cast<uint8_t>(std::lround(c * 255.0f));
}

// One level from the one above: each texel averages the 2 x 2 (or, at an odd edge, 3-wide)
// block of the level above that it covers.
MipLevel Halve(const MipLevel& above, int channels, bool srgb) {
  MipLevel out;
  out.Width = std::max(above.Width / 2, 1);
  out.Height = std::max(above.Height / 2, 1);
  out.Texels.resize(static_cast<size_t>(out.Width) * static_cast<size_t>(out.Height) * static_cast<size_t>(channels));
  const auto& toLinear = SrgbToLinear();
  for (int y = 0; y < out.Height; ++y) {
    // Integer division splits the rows above without gaps or overlap: 5 rows become 2, so y 0
    // averages rows 0 and 1, and y 1 averages rows 2 to 4. A height of 1 stays 1 and reads row 0
    // alone. Columns work the same way.
    const int y0 = y * above.Height / out.Height, y1 = std::max((y + 1) * above.Height / out.Height, y0 + 1);
    for (int x = 0; x < out.Width; ++x) {
      const int x0 = x * above.Width / out.Width, x1 = std::max((x + 1) * above.Width / out.Width, x0 + 1);
      for (int c = 0; c < channels; ++c) {
        // A fourth channel is averaged as stored even when srgb is set.
        const bool light = srgb && c < 3;
        float sum = 0;
        for (int sy = y0; sy < y1; ++sy) {
          for (int sx = x0; sx < x1; ++sx) {
            const uint8_t v =
                above.Texels[(static_cast<size_t>(sy) * static_cast<size_t>(above.Width) + static_cast<size_t>(sx)) *
                                 static_cast<size_t>(channels) +
                             static_cast<size_t>(c)];
            sum += light ? toLinear[v] : static_cast<float>(v);
          }
        }
        const float mean = sum / static_cast<float>((y1 - y0) * (x1 - x0));
        out.Texels[(static_cast<size_t>(y) * static_cast<size_t>(out.Width) + static_cast<size_t>(x)) *
                       static_cast<size_t>(channels) +
                   static_cast<size_t>(c)] = light ? LinearToSrgb(mean) : static_cast<uint8_t>(std::lround(mean));
      }
    }
  }
  return out;
}

}  // namespace

namespace MipChain {

std::vector<MipLevel> Build(const uint8_t* base, int width, int height, int channels, bool bSrgb) {
  std::vector<MipLevel> levels;
  if (base == nullptr || width <= 0 || height <= 0 || channels <= 0) return levels;
  MipLevel current;
  current.Width = width;
  current.Height = height;
  current.Texels.assign(
      base, base + static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels));
  // Runs until both sides are 1: a 5 x 2 base gives 2 x 1, then 1 x 1. A 1 x 1 base gives an empty
  // list.
  while (current.Width > 1 || current.Height > 1) {
    MipLevel next = Halve(current, channels, bSrgb);
    // The list takes a copy because next is moved into current as the source of the following
    // level.
    levels.push_back(next);
    current = std::move(next);
  }
  return levels;
}

}  // namespace MipChain
