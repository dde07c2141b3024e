// Default parameters of materials.
#include "Render/Material.h"

Class* Material::StaticClass() {
  static Class* C = ClassBuilder<Material, MaterialInterface>("/Script/Engine", "Material", "Engine").Build();
  return C;
}

Material::Material() = default;
Material::~Material() = default;

bool Material::GetScalarParameterValue(const std::string& name, float& out) const {
  return LookupParameter(ScalarParameters, name, out);
}
bool Material::GetVectorParameterValue(const std::string& name, LinearColor& out) const {
  return LookupParameter(VectorParameters, name, out);
}
bool Material::GetTextureParameterValue(const std::string& name, Texture*& out) const {
  return LookupParameter(TextureParameters, name, out);
}
