// A virtual X server (Xvfb) of its own for one test: started on a display
// number it picks itself, read back pixel for pixel, and driven with xdotool
// as a player's keyboard and mouse would drive the game's window.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "ShotImage.h"

class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Starts the server with one screen of that size; false when it does not come up.
  bool Start(int width, int height, const std::filesystem::path& workDir);
  // ":N", for DISPLAY.
  const std::string& Name() const { return DisplayName; }

  // The whole screen as it is now; false when it cannot be read.
  bool Capture(Image& out) const;
  // Captures until test holds for a capture (true) or the time is up (false); the last capture stays in last.
  bool WaitFor(const std::function<bool(const Image&)>& test, double timeoutSeconds, Image& last) const;

  // Runs xdotool with these arguments on this display; true when it succeeded.
  bool Xdotool(const std::vector<std::string>& args) const;
  // Waits for a window of that title to be mapped and gives it the keyboard focus.
  bool FocusWindow(const std::string& title, double timeoutSeconds) const;

 private:
  ChildProcess Server;
  std::string DisplayName;
  std::filesystem::path WorkDir;
  int Width = 0;
  int Height = 0;
};
