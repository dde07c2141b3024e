// Text render components: their reflected settings, the glyph mesh laid out
// from the font, the atlas texture and the text material.
#include "Framework/TextRenderComponent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "Core/String/StringUtil.h"
#include "Render/Font.h"
#include "Render/Material.h"
#include "Render/StaticMesh.h"
#include "Render/Texture2D.h"

namespace {

// Each build takes a revision no text mesh had before, so the renderer never mistakes a
// rebuilt mesh, or a new one where an old one lived, for what it uploaded already.
uint64_t NextMeshRevision() {
  // One counter serves all text components, and counting up before returning makes the first
  // revision 1, so 0 is never handed out.
  static uint64_t Last = 0;
  return ++Last;
}

template <class Enum>
using EnumNames = std::vector<std::pair<const char*, Enum>>;

const EnumNames<TextHorizontalAlignment>& HorizontalNames() {
  // Both spellings are accepted on reading, but GetAsJson writes the first name that matches the
  // value, so "Center" has to stay ahead of "Centre".
  static const EnumNames<TextHorizontalAlignment> Names = {{"Left", TextHorizontalAlignment::Left},
                                                           {"Center", TextHorizontalAlignment::Center},
                                                           {"Centre", TextHorizontalAlignment::Center},
                                                           {"Right", TextHorizontalAlignment::Right}};
  return Names;
}

const EnumNames<TextVerticalAlignment>& VerticalNames() {
  static const EnumNames<TextVerticalAlignment> Names = {{"Top", TextVerticalAlignment::Top},
                                                         {"Center", TextVerticalAlignment::Center},
                                                         {"Centre", TextVerticalAlignment::Center},
                                                         {"Bottom", TextVerticalAlignment::Bottom}};
  return Names;
}

// An alignment set from a level by name ("Center", any case) or by its number (0, 1, 2).
template <class Enum>
Property EnumProperty(const std::string& name, Enum TextRenderComponent::*member, const EnumNames<Enum>& names) {
  Property p;
  p.Name = name;
  p.Type = PropertyType::String;
  p.Flags = CPF_Edit;
  // The lambdas keep a reference to names and outlive this call, so the caller must pass a list
  // that lives as long as the property, such as the static ones above.
  p.SetFromJson = [member, &names](Object* o, const nlohmann::json& j) {
    auto* c = static_cast<TextRenderComponent*>(o);
    if (j.is_string()) {
      const auto& wanted = j.get_ref<const std::string&>();
      for (const auto& [text, value] : names) {
        if (Str::EqualsIgnoreCase(wanted, text)) {
          c->*member = value;
          return true;
        }
      }
      return false;
    }
    double number = -1;
    // Only the whole numbers 0, 1 and 2 pass, one for each enumerator: 1.5 fails the floor test
    // and 3 the upper bound. An alignment enum with a fourth value would need a higher limit here.
    if (!PropertyDetail::ReadNumber(j, number) || number != std::floor(number) || number < 0 || number > 2) {
      return false;
    }
    c->*member = static_cast<Enum>(static_cast<int>(number));
    return true;
  };
  p.GetAsJson = [member, &names](const Object* o) {
    const Enum value = static_cast<const TextRenderComponent*>(o)->*member;
    for (const auto& [text, v] : names) {
      if (v == value) return PropertyDetail::WriteString(text);
    }
    return PropertyDetail::WriteString("");
  };
  return p;
}

// A colour from a level: [r, g, b], [r, g, b, a] or {"R": .., "G": .., "B": .., "A": ..}, linear.
bool ReadColor(const nlohmann::json& j, LinearColor& out) {
  // Channels are gathered here and copied to out only at the end, so input that fails halfway
  // leaves the old colour untouched. The preset 1 becomes the alpha when only three channels are
  // given.
  std::array<float, 4> channels = {1, 1, 1, 1};
  const auto take = [&](size_t i, const nlohmann::json& value) {
    double v = 0;
    if (!PropertyDetail::ReadNumber(value, v)) return false;
    channels[i] = static_cast<float>(v);
    return true;
  };
  if (j.is_array()) {
    if (j.size() < 3 || j.size() > 4) return false;
    for (size_t i = 0; i < j.size(); ++i) {
      if (!take(i, j[i])) return false;
    }
  } else if (j.is_object()) {
    static constexpr std::array<const char*, 4> Keys = {"r", "g", "b", "a"};
    size_t found = 0;
    for (const auto& [key, value] : j.items()) {
      for (size_t i = 0; i < Keys.size(); ++i) {
        if (!Str::EqualsIgnoreCase(key, Keys[i])) continue;
        if (!take(i, value)) return false;
        // Alpha is optional and does not count: {"R": 1, "G": 0, "A": 1} reaches only 2 and is
        // refused below. Keys that match no channel are ignored.
        if (i < 3) ++found;
      }
    }
    if (found < 3) return false;
  } else {
    return false;
  }
  out = LinearColor(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

Property ColorProperty(const std::string& name, LinearColor TextRenderComponent::*member) {
  Property p;
  p.Name = name;
  p.Type = PropertyType::Vector;
  p.Flags = CPF_Edit;
  p.SetFromJson = [member](Object* o, const nlohmann::json& j) {
    return ReadColor(j, static_cast<TextRenderComponent*>(o)->*member);
  };
  p.GetAsJson = [member](const Object* o) {
    const LinearColor& c = static_cast<const TextRenderComponent*>(o)->*member;
    // Writes four channels in the order ReadColor expects for an array, so a saved colour can be
    // read back.
    return nlohmann::json::array({c.R, c.G, c.B, c.A});
  };
  return p;
}

// Splits at '\n'; a '\r' before it is dropped.
std::vector<std::string> SplitLines(const std::string& text) {
  // Starting with one line means that empty text still gives one empty line, and "A\n" gives two.
  // BuildTextMesh counts such empty lines in the height of the block.
  std::vector<std::string> lines(1);
  for (const char ch : text) {
    if (ch == '\n') {
      if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
      lines.emplace_back();
    } else {
      lines.back() += ch;
    }
  }
  return lines;
}

// One glyph as a quad in the y-z plane facing +x. The reader looks along -x, so their
// right is -y: a glyph's pen offset right becomes -y and down becomes -z.
void AddGlyphQuad(StaticMesh& mesh, const FontGlyphQuad& q, float right, float top) {
  // Turns a corner in reader coordinates (x to the right, y down) into component space. With right
  // = -10 and top = 26, the corner (3, 2) lands at (0, 7, 24).
  const auto at = [&](float x, float y) { return Vector(0, -(right + x), top - y); };
  // Has to be read before the corners are inserted. The indices below count from it, so the second
  // glyph of a mesh uses vertices 4 to 7.
  const auto first = static_cast<uint32_t>(mesh.Positions.size());
  mesh.Positions.insert(mesh.Positions.end(), {at(q.X0, q.Y0), at(q.X1, q.Y0), at(q.X1, q.Y1), at(q.X0, q.Y1)});
  mesh.Normals.insert(mesh.Normals.end(), 4, Vector(1, 0, 0));
  // Two floats per vertex, in the same corner order as the positions: top-left, top-right,
  // bottom-right, bottom-left. Changing one order without the other would distort the glyph.
  mesh.UVs.insert(mesh.UVs.end(), {q.U0, q.V0, q.U1, q.V0, q.U1, q.V1, q.U0, q.V1});
  // Counter-clockwise as the reader sees it: top-left, bottom-left, bottom-right, then top-right.
  mesh.Indices.insert(mesh.Indices.end(), {first, first + 3, first + 2, first, first + 2, first + 1});
}

}  // namespace

// The colour and the alignments accept several JSON forms, so they get hand-made properties added
// after Build. All of this runs inside the initialiser of the static, so the properties are added
// once and no caller sees a class without them.
Class* TextRenderComponent::StaticClass() {
  static Class* C = [] {
    Class* c = ClassBuilder<TextRenderComponent, PrimitiveComponent>("/Script/Engine", "TextRenderComponent", "Engine")
                   .Prop("Text", &TextRenderComponent::Text, CPF_Edit)
                   .Prop("WorldSize", &TextRenderComponent::WorldSize, CPF_Edit)
                   .Prop("XScale", &TextRenderComponent::XScale, CPF_Edit)
                   .Prop("YScale", &TextRenderComponent::YScale, CPF_Edit)
                   .Build();
    c->AddProperty(ColorProperty("TextRenderColor", &TextRenderComponent::TextRenderColor));
    c->AddProperty(EnumProperty("HorizontalAlignment", &TextRenderComponent::HorizontalAlignment, HorizontalNames()));
    c->AddProperty(EnumProperty("VerticalAlignment", &TextRenderComponent::VerticalAlignment, VerticalNames()));
    return c;
  }();
  return C;
}

TextRenderComponent::TextRenderComponent() {
  // The mesh and the material are made once and then changed in place, so the pointers from
  // GetTextMesh and GetTextMaterial stay the same across rebuilds.
  TextMesh = NewObject<StaticMesh>(this, nullptr, "TextMesh");
  // BuildTextMesh writes to Sections[0] without a check, so this one section must exist from the
  // start.
  TextMesh->Sections.push_back({0, 0, 0});
  TextMesh->StaticMaterials.push_back({"Text", nullptr});
  TextMaterial = NewObject<Material>(this, nullptr, "TextMaterial");
  TextMaterial->ShaderName = "unlit";
  TextMaterial->Blend = BlendMode::Translucent;
  TextMesh->StaticMaterials[0].Material = TextMaterial;
}

TextRenderComponent::~TextRenderComponent() = default;

// No quads are laid out here. GetTextMesh finds the changed text itself when it is next asked, so
// several changes in a row cost one layout. Setting the same text again returns early and leaves
// the render state alone.
void TextRenderComponent::SetText(const std::string& text) {
  if (text == Text) return;
  Text = text;
  MarkRenderStateDirty();
}

// Colour is not part of the layout key, so a change keeps the quads as they are. GetTextMaterial
// copies the new value into the material on its next call.
void TextRenderComponent::SetTextRenderColor(const LinearColor& color) {
  if (color == TextRenderColor) return;
  TextRenderColor = color;
  MarkRenderStateDirty();
}

void TextRenderComponent::SetWorldSize(float size) {
  if (size == WorldSize) return;
  WorldSize = size;
  MarkRenderStateDirty();
}

void TextRenderComponent::SetHorizontalAlignment(TextHorizontalAlignment alignment) {
  if (alignment == HorizontalAlignment) return;
  HorizontalAlignment = alignment;
  MarkRenderStateDirty();
}

StaticMesh* TextRenderComponent::GetTextMesh() const {
  const LayoutKey layout = CurrentLayout();
  // Compares the fields themselves instead of waiting for a setter to report a change, because a
  // level may write them directly. The flag covers the first call, when BuiltLayout still holds
  // nothing but its defaults.
  if (!bMeshBuilt || !(layout == BuiltLayout)) {
    BuildTextMesh(layout);
    BuiltLayout = layout;
    bMeshBuilt = true;
  }
  return TextMesh;
}

MaterialInterface* TextRenderComponent::GetTextMaterial() const {
  // Written on every call, since the colour field can change without SetTextRenderColor. The atlas
  // below is bound only once, because all text shares one font.
  TextMaterial->VectorParameters["BaseColor"] = TextRenderColor;
  if (TextMaterial->TextureParameters.count("BaseTexture") == 0) {
    TextMaterial->TextureParameters["BaseTexture"] = GetAtlasTexture(*GetTextFont());
  }
  return TextMaterial;
}

Box TextRenderComponent::GetBounds() const {
  // Asking for the bounds first lays out the text if it is out of date, so the box matches the
  // current fields. Text that produces no quads has no valid box and takes the base class's
  // bounds.
  const StaticMesh* mesh = GetTextMesh();
  if (!mesh->GetBoundingBox().IsValid) return SceneComponent::GetBounds();
  return mesh->GetBoundingBox().TransformBy(GetComponentTransform());
}

// Layout and atlas both get their font here, so the UVs stored in the quads refer to the same
// atlas that the material binds.
Font* TextRenderComponent::GetTextFont() { return Font::GetDefaultFont("Regular", 48); }

TextRenderComponent::LayoutKey TextRenderComponent::CurrentLayout() const {
  // Filled by position, so the order must follow the members of LayoutKey; swapping the two scales
  // would still compile. A new field that moves the quads belongs here too, or changing it would
  // leave the old mesh in place.
  return {Text, WorldSize, HorizontalAlignment, VerticalAlignment, XScale, YScale};
}

// Refills the shared mesh in place. If the size is unusable or the font is not loaded, the layout
// is skipped but the closing steps still run, so the old quads give way to an empty mesh with zero
// triangles and a new revision.
void TextRenderComponent::BuildTextMesh(const LayoutKey& layout) const {
  StaticMesh& mesh = *TextMesh;
  mesh.Positions.clear();
  mesh.Normals.clear();
  mesh.UVs.clear();
  mesh.Indices.clear();
  const Font& font = *GetTextFont();
  // A font pixel is this many centimetres, so that one line is WorldSize tall (times YScale).
  const bool sizeUsable = std::isfinite(layout.WorldSize) && layout.WorldSize > 0 && font.GetSize() > 0;
  if (sizeUsable && font.IsLoaded()) {
    // With WorldSize 24 and a font size of 48, a pixel is 0.5 cm. An XScale of 2 then gives scaleX
    // 1 while scaleY stays 0.5, so the glyphs widen without growing taller.
    const float cmPerPixel = layout.WorldSize / font.GetSize();
    const float scaleX = cmPerPixel * layout.XScale;
    const float scaleY = cmPerPixel * layout.YScale;
    const float lineHeight = layout.WorldSize * layout.YScale;
    const std::vector<std::string> lines = SplitLines(layout.Text);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Height of the block's upper edge above the origin. Three lines of 26 make a block of 78,
    // which starts at 0 for Top, 39 for Center and 78 for Bottom, where its lower edge meets the
    // origin.
    const float blockTop = layout.Vertical == TextVerticalAlignment::Top      ? 0.0f
                           : layout.Vertical == TextVerticalAlignment::Center ? blockHeight * 0.5f
                                                                              : blockHeight;
    std::vector<FontGlyphQuad> quads;
    for (size_t i = 0; i < lines.size(); ++i) {
      float width = 0, height = 0;
      font.MeasureText(lines[i], scaleX, scaleY, width, height);
      const float right = layout.Horizontal == TextHorizontalAlignment::Left     ? 0.0f
                          : layout.Horizontal == TextHorizontalAlignment::Center ? -width * 0.5f
                                                                                 : -width;
      // Each line starts one line height lower: from a blockTop of 39 with lines of 26, the tops
      // are 39, 13 and -13.
      const float top = blockTop - lineHeight * static_cast<float>(i);
      quads.clear();
      font.LayoutText(lines[i], scaleX, scaleY, quads);
      for (const FontGlyphQuad& q : quads) AddGlyphQuad(mesh, q, right, top);
    }
  }
  // Each glyph adds six indices, so 5 glyphs give 30 indices and 10 triangles.
  mesh.Sections[0].NumTriangles = static_cast<uint32_t>(mesh.Indices.size() / 3);
  mesh.ComputeBounds();
  mesh.Revision = NextMeshRevision();
}

Texture2D* TextRenderComponent::GetAtlasTexture(const Font& font) {
  static std::map<const Font*, Texture2D*> Atlases;
  // A reference into the map, so the assignment below also fills the cache. A font seen for the
  // first time gets a null entry, which marks its texture as still to be made.
  Texture2D*& texture = Atlases[&font];
  if (texture != nullptr) return texture;
  texture = NewObject<Texture2D>(nullptr, nullptr, "TextAtlas");  // lives for the whole run, as the font does
  const std::vector<uint8_t>& coverage = font.GetAtlas();
  // A font without atlas data gives a texture without pixels, not a null pointer.
  if (coverage.empty()) return texture;
  texture->SizeX = font.GetAtlasWidth();
  texture->SizeY = font.GetAtlasHeight();
  texture->Pixels.resize(coverage.size() * 4);
  for (size_t i = 0; i < coverage.size(); ++i) {
    // Coverage byte 10 fills bytes 40 to 43. Keeping the colour white leaves the tint to
    // BaseColor, so one atlas serves text of every colour.
    uint8_t* pixel = &texture->Pixels[i * 4];
    pixel[0] = pixel[1] = pixel[2] = 255;
    pixel[3] = coverage[i];
  }
  texture->Revision = 1;
  return texture;
}
