// Level loading, the frame, travel and quitting.
#include "Framework/Engine.h"

#include "Core/Config/ConfigCacheIni.h"
#include "Core/IO/FileHelper.h"
#include "Core/IO/Paths.h"
#include "Core/Misc/Log.h"
#include "Core/Object/Class.h"
#include "Framework/EngineClasses.h"
#include "Framework/GameModeBase.h"
#include "Framework/GameUserSettings.h"
#include "Framework/GameViewportClient.h"
#include "Framework/HUD.h"
#include "Framework/LevelLoader.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/SoundEngine.h"
#include "Framework/World.h"
#include "Net/HttpModule.h"
#include "Render/NullRenderer.h"
#include "Render/Renderer.h"
#include "UI/WidgetLayer.h"

namespace {
// Owns the current world and drives it frame by frame. Tick delivers finished HTTP requests,
// advances the world and its audio, renders, clears per-frame state and travels last. Both public
// load calls end in LoadMapWith, which destroys the old world before building the next, and travel
// requests wait in PendingLevel until the end of the frame. The global pointer behind Engine::Get
// is set by the constructor.
Engine* GEngine = nullptr;
}

void ProjectSettings::Load() {
  const std::string ini = Paths::ProjectConfigDir() + "DefaultGame.ini";
  const char* section = "/Script/EngineSettings.GameMapsSettings";
  GConfig->GetString(section, "GlobalDefaultGameMode", GameModeClass, ini);
  GConfig->GetString(section, "GameDefaultMap", StartLevel, ini);
  GConfig->GetString("Corvellin", "VersionUrl", VersionUrl, ini);
  GConfig->GetString("Corvellin", "DefaultPage", DefaultPage, ini);
}

Engine::Engine(EngineConfig config)
    : Config(std::move(config)), Subsystems(this), RendererPtr(std::make_unique<NullRenderer>()) {
  // Set first in the body, so code called by the later steps can already reach the engine through
  // Get; the member initializers ran before this.
  GEngine = this;
  SetFrameSize(Config.ResX, Config.ResY);
  OnDrawInterface = [this](Canvas& canvas) { GameViewportClient::DrawInterface(*this, canvas); };
  RegisterEngineClasses();
  // Both directories must be set before the temp file cleanup and the project settings, which
  // build their paths from them.
  if (!Config.RootDir.empty()) Paths::SetRootDir(Config.RootDir);
  if (!Config.SavedDir.empty()) Paths::SetSavedDir(Config.SavedDir);
  FileHelper::RemoveStaleTempFiles(Paths::ProjectSavedDir());
  // Must precede Project.Load, which reads through GConfig.
  GConfig = &ConfigCache();
  Project.Load();
  if (Config.bWithGameUserSettings) {
    UserSettings = std::make_unique<GameUserSettings>();
    UserSettings->LoadSettings();
  }
}

Engine::~Engine() {
  // The world goes first, because its teardown still looks up the widget layer among the
  // subsystems. GEngine is cleared last, and only if no later engine has taken its place.
  TearDownWorld();
  Subsystems.Clear();
  RendererPtr.reset();
  if (GEngine == this) GEngine = nullptr;
}

Engine* Engine::Get() { return GEngine; }

bool Engine::LoadMap(const std::string& levelPath, const std::string& options) {
  return LoadMapWith(levelPath, options, nullptr);
}

bool Engine::LoadMapFromText(const std::string& levelPath, const std::string& levelJson, const std::string& options) {
  return LoadMapWith(levelPath, options, &levelJson);
}

// A null levelJson means the level is read from its file. A failed load still leaves a new world
// with a game mode started in it; the result reports only whether the level loaded.
bool Engine::LoadMapWith(const std::string& levelPath, const std::string& options, const std::string* levelJson) {
  // The old world dies here while levelPath and options are still references, so callers must not
  // pass strings that it owns.
  TearDownWorld();
  CurrentWorld = std::make_unique<World>();
  World& world = *CurrentWorld;
  world.SetMapName(levelPath);
  // Captures this, so the world must not outlive the engine; the destructor tears it down first.
  world.OnAfterPostPhysics = [this](float dt) { UpdateCameras(dt); };
  const bool loaded = levelJson != nullptr ? LevelLoader::LoadLevelText(world, *levelJson, levelPath)
                                           : LevelLoader::LoadLevelFile(world, LevelLoader::LevelPathToFile(levelPath));

  Class* modeClass = ClassRegistry::Get().Find(Project.GameModeClass);
  // The class name comes from configuration, so an unknown name or a class that is no game mode
  // falls back to the base one.
  if (modeClass == nullptr || !modeClass->IsChildOf(GameModeBase::StaticClass())) {
    Log::Warning("unknown game mode '%s'; using the base game mode", Project.GameModeClass.c_str());
    modeClass = GameModeBase::StaticClass();
  }
  ActorSpawnParameters params;
  params.Name = "GameMode";
  // Begin play is put off at spawn so that InitGame and Login run ahead of StartPlay.
  params.bDeferBeginPlay = true;
  params.SpawnCollisionHandlingOverride = SpawnActorCollisionHandlingMethod::AlwaysSpawn;
  auto* mode = world.SpawnActor<GameModeBase>(modeClass, Transform::Identity, params);
  if (mode != nullptr) {
    world.SetGameMode(mode);
    mode->InitGame(world.GetMapName(), options);
    mode->Login();
    mode->StartPlay();
  } else {
    world.BeginPlay();
  }
  if (OnWorldBegunPlay) OnWorldBegunPlay(world);
  return loaded;
}

// The world's widgets go with it (their callbacks may reach its actors), and the keyboard
// focus with them; the world itself stops its voices.
void Engine::TearDownWorld() {
  if (!CurrentWorld) return;
  // Called while the world is still whole, so the callback can still use its contents.
  if (OnWorldTearDown) OnWorldTearDown(*CurrentWorld);
  if (WidgetLayer* layer = FindSubsystem<WidgetLayer>()) layer->RemoveAll();
  CurrentWorld.reset();
}

void Engine::UpdateCameras(float deltaSeconds) {
  if (!CurrentWorld) return;
  for (PlayerController* pc : CurrentWorld->GetPlayerControllers()) {
    if (IsValid(pc) && pc->GetPlayerCameraManager() != nullptr)
      pc->GetPlayerCameraManager()->UpdateCamera(deltaSeconds);
  }
}

void Engine::Tick(float deltaSeconds) {
  ++FrameNumber;
  // Finished requests hand their completions to the game thread here.
  HttpModule::Get().Tick();
  if (CurrentWorld) {
    CurrentWorld->Tick(deltaSeconds);
    GetSubsystem<SoundEngine>()->AudioFrame(*CurrentWorld, deltaSeconds);
  }
  RenderFrame();
  if (CurrentWorld) {
    for (PlayerController* pc : CurrentWorld->GetPlayerControllers()) {
      if (!IsValid(pc)) continue;
      // Input and the camera cut flag are reset only after rendering, so the world's tick and the
      // drawing of this frame both see them.
      pc->GetPlayerInput().EndFrame();
      if (pc->GetPlayerCameraManager() != nullptr) pc->GetPlayerCameraManager()->bGameCameraCutThisFrame = false;
    }
  }
  // Comes last because travelling destroys the world that the steps above use.
  TravelIfPending();
}

void Engine::DrawOverlay(Canvas& canvas) {
  if (CurrentWorld) {
    for (PlayerController* pc : CurrentWorld->GetPlayerControllers()) {
      if (IsValid(pc) && IsValid(pc->GetHUD())) pc->GetHUD()->PostRender(&canvas);
    }
  }
  // Drawn after the HUDs, so the interface lies on top of them.
  if (OnDrawInterface) OnDrawInterface(canvas);
}

// Only records the request, so it can be called from within the world's tick. An empty levelPath
// cancels a pending request.
void Engine::SetPendingTravel(const std::string& levelPath, const std::string& options) {
  // The last request of a frame wins, as each replaces the world anyway.
  PendingLevel = levelPath;
  PendingOptions = options;
}

void Engine::TravelIfPending() {
  if (PendingLevel.empty()) return;
  // Copied and cleared before loading: LoadMap takes references, and code started by the new world
  // may request travel again. That request then survives until the end of the next frame.
  const std::string level = PendingLevel;
  const std::string options = PendingOptions;
  PendingLevel.clear();
  PendingOptions.clear();
  LoadMap(level, options);
}
