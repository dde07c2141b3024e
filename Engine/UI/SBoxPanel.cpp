// Stacking: auto slots take their desired length, fill slots share the rest by weight.
#include "UI/SBoxPanel.h"

#include <algorithm>

// Measures and places a row or column of slots with one set of code, swapping the axes by
// bHorizontal. Arranging takes two passes: the first adds up fixed lengths and weights, the second
// hands out lengths and moves along the axis. Both passes must count padding alike, or the slots
// would not fill the panel exactly.
SBoxPanel::Slot& SBoxPanel::AddSlot() {
  Slots.emplace_back();
  return Slots.back();
}

void SBoxPanel::GetChildren(std::vector<SWidget*>& out) const {
  for (const Slot& s : Slots) {
    if (s.Widget) out.push_back(s.Widget.get());
  }
}

float SBoxPanel::MainDesired(const Slot& s) const {
  // A slot without a widget still takes up its padding.
  const Vector2D d = s.Widget ? s.Widget->GetDesiredSize() : Vector2D();
  return bHorizontal ? static_cast<float>(d.X) + s.SlotPadding.Horizontal()
                     : static_cast<float>(d.Y) + s.SlotPadding.Vertical();
}

Vector2D SBoxPanel::ComputeDesiredSize() const {
  float main = 0, cross = 0;
  for (const Slot& s : Slots) {
    const Vector2D d = s.Widget ? s.Widget->GetDesiredSize() : Vector2D();
    // Fill slots ask for their desired length here too; weights matter only when arranging.
    main += MainDesired(s);
    const float c = bHorizontal ? static_cast<float>(d.Y) + s.SlotPadding.Vertical()
                                : static_cast<float>(d.X) + s.SlotPadding.Horizontal();
    cross = std::max(cross, c);
  }
  return bHorizontal ? Vector2D(main, cross) : Vector2D(cross, main);
}

void SBoxPanel::ArrangeChildren(const Geometry& where) {
  const float total = bHorizontal ? where.Width : where.Height;
  float fixed = 0, weights = 0;
  for (const Slot& s : Slots) {
    if (s.bAuto) {
      fixed += MainDesired(s);
    } else {
      // A fill slot's padding is set aside first, so weights divide only the space for content.
      fixed += bHorizontal ? s.SlotPadding.Horizontal() : s.SlotPadding.Vertical();
      weights += std::max(0.0f, s.Weight);
    }
  }
  const float share = std::max(0.0f, total - fixed);
  float pos = bHorizontal ? where.X : where.Y;
  for (Slot& s : Slots) {
    float length = 0;
    if (s.bAuto) {
      length = MainDesired(s);
    } else {
      const float pad = bHorizontal ? s.SlotPadding.Horizontal() : s.SlotPadding.Vertical();
      // With 300 in all, an auto slot of 60 and unpadded fills weighing 1 and 3, the share is 240
      // and the fills get 60 and 180.
      length = pad + (weights > 0 ? share * std::max(0.0f, s.Weight) / weights : 0);
    }
    const Geometry slot =
        bHorizontal ? Geometry{pos, where.Y, length, where.Height} : Geometry{where.X, pos, where.Width, length};
    if (s.Widget) s.Widget->Arrange(AlignChild(slot, s.Widget->GetDesiredSize(), s.SlotPadding, s.H, s.V));
    pos += length;
  }
}
