// Runs the real program offscreen and checks the pixels of its screenshots:
// the first frame is dark, and later the title's bright glyphs stand in the
// band around 0.14 of the height.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ShotImage.h"

namespace {

TEST(EndToEnd, TitleScreenOffscreen) {
  const char* env = std::getenv("CVN_BINARY_DIR");
  const char* bin = env != nullptr && *env != 0 ? env : CVN_TEST_BINARY_DIR;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("cvn-e2e-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Shots");
  // In the sanitized build the GL driver leaks a few bytes of its own (from a
  // library it unloads, so the leak cannot be told apart); the headless tests
  // check our own code for leaks.
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(bin) +
      "/corvellin' -Offscreen -NoSound -FixedFPS=60 -ResX=1280 -ResY=720 -SavedDir='" + (dir / "Saved").string() +
      "' -ExitAfterFrames=200 -ShotAtFrames=1,200 -ShotDir='" + (dir / "Shots").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  Image first, later;
  ASSERT_TRUE(LoadImage((dir / "Shots/frame_1.png").string(), first));
  ASSERT_TRUE(LoadImage((dir / "Shots/frame_200.png").string(), later));
  EXPECT_EQ(first.W, 1280);
  EXPECT_EQ(first.H, 720);
  // The whole first frame is under the black fade; the title's glyphs may show on it.
  EXPECT_LT(first.BrightShare(first.H / 3, first.H * 3 / 4, 0.5f), 0.01f) << "first frame should be dark";
  EXPECT_LT(first.Luma(first.W / 2, first.H / 2), 0.2f);
  // The title stands from 0.14 H, about 0.1 H tall, centred.
  const int top = static_cast<int>(0.14f * static_cast<float>(later.H));
  const int bottom = static_cast<int>(0.24f * static_cast<float>(later.H));
  EXPECT_GT(later.BrightShare(top, bottom, 0.8f), 0.02f) << "bright title glyphs in the band";
  // The band's bright pixels sit around the centre line, not at the sides.
  float leftEdge = 0;
  for (int y = top; y < bottom; ++y) leftEdge = std::max(leftEdge, later.Luma(10, y));
  EXPECT_LT(leftEdge, 0.8f);
  std::filesystem::remove_all(dir);
}

}  // namespace
