// The World's collision queries, answered by its physics scene.
#include "Framework/PhysicsScene.h"
#include "Framework/World.h"

namespace {
// Forwards line traces, sweeps and overlap tests unchanged to the PhysicsScene subsystem, which is
// looked up again for each query. The const_cast bridges the const queries and the lookup made
// through a non-const World. The pointer is used without a null test, so the world must have its
// PhysicsScene before a query is made.
PhysicsScene* SceneOf(const World* world) { return const_cast<World*>(world)->GetSubsystem<PhysicsScene>(); }
}  // namespace

bool World::LineTraceSingleByChannel(HitResult& out, const Vector& start, const Vector& end, ECollisionChannel channel,
                                     const CollisionQueryParams& params) const {
  return SceneOf(this)->LineTrace(out, start, end, channel, params);
}

bool World::SweepSingleByChannel(HitResult& out, const Vector& start, const Vector& end, const Quat& rot,
                                 ECollisionChannel channel, const CollisionShape& shape,
                                 const CollisionQueryParams& params) const {
  return SceneOf(this)->Sweep(out, start, end, rot, channel, shape, params);
}

bool World::OverlapBlockingTestByChannel(const Vector& pos, const Quat& rot, ECollisionChannel channel,
                                         const CollisionShape& shape, const CollisionQueryParams& params) const {
  return SceneOf(this)->OverlapBlocking(pos, rot, channel, shape, params);
}
