// The editable text box: editing by byte offsets on code point boundaries.
#include "UI/SMultiLineEditableTextBox.h"

#include <algorithm>

#include "Render/Canvas.h"
#include "UI/Clipboard.h"
#include "UI/CoreStyle.h"

namespace {

// Typed text without control characters (line breaks come from Enter).
std::string Printable(const std::string& typed) {
  std::string out;
  for (const char c : typed) {
    // The cast keeps bytes of 0x80 and above, which are negative where char is signed; without it,
    // UTF-8 letters beyond ASCII would be dropped.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  }
  return out;
}

// Pasted text with its line breaks as line feeds and no other control characters.
std::string PastedText(const std::string& pasted) {
  std::string out;
  for (size_t i = 0; i < pasted.size(); ++i) {
    const char c = pasted[i];
    if (c == '\r') {
      out += '\n';
      // Skips the line feed of a CR LF pair, so "a\r\nb" gives one line break and not two.
      if (i + 1 < pasted.size() && pasted[i + 1] == '\n') ++i;
    } else if (c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 0x20) {
      out += c == '\t' ? ' ' : c;
    }
  }
  return out;
}

}  // namespace

void SMultiLineEditableTextBox::SetText(const std::string& text) {
  Text = text;
  // Both ends go to the end of the new text, which clears the selection and leaves no offset
  // pointing past a shorter text.
  Caret = Anchor = Text.size();
}

std::string SMultiLineEditableTextBox::GetSelectedText() const {
  const size_t a = std::min(Anchor, Caret), b = std::max(Anchor, Caret);
  return Text.substr(a, b - a);
}

void SMultiLineEditableTextBox::SelectAll() {
  Anchor = 0;
  Caret = Text.size();
}

void SMultiLineEditableTextBox::DeleteSelection() {
  // The caret may be on either side of the anchor, so the two are put in order first. When they
  // are equal nothing is erased, which lets callers skip the check.
  const size_t a = std::min(Anchor, Caret), b = std::max(Anchor, Caret);
  Text.erase(a, b - a);
  Caret = Anchor = a;
}

void SMultiLineEditableTextBox::InsertAtCaret(const std::string& text) {
  // Inserted text replaces the selection; this also leaves the caret at the place to insert.
  DeleteSelection();
  Text.insert(Caret, text);
  Caret += text.size();
  Anchor = Caret;
}

void SMultiLineEditableTextBox::MoveCaret(size_t to, bool extend) {
  // Only the length is checked, so callers must pass an offset on a code point boundary. With
  // extend the anchor stays put and the selection grows or shrinks.
  Caret = std::min(to, Text.size());
  if (!extend) Anchor = Caret;
}

void SMultiLineEditableTextBox::Relayout() const {
  const float width = bAutoWrap ? WrapWidth : 0;
  // Lines are broken again only when the text or the wrap width differs from last time. The check
  // for no lines forces the first layout, even for an empty text.
  if (Text == LaidOutText && width == LaidOutWidth && !Lines.empty()) return;
  Lines = TextLayout::BreakLines(FontInfo, Text, width);
  LaidOutText = Text;
  LaidOutWidth = width;
}

size_t SMultiLineEditableTextBox::LineOf(size_t offset) const {
  Relayout();
  // A caret at a wrap point belongs to the line that begins there.
  for (size_t i = Lines.size(); i-- > 0;) {
    if (offset >= Lines[i].Begin) return i;
  }
  return 0;
}

float SMultiLineEditableTextBox::XOf(size_t offset) const {
  const TextLine& l = Lines[LineOf(offset)];
  // The distance is from the line's left edge, without padding, and stops at the line's end.
  return TextLayout::Width(FontInfo, Text.substr(l.Begin, std::min(offset, l.End) - l.Begin));
}

size_t SMultiLineEditableTextBox::OffsetAt(size_t line, float x) const {
  Relayout();
  const TextLine& l = Lines[std::min(line, Lines.size() - 1)];
  size_t best = l.Begin;
  // The line's start is the first candidate, at distance x from itself.
  float bestDist = x < 0 ? -x : x;
  for (size_t i = l.Begin; i < l.End;) {
    i = TextLayout::NextBoundary(Text, i);
    const float d = TextLayout::Width(FontInfo, Text.substr(l.Begin, i - l.Begin)) - x;
    // Picks the nearest gap between characters. With gaps at 0, 10 and 20 and x at 14, the
    // distances are 14, 4 and 6, so the second wins; a tie keeps the earlier one.
    if ((d < 0 ? -d : d) < bestDist) {
      bestDist = d < 0 ? -d : d;
      best = i;
    }
  }
  // A wrapped line's end is the next line's start; stay on this line.
  const bool wrapped = &l != &Lines.back() && l.End < Text.size() && Text[l.End] != '\n';
  if (wrapped && best == l.End && best > l.Begin) best = TextLayout::PrevBoundary(Text, best);
  return best;
}

Reply SMultiLineEditableTextBox::OnMouseButtonDown(float x, float y, const std::string& button) {
  if (button != "LeftMouseButton") return Reply::Unhandled();
  Relayout();
  const Geometry& g = GetCachedGeometry();
  const float row = (y - g.Y - Pad.Top) / TextLayout::LineHeight(FontInfo);
  // Rows above the text are caught before the cast, as a negative float cannot be converted to
  // size_t; rows below it use the last line.
  const size_t line = row <= 0 ? 0 : std::min(Lines.size() - 1, static_cast<size_t>(row));
  MoveCaret(OffsetAt(line, x - g.X - Pad.Left), false);
  return Reply::Handled();
}

Reply SMultiLineEditableTextBox::OnKeyDown(const std::string& key, const KeyModifiers& mods) {
  Relayout();
  const bool shift = mods.bShift;
  if (mods.bControl) {
    if (key == "A") {
      SelectAll();
    } else if (key == "C" || key == "X") {
      // Without a selection the clipboard keeps what it had.
      if (HasSelection()) Clipboard::Set(GetSelectedText());
      if (key == "X") DeleteSelection();
    } else if (key == "V") {
      InsertAtCaret(PastedText(Clipboard::Get()));
    } else {
      return Reply::Unhandled();
    }
    return Reply::Handled();
  }
  if (key == "Left") {
    // Without shift, an arrow key first collapses a selection to its edge: with the anchor at 2
    // and the caret at 6, Left goes to 2 and Right to 6.
    MoveCaret(HasSelection() && !shift ? std::min(Anchor, Caret) : TextLayout::PrevBoundary(Text, Caret), shift);
  } else if (key == "Right") {
    MoveCaret(HasSelection() && !shift ? std::max(Anchor, Caret) : TextLayout::NextBoundary(Text, Caret), shift);
  } else if (key == "Up" || key == "Down") {
    const size_t line = LineOf(Caret);
    if (key == "Up" && line == 0) {
      MoveCaret(0, shift);
    } else if (key == "Down" && line + 1 >= Lines.size()) {
      MoveCaret(Text.size(), shift);
    } else {
      // The column is measured afresh from the caret on each press, so after passing a short line
      // the caret goes on from that line's column.
      MoveCaret(OffsetAt(key == "Up" ? line - 1 : line + 1, XOf(Caret)), shift);
    }
  } else if (key == "Home") {
    MoveCaret(Lines[LineOf(Caret)].Begin, shift);
  } else if (key == "End") {
    MoveCaret(Lines[LineOf(Caret)].End, shift);
  } else if (key == "BackSpace") {
    // With nothing selected, the anchor steps back one code point to select the character that
    // DeleteSelection then removes.
    if (!HasSelection()) Anchor = TextLayout::PrevBoundary(Text, Caret);
    DeleteSelection();
  } else if (key == "Delete") {
    if (!HasSelection()) Anchor = TextLayout::NextBoundary(Text, Caret);
    DeleteSelection();
  } else if (key == "Enter") {
    // Inserted directly because Printable would strip the line feed from typed text.
    InsertAtCaret("\n");
  } else if (key.size() == 1 || key == "SpaceBar") {
    // Printable keys arrive as text; the key itself is the box's, not the game's.
  } else {
    return Reply::Unhandled();
  }
  return Reply::Handled();
}

Reply SMultiLineEditableTextBox::OnKeyChar(const std::string& typed) {
  const std::string text = Printable(typed);
  // Inserting an empty string would still delete the selection, so input with only control
  // characters must stop here.
  if (!text.empty()) InsertAtCaret(text);
  return Reply::Handled();
}

Vector2D SMultiLineEditableTextBox::ComputeDesiredSize() const {
  Relayout();
  float width = 0;
  for (const TextLine& l : Lines)
    width = std::max(width, TextLayout::Width(FontInfo, Text.substr(l.Begin, l.End - l.Begin)));
  const float height = TextLayout::LineHeight(FontInfo) * static_cast<float>(Lines.size());
  // The extra 2 leaves room for the caret at the end of the longest line; ArrangeChildren takes
  // off the same 2.
  return Vector2D(std::max(width + 2, 40.0f) + Pad.Horizontal(), height + Pad.Vertical());
}

void SMultiLineEditableTextBox::ArrangeChildren(const Geometry& where) {
  // Takes effect at the next Relayout. It stays at 1 or more because Relayout uses a width of 0
  // when wrapping is off.
  WrapWidth = std::max(1.0f, where.Width - Pad.Horizontal() - 2);
}

void SMultiLineEditableTextBox::OnPaint(Canvas& canvas) const {
  Relayout();
  const Geometry& g = GetCachedGeometry();
  const LinearColor background = HasKeyboardFocus() || IsHovered() ? Background : Background * 0.94f;
  CoreStyle::GetBrush("Border")->Draw(canvas, g, LinearColor(background.R, background.G, background.B, 1));
  ::Font* font = TextLayout::FontFor(FontInfo);
  const float lineHeight = TextLayout::LineHeight(FontInfo);
  const size_t selA = std::min(Anchor, Caret), selB = std::max(Anchor, Caret);
  for (size_t i = 0; i < Lines.size(); ++i) {
    const TextLine& l = Lines[i];
    const float y = g.Y + Pad.Top + lineHeight * static_cast<float>(i);
    const float x = g.X + Pad.Left;
    if (selA < selB && selB > l.Begin && selA < l.End) {
      const size_t a = std::max(selA, l.Begin), b = std::min(selB, l.End);
      const float x0 = TextLayout::Width(FontInfo, Text.substr(l.Begin, a - l.Begin));
      const float x1 = TextLayout::Width(FontInfo, Text.substr(l.Begin, b - l.Begin));
      // Drawn before the line's text, which would otherwise be hidden under it.
      canvas.DrawRect(LinearColor(0.55f, 0.7f, 0.95f, 1), x + x0, y, x1 - x0, lineHeight);
    }
    if (l.End > l.Begin) {
      canvas.DrawItem(CanvasTextItem(Vector2D(x, y), Text.substr(l.Begin, l.End - l.Begin), font, Foreground));
    }
  }
  // The caret comes last so that it lies over text and highlight, and it shows only while the box
  // has the keyboard.
  if (HasKeyboardFocus()) {
    const size_t line = LineOf(Caret);
    const float y = g.Y + Pad.Top + lineHeight * static_cast<float>(line);
    canvas.DrawRect(Foreground, g.X + Pad.Left + XOf(Caret), y, 2, lineHeight);
  }
}
