// Anything a material can sample.
#include "Render/Texture.h"

Class* Texture::StaticClass() {
  static Class* C = ClassBuilder<Texture, Object>("/Script/Engine", "Texture", "Engine").Build();
  return C;
}

Texture::Texture() = default;
Texture::~Texture() = default;
