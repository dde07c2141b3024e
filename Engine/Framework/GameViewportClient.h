// The game's window onto the world: it opens the window (or offscreen
// surface) with its GL renderer for the engine, carries input from the window
// to the console, the widgets and player 0, and presents each drawn frame.
// The frame itself is drawn by the engine (Engine::RenderFrame).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Math/Vector.h"

class Canvas;
class Engine;
class GLRenderer;
class PlatformWindow;
class SWidget;
class WidgetLayer;
struct PlatformEvent;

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
  void GetSizeXY(Vector2D& out) const;
  // The frame the engine drew, to the window.
  void Present();

  GLRenderer& GetRenderer() { return *Renderer; }

  // Interface widgets over the game, in z-order, each given the whole viewport.
  // They live on the running engine, so they work headless too.
  static void AddViewportWidgetContent(std::shared_ptr<SWidget> widget, int32_t zOrder = 0);
  static void RemoveViewportWidgetContent(const std::shared_ptr<SWidget>& widget);
  static WidgetLayer* GetWidgetLayer(Engine& engine);
  // One input event: the console first, then the widgets as player 0's input
  // mode lets them have it, then player 0's input for what is left.
  static void ProcessInputEvent(Engine& engine, const PlatformEvent& event);
  // Paints the widgets, the console and the frame-rate readout over the HUD.
  static void DrawInterface(Engine& engine, Canvas& canvas);

 private:
  GameViewportClient() = default;

  Engine* EnginePtr = nullptr;
  std::unique_ptr<PlatformWindow> Window;
  // Owned by the engine while this window lives.
  GLRenderer* Renderer = nullptr;
};

// Writes the next rendered frame (interface included when bShowUI) as a PNG at path;
// with bAddFilenameSuffix a number is added to the name so earlier shots are kept.
void RequestScreenshot(const std::string& path, bool bShowUI, bool bAddFilenameSuffix);
