// The level's time of day: the hour moves on and turns the sun, the moon, the lamps and the stars.
#pragma once

#include <string>
#include <vector>

#include "Core/Math/Vector.h"
#include "Framework/Actor.h"
#include "Render/MaterialInterface.h"
#include "Render/MaterialInstanceDynamic.h"

class CVNDayCycle : public Actor {
  CVN_CLASS(CVNDayCycle, Actor)
 public:
  CVNDayCycle();
  ~CVNDayCycle() override;

  float Hour = 15.2f;
  float TimeScale = 1.0f;
  MaterialInterface* TowerClouds = nullptr;
  float TowerLayerHeightKm = 8.5f;
  MaterialInstanceDynamic* StarMat = nullptr;
};
