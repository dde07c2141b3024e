// A primitive drawn from mesh data with material slots.
#include "Framework/MeshComponent.h"

Class* MeshComponent::StaticClass() {
  static Class* C =
      ClassBuilder<MeshComponent, PrimitiveComponent>("/Script/Engine", "MeshComponent", "Engine").Build();
  return C;
}

MeshComponent::MeshComponent() = default;
MeshComponent::~MeshComponent() = default;
