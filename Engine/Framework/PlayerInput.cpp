// Edge tracking of keys between frames.
#include "Framework/PlayerInput.h"

// Turns key events into held keys and per-frame edges. A repeated down event for a held key gives
// no new press, and EndFrame must run after the game has read the edges.
void PlayerInput::KeyDown(const std::string& key) {
  if (Down.insert(key).second) Pressed.insert(key);
}

void PlayerInput::KeyUp(const std::string& key) {
  // A key tapped within one frame ends up in both Pressed and Released.
  if (Down.erase(key) != 0) Released.insert(key);
}

void PlayerInput::EndFrame() {
  Pressed.clear();
  Released.clear();
  MouseDeltaX = 0;
  MouseDeltaY = 0;
  TextTyped.clear();
}

void PlayerInput::ReleaseAll() {
  // Held keys are recorded as released before the set is cleared, so the game still sees them go
  // up.
  for (const auto& k : Down) Released.insert(k);
  Down.clear();
  Analog.clear();
}
