// The player's input and view.
#include "Framework/PlayerController.h"

#include "Framework/Pawn.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/World.h"

// Drives the player's side of the game: it spawns the camera manager when play begins, turns the
// pawn each tick and answers input queries from the PlayerInput it holds. The controller and its
// camera manager point at each other.
Class* PlayerController::StaticClass() {
  static Class* C = ClassBuilder<PlayerController, Controller>("/Script/Engine", "PlayerController", "Game").Build();
  return C;
}

PlayerController::PlayerController() {
  PrimaryActorTick.bCanEverTick = true;
  // Ticks go on during a pause, so Tick itself checks for the pause before turning the pawn.
  PrimaryActorTick.bTickEvenWhenPaused = true;
}

PlayerController::~PlayerController() = default;

void PlayerController::BeginPlay() {
  Controller::BeginPlay();
  // A manager assigned beforehand is kept, and its PCOwner is not touched here.
  if (PlayerCameraManagerActor == nullptr && GetWorld() != nullptr) {
    ActorSpawnParameters params;
    params.Name = "PlayerCameraManager";
    PlayerCameraManagerActor = GetWorld()->SpawnActor<PlayerCameraManager>(nullptr, Transform::Identity, params);
    // The owner is set once spawning has returned, so the manager must cope with a null PCOwner
    // until then.
    if (PlayerCameraManagerActor != nullptr) PlayerCameraManagerActor->PCOwner = this;
  }
}

void PlayerController::Tick(float deltaSeconds) {
  Controller::Tick(deltaSeconds);
  if (GetWorld() != nullptr && !GetWorld()->IsPaused()) UpdateRotation();
}

void PlayerController::UpdateRotation() {
  if (IsValid(PossessedPawn)) PossessedPawn->FaceRotation(ControlRotation);
}

bool PlayerController::IsInputKeyDown(const std::string& key) const { return Input.Down.count(key) != 0; }

bool PlayerController::WasInputKeyJustPressed(const std::string& key) const { return Input.Pressed.count(key) != 0; }

bool PlayerController::WasInputKeyJustReleased(const std::string& key) const { return Input.Released.count(key) != 0; }

float PlayerController::GetInputAnalogKeyState(const std::string& key) const {
  auto it = Input.Analog.find(key);
  // An axis that was never set, or was cleared by ReleaseAll, reads as 0, and the lookup adds no
  // entry.
  return it == Input.Analog.end() ? 0.0f : it->second;
}

void PlayerController::GetInputMouseDelta(float& deltaX, float& deltaY) const {
  deltaX = static_cast<float>(Input.MouseDeltaX);
  deltaY = static_cast<float>(Input.MouseDeltaY);
}

void PlayerController::SetInputMode(InputMode mode, std::shared_ptr<SWidget> focus) {
  Mode = mode;
  // Replaces the old focus each time; calling with a mode alone clears it, since the default is
  // null.
  FocusWidget = std::move(focus);
}
