// A primitive that draws and collides as a static mesh asset.
#include "Framework/StaticMeshComponent.h"

Class* StaticMeshComponent::StaticClass() {
  static Class* C = ClassBuilder<StaticMeshComponent, MeshComponent>("/Script/Engine", "StaticMeshComponent", "Engine").Build();
  return C;
}

StaticMeshComponent::StaticMeshComponent() = default;
StaticMeshComponent::~StaticMeshComponent() = default;
