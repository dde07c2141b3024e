// A material: a shader of the renderer's built-in library ("lit", "unlit",
// "grass", "photo" ...) with default parameters, read from a JSON file.
#pragma once

#include <map>
#include <string>

#include "Render/MaterialInterface.h"

enum class BlendMode { Opaque, Masked, Translucent, Additive };

class Material : public MaterialInterface {
  CVN_CLASS(Material, MaterialInterface)
 public:
  Material();
  ~Material() override;

  bool GetScalarParameterValue(const std::string& name, float& out) const override;
  bool GetVectorParameterValue(const std::string& name, LinearColor& out) const override;
  bool GetTextureParameterValue(const std::string& name, Texture*& out) const override;
  Material* GetBaseMaterial() override { return this; }

  std::string ShaderName = "lit";
  BlendMode Blend = BlendMode::Opaque;
  bool bTwoSided = false;
  std::map<std::string, float> ScalarParameters;
  std::map<std::string, LinearColor> VectorParameters;
  std::map<std::string, Texture*> TextureParameters;
};
