// How primitives reach the collision world: a body while registered and
// query-colliding, moved in the same frame as the component.
#include "Framework/PhysicsScene.h"
#include "Framework/PrimitiveComponent.h"
#include "Framework/World.h"

void PrimitiveComponent::CreatePhysicsState() {
  if (PhysicsHandle != 0 || !IsQueryCollisionEnabled()) return;
  World* world = GetWorld();
  if (world == nullptr) return;
  PhysicsHandle = world->GetSubsystem<PhysicsScene>()->AddPrimitive(this);
}

void PrimitiveComponent::DestroyPhysicsState() {
  if (PhysicsHandle == 0) return;
  World* world = GetWorld();
  if (world != nullptr) {
    if (PhysicsScene* scene = world->FindSubsystem<PhysicsScene>()) scene->RemovePrimitive(PhysicsHandle);
  }
  PhysicsHandle = 0;
}

void PrimitiveComponent::SendPhysicsTransform() {
  if (PhysicsHandle == 0) return;
  World* world = GetWorld();
  if (world == nullptr) return;
  if (PhysicsScene* scene = world->FindSubsystem<PhysicsScene>()) scene->MovePrimitive(PhysicsHandle, ComponentToWorld);
}
