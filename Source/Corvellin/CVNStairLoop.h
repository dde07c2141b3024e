// A stairwell that repeats: climbing down past its loop carries the player back up unseen.
// Each loop counts, and the count changes the stairwell's photos, windows, bulbs, lines and door.
#pragma once

#include <string>
#include <vector>

#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Framework/Actor.h"
#include "Render/MaterialInstanceDynamic.h"
#include "Render/MaterialInterface.h"

// One tagged actor of the stairwell and the stage last shown on it.
struct LoopItem {
  enum : int32_t { Photo = 1, Window = 2, Bulb = 3, DoorActor = 4, DoorSpot = 5 };
  WeakObjectPtr<Actor> Target;  // the tagged actor
  int32_t Kind = 0;
  int32_t State = -1;  // -1: nothing applied yet
  float BaseIntensity = 0.0f;
  std::string SavedPrompt;
  WeakObjectPtr<MaterialInstanceDynamic> WindowMID;
};

class CVNStairLoop : public Actor {
  CVN_CLASS(CVNStairLoop, Actor)
 public:
  CVNStairLoop();
  ~CVNStairLoop() override;
  void BeginPlay() override;
  void Tick(float DeltaSeconds) override;

  // Stages of a loop count.
  static int32_t PhotoStage(int32_t count);
  static int32_t WindowStage(int32_t count);
  int32_t DoorStage(int32_t count) const { return count >= DoorAt ? 1 : 0; }

  Vector LoopMin;
  Vector LoopMax;
  Vector Offset{0, 0, -300};
  float ResetBelowZ = 0.0f;
  Vector AreaMin;
  Vector AreaMax;
  std::vector<MaterialInterface*> Photos;
  int32_t DoorAt = 9;
  std::vector<std::string> Lines;

  int32_t LoopCount = 0;
  std::vector<LoopItem> Items;
  float RunTime = 0.0f;

 private:
  void CollectItem(Actor* actor);
  void QueueLinesFor(int32_t count) const;
  void SetBulb(const LoopItem& item, int32_t count) const;
  void ApplyStage(LoopItem& item, int32_t stage) const;
};
