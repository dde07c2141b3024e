// Instanced meshes meant for large counts (grass, stones); drawn and culled
// as the instanced component is, and thinned as foliage.
#pragma once

#include "Framework/InstancedStaticMeshComponent.h"

class HierarchicalInstancedStaticMeshComponent : public InstancedStaticMeshComponent {
  CVN_CLASS(HierarchicalInstancedStaticMeshComponent, InstancedStaticMeshComponent)
 public:
  HierarchicalInstancedStaticMeshComponent();
  ~HierarchicalInstancedStaticMeshComponent() override;
  // Drawn as foliage: the foliage quality thins it and shortens its reach.
  bool GetRenderPrimitive(RenderPrimitive& out) const override;
};
