// Box meshes for test levels.
#include "TestMeshes.h"

#include <cmath>

#include "Core/Object/Class.h"
#include "Render/StaticMesh.h"

// Meshes are built straight into Positions and Indices, with bounds computed last because they
// depend on the finished vertices. Both builders wind triangles counter-clockwise seen from
// outside.
StaticMesh* MakeBoxMesh(const Vector& e) { return MakeBoxMesh(e, e); }

StaticMesh* MakeBoxMesh(const Vector& e, const Vector& simpleExtent) {
  auto* mesh = NewObject<StaticMesh>(nullptr, nullptr, "TestBox");
  for (int i = 0; i < 8; ++i) {
    // The low three bits of i pick the signs of x, y and z: corner 5 is (+X, -Y, +Z). The index
    // list below relies on this numbering.
    mesh->Positions.push_back(Vector((i & 1) ? e.X : -e.X, (i & 2) ? e.Y : -e.Y, (i & 4) ? e.Z : -e.Z));
  }
  mesh->Indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  mesh->SimpleBoxes.push_back({Vector(), simpleExtent});
  mesh->ComputeBounds();
  return mesh;
}

StaticMesh* MakeRevolvedMesh(const std::vector<std::pair<double, double>>& profile, int segments) {
  auto* mesh = NewObject<StaticMesh>(nullptr, nullptr, "TestRevolved");
  const auto ring = static_cast<uint32_t>(segments);
  for (const auto& [radius, z] : profile) {
    for (int k = 0; k < segments; ++k) {
      const double a = 2.0 * 3.14159265358979323846 * k / segments;
      mesh->Positions.push_back(Vector(radius * std::cos(a), radius * std::sin(a), z));
    }
  }
  // Quads between neighbouring profile rings, wound to face outward.
  for (uint32_t p = 0; p + 1 < profile.size(); ++p) {
    for (uint32_t k = 0; k < ring; ++k) {
      // The modulo closes the ring: with 8 segments, p 1 and k 7 give a 15, b 8, c 23, d 16.
      const uint32_t a = p * ring + k, b = p * ring + (k + 1) % ring;
      const uint32_t c = a + ring, d = b + ring;
      mesh->Indices.insert(mesh->Indices.end(), {a, c, b, b, c, d});
    }
  }
  mesh->ComputeBounds();
  return mesh;
}
