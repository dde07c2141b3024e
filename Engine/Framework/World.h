// One loaded level in play: its actors in spawn order, game time, pause,
// the frame's tick groups and the servers that follow the level.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Math/Transform.h"
#include "Core/Misc/Subsystem.h"
#include "Core/Object/Class.h"
#include "Framework/Actor.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/HitResult.h"
#include "Framework/TickFunction.h"
#include "Physics/CollisionShape.h"
#include "Physics/CollisionTypes.h"

class Actor;
class GameModeBase;
class PlayerController;

enum class SpawnActorCollisionHandlingMethod {
  Default,
  AlwaysSpawn,
  AdjustIfPossibleButAlwaysSpawn,
  DontSpawnIfColliding
};

struct ActorSpawnParameters {
  std::string Name;
  SpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = SpawnActorCollisionHandlingMethod::Default;
  // Leave BeginPlay to the caller even when the world is already in play.
  bool bDeferBeginPlay = false;
};

class World : public Object {
  CVN_CLASS(World, Object)
 public:
  World();
  ~World() override;

  // The level's name as the player sees it ("Hill") and its object path.
  const std::string& GetMapName() const { return MapName; }
  const std::string& GetLevelPath() const { return LevelPath; }
  // Tells this world apart from every other of the run; never 0 and never reused (a new
  // world often takes a freed one's address).
  uint64_t GetWorldId() const { return WorldId; }
  void SetMapName(const std::string& levelPath);

  // Actors.
  Actor* SpawnActor(Class* cls, const Transform& transform = Transform::Identity,
                    const ActorSpawnParameters& params = {});
  template <class T>
  T* SpawnActor(Class* cls = nullptr, const Transform& transform = Transform::Identity,
                const ActorSpawnParameters& params = {}) {
    return dynamic_cast<T*>(SpawnActor(cls != nullptr ? cls : T::StaticClass(), transform, params));
  }
  bool DestroyActor(Actor* actor);
  // Live actors in spawn order.
  const std::vector<Actor*>& GetActors() const { return Actors; }
  template <class T>
  std::vector<T*> GetActorsOfClass() const {
    std::vector<T*> out;
    for (Actor* a : Actors) {
      if (IsValid(a)) {
        if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
      }
    }
    return out;
  }
  std::vector<Actor*> GetActorsOfClass(const Class* cls) const;
  Actor* FindActorByName(const std::string& name) const;

  // Play.
  void BeginPlay();
  bool HasBegunPlay() const { return bBegunPlay; }
  // One frame: input, tick groups in order, camera, then deferred destruction.
  void Tick(float deltaSeconds);
  // Calls fn after the PostPhysics group (the engine updates the camera here).
  std::function<void(float)> OnAfterPostPhysics;
  void EndPlay();

  // Time: game time stands still while paused; real time always runs.
  double GetTimeSeconds() const { return TimeSeconds; }
  double GetRealTimeSeconds() const { return RealTimeSeconds; }
  double GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
  float GetDeltaSeconds() const { return DeltaSeconds; }
  bool IsPaused() const { return bPaused; }
  void SetPaused(bool paused) { bPaused = paused; }

  // Game framework.
  GameModeBase* GetAuthGameMode() const { return GameMode; }
  void SetGameMode(GameModeBase* mode) { GameMode = mode; }
  PlayerController* GetFirstPlayerController() const;
  const std::vector<PlayerController*>& GetPlayerControllers() const { return PlayerControllers; }
  void AddPlayerController(PlayerController* pc);

  // Servers and helpers tied to this world, made on first use.
  template <class T>
  T* GetSubsystem() {
    return Subsystems.template Get<T>();
  }
  template <class T>
  T* FindSubsystem() const {
    return Subsystems.template Find<T>();
  }

  // Collision queries against every colliding primitive of the world.
  bool LineTraceSingleByChannel(HitResult& out, const Vector& start, const Vector& end, ECollisionChannel channel,
                                const CollisionQueryParams& params = CollisionQueryParams::DefaultQueryParam) const;
  bool SweepSingleByChannel(HitResult& out, const Vector& start, const Vector& end, const Quat& rot,
                            ECollisionChannel channel, const CollisionShape& shape,
                            const CollisionQueryParams& params = CollisionQueryParams::DefaultQueryParam) const;
  bool OverlapBlockingTestByChannel(const Vector& pos, const Quat& rot, ECollisionChannel channel,
                                    const CollisionShape& shape,
                                    const CollisionQueryParams& params = CollisionQueryParams::DefaultQueryParam) const;

 private:
  void TickGroup(TickingGroup group, float deltaSeconds);
  void PurgeDestroyed();

  uint64_t WorldId = 0;
  std::string MapName;
  std::string LevelPath;
  std::vector<Actor*> Actors;
  std::vector<Actor*> Doomed;
  std::vector<PlayerController*> PlayerControllers;
  GameModeBase* GameMode = nullptr;
  bool bBegunPlay = false;
  bool bPaused = false;
  double TimeSeconds = 0;
  double RealTimeSeconds = 0;
  double UnpausedTimeSeconds = 0;
  float DeltaSeconds = 0;
  SubsystemCollection<World> Subsystems;
};
