// The level's time of day: the hour moves on and turns the sun, the moon, the lamps and the stars.
#pragma once

#include <string>
#include <vector>

#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Framework/Actor.h"
#include "Framework/LightActors.h"
#include "Framework/StaticMeshActor.h"
#include "Render/MaterialInstanceDynamic.h"
#include "Render/MaterialInterface.h"

class CVNDayCycle : public Actor {
  CVN_CLASS(CVNDayCycle, Actor)
 public:
  CVNDayCycle();
  ~CVNDayCycle() override;
  void BeginPlay() override;
  void Tick(float DeltaSeconds) override;

  // Turns Hour into SunDir and Night and applies them to the lights and the star dome.
  void ApplyHour();
  // Game hours per real second at a given hour.
  static float RateAt(float hour);

  float Hour = 15.2f;
  float TimeScale = 1.0f;
  MaterialInterface* TowerClouds = nullptr;
  float TowerLayerHeightKm = 8.5f;
  float Night = 0.0f;
  Vector SunDir{0, 0, 1};
  bool bLampOn = true;
  WeakObjectPtr<DirectionalLight> SunLight;
  WeakObjectPtr<DirectionalLight> MoonLight;
  std::vector<WeakObjectPtr<PointLight>> Lamps;
  std::vector<WeakObjectPtr<PointLight>> PorchLights;
  WeakObjectPtr<StaticMeshActor> StarDome;
  bool bTowerCloudsPending = true;
  // The star dome belongs to its own actor, which may go first.
  WeakObjectPtr<MaterialInstanceDynamic> StarMat;

 private:
  void ApplyTowerClouds();
  void FindTaggedActors();
};
