// Instanced mesh components: adding and clearing instances, world and
// relative transforms, culling by distance and by the view, and a real
// offscreen frame in which the instances show.
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Actor.h"
#include "Framework/HierarchicalInstancedStaticMeshComponent.h"
#include "Framework/World.h"
#include "OffscreenGL.h"
#include "Platform/PlatformWindow.h"
#include "Render/GLRenderer.h"
#include "Render/Material.h"
#include "Render/MaterialResource.h"
#include "Render/RenderScene.h"
#include "Render/ViewFrustum.h"
#include "TestMeshes.h"
#include "TestWorld.h"

namespace {

struct InstancedFixture {
  TestWorld Test;
  InstancedStaticMeshComponent* Grass = nullptr;

  InstancedFixture() {
    Test.Load("/Game/Tests/Instances", R"({"actors": []})");
    Actor* field = Test.GetWorld()->SpawnActor<Actor>();
    Grass = field->CreateDefaultSubobject<HierarchicalInstancedStaticMeshComponent>("Grass");
    field->SetRootComponent(Grass);
    Grass->RegisterComponent();
    field->SetActorLocation(Vector(1000, 0, 0));
    Grass->SetStaticMesh(MakeBoxMesh(Vector(5, 5, 5)));
  }
  // Instances along +x from the component, every 100 cm, 0 to count-1.
  void AddRow(int count) {
    std::vector<Transform> row;
    for (int i = 0; i < count; ++i) row.emplace_back(Vector(100.0 * i, 0, 0));
    Grass->AddInstances(row, false);
  }
  size_t Visible(const Vector& from, const ViewFrustum* frustum = nullptr) const {
    std::vector<std::array<double, 12>> out;
    Grass->GatherVisibleInstances(from, frustum, out);
    return out.size();
  }
};

TEST(InstancedMesh, AddsInstancesRelativeOrInWorldSpaceAndClearsThem) {
  InstancedFixture f;
  EXPECT_EQ(f.Grass->AddInstance(Transform(Vector(0, 50, 0))), 0);
  EXPECT_EQ(f.Grass->AddInstance(Transform(Vector(1000, 0, 300)), true), 1);
  const std::vector<int32_t> indices = f.Grass->AddInstances({Transform(), Transform()}, true);
  EXPECT_EQ(indices, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(f.Grass->GetInstanceCount(), 4);
  Transform t;
  ASSERT_TRUE(f.Grass->GetInstanceTransform(0, t, true));
  EXPECT_EQ(t.GetLocation(), Vector(1000, 50, 0));
  ASSERT_TRUE(f.Grass->GetInstanceTransform(1, t, false));
  EXPECT_EQ(t.GetLocation(), Vector(0, 0, 300));
  EXPECT_FALSE(f.Grass->GetInstanceTransform(4, t));
  EXPECT_FALSE(f.Grass->GetInstanceTransform(-1, t));
  // The bounds hold every instance (boxes 10 cm across).
  const Box bounds = f.Grass->GetBounds();
  EXPECT_EQ(bounds.Min, Vector(995, -5, -5));
  EXPECT_EQ(bounds.Max, Vector(1005, 55, 305));
  f.Grass->ClearInstances();
  EXPECT_EQ(f.Grass->GetInstanceCount(), 0);
  EXPECT_EQ(f.Visible(Vector::ZeroVector), 0u);
  EXPECT_FALSE(f.Grass->GetBounds().IsValid);
}

TEST(InstancedMesh, CullDistancesThinInstancesBetweenStartAndEndAndDropThemBeyond) {
  InstancedFixture f;
  f.AddRow(100);  // from x 1000 to 10900
  const Vector camera(1000, 0, 0);
  EXPECT_EQ(f.Visible(camera), 100u) << "no cull distance: all drawn";
  f.Grass->SetCullDistances(0, 2050);
  EXPECT_EQ(f.Visible(camera), 21u) << "within 2050 cm: 0 to 2000";
  // A band: all up to 2000, none past 6000, a falling share between.
  f.Grass->SetCullDistances(2000, 6000);
  const size_t banded = f.Visible(camera);
  EXPECT_GT(banded, 21u + 5u);
  EXPECT_LT(banded, 61u - 5u);
  EXPECT_EQ(f.Visible(camera), banded) << "the same instances every frame";
  // Walking to the far end brings the far ones in and drops the near ones.
  f.Grass->SetCullDistances(0, 550);
  EXPECT_EQ(f.Visible(Vector(10900, 0, 0)), 6u);
  // A start past the end acts as a hard end.
  f.Grass->SetCullDistances(9000, 550);
  EXPECT_EQ(f.Visible(camera), 6u);
}

TEST(InstancedMesh, InstancesOutsideTheViewAreNotDrawn) {
  InstancedFixture f;
  f.AddRow(10);
  const ViewFrustum ahead(Vector(0, 0, 0), Rotator(0, 0, 0), 90.0f, 16.0 / 9.0, 10.0, 100000.0);
  const ViewFrustum behind(Vector(0, 0, 0), Rotator(0, 180, 0), 90.0f, 16.0 / 9.0, 10.0, 100000.0);
  const ViewFrustum shortSighted(Vector(0, 0, 0), Rotator(0, 0, 0), 90.0f, 16.0 / 9.0, 10.0, 1450.0);
  EXPECT_EQ(f.Visible(Vector::ZeroVector, &ahead), 10u);
  EXPECT_EQ(f.Visible(Vector::ZeroVector, &behind), 0u);
  EXPECT_EQ(f.Visible(Vector::ZeroVector, &shortSighted), 5u) << "x 1000 to 1400 before the far plane";
}

TEST(MaterialResource, ReadyWithABaseMaterialAndCompiledShaders) {
  EXPECT_FALSE(IsMaterialResourceReady(nullptr));
  auto* material = NewObject<Material>();
  EXPECT_TRUE(IsMaterialResourceReady(material)) << "headless: nothing to compile";
}

// A real frame: instanced red boxes in front of a camera over a dark sky, read back.
TEST(InstancedMesh, InstancesAppearInARenderedFrame) {
  CVN_OPEN_GL_OR_SKIP(OffscreenGL, gl, 160, 90);
  GLRenderer& renderer = *gl.Renderer;
  auto* red = NewObject<Material>();
  red->ShaderName = "unlit";
  red->VectorParameters["BaseColor"] = LinearColor(1, 0, 0, 1);
  EXPECT_TRUE(IsMaterialResourceReady(red));

  InstancedFixture f;
  f.Grass->SetMaterial(0, red);
  // One box left of centre and one right, 5 m ahead of a camera at the origin; one straight
  // ahead 25 m out, past the cull distance the draw gives.
  f.Grass->AddInstance(Transform(Rotator(), Vector(500, -150, 0), Vector(5, 5, 5)), true);
  f.Grass->AddInstance(Transform(Rotator(), Vector(500, 150, 0), Vector(5, 5, 5)), true);
  f.Grass->AddInstance(Transform(Rotator(), Vector(2500, 0, 0), Vector(20, 20, 20)), true);
  RenderPrimitive primitive;
  ASSERT_TRUE(f.Grass->GetRenderPrimitive(primitive));
  ASSERT_EQ(primitive.Instances->size(), 3u);
  SceneView view;
  view.FOV = 90;
  MeshDraw draw;
  draw.Mesh = f.Grass->GetStaticMesh();
  draw.Materials = {red};
  draw.Instances = primitive.Instances.get();
  draw.Bounds = primitive.Bounds;
  SceneLighting lighting;
  lighting.SkyColor = LinearColor(0, 0, 0.05f, 1);
  lighting.FogDensity = 0;
  for (const float cullEnd : {0.0f, 1000.0f}) {
    draw.CullEnd = cullEnd;
    renderer.BeginFrame(160, 90);
    renderer.DrawScene(view, lighting, {draw});
    gl.ReadFrame();
    ASSERT_EQ(gl.W, 160);
    // 150 cm aside at 500 cm ahead: 80 + 80 * 150 / 500 = 104 (and 56) across, 45 down.
    for (const int x : {56, 104}) {
      EXPECT_GT(gl.Pixel(x, 45)[0], 200) << "x " << x;
      EXPECT_LT(gl.Pixel(x, 45)[1], 40) << "x " << x;
    }
    if (cullEnd > 0) {
      EXPECT_LT(gl.Pixel(80, 45)[0], 30) << "the far box is past its cull distance: sky";
    } else {
      EXPECT_GT(gl.Pixel(80, 45)[0], 200) << "no cull distance: the far box shows";
    }
    EXPECT_EQ(renderer.GetTrianglesLastFrame(), 36u) << "three boxes of 12 triangles handed over";
  }
}

}  // namespace
