// A material: a shader of the built-in library with default parameters.
#pragma once

#include "Render/MaterialInterface.h"

class Material : public MaterialInterface {
  CVN_CLASS(Material, MaterialInterface)
 public:
  Material();
  ~Material() override;
};
