// A 2D image texture.
#pragma once

#include "Render/Texture.h"

class Texture2D : public Texture {
  CVN_CLASS(Texture2D, Texture)
 public:
  Texture2D();
  ~Texture2D() override;
};
