// The engine: loads levels into a fresh world, runs each frame (tick,
// camera, draw) and carries out level travel and quitting at frame ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/Misc/Subsystem.h"
#include "Render/ScreenshotQueue.h"

class Canvas;
class GameUserSettings;
class Renderer;
class World;

struct EngineConfig {
  std::string RootDir;   // holds Content/ and Config/
  std::string SavedDir;  // empty: the default Saved folder
  bool bOffscreen = false;
  bool bNoSound = false;
  // No window and no GL at all: the null renderer (tests).
  bool bHeadless = false;
  int ResX = 1280;
  int ResY = 720;
  float FixedFPS = 0;  // > 0: every frame advances the game by 1/FixedFPS
  bool bWithGameUserSettings = true;
};

struct ProjectSettings {
  std::string GameModeClass = "/Script/Engine.GameModeBase";
  std::string StartLevel;
  std::string VersionUrl;
  std::string DefaultPage;
  void Load();  // from Config/DefaultGame.ini
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Get();

  const EngineConfig& GetConfig() const { return Config; }
  const ProjectSettings& GetProjectSettings() const { return Project; }
  ProjectSettings& GetMutableProjectSettings() { return Project; }
  GameUserSettings* GetGameUserSettings() const { return UserSettings.get(); }

  // Replaces the current world with the level at levelPath ("/Game/Hill/Hill").
  // options are the level's options ("?Door"). False when the level file is
  // missing or unreadable: then the world is empty.
  bool LoadMap(const std::string& levelPath, const std::string& options = "");
  // The same, with the level's JSON given as text (test fixtures).
  bool LoadMapFromText(const std::string& levelPath, const std::string& levelJson, const std::string& options = "");
  World* GetWorld() const { return CurrentWorld.get(); }

  // One frame of dt seconds: world tick, camera, draw (RenderFrame), then the
  // frame's end: input edges forgotten, pending travel carried out.
  void Tick(float deltaSeconds);

  // The renderer every frame is drawn with: the null one until a window's renderer is set
  // (before the first level loads, as each world's scene is made by the renderer of its day).
  Renderer& GetRenderer() { return *RendererPtr; }
  void SetRenderer(std::unique_ptr<Renderer> renderer);
  // The frame's size in pixels (the window's, else the configured resolution).
  void SetFrameSize(int width, int height);
  int GetFrameWidth() const { return FrameWidth; }
  int GetFrameHeight() const { return FrameHeight; }
  // Draws the frame: the world's captures and the player's view, the 2D layer, screenshots;
  // then hands it to OnPresent (the window).
  void RenderFrame();
  std::function<void()> OnPresent;
  ScreenshotQueue& GetScreenshots() { return Screenshots; }
  // Draws the frame's 2D layer onto the canvas (HUD then interface).
  void DrawOverlay(Canvas& canvas);
  std::function<void(Canvas&)> OnDrawInterface;

  void SetPendingTravel(const std::string& levelPath, const std::string& options);
  bool HasPendingTravel() const { return !PendingLevel.empty(); }
  void RequestQuit() { bQuitRequested = true; }
  bool IsQuitRequested() const { return bQuitRequested; }

  // Engine-wide servers (renderer, mixer, HTTP ...), made on first use.
  template <class T>
  T* GetSubsystem() {
    return Subsystems.template Get<T>();
  }
  template <class T>
  T* FindSubsystem() const {
    return Subsystems.template Find<T>();
  }

  // Called after a level is loaded and has begun play, and before a world dies (before its
  // widgets and voices are removed).
  std::function<void(World&)> OnWorldBegunPlay;
  std::function<void(World&)> OnWorldTearDown;

  uint64_t GetFrameNumber() const { return FrameNumber; }

 private:
  void TravelIfPending();
  void TearDownWorld();
  bool LoadMapWith(const std::string& levelPath, const std::string& options, const std::string* levelJson);
  void UpdateCameras(float deltaSeconds);

  EngineConfig Config;
  ProjectSettings Project;
  std::unique_ptr<GameUserSettings> UserSettings;
  std::unique_ptr<World> CurrentWorld;
  std::string PendingLevel;
  std::string PendingOptions;
  bool bQuitRequested = false;
  uint64_t FrameNumber = 0;
  SubsystemCollection<Engine> Subsystems;
  std::unique_ptr<Renderer> RendererPtr;
  int FrameWidth = 1280;
  int FrameHeight = 720;
  ScreenshotQueue Screenshots;
};
