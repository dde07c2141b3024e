// A box with optional width and height overrides that aligns its one child.
#pragma once

#include <memory>
#include <optional>

#include "UI/SWidget.h"

// Stores sizing and alignment choices for one optional child through setters that can be chained.
// The setters do no layout work; the measuring and arranging passes read the stored values. Each
// override acts on its own axis, so a fixed width can go with a height taken from the child.
class SBox : public SWidget {
 public:
  SBox& WidthOverride(float width) {
    Width = width;
    return *this;
  }
  SBox& HeightOverride(float height) {
    Height = height;
    return *this;
  }
  SBox& HAlign(::HAlign h) {
    H = h;
    return *this;
  }
  SBox& VAlign(::VAlign v) {
    V = v;
    return *this;
  }
  SBox& Padding(const Margin& padding) {
    Pad = padding;
    return *this;
  }
  SBox& Content(std::shared_ptr<SWidget> content) {
    Child = std::move(content);
    return *this;
  }
  const std::shared_ptr<SWidget>& GetContent() const { return Child; }
  void GetChildren(std::vector<SWidget*>& out) const override;

 protected:
  Vector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const Geometry& where) override;

 private:
  // Unset means the child decides; an override of 0 is still an override and gives zero width.
  std::optional<float> Width;
  std::optional<float> Height;
  ::HAlign H = ::HAlign::Fill;
  ::VAlign V = ::VAlign::Fill;
  Margin Pad;
  std::shared_ptr<SWidget> Child;
};
