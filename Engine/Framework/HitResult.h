// The answer of a trace or a sweep: whether it was blocked, where, against
// what surface, and which actor and component blocked it.
#pragma once

#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Framework/Actor.h"
#include "Framework/PrimitiveComponent.h"

struct HitResult {
  bool bBlockingHit = false;
  bool bStartPenetrating = false;
  float Time = 1.0f;      // fraction along the query, 1 when nothing was hit
  float Distance = 0.0f;  // from the start to Location
  Vector Location;        // where the traced point or swept shape stopped
  Vector ImpactPoint;     // the contact on the surface hit
  Vector Normal;          // toward the query at the contact (for sweeps, from the shape's side)
  Vector ImpactNormal;    // the surface's own normal at the contact
  Vector TraceStart;
  Vector TraceEnd;
  WeakObjectPtr<Actor> HitActor;
  WeakObjectPtr<PrimitiveComponent> Component;

  Actor* GetActor() const { return HitActor.Get(); }
  PrimitiveComponent* GetComponent() const { return Component.Get(); }
  bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
  void Reset() { *this = HitResult{}; }
};
