// A 2D image texture.
#include "Render/Texture2D.h"

Class* Texture2D::StaticClass() {
  static Class* C = ClassBuilder<Texture2D, Texture>("/Script/Engine", "Texture2D", "Engine").Build();
  return C;
}

Texture2D::Texture2D() = default;
Texture2D::~Texture2D() = default;
