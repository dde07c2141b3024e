// A material with some parameters overridden.
#pragma once

#include "Render/MaterialInterface.h"

class MaterialInstance : public MaterialInterface {
  CVN_CLASS(MaterialInstance, MaterialInterface)
 public:
  MaterialInstance();
  ~MaterialInstance() override;
};
