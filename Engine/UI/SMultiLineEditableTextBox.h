// A text box for several lines of typing: characters as the keyboard layout
// gives them, line breaks, a caret and a selection moved by the cursor keys
// (Shift extends), backspace and delete, copy, cut, paste and select-all with
// Control, and wrapping at the box's width.
#pragma once

#include <string>
#include <vector>

#include "Core/Math/Color.h"
#include "UI/SWidget.h"
#include "UI/TextLayout.h"

class SMultiLineEditableTextBox : public SWidget {
 public:
  SMultiLineEditableTextBox& Font(const SlateFontInfo& font) {
    FontInfo = font;
    return *this;
  }
  SMultiLineEditableTextBox& AutoWrapText(bool wrap) {
    bAutoWrap = wrap;
    return *this;
  }

  const std::string& GetText() const { return Text; }
  void SetText(const std::string& text);
  size_t GetCaret() const { return Caret; }
  // The selected text (empty without a selection).
  std::string GetSelectedText() const;
  void SelectAll();
  // Replaces the selection (or inserts at the caret).
  void InsertAtCaret(const std::string& text);

  bool IsHitTestable() const override { return true; }
  bool SupportsKeyboardFocus() const override { return true; }
  Reply OnMouseButtonDown(float x, float y, const std::string& button) override;
  Reply OnKeyDown(const std::string& key, const KeyModifiers& modifiers) override;
  Reply OnKeyChar(const std::string& typed) override;

 protected:
  Vector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const Geometry& where) override;
  void OnPaint(Canvas& canvas) const override;

 private:
  void Relayout() const;
  size_t LineOf(size_t offset) const;
  float XOf(size_t offset) const;
  size_t OffsetAt(size_t line, float x) const;
  void MoveCaret(size_t to, bool extend);
  void DeleteSelection();
  bool HasSelection() const { return Anchor != Caret; }

  std::string Text;
  size_t Caret = 0;
  size_t Anchor = 0;
  SlateFontInfo FontInfo = {"Regular", 16};
  bool bAutoWrap = false;
  Margin Pad{6, 4};
  float WrapWidth = 0;
  LinearColor Background{0.98f, 0.98f, 0.97f, 1};
  LinearColor Foreground{0.06f, 0.06f, 0.07f, 1};
  mutable std::vector<TextLine> Lines;
  mutable std::string LaidOutText;
  mutable float LaidOutWidth = -1;
};
