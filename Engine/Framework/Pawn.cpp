// Possession, movement input and facing.
#include "Framework/Pawn.h"

#include <cmath>

#include "Framework/Controller.h"

// Links a pawn to its controller and gathers movement input between frames. Input adds up in a
// pending vector until a consumer takes it, and the control rotation reaches the actor through
// FaceRotation, axis by axis.
Class* Pawn::StaticClass() {
  static Class* C = ClassBuilder<Pawn, Actor>("/Script/Engine", "Pawn", "Game").Build();
  return C;
}

Pawn::Pawn() = default;
Pawn::~Pawn() = default;

void Pawn::PossessedBy(Controller* controller) { OwningController = controller; }

void Pawn::UnPossessed() { OwningController = nullptr; }

Rotator Pawn::GetControlRotation() const {
  return OwningController != nullptr ? OwningController->GetControlRotation() : Rotator();
}

void Pawn::AddMovementInput(const Vector& worldDirection, float scaleValue, bool /*force*/) {
  // The sum persists until consumed, so a single NaN let in here would spoil all input added after
  // it.
  if (scaleValue == 0.0f || worldDirection.ContainsNaN() || !std::isfinite(scaleValue)) return;
  // The sum is not clamped: (1,0,0) at scale 1 plus (0,1,0) at scale 0.5 gives (1,0.5,0).
  PendingMovementInput += worldDirection * static_cast<double>(scaleValue);
}

Vector Pawn::ConsumeMovementInputVector() {
  // Saved before the clear, since the saved copy is what gets returned. A second call with no new
  // input returns zero and also sets the last input to zero.
  LastMovementInput = PendingMovementInput;
  PendingMovementInput = Vector();
  return LastMovementInput;
}

void Pawn::FaceRotation(const Rotator& controlRotation) {
  if (!bUseControllerRotationPitch && !bUseControllerRotationYaw && !bUseControllerRotationRoll) return;
  // Starts from the present rotation so axes without a flag keep their value. With the default
  // flags, pitch 10 yaw 0 facing control pitch -30 yaw 90 becomes pitch 10 yaw 90.
  Rotator r = GetActorRotation();
  if (bUseControllerRotationPitch) r.Pitch = controlRotation.Pitch;
  if (bUseControllerRotationYaw) r.Yaw = controlRotation.Yaw;
  if (bUseControllerRotationRoll) r.Roll = controlRotation.Roll;
  SetActorRotation(r);
}

Vector Pawn::GetPawnViewLocation() const { return GetActorLocation() + Vector(0, 0, BaseEyeHeight); }
