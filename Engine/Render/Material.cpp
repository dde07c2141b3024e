// A material: a shader of the built-in library with default parameters.
#include "Render/Material.h"

Class* Material::StaticClass() {
  static Class* C = ClassBuilder<Material, MaterialInterface>("/Script/Engine", "Material", "Engine").Build();
  return C;
}

Material::Material() = default;
Material::~Material() = default;
