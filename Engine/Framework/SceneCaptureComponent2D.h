// Renders the scene from its own place, rotation and field of view into a
// render target, optionally keeping only what lies beyond a clip plane.
#pragma once

#include <array>

#include "Framework/SceneCaptureComponent.h"

class TextureRenderTarget2D;

enum class AutoExposureMethod : uint8_t { Histogram, Basic, Manual };

// The few post-process settings a capture keeps; each applies only when its override is set.
struct PostProcessSettings {
  bool bOverride_AutoExposureMethod = false;
  AutoExposureMethod AutoExposureMethodValue = AutoExposureMethod::Histogram;
  bool bOverride_AutoExposureBias = false;
  float AutoExposureBias = 0;
  bool bOverride_AutoExposureApplyPhysicalCameraExposure = false;
  bool AutoExposureApplyPhysicalCameraExposure = true;
};

class SceneCaptureComponent2D : public SceneCaptureComponent {
  CVN_CLASS(SceneCaptureComponent2D, SceneCaptureComponent)
 public:
  SceneCaptureComponent2D();
  ~SceneCaptureComponent2D() override;

  TextureRenderTarget2D* TextureTarget = nullptr;
  float FOVAngle = 90.0f;  // horizontal, degrees
  bool bEnableClipPlane = false;
  Vector ClipPlaneBase;
  Vector ClipPlaneNormal{0, 0, 1};  // what lies on this side of the plane is kept
  PostProcessSettings PostProcess;
  // Draws only this part of the target (fractions of its size from the top left: x0, y0, x1,
  // y1), leaving the rest as it was; the portals keep their mouth's part of the screen.
  bool bRestrictToRect = false;
  std::array<float, 4> CaptureRect = {0, 0, 1, 1};

 protected:
  // Known to the world's render scene while registered.
  void OnRegister() override;
  void OnUnregister() override;
};
