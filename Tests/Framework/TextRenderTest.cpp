// Text render components: settings from a level, the glyph mesh (quads,
// alignment, line height, rebuilds), the text material, and a real offscreen
// frame in which the text reads the right way round.
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/TextRenderActor.h"
#include "Framework/TextRenderComponent.h"
#include "Framework/World.h"
#include "OffscreenGL.h"
#include "Platform/PlatformWindow.h"
#include "Render/Font.h"
#include "Render/GLRenderer.h"
#include "Render/Material.h"
#include "Render/StaticMesh.h"
#include "Render/Texture2D.h"
#include "TestWorld.h"

namespace {

struct TextFixture {
  TestWorld Test;
  TextRenderActor* Sign = nullptr;
  TextRenderComponent* Text = nullptr;

  explicit TextFixture(const std::string& text = "214") {
    Test.Load("/Game/Tests/Text", R"({"actors": []})");
    Sign = Test.GetWorld()->SpawnActor<TextRenderActor>();
    Text = Sign->GetTextRender();
    Text->SetText(text);
  }
  const StaticMesh& Mesh() const { return *Text->GetTextMesh(); }
  size_t Quads() const { return Mesh().Positions.size() / 4; }
  // The local box around the glyphs.
  Box Extent() const { return Mesh().GetBoundingBox(); }
};

TEST(TextRender, ALevelSetsTheTextAndItsLayoutOnTheActorsComponent) {
  TestWorld test;
  test.Load("/Game/Tests/TextLevel", R"({"actors": [
    {"class": "/Script/Engine.TextRenderActor", "name": "DoorSign", "tags": ["MotelNumber"],
     "components": {"TextRender": {"Text": "214", "TextRenderColor": [1, 0.5, 0], "WorldSize": 40,
                                   "HorizontalAlignment": "center", "VerticalAlignment": 2, "XScale": 1.5}}},
    {"class": "TextRenderActor", "name": "Odd",
     "components": {"TextRender": {"HorizontalAlignment": "Sideways", "VerticalAlignment": 7,
                                   "TextRenderColor": "red"}}}]})");
  TextRenderActor* sign = nullptr;
  TextRenderActor* odd = nullptr;
  for (TextRenderActor* a : test.GetWorld()->GetActorsOfClass<TextRenderActor>()) {
    (a->ActorHasTag("MotelNumber") ? sign : odd) = a;
  }
  ASSERT_NE(sign, nullptr);
  ASSERT_NE(odd, nullptr);
  // What the motel looks for: the actor's first text render component.
  auto* text = dynamic_cast<TextRenderComponent*>(sign->GetComponentByClass(TextRenderComponent::StaticClass()));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text, sign->GetRootComponent());
  EXPECT_EQ(text->GetName(), "TextRender");
  EXPECT_EQ(text->GetText(), "214");
  EXPECT_EQ(text->TextRenderColor, LinearColor(1, 0.5f, 0, 1));
  EXPECT_EQ(text->WorldSize, 40.0f);
  EXPECT_EQ(text->HorizontalAlignment, TextHorizontalAlignment::Center);
  EXPECT_EQ(text->VerticalAlignment, TextVerticalAlignment::Bottom);
  EXPECT_EQ(text->XScale, 1.5f);
  EXPECT_EQ(text->YScale, 1.0f);
  // Values that mean nothing leave the defaults.
  const TextRenderComponent* plain = odd->GetTextRender();
  EXPECT_EQ(plain->HorizontalAlignment, TextHorizontalAlignment::Left);
  EXPECT_EQ(plain->VerticalAlignment, TextVerticalAlignment::Top);
  EXPECT_EQ(plain->TextRenderColor, LinearColor::White);
  EXPECT_EQ(plain->WorldSize, 26.0f);
}

TEST(TextRender, OneQuadPerVisibleGlyphFacingTheReader) {
  const struct {
    const char* Text;
    size_t Quads;
  } cases[] = {
      {"214", 3}, {"2 1 4", 3}, {"  037  ", 3}, {"Room\n214", 7}, {"", 0}, {" ", 0}, {"\n\n", 0},
  };
  TextFixture f;
  for (const auto& c : cases) {
    f.Text->K2_SetText(c.Text);
    const StaticMesh& mesh = f.Mesh();
    EXPECT_EQ(f.Quads(), c.Quads) << '"' << c.Text << '"';
    ASSERT_EQ(mesh.Positions.size(), c.Quads * 4);
    ASSERT_EQ(mesh.Normals.size(), c.Quads * 4);
    ASSERT_EQ(mesh.UVs.size(), c.Quads * 8);
    EXPECT_EQ(mesh.Indices.size(), c.Quads * 6);
    ASSERT_EQ(mesh.Sections.size(), 1u);
    EXPECT_EQ(mesh.Sections[0].NumTriangles, c.Quads * 2);
    EXPECT_EQ(mesh.GetBoundingBox().IsValid, c.Quads > 0);
    for (size_t i = 0; i < mesh.Positions.size(); ++i) {
      EXPECT_EQ(mesh.Positions[i].X, 0.0) << "in the y-z plane";
      EXPECT_EQ(mesh.Normals[i], Vector(1, 0, 0));
      EXPECT_GE(mesh.UVs[2 * i], 0.0f);
      EXPECT_LE(mesh.UVs[2 * i], 1.0f);
    }
    // Each quad has area: no glyph collapsed to a line.
    for (size_t q = 0; q < f.Quads(); ++q) {
      EXPECT_LT(mesh.Positions[q * 4 + 1].Y, mesh.Positions[q * 4].Y) << "glyphs run along -y";
      EXPECT_LT(mesh.Positions[q * 4 + 2].Z, mesh.Positions[q * 4 + 1].Z);
    }
  }
  // Empty text: no triangles, and the bounds are the component's point.
  f.Sign->SetActorLocation(Vector(100, 200, 300));
  f.Text->K2_SetText("");
  const Box empty = f.Text->GetBounds();
  EXPECT_EQ(empty.GetCenter(), Vector(100, 200, 300));
  EXPECT_EQ(empty.GetSize(), Vector::ZeroVector);
}

// The reader looks along -x: their right is -y and their down is -z.
TEST(TextRender, AlignmentPutsTheOriginAtTheLeftCentreOrRightAndTopCentreOrBottom) {
  const double slack = 2.5;  // cm of side bearing and glyph padding
  TextFixture f("214");
  float advance = 0, lineHeight = 0;
  TextRenderComponent::GetTextFont()->MeasureText("214", 26.0f / 48, 26.0f / 48, advance, lineHeight);
  ASSERT_GT(advance, 26.0f);
  const double width = f.Extent().GetSize().Y;
  const struct {
    TextHorizontalAlignment Horizontal;
    TextVerticalAlignment Vertical;
    double MinY, MaxY, MinZ, MaxZ;  // the line's box, in cm
  } cases[] = {
      {TextHorizontalAlignment::Left, TextVerticalAlignment::Top, -advance, 0, -26, 0},
      {TextHorizontalAlignment::Right, TextVerticalAlignment::Bottom, 0, advance, 0, 26},
      {TextHorizontalAlignment::Center, TextVerticalAlignment::Center, -advance / 2, advance / 2, -13, 13},
  };
  for (const auto& c : cases) {
    f.Text->SetHorizontalAlignment(c.Horizontal);
    f.Text->VerticalAlignment = c.Vertical;
    const Box b = f.Extent();
    const int which = static_cast<int>(c.Horizontal);
    EXPECT_GE(b.Min.Y, c.MinY - slack) << which;
    EXPECT_LE(b.Max.Y, c.MaxY + slack) << which;
    EXPECT_GE(b.Min.Z, c.MinZ) << which;
    EXPECT_LE(b.Max.Z, c.MaxZ) << which;
    EXPECT_LT(b.Min.Y, c.MinY + slack) << which << ": the glyphs reach the line's far end";
    EXPECT_GT(b.Max.Y, c.MaxY - slack) << which << ": and its near end";
    EXPECT_NEAR(b.GetSize().Y, width, 1e-3) << "the alignment only moves the text";
  }
  // Each line is centred on its own.
  f.Text->K2_SetText("1\n22222");
  const StaticMesh& mesh = f.Mesh();
  ASSERT_EQ(f.Quads(), 6u);
  const double oneMid = (mesh.Positions[0].Y + mesh.Positions[1].Y) / 2;
  EXPECT_NEAR(oneMid, 0.0, 3.0) << "the short line sits in the middle, not at the long line's left";
}

TEST(TextRender, ALineIsWorldSizeTallTimesYScale) {
  const struct {
    float WorldSize, XScale, YScale;
    double LineStep;
  } cases[] = {{26, 1, 1, 26}, {52, 1, 1, 52}, {26, 1, 2, 52}, {10, 3, 1, 10}};
  TextFixture f("1\n1");
  f.Text->SetWorldSize(26);
  const Vector glyph26 = f.Extent().GetSize();
  for (const auto& c : cases) {
    f.Text->SetWorldSize(c.WorldSize);
    f.Text->XScale = c.XScale;
    f.Text->YScale = c.YScale;
    const StaticMesh& mesh = f.Mesh();
    ASSERT_EQ(f.Quads(), 2u);
    // Same glyph on both lines: the second is one line lower, straight down.
    EXPECT_NEAR(mesh.Positions[0].Z - mesh.Positions[4].Z, c.LineStep, 1e-3) << c.WorldSize << " x" << c.YScale;
    EXPECT_NEAR(mesh.Positions[0].Y, mesh.Positions[4].Y, 1e-6);
    // The glyph grows with the size and the scales.
    const double glyphHeight = mesh.Positions[0].Z - mesh.Positions[2].Z;
    const double glyphWidth = mesh.Positions[0].Y - mesh.Positions[1].Y;
    const double glyph26Height = (glyph26.Z - 26.0);  // two glyphs a line apart
    EXPECT_NEAR(glyphHeight, glyph26Height * c.WorldSize / 26 * c.YScale, 1e-3);
    EXPECT_NEAR(glyphWidth, glyph26.Y * c.WorldSize / 26 * c.XScale, 1e-3);
  }
  // A size that cannot be drawn gives no glyphs rather than a broken mesh.
  f.Text->SetWorldSize(0);
  EXPECT_EQ(f.Quads(), 0u);
}

TEST(TextRender, TheMeshIsRebuiltOnlyAfterAChange) {
  TextFixture f("214");
  StaticMesh* mesh = f.Text->GetTextMesh();
  const uint64_t first = mesh->Revision;
  const std::vector<Vector> before = mesh->Positions;
  EXPECT_EQ(f.Text->GetTextMesh()->Revision, first) << "asked again, nothing changed";
  f.Text->K2_SetText("214");
  EXPECT_EQ(f.Text->GetTextMesh()->Revision, first) << "the same text again";

  f.Text->K2_SetText("215");
  EXPECT_EQ(f.Text->GetTextMesh(), mesh) << "the same mesh object, new contents";
  const uint64_t second = mesh->Revision;
  EXPECT_GT(second, first);
  EXPECT_NE(mesh->Positions, before);
  const double height26 = f.Extent().GetSize().Z;
  // Fields set straight (as a level does) count as changes too.
  f.Text->WorldSize = 52;
  EXPECT_GT(f.Text->GetTextMesh()->Revision, second);
  EXPECT_NEAR(f.Extent().GetSize().Z, 2 * height26, 1e-3);

  // World bounds follow the glyphs and the component: turned to face -x, at x 500.
  f.Text->WorldSize = 26;
  f.Sign->SetActorLocationAndRotation(Vector(500, 0, 100), Rotator(0, 180, 0));
  const Box local = f.Extent();
  const Box world = f.Text->GetBounds();
  ASSERT_TRUE(world.IsValid);
  EXPECT_NEAR(world.Min.X, 500, 1e-6);
  EXPECT_NEAR(world.Max.X, 500, 1e-6);
  EXPECT_NEAR(world.Min.Y, -local.Max.Y, 1e-6) << "turned round, -y runs along +y";
  EXPECT_NEAR(world.Max.Y, -local.Min.Y, 1e-6);
  EXPECT_NEAR(world.Max.Z, 100 + local.Max.Z, 1e-6);
}

TEST(TextRender, TheMaterialIsUnlitTranslucentTextColourOverTheFontAtlas) {
  TextFixture f;
  f.Text->SetTextRenderColor(LinearColor(1, 0.2f, 0.1f, 0.8f));
  auto* material = dynamic_cast<Material*>(f.Text->GetTextMaterial());
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->ShaderName, "unlit");
  EXPECT_EQ(material->Blend, BlendMode::Translucent);
  LinearColor color;
  ASSERT_TRUE(material->GetVectorParameterValue("BaseColor", color));
  EXPECT_EQ(color, LinearColor(1, 0.2f, 0.1f, 0.8f));
  f.Text->TextRenderColor = LinearColor(0, 1, 0, 1);
  ASSERT_TRUE(f.Text->GetTextMaterial()->GetVectorParameterValue("BaseColor", color));
  EXPECT_EQ(color, LinearColor(0, 1, 0, 1)) << "a colour set straight reaches the material";

  Texture* sampled = nullptr;
  ASSERT_TRUE(material->GetTextureParameterValue("BaseTexture", sampled));
  auto* atlas = dynamic_cast<Texture2D*>(sampled);
  ASSERT_NE(atlas, nullptr);
  const Font& font = *TextRenderComponent::GetTextFont();
  ASSERT_EQ(atlas->SizeX, font.GetAtlasWidth());
  ASSERT_EQ(atlas->SizeY, font.GetAtlasHeight());
  ASSERT_EQ(atlas->Pixels.size(), font.GetAtlas().size() * 4);
  size_t covered = 0;
  bool white = true, alphaIsCoverage = true;
  for (size_t i = 0; i < font.GetAtlas().size(); ++i) {
    const uint8_t* p = &atlas->Pixels[i * 4];
    white = white && p[0] == 255 && p[1] == 255 && p[2] == 255;
    alphaIsCoverage = alphaIsCoverage && p[3] == font.GetAtlas()[i];
    covered += p[3] > 128 ? 1 : 0;
  }
  EXPECT_TRUE(white);
  EXPECT_TRUE(alphaIsCoverage);
  EXPECT_GT(covered, 1000u);
  // One atlas texture per font, shared by every text; each text its own material.
  TextRenderActor* other = f.Test.GetWorld()->SpawnActor<TextRenderActor>();
  Texture* shared = nullptr;
  ASSERT_TRUE(other->GetTextRender()->GetTextMaterial()->GetTextureParameterValue("BaseTexture", shared));
  EXPECT_EQ(shared, atlas);
  EXPECT_NE(other->GetTextRender()->GetTextMaterial(), material);
}

// A real frame: yellow text 2 m ahead of a camera at the origin, turned to face it, over a
// dark sky. Left and top aligned, it must lie right of and below the screen's centre.
TEST(TextRender, TextAppearsReadableInARenderedFrame) {
  CVN_OPEN_GL_OR_SKIP(OffscreenGL, gl, 160, 90);
  GLRenderer& renderer = *gl.Renderer;

  TextFixture f("88");
  f.Sign->SetActorLocationAndRotation(Vector(200, 0, 0), Rotator(0, 180, 0));
  f.Text->SetWorldSize(50);
  f.Text->SetTextRenderColor(LinearColor(1, 1, 0, 1));
  MeshDraw draw;
  draw.Mesh = f.Text->GetTextMesh();
  const Transform& t = f.Text->GetComponentTransform();
  const Vector axes[3] = {t.TransformVector(Vector(1, 0, 0)), t.TransformVector(Vector(0, 1, 0)),
                          t.TransformVector(Vector(0, 0, 1))};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) draw.Matrix[row * 4 + col] = axes[col][row];
    draw.Matrix[row * 4 + 3] = t.GetLocation()[row];
  }
  draw.Materials = {f.Text->GetTextMaterial()};
  draw.Bounds = f.Text->GetBounds();
  SceneView view;
  view.FOV = 90;
  SceneLighting lighting;
  lighting.SkyColor = LinearColor(0, 0, 0.05f, 1);
  lighting.FogDensity = 0;
  renderer.BeginFrame(160, 90);
  renderer.DrawScene(view, lighting, {draw});
  gl.ReadFrame();
  ASSERT_EQ(gl.W, 160);
  ASSERT_EQ(gl.H, 90);
  EXPECT_EQ(renderer.GetTrianglesLastFrame(), 4u) << "two glyphs of two triangles";

  // At 2 m, 80 px across for 200 cm: the 50 cm line is 20 px tall, right of x 80 and below y 45.
  int inText = 0, elsewhere = 0, wrongColour = 0;
  for (int y = 0; y < gl.H; ++y) {
    for (int x = 0; x < gl.W; ++x) {
      const std::array<int, 3> p = gl.Pixel(x, y);
      if (p[0] < 150 || p[1] < 150) continue;
      wrongColour += p[2] > 100 ? 1 : 0;
      const bool inBox = x >= 80 && x < 80 + 30 && y >= 45 && y < 45 + 21;
      (inBox ? inText : elsewhere) += 1;
    }
  }
  EXPECT_GT(inText, 60) << "the strokes of two eights";
  EXPECT_EQ(elsewhere, 0) << "nothing outside the text's box (a mirrored text lies left of the centre)";
  EXPECT_EQ(wrongColour, 0) << "yellow: the text colour times a white atlas";
  // The holes of the eights and the gap between the glyphs stay dark: glyphs, not a block.
  EXPECT_LT(inText, 30 * 21 / 2);
}

}  // namespace
