// How primitives reach the renderer: materials and render state.
#include "Framework/PrimitiveComponent.h"
#include "Render/MaterialInstanceDynamic.h"

int32_t PrimitiveComponent::GetNumMaterials() const { return static_cast<int32_t>(OverrideMaterials.size()); }

MaterialInterface* PrimitiveComponent::GetMaterial(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(OverrideMaterials.size())) return nullptr;
  return OverrideMaterials[static_cast<size_t>(index)];
}

void PrimitiveComponent::SetMaterial(int32_t index, MaterialInterface* material) {
  if (index < 0) return;
  if (index >= static_cast<int32_t>(OverrideMaterials.size())) OverrideMaterials.resize(static_cast<size_t>(index) + 1);
  OverrideMaterials[static_cast<size_t>(index)] = material;
  MarkRenderStateDirty();
}

MaterialInstanceDynamic* PrimitiveComponent::CreateDynamicMaterialInstance(int32_t index, MaterialInterface* source) {
  MaterialInterface* parent = source != nullptr ? source : GetMaterial(index);
  if (auto* already = dynamic_cast<MaterialInstanceDynamic*>(parent); already != nullptr && source == nullptr) {
    return already;
  }
  MaterialInstanceDynamic* mid = MaterialInstanceDynamic::Create(parent, this);
  if (mid != nullptr) SetMaterial(index, mid);
  return mid;
}

MaterialInstanceDynamic* PrimitiveComponent::CreateAndSetMaterialInstanceDynamic(int32_t index) {
  MaterialInterface* parent = GetMaterial(index);
  if (parent == nullptr) return nullptr;
  MaterialInstanceDynamic* mid = MaterialInstanceDynamic::Create(parent, this);
  if (mid != nullptr) SetMaterial(index, mid);
  return mid;
}

void PrimitiveComponent::CreateRenderState() {}
void PrimitiveComponent::DestroyRenderState() {}
void PrimitiveComponent::SendRenderTransform() {}
