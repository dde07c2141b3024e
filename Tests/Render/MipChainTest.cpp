// Mip chains made on the CPU: sizes halve to 1 x 1 (odd sizes rounding down),
// texels average what they cover, and sRGB colour averages as light.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Render/MipChain.h"

TEST(MipChain, LevelsHalveToOneTexelAndAverageWhatTheyCover) {
  const struct {
    int W, H;
    std::vector<std::pair<int, int>> Sizes;
  } cases[] = {{4, 4, {{2, 2}, {1, 1}}}, {5, 3, {{2, 1}, {1, 1}}}, {1, 8, {{1, 4}, {1, 2}, {1, 1}}}, {1, 1, {}}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> grey(static_cast<size_t>(c.W * c.H), 77);
    const std::vector<MipLevel> levels = MipChain::Build(grey.data(), c.W, c.H, 1, false);
    ASSERT_EQ(levels.size(), c.Sizes.size()) << c.W << "x" << c.H;
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].Width, c.Sizes[i].first);
      EXPECT_EQ(levels[i].Height, c.Sizes[i].second);
      for (const uint8_t t : levels[i].Texels) EXPECT_EQ(t, 77) << "a flat image stays flat";
    }
  }
  // Columns of 0 and 200 in a 4 x 2 image: one level of 2 x 1, each texel the mean of its block.
  const std::vector<uint8_t> stripes = {0, 200, 0, 100, 0, 200, 0, 100};
  const std::vector<MipLevel> levels = MipChain::Build(stripes.data(), 4, 2, 1, false);
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels[0].Texels, (std::vector<uint8_t>{100, 50}));
}

TEST(MipChain, SrgbColourAveragesAsLightAndAlphaAsStored) {
  // Black and white side by side, half transparent and opaque.
  const std::vector<uint8_t> pair = {0, 0, 0, 0, 255, 255, 255, 255};
  const std::vector<MipLevel> srgb = MipChain::Build(pair.data(), 2, 1, 4, true);
  ASSERT_EQ(srgb.size(), 1u);
  EXPECT_NEAR(srgb[0].Texels[0], 188, 1) << "half the light, in sRGB";
  EXPECT_NEAR(srgb[0].Texels[3], 128, 1) << "alpha is not light";
  const std::vector<MipLevel> plain = MipChain::Build(pair.data(), 2, 1, 4, false);
  EXPECT_NEAR(plain[0].Texels[0], 128, 1);
}
