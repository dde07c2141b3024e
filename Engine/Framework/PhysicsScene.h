// The world's collision subsystem: keeps the collision world in step with
// the colliding primitives of one World and answers the World's queries in
// the framework's terms (components, actors, hit results).
#pragma once

#include <memory>

#include "Core/Misc/Subsystem.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/HitResult.h"
#include "Physics/CollisionScene.h"

class Actor;
class World;
class PrimitiveComponent;

class PhysicsScene : public Subsystem {
 public:
  explicit PhysicsScene(World* world);
  ~PhysicsScene() override;

  // Adds the primitive as it stands (geometry, transform, settings); 0 when
  // it offers nothing to collide with.
  uint32_t AddPrimitive(PrimitiveComponent* primitive);
  void RemovePrimitive(uint32_t handle);
  void MovePrimitive(uint32_t handle, const Transform& world);
  size_t GetNumBodies() const { return Scene.GetNumBodies(); }

  bool LineTrace(HitResult& out, const Vector& start, const Vector& end, ECollisionChannel channel,
                 const CollisionQueryParams& params) const;
  // Sweeps the shape; when querier is given, a body blocks only if the
  // querier's responses block the body's object type as well.
  bool Sweep(HitResult& out, const Vector& start, const Vector& end, const Quat& rot, ECollisionChannel channel,
             const CollisionShape& shape, const CollisionQueryParams& params,
             const PrimitiveComponent* querier = nullptr) const;
  bool OverlapBlocking(const Vector& pos, const Quat& rot, ECollisionChannel channel, const CollisionShape& shape,
                       const CollisionQueryParams& params, const PrimitiveComponent* querier = nullptr) const;
  bool ComputePenetration(Vector& outAdjustment, const Vector& pos, const Quat& rot, ECollisionChannel channel,
                          const CollisionShape& shape, const CollisionQueryParams& params,
                          const PrimitiveComponent* querier = nullptr) const;

  CollisionScene& GetScene() { return Scene; }

  // Many line traces with one channel and one set of params (which must
  // outlive it): the filter is made once and every trace fills one hit.
  class LineTraceBatch {
   public:
    LineTraceBatch(const PhysicsScene& scene, ECollisionChannel channel, const CollisionQueryParams& params);
    // True on a blocking hit; then GetHit and GetHitActor describe it.
    bool Trace(const Vector& start, const Vector& end);
    const CollisionQueryHit& GetHit() const { return Hit; }
    Actor* GetHitActor() const;

   private:
    const CollisionScene& Scene;
    CollisionResponseContainer Responses;
    CollisionQueryFilter Filter;
    CollisionQueryHit Hit;
  };

 private:
  CollisionQueryFilter MakeFilter(ECollisionChannel channel, const CollisionQueryParams& params,
                                  const PrimitiveComponent* querier, CollisionResponseContainer& responses) const;
  static void FillHit(HitResult& out, const CollisionQueryHit& hit, const Vector& start, const Vector& end);

  World* OwningWorld = nullptr;
  CollisionScene Scene;
};
