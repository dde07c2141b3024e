// Static mesh components: their mesh, materials, bounds and collision shapes.
#include "Framework/StaticMeshComponent.h"

#include <algorithm>

#include "Render/MaterialInterface.h"
#include "Render/StaticMesh.h"

// Feeds one mesh pointer to rendering and collision. The setter swaps the pointer and then
// invalidates both the render and the physics state, while the queries read the mesh afresh on
// each call for slots, shapes and bounds. Without a mesh they fall back to the override materials,
// report no geometry or use the base bounds.
Class* StaticMeshComponent::StaticClass() {
  static Class* C = ClassBuilder<StaticMeshComponent, MeshComponent>("/Script/Engine", "StaticMeshComponent", "Engine")
                        .Prop("StaticMesh", &StaticMeshComponent::Mesh, CPF_Edit)
                        .Prop("OverrideMaterials", &StaticMeshComponent::OverrideMaterials, CPF_Edit)
                        .Build();
  return C;
}

StaticMeshComponent::StaticMeshComponent() = default;
StaticMeshComponent::~StaticMeshComponent() = default;

bool StaticMeshComponent::SetStaticMesh(StaticMesh* mesh) {
  if (mesh == Mesh) return false;
  Mesh = mesh;
  MarkRenderStateDirty();
  RecreatePhysicsState();
  return true;
}

int32_t StaticMeshComponent::GetNumMaterials() const {
  const int32_t fromMesh = Mesh != nullptr ? static_cast<int32_t>(Mesh->StaticMaterials.size()) : 0;
  // A mesh with 2 slots and 3 overrides reports 3, so no override is cut off.
  return std::max(fromMesh, static_cast<int32_t>(OverrideMaterials.size()));
}

MaterialInterface* StaticMeshComponent::GetMaterial(int32_t index) const {
  if (MaterialInterface* over = PrimitiveComponent::GetMaterial(index)) return over;
  if (Mesh != nullptr && index >= 0 && index < static_cast<int32_t>(Mesh->StaticMaterials.size())) {
    return Mesh->StaticMaterials[static_cast<size_t>(index)].Material;
  }
  return nullptr;
}

bool StaticMeshComponent::GetCollisionGeometry(CollisionGeometry& out) const {
  if (Mesh == nullptr || Mesh->Indices.empty()) return false;
  for (const StaticMeshBox& b : Mesh->SimpleBoxes) {
    // A box that is flat along one axis encloses no volume and is left out.
    if (b.Extent.X > 0 && b.Extent.Y > 0 && b.Extent.Z > 0) out.Boxes.push_back({b.Center, Quat::Identity, b.Extent});
  }
  for (const auto& points : Mesh->SimpleConvexes) {
    // Fewer than four points cannot enclose a volume.
    if (points.size() >= 4) out.Convexes.push_back({points});
  }
  out.Vertices = Mesh->Positions;
  out.Indices = Mesh->Indices;
  // Must follow both loops, since it depends on which boxes and convexes they kept.
  out.bUseComplexAsSimple = !out.HasSimple();
  return true;
}

Box StaticMeshComponent::GetBounds() const {
  if (Mesh == nullptr || !Mesh->GetBoundingBox().IsValid) return SceneComponent::GetBounds();
  return Mesh->GetBoundingBox().TransformBy(GetComponentTransform());
}
