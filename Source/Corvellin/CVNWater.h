// Water the player wades through: slower steps, ripples around the legs, splashes and wading sounds.
#pragma once

#include <string>
#include <vector>

#include "Audio/SoundBase.h"
#include "Core/Math/Box.h"
#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Framework/Actor.h"
#include "Framework/StaticMeshComponent.h"
#include "Render/MaterialInstanceDynamic.h"
#include "Render/TextureRenderTarget2D.h"

// One water surface: its extent in x and y and the height of its top.
struct WaterBox {
  Box2D Box;
  float SurfaceZ = 0;
};

struct RingState {
  float Age = 99;  // 0 when the ring starts, idle above 1
  float Size = 20;
};

class CVNWater : public Actor {
  CVN_CLASS(CVNWater, Actor)
 public:
  CVNWater();
  ~CVNWater() override;
  void BeginPlay() override;
  void Tick(float DeltaSeconds) override;

  // Starts a ripple at At (the simulation takes x and y, the rings all three).
  void AddImpulse(const Vector& At, float Strength, float Size);
  // Advances the ripple simulation by one step of 1/60 s.
  void StepSimulation();
  static void InitRingSlots(RingState* First, int32_t Count);

  static constexpr int32_t kFieldTexels = 256;
  static constexpr double kFieldSide = 1280;  // cm: the simulated square, 5 cm a texel
  static constexpr int32_t kRingCount = 14;

  std::vector<WaterBox> Boxes;
  // The instances sit on the water actors' own meshes, which may go first.
  std::vector<WeakObjectPtr<MaterialInstanceDynamic>> WaterMIDs;
  bool Simulate = false;
  std::vector<TextureRenderTarget2D*> Fields;
  MaterialInstanceDynamic* SimMID = nullptr;
  int32_t FieldIndex = 0;
  float StepAccumulator = 0;
  Vector2D SimCentre{0, 0};
  Vector2D PendingShift{0, 0};
  Vector2D ImpulseAt{0, 0};
  double ImpulseStrength = 0;
  double ImpulseSize = 0;
  std::vector<SoundBase*> WadeSounds;
  SoundBase* SplashSound = nullptr;
  int32_t LastWade = -1;
  std::vector<StaticMeshComponent*> RingMeshes;
  std::vector<MaterialInstanceDynamic*> RingMIDs;
  std::vector<RingState> Rings;
  int32_t NextRing = 0;
  Vector LastPos{0, 0, 0};
  float WalkDist = 0;
  float StillTime = 0;
  bool WasInWater = false;
};
