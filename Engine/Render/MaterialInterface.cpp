// Materials: anything a primitive can be drawn with (materials and their instances).
#include "Render/MaterialInterface.h"

Class* MaterialInterface::StaticClass() {
  static Class* C = ClassBuilder<MaterialInterface, Object>("/Script/Engine", "MaterialInterface", "Engine").Build();
  return C;
}

MaterialInterface::MaterialInterface() = default;
MaterialInterface::~MaterialInterface() = default;
