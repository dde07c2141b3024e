// The widget base: measure, arrange, paint and default input handlers.
#include "UI/SWidget.h"

#include <algorithm>

// Runs layout and painting over a widget tree, with defaults for input. The prepass goes bottom
// up, because a parent's desired size may depend on the cached sizes of its children. Arranging
// then goes top down through ArrangeChildren, and painting reads the rectangles it stored. Each
// default input handler reports the event as unhandled, which lets the caller offer it to another
// widget.
void SWidget::SlatePrepass() {
  std::vector<SWidget*> children;
  GetChildren(children);
  for (SWidget* c : children) c->SlatePrepass();
  DesiredSize = ComputeDesiredSize();
}

void SWidget::Arrange(const Geometry& where) {
  CachedGeometry = where;
  ArrangeChildren(where);
}

void SWidget::Paint(Canvas& canvas) const {
  OnPaint(canvas);
  std::vector<SWidget*> children;
  GetChildren(children);
  for (const SWidget* c : children) c->Paint(canvas);
}

Reply SWidget::OnMouseButtonDown(float, float, const std::string&) { return Reply::Unhandled(); }
Reply SWidget::OnMouseButtonUp(float, float, const std::string&) { return Reply::Unhandled(); }
Reply SWidget::OnKeyDown(const std::string&, const KeyModifiers&) { return Reply::Unhandled(); }
Reply SWidget::OnKeyChar(const std::string&) { return Reply::Unhandled(); }

Geometry SWidget::AlignChild(const Geometry& slot, const Vector2D& desired, const Margin& padding, HAlign h, VAlign v) {
  const float innerX = slot.X + padding.Left;
  const float innerY = slot.Y + padding.Top;
  // Padding wider than the slot leaves a size of zero, never a negative one.
  const float innerW = std::max(0.0f, slot.Width - padding.Horizontal());
  const float innerH = std::max(0.0f, slot.Height - padding.Vertical());
  Geometry g{innerX, innerY, innerW, innerH};
  // A child is never given more than the padded space. With a slot 100 wide, padding of 10 on each
  // side and a desired width of 30, the inner width is 80, and centring puts the child at 10 + (80
  // - 30) / 2 = 35 from the slot's left.
  const float w = std::min(innerW, static_cast<float>(desired.X));
  const float hgt = std::min(innerH, static_cast<float>(desired.Y));
  switch (h) {
    case HAlign::Fill:
      break;
    case HAlign::Left:
      g.Width = w;
      break;
    case HAlign::Center:
      g.Width = w;
      g.X = innerX + (innerW - w) * 0.5f;
      break;
    case HAlign::Right:
      g.Width = w;
      g.X = innerX + innerW - w;
      break;
  }
  switch (v) {
    case VAlign::Fill:
      break;
    case VAlign::Top:
      g.Height = hgt;
      break;
    case VAlign::Center:
      g.Height = hgt;
      g.Y = innerY + (innerH - hgt) * 0.5f;
      break;
    case VAlign::Bottom:
      g.Height = hgt;
      g.Y = innerY + innerH - hgt;
      break;
  }
  return g;
}
