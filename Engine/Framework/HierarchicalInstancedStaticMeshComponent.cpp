// Registration of the hierarchical instanced mesh component.
#include "Framework/HierarchicalInstancedStaticMeshComponent.h"

#include "Render/RenderScene.h"

// Takes the primitive that the instanced component fills in, with its instance set, bounds and
// cull distances, and marks it as foliage. When the base has nothing to draw, the override returns
// false too and leaves the foliage flag untouched.
Class* HierarchicalInstancedStaticMeshComponent::StaticClass() {
  static Class* C = ClassBuilder<HierarchicalInstancedStaticMeshComponent, InstancedStaticMeshComponent>(
                        "/Script/Engine", "HierarchicalInstancedStaticMeshComponent", "Engine")
                        .Build();
  return C;
}

HierarchicalInstancedStaticMeshComponent::HierarchicalInstancedStaticMeshComponent() = default;
HierarchicalInstancedStaticMeshComponent::~HierarchicalInstancedStaticMeshComponent() = default;

bool HierarchicalInstancedStaticMeshComponent::GetRenderPrimitive(RenderPrimitive& out) const {
  if (!InstancedStaticMeshComponent::GetRenderPrimitive(out)) return false;
  out.bFoliage = true;
  return true;
}
