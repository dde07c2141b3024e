// Grass grown in cells around the player, thinned with distance.
#pragma once

#include <string>
#include <vector>

#include "Core/Math/Vector.h"
#include "Framework/Actor.h"
#include "Render/MaterialInstanceDynamic.h"
#include "Render/MaterialInterface.h"
#include "Render/StaticMesh.h"

class CVNGrassField : public Actor {
  CVN_CLASS(CVNGrassField, Actor)
 public:
  CVNGrassField();
  ~CVNGrassField() override;

  std::vector<StaticMesh*> Meshes;
  MaterialInterface* Material = nullptr;
  float CellSize = 2000.0f;
  float Spacing = 80.0f;
  float Far = 9000.0f;
  float MinScale = 0.9f;
  float MaxScale = 1.4f;
  int32_t CellsPerFrame = 2;
  MaterialInstanceDynamic* MID = nullptr;
};
