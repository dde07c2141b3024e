// The city's small motions: traffic lights cycling and street lamps flickering.
#pragma once

#include <string>
#include <vector>

#include "Core/Math/Color.h"
#include "Core/Math/RandomStream.h"
#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Framework/Actor.h"
#include "Framework/LocalLightComponent.h"
#include "Framework/PointLightComponent.h"
#include "Render/MaterialInstanceDynamic.h"

class CVNStreetLife : public Actor {
  CVN_CLASS(CVNStreetLife, Actor)
 public:
  CVNStreetLife();
  ~CVNStreetLife() override;
  void BeginPlay() override;
  void Tick(float DeltaSeconds) override;

  float GreenSeconds = 14.0f;
  float YellowSeconds = 3.5f;
  float RedSeconds = 12.0f;
  // Lenses, glows, lamps and heads belong to the street's actors, which may go first.
  std::vector<WeakObjectPtr<MaterialInstanceDynamic>> LensR;
  std::vector<WeakObjectPtr<MaterialInstanceDynamic>> LensY;
  std::vector<WeakObjectPtr<MaterialInstanceDynamic>> LensG;
  std::vector<WeakObjectPtr<PointLightComponent>> Glows;
  std::vector<WeakObjectPtr<LocalLightComponent>> FlickerLights;
  std::vector<WeakObjectPtr<MaterialInstanceDynamic>> FlickerHeads;
  std::vector<float> BaseIntensities;
  LinearColor HeadColor{1, 1, 1, 1};
  float Clock = 0;
  float FlickerLevel = 1;
  float NextFlicker = 2;
  float FlickerUntil = 0;
  RandomStream Stream{1148};
};
