// A border: a brush tinted by a background colour behind one padded, aligned child.
#pragma once

#include <memory>

#include "Core/Math/Color.h"
#include "UI/CoreStyle.h"
#include "UI/SWidget.h"

// Holds the look and layout settings of a one-child border. The setters return the border itself
// so that calls can be chained, and they only store values. Measuring, arranging and painting read
// those values later.
class SBorder : public SWidget {
 public:
  SBorder() : Brush(CoreStyle::GetBrush("Border")) {}
  SBorder& BorderImage(const SlateBrush* brush) {
    Brush = brush;
    return *this;
  }
  SBorder& BorderBackgroundColor(const LinearColor& color) {
    Background = color;
    return *this;
  }
  SBorder& Padding(const Margin& padding) {
    Pad = padding;
    return *this;
  }
  SBorder& HAlign(::HAlign h) {
    H = h;
    return *this;
  }
  SBorder& VAlign(::VAlign v) {
    V = v;
    return *this;
  }
  SBorder& Content(std::shared_ptr<SWidget> content) {
    // Replaces the previous child and shares ownership of the new one; null leaves the border
    // empty.
    Child = std::move(content);
    return *this;
  }
  const LinearColor& GetBorderBackgroundColor() const { return Background; }
  const SlateBrush* GetBorderImage() const { return Brush; }
  void GetChildren(std::vector<SWidget*>& out) const override;
  // A border that paints no brush is not a mouse target itself.
  bool IsHitTestable() const override { return Brush != nullptr && Brush->BrushKind != SlateBrush::Kind::None; }

 protected:
  Vector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const Geometry& where) override;
  void OnPaint(Canvas& canvas) const override;

 private:
  // Not owned, so a brush passed in must outlive the border; those from CoreStyle do.
  const SlateBrush* Brush;
  LinearColor Background{1, 1, 1, 1};
  Margin Pad{2};
  ::HAlign H = ::HAlign::Fill;
  ::VAlign V = ::VAlign::Fill;
  std::shared_ptr<SWidget> Child;
};
