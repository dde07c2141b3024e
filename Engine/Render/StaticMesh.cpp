// A mesh asset: triangles in sections, one per material slot.
#include "Render/StaticMesh.h"

Class* StaticMesh::StaticClass() {
  static Class* C = ClassBuilder<StaticMesh, Object>("/Script/Engine", "StaticMesh", "Engine").Build();
  return C;
}

StaticMesh::StaticMesh() = default;
StaticMesh::~StaticMesh() = default;
