// An actor a controller can possess; collects movement input for its
// movement component and turns with the control rotation as asked.
#pragma once

#include "Framework/Actor.h"

class Controller;

class Pawn : public Actor {
  CVN_CLASS(Pawn, Actor)
 public:
  Pawn();
  ~Pawn() override;

  Controller* GetController() const { return OwningController; }
  virtual void PossessedBy(Controller* controller);
  virtual void UnPossessed();
  Rotator GetControlRotation() const;

  // Movement input (world direction times scale), summed until consumed.
  void AddMovementInput(const Vector& worldDirection, float scaleValue = 1.0f, bool force = false);
  Vector GetPendingMovementInputVector() const { return PendingMovementInput; }
  Vector ConsumeMovementInputVector();
  Vector GetLastMovementInputVector() const { return LastMovementInput; }

  // Applies the parts of the control rotation that the flags take.
  virtual void FaceRotation(const Rotator& controlRotation);
  bool bUseControllerRotationPitch = false;
  bool bUseControllerRotationYaw = true;
  bool bUseControllerRotationRoll = false;

  float BaseEyeHeight = 64.0f;
  virtual Vector GetPawnViewLocation() const;

 private:
  Controller* OwningController = nullptr;
  Vector PendingMovementInput;
  Vector LastMovementInput;
};
