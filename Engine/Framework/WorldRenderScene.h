// The world's render subsystem: the render scene the engine's renderer made
// for this world, filled by its components. Primitives push themselves when
// they register, move, change or go; the lights, decals, cloud layers and
// scene captures that registered are read into the scene once a frame, as
// they change every frame anyway (the sun's angle, a decal's fade).
#pragma once

#include <memory>
#include <vector>

#include "Core/Misc/Subsystem.h"
#include "Core/Object/WeakObjectPtr.h"
#include "Render/RenderScene.h"

class DecalComponent;
class LightComponent;
class PrimitiveComponent;
class SceneCaptureComponent2D;
class SceneComponent;
class VolumetricCloudComponent;
class World;

class WorldRenderScene : public Subsystem {
 public:
  explicit WorldRenderScene(World* world);
  ~WorldRenderScene() override;

  RenderScene& GetScene() { return *Scene; }

  // Primitives: 0 when the primitive has nothing to draw.
  uint32_t AddPrimitive(const PrimitiveComponent& primitive);
  void MovePrimitive(uint32_t handle, const PrimitiveComponent& primitive);
  void RemovePrimitive(uint32_t handle) { Scene->RemovePrimitive(handle); }

  // Lights, decals, cloud layers and captures while they are registered.
  void AddComponent(SceneComponent* component);
  void RemoveComponent(const SceneComponent* component);

  // Before the frame: the registered components' state into the scene, the captures asked
  // for, and the player's view settings.
  void SyncForFrame(const RenderViewSettings& settings);

 private:
  void SyncLights();
  void SyncDecalsAndClouds();
  void QueueCaptures();

  World* OwningWorld = nullptr;
  std::unique_ptr<RenderScene> Scene;
  std::vector<WeakObjectPtr<LightComponent>> Lights;
  struct Extra {
    WeakObjectPtr<SceneComponent> Component;
    uint32_t Handle = 0;
  };
  std::vector<Extra> DecalsAndClouds;
  std::vector<WeakObjectPtr<SceneCaptureComponent2D>> Captures;
};
