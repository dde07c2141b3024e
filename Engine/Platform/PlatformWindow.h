// The game window (or the offscreen surface) with its OpenGL 3.3 core
// context, and the input events it collects, already named as the game's keys.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct PlatformEvent {
  enum class Type { KeyDown, KeyUp, MouseMove, Text, Analog, FocusGained, FocusLost, Quit };
  Type EventType = Type::KeyDown;
  std::string Key;       // key name ("W", "SpaceBar", "LeftMouseButton"), axis name, or typed text
  double DX = 0;         // mouse motion, right positive
  double DY = 0;         // mouse motion, up positive
  float Value = 0;       // analog axis value, -1..1
  bool bRepeat = false;  // a key held down repeating (editing and arrow keys only), for the interface
};

struct WindowSettings {
  std::string Title = "The Veldrane";
  int Width = 1280;
  int Height = 720;
  bool bOffscreen = false;
  bool bVSync = true;
};

class PlatformWindow {
 public:
  // Opens the window and its GL context; null and a one-line reason in error when it cannot.
  static std::unique_ptr<PlatformWindow> Create(const WindowSettings& settings, std::string& error);
  ~PlatformWindow();
  PlatformWindow(const PlatformWindow&) = delete;
  PlatformWindow& operator=(const PlatformWindow&) = delete;

  // Moves the events since the last call into out (appending).
  void PollEvents(std::vector<PlatformEvent>& out);
  void SwapBuffers();
  void SetVSync(bool enabled);
  // Hides the cursor and reports relative motion (while playing).
  void SetRelativeMouse(bool relative);
  // The cursor in drawable pixels from the top left (while the cursor is shown); false offscreen.
  bool GetMousePosition(float& x, float& y) const;
  // The system clipboard as UTF-8 (empty when it holds no text).
  static std::string GetClipboardText();
  static void SetClipboardText(const std::string& text);
  // The drawable size in pixels.
  int GetWidth() const;
  int GetHeight() const;
  bool IsOffscreen() const { return bOffscreen; }

  // The SDL key name mapped to the game's key names ("Left Shift" -> "LeftShift"); empty when unmapped.
  static std::string KeyName(int sdlKeycode);

 private:
  PlatformWindow() = default;
  struct Impl;
  std::unique_ptr<Impl> Data;
  bool bOffscreen = false;
  bool bRelative = false;
};
