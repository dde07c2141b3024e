// Possession and control rotation.
#include "Framework/Controller.h"

#include <cmath>

#include "Framework/CameraComponent.h"
#include "Framework/Pawn.h"

// Links a controller to one pawn at a time and pushes the control rotation to that pawn's cameras.
// Possess releases the old pawn first, then adopts the new pawn's facing; later changes come
// through SetControlRotation.
Class* Controller::StaticClass() {
  static Class* C = ClassBuilder<Controller, Actor>("/Script/Engine", "Controller", "Engine").Build();
  return C;
}

Controller::Controller() = default;
Controller::~Controller() = default;

void Controller::Possess(Pawn* pawn) {
  // Possessing the same pawn again must not reset the control rotation to the pawn's facing.
  if (pawn == PossessedPawn) return;
  UnPossess();
  PossessedPawn = pawn;
  if (pawn != nullptr) {
    pawn->PossessedBy(this);
    ControlRotation = pawn->GetActorRotation();
    UpdatePawnCameras();
  }
}

void Controller::UnPossess() {
  if (PossessedPawn != nullptr) PossessedPawn->UnPossessed();
  PossessedPawn = nullptr;
}

void Controller::SetControlRotation(const Rotator& rotation) {
  // One NaN or infinite angle rejects the whole rotation, and the previous one stays.
  if (std::isfinite(rotation.Pitch) && std::isfinite(rotation.Yaw) && std::isfinite(rotation.Roll)) {
    ControlRotation = rotation;
    UpdatePawnCameras();
  }
}

void Controller::UpdatePawnCameras() {
  if (!IsValid(PossessedPawn)) return;
  for (CameraComponent* camera : PossessedPawn->GetComponentsByClass<CameraComponent>()) {
    if (!camera->bUsePawnControlRotation) continue;
    // Held in world space, so the pawn turning to face the same way does not add its yaw again.
    camera->bAbsoluteRotation = true;
    camera->SetWorldRotation(ControlRotation);
  }
}
