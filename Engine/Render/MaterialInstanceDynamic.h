// A material instance whose parameters the game changes while it runs.
#pragma once

#include "Render/MaterialInstance.h"

class MaterialInstanceDynamic : public MaterialInstance {
  CVN_CLASS(MaterialInstanceDynamic, MaterialInstance)
 public:
  MaterialInstanceDynamic();
  ~MaterialInstanceDynamic() override;

  // A new instance of parent, owned by outer (nullptr when parent is null).
  static MaterialInstanceDynamic* Create(MaterialInterface* parent, Object* outer, const std::string& name = "");

  void SetScalarParameterValue(const std::string& name, float value);
  void SetVectorParameterValue(const std::string& name, const LinearColor& value);
  void SetTextureParameterValue(const std::string& name, Texture* value);
};
