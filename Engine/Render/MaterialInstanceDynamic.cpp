// A material instance whose parameters the game changes while it runs.
#include "Render/MaterialInstanceDynamic.h"

Class* MaterialInstanceDynamic::StaticClass() {
  static Class* C = ClassBuilder<MaterialInstanceDynamic, MaterialInstance>("/Script/Engine", "MaterialInstanceDynamic", "Engine").Build();
  return C;
}

MaterialInstanceDynamic::MaterialInstanceDynamic() = default;
MaterialInstanceDynamic::~MaterialInstanceDynamic() = default;
