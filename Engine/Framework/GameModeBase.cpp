// Login and the start of play.
#include "Framework/GameModeBase.h"

#include "Framework/HUD.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Framework/PlayerStart.h"
#include "Framework/World.h"

// Brings the local player into a level. Login spawns the controller, has RestartPlayer give it a
// pawn, then spawns the HUD; StartPlay leaves the beginning of play to the world. The class
// pointers filled in by the constructor choose what is spawned, so a different choice must be made
// before Login runs.
Class* GameModeBase::StaticClass() {
  static Class* C = ClassBuilder<GameModeBase, Actor>("/Script/Engine", "GameModeBase", "Game").Build();
  return C;
}

GameModeBase::GameModeBase() {
  DefaultPawnClass = Pawn::StaticClass();
  HUDClass = HUD::StaticClass();
  PlayerControllerClass = PlayerController::StaticClass();
}

GameModeBase::~GameModeBase() = default;

void GameModeBase::InitGame(const std::string& /*mapName*/, const std::string& options) { OptionsString = options; }

PlayerController* GameModeBase::Login() {
  World* world = GetWorld();
  if (world == nullptr) return nullptr;
  ActorSpawnParameters params;
  params.Name = "PlayerController";
  params.SpawnCollisionHandlingOverride = SpawnActorCollisionHandlingMethod::AlwaysSpawn;
  auto* pc = world->SpawnActor<PlayerController>(PlayerControllerClass, Transform::Identity, params);
  if (pc == nullptr) return nullptr;
  // The result is ignored: a controller without a pawn still gets its HUD and is returned.
  RestartPlayer(pc);
  if (HUDClass != nullptr) {
    params.Name = "HUD";
    pc->MyHUD = world->SpawnActor<HUD>(HUDClass, Transform::Identity, params);
    if (pc->MyHUD != nullptr) pc->MyHUD->PlayerOwner = pc;
  }
  return pc;
}

Pawn* GameModeBase::RestartPlayer(PlayerController* pc) {
  World* world = GetWorld();
  if (world == nullptr || pc == nullptr || DefaultPawnClass == nullptr) return nullptr;
  Transform start = Transform::Identity;
  // The first start found wins; without one the pawn appears at the identity transform.
  const auto starts = world->GetActorsOfClass<PlayerStart>();
  if (!starts.empty()) {
    // A start is a location and a yaw; the pawn stands upright.
    const Rotator r = starts.front()->GetActorRotation();
    start = Transform(Rotator(0, r.Yaw, 0), starts.front()->GetActorLocation());
  }
  ActorSpawnParameters params;
  // Moves the pawn out of an obstacle where possible, but a blocked start never leaves the player
  // without one.
  params.SpawnCollisionHandlingOverride = SpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
  auto* pawn = world->SpawnActor<Pawn>(DefaultPawnClass, start, params);
  if (pawn == nullptr) return nullptr;
  pc->Possess(pawn);
  // Turns the player's view to the start's yaw too.
  pc->SetControlRotation(start.Rotator());
  return pawn;
}

void GameModeBase::StartPlay() {
  if (World* world = GetWorld()) world->BeginPlay();
}
