// Works out the player's view each frame from the view target's camera.
#pragma once

#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "Framework/Actor.h"

class PlayerController;

struct MinimalViewInfo {
  Vector Location;
  Rotator Rotation;
  float FOV = 90.0f;
};

class PlayerCameraManager : public Actor {
  CVN_CLASS(PlayerCameraManager, Actor)
 public:
  PlayerCameraManager();
  ~PlayerCameraManager() override;

  // Reads the pawn's camera (or its eyes) into the view.
  void UpdateCamera(float deltaSeconds);
  const MinimalViewInfo& GetCameraCacheView() const { return View; }
  Vector GetCameraLocation() const { return View.Location; }
  Rotator GetCameraRotation() const { return View.Rotation; }
  float GetFOVAngle() const { return View.FOV; }

  // Tells the renderer not to blend this frame with the last (a teleport).
  void SetGameCameraCutThisFrame() { bGameCameraCutThisFrame = true; }
  bool bGameCameraCutThisFrame = false;

  PlayerController* PCOwner = nullptr;

 private:
  MinimalViewInfo View;
};
