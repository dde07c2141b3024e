// The world's render scene: primitives by handle, and once a frame the lights,
// decals, cloud layers and captures registered with it.
#include "Framework/WorldRenderScene.h"

#include <algorithm>

#include "Core/Object/Property.h"
#include "Framework/Actor.h"
#include "Framework/DecalComponent.h"
#include "Framework/DirectionalLightComponent.h"
#include "Framework/Engine.h"
#include "Framework/LocalLightComponent.h"
#include "Framework/PrimitiveComponent.h"
#include "Framework/SceneCaptureComponent2D.h"
#include "Framework/SpotLightComponent.h"
#include "Framework/VolumetricCloudComponent.h"
#include "Framework/World.h"
#include "Render/Material.h"
#include "Render/NullRenderScene.h"
#include "Render/Renderer.h"
#include "Render/StaticMesh.h"
#include "Render/TextureRenderTarget2D.h"

namespace {

// Feeds one RenderScene in two ways. Primitives are pushed in by their callers and known by the
// handle AddPrimitive returned, while lights, decals, cloud layers and captures are held as weak
// pointers and read again in SyncForFrame. That call sets the view settings, replaces the whole
// light list, brings the decal and cloud primitives in line with what Describe reports, and last
// queues the captures that were asked for. A handle of 0 stands for nothing in the scene.
MaterialInterface* DefaultCloudMaterial() {
  return dynamic_cast<MaterialInterface*>(
      LoadObjectForProperty(Material::StaticClass(), "/Engine/EngineMaterials/DefaultCloud"));
}

// Null when the asset cannot be loaded or is not a StaticMesh; Describe then draws no cloud layer.
const StaticMesh* CloudSheet() {
  return dynamic_cast<StaticMesh*>(LoadObjectForProperty(StaticMesh::StaticClass(), "/Engine/BasicShapes/Plane"));
}

// What a decal or a cloud layer draws this frame; false when nothing.
bool Describe(const SceneComponent& component, RenderPrimitive& out) {
  if (!component.IsVisible()) return false;
  out.Owner = &component;
  if (const auto* decal = dynamic_cast<const DecalComponent*>(&component)) {
    if (decal->GetDecalMaterial() == nullptr || decal->GetFadeAlpha() <= 0) return false;
    // The renderer projects through a box of 100 cm; this one is the decal's.
    const Vector size = decal->DecalSize;
    // A box of 100 cm reaches 50 cm from its centre, so dividing by 50 makes DecalSize a half
    // size: 200 gives a scale of 4 and a box from -200 to 200.
    const Transform box(Rotator::ZeroRotator, Vector::ZeroVector, Vector(size.X / 50.0, size.Y / 50.0, size.Z / 50.0));
    out.Kind = RenderPrimitiveKind::Decal;
    FillMatrix(box * decal->GetComponentTransform(), out.Matrix);
    out.Bounds = decal->GetBounds();
    out.Materials = {decal->GetDecalMaterial()};
    out.Fade = decal->GetFadeAlpha();
    out.bCastShadow = false;
    return true;
  }
  if (const auto* cloud = dynamic_cast<const VolumetricCloudComponent*>(&component)) {
    MaterialInterface* material = cloud->GetMaterial() != nullptr ? cloud->GetMaterial() : DefaultCloudMaterial();
    out.Mesh = CloudSheet();
    if (out.Mesh == nullptr || material == nullptr) return false;
    out.Kind = RenderPrimitiveKind::CloudLayer;
    out.CloudHeight = cloud->GetLayerHeight() * 100000.0;
    out.Materials = {material};
    out.bCastShadow = false;
    return true;
  }
  // AddComponent lets other kinds of component into the same list; they end here each frame and so
  // never get a handle.
  return false;
}

// A light that is neither directional nor a spot keeps RenderLight's default type. The radius is
// set for local lights alone, and the cone only for spots among them.
RenderLight LightOf(const LightComponent& light) {
  RenderLight out;
  out.Color = light.GetLightColor();
  out.Intensity = light.GetIntensity();
  out.bCastShadow = light.CastShadows;
  out.Position = light.GetComponentLocation();
  out.Direction = light.GetForwardVector();
  if (dynamic_cast<const DirectionalLightComponent*>(&light) != nullptr) {
    out.LightType = RenderLight::Type::Directional;
    const Actor* owner = light.GetOwner();
    out.bMoon = owner != nullptr && owner->ActorHasTag("Moon");
  } else if (const auto* local = dynamic_cast<const LocalLightComponent*>(&light)) {
    out.Radius = local->AttenuationRadius;
    if (const auto* spot = dynamic_cast<const SpotLightComponent*>(&light)) {
      out.LightType = RenderLight::Type::Spot;
      out.OuterConeDegrees = spot->OuterConeAngle;
    }
  }
  return out;
}

}  // namespace

// Without an engine, or when the renderer makes no scene, a NullRenderScene takes its place. Scene
// is therefore never null, and the other methods use it without a test.
WorldRenderScene::WorldRenderScene(World* world) : OwningWorld(world) {
  Engine* engine = Engine::Get();
  if (engine != nullptr) Scene = engine->GetRenderer().CreateScene();
  if (Scene == nullptr) Scene = std::make_unique<NullRenderScene>();
}

WorldRenderScene::~WorldRenderScene() = default;

uint32_t WorldRenderScene::AddPrimitive(const PrimitiveComponent& primitive) {
  RenderPrimitive p;
  if (!primitive.GetRenderPrimitive(p)) return 0;
  p.Owner = &primitive;
  return Scene->AddPrimitive(std::move(p));
}

void WorldRenderScene::MovePrimitive(uint32_t handle, const PrimitiveComponent& primitive) {
  RenderPrimitive p;
  // A primitive that has nothing to draw any more is taken out of the scene instead of being
  // updated.
  if (!primitive.GetRenderPrimitive(p)) {
    Scene->RemovePrimitive(handle);
    return;
  }
  p.Owner = &primitive;
  Scene->UpdatePrimitive(handle, std::move(p));
}

void WorldRenderScene::AddComponent(SceneComponent* component) {
  if (auto* light = dynamic_cast<LightComponent*>(component)) {
    Lights.emplace_back(light);
  } else if (auto* capture = dynamic_cast<SceneCaptureComponent2D*>(component)) {
    Captures.emplace_back(capture);
  } else if (component != nullptr) {
    // The handle starts at 0, so the primitive is made by the next SyncDecalsAndClouds and not
    // here.
    DecalsAndClouds.push_back({component, 0});
  }
}

// Entries whose component has already died are swept out along with the one asked for.
void WorldRenderScene::RemoveComponent(const SceneComponent* component) {
  std::erase_if(Lights, [&](const auto& l) { return !l.IsValid() || l.Get() == component; });
  std::erase_if(Captures, [&](const auto& c) { return !c.IsValid() || c.Get() == component; });
  std::erase_if(DecalsAndClouds, [&](const Extra& e) {
    const bool gone = !e.Component.IsValid() || e.Component.Get() == component;
    // The handle is known only to this entry, so the primitive must leave the scene before the
    // entry is erased, or nothing could remove it later.
    if (gone && e.Handle != 0) Scene->RemovePrimitive(e.Handle);
    return gone;
  });
}

void WorldRenderScene::SyncForFrame(const RenderViewSettings& settings) {
  Scene->SetViewSettings(settings);
  SyncLights();
  SyncDecalsAndClouds();
  QueueCaptures();
}

void WorldRenderScene::SyncLights() {
  std::vector<RenderLight> lights;
  lights.reserve(Lights.size());
  for (const WeakObjectPtr<LightComponent>& weak : Lights) {
    const LightComponent* light = weak.Get();
    if (light != nullptr && light->IsVisible()) lights.push_back(LightOf(*light));
  }
  Scene->SetLights(std::move(lights));
}

void WorldRenderScene::SyncDecalsAndClouds() {
  for (Extra& e : DecalsAndClouds) {
    const SceneComponent* component = e.Component.Get();
    RenderPrimitive p;
    // A dead, hidden or fully faded component loses its primitive but keeps its entry with handle
    // 0, so a decal that shows again is simply added anew.
    if (component == nullptr || !Describe(*component, p)) {
      if (e.Handle != 0) Scene->RemovePrimitive(e.Handle);
      e.Handle = 0;
    } else if (e.Handle == 0) {
      e.Handle = Scene->AddPrimitive(std::move(p));
    } else {
      Scene->UpdatePrimitive(e.Handle, std::move(p));
    }
  }
}

void WorldRenderScene::QueueCaptures() {
  for (const WeakObjectPtr<SceneCaptureComponent2D>& weak : Captures) {
    SceneCaptureComponent2D* capture = weak.Get();
    // The request is taken before the target is tested, so one made without a target is used up
    // and not kept for a later frame.
    if (capture == nullptr || !capture->TakeCaptureRequest() || capture->TextureTarget == nullptr) continue;
    RenderCapture c;
    c.Target = capture->TextureTarget;
    c.View.Location = capture->GetComponentLocation();
    c.View.Rotation = capture->GetComponentRotation();
    // Keeps the angle within 1 to 170 degrees: 0 becomes 1 and 200 becomes 170.
    c.View.FOV = std::clamp(capture->FOVAngle, 1.0f, 170.0f);
    c.View.Time = OwningWorld != nullptr ? OwningWorld->GetTimeSeconds() : 0.0;
    c.bClipPlane = capture->bEnableClipPlane;
    c.ClipBase = capture->ClipPlaneBase;
    c.ClipNormal = capture->ClipPlaneNormal;
    c.bRestrictToRect = capture->bRestrictToRect;
    c.Rect = capture->CaptureRect;
    c.MaxFoliageDistance = capture->MaxFoliageDistance;
    for (const auto& hidden : capture->HiddenComponents) {
      // These are the same pointers AddPrimitive stores as Owner, so they can be matched with the
      // scene's primitives. Hidden components that have died are skipped.
      if (const PrimitiveComponent* p = hidden.Get()) c.HiddenOwners.push_back(p);
    }
    Scene->QueueCapture(std::move(c));
  }
}
