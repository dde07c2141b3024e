// Mip chains built on the CPU (the software GPU compiles a slow path for
// making them itself): each level half the one above, rounded down, to 1 x 1,
// every texel the average of the texels it covers.
#pragma once

#include <cstdint>
#include <vector>

struct MipLevel {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Texels;
};

namespace MipChain {

// The levels below a base image of width x height with channels bytes a texel; with bSrgb the
// first three channels are averaged as light (linear), not as stored.
std::vector<MipLevel> Build(const uint8_t* base, int width, int height, int channels, bool bSrgb);

}  // namespace MipChain
