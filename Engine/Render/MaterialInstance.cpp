// A material with some parameters overridden.
#include "Render/MaterialInstance.h"

Class* MaterialInstance::StaticClass() {
  static Class* C = ClassBuilder<MaterialInstance, MaterialInterface>("/Script/Engine", "MaterialInstance", "Engine").Build();
  return C;
}

MaterialInstance::MaterialInstance() = default;
MaterialInstance::~MaterialInstance() = default;
