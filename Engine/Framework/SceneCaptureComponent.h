// What every scene capture shares: which primitives it leaves out, what it
// records, and when it captures by itself.
#pragma once

#include <vector>

#include "Core/Object/WeakObjectPtr.h"
#include "Framework/SceneComponent.h"

class PrimitiveComponent;

enum SceneCaptureSource : uint8_t { SCS_SceneColorHDR, SCS_FinalColorLDR };

class SceneCaptureComponent : public SceneComponent {
  CVN_CLASS(SceneCaptureComponent, SceneComponent)
 public:
  SceneCaptureComponent();
  ~SceneCaptureComponent() override;

  // The picture never shows this primitive (a component that is gone is simply skipped).
  void HideComponent(PrimitiveComponent* component);
  bool IsHidden(const PrimitiveComponent* component) const;
  // Queues a capture with the next frame's rendering.
  void CaptureSceneDeferred() { bCapturePending = true; }
  // Whether the next frame captures, clearing the queued request.
  bool TakeCaptureRequest();

  bool bCaptureEveryFrame = true;
  bool bCaptureOnMovement = true;
  bool bAlwaysPersistRenderingState = false;
  SceneCaptureSource CaptureSource = SCS_SceneColorHDR;
  // Kept with the settings; this renderer has no eye adaptation to switch off.
  bool bShowEyeAdaptation = true;
  // Grass and other foliage farther than this is left out of the picture (0: as in the frame).
  float MaxFoliageDistance = 0;
  std::vector<WeakObjectPtr<PrimitiveComponent>> HiddenComponents;

 private:
  bool bCapturePending = false;
};
