// Hidden primitives and capture requests of scene captures.
#include "Framework/SceneCaptureComponent.h"

#include <algorithm>

#include "Framework/PrimitiveComponent.h"

// Keeps the list of primitives a capture leaves out and decides whether a capture is due.
// HideComponent and IsHidden work on the same weak list, while TakeCaptureRequest uses up the flag
// that CaptureSceneDeferred sets.
Class* SceneCaptureComponent::StaticClass() {
  static Class* C =
      ClassBuilder<SceneCaptureComponent, SceneComponent>("/Script/Engine", "SceneCaptureComponent", "Engine")
          .Prop("bCaptureEveryFrame", &SceneCaptureComponent::bCaptureEveryFrame, CPF_Edit)
          .Prop("bCaptureOnMovement", &SceneCaptureComponent::bCaptureOnMovement, CPF_Edit)
          .Build();
  return C;
}

SceneCaptureComponent::SceneCaptureComponent() = default;
SceneCaptureComponent::~SceneCaptureComponent() = default;

void SceneCaptureComponent::HideComponent(PrimitiveComponent* component) {
  if (component == nullptr || IsHidden(component)) return;
  HiddenComponents.emplace_back(component);
}

// Null is turned away first, so it cannot match a weak entry whose component is gone.
bool SceneCaptureComponent::IsHidden(const PrimitiveComponent* component) const {
  return component != nullptr && std::any_of(HiddenComponents.begin(), HiddenComponents.end(),
                                             [&](const auto& weak) { return weak.Get() == component; });
}

bool SceneCaptureComponent::TakeCaptureRequest() {
  const bool wanted = bCapturePending || bCaptureEveryFrame;
  // Requests made since the last call merge into one capture, and a second call sees only
  // bCaptureEveryFrame.
  bCapturePending = false;
  return wanted;
}
