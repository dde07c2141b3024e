// The core style's brushes and defaults.
#include "UI/CoreStyle.h"

#include <map>

#include "Render/Canvas.h"

// Paints a brush as a filled rectangle, with four thin edge strips on top for the boxed kind, and
// looks brushes up by name in a table built on first use. The table and the empty fallback are
// static, so the returned pointers stay valid while the program runs and are never null.
void SlateBrush::Draw(Canvas& canvas, const Geometry& where, const LinearColor& color) const {
  if (BrushKind == Kind::None || color.A <= 0) return;
  canvas.DrawRect(color, where.X, where.Y, where.Width, where.Height);
  // A solid brush is finished after the fill.
  if (BrushKind != Kind::Box) return;
  // The edge: one pixel, a darker shade of the fill.
  const LinearColor edge(color.R * 0.55f, color.G * 0.55f, color.B * 0.55f, color.A);
  canvas.DrawRect(edge, where.X, where.Y, where.Width, 1);
  // The far edges start one pixel inside, so a box at Y 10 with height 20 gets its bottom edge at
  // 29.
  canvas.DrawRect(edge, where.X, where.Y + where.Height - 1, where.Width, 1);
  canvas.DrawRect(edge, where.X, where.Y, 1, where.Height);
  canvas.DrawRect(edge, where.X + where.Width - 1, where.Y, 1, where.Height);
}

const SlateBrush* CoreStyle::GetBrush(const std::string& name) {
  static const std::map<std::string, SlateBrush> brushes = {
      {"WhiteBrush", {SlateBrush::Kind::Solid, "WhiteBrush"}},
      {"Border", {SlateBrush::Kind::Box, "Border"}},
  };
  static const SlateBrush none{SlateBrush::Kind::None, "None"};
  const auto it = brushes.find(name);
  return it != brushes.end() ? &it->second : &none;
}

SlateFontInfo CoreStyle::GetDefaultFont(const std::string& typeface, int size) { return {typeface, size}; }
