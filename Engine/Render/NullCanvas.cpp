// The recording canvas.
#include "Render/NullCanvas.h"

// Turns each draw call into a CanvasCall appended to Calls, so the list keeps the order of
// drawing. Texts and FindText search that list and return pointers into it. Those pointers are
// good only until the next draw call or Clear, since growing or emptying the vector invalidates
// them.
NullCanvas::NullCanvas(float width, float height) {
  ClipX = width;
  ClipY = height;
}

void NullCanvas::DrawRect(const LinearColor& color, float x, float y, float width, float height) {
  CanvasCall call;
  call.CallKind = CanvasCall::Kind::Rect;
  call.X = x;
  call.Y = y;
  call.Width = width;
  call.Height = height;
  call.Color = color;
  Calls.push_back(call);
}

void NullCanvas::DrawItem(const CanvasTextItem& item) {
  CanvasCall call;
  call.CallKind = CanvasCall::Kind::Text;
  call.X = static_cast<float>(item.Position.X);
  call.Y = static_cast<float>(item.Position.Y);
  call.ScaleX = static_cast<float>(item.Scale.X);
  call.ScaleY = static_cast<float>(item.Scale.Y);
  // The scale fields must be filled before this call, which takes them along with the box to
  // measure.
  TextSize(item.TextFont, item.Text, call.Width, call.Height, call.ScaleX, call.ScaleY);
  call.Text = item.Text;
  call.Color = item.Color;
  call.TextFont = item.TextFont;
  Calls.push_back(call);
}

void NullCanvas::DrawTexture(Texture* texture, float x, float y, float width, float height, const LinearColor& tint) {
  CanvasCall call;
  call.CallKind = CanvasCall::Kind::Texture;
  call.X = x;
  call.Y = y;
  call.Width = width;
  call.Height = height;
  call.Color = tint;
  call.Tex = texture;
  Calls.push_back(call);
}

std::vector<const CanvasCall*> NullCanvas::Texts() const {
  std::vector<const CanvasCall*> out;
  for (const CanvasCall& c : Calls) {
    if (c.CallKind == CanvasCall::Kind::Text) out.push_back(&c);
  }
  return out;
}

// Compares the whole string, case included; with duplicates, the earliest call still in the list
// wins.
const CanvasCall* NullCanvas::FindText(const std::string& text) const {
  for (const CanvasCall& c : Calls) {
    if (c.CallKind == CanvasCall::Kind::Text && c.Text == text) return &c;
  }
  return nullptr;
}
