// Instance lists, their bounds and collision, and the per-view culling by
// frustum and distance.
#include "Framework/InstancedStaticMeshComponent.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Render/RenderScene.h"
#include "Render/StaticMesh.h"
#include "Render/ViewFrustum.h"

namespace {

// Keeps a list of component-relative transforms and derives from it what drawing, culling and
// collision need. GetWorldInstances turns the list into a cache of world matrices and bounds,
// which GatherVisibleInstances, GetRenderPrimitive and GetBounds all read. Each method that
// changes the list must forget that cache, mark the render state dirty and recreate the physics
// state, or one of the three would go on using the old instances. Collision is built straight from
// the relative transforms and bypasses the cache.
void FillRows(const Transform& t, std::array<double, 12>& out) {
  const Vector x = t.TransformVector(Vector(1, 0, 0));
  const Vector y = t.TransformVector(Vector(0, 1, 0));
  const Vector z = t.TransformVector(Vector(0, 0, 1));
  const Vector p = t.GetLocation();
  // The transformed axes form the columns and the location the fourth one. An unrotated, unscaled
  // instance at (5, 6, 7) gives the rows 1 0 0 5, 0 1 0 6 and 0 0 1 7.
  out = {x.X, y.X, z.X, p.X, x.Y, y.Y, z.Y, p.Y, x.Z, y.Z, z.Z, p.Z};
}

}  // namespace

Class* InstancedStaticMeshComponent::StaticClass() {
  static Class* C =
      ClassBuilder<InstancedStaticMeshComponent, StaticMeshComponent>("/Script/Engine", "InstancedStaticMeshComponent",
                                                                      "Engine")
          .Prop("InstanceStartCullDistance", &InstancedStaticMeshComponent::InstanceStartCullDistance, CPF_Edit)
          .Prop("InstanceEndCullDistance", &InstancedStaticMeshComponent::InstanceEndCullDistance, CPF_Edit)
          .Build();
  return C;
}

InstancedStaticMeshComponent::InstancedStaticMeshComponent() = default;
InstancedStaticMeshComponent::~InstancedStaticMeshComponent() = default;

int32_t InstancedStaticMeshComponent::AddInstance(const Transform& instanceTransform, bool bWorldSpace) {
  // World transforms are stored relative, so the instance follows the component later. With an
  // unrotated, unscaled component at X 100, a world X of 130 is stored as 30, and
  // GetInstanceTransform in world space gives 130 again.
  Instances.push_back(bWorldSpace ? instanceTransform.GetRelativeTransform(GetComponentTransform())
                                  : instanceTransform);
  ForgetWorldInstances();
  MarkRenderStateDirty();
  RecreatePhysicsState();
  return static_cast<int32_t>(Instances.size()) - 1;
}

std::vector<int32_t> InstancedStaticMeshComponent::AddInstances(const std::vector<Transform>& instanceTransforms,
                                                                bool bShouldReturnIndices, bool bWorldSpace) {
  std::vector<int32_t> indices;
  const Transform world = GetComponentTransform();
  for (const Transform& t : instanceTransforms) {
    Instances.push_back(bWorldSpace ? t.GetRelativeTransform(world) : t);
    if (bShouldReturnIndices) indices.push_back(static_cast<int32_t>(Instances.size()) - 1);
  }
  // Done once for the whole batch; calling AddInstance in a loop would recreate the physics state
  // for each instance.
  ForgetWorldInstances();
  MarkRenderStateDirty();
  RecreatePhysicsState();
  return indices;
}

void InstancedStaticMeshComponent::ClearInstances() {
  Instances.clear();
  ForgetWorldInstances();
  MarkRenderStateDirty();
  RecreatePhysicsState();
}

bool InstancedStaticMeshComponent::GetInstanceTransform(int32_t index, Transform& out, bool bWorldSpace) const {
  // A bad index leaves out as the caller had it.
  if (index < 0 || index >= GetInstanceCount()) return false;
  const Transform& t = Instances[static_cast<size_t>(index)];
  out = bWorldSpace ? t * GetComponentTransform() : t;
  return true;
}

void InstancedStaticMeshComponent::SetCullDistances(int32_t startCullDistance, int32_t endCullDistance) {
  InstanceStartCullDistance = startCullDistance;
  InstanceEndCullDistance = endCullDistance;
  // The cull distances are copied into the render primitive, so that has to be fetched again; the
  // world matrices don't depend on them and stay cached.
  MarkRenderStateDirty();
}

const std::vector<InstancedStaticMeshComponent::WorldInstance>& InstancedStaticMeshComponent::GetWorldInstances()
    const {
  const Transform world = GetComponentTransform();
  const StaticMesh* mesh = GetStaticMesh();
  const uint64_t revision = mesh != nullptr ? mesh->Revision : 0;
  // The cache holds for one mesh, one revision of it and one component transform. The tolerance of
  // 0.0 makes even the smallest move rebuild it. The returned reference points into the cache, so
  // its contents change with the next rebuild.
  if (bWorldCacheValid && WorldCacheMesh == mesh && WorldCacheMeshRevision == revision &&
      WorldCacheOf.Equals(world, 0.0))
    return WorldCache;
  const bool haveBounds = mesh != nullptr && mesh->GetBoundingBox().IsValid;
  WorldCache.clear();
  WorldCache.reserve(Instances.size());
  WorldCacheBounds = Box();
  for (const Transform& relative : Instances) {
    const Transform t = relative * world;
    WorldInstance w;
    FillRows(t, w.Rows);
    w.Location = t.GetLocation();
    // Without a mesh or valid mesh bounds the matrices are still made, but the instance boxes stay
    // unset.
    if (haveBounds) {
      w.Bounds = mesh->GetBoundingBox().TransformBy(t);
      WorldCacheBounds += w.Bounds;
    }
    WorldCache.push_back(w);
  }
  WorldCacheOf = world;
  // Counts rebuilds, so that GetRenderPrimitive can tell whether its shared set was made from this
  // cache or an earlier one.
  ++WorldCacheSerial;
  WorldCacheMesh = mesh;
  WorldCacheMeshRevision = revision;
  bWorldCacheValid = true;
  return WorldCache;
}

void InstancedStaticMeshComponent::GatherVisibleInstances(const Vector& viewLocation, const ViewFrustum* frustum,
                                                          std::vector<std::array<double, 12>>& out) const {
  out.clear();
  const std::vector<WorldInstance>& instances = GetWorldInstances();
  // A negative end distance is treated as 0, which turns distance culling off.
  const double end = InstanceEndCullDistance > 0 ? InstanceEndCullDistance : 0.0;
  const double start = InstanceStartCullDistance;
  const auto count = static_cast<uint32_t>(instances.size());
  // Computed from the count alone, so moving the camera doesn't reshuffle which instances go
  // first.
  const std::vector<uint32_t> order = ThinningOrder(count);
  std::vector<std::pair<double, size_t>> shown;
  shown.reserve(instances.size());
  for (size_t i = 0; i < instances.size(); ++i) {
    const WorldInstance& w = instances[i];
    // Measured to the instance's origin, not to the nearest point of its box.
    const double distance = Vector::Dist(w.Location, viewLocation);
    if (!IsInstanceKept(order[i], count, distance, start, end, 1.0)) continue;
    // An instance without valid bounds can't be tested against the frustum, so it is kept.
    if (frustum != nullptr && w.Bounds.IsValid && !frustum->IntersectsBox(w.Bounds)) continue;
    shown.emplace_back(distance, i);
  }
  // Pairs sort by distance and then by index, so instances at equal distance keep a fixed order
  // from frame to frame.
  std::sort(shown.begin(), shown.end());
  out.reserve(shown.size());
  for (const auto& [distance, i] : shown) out.push_back(instances[i].Rows);
}

bool InstancedStaticMeshComponent::GetRenderPrimitive(RenderPrimitive& out) const {
  if (!StaticMeshComponent::GetRenderPrimitive(out) || Instances.empty()) return false;
  const std::vector<WorldInstance>& instances = GetWorldInstances();
  // A new set replaces the old one instead of being edited in place, so whoever still holds the
  // earlier shared pointer keeps consistent data.
  if (RenderSet == nullptr || RenderSetSerial != WorldCacheSerial) {
    std::vector<std::array<double, 12>> rows;
    rows.reserve(instances.size());
    for (const WorldInstance& w : instances) rows.push_back(w.Rows);
    RenderSet = std::make_shared<RenderInstanceSet>(std::move(rows));
    RenderSetSerial = WorldCacheSerial;
  }
  out.Instances = RenderSet;
  // Covers all instances together, replacing whatever bounds the base class filled in for a single
  // mesh.
  out.Bounds = WorldCacheBounds;
  out.CullStart = static_cast<float>(InstanceStartCullDistance);
  out.CullEnd = static_cast<float>(InstanceEndCullDistance);
  return true;
}

Box InstancedStaticMeshComponent::GetBounds() const {
  const StaticMesh* mesh = GetStaticMesh();
  if (mesh == nullptr || !mesh->GetBoundingBox().IsValid || Instances.empty()) return Box();
  // Called for its side effect: it brings WorldCacheBounds up to date before that is returned.
  GetWorldInstances();
  return WorldCacheBounds;
}

bool InstancedStaticMeshComponent::GetCollisionGeometry(CollisionGeometry& out) const {
  // Every instance's triangles, relative to the component.
  const StaticMesh* mesh = GetStaticMesh();
  if (mesh == nullptr || mesh->Indices.empty() || Instances.empty()) return false;
  for (const Transform& t : Instances) {
    // Each instance's indices are shifted past the vertices already present. With a mesh of 4
    // vertices and an empty out, the second instance starts at 4, so its index 2 becomes 6.
    const auto first = static_cast<uint32_t>(out.Vertices.size());
    for (const Vector& v : mesh->Positions) out.Vertices.push_back(t.TransformPosition(v));
    for (const uint32_t index : mesh->Indices) out.Indices.push_back(first + index);
  }
  out.bUseComplexAsSimple = true;
  return true;
}
