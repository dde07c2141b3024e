// A placed mesh: an actor around one static mesh component named
// "StaticMeshComponent".
#pragma once

#include "Framework/Actor.h"
#include "Framework/StaticMeshComponent.h"

class StaticMeshActor : public Actor {
  CVN_CLASS(StaticMeshActor, Actor)
 public:
  StaticMeshActor();
  ~StaticMeshActor() override;
  StaticMeshComponent* GetStaticMeshComponent() const { return MeshComponentPtr; }

 private:
  StaticMeshComponent* MeshComponentPtr = nullptr;
};
