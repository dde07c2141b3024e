// Water the player wades through: slower steps, ripples around the legs, splashes and wading sounds.
#pragma once

#include <string>
#include <vector>

#include "Audio/SoundBase.h"
#include "Core/Math/Vector.h"
#include "Framework/Actor.h"
#include "Framework/StaticMeshComponent.h"
#include "Render/MaterialInstanceDynamic.h"
#include "Render/TextureRenderTarget2D.h"

class CVNWater : public Actor {
  CVN_CLASS(CVNWater, Actor)
 public:
  CVNWater();
  ~CVNWater() override;

  std::vector<MaterialInstanceDynamic*> WaterMIDs;
  std::vector<TextureRenderTarget2D*> Fields;
  MaterialInstanceDynamic* SimMID = nullptr;
  std::vector<SoundBase*> WadeSounds;
  SoundBase* SplashSound = nullptr;
  std::vector<StaticMeshComponent*> RingMeshes;
  std::vector<MaterialInstanceDynamic*> RingMIDs;
};
