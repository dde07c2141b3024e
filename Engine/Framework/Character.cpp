// The walking pawn's parts.
#include "Framework/Character.h"

#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"

// Assembles a pawn from a capsule root and a movement component, and turns jump presses into a
// flag and a timer which the movement component reads on its tick.
Class* Character::StaticClass() {
  static Class* C = ClassBuilder<Character, Pawn>("/Script/Engine", "Character", "Game").Build();
  return C;
}

Character::Character() {
  Capsule = CreateDefaultSubobject<CapsuleComponent>("CollisionCylinder");
  Capsule->InitCapsuleSize(34.0f, 88.0f);
  Capsule->SetCollisionProfileName("Pawn");
  SetRootComponent(Capsule);
  Movement = CreateDefaultSubobject<CharacterMovementComponent>("CharMoveComp");
  PrimaryActorTick.bCanEverTick = true;
}

Character::~Character() = default;

Vector Character::GetVelocity() const { return Movement != nullptr ? Movement->Velocity : Vector(); }

void Character::Jump() {
  bPressedJump = true;
  // Zero marks a fresh press; the movement launches only at exactly 0.
  JumpKeyHoldTime = 0.0f;
}

void Character::StopJumping() { bPressedJump = false; }
