// A texture that the renderer draws into.
#pragma once

#include "Render/Texture.h"

class TextureRenderTarget2D : public Texture {
  CVN_CLASS(TextureRenderTarget2D, Texture)
 public:
  TextureRenderTarget2D();
  ~TextureRenderTarget2D() override;
};
