// The viewport: scene gathering, the frame, window input and screenshots.
#include "Framework/GameViewportClient.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "Core/Misc/Log.h"
#include "Core/Object/Property.h"
#include "Framework/Actor.h"
#include "Framework/Console.h"
#include "Framework/DecalComponent.h"
#include "Framework/DirectionalLightComponent.h"
#include "Framework/Engine.h"
#include "Framework/GameUserSettings.h"
#include "Framework/InstancedStaticMeshComponent.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/PointLightComponent.h"
#include "Framework/SceneCaptureComponent2D.h"
#include "Framework/SpotLightComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/TextRenderComponent.h"
#include "Framework/VolumetricCloudComponent.h"
#include "Framework/World.h"
#include "Platform/PlatformApplication.h"
#include "Platform/PlatformWindow.h"
#include "Render/GLRenderer.h"
#include "Render/ImageFile.h"
#include "Render/Material.h"
#include "Render/StaticMesh.h"
#include "Render/TextureRenderTarget2D.h"
#include "Render/ViewFrustum.h"
#include "UI/Clipboard.h"
#include "UI/WidgetLayer.h"

namespace {

GameViewportClient* GViewport = nullptr;

void FillMatrix(const Transform& t, double out[12]) {
  const Vector x = t.TransformVector(Vector(1, 0, 0));
  const Vector y = t.TransformVector(Vector(0, 1, 0));
  const Vector z = t.TransformVector(Vector(0, 0, 1));
  const Vector p = t.GetLocation();
  const double m[12] = {x.X, y.X, z.X, p.X, x.Y, y.Y, z.Y, p.Y, x.Z, y.Z, z.Z, p.Z};
  std::copy(m, m + 12, out);
}

LinearColor Mix(const LinearColor& a, const LinearColor& b, float t) { return a + (b - a) * t; }

float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

MaterialInterface* DefaultCloudMaterial() {
  return dynamic_cast<MaterialInterface*>(
      LoadObjectForProperty(Material::StaticClass(), "/Engine/EngineMaterials/DefaultCloud"));
}

// The cloud layer a volumetric cloud component stands for: a sheet at the layer's height
// under or over the camera, reaching to the far clip, drawn with the component's material
// (or the engine's default cloud).
void AddCloudLayer(const VolumetricCloudComponent& cloud, const SceneView& view, std::vector<MeshDraw>& draws) {
  auto* sheet =
      dynamic_cast<StaticMesh*>(LoadObjectForProperty(StaticMesh::StaticClass(), "/Engine/BasicShapes/Plane"));
  MaterialInterface* material = cloud.GetMaterial();
  if (material == nullptr) material = DefaultCloudMaterial();
  if (sheet == nullptr || material == nullptr) return;
  const double z = cloud.GetLayerHeight() * 100000.0;
  const double half = view.FarClip;
  const Transform place(Rotator::ZeroRotator, Vector(view.Location.X, view.Location.Y, z),
                        Vector(half / 50.0, half / 50.0, 1));
  MeshDraw d;
  d.Mesh = sheet;
  FillMatrix(place, d.Matrix);
  d.Bounds = Box(Vector(view.Location.X - half, view.Location.Y - half, z - 1),
                 Vector(view.Location.X + half, view.Location.Y + half, z + 1));
  d.Materials = {material};
  draws.push_back(std::move(d));
}

}  // namespace

std::unique_ptr<GameViewportClient> GameViewportClient::Create(Engine& engine, std::string& error) {
  WindowSettings ws;
  ws.Width = engine.GetConfig().ResX;
  ws.Height = engine.GetConfig().ResY;
  ws.bOffscreen = engine.GetConfig().bOffscreen;
  if (GameUserSettings* s = engine.GetGameUserSettings()) ws.bVSync = s->IsVSyncEnabled();
  std::unique_ptr<GameViewportClient> v(new GameViewportClient());
  v->Window = PlatformWindow::Create(ws, error);
  if (!v->Window) return nullptr;
  v->Renderer = std::make_unique<GLRenderer>();
  if (!v->Renderer->Initialize(error)) return nullptr;
  v->EnginePtr = &engine;
  GameViewportClient* raw = v.get();
  engine.OnRender = [raw] { raw->Draw(); };
  engine.OnDrawInterface = [&engine](Canvas& canvas) { DrawInterface(engine, canvas); };
  GViewport = raw;
  // The window's clipboard.
  Clipboard::ReadHook = [] { return PlatformWindow::GetClipboardText(); };
  Clipboard::WriteHook = [](const std::string& text) { PlatformWindow::SetClipboardText(text); };
  return v;
}

GameViewportClient::~GameViewportClient() {
  if (GViewport == this) {
    GViewport = nullptr;
    Clipboard::ReadHook = nullptr;
    Clipboard::WriteHook = nullptr;
  }
  if (EnginePtr != nullptr) EnginePtr->OnRender = nullptr;
}

GameViewportClient* GameViewportClient::Get() { return GViewport; }

void GameViewportClient::GetSizeXY(Vector2D& out) const { out = Vector2D(Window->GetWidth(), Window->GetHeight()); }

void GameViewportClient::PumpEvents() {
  std::vector<PlatformEvent> events;
  Window->PollEvents(events);
  World* world = EnginePtr->GetWorld();
  PlayerController* pc = world != nullptr ? world->GetFirstPlayerController() : nullptr;
  const bool cursorFree = pc == nullptr || pc->bShowMouseCursor || pc->GetInputMode() != InputMode::GameOnly;
  float x = 0, y = 0;
  if (cursorFree && Window->GetMousePosition(x, y)) GetWidgetLayer(*EnginePtr)->MouseMove(x, y);
  for (const PlatformEvent& e : events) ProcessInputEvent(*EnginePtr, e);
  const bool playing = pc != nullptr && !pc->bShowMouseCursor && pc->GetInputMode() == InputMode::GameOnly;
  Window->SetRelativeMouse(playing && PlatformApplication::AppHasFocus());
}

WidgetLayer* GameViewportClient::GetWidgetLayer(Engine& engine) { return engine.GetSubsystem<WidgetLayer>(); }

void GameViewportClient::AddViewportWidgetContent(std::shared_ptr<SWidget> widget, int32_t zOrder) {
  Engine* engine = Engine::Get();
  if (engine == nullptr) return;
  if (!engine->OnDrawInterface) {
    engine->OnDrawInterface = [engine](Canvas& canvas) { DrawInterface(*engine, canvas); };
  }
  GetWidgetLayer(*engine)->AddWidget(std::move(widget), zOrder);
}

void GameViewportClient::RemoveViewportWidgetContent(const std::shared_ptr<SWidget>& widget) {
  if (Engine* engine = Engine::Get()) GetWidgetLayer(*engine)->RemoveWidget(widget);
}

void GameViewportClient::DrawInterface(Engine& engine, Canvas& canvas) {
  if (WidgetLayer* layer = engine.FindSubsystem<WidgetLayer>()) layer->Paint(canvas);
  if (Console* console = engine.FindSubsystem<Console>()) console->Draw(canvas);
}

void GameViewportClient::ProcessInputEvent(Engine& engine, const PlatformEvent& e) {
  World* world = engine.GetWorld();
  PlayerController* pc = world != nullptr ? world->GetFirstPlayerController() : nullptr;
  WidgetLayer* layer = GetWidgetLayer(engine);
  Console* console = engine.GetSubsystem<Console>();
  switch (e.EventType) {
    case PlatformEvent::Type::Quit:
      engine.RequestQuit();
      return;
    case PlatformEvent::Type::FocusGained:
      PlatformApplication::SetAppHasFocus(true);
      return;
    case PlatformEvent::Type::FocusLost:
      PlatformApplication::SetAppHasFocus(false);
      if (pc != nullptr) pc->GetPlayerInput().ReleaseAll();
      return;
    default:
      break;
  }
  // The widgets hear player 0's keys and mouse unless the game alone has them.
  const InputMode mode = pc != nullptr ? pc->GetInputMode() : InputMode::UIOnly;
  const bool widgets = mode != InputMode::GameOnly;
  const bool gameToo = mode != InputMode::UIOnly;
  const bool mouseButton = e.Key.size() > 11 && e.Key.ends_with("MouseButton");
  PlayerInput* in = pc != nullptr ? &pc->GetPlayerInput() : nullptr;
  switch (e.EventType) {
    case PlatformEvent::Type::KeyDown: {
      if (!mouseButton && console->KeyDown(e.Key)) return;
      // A held key's repeats are for the interface only, never a new press for the game.
      if (e.bRepeat) {
        if (widgets && !mouseButton) layer->KeyDown(e.Key);
        return;
      }
      bool used = false;
      if (widgets) used = mouseButton ? layer->MouseButtonDown(e.Key) : layer->KeyDown(e.Key);
      if (!used && gameToo && in != nullptr) in->KeyDown(e.Key);
      return;
    }
    case PlatformEvent::Type::KeyUp:
      // Releases reach everyone, so that no key stays held.
      if (mouseButton) {
        layer->MouseButtonUp(e.Key);
      } else {
        layer->KeyUp(e.Key);
      }
      if (in != nullptr) in->KeyUp(e.Key);
      return;
    case PlatformEvent::Type::Text:
      if (console->TextTyped(e.Key)) return;
      if (widgets && layer->TextTyped(e.Key)) return;
      if (gameToo && in != nullptr) in->TextTyped += e.Key;
      return;
    case PlatformEvent::Type::MouseMove:
      if (gameToo && in != nullptr) in->AddMouseDelta(e.DX, e.DY);
      return;
    case PlatformEvent::Type::Analog:
      if (gameToo && in != nullptr) in->SetAnalog(e.Key, e.Value);
      return;
    default:
      return;
  }
}

bool GameViewportClient::ViewOf(World& world, SceneView& view) {
  PlayerController* pc = world.GetFirstPlayerController();
  if (pc == nullptr || pc->GetPlayerCameraManager() == nullptr) return false;
  const MinimalViewInfo& info = pc->GetPlayerCameraManager()->GetCameraCacheView();
  view.Location = info.Location;
  view.Rotation = info.Rotation;
  view.FOV = info.FOV > 1 ? info.FOV : 90.0f;
  view.Time = world.GetTimeSeconds();
  return true;
}

void GameViewportClient::GatherScene(World& world, std::vector<MeshDraw>& draws, SceneLighting& lighting,
                                     std::deque<std::vector<std::array<double, 12>>>& instanceStore,
                                     const SceneView* view, double aspect, const SceneCaptureComponent* capture) {
  bool haveSun = false;
  std::optional<ViewFrustum> frustum;
  if (view != nullptr)
    frustum.emplace(view->Location, view->Rotation, view->FOV, aspect, view->NearClip, view->FarClip);
  for (Actor* actor : world.GetActors()) {
    if (!IsValid(actor) || actor->IsHidden()) continue;
    for (ActorComponent* c : actor->GetComponents()) {
      if (auto* mesh = dynamic_cast<StaticMeshComponent*>(c)) {
        if (!mesh->IsVisible() || mesh->GetStaticMesh() == nullptr) continue;
        if (capture != nullptr && capture->IsHidden(mesh)) continue;
        MeshDraw d;
        d.Mesh = mesh->GetStaticMesh();
        FillMatrix(mesh->GetComponentTransform(), d.Matrix);
        d.Bounds = mesh->GetBounds();
        if (auto* instanced = dynamic_cast<InstancedStaticMeshComponent*>(c)) {
          // Instances are culled here, per view, the whole set at once when its bounds are out
          // of sight; the renderer takes only the ones left.
          if (frustum.has_value() && d.Bounds.IsValid && !frustum->IntersectsBox(d.Bounds)) continue;
          instanceStore.emplace_back();
          instanced->GatherVisibleInstances(view != nullptr ? view->Location : Vector::ZeroVector,
                                            frustum.has_value() ? &*frustum : nullptr, instanceStore.back());
          if (instanceStore.back().empty()) {
            instanceStore.pop_back();
            continue;
          }
          d.Instances = &instanceStore.back();
        }
        for (int32_t i = 0; i < mesh->GetNumMaterials(); ++i) d.Materials.push_back(mesh->GetMaterial(i));
        draws.push_back(std::move(d));
      } else if (auto* text = dynamic_cast<TextRenderComponent*>(c)) {
        if (!text->IsVisible() || (capture != nullptr && capture->IsHidden(text))) continue;
        MeshDraw d;
        d.Mesh = text->GetTextMesh();
        if (d.Mesh == nullptr || d.Mesh->Indices.empty()) continue;
        FillMatrix(text->GetComponentTransform(), d.Matrix);
        d.Bounds = text->GetBounds();
        d.Materials = {text->GetTextMaterial()};
        draws.push_back(std::move(d));
      } else if (auto* decal = dynamic_cast<DecalComponent*>(c)) {
        if (!decal->IsVisible() || decal->GetDecalMaterial() == nullptr || decal->GetFadeAlpha() <= 0) continue;
        // The renderer projects through a box of 100 cm; this one is the decal's.
        const Vector size = decal->DecalSize;
        const Transform box(Rotator::ZeroRotator, Vector::ZeroVector,
                            Vector(size.X / 50.0, size.Y / 50.0, size.Z / 50.0));
        MeshDraw d;
        FillMatrix(box * decal->GetComponentTransform(), d.Matrix);
        d.Bounds = decal->GetBounds();
        d.Materials = {decal->GetDecalMaterial()};
        d.bDecal = true;
        d.Fade = decal->GetFadeAlpha();
        draws.push_back(std::move(d));
      } else if (auto* cloud = dynamic_cast<VolumetricCloudComponent*>(c)) {
        if (!cloud->IsVisible() || view == nullptr) continue;
        AddCloudLayer(*cloud, *view, draws);
      } else if (auto* dir = dynamic_cast<DirectionalLightComponent*>(c)) {
        if (!dir->IsVisible()) continue;
        const LinearColor color = dir->GetLightColor() * std::min(dir->GetIntensity() / 6.0f, 2.0f);
        if (actor->ActorHasTag("Moon")) {
          lighting.MoonDirection = dir->GetForwardVector();
          lighting.MoonColor = color;
        } else if (!haveSun) {
          haveSun = true;
          lighting.SunDirection = dir->GetForwardVector();
          lighting.SunColor = color;
        }
      } else if (auto* local = dynamic_cast<LocalLightComponent*>(c)) {
        if (!local->IsVisible() || local->GetIntensity() <= 0) continue;
        SceneLighting::Local l;
        l.Position = local->GetComponentLocation();
        l.Direction = local->GetForwardVector();
        // Intensities as the levels give them (a lamp is 6 to 10): 8 is a plain lamp at full colour.
        l.Color = local->GetLightColor() * std::min(local->GetIntensity() / 8.0f, 4.0f);
        l.Radius = local->AttenuationRadius;
        if (auto* spot = dynamic_cast<SpotLightComponent*>(c)) {
          l.CosOuter = static_cast<float>(std::cos(spot->OuterConeAngle * 3.14159265 / 180.0));
        }
        lighting.Locals.push_back(l);
      }
    }
  }
  // A level without a sun has no sunlight (an indoor level must not be lit from above).
  if (!haveSun) lighting.SunColor = LinearColor(0, 0, 0, 1);
  // The sky follows the sun's height: night blue, a warm band at dusk, day blue.
  const float sunHeight = haveSun ? static_cast<float>(-lighting.SunDirection.GetSafeNormal().Z) : 0.5f;
  const LinearColor night(0.004f, 0.006f, 0.02f, 1), dusk(0.5f, 0.25f, 0.15f, 1), day(0.3f, 0.5f, 0.85f, 1);
  const float dayness = Smooth(-0.05f, 0.35f, sunHeight);
  LinearColor sky = Mix(night, day, dayness);
  sky = Mix(sky, dusk, (1 - std::abs(Smooth(-0.15f, 0.25f, sunHeight) * 2 - 1)) * 0.5f);
  lighting.SkyColor = sky;
  lighting.FogColor = Mix(sky, LinearColor(0.7f, 0.75f, 0.8f, 1), 0.3f * dayness);
  lighting.Ambient = Mix(LinearColor(0.02f, 0.025f, 0.05f, 1), LinearColor(0.28f, 0.32f, 0.38f, 1), dayness);
}

void GameViewportClient::Draw() {
  const int w = Window->GetWidth(), h = Window->GetHeight();
  Renderer->BeginFrame(w, h);
  World* world = EnginePtr->GetWorld();
  SceneView view;
  if (world != nullptr) RenderCaptures(*world);
  if (world != nullptr && ViewOf(*world, view)) {
    std::vector<MeshDraw> draws;
    SceneLighting lighting;
    std::deque<std::vector<std::array<double, 12>>> store;
    GatherScene(*world, draws, lighting, store, &view, static_cast<double>(w) / std::max(h, 1));
    Renderer->DrawScene(view, lighting, draws);
  }
  bool wantsUI = true;
  for (const Shot& s : PendingShots) wantsUI = wantsUI && s.bShowUI;
  if (!PendingShots.empty() && !wantsUI) WriteScreenshots();
  EnginePtr->DrawOverlay(Renderer->GetCanvas());
  Renderer->FlushCanvas();
  if (!PendingShots.empty()) WriteScreenshots();
  if (!Window->IsOffscreen()) Renderer->PresentToWindow(w, h);
  Window->SwapBuffers();
}

void GameViewportClient::RenderCaptures(World& world) {
  for (Actor* actor : world.GetActors()) {
    if (!IsValid(actor)) continue;
    for (ActorComponent* c : actor->GetComponents()) {
      auto* capture = dynamic_cast<SceneCaptureComponent2D*>(c);
      if (capture == nullptr || !capture->TakeCaptureRequest() || capture->TextureTarget == nullptr) continue;
      TextureRenderTarget2D* target = capture->TextureTarget;
      SceneView view;
      view.Location = capture->GetComponentLocation();
      view.Rotation = capture->GetComponentRotation();
      view.FOV = std::clamp(capture->FOVAngle, 1.0f, 170.0f);
      view.Time = world.GetTimeSeconds();
      SceneCaptureTarget into;
      into.Target = target;
      into.bClipPlane = capture->bEnableClipPlane;
      into.ClipBase = capture->ClipPlaneBase;
      into.ClipNormal = capture->ClipPlaneNormal;
      std::vector<MeshDraw> draws;
      SceneLighting lighting;
      std::deque<std::vector<std::array<double, 12>>> store;
      const double aspect = static_cast<double>(target->SizeX) / std::max(target->SizeY, 1);
      GatherScene(world, draws, lighting, store, &view, aspect, capture);
      Renderer->DrawScene(view, lighting, draws, &into);
    }
  }
}

void GameViewportClient::WriteScreenshots() {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  Renderer->ReadPixels(rgba, w, h);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  for (const Shot& s : PendingShots) {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(s.Path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (!ImageFile::SavePng(s.Path, rgba.data(), w, h)) {
      Log::Error("screenshot '%s' could not be written", s.Path.c_str());
    }
  }
  PendingShots.clear();
}

void GameViewportClient::RequestScreenshot(const std::string& path, bool bShowUI, bool bAddFilenameSuffix) {
  std::string target = path;
  if (bAddFilenameSuffix) {
    const std::filesystem::path p(path);
    const std::string stem = (p.parent_path() / p.stem()).string();
    const std::string ext = p.has_extension() ? p.extension().string() : ".png";
    std::error_code ec;
    for (int n = 0; n < 100000; ++n) {
      char suffix[16];
      std::snprintf(suffix, sizeof(suffix), "_%05d", n);
      target = stem;
      target += suffix;
      target += ext;
      if (!std::filesystem::exists(target, ec)) break;
    }
  }
  PendingShots.push_back({target, bShowUI});
}

void RequestScreenshot(const std::string& path, bool bShowUI, bool bAddFilenameSuffix) {
  if (GameViewportClient* v = GameViewportClient::Get()) {
    v->RequestScreenshot(path, bShowUI, bAddFilenameSuffix);
  } else {
    Log::Warning("screenshot '%s' skipped: nothing renders", path.c_str());
  }
}
