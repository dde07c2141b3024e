// Bridges primitives and the collision world: bodies carry their component,
// and query filters skip the ignored actors and components.
#include "Framework/PhysicsScene.h"

#include "Framework/Actor.h"
#include "Framework/PrimitiveComponent.h"

// Turns components into collision bodies and turns collision answers back into components and
// actors. AddPrimitive stores the component pointer as the body's owner, and the hit and filter
// code casts it back. Queries share one path: MakeFilter builds the rules, the collision scene
// runs the query, and the traces and sweeps that return a HitResult pass through FillHit. Handles
// from AddPrimitive are what RemovePrimitive and MovePrimitive take.
PhysicsScene::PhysicsScene(World* world) : OwningWorld(world) {}
PhysicsScene::~PhysicsScene() = default;

// Returns the body's handle, with 0 meaning that no body was made, either for a null primitive or
// for one without collision geometry.
uint32_t PhysicsScene::AddPrimitive(PrimitiveComponent* primitive) {
  if (primitive == nullptr) return 0;
  CollisionGeometry geometry;
  if (!primitive->GetCollisionGeometry(geometry)) return 0;
  CollisionBodySettings settings;
  settings.ObjectType = primitive->GetCollisionObjectType();
  // The responses are copied as they stand now. A later change on the component does not reach the
  // body, which has to be removed and added again.
  for (size_t i = 0; i < static_cast<size_t>(ECollisionChannel::Count); ++i) {
    const auto c = static_cast<ECollisionChannel>(i);
    settings.Responses.Set(c, primitive->GetCollisionResponseToChannel(c));
  }
  // A plain pointer without ownership, so the body must be removed before the component dies.
  // FillHit and the ignore test cast it back to PrimitiveComponent, so nothing of another type may
  // be stored here.
  settings.Owner = primitive;
  return Scene.AddBody(geometry, primitive->GetComponentTransform(), settings);
}

void PhysicsScene::RemovePrimitive(uint32_t handle) { Scene.RemoveBody(handle); }

void PhysicsScene::MovePrimitive(uint32_t handle, const Transform& world) { Scene.SetBodyTransform(handle, world); }

// Builds the rules for one query. The filter that comes back can point into params and responses,
// so the caller must keep both alive for as long as it uses the filter; the query methods do so
// with a local container.
CollisionQueryFilter PhysicsScene::MakeFilter(ECollisionChannel channel, const CollisionQueryParams& params,
                                              const PrimitiveComponent* querier,
                                              CollisionResponseContainer& responses) const {
  CollisionQueryFilter f;
  f.Channel = channel;
  f.bTraceComplex = params.bTraceComplex;
  // With a querier its own responses join the test. Without one the pointer stays unset and
  // responses is left untouched.
  if (querier != nullptr) {
    for (size_t i = 0; i < static_cast<size_t>(ECollisionChannel::Count); ++i) {
      const auto c = static_cast<ECollisionChannel>(i);
      responses.Set(c, querier->GetCollisionResponseToChannel(c));
    }
    f.QuerierResponses = &responses;
  }
  // With nothing to skip, IgnoreOwner stays empty and no ignore test is set up. A querier counts
  // as something to skip because its own body must not stop it.
  const bool anyIgnored = !params.IgnoredActors.empty() || !params.IgnoredComponents.empty() || querier != nullptr;
  if (anyIgnored) {
    // Captures params by reference, which is why params must outlive the filter.
    f.IgnoreOwner = [&params, querier](void* owner) {
      const auto* p = static_cast<const PrimitiveComponent*>(owner);
      if (p == querier || params.IsIgnored(p)) return true;
      // Ignoring an actor covers its components too: if an ignored actor owns three primitives,
      // all three bodies are skipped though none is listed itself.
      return !params.IgnoredActors.empty() && params.IsIgnored(p->GetOwner());
    };
  }
  return f;
}

void PhysicsScene::FillHit(HitResult& out, const CollisionQueryHit& hit, const Vector& start, const Vector& end) {
  // Clears what an earlier query left, so a reused result cannot show an old component or actor
  // after a miss.
  out = HitResult{};
  out.TraceStart = start;
  out.TraceEnd = end;
  if (!hit.bHit) {
    // On a miss the location is the end of the path, so a trace from (0,0,0) to (100,0,0) that
    // meets nothing reports (100,0,0), and a mover can use Location either way.
    out.Location = end;
    return;
  }
  out.bBlockingHit = true;
  out.bStartPenetrating = hit.bStartPenetrating;
  // The collision hit holds time and distance in a wider type or form; the framework's result
  // keeps them as float.
  out.Time = static_cast<float>(hit.Time);
  out.Distance = static_cast<float>(hit.Distance);
  out.Location = hit.Location;
  out.ImpactPoint = hit.ImpactPoint;
  out.Normal = hit.Normal;
  out.ImpactNormal = hit.ImpactNormal;
  auto* p = static_cast<PrimitiveComponent*>(hit.Owner);
  out.Component = p;
  out.HitActor = p != nullptr ? p->GetOwner() : nullptr;
}

bool PhysicsScene::LineTrace(HitResult& out, const Vector& start, const Vector& end, ECollisionChannel channel,
                             const CollisionQueryParams& params) const {
  CollisionResponseContainer responses;
  // No querier here, so no component responses take part and no body is skipped as the querier's
  // own. The result is filled on a miss too.
  const CollisionQueryFilter f = MakeFilter(channel, params, nullptr, responses);
  CollisionQueryHit hit;
  Scene.LineTrace(start, end, f, hit);
  FillHit(out, hit, start, end);
  return out.bBlockingHit;
}

// Responses is declared before Filter in the class, so it already exists when MakeFilter receives
// it; keep that order. The batch refers to the scene's collision world rather than copying it, so
// the PhysicsScene must outlive the batch.
PhysicsScene::LineTraceBatch::LineTraceBatch(const PhysicsScene& scene, ECollisionChannel channel,
                                             const CollisionQueryParams& params)
    : Scene(scene.Scene), Filter(scene.MakeFilter(channel, params, nullptr, Responses)) {}

bool PhysicsScene::LineTraceBatch::Trace(const Vector& start, const Vector& end) {
  return Scene.LineTrace(start, end, Filter, Hit);
}

Actor* PhysicsScene::LineTraceBatch::GetHitActor() const {
  const auto* p = static_cast<const PrimitiveComponent*>(Hit.Owner);
  // The hit flag is needed as well as the owner, because the one Hit is reused from trace to
  // trace.
  return Hit.bHit && p != nullptr ? p->GetOwner() : nullptr;
}

bool PhysicsScene::Sweep(HitResult& out, const Vector& start, const Vector& end, const Quat& rot,
                         ECollisionChannel channel, const CollisionShape& shape, const CollisionQueryParams& params,
                         const PrimitiveComponent* querier) const {
  CollisionResponseContainer responses;
  // Passing the querier skips its own body, which the sweep would otherwise meet at its start.
  const CollisionQueryFilter f = MakeFilter(channel, params, querier, responses);
  CollisionQueryHit hit;
  Scene.Sweep(start, end, rot, shape, f, hit);
  FillHit(out, hit, start, end);
  return out.bBlockingHit;
}

// Gives just a yes or no, so no hit is filled; the filter is the same as for a sweep with equal
// arguments.
bool PhysicsScene::OverlapBlocking(const Vector& pos, const Quat& rot, ECollisionChannel channel,
                                   const CollisionShape& shape, const CollisionQueryParams& params,
                                   const PrimitiveComponent* querier) const {
  CollisionResponseContainer responses;
  const CollisionQueryFilter f = MakeFilter(channel, params, querier, responses);
  return Scene.OverlapBlocking(pos, rot, shape, f);
}

bool PhysicsScene::ComputePenetration(Vector& outAdjustment, const Vector& pos, const Quat& rot,
                                      ECollisionChannel channel, const CollisionShape& shape,
                                      const CollisionQueryParams& params, const PrimitiveComponent* querier) const {
  CollisionResponseContainer responses;
  const CollisionQueryFilter f = MakeFilter(channel, params, querier, responses);
  return Scene.ComputePenetration(pos, rot, shape, f, outAdjustment);
}
