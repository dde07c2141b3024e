// A 2D image texture.
#include "Render/Texture2D.h"

#include <cstring>

#include <stb_image.h>

Class* Texture2D::StaticClass() {
  static Class* C = ClassBuilder<Texture2D, Texture>("/Script/Engine", "Texture2D", "Engine").Build();
  return C;
}

Texture2D::Texture2D() = default;
Texture2D::~Texture2D() = default;

bool Texture2D::LoadFromFile(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (data == nullptr || w <= 0 || h <= 0) {
    if (data != nullptr) stbi_image_free(data);
    return false;
  }
  SizeX = w;
  SizeY = h;
  Pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  ++Revision;
  return true;
}
