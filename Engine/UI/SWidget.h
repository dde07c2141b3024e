// The base of every interface widget: measuring its desired size, arranging
// its children in a rectangle, painting into the canvas, and mouse, focus,
// key and text input. Widgets are held by shared references.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UI/WidgetTypes.h"

class Canvas;

class SWidget : public std::enable_shared_from_this<SWidget> {
 public:
  SWidget() = default;
  virtual ~SWidget() = default;
  SWidget(const SWidget&) = delete;
  SWidget& operator=(const SWidget&) = delete;

  // Measures the children, then this widget (the desired size is cached).
  void SlatePrepass();
  const Vector2D& GetDesiredSize() const { return DesiredSize; }
  // Takes the rectangle and arranges the children inside it.
  void Arrange(const Geometry& where);
  const Geometry& GetCachedGeometry() const { return CachedGeometry; }
  // Paints this widget, then its children.
  void Paint(Canvas& canvas) const;

  virtual void GetChildren(std::vector<SWidget*>& out) const { (void)out; }

  // Input. Handlers return whether they used the event.
  virtual bool IsHitTestable() const { return false; }
  virtual bool SupportsKeyboardFocus() const { return false; }
  virtual Reply OnMouseButtonDown(float x, float y, const std::string& button);
  virtual Reply OnMouseButtonUp(float x, float y, const std::string& button);
  virtual Reply OnKeyDown(const std::string& key, const KeyModifiers& modifiers);
  virtual Reply OnKeyChar(const std::string& text);
  virtual void OnFocusChanged(bool focused) { bFocused = focused; }
  void SetHovered(bool hovered) { bHovered = hovered; }
  bool IsHovered() const { return bHovered; }
  bool HasKeyboardFocus() const { return bFocused; }

  std::shared_ptr<SWidget> AsShared() { return shared_from_this(); }

  // The rectangle of a child of desired size inside slot, after padding and alignment.
  static Geometry AlignChild(const Geometry& slot, const Vector2D& desired, const Margin& padding, HAlign h, VAlign v);

 protected:
  virtual Vector2D ComputeDesiredSize() const = 0;
  virtual void ArrangeChildren(const Geometry& where) { (void)where; }
  virtual void OnPaint(Canvas& canvas) const { (void)canvas; }

 private:
  Vector2D DesiredSize;
  Geometry CachedGeometry;
  bool bHovered = false;
  bool bFocused = false;
};

// Makes a widget: SNew<SBox>() gives a shared reference to a new box.
template <class T>
std::shared_ptr<T> SNew() {
  return std::make_shared<T>();
}
