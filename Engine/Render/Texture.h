// Anything a material can sample.
#pragma once

#include "Core/Object/Class.h"

class Texture : public Object {
  CVN_CLASS(Texture, Object)
 public:
  Texture();
  ~Texture() override;
};
