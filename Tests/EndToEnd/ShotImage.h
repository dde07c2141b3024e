// Screenshots the end-to-end tests read back: RGB pixels and a few
// measures of brightness over bands of rows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

struct Image {
  int W = 0, H = 0;
  std::vector<unsigned char> Pixels;
  float Luma(int x, int y) const {
    const unsigned char* p = &Pixels[(static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 3];
    return (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
  }
  // Share of pixels brighter than threshold in the rows [y0, y1).
  float BrightShare(int y0, int y1, float threshold) const {
    int bright = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < W; ++x, ++all) bright += Luma(x, y) > threshold ? 1 : 0;
    }
    return all > 0 ? static_cast<float>(bright) / static_cast<float>(all) : 0.0f;
  }
  // Share of pixels in the rows [y0, y1) for which test(r, g, b) holds.
  template <class Test>
  float Share(int y0, int y1, Test test) const {
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < W; ++x, ++all) {
        const unsigned char* p =
            &Pixels[(static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 3];
        hits += test(p[0], p[1], p[2]) ? 1 : 0;
      }
    }
    return all > 0 ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
  }
  float MeanLuma() const {
    double sum = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) sum += Luma(x, y);
    }
    return W * H > 0 ? static_cast<float>(sum / (static_cast<double>(W) * H)) : 0.0f;
  }
};

// Reads a PNG as RGB; false when it is missing or unreadable.
bool LoadImage(const std::filesystem::path& path, Image& out);
