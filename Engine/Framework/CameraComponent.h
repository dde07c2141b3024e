// A camera on a scene component: field of view and whether it looks along
// its pawn's control rotation.
#pragma once

#include "Framework/SceneComponent.h"

struct MinimalViewInfo;

class CameraComponent : public SceneComponent {
  CVN_CLASS(CameraComponent, SceneComponent)
 public:
  CameraComponent();
  ~CameraComponent() override;

  void SetFieldOfView(float fov) { FieldOfView = fov; }
  // The view this camera gives this frame.
  virtual void GetCameraView(MinimalViewInfo& out) const;

  float FieldOfView = 90.0f;
  bool bUsePawnControlRotation = false;
};
