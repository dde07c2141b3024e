// Moves a character: walking on floors, falling, flying, jumping.
#pragma once

#include "Core/Math/Vector.h"
#include "Framework/ActorComponent.h"

enum class MovementMode { None, Walking, NavWalking, Falling, Swimming, Flying, Custom };

class CharacterMovementComponent : public ActorComponent {
  CVN_CLASS(CharacterMovementComponent, ActorComponent)
 public:
  CharacterMovementComponent();
  ~CharacterMovementComponent() override;

  void SetMovementMode(MovementMode mode);
  MovementMode GetMovementMode() const { return Mode; }
  void DisableMovement() { SetMovementMode(MovementMode::None); }
  bool IsMovingOnGround() const { return Mode == MovementMode::Walking || Mode == MovementMode::NavWalking; }
  bool IsFalling() const { return Mode == MovementMode::Falling; }
  bool IsFlying() const { return Mode == MovementMode::Flying; }

  float MaxWalkSpeed = 600.0f;
  float MaxFlySpeed = 600.0f;
  float MaxAcceleration = 2048.0f;
  float BrakingDecelerationWalking = 2048.0f;
  float BrakingDecelerationFlying = 0.0f;
  float BrakingDecelerationFalling = 0.0f;
  float GroundFriction = 8.0f;
  float GravityScale = 1.0f;
  float JumpZVelocity = 420.0f;
  float AirControl = 0.05f;
  float MaxStepHeight = 45.0f;
  float PerchRadiusThreshold = 0.0f;
  float PerchAdditionalHeight = 40.0f;
  bool bUseFlatBaseForFloorChecks = false;
  bool bOrientRotationToMovement = false;
  Vector Velocity;

 protected:
  MovementMode Mode = MovementMode::Walking;
};
