// Default parameters of materials.
#include "Render/Material.h"

#include "Render/RenderCommands.h"

Class* Material::StaticClass() {
  static Class* C = ClassBuilder<Material, MaterialInterface>("/Script/Engine", "Material", "Engine").Build();
  return C;
}

Material::Material() = default;
// The renderer frees what it made for this, and queued work that names it is dropped.
Material::~Material() { RenderCommands::ForgetResource(this); }

bool Material::GetScalarParameterValue(const std::string& name, float& out) const {
  return LookupParameter(ScalarParameters, name, out);
}
bool Material::GetVectorParameterValue(const std::string& name, LinearColor& out) const {
  return LookupParameter(VectorParameters, name, out);
}
bool Material::GetTextureParameterValue(const std::string& name, Texture*& out) const {
  return LookupParameter(TextureParameters, name, out);
}
