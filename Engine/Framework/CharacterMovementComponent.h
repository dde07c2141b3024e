// Moves a character's capsule through the collision world: walking on
// walkable floors with step-ups, falling under gravity, jumping, flying.
#pragma once

#include "Core/Math/Vector.h"
#include "Framework/ActorComponent.h"
#include "Framework/HitResult.h"
#include "Physics/CollisionShape.h"

class Character;
class CapsuleComponent;

enum class MovementMode { None, Walking, NavWalking, Falling, Swimming, Flying, Custom };

// The floor under the capsule, as the last floor check found it.
struct FindFloorResult {
  bool bBlockingHit = false;
  bool bWalkableFloor = false;
  float FloorDist = 0.0f;  // gap between the capsule's base and the floor
  ::HitResult HitResult;
  bool IsWalkableFloor() const { return bBlockingHit && bWalkableFloor; }
  void Clear() { *this = FindFloorResult{}; }
};

class CharacterMovementComponent : public ActorComponent {
  CVN_CLASS(CharacterMovementComponent, ActorComponent)
 public:
  CharacterMovementComponent();
  ~CharacterMovementComponent() override;

  void TickComponent(float deltaTime) override;

  void SetMovementMode(MovementMode mode);
  MovementMode GetMovementMode() const { return Mode; }
  void DisableMovement() { SetMovementMode(MovementMode::None); }
  bool IsMovingOnGround() const { return Mode == MovementMode::Walking || Mode == MovementMode::NavWalking; }
  bool IsFalling() const { return Mode == MovementMode::Falling; }
  bool IsFlying() const { return Mode == MovementMode::Flying; }

  // Floors whose normal is within this angle of straight up can be walked on.
  void SetWalkableFloorAngle(float degrees);
  float GetWalkableFloorAngle() const { return WalkableFloorAngle; }
  float GetWalkableFloorZ() const { return WalkableFloorZ; }
  bool IsWalkable(const HitResult& hit) const;
  // Walkable, or an edge whose top (just past the contact, seen from axis) is walkable.
  bool IsWalkableAt(const HitResult& hit, const Vector& axis) const;
  float GetGravityZ() const { return -980.0f * GravityScale; }
  const Vector& GetCurrentAcceleration() const { return Acceleration; }

  float MaxWalkSpeed = 600.0f;
  float MaxFlySpeed = 600.0f;
  float MaxAcceleration = 2048.0f;
  float BrakingDecelerationWalking = 2048.0f;
  float BrakingDecelerationFlying = 0.0f;
  float BrakingDecelerationFalling = 0.0f;
  float BrakingFrictionFactor = 2.0f;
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
  FindFloorResult CurrentFloor;

 protected:
  MovementMode Mode = MovementMode::Walking;

 private:
  Character* GetCharacterOwner() const;
  CapsuleComponent* GetCapsule() const;
  CollisionShape GetCapsuleShape(double shrink = 0.0) const;
  void CheckJumpInput(float dt);
  void PhysWalking(float dt);
  void PhysFalling(float dt);
  void PhysFlying(float dt);
  void CalcVelocity(float dt, float friction, bool fluid, float brakingDeceleration, float maxSpeed);
  void ApplyVelocityBraking(float dt, float friction, float brakingDeceleration);
  // Sweeps the capsule by delta and moves it to where it stops.
  bool SafeMove(const Vector& delta, HitResult& hit);
  bool ResolvePenetration();
  void MoveAlongFloor(const Vector& delta);
  bool StepUp(const Vector& delta, const HitResult& hit);
  void SlideAlongSurface(const Vector& delta, float time, Vector normal, HitResult& hit);
  void FindFloor(const Vector& location, FindFloorResult& out) const;
  void FindFloor(const Vector& location, FindFloorResult& out, double distance) const;
  bool IsValidPerch(const Vector& location, const HitResult& hit) const;
  void AdjustFloorHeight();
  void ProcessLanded(const HitResult& hit);

  float WalkableFloorAngle = 44.765083f;
  float WalkableFloorZ = 0.71f;
  Vector Acceleration;
  float AnalogInputModifier = 0.0f;
};
