// Importing image files as textures: the picture's size and pixels, files
// that are not pictures, pictures shrunk to fit and pictures refused for
// their claimed size before any decoding.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <stb_image_write.h>
#include <unistd.h>

#include "Render/ImageFile.h"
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
  // The same picture as a JPEG of the best quality.
  std::string Jpeg(const std::string& name, int w, int h) const {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 255);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w / 2; ++x) {
        for (int k = 0; k < 3; ++k) rgb[(static_cast<size_t>(y) * w + x) * 3 + k] = 0;
      }
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.next_scanline) * w * 3;
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const std::string path = Bytes(name, std::vector<uint8_t>(buffer, buffer + size));
    free(buffer);
    return path;
  }
  std::string Bytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = (Dir / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

bool FileHelperBytes(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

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

TEST_F(ImportFixture, JpegPicturesDecodeToTheirPixels) {
  Texture2D* photo = KismetRenderingLibrary::ImportFileAsTexture2D(nullptr, Jpeg("photo.jpg", 320, 240));
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->SizeX, 320);
  EXPECT_EQ(photo->SizeY, 240);
  EXPECT_LT(photo->Pixels[(120 * 320 + 10) * 4], 8);
  EXPECT_GT(photo->Pixels[(120 * 320 + 310) * 4], 247);
  EXPECT_EQ(photo->Pixels[(120 * 320 + 310) * 4 + 3], 255);
}

// A side shorter than the shrink factor still gives one texel, the mean of the pixels that
// are there: no row or column outside the picture is ever read.
TEST_F(ImportFixture, AThinPictureShrinksWithoutReadingOutsideIt) {
  struct Case {
    int W, H, WantW, WantH;
  };
  for (const Case c : {Case{8193, 1, 2731, 1}, Case{1, 8193, 1, 2731}, Case{8200, 2, 2733, 1}}) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    Texture2D* t = KismetRenderingLibrary::ImportFileAsTexture2D(nullptr, Png("thin.png", c.W, c.H));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->SizeX, c.WantW);
    EXPECT_EQ(t->SizeY, c.WantH);
    ASSERT_EQ(t->Pixels.size(), static_cast<size_t>(c.WantW) * c.WantH * 4);
    // Every texel is black or white (the halves' edge may fall inside one block) and opaque.
    const size_t last = t->Pixels.size() - 4;
    EXPECT_EQ(t->Pixels[3], 255);
    EXPECT_EQ(t->Pixels[last + 3], 255);
    EXPECT_EQ(t->Pixels[last], 255);
    EXPECT_EQ(t->Pixels[0], c.W > 1 ? 0 : 255) << "a one-pixel-wide picture has no black half";
  }
}

TEST_F(ImportFixture, DamagedAndOversizedPicturesAreRefused) {
  std::vector<uint8_t> png, jpeg;
  ASSERT_TRUE(FileHelperBytes(Png("whole.png", 64, 64), png));
  ASSERT_TRUE(FileHelperBytes(Jpeg("whole.jpg", 64, 64), jpeg));
  // Huffman table counts that add up to far more than 256 symbols.
  std::vector<uint8_t> badHuffman = {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x03, 0x00};
  for (int i = 0; i < 16; ++i) badHuffman.push_back(0xFF);
  badHuffman.resize(262, 0x11);
  // A frame header claiming 60000 x 60000 pixels, more than the import takes.
  std::vector<uint8_t> hugeJpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xEA, 0x60, 0xEA, 0x60, 0x03,
                                   0x01, 0x11, 0x00, 0x02, 0x11, 0x00, 0x03, 0x11, 0x00, 0xFF, 0xD9};
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"png cut in half", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
      {"jpeg cut in half", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2))},
      {"jpeg with a bogus Huffman table", badHuffman},
      {"jpeg claiming 60000 x 60000", hugeJpeg},
      {"jpeg magic alone", {0xFF, 0xD8, 0xFF}},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    DecodedImage image;
    EXPECT_FALSE(ImageFile::Decode(bytes, Texture2D::kMaxPixels, image));
    EXPECT_TRUE(image.Rgba.empty());
    EXPECT_EQ(KismetRenderingLibrary::ImportFileAsTexture2D(nullptr, Bytes("bad.jpg", bytes)), nullptr);
  }
}

// Screenshots go through a temporary renamed over the target: what is written reads back as
// the picture, and a failed write says so and leaves the earlier file as it was.
TEST_F(ImportFixture, PngWritesReadBackAndFailuresLeaveTheOldFile) {
  std::vector<uint8_t> rgba(static_cast<size_t>(5) * 3 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 11);
  const std::string path = (Dir / "shot.png").string();
  ASSERT_TRUE(ImageFile::SavePng(path, rgba.data(), 5, 3));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(FileHelperBytes(path, bytes));
  DecodedImage image;
  ASSERT_TRUE(ImageFile::Decode(bytes, Texture2D::kMaxPixels, image));
  EXPECT_EQ(image.Width, 5);
  EXPECT_EQ(image.Height, 3);
  EXPECT_EQ(image.Rgba, rgba);

  EXPECT_FALSE(ImageFile::SavePng(path, rgba.data(), 0, 3));
  EXPECT_FALSE(ImageFile::SavePng((Dir / "shot.png" / "inside.png").string(), rgba.data(), 5, 3));
  std::vector<uint8_t> after;
  ASSERT_TRUE(FileHelperBytes(path, after));
  EXPECT_EQ(after, bytes);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(Dir)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u) << "no temporary is left behind";
}
