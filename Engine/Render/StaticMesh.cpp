// Mesh asset helpers.
#include "Render/StaticMesh.h"

#include "Render/RenderCommands.h"

Class* StaticMesh::StaticClass() {
  static Class* C = ClassBuilder<StaticMesh, Object>("/Script/Engine", "StaticMesh", "Engine").Build();
  return C;
}

StaticMesh::StaticMesh() = default;
// The renderer frees what it made for this, and queued work that names it is dropped.
StaticMesh::~StaticMesh() { RenderCommands::ForgetResource(this); }

std::string StaticMesh::GetAssetName() const {
  std::string n = GetName();
  const size_t slash = n.rfind('/');
  if (slash != std::string::npos) n = n.substr(slash + 1);
  const size_t dot = n.find('.');
  if (dot != std::string::npos) n = n.substr(0, dot);
  return n;
}

int32_t StaticMesh::GetMaterialIndex(const std::string& slotName) const {
  for (size_t i = 0; i < StaticMaterials.size(); ++i) {
    if (StaticMaterials[i].SlotName == slotName) return static_cast<int32_t>(i);
  }
  return -1;
}

void StaticMesh::ComputeBounds() {
  Bounds = Box();
  for (const Vector& p : Positions) Bounds += p;
}
