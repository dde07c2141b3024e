// The engine's one-line console over the game, opened and closed with the
// backquote key in any state, also while paused: a console variable's name
// reads it, its name and a value set it, and the names matching what is typed
// are listed. It takes the keyboard while open and leaves the game alone.
#pragma once

#include <string>
#include <vector>

#include "Core/Misc/Subsystem.h"

class Canvas;
class Engine;

class Console : public Subsystem {
 public:
  explicit Console(Engine* /*owner*/ = nullptr) {}

  bool IsOpen() const { return bOpen; }
  void SetOpen(bool open);
  // True when the console used the key (the toggle, or any key while open).
  bool KeyDown(const std::string& key);
  // True when the console took the text (while open).
  bool TextTyped(const std::string& text);
  // Runs the line as typed and keeps the answer.
  void Execute();

  const std::string& GetLine() const { return Line; }
  const std::vector<std::string>& GetOutput() const { return Output; }
  // Registered names that start with the first word typed.
  std::vector<std::string> Matches() const;
  void Draw(Canvas& canvas) const;

 private:
  bool bOpen = false;
  std::string Line;
  std::vector<std::string> Output;
};
