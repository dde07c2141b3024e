// Registration of the hierarchical instanced mesh component.
#include "Framework/HierarchicalInstancedStaticMeshComponent.h"

Class* HierarchicalInstancedStaticMeshComponent::StaticClass() {
  static Class* C = ClassBuilder<HierarchicalInstancedStaticMeshComponent, InstancedStaticMeshComponent>(
                        "/Script/Engine", "HierarchicalInstancedStaticMeshComponent", "Engine")
                        .Build();
  return C;
}

HierarchicalInstancedStaticMeshComponent::HierarchicalInstancedStaticMeshComponent() = default;
HierarchicalInstancedStaticMeshComponent::~HierarchicalInstancedStaticMeshComponent() = default;
