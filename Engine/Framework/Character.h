// A pawn that walks: a capsule root and a character movement component.
#pragma once

#include "Framework/Pawn.h"

class CapsuleComponent;
class CharacterMovementComponent;

class Character : public Pawn {
  CVN_CLASS(Character, Pawn)
 public:
  Character();
  ~Character() override;

  CapsuleComponent* GetCapsuleComponent() const { return Capsule; }
  CharacterMovementComponent* GetCharacterMovement() const { return Movement; }
  Vector GetVelocity() const override;

  virtual void Jump();
  virtual void StopJumping();
  bool bPressedJump = false;
  float JumpMaxHoldTime = 0.0f;
  // How long the current jump press has been held (the movement counts it).
  float JumpKeyHoldTime = 0.0f;

 private:
  CapsuleComponent* Capsule = nullptr;
  CharacterMovementComponent* Movement = nullptr;
};
