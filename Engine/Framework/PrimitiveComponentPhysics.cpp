// How primitives reach the collision world.
#include "Framework/PrimitiveComponent.h"

void PrimitiveComponent::CreatePhysicsState() {}
void PrimitiveComponent::DestroyPhysicsState() {}
void PrimitiveComponent::SendPhysicsTransform() {}
