// The placed mesh actor.
#include "Framework/StaticMeshActor.h"

// Builds the actor class once, on first request, and gives each instance a mesh component that
// gets the BlockAll profile before it becomes the root.
Class* StaticMeshActor::StaticClass() {
  static Class* C = ClassBuilder<StaticMeshActor, Actor>("/Script/Engine", "StaticMeshActor", "Engine").Build();
  return C;
}

StaticMeshActor::StaticMeshActor() {
  MeshComponentPtr = CreateDefaultSubobject<StaticMeshComponent>("StaticMeshComponent");
  MeshComponentPtr->SetCollisionProfileName("BlockAll");
  SetRootComponent(MeshComponentPtr);
}

StaticMeshActor::~StaticMeshActor() = default;
