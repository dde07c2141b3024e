// A push button in the toolkit's default style (its look changes while hovered
// and pressed); a left click released over it calls OnClicked.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/Math/Color.h"
#include "UI/SWidget.h"

class SButton : public SWidget {
 public:
  SButton& OnClicked(std::function<Reply()> handler) {
    ClickHandler = std::move(handler);
    return *this;
  }
  SButton& Content(std::shared_ptr<SWidget> content) {
    Child = std::move(content);
    return *this;
  }
  // The caption as a text block of the default button font.
  SButton& Text(const std::string& caption);
  SButton& ContentPadding(const Margin& padding) {
    Pad = padding;
    return *this;
  }

  // Runs the click handler as a release over the button does; unhandled without one.
  Reply Click();
  bool IsPressed() const { return bPressed; }
  const std::shared_ptr<SWidget>& GetContent() const { return Child; }
  // The fill colour of the default style for the current look.
  LinearColor GetFillColor() const;

  void GetChildren(std::vector<SWidget*>& out) const override;
  bool IsHitTestable() const override { return true; }
  Reply OnMouseButtonDown(float x, float y, const std::string& button) override;
  Reply OnMouseButtonUp(float x, float y, const std::string& button) override;

 protected:
  Vector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const Geometry& where) override;
  void OnPaint(Canvas& canvas) const override;

 private:
  std::function<Reply()> ClickHandler;
  std::shared_ptr<SWidget> Child;
  Margin Pad{8, 4};
  bool bPressed = false;
};
