// How lights, decals, cloud layers and scene captures reach the render scene:
// each is known to its world's render scene while it is registered, which
// reads it once a frame.
#include "Framework/DecalComponent.h"
#include "Framework/LightComponent.h"
#include "Framework/SceneCaptureComponent2D.h"
#include "Framework/VolumetricCloudComponent.h"
#include "Framework/World.h"
#include "Framework/WorldRenderScene.h"

namespace {

void Register(SceneComponent* component) {
  if (World* world = component->GetWorld()) world->GetSubsystem<WorldRenderScene>()->AddComponent(component);
}

void Unregister(const SceneComponent* component) {
  World* world = component->GetWorld();
  if (world == nullptr) return;
  if (WorldRenderScene* scene = world->FindSubsystem<WorldRenderScene>()) scene->RemoveComponent(component);
}

}  // namespace

void LightComponent::OnRegister() {
  SceneComponent::OnRegister();
  Register(this);
}

void LightComponent::OnUnregister() {
  Unregister(this);
  SceneComponent::OnUnregister();
}

void DecalComponent::OnRegister() {
  SceneComponent::OnRegister();
  Register(this);
}

void DecalComponent::OnUnregister() {
  Unregister(this);
  SceneComponent::OnUnregister();
}

void VolumetricCloudComponent::OnRegister() {
  SceneComponent::OnRegister();
  Register(this);
}

void VolumetricCloudComponent::OnUnregister() {
  Unregister(this);
  SceneComponent::OnUnregister();
}

void SceneCaptureComponent2D::OnRegister() {
  SceneCaptureComponent::OnRegister();
  Register(this);
}

void SceneCaptureComponent2D::OnUnregister() {
  Unregister(this);
  SceneCaptureComponent::OnUnregister();
}
