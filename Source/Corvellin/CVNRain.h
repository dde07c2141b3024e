// Rain around the camera in three layers, stopping under roofs, with its sound.
#pragma once

#include <string>
#include <vector>

#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Framework/Actor.h"
#include "Framework/AudioComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Render/MaterialInstanceDynamic.h"

class CVNRain : public Actor {
  CVN_CLASS(CVNRain, Actor)
 public:
  CVNRain();
  ~CVNRain() override;
  void BeginPlay() override;
  void Tick(float DeltaSeconds) override;

  // How far the camera is under a roof: 0 open sky, 1 covered.
  float Cover = 0;
  StaticMeshComponent* Near = nullptr;
  StaticMeshComponent* Mid = nullptr;
  StaticMeshComponent* Far = nullptr;
  // The level's drops and rain sounds belong to their own actors, which may go first.
  std::vector<WeakObjectPtr<StaticMeshComponent>> Drops;
  std::vector<WeakObjectPtr<MaterialInstanceDynamic>> DropsMID;
  std::vector<float> BaseOpacities;
  std::vector<WeakObjectPtr<AudioComponent>> RainSounds;
  std::vector<float> BaseVolumes;
};
