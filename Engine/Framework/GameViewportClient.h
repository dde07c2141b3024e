// The game's view onto the world: the window (or offscreen surface), the
// frame's scene and 2D layer, the interface widgets over it, input from the
// window to the widgets and player 0, and screenshots of the next frame.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Core/Math/Vector.h"

class Canvas;
class Engine;
class GLRenderer;
class PlatformWindow;
class SceneCaptureComponent;
class SWidget;
class WidgetLayer;
class World;
struct PlatformEvent;
struct MeshDraw;
struct SceneLighting;
struct SceneView;

class GameViewportClient {
 public:
  // Opens the window for the engine's settings and hooks the engine's frame;
  // null and a one-line reason in error when there is no display or no GL 3.3.
  static std::unique_ptr<GameViewportClient> Create(Engine& engine, std::string& error);
  ~GameViewportClient();
  GameViewportClient(const GameViewportClient&) = delete;
  GameViewportClient& operator=(const GameViewportClient&) = delete;

  // The viewport live now, or null (headless).
  static GameViewportClient* Get();

  // Window events to player 0 and the engine (quit, focus).
  void PumpEvents();
  // Draws the frame: scene from player 0's camera, then the HUD and interface.
  void Draw();
  void GetSizeXY(Vector2D& out) const;
  // Writes the next rendered frame as PNG at path.
  void RequestScreenshot(const std::string& path, bool bShowUI, bool bAddFilenameSuffix);

  GLRenderer& GetRenderer() { return *Renderer; }

  // Interface widgets over the game, in z-order, each given the whole viewport.
  // They live on the running engine, so they work headless too.
  static void AddViewportWidgetContent(std::shared_ptr<SWidget> widget, int32_t zOrder = 0);
  static void RemoveViewportWidgetContent(const std::shared_ptr<SWidget>& widget);
  static WidgetLayer* GetWidgetLayer(Engine& engine);
  // One input event: the console first, then the widgets as player 0's input
  // mode lets them have it, then player 0's input for what is left.
  static void ProcessInputEvent(Engine& engine, const PlatformEvent& event);
  // Paints the widgets and the console over the HUD.
  static void DrawInterface(Engine& engine, Canvas& canvas);
  // The scene of a world as the renderer takes it (also used by the benchmark). With a view,
  // instances are culled for it; instanceStore keeps the instance lists the draws point at.
  // For a capture, the primitives it hides are left out.
  static void GatherScene(World& world, std::vector<MeshDraw>& draws, SceneLighting& lighting,
                          std::deque<std::vector<std::array<double, 12>>>& instanceStore,
                          const SceneView* view = nullptr, double aspect = 16.0 / 9.0,
                          const SceneCaptureComponent* capture = nullptr);
  static bool ViewOf(World& world, SceneView& view);

 private:
  GameViewportClient() = default;
  void WriteScreenshots();
  // Every scene capture of the world that captures this frame, into its target.
  void RenderCaptures(World& world);

  Engine* EnginePtr = nullptr;
  std::unique_ptr<PlatformWindow> Window;
  std::unique_ptr<GLRenderer> Renderer;
  struct Shot {
    std::string Path;
    bool bShowUI = true;
  };
  std::vector<Shot> PendingShots;
};

// Writes the next rendered frame (interface included when bShowUI) as a PNG at path;
// with bAddFilenameSuffix a number is added to the name so earlier shots are kept.
void RequestScreenshot(const std::string& path, bool bShowUI, bool bAddFilenameSuffix);
