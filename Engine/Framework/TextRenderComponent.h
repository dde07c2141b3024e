// Text drawn in the world: signs, numbers on doors and displays. The text lies
// in the component's y-z plane and reads from its +x side; it is drawn as a
// mesh of glyph quads with an unlit, translucent material over the font atlas.
#pragma once

#include <cstdint>
#include <string>

#include "Core/Math/Color.h"
#include "Framework/PrimitiveComponent.h"

class Font;
class Material;
class StaticMesh;
class Texture2D;

// Where the component's origin sits on each line, as the reader sees it.
enum class TextHorizontalAlignment { Left, Center, Right };
// Where the component's origin sits on the whole block of lines.
enum class TextVerticalAlignment { Top, Center, Bottom };

class TextRenderComponent : public PrimitiveComponent {
  CVN_CLASS(TextRenderComponent, PrimitiveComponent)
 public:
  TextRenderComponent();
  ~TextRenderComponent() override;

  // The text; '\n' starts a new line.
  void K2_SetText(const std::string& text) { SetText(text); }
  void SetText(const std::string& text);
  const std::string& GetText() const { return Text; }
  void SetTextRenderColor(const LinearColor& color);
  // Height of one line in centimetres.
  void SetWorldSize(float size);
  void SetHorizontalAlignment(TextHorizontalAlignment alignment);

  // The glyph quads in component space, built again only after the text or its layout
  // changed (the mesh's revision grows then). Never null.
  StaticMesh* GetTextMesh() const;
  // Unlit and translucent: the text colour times the font atlas. Never null.
  MaterialInterface* GetTextMaterial() const;
  // Around the glyphs in world space; a point at the component for empty text.
  Box GetBounds() const override;
  bool GetRenderPrimitive(RenderPrimitive& out) const override;

  // The font every text render component draws with.
  static Font* GetTextFont();

  std::string Text;
  LinearColor TextRenderColor = LinearColor::White;
  float WorldSize = 26.0f;
  TextHorizontalAlignment HorizontalAlignment = TextHorizontalAlignment::Left;
  TextVerticalAlignment VerticalAlignment = TextVerticalAlignment::Top;
  float XScale = 1.0f;
  float YScale = 1.0f;

 private:
  // What the mesh was last built from; the fields above may also be set straight from a level.
  struct LayoutKey {
    std::string Text;
    float WorldSize = 0;
    TextHorizontalAlignment Horizontal = TextHorizontalAlignment::Left;
    TextVerticalAlignment Vertical = TextVerticalAlignment::Top;
    float XScale = 0;
    float YScale = 0;
    bool operator==(const LayoutKey& other) const = default;
  };
  LayoutKey CurrentLayout() const;
  void BuildTextMesh(const LayoutKey& layout) const;
  // The font's atlas as white RGBA with coverage in alpha, made once per font.
  static Texture2D* GetAtlasTexture(const Font& font);

  StaticMesh* TextMesh = nullptr;
  Material* TextMaterial = nullptr;
  mutable LayoutKey BuiltLayout;
  mutable bool bMeshBuilt = false;
};
