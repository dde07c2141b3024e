// One static mesh drawn many times in a single call: instance transforms
// relative to the component, and a cull distance band that thins instances
// out with their distance from the camera.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Math/Transform.h"
#include "Framework/StaticMeshComponent.h"

class ViewFrustum;
struct RenderInstanceSet;

class InstancedStaticMeshComponent : public StaticMeshComponent {
  CVN_CLASS(InstancedStaticMeshComponent, StaticMeshComponent)
 public:
  InstancedStaticMeshComponent();
  ~InstancedStaticMeshComponent() override;

  // Adds an instance (relative to the component unless bWorldSpace) and returns its index.
  int32_t AddInstance(const Transform& instanceTransform, bool bWorldSpace = false);
  std::vector<int32_t> AddInstances(const std::vector<Transform>& instanceTransforms, bool bShouldReturnIndices,
                                    bool bWorldSpace = false);
  void ClearInstances();
  int32_t GetInstanceCount() const { return static_cast<int32_t>(Instances.size()); }
  // The instance's transform, in world space when bWorldSpace; false for a bad index.
  bool GetInstanceTransform(int32_t index, Transform& out, bool bWorldSpace = false) const;
  // Instances farther than end from the camera are not drawn; between start and end they
  // thin out evenly (always the same ones). Start 0: a hard cut at end; end 0: no culling.
  void SetCullDistances(int32_t startCullDistance, int32_t endCullDistance);
  int32_t InstanceStartCullDistance = 0;
  int32_t InstanceEndCullDistance = 0;

  // The instances to draw from a camera at viewLocation, as world matrices (3 rows of 4),
  // skipping those outside the frustum (when given) and those culled by distance; nearest
  // first, so that the depth test spares the far ones' pixels.
  void GatherVisibleInstances(const Vector& viewLocation, const ViewFrustum* frustum,
                              std::vector<std::array<double, 12>>& out) const;
  Box GetBounds() const override;
  bool GetCollisionGeometry(CollisionGeometry& out) const override;
  // The instances as one set, made again only when they or the component's place change.
  bool GetRenderPrimitive(RenderPrimitive& out) const override;

 private:
  // An instance in the world, kept until the instances or the component's place change.
  struct WorldInstance {
    std::array<double, 12> Rows;
    Vector Location;
    Box Bounds;
  };
  const std::vector<WorldInstance>& GetWorldInstances() const;
  void ForgetWorldInstances() { bWorldCacheValid = false; }

  std::vector<Transform> Instances;  // relative to the component
  mutable std::vector<WorldInstance> WorldCache;
  mutable Transform WorldCacheOf;
  mutable const StaticMesh* WorldCacheMesh = nullptr;
  mutable uint64_t WorldCacheMeshRevision = 0;
  mutable Box WorldCacheBounds;
  mutable bool bWorldCacheValid = false;
  mutable uint64_t WorldCacheSerial = 0;
  mutable std::shared_ptr<const RenderInstanceSet> RenderSet;
  mutable uint64_t RenderSetSerial = 0;
};
