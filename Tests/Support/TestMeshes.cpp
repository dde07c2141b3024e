// Box meshes for test levels.
#include "TestMeshes.h"

#include "Core/Object/Class.h"
#include "Render/StaticMesh.h"

StaticMesh* MakeBoxMesh(const Vector& e) { return MakeBoxMesh(e, e); }

StaticMesh* MakeBoxMesh(const Vector& e, const Vector& simpleExtent) {
  auto* mesh = NewObject<StaticMesh>(nullptr, nullptr, "TestBox");
  for (int i = 0; i < 8; ++i) {
    mesh->Positions.push_back(Vector((i & 1) ? e.X : -e.X, (i & 2) ? e.Y : -e.Y, (i & 4) ? e.Z : -e.Z));
  }
  mesh->Indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  mesh->SimpleBoxes.push_back({Vector(), simpleExtent});
  mesh->ComputeBounds();
  return mesh;
}
