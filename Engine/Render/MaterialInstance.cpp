// Overrides first, then the parent's values.
#include "Render/MaterialInstance.h"

Class* MaterialInstance::StaticClass() {
  static Class* C =
      ClassBuilder<MaterialInstance, MaterialInterface>("/Script/Engine", "MaterialInstance", "Engine").Build();
  return C;
}

MaterialInstance::MaterialInstance() = default;
MaterialInstance::~MaterialInstance() = default;

// The parent runs the same search in turn, so the override nearest to this instance wins and the
// base material's default comes last. False means that no level of the chain knows the name.
bool MaterialInstance::GetScalarParameterValue(const std::string& name, float& out) const {
  return LookupParameter(ScalarOverrides, name, out) ||
         (Parent != nullptr && Parent->GetScalarParameterValue(name, out));
}
bool MaterialInstance::GetVectorParameterValue(const std::string& name, LinearColor& out) const {
  return LookupParameter(VectorOverrides, name, out) ||
         (Parent != nullptr && Parent->GetVectorParameterValue(name, out));
}
bool MaterialInstance::GetTextureParameterValue(const std::string& name, Texture*& out) const {
  return LookupParameter(TextureOverrides, name, out) ||
         (Parent != nullptr && Parent->GetTextureParameterValue(name, out));
}
Material* MaterialInstance::GetBaseMaterial() {
  // Parents never loop (an instance is made from an existing material), but stay safe.
  int depth = 0;
  // The body does the stepping: an instance leads to its own parent, anything else answers for
  // itself.
  for (MaterialInterface* p = Parent; p != nullptr && depth < 64; ++depth) {
    if (auto* inst = dynamic_cast<MaterialInstance*>(p))
      p = inst->Parent;
    else
      return p->GetBaseMaterial();
  }
  // Reached when a chain ends in an instance without a parent, or after 64 instances, so callers
  // must expect null.
  return nullptr;
}
