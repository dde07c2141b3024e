// How primitives reach the renderer: materials, and the render state each
// registered, visible primitive keeps in its world's render scene under a
// handle, pushed again when it moves or changes.
#include "Framework/PrimitiveComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/TextRenderComponent.h"
#include "Framework/World.h"
#include "Framework/WorldRenderScene.h"
#include "Render/MaterialInstanceDynamic.h"
#include "Render/RenderScene.h"
#include "Render/StaticMesh.h"

// Stores a primitive's material slots and mirrors the primitive into its world's WorldRenderScene.
// RenderHandle links the two: CreateRenderState keeps the handle AddPrimitive returns, and zero
// means the primitive is not in the scene, which makes the move and destroy steps return early.
// The mesh and text versions of GetRenderPrimitive fill in the record of what to draw. Both
// dynamic-instance methods write their slot through SetMaterial, so the render state is marked
// dirty along with the change.
int32_t PrimitiveComponent::GetNumMaterials() const { return static_cast<int32_t>(OverrideMaterials.size()); }

MaterialInterface* PrimitiveComponent::GetMaterial(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(OverrideMaterials.size())) return nullptr;
  return OverrideMaterials[static_cast<size_t>(index)];
}

// Grows the list on demand, filling the gap with null slots: index 3 on an empty list leaves four
// slots, with 0 to 2 null. A negative index is ignored.
void PrimitiveComponent::SetMaterial(int32_t index, MaterialInterface* material) {
  if (index < 0) return;
  if (index >= static_cast<int32_t>(OverrideMaterials.size())) OverrideMaterials.resize(static_cast<size_t>(index) + 1);
  OverrideMaterials[static_cast<size_t>(index)] = material;
  MarkRenderStateDirty();
}

MaterialInstanceDynamic* PrimitiveComponent::CreateDynamicMaterialInstance(int32_t index, MaterialInterface* source) {
  MaterialInterface* parent = source != nullptr ? source : GetMaterial(index);
  // A dynamic instance already in the slot is reused only when no source was given; an explicit
  // source gets a new instance even if it is dynamic itself.
  if (auto* already = dynamic_cast<MaterialInstanceDynamic*>(parent); already != nullptr && source == nullptr) {
    return already;
  }
  MaterialInstanceDynamic* mid = MaterialInstanceDynamic::Create(parent, this);
  if (mid != nullptr) SetMaterial(index, mid);
  return mid;
}

// Makes a new instance on each call, parented to whatever the slot holds, and gives null for an
// empty slot.
MaterialInstanceDynamic* PrimitiveComponent::CreateAndSetMaterialInstanceDynamic(int32_t index) {
  MaterialInterface* parent = GetMaterial(index);
  if (parent == nullptr) return nullptr;
  MaterialInstanceDynamic* mid = MaterialInstanceDynamic::Create(parent, this);
  if (mid != nullptr) SetMaterial(index, mid);
  return mid;
}

void PrimitiveComponent::CreateRenderState() {
  // The handle check keeps a repeated call from adding the primitive twice.
  if (RenderHandle != 0 || !IsVisible()) return;
  World* world = GetWorld();
  if (world == nullptr) return;
  RenderHandle = world->GetSubsystem<WorldRenderScene>()->AddPrimitive(*this);
}

void PrimitiveComponent::DestroyRenderState() {
  if (RenderHandle == 0) return;
  World* world = GetWorld();
  if (world != nullptr) {
    if (WorldRenderScene* scene = world->FindSubsystem<WorldRenderScene>()) scene->RemovePrimitive(RenderHandle);
  }
  // Cleared even when the world or scene is gone, so a later CreateRenderState can add the
  // primitive again.
  RenderHandle = 0;
}

void PrimitiveComponent::SendRenderTransform() {
  if (RenderHandle == 0) return;
  World* world = GetWorld();
  if (world == nullptr) return;
  if (WorldRenderScene* scene = world->FindSubsystem<WorldRenderScene>()) scene->MovePrimitive(RenderHandle, *this);
}

bool StaticMeshComponent::GetRenderPrimitive(RenderPrimitive& out) const {
  if (Mesh == nullptr) return false;
  out.Kind = RenderPrimitiveKind::Mesh;
  out.Mesh = Mesh;
  FillMatrix(GetComponentTransform(), out.Matrix);
  out.Bounds = GetBounds();
  out.bCastShadow = bCastShadow;
  // Appended in slot order, so a material's position in the list is its slot index when the list
  // starts empty.
  for (int32_t i = 0; i < GetNumMaterials(); ++i) out.Materials.emplace_back(GetMaterial(i));
  return true;
}

bool TextRenderComponent::GetRenderPrimitive(RenderPrimitive& out) const {
  const StaticMesh* mesh = GetTextMesh();
  // A mesh without indices draws nothing, so out is left untouched.
  if (mesh->Indices.empty()) return false;
  out.Kind = RenderPrimitiveKind::Mesh;
  out.Mesh = mesh;
  FillMatrix(GetComponentTransform(), out.Matrix);
  out.Bounds = GetBounds();
  out.bCastShadow = false;
  out.Materials = {GetTextMaterial()};
  return true;
}
