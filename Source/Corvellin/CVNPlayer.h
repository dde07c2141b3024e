// The player's pawn: looks, walks, runs, jumps, sits and takes steps.
#pragma once

#include <functional>
#include <string>

#include "Core/Math/Vector.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Framework/CameraComponent.h"
#include "Framework/Character.h"

class PlayerController;
class SceneComponent;

class CVNPlayer : public Character {
  CVN_CLASS(CVNPlayer, Character)
 public:
  CVNPlayer();
  ~CVNPlayer() override;

  void BeginPlay() override;
  void Tick(float deltaSeconds) override;

  // The eye: where the player sees from and looks.
  Vector GetEyeLocation() const;
  Vector GetViewDirection() const;
  // Sets the view pitch, keeping yaw and roll.
  void SetViewPitch(float pitch);
  // Sits: the camera goes to the seat (riding attach when given), the view
  // yaw is held within yaw +- yawRange, movement and collision are off.
  void SitAt(const Vector& seat, float yaw, float yawRange, SceneComponent* attach);
  void StandUp();

  CameraComponent* Camera = nullptr;

  bool InputEnabled = true;
  float WalkTime = 0.0f;
  float SpeedScale = 1.0f;
  bool InWater = false;
  bool OnLadder = false;
  Vector2D StickRest;
  bool HaveStickRest = false;
  bool StickActive = false;
  float MouseSensitivity = 0.6f;
  float LowerFactor = 0.0f;
  std::function<void(const std::string&)> OnStep;
  bool Seated = false;
  Vector SeatLocation;
  float SeatYaw = 0.0f;
  float SeatYawRange = 90.0f;
  WeakObjectPtr<SceneComponent> SeatAttach;
  Vector SeatLocalOffset;
  Vector StandLocation;
  float StepPhase = 0.0f;
  float StepOffset = 0.0f;
  float LastZ = 0.0f;
  bool HaveLastZ = false;
  bool WasOnGround = false;

  static constexpr float EyeHeight = 72.0f;

 private:
  void UpdateLook(PlayerController* pc);
  void FollowSeat(float dt);
  void ApplyMovementInput(PlayerController* pc, float dt);
  float ReadStickAxes(PlayerController* pc, float& right);
  void AdvanceStepPhase(float dt, float speed);
  void SmoothSteps(float dt);
  void UpdateCameraHeight(float speed);
};
