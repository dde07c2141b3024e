// Instanced meshes meant for large counts (grass, stones); drawn and culled
// as the instanced component is.
#pragma once

#include "Framework/InstancedStaticMeshComponent.h"

class HierarchicalInstancedStaticMeshComponent : public InstancedStaticMeshComponent {
  CVN_CLASS(HierarchicalInstancedStaticMeshComponent, InstancedStaticMeshComponent)
 public:
  HierarchicalInstancedStaticMeshComponent();
  ~HierarchicalInstancedStaticMeshComponent() override;
};
