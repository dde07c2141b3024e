// A primitive that draws and collides as a static mesh asset.
#pragma once

#include "Framework/MeshComponent.h"

class StaticMesh;

class StaticMeshComponent : public MeshComponent {
  CVN_CLASS(StaticMeshComponent, MeshComponent)
 public:
  StaticMeshComponent();
  ~StaticMeshComponent() override;

  bool SetStaticMesh(StaticMesh* mesh);
  StaticMesh* GetStaticMesh() const { return Mesh; }

  int32_t GetNumMaterials() const override;
  // The override of the slot when set, else the mesh's own material.
  MaterialInterface* GetMaterial(int32_t index) const override;
  bool GetCollisionGeometry(CollisionGeometry& out) const override;
  bool GetRenderPrimitive(RenderPrimitive& out) const override;
  Box GetBounds() const override;

 private:
  StaticMesh* Mesh = nullptr;
};
