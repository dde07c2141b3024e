// The view of the player: the pawn's active camera component when it has one.
#include "Framework/PlayerCameraManager.h"

#include "Framework/CameraComponent.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"

// Refreshes the cached view of one player. UpdateCamera needs PCOwner, which the player controller
// sets after spawning the manager, and does nothing until then.
Class* PlayerCameraManager::StaticClass() {
  static Class* C = ClassBuilder<PlayerCameraManager, Actor>("/Script/Engine", "PlayerCameraManager", "Engine").Build();
  return C;
}

PlayerCameraManager::PlayerCameraManager() = default;
PlayerCameraManager::~PlayerCameraManager() = default;

void PlayerCameraManager::UpdateCamera(float /*deltaSeconds*/) {
  if (PCOwner == nullptr) return;
  Pawn* pawn = PCOwner->GetPawn();
  if (!IsValid(pawn)) {
    // Without a valid pawn only the rotation follows the controller; location and field of view
    // keep their last values.
    View.Rotation = PCOwner->GetControlRotation();
    return;
  }
  for (ActorComponent* c : pawn->GetComponents()) {
    auto* camera = dynamic_cast<CameraComponent*>(c);
    // The first active camera in component order wins; later ones are not looked at.
    if (camera != nullptr && camera->IsActive()) {
      camera->GetCameraView(View);
      return;
    }
  }
  // No active camera: look from the pawn's eyes along the control rotation, with the field of view
  // left as it was.
  View.Location = pawn->GetPawnViewLocation();
  View.Rotation = PCOwner->GetControlRotation();
}
