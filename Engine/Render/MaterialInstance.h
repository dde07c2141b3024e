// A material with some parameters overridden over its parent's.
#pragma once

#include <map>
#include <string>

#include "Render/MaterialInterface.h"

class MaterialInstance : public MaterialInterface {
  CVN_CLASS(MaterialInstance, MaterialInterface)
 public:
  MaterialInstance();
  ~MaterialInstance() override;

  bool GetScalarParameterValue(const std::string& name, float& out) const override;
  bool GetVectorParameterValue(const std::string& name, LinearColor& out) const override;
  bool GetTextureParameterValue(const std::string& name, Texture*& out) const override;
  Material* GetBaseMaterial() override;

  MaterialInterface* Parent = nullptr;
  std::map<std::string, float> ScalarOverrides;
  std::map<std::string, LinearColor> VectorOverrides;
  std::map<std::string, Texture*> TextureOverrides;
  // Bumped on every change so the renderer knows to upload again.
  uint64_t Revision = 0;
};
