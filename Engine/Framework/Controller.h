// Something that possesses a pawn and holds the rotation it looks along.
#pragma once

#include "Core/Math/Rotator.h"
#include "Framework/Actor.h"

class Pawn;

class Controller : public Actor {
  CVN_CLASS(Controller, Actor)
 public:
  Controller();
  ~Controller() override;

  virtual void Possess(Pawn* pawn);
  virtual void UnPossess();
  Pawn* GetPawn() const { return PossessedPawn; }

  const Rotator& GetControlRotation() const { return ControlRotation; }
  virtual void SetControlRotation(const Rotator& rotation);

 protected:
  // Cameras that look along the control rotation turn with it at once.
  void UpdatePawnCameras();

  Pawn* PossessedPawn = nullptr;
  Rotator ControlRotation;
};
