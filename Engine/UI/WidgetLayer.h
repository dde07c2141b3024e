// The widgets laid over the game viewport: roots in z-order, each given the
// whole viewport; layout and painting each frame; the mouse cursor's hover,
// presses and releases; keyboard focus with keys and typed text. The engine
// keeps one as a subsystem.
//
// Widgets are measured in layout units: the viewport is ReferenceHeight units
// tall whatever its pixel height, so the whole interface scales with the
// window's height and keeps its proportions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Misc/Subsystem.h"
#include "UI/SWidget.h"

class Canvas;
class Engine;

class WidgetLayer : public Subsystem {
 public:
  explicit WidgetLayer(Engine* /*owner*/ = nullptr) {}

  // Adds a root above those of lower z-order (and above earlier ones of the same).
  void AddWidget(std::shared_ptr<SWidget> widget, int32_t zOrder);
  // Removes a root; its focus, hover and press go with it.
  void RemoveWidget(const std::shared_ptr<SWidget>& widget);
  void RemoveAll();
  bool HasWidget(const std::shared_ptr<SWidget>& widget) const;
  bool IsEmpty() const { return Roots.empty(); }

  static constexpr float ReferenceHeight = 1080.0f;

  // Measures and arranges every root over a viewport of that many pixels.
  void SetViewportSize(float width, float height);
  // Pixels per layout unit: the viewport's height over ReferenceHeight.
  float GetScale() const { return Scale; }
  // Lays out at the canvas's size and paints the roots, lowest z first.
  void Paint(Canvas& canvas);

  // The cursor in viewport pixels; kept (and given to widgets) in layout units.
  void MouseMove(float x, float y);
  float GetCursorX() const { return CursorX; }
  float GetCursorY() const { return CursorY; }
  // True when a widget used the press or release.
  bool MouseButtonDown(const std::string& button);
  bool MouseButtonUp(const std::string& button);
  // Keys and text go to the focused widget; true when it used them.
  bool KeyDown(const std::string& key);
  void KeyUp(const std::string& key);
  bool TextTyped(const std::string& text);

  void SetKeyboardFocus(const std::shared_ptr<SWidget>& widget);
  std::shared_ptr<SWidget> GetKeyboardFocus() const { return Focus.lock(); }
  // The deepest widgets under a point in layout units, outermost first (empty when none is there).
  std::vector<SWidget*> HitPath(float x, float y) const;

 private:
  struct Root {
    std::shared_ptr<SWidget> Widget;
    int32_t ZOrder = 0;
  };
  bool Contains(const SWidget* widget) const;
  // Measures and arranges every root over a viewport of that many layout units.
  void Layout(float width, float height);
  void UpdateHover();

  std::vector<Root> Roots;
  std::weak_ptr<SWidget> Focus;
  std::vector<std::weak_ptr<SWidget>> Hovered;
  std::weak_ptr<SWidget> Pressed;
  float CursorX = 0, CursorY = 0;
  float Width = 1280 * ReferenceHeight / 720, Height = ReferenceHeight;  // layout units
  float Scale = 720 / ReferenceHeight;
  KeyModifiers Modifiers;
};
