// The renderer beyond plain meshes, in real offscreen GL frames where a
// context can be had: render targets and material draws into them, scene
// captures with a clip plane, sampling a capture at screen positions,
// projected decals and shader readiness; and headless, the render queue and
// what scene gathering hands over for captures and cloud layers.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Actor.h"
#include "Framework/SceneCaptureComponent2D.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/VolumetricCloudComponent.h"
#include "Framework/WorldRenderScene.h"
#include "OffscreenGL.h"
#include "Render/KismetRenderingLibrary.h"
#include "Render/Material.h"
#include "Render/MaterialInstanceDynamic.h"
#include "Render/MaterialResource.h"
#include "Render/NullRenderScene.h"
#include "Render/RenderCommands.h"
#include "Render/StaticMesh.h"
#include "Render/Texture2D.h"
#include "TestMeshes.h"
#include "TestWorld.h"

namespace {

Material* MakeMaterial(const std::string& shader, const LinearColor& base, BlendMode blend = BlendMode::Opaque) {
  auto* m = NewObject<Material>();
  m->ShaderName = shader;
  m->Blend = blend;
  m->VectorParameters["BaseColor"] = base;
  return m;
}

void Place(MeshDraw& d, const Vector& at, const Vector& scale = Vector(1, 1, 1)) {
  const double m[12] = {scale.X, 0, 0, at.X, 0, scale.Y, 0, at.Y, 0, 0, scale.Z, at.Z};
  std::copy(m, m + 12, d.Matrix);
}

MeshDraw BoxDraw(StaticMesh* mesh, const Vector& at, Material* material) {
  MeshDraw d;
  d.Mesh = mesh;
  Place(d, at);
  d.Bounds = mesh->GetBoundingBox().ShiftBy(at);
  d.Materials = {material};
  return d;
}

// The null scene a headless test world draws into.
NullRenderScene& NullSceneOf(TestWorld& test) {
  return dynamic_cast<NullRenderScene&>(test.GetWorld()->GetSubsystem<WorldRenderScene>()->GetScene());
}

// A frame stepped (the world's lights, decals and captures go into its scene), then the
// scene as a camera at the origin looking along x sees it.
SceneFrame GatherAtOrigin(TestWorld& test) {
  test.Step();
  SceneFrame frame;
  NullSceneOf(test).Gather(SceneView(), 1.0, frame);
  return frame;
}

SceneLighting DarkSky() {
  SceneLighting l;
  l.SkyColor = LinearColor(0, 0, 0, 1);
  l.FogDensity = 0;
  return l;
}

// A frame or a render target read back.
struct GLFixture : OffscreenGL {
  std::array<float, 4> TargetTexel(TextureRenderTarget2D* t, int x, int y) const {
    std::vector<float> rgba;
    if (!Renderer->ReadTarget(t, rgba)) return {-1, -1, -1, -1};
    const float* p =
        rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(t->SizeX) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

}  // namespace

TEST(RenderTargets, ClearsAndMaterialDrawsRunInOrderWithTheParametersOfTheirMoment) {
  CVN_OPEN_GL_OR_SKIP(GLFixture, f, 64, 64);
  TextureRenderTarget2D* cleared =
      KismetRenderingLibrary::CreateRenderTarget2D(nullptr, 8, 8, RTF_RGBA16f, LinearColor(0.5f, 0.5f, 0.5f, 1));
  TextureRenderTarget2D* first = KismetRenderingLibrary::CreateRenderTarget2D(nullptr, 8, 8);
  TextureRenderTarget2D* second = KismetRenderingLibrary::CreateRenderTarget2D(nullptr, 8, 8);
  TextureRenderTarget2D* copy = KismetRenderingLibrary::CreateRenderTarget2D(nullptr, 8, 8);
  TextureRenderTarget2D* selfRead = KismetRenderingLibrary::CreateRenderTarget2D(nullptr, 8, 8);

  // One instance drawn twice with different values in the same tick: each draw keeps its own.
  MaterialInstanceDynamic* mid = MaterialInstanceDynamic::Create(MakeMaterial("unlit", LinearColor::White), nullptr);
  mid->SetVectorParameterValue("BaseColor", LinearColor(2.0f, 0.25f, 0, 1));
  KismetRenderingLibrary::DrawMaterialToRenderTarget(nullptr, first, mid);
  mid->SetVectorParameterValue("BaseColor", LinearColor(0, 0, 3.0f, 0.5f));
  KismetRenderingLibrary::DrawMaterialToRenderTarget(nullptr, second, mid);
  // A material reading one target into another sees the earlier draw; one reading the target
  // it draws into samples white.
  Material* reader = MakeMaterial("unlit", LinearColor::White);
  MaterialInstanceDynamic* fromFirst = MaterialInstanceDynamic::Create(reader, nullptr);
  fromFirst->SetTextureParameterValue("BaseTexture", first);
  KismetRenderingLibrary::DrawMaterialToRenderTarget(nullptr, copy, fromFirst);
  MaterialInstanceDynamic* fromItself = MaterialInstanceDynamic::Create(reader, nullptr);
  fromItself->SetTextureParameterValue("BaseTexture", selfRead);
  KismetRenderingLibrary::DrawMaterialToRenderTarget(nullptr, selfRead, fromItself);
  EXPECT_EQ(RenderCommands::NumQueuedTargetCommands(), 9u) << "five clears at creation, four draws";

  f.Renderer->BeginFrame(64, 64);
  EXPECT_EQ(RenderCommands::NumQueuedTargetCommands(), 0u);
  const struct {
    TextureRenderTarget2D* Target;
    std::array<float, 4> Want;
  } cases[] = {{cleared, {0.5f, 0.5f, 0.5f, 1}},
               {first, {2.0f, 0.25f, 0, 1}},
               {second, {0, 0, 3.0f, 0.5f}},
               {copy, {2.0f, 0.25f, 0, 1}},
               {selfRead, {1, 1, 1, 1}}};
  for (const auto& c : cases) {
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{7, 7}, std::pair{3, 5}}) {
      const auto got = f.TargetTexel(c.Target, x, y);
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.Want[k], 0.01f) << "texel " << x << "," << y << " ch " << k;
    }
  }
}

TEST(RenderTargets, QueueTakesNothingHeadlessAndForgetsTargetsThatAreGone) {
  auto doomed = std::make_unique<TextureRenderTarget2D>();
  TextureRenderTarget2D kept;
  KismetRenderingLibrary::ClearRenderTarget2D(nullptr, &kept, LinearColor::White);
  EXPECT_EQ(RenderCommands::NumQueuedTargetCommands(), 0u) << "no renderer: nobody would ever run it";

  GLRenderer renderer;  // alive, though nothing was ever drawn with it
  Material* reader = MakeMaterial("unlit", LinearColor::White);
  MaterialInstanceDynamic* fromDoomed = MaterialInstanceDynamic::Create(reader, nullptr);
  fromDoomed->SetTextureParameterValue("BaseTexture", doomed.get());
  KismetRenderingLibrary::ClearRenderTarget2D(nullptr, doomed.get(), LinearColor::White);
  KismetRenderingLibrary::DrawMaterialToRenderTarget(nullptr, doomed.get(), reader);
  KismetRenderingLibrary::DrawMaterialToRenderTarget(nullptr, &kept, fromDoomed);
  KismetRenderingLibrary::DrawMaterialToRenderTarget(nullptr, &kept, nullptr);
  EXPECT_EQ(RenderCommands::NumQueuedTargetCommands(), 3u) << "a draw without a material is no work";
  doomed.reset();
  std::vector<RenderTargetCommand> left = RenderCommands::TakeTargetCommands();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].Target, &kept);
  EXPECT_EQ(left[0].Material.Textures.at("BaseTexture"), nullptr) << "the gone target is not sampled";
  RenderCommands::TakeForgottenResources();
}

TEST(SceneCapture, ClipPlaneKeepsWhatLiesBeyondAndTheFrameSamplesThePictureAtScreenPositions) {
  CVN_OPEN_GL_OR_SKIP(GLFixture, f, 64, 64);
  StaticMesh* wall = MakeBoxMesh(Vector(5, 400, 400));
  Material* red = MakeMaterial("unlit", LinearColor(1, 0, 0, 1));
  Material* green = MakeMaterial("unlit", LinearColor(0, 1, 0, 1));
  const std::vector<MeshDraw> scene = {BoxDraw(wall, Vector(300, 0, 0), red), BoxDraw(wall, Vector(600, 0, 0), green)};
  TextureRenderTarget2D* picture = KismetRenderingLibrary::CreateRenderTarget2D(nullptr, 32, 32);
  SceneView view;
  f.Renderer->BeginFrame(64, 64);

  SceneCaptureTarget plain;
  plain.Target = picture;
  f.Renderer->DrawScene(view, DarkSky(), scene, &plain);
  EXPECT_NEAR(f.TargetTexel(picture, 16, 16)[0], 1.0f, 0.01f) << "the near wall";
  SceneCaptureTarget clipped{picture, true, Vector(450, 0, 0), Vector(1, 0, 0)};
  f.Renderer->DrawScene(view, DarkSky(), scene, &clipped);
  const auto beyond = f.TargetTexel(picture, 16, 16);
  EXPECT_NEAR(beyond[0], 0.0f, 0.01f);
  EXPECT_NEAR(beyond[1], 1.0f, 0.01f) << "only the wall beyond the plane";

  // The frame is not clipped; a surface with the picture on it shows the capture where it lies.
  auto* screen = NewObject<Material>();
  screen->ShaderName = "screen";
  MaterialInstanceDynamic* portal = MaterialInstanceDynamic::Create(screen, nullptr);
  portal->SetTextureParameterValue("Tex", picture);
  StaticMesh* pane = MakeBoxMesh(Vector(1, 50, 50));
  std::vector<MeshDraw> frame = scene;
  frame.push_back(BoxDraw(pane, Vector(200, 0, 0), nullptr));
  frame.back().Materials = {portal};
  f.Renderer->DrawScene(view, DarkSky(), frame);
  f.ReadFrame();
  // Full green and full red, each through the tone curve's shoulder.
  EXPECT_EQ(f.Pixel(32, 32), (std::array<int, 3>{0, 238, 0})) << "the pane shows the picture";
  EXPECT_EQ(f.Pixel(2, 2), (std::array<int, 3>{238, 0, 0})) << "around it, the near wall";
}

TEST(Decals, ProjectOntoTheSurfaceInsideTheirBoxSeenFromOutsideOrInside) {
  CVN_OPEN_GL_OR_SKIP(GLFixture, f, 64, 64);
  StaticMesh* floor = MakeBoxMesh(Vector(2000, 2000, 1));
  const std::vector<MeshDraw> ground = {
      BoxDraw(floor, Vector(0, 0, -1), MakeMaterial("unlit", LinearColor(0.2f, 0.2f, 0.2f, 1)))};
  Material* paint = MakeMaterial("unlit", LinearColor(1, 0, 0, 1), BlendMode::Translucent);
  // Pointing down: the box's x axis is world -z; its y and z span 100 cm each on the floor.
  const auto decal = [&](double depth) {
    MeshDraw d;
    d.bDecal = true;
    const double s = 50.0 / 50.0, dx = depth / 50.0;
    const double m[12] = {0, 0, s, 0, 0, s, 0, 0, -dx, 0, 0, 0};
    std::copy(m, m + 12, d.Matrix);
    d.Bounds = Box(Vector(-50, -50, -depth), Vector(50, 50, depth));
    d.Materials = {paint};
    return d;
  };
  SceneView above;
  above.Location = Vector(0, 0, 300);
  above.Rotation = Rotator(-90, 0, 0);
  for (const double depth : {20.0, 500.0}) {  // the camera outside the box, then inside it
    std::vector<MeshDraw> draws = ground;
    draws.push_back(decal(depth));
    f.Renderer->BeginFrame(64, 64);
    f.Renderer->DrawScene(above, DarkSky(), draws);
    f.ReadFrame();
    // Full red, through the tone curve's shoulder.
    EXPECT_EQ(f.Pixel(32, 32), (std::array<int, 3>{238, 0, 0})) << "under the decal, depth " << depth;
    // 100 cm at 300 cm with a 90 degree view: the decal covers 64 * 50 / 300 = 10 pixels about the centre.
    EXPECT_LT(f.Pixel(2, 2)[0], 150) << "the floor outside it, depth " << depth;
    EXPECT_EQ(f.Pixel(2, 2)[0], f.Pixel(2, 2)[1]) << "plain floor, depth " << depth;
  }
}

// A picture of one-texel stripes seen at about 0.6 of its size: at Epic the filtering blends
// in the full-size picture, so some of the stripes still show; below Epic it reads only the
// half-size one, where they have averaged to grey.
TEST(TextureQuality, EpicKeepsDetailThatLowerLevelsFilterAway) {
  CVN_OPEN_GL_OR_SKIP(GLFixture, f, 64, 64);
  auto* stripes = NewObject<Texture2D>();
  stripes->SizeX = stripes->SizeY = 64;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const uint8_t v = (x & 1) != 0 ? 255 : 0;
      stripes->Pixels.insert(stripes->Pixels.end(), {v, v, v, 255});
    }
  }
  auto* quad = NewObject<StaticMesh>(nullptr, nullptr, "TestQuad");
  // Facing the camera at 300 cm, 360 cm across: 64 * 360 / 600 = 38 pixels for 64 texels.
  for (int i = 0; i < 4; ++i) {
    quad->Positions.emplace_back(0, (i & 1) != 0 ? 180 : -180, (i & 2) != 0 ? -180 : 180);
    quad->Normals.emplace_back(-1, 0, 0);
    quad->UVs.insert(quad->UVs.end(), {(i & 1) != 0 ? 1.0f : 0.0f, (i & 2) != 0 ? 1.0f : 0.0f});
  }
  quad->Indices = {0, 1, 2, 1, 3, 2};
  quad->ComputeBounds();
  Material* pictured = MakeMaterial("unlit", LinearColor(1, 1, 1, 1));
  pictured->TextureParameters["BaseTexture"] = stripes;
  const std::vector<MeshDraw> draws = {BoxDraw(quad, Vector(300, 0, 0), pictured)};
  const auto contrast = [&](int quality) {
    SceneView view;
    view.TextureQuality = quality;
    f.Renderer->BeginFrame(64, 64);
    f.Renderer->DrawScene(view, DarkSky(), draws);
    f.ReadFrame();
    int lo = 255, hi = 0;
    for (int x = 20; x < 44; ++x) {
      lo = std::min(lo, f.Pixel(x, 32)[1]);
      hi = std::max(hi, f.Pixel(x, 32)[1]);
    }
    EXPECT_GT(lo, 60) << "the picture is drawn, quality " << quality;
    return hi - lo;
  };
  EXPECT_GT(contrast(3), 12) << "Epic";
  for (const int quality : {0, 2}) EXPECT_LT(contrast(quality), 4) << "quality " << quality;
  EXPECT_GT(contrast(3), 12) << "Epic again, after the texture was filtered otherwise";
}

TEST(MaterialResource, ShadersCompileTheFrameAfterSomeoneWaitsForThem) {
  CVN_OPEN_GL_OR_SKIP(GLFixture, f, 64, 64);
  Material* clouds = MakeMaterial("cloud", LinearColor::White, BlendMode::Translucent);
  Material* plain = MakeMaterial("no-such-shader", LinearColor::White);
  EXPECT_TRUE(IsMaterialResourceReady(plain)) << "unknown names draw with the plain shader, compiled at start";
  EXPECT_FALSE(IsMaterialResourceReady(clouds));
  f.Renderer->BeginFrame(64, 64);
  EXPECT_TRUE(IsMaterialResourceReady(clouds));
}

TEST(SceneGathering, CapturesLeaveTheirHiddenPrimitivesOutAndCloudLayersSitAtTheirHeight) {
  TestWorld test;
  test.Load("/Game/Tests/Gather", R"({"actors": []})");
  Actor* actor = test.GetWorld()->SpawnActor<Actor>();
  auto* a = actor->CreateDefaultSubobject<StaticMeshComponent>("A");
  actor->SetRootComponent(a);
  auto* b = actor->CreateDefaultSubobject<StaticMeshComponent>("B");
  b->SetupAttachment(a);
  auto* capture = actor->CreateDefaultSubobject<SceneCaptureComponent2D>("Capture");
  capture->SetupAttachment(a);
  for (ActorComponent* c : actor->GetComponents()) c->RegisterComponent();
  a->SetStaticMesh(MakeBoxMesh(Vector(10, 10, 10)));
  b->SetStaticMesh(MakeBoxMesh(Vector(20, 20, 20)));
  capture->HideComponent(b);
  capture->HideComponent(b);
  EXPECT_EQ(capture->HiddenComponents.size(), 1u);

  // Captures by request: every frame by default, otherwise once per request.
  EXPECT_TRUE(capture->TakeCaptureRequest());
  capture->bCaptureEveryFrame = false;
  EXPECT_FALSE(capture->TakeCaptureRequest());
  capture->CaptureSceneDeferred();
  EXPECT_TRUE(capture->TakeCaptureRequest());
  EXPECT_FALSE(capture->TakeCaptureRequest());

  // A requested capture is taken with the next frame, without what it hides.
  NullRenderScene& scene = NullSceneOf(test);
  capture->TextureTarget = KismetRenderingLibrary::CreateRenderTarget2D(nullptr, 32, 32);
  capture->CaptureSceneDeferred();
  EXPECT_EQ(GatherAtOrigin(test).Draws.size(), 2u) << "the frame draws both";
  ASSERT_EQ(scene.Captures.size(), 1u);
  ASSERT_EQ(scene.Captures[0].Draws.size(), 1u);
  EXPECT_EQ(scene.Captures[0].Draws[0].Mesh, a->GetStaticMesh());
  test.Step();
  EXPECT_TRUE(scene.Captures.empty()) << "once per request";

  auto* cloud = actor->CreateDefaultSubobject<VolumetricCloudComponent>("Clouds");
  cloud->SetupAttachment(a);
  cloud->RegisterComponent();
  cloud->SetLayerHeight(8.5f);
  const std::vector<MeshDraw> withClouds = GatherAtOrigin(test).Draws;
  ASSERT_EQ(withClouds.size(), 3u);
  const MeshDraw& layer = withClouds.back();
  EXPECT_DOUBLE_EQ(layer.Matrix[11], 850000.0) << "8.5 km up";
  ASSERT_EQ(layer.Materials.size(), 1u);
  ASSERT_NE(layer.Materials[0], nullptr) << "the engine's own cloud when none is given";
  EXPECT_EQ(layer.Materials[0]->GetBaseMaterial()->ShaderName, "cloud");
}

TEST(SceneGathering, LocalLightsTakeTheLevelsIntensitiesAPlainLampAtFullColour) {
  TestWorld test;
  test.Load("/Game/Tests/Lamps", R"({"actors": [
    {"class": "PointLight", "name": "Plain", "location": [100, 0, 0], "components": {"LightComponent": {"Intensity": 8}}},
    {"class": "PointLight", "name": "Dim", "location": [200, 0, 0], "components": {"LightComponent": {"Intensity": 2}}},
    {"class": "PointLight", "name": "Off", "location": [300, 0, 0], "components": {"LightComponent": {"Intensity": 0}}},
    {"class": "PointLight", "name": "Blinding", "components": {"LightComponent": {"Intensity": 5000}}}
  ]})");
  const SceneLighting lighting = GatherAtOrigin(test).Lighting;
  ASSERT_EQ(lighting.Locals.size(), 3u) << "a light that is off is left out";
  EXPECT_NEAR(lighting.Locals[0].Color.R, 1.0f, 1e-5f);
  EXPECT_NEAR(lighting.Locals[1].Color.R, 0.25f, 1e-5f);
  EXPECT_NEAR(lighting.Locals[2].Color.R, 4.0f, 1e-5f) << "capped";
}

TEST(RenderTargets, TheRippleStepDropsWaterWhereItIsStruckAndTheWaveSpreads) {
  CVN_OPEN_GL_OR_SKIP(GLFixture, f, 64, 64);
  const LinearColor rest(0.5f, 0.5f, 0.5f, 1);
  TextureRenderTarget2D* fields[3];
  for (auto& field : fields) {
    field = KismetRenderingLibrary::CreateRenderTarget2D(nullptr, 256, 256, RTF_RGBA16f, rest);
    field->AddressX = field->AddressY = TextureAddress::Clamp;
  }
  auto* sim = NewObject<Material>();
  sim->ShaderName = "ripple_sim";
  MaterialInstanceDynamic* step = MaterialInstanceDynamic::Create(sim, nullptr);
  // Three steps, each reading the newest and the one before and writing the oldest; a drop
  // in the middle of the field on the first.
  for (int i = 0; i < 3; ++i) {
    step->SetTextureParameterValue("Prev", fields[i % 3]);
    step->SetTextureParameterValue("Prev2", fields[(i + 2) % 3]);
    step->SetVectorParameterValue("Impulse", LinearColor(0.5f, 0.5f, i == 0 ? 1.4f : 0.0f, 30.0f / 1280));
    KismetRenderingLibrary::DrawMaterialToRenderTarget(nullptr, fields[(i + 1) % 3], step);
  }
  f.Renderer->BeginFrame(64, 64);
  const float struck = f.TargetTexel(fields[1], 128, 128)[0];
  EXPECT_LT(struck, 0.45f) << "the first step pushes the water down where it is struck";
  EXPECT_NEAR(f.TargetTexel(fields[1], 10, 10)[0], 0.5f, 1e-3f) << "far from the drop it rests";
  const float later = f.TargetTexel(fields[0], 128 + 4, 128)[0];
  EXPECT_GT(std::abs(later - 0.5f), 1e-3f) << "two steps on, the wave has moved out";
}
