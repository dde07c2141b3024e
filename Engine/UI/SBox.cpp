// The box: overrides win over the child's own size.
#include "UI/SBox.h"

// Measures the optional child with its padding, lets a set width or height replace that sum, and
// aligns the child in the given rectangle.
void SBox::GetChildren(std::vector<SWidget*>& out) const {
  if (Child) out.push_back(Child.get());
}

Vector2D SBox::ComputeDesiredSize() const {
  Vector2D size = Child ? Child->GetDesiredSize() : Vector2D();
  size.X += Pad.Horizontal();
  size.Y += Pad.Vertical();
  // Padding counts inside the override: 50 plus 10 of padding with an override of 100 gives 100.
  if (Width) size.X = *Width;
  if (Height) size.Y = *Height;
  return size;
}

void SBox::ArrangeChildren(const Geometry& where) {
  if (!Child) return;
  Child->Arrange(AlignChild(where, Child->GetDesiredSize(), Pad, H, V));
}
