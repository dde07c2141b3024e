// Creating dynamic instances and setting their parameters.
#include "Render/MaterialInstanceDynamic.h"

Class* MaterialInstanceDynamic::StaticClass() {
  static Class* C =
      ClassBuilder<MaterialInstanceDynamic, MaterialInstance>("/Script/Engine", "MaterialInstanceDynamic", "Engine")
          .Build();
  return C;
}

MaterialInstanceDynamic::MaterialInstanceDynamic() = default;
MaterialInstanceDynamic::~MaterialInstanceDynamic() = default;

MaterialInstanceDynamic* MaterialInstanceDynamic::Create(MaterialInterface* parent, Object* outer,
                                                         const std::string& name) {
  if (parent == nullptr) return nullptr;
  // Without a name the parent's is used: a parent called Wall gives MID_Wall.
  auto* mid = NewObject<MaterialInstanceDynamic>(outer, nullptr, name.empty() ? "MID_" + parent->GetName() : name);
  // Only the link is stored, so a parameter not overridden here follows later changes to the
  // parent.
  if (mid != nullptr) mid->Parent = parent;
  return mid;
}

// Adds or replaces the override. Revision rises even when the value is the same, so setting it
// every frame counts as a change every frame.
void MaterialInstanceDynamic::SetScalarParameterValue(const std::string& name, float value) {
  ScalarOverrides[name] = value;
  ++Revision;
}

void MaterialInstanceDynamic::SetVectorParameterValue(const std::string& name, const LinearColor& value) {
  VectorOverrides[name] = value;
  ++Revision;
}

// A null value is stored as an entry too; it does not remove the override.
void MaterialInstanceDynamic::SetTextureParameterValue(const std::string& name, Texture* value) {
  TextureOverrides[name] = value;
  ++Revision;
}
