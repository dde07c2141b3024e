// The text block: the bound text is read once per measure, lines are kept until it changes.
#include "UI/STextBlock.h"

#include <algorithm>

#include "Render/Canvas.h"
#include "UI/CoreStyle.h"

// Shows a string from a callable as one or more lines. Measuring calls the source once and keeps
// the result in Shown, and painting draws that same string without calling it again. Arranging
// only records the width, so a wrapped block measures at a new width on the following prepass,
// while painting breaks the lines again if the width has changed since.
LinearColor STextBlock::GetColor() const { return Color ? *Color : CoreStyle::DefaultTextColor(); }

void STextBlock::Relayout(float wrapWidth) const {
  if (Shown == LaidOutText && wrapWidth == LaidOutWidth && !Lines.empty()) return;
  Lines = TextLayout::BreakLines(FontInfo, Shown, wrapWidth);
  LaidOutText = Shown;
  LaidOutWidth = wrapWidth;
}

Vector2D STextBlock::ComputeDesiredSize() const {
  Shown = TextSource ? TextSource() : std::string();
  Relayout(bAutoWrap ? WrapWidth : 0);
  float width = 0;
  for (const TextLine& l : Lines)
    width = std::max(width, TextLayout::Width(FontInfo, Shown.substr(l.Begin, l.End - l.Begin)));
  // Empty text still takes up one line's height, so a block whose text comes and goes keeps its
  // place in a column.
  if (Shown.empty()) return Vector2D(0, TextLayout::LineHeight(FontInfo));
  return Vector2D(width, TextLayout::LineHeight(FontInfo) * static_cast<float>(Lines.size()));
}

void STextBlock::ArrangeChildren(const Geometry& where) {
  if (bAutoWrap) WrapWidth = where.Width;
}

void STextBlock::OnPaint(Canvas& canvas) const {
  if (Shown.empty()) return;
  Relayout(bAutoWrap ? WrapWidth : 0);
  ::Font* font = TextLayout::FontFor(FontInfo);
  const Geometry& g = GetCachedGeometry();
  const float lineHeight = TextLayout::LineHeight(FontInfo);
  float y = g.Y;
  for (const TextLine& l : Lines) {
    if (l.End > l.Begin) {
      canvas.DrawItem(CanvasTextItem(Vector2D(g.X, y), Shown.substr(l.Begin, l.End - l.Begin), font, GetColor()));
    }
    y += lineHeight;
  }
}
