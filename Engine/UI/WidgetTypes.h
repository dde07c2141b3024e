// Small value types of the interface toolkit: margins, alignment, the reply of
// an input handler, a widget's arranged rectangle and a font choice.
#pragma once

#include <string>

#include "Core/Math/Vector.h"

// Space around content: left, top, right, bottom.
struct Margin {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr Margin() = default;
  constexpr Margin(float all) : Left(all), Top(all), Right(all), Bottom(all) {}  // NOLINT: a uniform margin
  constexpr Margin(float horizontal, float vertical)
      : Left(horizontal), Top(vertical), Right(horizontal), Bottom(vertical) {}
  constexpr Margin(float left, float top, float right, float bottom)
      : Left(left), Top(top), Right(right), Bottom(bottom) {}
  float Horizontal() const { return Left + Right; }
  float Vertical() const { return Top + Bottom; }
};

enum class HAlign { Fill, Left, Center, Right };
enum class VAlign { Fill, Top, Center, Bottom };

// What an input handler did with an event.
class Reply {
 public:
  static Reply Handled() { return Reply(true); }
  static Reply Unhandled() { return Reply(false); }
  bool IsEventHandled() const { return bHandled; }

 private:
  explicit Reply(bool handled) : bHandled(handled) {}
  bool bHandled = false;
};

// A widget's rectangle on the screen, in pixels, top-left origin.
struct Geometry {
  float X = 0, Y = 0, Width = 0, Height = 0;
  bool Contains(float px, float py) const { return px >= X && py >= Y && px < X + Width && py < Y + Height; }
};

// A font of the toolkit: the default family's typeface ("Regular", "Italic", "Bold") and pixel size.
struct SlateFontInfo {
  std::string Typeface = "Regular";
  int Size = 14;
};

// Modifier keys held while a key went down.
struct KeyModifiers {
  bool bShift = false;
  bool bControl = false;
};
