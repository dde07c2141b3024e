// The depth pre-pass in real offscreen GL frames: a view whose surfaces hide one another
// many times over lays their depth down first once the renderer has measured it, draws the
// same picture either way, and goes back to one pass when the view no longer needs it; the
// sky's share of the frame does not count as covered.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "OffscreenGL.h"
#include "Render/Material.h"
#include "Render/StaticMesh.h"

namespace {

Material* Unlit(const LinearColor& base) {
  auto* m = NewObject<Material>();
  m->ShaderName = "unlit";
  m->VectorParameters["BaseColor"] = base;
  return m;
}

// Square walls across the view along +x at the distances given, each its own section and
// material, in the order given (so the far ones are drawn first). They reach from the
// ground's level (z 0) down, so the sky fills the upper half of the frame.
MeshDraw WallsAt(const std::vector<double>& distances) {
  auto* mesh = NewObject<StaticMesh>(nullptr, nullptr, "Walls");
  std::vector<MaterialInterface*> materials;
  for (size_t k = 0; k < distances.size(); ++k) {
    const double x = distances[k];
    const auto first = static_cast<uint32_t>(mesh->Positions.size());
    for (const auto& [y, z] : {std::pair{-2000.0, -2000.0}, {2000.0, -2000.0}, {-2000.0, 0.0}, {2000.0, 0.0}}) {
      mesh->Positions.emplace_back(x, y, z);
      mesh->Normals.emplace_back(-1, 0, 0);
      mesh->UVs.insert(mesh->UVs.end(), {0.0f, 0.0f});
    }
    const auto index = static_cast<uint32_t>(mesh->Indices.size());
    mesh->Indices.insert(mesh->Indices.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
    mesh->Sections.push_back({index, 2, static_cast<int32_t>(k)});
    const bool nearest = x == *std::min_element(distances.begin(), distances.end());
    materials.push_back(Unlit(nearest ? LinearColor(0, 0.8f, 0, 1) : LinearColor(0.8f, 0, 0, 1)));
  }
  mesh->ComputeBounds();
  MeshDraw d;
  d.Mesh = mesh;
  d.Bounds = mesh->GetBoundingBox();
  d.Materials = materials;
  return d;
}

SceneLighting NightSky() {
  SceneLighting l;
  l.SunColor = LinearColor(0, 0, 0, 1);
  l.MoonColor = LinearColor(0, 0, 0, 1);
  l.SkyColor = LinearColor(0, 0, 0, 1);
  l.FogColor = LinearColor(0, 0, 0, 1);
  l.FogDensity = 0;
  l.bDrawSky = true;
  return l;
}

}  // namespace

TEST(DepthPrepass, GoesOnWhereSurfacesHideOneAnotherDrawsTheSamePictureAndGoesOffAgain) {
  constexpr int kSize = 64;
  CVN_OPEN_GL_OR_SKIP(OffscreenGL, gl, kSize, kSize);
  SceneView view;
  view.FOV = 90;
  const SceneLighting lighting = NightSky();
  const auto frame = [&](const MeshDraw& walls) {
    gl.Renderer->BeginFrame(kSize, kSize);
    gl.Renderer->DrawScene(view, lighting, {walls});
    gl.ReadFrame();
    return gl.Frame;
  };

  // Six walls, far first: every pixel under the horizon passes the depth test six times.
  const MeshDraw stack = WallsAt({600, 500, 400, 300, 200, 100});
  const std::vector<uint8_t> first = frame(stack);
  EXPECT_FALSE(gl.Renderer->IsDepthPrepassOn()) << "nothing measured before the first frame";
  const auto below = gl.Pixel(kSize / 2, kSize * 3 / 4);
  EXPECT_GT(below[1], 150) << "the nearest wall shows";
  EXPECT_LT(below[0], 20);
  for (int k = 0; k < 4 && !gl.Renderer->IsDepthPrepassOn(); ++k) frame(stack);
  ASSERT_TRUE(gl.Renderer->IsDepthPrepassOn());
  EXPECT_NEAR(gl.Renderer->GetMeasuredOverdraw(), 6.0f, 0.3f) << "per covered pixel, the sky's half left out";
  EXPECT_EQ(frame(stack), first) << "the pre-pass changes what is shaded, not the picture";

  // One wall: each pixel passes once, and the pre-pass stops paying.
  const MeshDraw single = WallsAt({300});
  for (int k = 0; k < 5 && gl.Renderer->IsDepthPrepassOn(); ++k) frame(single);
  EXPECT_FALSE(gl.Renderer->IsDepthPrepassOn());
  EXPECT_NEAR(gl.Renderer->GetMeasuredOverdraw(), 1.0f, 0.1f);
  const auto wall = gl.Pixel(kSize / 2, kSize * 3 / 4);
  EXPECT_GT(wall[1], 150);
}
