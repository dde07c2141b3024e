// Default parameters of materials.
#include "Render/Material.h"

Class* Material::StaticClass() {
  static Class* C = ClassBuilder<Material, MaterialInterface>("/Script/Engine", "Material", "Engine").Build();
  return C;
}

Material::Material() = default;
Material::~Material() = default;

namespace {
template <class Map, class T>
bool Lookup(const Map& map, const std::string& name, T& out) {
  auto it = map.find(name);
  if (it == map.end()) return false;
  out = it->second;
  return true;
}
}  // namespace

bool Material::GetScalarParameterValue(const std::string& name, float& out) const {
  return Lookup(ScalarParameters, name, out);
}
bool Material::GetVectorParameterValue(const std::string& name, LinearColor& out) const {
  return Lookup(VectorParameters, name, out);
}
bool Material::GetTextureParameterValue(const std::string& name, Texture*& out) const {
  return Lookup(TextureParameters, name, out);
}
