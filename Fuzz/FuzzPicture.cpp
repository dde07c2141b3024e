// Fuzz target: arbitrary bytes as a picture (PNG or JPEG, told apart by content) through the
// texture import: the decoders, then the shrink to a side that the first byte chooses, so
// that pictures thinner than the shrink factor come through it too.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Render/ImageFile.h"
#include "Render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The game takes up to 64 million pixels; the fuzzer looks at smaller ones to run fast.
  constexpr int64_t kFuzzMaxPixels = int64_t{1} << 22;
  DecodedImage image;
  if (!ImageFile::Decode(data + 1, size - 1, kFuzzMaxPixels, image)) return 0;
  if (image.Rgba.size() != static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height) * 4) std::abort();
  Texture2D texture;
  texture.SizeX = image.Width;
  texture.SizeY = image.Height;
  texture.Pixels = std::move(image.Rgba);
  const int32_t maxSide = 1 + data[0] % 64;
  texture.ShrinkTo(maxSide);
  if (std::max(texture.SizeX, texture.SizeY) > maxSide ||
      texture.Pixels.size() != static_cast<size_t>(texture.SizeX) * static_cast<size_t>(texture.SizeY) * 4)
    std::abort();
  return 0;
}
