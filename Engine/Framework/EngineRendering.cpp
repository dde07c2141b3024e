// The engine's frame on screen: the player's view settings into the world's
// render scene, its captures and the player's view, the HUD and interface
// over it, the screenshots asked for, then presentation.
#include <algorithm>

#include "Framework/Engine.h"
#include "Framework/FrameRateReadout.h"
#include "Framework/GameUserSettings.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"
#include "Framework/WorldRenderScene.h"
#include "Render/Renderer.h"

namespace {

// Player 0's camera as the scene's view; false without one.
bool ViewOfPlayer(World& world, SceneView& view) {
  PlayerController* pc = world.GetFirstPlayerController();
  if (pc == nullptr || pc->GetPlayerCameraManager() == nullptr) return false;
  const MinimalViewInfo& info = pc->GetPlayerCameraManager()->GetCameraCacheView();
  view.Location = info.Location;
  view.Rotation = info.Rotation;
  view.FOV = info.FOV > 1 ? info.FOV : 90.0f;
  view.Time = world.GetTimeSeconds();
  return true;
}

}  // namespace

void Engine::SetRenderer(std::unique_ptr<Renderer> renderer) { RendererPtr = std::move(renderer); }

void Engine::SetFrameSize(int width, int height) {
  FrameWidth = std::max(width, 1);
  FrameHeight = std::max(height, 1);
}

void Engine::RenderFrame() {
  Renderer& renderer = *RendererPtr;
  GetSubsystem<FrameRateReadout>()->FrameStarted();
  renderer.BeginFrame(FrameWidth, FrameHeight);
  if (CurrentWorld) {
    WorldRenderScene* scene = CurrentWorld->GetSubsystem<WorldRenderScene>();
    RenderViewSettings settings;
    if (UserSettings) settings.Quality = UserSettings->GetQualityLevels();
    scene->SyncForFrame(settings);
    scene->GetScene().RenderCaptures();
    SceneView view;
    if (ViewOfPlayer(*CurrentWorld, view)) {
      scene->GetScene().RenderView(view, static_cast<double>(FrameWidth) / FrameHeight);
    }
  }
  if (Screenshots.WantsSceneOnly()) Screenshots.WriteAll(renderer);
  DrawOverlay(renderer.GetCanvas());
  renderer.FlushCanvas();
  Screenshots.WriteAll(renderer);
  renderer.EndFrame();
  if (OnPresent) OnPresent();
}
