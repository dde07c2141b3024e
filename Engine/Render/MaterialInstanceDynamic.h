// A material instance whose parameters the game changes while it runs.
#pragma once

#include "Render/MaterialInstance.h"

class MaterialInstanceDynamic : public MaterialInstance {
  CVN_CLASS(MaterialInstanceDynamic, MaterialInstance)
 public:
  MaterialInstanceDynamic();
  ~MaterialInstanceDynamic() override;
};
