// The button: press on the way down, click on the way up over the button.
#include "UI/SButton.h"

#include "UI/CoreStyle.h"
#include "UI/STextBlock.h"

// Keeps one pressed flag that links the mouse handlers to the look. A left press sets it, and a
// left release clears it and runs the click handler if the pointer is still inside the cached
// rectangle. Painting takes its fill from the same flag, and arranging uses it to shift the
// content.
SButton& SButton::Text(const std::string& caption) {
  auto text = SNew<STextBlock>();
  text->Text(caption).Font(CoreStyle::GetDefaultFont("Regular", 16));
  Child = text;
  return *this;
}

Reply SButton::Click() { return ClickHandler ? ClickHandler() : Reply::Unhandled(); }

LinearColor SButton::GetFillColor() const {
  // Pressed is tested first because a pressed button is usually hovered as well.
  if (bPressed) return LinearColor(0.07f, 0.075f, 0.09f, 1);
  if (IsHovered()) return LinearColor(0.27f, 0.29f, 0.34f, 1);
  return LinearColor(0.15f, 0.16f, 0.19f, 1);
}

void SButton::GetChildren(std::vector<SWidget*>& out) const {
  if (Child) out.push_back(Child.get());
}

Reply SButton::OnMouseButtonDown(float, float, const std::string& button) {
  if (button != "LeftMouseButton") return Reply::Unhandled();
  bPressed = true;
  return Reply::Handled();
}

Reply SButton::OnMouseButtonUp(float x, float y, const std::string& button) {
  // A release without an earlier press on this button is not a click.
  if (button != "LeftMouseButton" || !bPressed) return Reply::Unhandled();
  // Cleared before the handler runs, so the handler sees the button as released.
  bPressed = false;
  // Releasing outside cancels the click, yet the event still counts as handled. The handler's own
  // reply is not used here.
  if (GetCachedGeometry().Contains(x, y)) Click();
  return Reply::Handled();
}

Vector2D SButton::ComputeDesiredSize() const {
  const Vector2D d = Child ? Child->GetDesiredSize() : Vector2D();
  return Vector2D(d.X + Pad.Horizontal(), d.Y + Pad.Vertical());
}

void SButton::ArrangeChildren(const Geometry& where) {
  if (!Child) return;
  // Pressed content sinks by a pixel.
  Geometry g = AlignChild(where, Child->GetDesiredSize(), Pad, HAlign::Fill, VAlign::Center);
  if (bPressed) g.Y += 1;
  Child->Arrange(g);
}

void SButton::OnPaint(Canvas& canvas) const {
  CoreStyle::GetBrush("Border")->Draw(canvas, GetCachedGeometry(), GetFillColor());
}
