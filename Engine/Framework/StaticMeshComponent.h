// A primitive that draws and collides as a static mesh asset.
#pragma once

#include "Framework/MeshComponent.h"

class StaticMeshComponent : public MeshComponent {
  CVN_CLASS(StaticMeshComponent, MeshComponent)
 public:
  StaticMeshComponent();
  ~StaticMeshComponent() override;
};
