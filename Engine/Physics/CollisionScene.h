// The collision world: every colliding shape of a level, answered by two
// back ends that hold the same bodies. Embree answers line traces (simple and
// complex triangles); Bullet's collision library answers sweeps, overlaps
// and penetration. Bodies carry an opaque owner pointer for the framework.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Core/Math/Quat.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"
#include "Physics/CollisionGeometry.h"
#include "Physics/CollisionShape.h"
#include "Physics/CollisionTypes.h"

struct CollisionBodySettings {
  ECollisionChannel ObjectType = ECollisionChannel::WorldStatic;
  CollisionResponseContainer Responses;
  void* Owner = nullptr;
};

// Which bodies a query may hit.
struct CollisionQueryFilter {
  ECollisionChannel Channel = ECollisionChannel::Visibility;
  // When set, a body blocks only when these responses block its object type too.
  const CollisionResponseContainer* QuerierResponses = nullptr;
  // Returns true for owners the query skips.
  std::function<bool(void* owner)> IgnoreOwner;
  bool bTraceComplex = false;
};

struct CollisionQueryHit {
  bool bHit = false;
  bool bStartPenetrating = false;
  double Time = 1.0;      // fraction of the way from start to end
  double Distance = 0.0;  // along the way
  Vector Location;        // where the shape's centre stops
  Vector ImpactPoint;     // the contact point on the body
  Vector Normal;          // from the body toward the shape at the contact
  Vector ImpactNormal;    // the body's surface normal at the contact
  void* Owner = nullptr;
};

class CollisionScene {
 public:
  CollisionScene();
  ~CollisionScene();
  CollisionScene(const CollisionScene&) = delete;
  CollisionScene& operator=(const CollisionScene&) = delete;

  // Adds a body with its local geometry at a world transform; 0 when the
  // geometry offers nothing usable (degenerate shapes are dropped).
  uint32_t AddBody(const CollisionGeometry& geometry, const Transform& world, const CollisionBodySettings& settings);
  void RemoveBody(uint32_t handle);
  void SetBodyTransform(uint32_t handle, const Transform& world);
  size_t GetNumBodies() const;
  // How often the trace scenes were built: the level's fixed bodies and the
  // bodies that have moved since they were added.
  struct TraceBuilds {
    uint32_t Static = 0;
    uint32_t Moving = 0;
  };
  TraceBuilds GetTraceBuilds() const;

  // Closest blocking hit along the segment.
  bool LineTrace(const Vector& start, const Vector& end, const CollisionQueryFilter& filter,
                 CollisionQueryHit& out) const;
  // Closest blocking hit of the shape swept from start to end (lines trace).
  bool Sweep(const Vector& start, const Vector& end, const Quat& rotation, const CollisionShape& shape,
             const CollisionQueryFilter& filter, CollisionQueryHit& out) const;
  // Whether the shape at pos overlaps any blocking body.
  bool OverlapBlocking(const Vector& pos, const Quat& rotation, const CollisionShape& shape,
                       const CollisionQueryFilter& filter) const;
  // The smallest move that takes the shape out of the blocking bodies it
  // penetrates (summed over contacts); false when it penetrates none.
  bool ComputePenetration(const Vector& pos, const Quat& rotation, const CollisionShape& shape,
                          const CollisionQueryFilter& filter, Vector& outAdjustment) const;

  // The back ends' state (public only so that their callbacks can reach it).
  struct Impl;

 private:
  std::unique_ptr<Impl> P;
};
