// The view of a camera component.
#include "Framework/CameraComponent.h"

#include "Framework/Pawn.h"
#include "Framework/PlayerCameraManager.h"

// Fills a view from the component's world location, rotation and field of view, letting the pawn's
// control rotation replace the rotation on request.
Class* CameraComponent::StaticClass() {
  static Class* C = ClassBuilder<CameraComponent, SceneComponent>("/Script/Engine", "CameraComponent", "Engine")
                        .Prop("FieldOfView", &CameraComponent::FieldOfView, CPF_Edit)
                        .Build();
  return C;
}

CameraComponent::CameraComponent() = default;
CameraComponent::~CameraComponent() = default;

void CameraComponent::GetCameraView(MinimalViewInfo& out) const {
  out.Location = GetComponentLocation();
  out.Rotation = GetComponentRotation();
  if (bUsePawnControlRotation) {
    // With no owner, or one that is not a Pawn, the component's own rotation stays.
    if (const auto* pawn = dynamic_cast<const Pawn*>(GetOwner())) out.Rotation = pawn->GetControlRotation();
  }
  out.FOV = FieldOfView;
}
