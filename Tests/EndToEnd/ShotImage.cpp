// The PNG reader of the end-to-end tests.
#include "ShotImage.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

bool LoadImage(const std::filesystem::path& path, Image& out) {
  int channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &out.W, &out.H, &channels, 3);
  if (data == nullptr) return false;
  out.Pixels.assign(data, data + static_cast<size_t>(out.W) * static_cast<size_t>(out.H) * 3);
  stbi_image_free(data);
  return true;
}
