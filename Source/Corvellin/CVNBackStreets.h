// Looping back streets: walking around the block changes it behind the player's back (doors
// shut, windows light up, a phone rings, a wall gives way), heel steps follow a few metres
// behind, and a watcher stands at the edge of the view until it is looked at.
#pragma once

#include <string>
#include <vector>

#include "Audio/SoundAttenuation.h"
#include "Audio/SoundBase.h"
#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Framework/Actor.h"
#include "Framework/AudioComponent.h"

class CVNPlayer;

// A level actor carrying one of the role tags, and the prompt its spot had when play began.
struct TaggedActor {
  WeakObjectPtr<::Actor> Actor;
  std::string Tag;
  std::string SavedPrompt;
};

class CVNBackStreets : public Actor {
  CVN_CLASS(CVNBackStreets, Actor)
 public:
  CVNBackStreets();
  ~CVNBackStreets() override;
  void BeginPlay() override;
  void Tick(float DeltaSeconds) override;

  // Shows or hides every actor with the tag, except those near and in view, which wait.
  void SetTaggedVisible(const std::string& Tag, bool bShow, const Vector& Eye, const Vector& Forward);
  static bool IsInViewCone(const Vector& Target, const Vector& Eye, const Vector& Forward, float Threshold);
  bool HasLineOfSight(const Vector& Eye, const Vector& Target) const;
  Vector GetHeelStepLocation() const;
  void PlayHeelStep(const Vector& Location, float Volume);

  // level settings
  Vector Center;
  Vector AreaMin;
  Vector AreaMax;
  Vector PhoneAt;
  std::vector<SoundBase*> Heels;
  SoundBase* Ring = nullptr;
  bool bWatcher = true;

  // progress of the visit
  int32_t LoopCount = 0;
  bool bPhoneReached = false;
  bool bWayOutOpen = false;

  // what the streets drive
  std::vector<TaggedActor> TaggedActors;
  std::vector<WeakObjectPtr<Actor>> WatchPoints;
  WeakObjectPtr<Actor> WatcherActor;
  WeakObjectPtr<Actor> ReflectSpotActor;
  AudioComponent* RingAudio = nullptr;
  SoundAttenuation* Near = nullptr;
  SoundAttenuation* RingAttenuation = nullptr;

  // loops
  float RunTime = 0.0f;
  float LastAngle = 0.0f;
  float TurnedAngle = 0.0f;
  bool bHaveAngle = false;

  // heel steps
  bool bHeelsActive = false;
  float HeelsEnd = 0.0f;
  float NextHeelsTime = 12.0f;
  float HeelPhase = 0.0f;
  float HeelsPace = 1.0f;
  float StopTime = -1.0f;
  int32_t PendingSteps = 0;
  int32_t LastHeel = -1;

  // the watcher
  bool bWatcherShown = false;
  bool bWatcherSeen = false;
  bool bReflectDone = false;
  bool bReflectActive = false;
  float WatcherShownTime = 0.0f;
  float UnlookedTime = 0.0f;
  float NextWatcherTime = 25.0f;

  // windows and the phone
  bool bLateWindowsAllShown = false;
  float LateWindowTrigger = 0.0f;
  int32_t PhoneState = 0;

 private:
  // The player's view and place for one tick.
  struct View {
    CVNPlayer* Player = nullptr;
    Vector P, E, F;
    float Dt = 0.0f;
  };
  void CollectActor(Actor* actor);
  void LeaveArea();
  void CountLoops(const Vector& P);
  void UpdateLateWindows(const View& v);
  void UpdatePhone(const View& v);
  void UpdateWayOut(const View& v);
  void UpdateHeels(const View& v);
  void EndHeels();
  void UpdateWatcher(const View& v, Actor& watcher);
  bool ShowAtReflectSpot(const View& v, Actor& watcher);
  void ShowAtWatchPoint(const View& v, Actor& watcher, float watchTest);
  void HideWatcher(Actor& watcher, float nextTime);
  bool AllVisible(const std::string& Tag) const;
  float FeetZ(const View& v) const;
  View Now;  // the view of the running tick
};
