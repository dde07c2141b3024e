// The engine classes that level files and the game refer to by name. Each
// getter registers its class on first use; calling them here makes every
// one findable by path before any level loads.
#include "Framework/EngineClasses.h"

#include "Audio/SoundAttenuation.h"
#include "Audio/SoundWave.h"
#include "Framework/Actor.h"
#include "Framework/AmbientSound.h"
#include "Framework/AudioComponent.h"
#include "Framework/CameraComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/Character.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/DecalComponent.h"
#include "Framework/GameModeBase.h"
#include "Framework/HUD.h"
#include "Framework/HierarchicalInstancedStaticMeshComponent.h"
#include "Framework/LightActors.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/PlayerStart.h"
#include "Framework/PointLightComponent.h"
#include "Framework/SceneCaptureComponent2D.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/TextRenderActor.h"
#include "Framework/TextRenderComponent.h"
#include "Framework/World.h"
#include "Render/Material.h"
#include "Render/MaterialInstanceDynamic.h"
#include "Render/RenderAssets.h"
#include "Render/StaticMesh.h"
#include "Render/Texture2D.h"
#include "Render/TextureRenderTarget2D.h"

// Walks a fixed list of class getters once per process, then registers the render assets on every
// call. The two halves differ on purpose: the getters keep their classes in function-local
// statics, so one pass is enough, while the asset registration has to be repeatable. A caller may
// therefore run this again after a registry reset without going through the class list a second
// time.
void RegisterEngineClasses() {
  // The lambda runs while this static is initialised, which C++ does exactly once even if several
  // threads arrive together. Later calls skip the whole loop.
  static const bool Done = [] {
    // The braced list needs one common type, so each entry must be a static function with the same
    // signature. To make another class findable by path, include its header and add its getter
    // here.
    for (auto getter : {
             // framework
             &Actor::StaticClass,
             &World::StaticClass,
             &GameModeBase::StaticClass,
             &PlayerController::StaticClass,
             &PlayerCameraManager::StaticClass,
             &HUD::StaticClass,
             &PlayerStart::StaticClass,
             &Character::StaticClass,
             &StaticMeshActor::StaticClass,
             &TextRenderActor::StaticClass,
             &DirectionalLight::StaticClass,
             &PointLight::StaticClass,
             &SpotLight::StaticClass,
             &AmbientSound::StaticClass,
             // components
             &ActorComponent::StaticClass,
             &SceneComponent::StaticClass,
             &PrimitiveComponent::StaticClass,
             &CapsuleComponent::StaticClass,
             &CameraComponent::StaticClass,
             &CharacterMovementComponent::StaticClass,
             &StaticMeshComponent::StaticClass,
             &SceneCaptureComponent2D::StaticClass,
             &PointLightComponent::StaticClass,
             &AudioComponent::StaticClass,
             &LightComponent::StaticClass,
             &DirectionalLightComponent::StaticClass,
             &SpotLightComponent::StaticClass,
             &InstancedStaticMeshComponent::StaticClass,
             &HierarchicalInstancedStaticMeshComponent::StaticClass,
             &DecalComponent::StaticClass,
             &TextRenderComponent::StaticClass,
             // assets
             &Material::StaticClass,
             &MaterialInstanceDynamic::StaticClass,
             &StaticMesh::StaticClass,
             &Texture2D::StaticClass,
             &TextureRenderTarget2D::StaticClass,
             &SoundWave::StaticClass,
             &SoundAttenuation::StaticClass,
         }) {
      // The returned class is dropped, as the call matters for its side effect:
      // GameModeBase::StaticClass, for one, builds its class on the first call and afterwards
      // returns the same pointer.
      getter();
    }
    // Only gives the static a value to hold; nothing depends on it.
    return true;
  }();
  (void)Done;
  // Asset loaders and built-in shapes (added again after a registry reset).
  RenderAssets::Register();
}
