// The render scene as the engine fills it: primitives pushed by their
// components, what each quality group changes in what the scene hands on,
// the frame-rate readout, and in real offscreen GL frames the frames kept in
// flight and large surfaces lit tile by tile.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Actor.h"
#include "Framework/Console.h"
#include "Framework/FrameRateReadout.h"
#include "Framework/GameUserSettings.h"
#include "Framework/HierarchicalInstancedStaticMeshComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/WorldRenderScene.h"
#include "OffscreenGL.h"
#include "Render/Material.h"
#include "Render/NullCanvas.h"
#include "Render/NullRenderScene.h"
#include "Render/NullRenderer.h"
#include "Render/StaticMesh.h"
#include "TestMeshes.h"
#include "TestWorld.h"

namespace {

// A world with a small box far ahead, a large box near by and a patch of grass, all along +x
// from a camera at the origin.
struct SceneFixture {
  TestWorld Test;
  StaticMeshComponent* Far = nullptr;
  StaticMeshComponent* Near = nullptr;
  HierarchicalInstancedStaticMeshComponent* Grass = nullptr;

  SceneFixture() {
    Test.Load("/Game/Tests/Scene", R"({"actors": []})");
    Actor* a = Test.GetWorld()->SpawnActor<Actor>();
    Near = a->CreateDefaultSubobject<StaticMeshComponent>("Near");
    a->SetRootComponent(Near);
    Far = a->CreateDefaultSubobject<StaticMeshComponent>("Far");
    Far->SetupAttachment(Near);
    Grass = a->CreateDefaultSubobject<HierarchicalInstancedStaticMeshComponent>("Grass");
    Grass->SetupAttachment(Near);
    for (ActorComponent* c : a->GetComponents()) c->RegisterComponent();
    Near->SetStaticMesh(MakeBoxMesh(Vector(200, 200, 200)));
    Near->SetWorldLocation(Vector(1000, 0, 0));
    // 50 cm across at 150 m: drawn out to about 215 m at full view distance.
    Far->SetStaticMesh(MakeBoxMesh(Vector(25, 25, 25)));
    Far->SetWorldLocation(Vector(15000, 0, 0));
    Grass->SetStaticMesh(MakeBoxMesh(Vector(5, 5, 20)));
    Grass->SetCullDistances(3000, 5000);
    std::vector<Transform> blades;
    for (int i = 0; i < 50; ++i) blades.emplace_back(Vector(200 + 100.0 * i, 0, 0));
    Grass->AddInstances(blades, false, true);
  }
  NullRenderScene& Scene() {
    return dynamic_cast<NullRenderScene&>(Test.GetWorld()->GetSubsystem<WorldRenderScene>()->GetScene());
  }
  // The settings at one level for every group, a frame, and what the scene gives a camera at
  // the origin.
  SceneFrame AtLevel(int level) {
    Test.GetEngine().GetGameUserSettings()->SetOverallScalabilityLevel(level);
    Test.Step();
    SceneFrame frame;
    Scene().Gather(SceneView(), 16.0 / 9.0, frame);
    return frame;
  }
  const MeshDraw* DrawOf(const SceneFrame& frame, const PrimitiveComponent* c) const {
    for (const MeshDraw& d : frame.Draws) {
      if (d.Mesh == static_cast<const StaticMeshComponent*>(c)->GetStaticMesh()) return &d;
    }
    return nullptr;
  }
};

}  // namespace

TEST(RenderScene, PrimitivesHoldAHandleWhileRegisteredAndVisibleAndFollowTheirMoves) {
  SceneFixture f;
  ASSERT_NE(f.Near->RenderHandle, 0u);
  const RenderPrimitive* p = f.Scene().FindPrimitive(f.Near->RenderHandle);
  ASSERT_NE(p, nullptr);
  EXPECT_DOUBLE_EQ(p->Matrix[3], 1000.0);
  f.Near->SetWorldLocation(Vector(1500, 0, 0));
  EXPECT_DOUBLE_EQ(f.Scene().FindPrimitive(f.Near->RenderHandle)->Matrix[3], 1500.0) << "moves are pushed";
  EXPECT_DOUBLE_EQ(f.Scene().FindPrimitive(f.Far->RenderHandle)->Matrix[3], 15500.0) << "children move along";

  const size_t before = f.Scene().GetNumPrimitives();
  f.Near->SetVisibility(false);
  EXPECT_EQ(f.Near->RenderHandle, 0u);
  EXPECT_EQ(f.Scene().GetNumPrimitives(), before - 1);
  f.Near->SetVisibility(true);
  EXPECT_NE(f.Near->RenderHandle, 0u);
  f.Far->GetOwner()->Destroy();
  f.Test.Step();
  EXPECT_EQ(f.Scene().GetNumPrimitives(), 0u) << "a destroyed actor's primitives leave the scene";
}

TEST(RenderScene, EachQualityGroupChangesWhatTheSceneHandsOn) {
  SceneFixture f;
  const SceneFrame low = f.AtLevel(0), epic = f.AtLevel(3);
  EXPECT_EQ(f.Scene().GetViewSettings().Quality.ShadowQuality, 3) << "every group reaches the scene";
  EXPECT_EQ(f.Scene().GetViewSettings().Quality.PostProcessQuality, 3);

  // View distance: the small far box is drawn at Epic only; the near one always.
  EXPECT_NE(f.DrawOf(epic, f.Far), nullptr);
  EXPECT_EQ(f.DrawOf(low, f.Far), nullptr);
  EXPECT_NE(f.DrawOf(low, f.Near), nullptr);

  // Foliage: fewer blades and a shorter reach at Low, the set itself unchanged.
  const MeshDraw* grassLow = f.DrawOf(low, f.Grass);
  const MeshDraw* grassEpic = f.DrawOf(epic, f.Grass);
  ASSERT_NE(grassLow, nullptr);
  ASSERT_NE(grassEpic, nullptr);
  EXPECT_EQ(grassLow->Instances, grassEpic->Instances) << "the GPU's copy is kept";
  EXPECT_FLOAT_EQ(grassEpic->Density, 1.0f);
  EXPECT_FLOAT_EQ(grassEpic->CullEnd, 5000.0f);
  EXPECT_FLOAT_EQ(grassEpic->CullStart, 3000.0f);
  EXPECT_LT(grassLow->Density, 0.5f);
  EXPECT_LT(grassLow->CullEnd, 3000.0f);

  // What is drawn of the set: instance by instance, as the GPU keeps them.
  const auto kept = [&](const MeshDraw& d) {
    const auto count = static_cast<uint32_t>(d.Instances->size());
    const std::vector<uint32_t> order = ThinningOrder(count);
    int n = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const double distance = 200 + 100.0 * i;
      n += IsInstanceKept(order[i], count, distance, d.CullStart, d.CullEnd, d.Density) ? 1 : 0;
    }
    return n;
  };
  const int keptEpic = kept(*grassEpic), keptLow = kept(*grassLow);
  EXPECT_GT(keptEpic, 30) << "all 29 within 30 m, some of the band to 50 m";
  EXPECT_LT(keptEpic, 49);
  EXPECT_LT(keptLow, keptEpic / 3);
  EXPECT_GT(keptLow, 0);
}

TEST(RenderScene, CapturesLeaveOutFoliageBeyondTheirReach) {
  SceneFixture f;
  f.Test.Step();
  RenderCapture capture;
  capture.MaxFoliageDistance = 1000;
  SceneFrame frame;
  f.Scene().Gather(SceneView(), 1.0, frame, &capture);
  const MeshDraw* grass = f.DrawOf(frame, f.Grass);
  ASSERT_NE(grass, nullptr);
  EXPECT_FLOAT_EQ(grass->CullEnd, 1000.0f);
  EXPECT_FLOAT_EQ(grass->CullStart, 1000.0f) << "a hard cut at the capture's reach";
  capture.MaxFoliageDistance = 100;
  f.Scene().Gather(SceneView(), 1.0, frame, &capture);
  EXPECT_EQ(f.DrawOf(frame, f.Grass), nullptr) << "the whole set lies beyond: not handed on at all";
}

TEST(FrameRateReadout, StatFpsShowsFramesPerSecondAndFrameTimeUntilAskedAgain) {
  TestWorld test;
  test.Load("/Game/Tests/Fps", R"({"actors": []})");
  Engine& engine = test.GetEngine();
  FrameRateReadout* fps = engine.GetSubsystem<FrameRateReadout>();
  for (int i = 0; i <= 30; ++i) fps->FrameStartedAt(i / 60.0);
  EXPECT_EQ(fps->FpsText(), "60.0 FPS");
  EXPECT_EQ(fps->FrameTimeText(), "16.67 ms");

  Console* console = engine.GetSubsystem<Console>();
  const auto type = [&](const std::string& line) {
    console->SetOpen(true);
    console->TextTyped(line);
    console->Execute();
    console->SetOpen(false);
  };
  const auto painted = [&] {
    test.Step();
    const auto& canvas = dynamic_cast<NullRenderer&>(engine.GetRenderer()).GetLastCanvas();
    for (const CanvasCall* t : canvas.Texts()) {
      if (t->Text.ends_with(" FPS")) return t->X > canvas.ClipX / 2 && t->Y < 40;
    }
    return false;
  };
  EXPECT_FALSE(painted());
  type("stat fps");
  EXPECT_TRUE(painted()) << "in the top right corner";
  type("  Stat   FPS ");
  EXPECT_FALSE(painted()) << "a second one hides it";
}

TEST(GLFrames, AtMostTwoFramesAreInFlight) {
  CVN_OPEN_GL_OR_SKIP(OffscreenGL, gl, 64, 64);
  for (int i = 0; i < 6; ++i) {
    gl.Renderer->BeginFrame(64, 64);
    gl.Renderer->EndFrame();
    EXPECT_LE(gl.Renderer->GetFramesInFlight(), 2) << "frame " << i;
  }
}

TEST(GLFrames, LargeSurfacesAreLitTileByTileWithoutSeams) {
  CVN_OPEN_GL_OR_SKIP(OffscreenGL, gl, 96, 96);
  // A floor 40 m wide seen from above, with a lamp over each end: far more than one tile,
  // each end lit by its own lamp only.
  auto* grey = NewObject<Material>();
  grey->ShaderName = "lit";
  grey->VectorParameters["BaseColor"] = LinearColor(0.5f, 0.5f, 0.5f, 1);
  StaticMesh* floor = MakeBoxMesh(Vector(2000, 2000, 1));
  MeshDraw d;
  d.Mesh = floor;
  d.Bounds = floor->GetBoundingBox();
  d.Materials = {grey};
  SceneLighting l;
  l.SkyColor = LinearColor(0, 0, 0, 1);
  l.SunColor = LinearColor(0, 0, 0, 1);
  l.Ambient = LinearColor(0, 0, 0, 1);
  l.FogDensity = 0;
  for (const double x : {-1500.0, 1500.0}) {
    SceneLighting::Local lamp;
    lamp.Position = Vector(x, 0, 200);
    lamp.Color = LinearColor(1, 1, 1, 1);
    lamp.Radius = 1200;
    l.Locals.push_back(lamp);
  }
  SceneView above;
  above.Location = Vector(0, 0, 2000);
  above.Rotation = Rotator(-90, 0, 0);
  gl.Renderer->BeginFrame(96, 96);
  gl.Renderer->DrawScene(above, l, {d});
  gl.ReadFrame();
  // Looking down with yaw 0, world +x is up the screen: the lamps sit 36 pixels above and
  // below the centre; the middle of the floor is out of both lamps' reach.
  EXPECT_GT(gl.Pixel(48, 12)[0], 60) << "under the lamp at +x";
  EXPECT_GT(gl.Pixel(48, 84)[0], 60) << "under the lamp at -x";
  EXPECT_LT(gl.Pixel(48, 48)[0], 5) << "between the lamps: dark";
  // Along a line through a lamp the light falls off smoothly across tile edges.
  for (int y = 1; y < 30; ++y) {
    EXPECT_LE(std::abs(gl.Pixel(48, y)[0] - gl.Pixel(48, y - 1)[0]), 25) << "row " << y;
  }
}
