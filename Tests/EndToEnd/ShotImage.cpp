// The PNG reader of the end-to-end tests.
#include "ShotImage.h"

#include "Core/IO/FileHelper.h"
#include "Render/ImageFile.h"

// Decodes a whole image file to RGBA and keeps only red, green and blue, so pixel (x, y) starts at
// (y * W + x) * 3 in Pixels; on failure out is left as it was.
bool LoadImage(const std::filesystem::path& path, Image& out) {
  std::vector<uint8_t> bytes;
  DecodedImage image;
  if (!FileHelper::LoadFileToBytes(bytes, path.string()) || !ImageFile::Decode(bytes, int64_t{1} << 28, image))
    return false;
  out.W = image.Width;
  out.H = image.Height;
  out.Pixels.clear();
  out.Pixels.reserve(image.Rgba.size() / 4 * 3);
  for (size_t i = 0; i < image.Rgba.size(); i += 4)
    out.Pixels.insert(out.Pixels.end(), &image.Rgba[i], &image.Rgba[i + 3]);
  return true;
}
