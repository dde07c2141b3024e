// The stacking panels' shared part: slots laid out along one axis, each auto
// sized or filling the space left with a weight (a plain slot fills with 1).
#pragma once

#include <memory>
#include <vector>

#include "UI/SWidget.h"

class SBoxPanel : public SWidget {
 public:
  struct Slot {
    std::shared_ptr<SWidget> Widget;
    bool bAuto = false;
    float Weight = 1;
    Margin SlotPadding;
    ::HAlign H = ::HAlign::Fill;
    ::VAlign V = ::VAlign::Fill;

    Slot& AutoSize() {
      bAuto = true;
      return *this;
    }
    Slot& AutoHeight() { return AutoSize(); }
    Slot& AutoWidth() { return AutoSize(); }
    Slot& FillSize(float weight) {
      bAuto = false;
      Weight = weight;
      return *this;
    }
    Slot& FillHeight(float weight) { return FillSize(weight); }
    Slot& FillWidth(float weight) { return FillSize(weight); }
    Slot& Padding(const Margin& padding) {
      SlotPadding = padding;
      return *this;
    }
    Slot& HAlign(::HAlign h) {
      H = h;
      return *this;
    }
    Slot& VAlign(::VAlign v) {
      V = v;
      return *this;
    }
    Slot& Content(std::shared_ptr<SWidget> content) {
      Widget = std::move(content);
      return *this;
    }
  };

  explicit SBoxPanel(bool horizontal) : bHorizontal(horizontal) {}
  // Adds a slot at the end; the reference is good until the next slot is added.
  Slot& AddSlot();
  const std::vector<Slot>& GetSlots() const { return Slots; }
  void GetChildren(std::vector<SWidget*>& out) const override;

 protected:
  Vector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const Geometry& where) override;

 private:
  float MainDesired(const Slot& s) const;
  bool bHorizontal;
  std::vector<Slot> Slots;
};
