// Grass grown in cells around the player, thinned with distance.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Core/Math/Box.h"
#include "Core/Math/Vector.h"
#include "Framework/Actor.h"
#include "Render/MaterialInstanceDynamic.h"
#include "Render/MaterialInterface.h"
#include "Render/StaticMesh.h"

class HierarchicalInstancedStaticMeshComponent;

class CVNGrassField : public Actor {
  CVN_CLASS(CVNGrassField, Actor)
 public:
  CVNGrassField();
  ~CVNGrassField() override;
  void BeginPlay() override;
  void Tick(float DeltaSeconds) override;

  // A new reach: the material's "GrassFar" and the built cells' cull distances follow.
  void SetFar(float NewFar);
  using CellCoord = std::pair<int32_t, int32_t>;
  void BuildCell(CellCoord Cell, float Distance);
  // The cell's distance from P: to its centre, less half its diagonal, never below 0.
  double CellDistance(CellCoord Cell, const Vector& P) const;

  std::vector<StaticMesh*> Meshes;
  MaterialInterface* Material = nullptr;
  float CellSize = 2000.0f;
  float Spacing = 80.0f;
  float Far = 9000.0f;
  float MinScale = 0.9f;
  float MaxScale = 1.4f;
  int32_t CellsPerFrame = 2;
  std::map<CellCoord, std::vector<HierarchicalInstancedStaticMeshComponent*>> Cells;
  std::vector<Box2D> NoGrassBoxes;
  MaterialInstanceDynamic* MID = nullptr;

  // Points outside every grass ground's bounds are not traced (the traces
  // could find no grass ground there); off only to compare layouts.
  bool bSkipBareGround = true;

 private:
  // False, said once, for a cell size, spacing or reach that would make too many cells or points.
  bool CanGrow();
  // The bounds of the level's grass grounds, a margin added.
  std::vector<Box2D> FindGroundBoxes() const;
  void BuildCellOn(CellCoord Cell, float Distance, const std::vector<Box2D>& AllGrounds);
  bool bToldUnusable = false;
};
