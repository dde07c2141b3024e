// The player's input as the game reads it each frame: keys held, keys
// pressed or released this frame, the mouse delta and analog axes, by the
// engine's key names ("W", "SpaceBar", "LeftMouseButton", "Gamepad_LeftX" ...).
#pragma once

#include <map>
#include <set>
#include <string>

struct PlayerInput {
  std::set<std::string> Down;
  std::set<std::string> Pressed;   // went down this frame
  std::set<std::string> Released;  // went up this frame
  std::map<std::string, float> Analog;
  double MouseDeltaX = 0;  // right positive
  double MouseDeltaY = 0;  // up positive
  std::string TextTyped;   // characters typed this frame, UTF-8

  void KeyDown(const std::string& key);
  void KeyUp(const std::string& key);
  void SetAnalog(const std::string& axis, float value) { Analog[axis] = value; }
  void AddMouseDelta(double dx, double dy) {
    MouseDeltaX += dx;
    MouseDeltaY += dy;
  }
  // Forgets this frame's edges and motion; held keys and axes stay.
  void EndFrame();
  // Drops everything, as when focus is lost.
  void ReleaseAll();
};
