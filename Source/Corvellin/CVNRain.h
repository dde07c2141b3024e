// Rain around the camera in three layers, stopping under roofs, with its sound.
#pragma once

#include <string>
#include <vector>

#include "Core/Math/Vector.h"
#include "Framework/Actor.h"
#include "Framework/AudioComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Render/MaterialInstanceDynamic.h"

class CVNRain : public Actor {
  CVN_CLASS(CVNRain, Actor)
 public:
  CVNRain();
  ~CVNRain() override;

  StaticMeshComponent* Near = nullptr;
  StaticMeshComponent* Mid = nullptr;
  StaticMeshComponent* Far = nullptr;
  std::vector<StaticMeshComponent*> Drops;
  std::vector<MaterialInstanceDynamic*> DropsMID;
  std::vector<AudioComponent*> RainSounds;
};
