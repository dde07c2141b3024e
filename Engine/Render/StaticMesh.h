// A mesh asset: vertices and triangles in sections, one section per
// material slot, with its bounds and simple collision.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Math/Box.h"
#include "Core/Math/Vector.h"
#include "Core/Object/Class.h"

class MaterialInterface;

struct StaticMaterialSlot {
  std::string SlotName;  // the OBJ material group's name ("Photo0", "LensR")
  MaterialInterface* Material = nullptr;
};

struct StaticMeshSection {
  uint32_t FirstIndex = 0;
  uint32_t NumTriangles = 0;
  int32_t MaterialIndex = 0;
};

struct StaticMeshBox {
  Vector Center;
  Vector Extent;
};

class StaticMesh : public Object {
  CVN_CLASS(StaticMesh, Object)
 public:
  StaticMesh();
  ~StaticMesh() override;

  std::string GetPathName() const override { return GetName(); }
  // The asset's name: the file's stem ("House_Floor").
  std::string GetAssetName() const;
  int32_t GetMaterialIndex(const std::string& slotName) const;
  const Box& GetBoundingBox() const { return Bounds; }
  void ComputeBounds();

  std::vector<Vector> Positions;
  std::vector<Vector> Normals;
  std::vector<float> UVs;  // two per vertex
  std::vector<uint32_t> Indices;
  std::vector<StaticMeshSection> Sections;
  std::vector<StaticMaterialSlot> StaticMaterials;
  // Simple collision; empty means the triangles are used for everything.
  std::vector<StaticMeshBox> SimpleBoxes;
  std::vector<std::vector<Vector>> SimpleConvexes;
  Box Bounds;
  // Bumped when the geometry changes so the renderer uploads again.
  uint64_t Revision = 0;
};
