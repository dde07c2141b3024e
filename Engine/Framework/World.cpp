// The world's actors, its frame and its time.
#include "Framework/World.h"

#include <algorithm>

#include "Core/IO/Paths.h"
#include "Core/String/StringUtil.h"
#include "Framework/Actor.h"
#include "Framework/ActorComponent.h"
#include "Framework/GameModeBase.h"
#include "Framework/PlayerController.h"
#include "Framework/SceneComponent.h"
#include "Framework/SoundEngine.h"

// Keeps the level's actors from spawn to release and drives their frame. SpawnActor adds an actor
// to the list and begins its play if the world is already running; Tick then walks a copy of that
// list once per tick group. DestroyActor takes an actor off the lists at once but parks it in
// Doomed, and the release waits until the end of the frame or the world's destructor.
Class* World::StaticClass() {
  static Class* C = ClassBuilder<World, Object>("/Script/Engine", "World", "Engine").Build();
  return C;
}

World::World() : Subsystems(this) {
  static uint64_t LastWorldId = 0;
  WorldId = ++LastWorldId;
}

World::~World() {
  // Has to come before the marking below: EndPlay skips invalid actors, so actors marked first
  // would never get their EndPlay call.
  EndPlay();
  for (Actor* a : Actors) {
    a->MarkPendingKill();
    a->UnregisterAllComponents();
  }
  // Actors go first (newest first), while the servers they talk to still exist.
  for (auto it = Actors.rbegin(); it != Actors.rend(); ++it) ReleaseSubobject(*it);
  for (Actor* a : Doomed) ReleaseSubobject(a);
  Actors.clear();
  Doomed.clear();
  Subsystems.Clear();
  // Its one-shot sounds end with it too.
  if (SoundEngine* sound = SoundEngine::Find()) sound->GetMixer().StopOwnedBy(WorldId);
}

void World::SetMapName(const std::string& levelPath) {
  LevelPath = levelPath;
  std::string name = levelPath;
  // "/Game/Maps/Hill.Hill" becomes "Hill.Hill" after the last slash and "Hill" after the cut at
  // the first dot. A path without a slash or dot skips that step.
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  MapName = name;
}

Actor* World::SpawnActor(Class* cls, const Transform& transform, const ActorSpawnParameters& params) {
  if (cls == nullptr || !cls->IsChildOf(Actor::StaticClass()) || cls->IsAbstract()) return nullptr;
  Actor* actor = NewObject<Actor>(this, cls, params.Name.empty() ? cls->GetName() : params.Name);
  if (actor == nullptr) return nullptr;
  // World, transform and list entry are set before play begins or components register, so code
  // that runs there already finds the actor in its place.
  actor->OwningWorld = this;
  if (SceneComponent* root = actor->GetRootComponent()) root->SetRelativeTransform(transform);
  Actors.push_back(actor);
  if (auto* pc = dynamic_cast<PlayerController*>(actor)) AddPlayerController(pc);
  if (bBegunPlay && !params.bDeferBeginPlay)
    actor->DispatchBeginPlay();
  else
    actor->RegisterAllComponents();
  return actor;
}

bool World::DestroyActor(Actor* actor) {
  if (actor == nullptr || actor->GetWorld() != this || !actor->IsValidObject()) return false;
  if (actor->HasActorBegunPlay()) actor->EndPlay();
  actor->UnregisterAllComponents();
  actor->MarkPendingKill();
  Actors.erase(std::remove(Actors.begin(), Actors.end(), actor), Actors.end());
  PlayerControllers.erase(std::remove(PlayerControllers.begin(), PlayerControllers.end(), actor),
                          PlayerControllers.end());
  if (actor == GameMode) GameMode = nullptr;
  // Released later, because a TickGroup call further up the stack may still hold this pointer in
  // its copy and test it with IsValid.
  Doomed.push_back(actor);
  return true;
}

std::vector<Actor*> World::GetActorsOfClass(const Class* cls) const {
  std::vector<Actor*> out;
  for (Actor* a : Actors) {
    if (IsValid(a) && a->IsA(cls)) out.push_back(a);
  }
  return out;
}

Actor* World::FindActorByName(const std::string& name) const {
  for (Actor* a : Actors) {
    if (IsValid(a) && a->GetName() == name) return a;
  }
  return nullptr;
}

void World::BeginPlay() {
  if (bBegunPlay) return;
  // Set before the loop, so that SpawnActor begins play for actors spawned inside it. The snapshot
  // does not contain them, so they would otherwise never start.
  bBegunPlay = true;
  // Actors spawned during another's BeginPlay begin play at their spawn.
  const std::vector<Actor*> snapshot = Actors;
  for (Actor* a : snapshot) {
    if (IsValid(a)) a->DispatchBeginPlay();
  }
}

void World::EndPlay() {
  if (!bBegunPlay) return;
  bBegunPlay = false;
  for (Actor* a : Actors) {
    if (IsValid(a) && a->HasActorBegunPlay()) a->EndPlay();
  }
}

PlayerController* World::GetFirstPlayerController() const {
  for (PlayerController* pc : PlayerControllers) {
    if (IsValid(pc)) return pc;
  }
  return nullptr;
}

void World::AddPlayerController(PlayerController* pc) {
  if (std::find(PlayerControllers.begin(), PlayerControllers.end(), pc) == PlayerControllers.end()) {
    PlayerControllers.push_back(pc);
  }
}

void World::Tick(float deltaSeconds) {
  DeltaSeconds = deltaSeconds;
  RealTimeSeconds += deltaSeconds;
  if (!bPaused) {
    TimeSeconds += deltaSeconds;
    UnpausedTimeSeconds += deltaSeconds;
  }
  // The groups run even while paused; TickGroup then lets through only the functions with
  // bTickEvenWhenPaused.
  TickGroup(TickingGroup::PrePhysics, deltaSeconds);
  TickGroup(TickingGroup::DuringPhysics, deltaSeconds);
  TickGroup(TickingGroup::PostPhysics, deltaSeconds);
  if (OnAfterPostPhysics) OnAfterPostPhysics(deltaSeconds);
  TickGroup(TickingGroup::PostUpdateWork, deltaSeconds);
  PurgeDestroyed();
}

void World::TickGroup(TickingGroup group, float deltaSeconds) {
  // Actors spawned during the frame tick from the next frame on.
  const std::vector<Actor*> snapshot = Actors;
  for (Actor* a : snapshot) {
    if (!IsValid(a) || !a->HasActorBegunPlay()) continue;
    const TickFunction& t = a->PrimaryActorTick;
    if (t.TickGroup == group && t.IsTickFunctionEnabled() && (!bPaused || t.bTickEvenWhenPaused)) {
      a->Tick(deltaSeconds);
    }
    // The actor may have been destroyed by its own tick. Its components are copied next because a
    // tick may add or remove some during the loop.
    if (!IsValid(a)) continue;
    const std::vector<ActorComponent*> components = a->GetComponents();
    for (ActorComponent* c : components) {
      if (!IsValid(c) || !c->IsRegistered() || !c->HasBegunPlay()) continue;
      const TickFunction& ct = c->PrimaryComponentTick;
      if (ct.TickGroup == group && ct.IsTickFunctionEnabled() && (!bPaused || ct.bTickEvenWhenPaused)) {
        c->TickComponent(deltaSeconds);
      }
    }
  }
}

void World::PurgeDestroyed() {
  std::vector<Actor*> doomed;
  // Swapped out first, so an actor doomed during these releases lands in the emptied member list
  // and waits for the next purge instead of changing the vector being walked.
  doomed.swap(Doomed);
  for (Actor* a : doomed) ReleaseSubobject(a);
}
