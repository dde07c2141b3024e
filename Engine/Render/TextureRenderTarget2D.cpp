// A texture that the renderer draws into.
#include "Render/TextureRenderTarget2D.h"

Class* TextureRenderTarget2D::StaticClass() {
  static Class* C =
      ClassBuilder<TextureRenderTarget2D, Texture>("/Script/Engine", "TextureRenderTarget2D", "Engine").Build();
  return C;
}

TextureRenderTarget2D::TextureRenderTarget2D() = default;
TextureRenderTarget2D::~TextureRenderTarget2D() = default;
