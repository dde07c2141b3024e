// Importing image files as textures: the picture's size and pixels, files
// that are not pictures, pictures shrunk to fit and pictures refused for
// their claimed size before any decoding.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include "Render/KismetRenderingLibrary.h"
#include "Render/Texture2D.h"

namespace fs = std::filesystem;

namespace {

struct ImportFixture : ::testing::Test {
  fs::path Dir = fs::temp_directory_path() / ("cvn-import-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(Dir); }
  void TearDown() override { fs::remove_all(Dir); }
  // A picture whose left half is black and right half white, saved as PNG.
  std::string Png(const std::string& name, int w, int h) const {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w / 2; ++x) {
        for (int k = 0; k < 3; ++k) rgba[(static_cast<size_t>(y) * w + x) * 4 + k] = 0;
      }
    }
    const std::string path = (Dir / name).string();
    stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4);
    return path;
  }
  std::string Bytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = (Dir / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

}  // namespace

TEST_F(ImportFixture, PicturesComeInWholeOrShrunkByAWholeFactor) {
  Texture2D* small = KismetRenderingLibrary::ImportFileAsTexture2D(nullptr, Png("small.png", 300, 200));
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->SizeX, 300);
  EXPECT_EQ(small->SizeY, 200);
  EXPECT_EQ(small->Pixels[0], 0);
  EXPECT_EQ(small->Pixels[(299) * 4], 255);

  Texture2D* wide = KismetRenderingLibrary::ImportFileAsTexture2D(nullptr, Png("wide.png", 8200, 10));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->SizeX, 2733) << "8200 / 3: the smallest whole factor that fits 4096";
  EXPECT_EQ(wide->SizeY, 3);
  EXPECT_EQ(wide->Pixels[0], 0);
  EXPECT_EQ(wide->Pixels[(2732) * 4], 255);
  EXPECT_EQ(wide->Pixels.size(), static_cast<size_t>(2733) * 3 * 4);
}

TEST_F(ImportFixture, FilesThatAreNotPicturesOrClaimTooMuchAreRefused) {
  EXPECT_EQ(KismetRenderingLibrary::ImportFileAsTexture2D(nullptr, (Dir / "missing.png").string()), nullptr);
  EXPECT_EQ(KismetRenderingLibrary::ImportFileAsTexture2D(nullptr, Bytes("notes.png", {'h', 'e', 'l', 'l', 'o'})),
            nullptr);
  // A PNG header that claims 100000 x 100000 pixels and has nothing after it.
  std::vector<uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (const uint32_t side : {100000u, 100000u}) {
    for (int shift = 24; shift >= 0; shift -= 8) huge.push_back(static_cast<uint8_t>(side >> shift));
  }
  huge.insert(huge.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(KismetRenderingLibrary::ImportFileAsTexture2D(nullptr, Bytes("bomb.png", huge)), nullptr);
}
