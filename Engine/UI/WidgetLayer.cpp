// The widget layer: roots, layout, painting and input routing.
#include "UI/WidgetLayer.h"

#include <algorithm>
#include <functional>

#include "Render/Canvas.h"
#include "UI/ScaledCanvas.h"

namespace {

// Appends the path to the deepest widget under the point, when one is there.
bool FindPath(SWidget* widget, float x, float y, std::vector<SWidget*>& path) {
  // A child is reachable only inside its parent's rectangle, even if its own extends beyond it.
  if (!widget->GetCachedGeometry().Contains(x, y)) return false;
  path.push_back(widget);
  std::vector<SWidget*> children;
  widget->GetChildren(children);
  // Later children paint on top, so they are hit first.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (FindPath(*it, x, y, path)) return true;
  }
  // A widget that is not hit testable stays on the path only when a descendant was hit; otherwise
  // it is taken off and the search goes on behind it.
  if (widget->IsHitTestable()) return true;
  path.pop_back();
  return false;
}

bool IsModifier(const std::string& key) {
  return key == "LeftShift" || key == "RightShift" || key == "LeftControl" || key == "RightControl";
}

}  // namespace

void WidgetLayer::AddWidget(std::shared_ptr<SWidget> widget, int32_t zOrder) {
  // Adding a root twice changes nothing, so the first z-order stands.
  if (!widget || HasWidget(widget)) return;
  // Looks for the first strictly higher z-order: adding 5 to roots at 0, 5 and 10 inserts just
  // before the 10.
  auto at = std::find_if(Roots.begin(), Roots.end(), [zOrder](const Root& r) { return r.ZOrder > zOrder; });
  Roots.insert(at, Root{std::move(widget), zOrder});
  // The new root needs rectangles before the hover test can find it.
  Layout(Width, Height);
  UpdateHover();
}

void WidgetLayer::RemoveWidget(const std::shared_ptr<SWidget>& widget) {
  std::erase_if(Roots, [&](const Root& r) { return r.Widget == widget; });
  // Runs after the erase, so Contains searches only the roots that are left. Focus in another root
  // is kept.
  if (auto f = Focus.lock(); f && !Contains(f.get())) SetKeyboardFocus(nullptr);
  if (auto p = Pressed.lock(); p && !Contains(p.get())) Pressed.reset();
  UpdateHover();
}

void WidgetLayer::RemoveAll() {
  Roots.clear();
  SetKeyboardFocus(nullptr);
  Pressed.reset();
  Hovered.clear();
}

bool WidgetLayer::HasWidget(const std::shared_ptr<SWidget>& widget) const {
  return std::any_of(Roots.begin(), Roots.end(), [&](const Root& r) { return r.Widget == widget; });
}

bool WidgetLayer::Contains(const SWidget* widget) const {
  // Searches each tree depth first, comparing addresses.
  std::function<bool(const SWidget*)> within = [&](const SWidget* w) {
    if (w == widget) return true;
    std::vector<SWidget*> children;
    w->GetChildren(children);
    return std::any_of(children.begin(), children.end(), within);
  };
  return std::any_of(Roots.begin(), Roots.end(), [&](const Root& r) { return within(r.Widget.get()); });
}

void WidgetLayer::Layout(float width, float height) {
  Width = width;
  Height = height;
  // Twice, so that wrapped text measures at the width it was just given.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Root& r : Roots) {
      r.Widget->SlatePrepass();
      r.Widget->Arrange(Geometry{0, 0, width, height});
    }
  }
}

void WidgetLayer::SetViewportSize(float width, float height) {
  const float pixelsTall = std::max(height, 1.0f);
  // The cursor is stored in layout units, so it goes back to pixels under the old scale before the
  // new one applies. Growing from 720 to 1080 pixels tall, a cursor at 300 units is pixel 200, and
  // becomes 200 units.
  CursorX *= Scale;
  CursorY *= Scale;
  Scale = pixelsTall / ReferenceHeight;
  CursorX /= Scale;
  CursorY /= Scale;
  // The height in units is fixed and only the width varies: 1280 by 720 pixels gives 1920 by 1080
  // units.
  Layout(std::max(width, 1.0f) / Scale, ReferenceHeight);
}

void WidgetLayer::Paint(Canvas& canvas) {
  SetViewportSize(canvas.ClipX, canvas.ClipY);
  // Layout may have moved widgets under a cursor that is standing still.
  UpdateHover();
  ScaledCanvas units(canvas, Scale);
  const std::vector<Root> roots = Roots;  // a bound text may close a menu
  for (const Root& r : roots) r.Widget->Paint(units);
}

std::vector<SWidget*> WidgetLayer::HitPath(float x, float y) const {
  std::vector<SWidget*> path;
  // Roots are sorted by ascending z-order, so going backwards tries the topmost first.
  for (auto it = Roots.rbegin(); it != Roots.rend(); ++it) {
    if (FindPath(it->Widget.get(), x, y, path)) break;
    path.clear();
  }
  return path;
}

void WidgetLayer::UpdateHover() {
  for (const auto& w : Hovered) {
    if (auto s = w.lock()) s->SetHovered(false);
  }
  Hovered.clear();
  // The whole path is marked, so a container counts as hovered while the cursor is over its child.
  for (SWidget* w : HitPath(CursorX, CursorY)) {
    w->SetHovered(true);
    Hovered.push_back(w->weak_from_this());
  }
}

void WidgetLayer::MouseMove(float x, float y) {
  CursorX = x / Scale;
  CursorY = y / Scale;
  UpdateHover();
}

bool WidgetLayer::MouseButtonDown(const std::string& button) {
  const std::vector<SWidget*> path = HitPath(CursorX, CursorY);
  if (path.empty()) return false;
  // Focus goes to the innermost focusable widget under the cursor.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    // When nothing on the path takes focus, the present focus stays.
    if ((*it)->SupportsKeyboardFocus()) {
      SetKeyboardFocus((*it)->AsShared());
      break;
    }
  }
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    // Holds the widget through its handler, which may remove it from the layer. The event climbs
    // from the innermost widget outwards until one handles it.
    std::shared_ptr<SWidget> keep = (*it)->AsShared();
    if (keep->OnMouseButtonDown(CursorX, CursorY, button).IsEventHandled()) {
      Pressed = keep;
      return true;
    }
  }
  return true;  // over a widget, so not the game's
}

bool WidgetLayer::MouseButtonUp(const std::string& button) {
  // The release goes to the widget that handled the press, even if the cursor has since left it.
  if (std::shared_ptr<SWidget> pressed = Pressed.lock()) {
    // Cleared before the handler runs, so the press is already over if the handler calls back into
    // the layer.
    Pressed.reset();
    pressed->OnMouseButtonUp(CursorX, CursorY, button);
    UpdateHover();
    return true;
  }
  return !HitPath(CursorX, CursorY).empty();
}

bool WidgetLayer::KeyDown(const std::string& key) {
  // Modifiers are tracked before the focus check, so they are right even when held down before a
  // widget gains focus.
  if (key == "LeftShift" || key == "RightShift") Modifiers.bShift = true;
  if (key == "LeftControl" || key == "RightControl") Modifiers.bControl = true;
  std::shared_ptr<SWidget> focus = Focus.lock();
  if (!focus) return false;
  if (IsModifier(key)) return false;
  return focus->OnKeyDown(key, Modifiers).IsEventHandled();
}

void WidgetLayer::KeyUp(const std::string& key) {
  if (key == "LeftShift" || key == "RightShift") Modifiers.bShift = false;
  if (key == "LeftControl" || key == "RightControl") Modifiers.bControl = false;
}

bool WidgetLayer::TextTyped(const std::string& text) {
  std::shared_ptr<SWidget> focus = Focus.lock();
  // With Control held, keys act as shortcuts through KeyDown, and their characters must not be
  // typed as well.
  if (!focus || Modifiers.bControl) return false;
  return focus->OnKeyChar(text).IsEventHandled();
}

void WidgetLayer::SetKeyboardFocus(const std::shared_ptr<SWidget>& widget) {
  std::shared_ptr<SWidget> old = Focus.lock();
  // Setting the same focus again notifies nobody.
  if (old == widget) return;
  if (old) old->OnFocusChanged(false);
  // Changed between the two notifications: the old widget is told while it is still the recorded
  // focus, the new one once it is.
  Focus = widget;
  if (widget) widget->OnFocusChanged(true);
}
