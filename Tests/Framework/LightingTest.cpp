// Light in real offscreen GL frames: a lamp does not light through a wall, a
// roof shades the floor under it from the sun, bright colours keep their hue
// through the tone curve at every post-process level, the moon shows where it is,
// lit toward the sun, and stars show above the horizon only; headless, the player's shadow and post-process
// levels reach the view the null scene is given.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/GameUserSettings.h"
#include "Framework/WorldRenderScene.h"
#include "OffscreenGL.h"
#include "Render/Material.h"
#include "Render/NullRenderScene.h"
#include "Render/StaticMesh.h"
#include "TestMeshes.h"
#include "TestWorld.h"

namespace {

Material* Lit(const LinearColor& base) {
  auto* m = NewObject<Material>();
  m->ShaderName = "lit";
  m->VectorParameters["BaseColor"] = base;
  return m;
}

MeshDraw BoxAt(const Vector& centre, const Vector& halfSize, Material* material) {
  MeshDraw d;
  d.Mesh = MakeBoxMesh(halfSize);
  const double m[12] = {1, 0, 0, centre.X, 0, 1, 0, centre.Y, 0, 0, 1, centre.Z};
  std::copy(m, m + 12, d.Matrix);
  d.Bounds = d.Mesh->GetBoundingBox().ShiftBy(centre);
  d.Materials = {material};
  return d;
}

// Nothing but the lights a test gives: no sun, no ambient, a black sky, no fog.
SceneLighting Dark() {
  SceneLighting l;
  l.SunColor = LinearColor(0, 0, 0, 1);
  l.MoonColor = LinearColor(0, 0, 0, 1);
  l.Ambient = LinearColor(0, 0, 0, 1);
  l.SkyColor = LinearColor(0, 0, 0, 1);
  l.FogDensity = 0;
  return l;
}

SceneView LookingDown(double height, int shadowQuality) {
  SceneView v;
  v.Location = Vector(0, 0, height);
  v.Rotation = Rotator(-90, 0, 0);
  v.ShadowQuality = shadowQuality;
  return v;
}

constexpr int kSize = 128;

// Straight down from the view's height: the screen's right is +y and its top +x.
std::array<int, 2> PixelOf(const OffscreenGL& gl, double height, double x, double y) {
  const double perPixel = 2.0 * height / gl.W;
  return {static_cast<int>(gl.W / 2 + y / perPixel), static_cast<int>(gl.H / 2 - x / perPixel)};
}

}  // namespace

TEST(Lighting, ALampDoesNotLightAMeshBehindAWallOnceShadowsAreOn) {
  CVN_OPEN_GL_OR_SKIP(OffscreenGL, gl, kSize, kSize);
  Material* white = Lit(LinearColor(0.8f, 0.8f, 0.8f, 1));
  // A wall along x at y 0, a lamp on its -y side on top of a post that holds it, one box beside
  // the lamp and one behind the wall.
  const std::vector<MeshDraw> draws = {
      BoxAt(Vector(0, 0, -5), Vector(1000, 1000, 5), white), BoxAt(Vector(0, 0, 200), Vector(600, 10, 200), white),
      BoxAt(Vector(0, -230, 25), Vector(50, 50, 25), white), BoxAt(Vector(0, 150, 25), Vector(50, 50, 25), white),
      BoxAt(Vector(0, -150, 150), Vector(6, 6, 150), white)};
  SceneLighting lighting = Dark();
  SceneLighting::Local lamp;
  lamp.Position = Vector(0, -150, 250);
  lamp.Color = LinearColor(1, 0.9f, 0.8f, 1);
  lamp.Radius = 700;
  lighting.Locals = {lamp};
  for (const int quality : {0, 1, 2, 3}) {
    SCOPED_TRACE(quality);
    gl.Renderer->BeginFrame(kSize, kSize);
    gl.Renderer->DrawScene(LookingDown(1200, quality), lighting, draws);
    gl.ReadFrame();
    const auto beside = PixelOf(gl, 1150, 0, -240);
    const auto behind = PixelOf(gl, 1150, 0, 150);
    EXPECT_GT(gl.Pixel(beside[0], beside[1])[0], 60) << "the box beside the lamp is lit (its post casts nothing)";
    if (quality == 0) {
      EXPECT_GT(gl.Pixel(behind[0], behind[1])[0], 40) << "no shadows at Low: the lamp reaches through";
    } else {
      EXPECT_LT(gl.Pixel(behind[0], behind[1])[0], 8) << "the wall stops the lamp's light";
    }
  }
}

TEST(Lighting, ARoofShadesTheFloorUnderItFromTheSunUnlessItCastsNoShadow) {
  CVN_OPEN_GL_OR_SKIP(OffscreenGL, gl, kSize, kSize);
  Material* white = Lit(LinearColor(0.8f, 0.8f, 0.8f, 1));
  SceneLighting lighting = Dark();
  lighting.SunDirection = Vector(0.2, 0.1, -1).GetSafeNormal();
  lighting.SunColor = LinearColor(1, 1, 1, 1);
  lighting.Ambient = LinearColor(0.05f, 0.05f, 0.05f, 1);
  struct Case {
    int Quality;
    bool bRoofCasts;
    bool bShaded;
  } cases[] = {{0, true, false}, {1, true, true}, {2, true, true}, {3, true, true}, {3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "quality " << c.Quality << " roof casts " << c.bRoofCasts);
    std::vector<MeshDraw> draws = {BoxAt(Vector(0, 0, -5), Vector(1000, 1000, 5), white),
                                   BoxAt(Vector(0, 0, 300), Vector(150, 150, 5), white)};
    draws[1].bCastShadow = c.bRoofCasts;
    // The camera under the roof: the floor below it, and beyond the roof's shadow at the edge.
    gl.Renderer->BeginFrame(kSize, kSize);
    gl.Renderer->DrawScene(LookingDown(250, c.Quality), lighting, draws);
    gl.ReadFrame();
    const auto under = PixelOf(gl, 250, 30, 20);
    const auto open = PixelOf(gl, 250, -230, 0);
    EXPECT_GT(gl.Pixel(open[0], open[1])[0], 150) << "sunlit floor beyond the roof";
    const int underRoof = gl.Pixel(under[0], under[1])[0];
    if (c.bShaded) {
      EXPECT_LT(underRoof, 90) << "the floor under the roof has only the sky's light";
    } else {
      EXPECT_GT(underRoof, 150) << "the sun reaches the floor";
    }
  }
}

TEST(Lighting, ShadowMapsAreKeptWhileNothingMovesAndFollowACasterThatDoes) {
  CVN_OPEN_GL_OR_SKIP(OffscreenGL, gl, kSize, kSize);
  Material* white = Lit(LinearColor(0.8f, 0.8f, 0.8f, 1));
  SceneLighting lighting = Dark();
  lighting.SunDirection = Vector(0, 0, -1);
  lighting.SunColor = LinearColor(1, 1, 1, 1);
  SceneLighting::Local lamp;
  lamp.Position = Vector(0, 0, 250);
  lamp.Color = LinearColor(0.2f, 0.2f, 0.2f, 1);
  lamp.Radius = 400;
  lighting.Locals = {lamp};
  std::vector<MeshDraw> draws = {BoxAt(Vector(0, 0, -5), Vector(1000, 1000, 5), white),
                                 BoxAt(Vector(-100, 0, 400), Vector(60, 60, 5), white)};
  // The camera under the board, looking down at the floor.
  const SceneView view = LookingDown(300, 2);
  const auto frame = [&] {
    gl.Renderer->BeginFrame(kSize, kSize);
    gl.Renderer->DrawScene(view, lighting, draws);
    gl.ReadFrame();
    return gl.Renderer->GetTrianglesLastFrame();
  };
  // The first frame draws every caster as new, the second as standing still; then the maps stay.
  const uint64_t first = frame();
  frame();
  const uint64_t still = frame();
  // (The floor's top and bottom cover the same pixels, so its depth may be laid down first.)
  const uint64_t floorDrawn = gl.Renderer->IsDepthPrepassOn() ? 24u : 12u;
  EXPECT_EQ(still, floorDrawn) << "only the floor in view is drawn: the maps are kept";
  EXPECT_GT(first, still);
  const auto shade = [&](double x) {
    const auto p = PixelOf(gl, 300, x, 0);
    return gl.Pixel(p[0], p[1])[0];
  };
  EXPECT_LT(shade(-100), 90) << "under the board";
  EXPECT_GT(shade(100), 150);
  // The board moves across: its shadow goes with it.
  draws[1] = BoxAt(Vector(100, 0, 400), Vector(60, 60, 5), white);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const uint64_t drawn = frame();
    if (k == 0) {
      EXPECT_GT(drawn, floorDrawn) << "the board is drawn again where it is now";
    }
    EXPECT_GT(shade(-100), 150);
    EXPECT_LT(shade(100), 90) << "under the board where it is now";
  }
}

TEST(Lighting, BrightColoursKeepTheirHueThroughTheToneCurve) {
  CVN_OPEN_GL_OR_SKIP(OffscreenGL, gl, 32, 32);
  struct Case {
    LinearColor Emissive;
    const char* What;
  } cases[] = {{LinearColor(0, 4, 0, 1), "green four times over white"},
               {LinearColor(0.4f, 7, 3.2f, 1), "a green traffic lens"}};
  for (const Case& c : cases) {
    for (const int quality : {0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << c.What << ", post-process quality " << quality);
      auto* m = NewObject<Material>();
      m->ShaderName = "unlit";
      m->VectorParameters["BaseColor"] = LinearColor(0, 0, 0, 1);
      m->VectorParameters["Emissive"] = c.Emissive;
      SceneView view;
      view.PostProcessQuality = quality;
      gl.Renderer->BeginFrame(32, 32);
      gl.Renderer->DrawScene(view, Dark(), {BoxAt(Vector(300, 0, 0), Vector(10, 600, 600), m)});
      gl.ReadFrame();
      const std::array<int, 3> p = gl.Pixel(16, 16);
      EXPECT_GT(p[1], 240) << "bright";
      EXPECT_GT(p[1] - p[0], 100) << "green, not white";
      EXPECT_GT(p[1] - p[2], 50) << "green, not cyan";
    }
  }
}

TEST(Lighting, TheViewTakesThePlayersShadowPostProcessAndTextureLevels) {
  TestWorld test;
  test.Load("/Game/Tests/Quality", R"({"actors": [{"class": "PointLight", "location": [0, 0, 100]}]})");
  GameUserSettings* settings = test.GetEngine().GetGameUserSettings();
  ASSERT_NE(settings, nullptr);
  auto& scene = dynamic_cast<NullRenderScene&>(test.GetWorld()->GetSubsystem<WorldRenderScene>()->GetScene());
  struct Case {
    int Overall, Shadow;
  } cases[] = {{0, 0}, {3, 3}, {3, 0}, {1, 2}};
  for (const Case& c : cases) {
    settings->SetOverallScalabilityLevel(c.Overall);
    settings->SetShadowQuality(c.Shadow);
    const uint64_t before = scene.ViewsDrawn;
    test.Step();
    ASSERT_GT(scene.ViewsDrawn, before);
    EXPECT_EQ(scene.LastView.View.ShadowQuality, c.Shadow) << "overall " << c.Overall;
    EXPECT_EQ(scene.LastView.View.PostProcessQuality, c.Overall) << "shadow " << c.Shadow;
    EXPECT_EQ(scene.LastView.View.TextureQuality, c.Overall) << "shadow " << c.Shadow;
    EXPECT_TRUE(scene.LastView.Lighting.bDrawSky) << "a world's view has its sky";
  }
}

// The moon low over the horizon of a black night sky (no cloud that low), seen through a
// narrow view along +x: its disc where the lighting puts it, even at the edge of the view,
// lit on the side that faces the sun.
TEST(Lighting, TheMoonShowsWhereItIsLitOnTheSideTowardTheSun) {
  constexpr int kW = 256, kH = 128;
  CVN_OPEN_GL_OR_SKIP(OffscreenGL, gl, kW, kH);
  SceneView view;
  view.FOV = 20;
  const double tanHalf = std::tan(10.0 * 3.14159265358979 / 180.0), aspect = double(kW) / kH;
  const auto pixelOf = [&](const Vector& d) {
    return std::array<int, 2>{static_cast<int>(kW / 2 + d.Y / d.X / tanHalf * kW / 2),
                              static_cast<int>(kH / 2 - d.Z / d.X / (tanHalf / aspect) * kH / 2)};
  };
  struct Case {
    double Across;  // of the half-width of the view, to the right
    Vector ToSun;
    bool bMoonUp;
    const char* What;
  } cases[] = {{0, Vector(-1, 0, -0.3), true, "full: the sun behind the viewer"},
               {0.96, Vector(-1, 0, -0.3), true, "at the right edge of the view"},
               {0, Vector(-1, 0, -0.3), false, "no moon tonight"},
               {0, Vector(0, 1, -0.2), true, "half: the sun to the right"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SceneLighting lighting = Dark();
    lighting.bDrawSky = true;
    lighting.FogColor = LinearColor(0, 0, 0, 1);
    lighting.SunDirection = -c.ToSun.GetSafeNormal();
    if (c.bMoonUp) lighting.MoonColor = LinearColor(0.3f, 0.3f, 0.35f, 1);
    const Vector toMoon = Vector(1, c.Across * tanHalf, 0.004).GetSafeNormal();
    lighting.MoonDirection = -toMoon;
    gl.Renderer->BeginFrame(kW, kH);
    gl.Renderer->DrawScene(view, lighting, {});
    gl.ReadFrame();
    const auto at = pixelOf(toMoon);
    const int centre = gl.Pixel(at[0], at[1])[0];
    const int left = gl.Pixel(at[0] - 4, at[1])[0], right = gl.Pixel(at[0] + 4, at[1])[0];
    const int away = gl.Pixel(at[0] - 20, at[1])[0];
    EXPECT_LT(away, 20) << "night sky beside the moon";
    if (!c.bMoonUp) {
      EXPECT_LT(centre, 20);
    } else if (c.ToSun.Y > 0) {
      EXPECT_GT(right, left + 60) << "the half toward the sun is the lit one";
    } else {
      EXPECT_GT(centre, 150) << "a bright disc";
      EXPECT_GT(std::min(left, right), 150);
    }
  }
}

// Two stars of the dome's material on a black night, one a little above the horizon and one
// as far below it (where a level has its sea of cloud or its ground): only the first shows.
TEST(Lighting, StarsShineAboveTheHorizonAndNotBelowIt) {
  constexpr int kW = 256, kH = 128;
  CVN_OPEN_GL_OR_SKIP(OffscreenGL, gl, kW, kH);
  auto* stars = NewObject<Material>();
  stars->ShaderName = "stars";
  stars->Blend = BlendMode::Additive;
  stars->ScalarParameters["Night"] = 1.0f;
  SceneView view;
  view.FOV = 20;
  const double tanHalf = std::tan(10.0 * 3.14159265358979 / 180.0), aspect = double(kW) / kH;
  SceneLighting lighting = Dark();
  lighting.FogColor = LinearColor(0, 0, 0, 1);
  struct Case {
    double Height;  // of the star's box at 100 m along +x
    bool bSeen;
  } cases[] = {{400, true}, {-400, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Height);
    // One quad facing the viewer carries one star, brightest at its middle (UV 0.5, 0.5).
    auto* quad = NewObject<StaticMesh>(nullptr, nullptr, "StarQuad");
    quad->Positions = {Vector(0, -150, -150), Vector(0, 150, -150), Vector(0, -150, 150), Vector(0, 150, 150)};
    quad->Normals.assign(4, Vector(-1, 0, 0));
    quad->UVs = {0, 1, 1, 1, 0, 0, 1, 0};
    quad->Indices = {0, 1, 2, 1, 3, 2};
    quad->ComputeBounds();
    MeshDraw star;
    star.Mesh = quad;
    const double m[12] = {1, 0, 0, 10000, 0, 1, 0, 0, 0, 0, 1, c.Height};
    std::copy(m, m + 12, star.Matrix);
    star.Bounds = quad->GetBoundingBox().ShiftBy(Vector(10000, 0, c.Height));
    star.Materials = {stars};
    gl.Renderer->BeginFrame(kW, kH);
    gl.Renderer->DrawScene(view, lighting, {star});
    gl.ReadFrame();
    const int y = static_cast<int>(kH / 2 - c.Height / 10000 / (tanHalf / aspect) * kH / 2);
    const int brightest = gl.Pixel(kW / 2, y)[0];
    if (c.bSeen) {
      EXPECT_GT(brightest, 100) << "a star over the horizon";
    } else {
      EXPECT_LT(brightest, 10) << "below the horizon the dome shows nothing";
    }
  }
}
