// The toolkit's core style: named brushes ("WhiteBrush", "Border"), the
// default font by typeface and size, and the default colours and looks.
#pragma once

#include <string>

#include "Core/Math/Color.h"
#include "UI/WidgetTypes.h"

class Canvas;

// How a rectangle is filled: a plain tinted fill, or a fill with a darker edge.
struct SlateBrush {
  enum class Kind { None, Solid, Box };
  Kind BrushKind = Kind::None;
  std::string Name;
  // Draws the brush over the rectangle, tinted by color.
  void Draw(Canvas& canvas, const Geometry& where, const LinearColor& color) const;
};

class CoreStyle {
 public:
  // The brush of that name; an unknown name gives a brush that draws nothing.
  static const SlateBrush* GetBrush(const std::string& name);
  static SlateFontInfo GetDefaultFont(const std::string& typeface, int size);
  static LinearColor DefaultTextColor() { return LinearColor(0.9f, 0.9f, 0.9f, 1); }
};
