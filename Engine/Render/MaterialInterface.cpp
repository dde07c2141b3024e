// Parameter look-up defaults.
#include "Render/MaterialInterface.h"

// Builds the class object once, on the first call, and gives the base answers for parameter
// look-ups. Each getter returns false and leaves out untouched, so a caller must test the result
// before using the value.
Class* MaterialInterface::StaticClass() {
  static Class* C = ClassBuilder<MaterialInterface, Object>("/Script/Engine", "MaterialInterface", "Engine").Build();
  return C;
}

MaterialInterface::MaterialInterface() = default;
MaterialInterface::~MaterialInterface() = default;

bool MaterialInterface::GetScalarParameterValue(const std::string& /*name*/, float& /*out*/) const { return false; }
bool MaterialInterface::GetVectorParameterValue(const std::string& /*name*/, LinearColor& /*out*/) const {
  return false;
}
bool MaterialInterface::GetTextureParameterValue(const std::string& /*name*/, Texture*& /*out*/) const { return false; }
Material* MaterialInterface::GetBaseMaterial() { return nullptr; }
