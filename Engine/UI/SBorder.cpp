// The border: its brush first, then the child inside the padding.
#include "UI/SBorder.h"

// Measures, places and reports the single optional child, and paints the brush over the border's
// whole rectangle, padding included.
void SBorder::GetChildren(std::vector<SWidget*>& out) const {
  if (Child) out.push_back(Child.get());
}

Vector2D SBorder::ComputeDesiredSize() const {
  // Without a child the border still asks for its padding.
  Vector2D size = Child ? Child->GetDesiredSize() : Vector2D();
  return Vector2D(size.X + Pad.Horizontal(), size.Y + Pad.Vertical());
}

void SBorder::ArrangeChildren(const Geometry& where) {
  if (Child) Child->Arrange(AlignChild(where, Child->GetDesiredSize(), Pad, H, V));
}

void SBorder::OnPaint(Canvas& canvas) const {
  if (Brush != nullptr) Brush->Draw(canvas, GetCachedGeometry(), Background);
}
