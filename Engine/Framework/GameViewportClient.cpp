// The viewport: the window and its renderer, input, widgets and presentation.
#include "Framework/GameViewportClient.h"

#include "Framework/Console.h"
#include "Framework/Engine.h"
#include "Framework/FrameRateReadout.h"
#include "Framework/GameUserSettings.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"
#include "Platform/PlatformApplication.h"
#include "Platform/PlatformWindow.h"
#include "Render/GLRenderer.h"
#include "Render/NullRenderer.h"
#include "UI/Clipboard.h"
#include "UI/WidgetLayer.h"

namespace {

// Ties a window and its GL renderer to the engine. Create builds both and sets the hooks;
// PumpEvents then turns window events into console, widget and player input, while the engine's
// RenderFrame calls back into DrawInterface and Present. Widget content and input routing need
// only an engine, not a window. This pointer names the viewport created last, and the destructor
// clears it and the clipboard hooks only if it is still that one.
GameViewportClient* GViewport = nullptr;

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
  // The window has to exist first, as GL calls need its context. Both failure returns come before
  // the engine is touched, so it keeps the renderer it had.
  auto renderer = std::make_unique<GLRenderer>();
  if (!renderer->Initialize(error)) return nullptr;
  // A plain pointer for Present; the engine owns the renderer from the next line on.
  v->Renderer = renderer.get();
  engine.SetRenderer(std::move(renderer));
  // Takes the window's real size, which may differ from the configured one.
  engine.SetFrameSize(v->Window->GetWidth(), v->Window->GetHeight());
  v->EnginePtr = &engine;
  GameViewportClient* raw = v.get();
  // Holds a bare pointer to this viewport, so the destructor must clear the hook. The interface
  // hook below refers only to the engine.
  engine.OnPresent = [raw] { raw->Present(); };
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
  // The engine must outlive the viewport, since this writes to it.
  if (EnginePtr != nullptr) {
    EnginePtr->OnPresent = nullptr;
    // The GL renderer goes while its context still exists.
    if (Renderer != nullptr) EnginePtr->SetRenderer(std::make_unique<NullRenderer>());
  }
}

GameViewportClient* GameViewportClient::Get() { return GViewport; }

void GameViewportClient::GetSizeXY(Vector2D& out) const { out = Vector2D(Window->GetWidth(), Window->GetHeight()); }

void GameViewportClient::PumpEvents() {
  std::vector<PlatformEvent> events;
  Window->PollEvents(events);
  // Set after polling, so that a resize counts for the next frame drawn.
  EnginePtr->SetFrameSize(Window->GetWidth(), Window->GetHeight());
  World* world = EnginePtr->GetWorld();
  PlayerController* pc = world != nullptr ? world->GetFirstPlayerController() : nullptr;
  const bool cursorFree = pc == nullptr || pc->bShowMouseCursor || pc->GetInputMode() != InputMode::GameOnly;
  float x = 0, y = 0;
  // The widgets learn the pointer's position before the events are handled, so a click in this
  // batch meets an up-to-date layer.
  if (cursorFree && Window->GetMousePosition(x, y)) GetWidgetLayer(*EnginePtr)->MouseMove(x, y);
  for (const PlatformEvent& e : events) ProcessInputEvent(*EnginePtr, e);
  // Worked out afresh, as the events may have changed the cursor or input mode. Without focus the
  // mouse is let go even during play.
  const bool playing = pc != nullptr && !pc->bShowMouseCursor && pc->GetInputMode() == InputMode::GameOnly;
  Window->SetRelativeMouse(playing && PlatformApplication::AppHasFocus());
}

WidgetLayer* GameViewportClient::GetWidgetLayer(Engine& engine) { return engine.GetSubsystem<WidgetLayer>(); }

void GameViewportClient::AddViewportWidgetContent(std::shared_ptr<SWidget> widget, int32_t zOrder) {
  Engine* engine = Engine::Get();
  if (engine == nullptr) return;
  // Covers an engine without a viewport, where Create never set the hook; one already set is kept.
  if (!engine->OnDrawInterface) {
    engine->OnDrawInterface = [engine](Canvas& canvas) { DrawInterface(*engine, canvas); };
  }
  GetWidgetLayer(*engine)->AddWidget(std::move(widget), zOrder);
}

void GameViewportClient::RemoveViewportWidgetContent(const std::shared_ptr<SWidget>& widget) {
  if (Engine* engine = Engine::Get()) GetWidgetLayer(*engine)->RemoveWidget(widget);
}

void GameViewportClient::DrawInterface(Engine& engine, Canvas& canvas) {
  // Later layers cover earlier ones: widgets, then console, then frame rate. FindSubsystem is used
  // so that drawing does not create any of them.
  if (WidgetLayer* layer = engine.FindSubsystem<WidgetLayer>()) layer->Paint(canvas);
  if (Console* console = engine.FindSubsystem<Console>()) console->Draw(canvas);
  if (FrameRateReadout* fps = engine.FindSubsystem<FrameRateReadout>()) fps->Draw(canvas);
}

void GameViewportClient::ProcessInputEvent(Engine& engine, const PlatformEvent& e) {
  World* world = engine.GetWorld();
  PlayerController* pc = world != nullptr ? world->GetFirstPlayerController() : nullptr;
  WidgetLayer* layer = GetWidgetLayer(engine);
  Console* console = engine.GetSubsystem<Console>();
  // These events are handled whatever the input mode is.
  switch (e.EventType) {
    case PlatformEvent::Type::Quit:
      engine.RequestQuit();
      return;
    case PlatformEvent::Type::FocusGained:
      PlatformApplication::SetAppHasFocus(true);
      return;
    case PlatformEvent::Type::FocusLost:
      PlatformApplication::SetAppHasFocus(false);
      // Releases that happen while another window has the focus may never arrive here, which would
      // leave keys held.
      if (pc != nullptr) pc->GetPlayerInput().ReleaseAll();
      return;
    default:
      break;
  }
  // The widgets hear player 0's keys and mouse unless the game alone has them.
  const InputMode mode = pc != nullptr ? pc->GetInputMode() : InputMode::UIOnly;
  // GameOnly shuts out the widgets and UIOnly the game; any other mode serves both, widgets first.
  // Without a player the mode is UIOnly.
  const bool widgets = mode != InputMode::GameOnly;
  const bool gameToo = mode != InputMode::UIOnly;
  // "MouseButton" has 11 letters, so the size test asks for something before it, as in
  // "LeftMouseButton".
  const bool mouseButton = e.Key.size() > 11 && e.Key.ends_with("MouseButton");
  PlayerInput* in = pc != nullptr ? &pc->GetPlayerInput() : nullptr;
  switch (e.EventType) {
    case PlatformEvent::Type::KeyDown: {
      // The console comes first, and for repeats too; a key it takes goes no further.
      if (!mouseButton && console->KeyDown(e.Key)) return;
      // A held key's repeats are for the interface only, never a new press for the game.
      if (e.bRepeat) {
        if (widgets && !mouseButton) layer->KeyDown(e.Key);
        return;
      }
      bool used = false;
      if (widgets) used = mouseButton ? layer->MouseButtonDown(e.Key) : layer->KeyDown(e.Key);
      // The game hears a press only if no widget used it.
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
      // Typed text gathers here until the player's input is read.
      if (gameToo && in != nullptr) in->TextTyped += e.Key;
      return;
    case PlatformEvent::Type::MouseMove:
      // Only the game takes movement deltas; the widgets get positions from PumpEvents.
      if (gameToo && in != nullptr) in->AddMouseDelta(e.DX, e.DY);
      return;
    case PlatformEvent::Type::Analog:
      if (gameToo && in != nullptr) in->SetAnalog(e.Key, e.Value);
      return;
    default:
      return;
  }
}

void GameViewportClient::Present() {
  // An offscreen window skips the copy but still swaps its buffers.
  if (!Window->IsOffscreen()) Renderer->PresentToWindow(Window->GetWidth(), Window->GetHeight());
  Window->SwapBuffers();
}

// Only queues the request, which RenderFrame carries out; without an engine it is dropped.
void RequestScreenshot(const std::string& path, bool bShowUI, bool bAddFilenameSuffix) {
  if (Engine* engine = Engine::Get()) engine->GetScreenshots().Request(path, bShowUI, bAddFilenameSuffix);
}
