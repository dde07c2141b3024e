// The portal: crossing a mouth's plane within its doorway moves the player
// to the other mouth; the near mouth shows, the picture is taken only when
// the player can see into it, sized from the viewport and "cvn.PortalRes".
#include <cmath>

#include <gtest/gtest.h>

#include "Corvellin/CVNConsoleVariables.h"
#include "Corvellin/CVNPlayer.h"
#include "Corvellin/CVNPortal.h"
#include "Framework/CameraComponent.h"
#include "Framework/PlayerController.h"
#include "Framework/WorldRenderScene.h"
#include "Render/NullRenderScene.h"
#include "TestWorld.h"

namespace {

// Mouth A at the origin facing +x; mouth B 50 m along y.
const char* kLevel = R"({"actors": [
  {"class": "PlayerStart", "name": "PlayerStart", "location": [300, 0, 100]},
  {"class": "StaticMeshActor", "name": "Ground", "location": [0, 0, -50], "scale": [200, 200, 1],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}},
  {"class": "CVNPortal", "name": "Portal", "properties": {"Delta": [0, 5000, 0],
   "PortalMaterial": "/Game/Dream/Materials/M_Portal", "BoxMesh": "/Engine/BasicShapes/Cube"}}
]})";

class PortalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Test.Load("/Game/Tests/Portal", kLevel);
    Portal = Test.Find<CVNPortal>();
    Player = dynamic_cast<CVNPlayer*>(Test.GetPawn());
    ASSERT_NE(Portal, nullptr);
    ASSERT_NE(Player, nullptr);
    ASSERT_NE(Portal->Mid, nullptr);
  }
  void TearDown() override { CVarPortalRes.AsVariable()->Set(1.0f); }
  // Puts the camera at (x, y) at standing height, looking along yaw, and ticks once.
  void CameraAt(double x, double y, float yaw = 180) {
    const double eye = Player->Camera->GetComponentLocation().Z - Player->GetActorLocation().Z;
    Player->SetActorLocation(Vector(x, y, 150 - eye), false, nullptr, true);
    Test.GetPlayerController()->SetControlRotation(Rotator(0, yaw, 0));
    Test.Step();
  }
  // Whether the last frame took the portal's picture.
  bool Captured() {
    auto& scene = dynamic_cast<NullRenderScene&>(Test.GetWorld()->GetSubsystem<WorldRenderScene>()->GetScene());
    return !scene.Captures.empty();
  }
  TestWorld Test;
  CVNPortal* Portal = nullptr;
  CVNPlayer* Player = nullptr;
};

}  // namespace

TEST_F(PortalTest, StepsThroughEitherMouthWithinItsDoorwayAndCloseToItsPlane) {
  struct Row {
    double FromX, ToX, Y;
    bool Moves;
  };
  const Row rows[] = {
      {50, -40, 0, true},    // from 50 in front to 40 behind
      {95, -40, 0, false},   // 95 in front is too far from the plane on the first tick
      {50, -40, 70, false},  // beside the doorway, more than 15 cm outside its half width
      {50, -40, 60, true},   // within 15 cm of it
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.FromX + r.Y / 1000);
    CameraAt(r.FromX, r.Y);
    CameraAt(r.ToX, r.Y);
    const double y = Player->Camera->GetComponentLocation().Y;
    EXPECT_NEAR(y, r.Moves ? r.Y + 5000 : r.Y, 1.0);
    CameraAt(400, 0);  // back out in front of A for the next row
    CameraAt(400, 0);
    ASSERT_FALSE(Portal->bNearB);
  }
  // And back: through B from behind moves the other way.
  CameraAt(-40, 5000, 0);
  CameraAt(40, 5000, 0);
  EXPECT_NEAR(Player->Camera->GetComponentLocation().Y, 0.0, 1.0);
  EXPECT_FALSE(Player->HaveLastZ);
}

TEST_F(PortalTest, ThePictureIsTakenOnlyWhenTheMouthCanBeSeenAndSizedFromTheViewport) {
  CameraAt(500, 0, 180);  // looking at A from 5 m
  EXPECT_TRUE(Portal->MeshA->IsVisible());
  EXPECT_FALSE(Portal->MeshB->IsVisible());
  EXPECT_TRUE(Captured());
  ASSERT_NE(Portal->Target, nullptr);
  EXPECT_EQ(Portal->Target->SizeX, 1280) << "no viewport: 1280 x 720";
  EXPECT_NEAR(Portal->Capture->GetComponentLocation().Y, 5000.0, 1.0) << "the view moved by Delta";
  // Only the part of the picture the near mouth covers on screen is drawn: its front face, 99 cm
  // wide, 499 cm from the eye, about the centre of the width.
  ASSERT_TRUE(Portal->Capture->bRestrictToRect);
  const std::array<float, 4> rect = Portal->Capture->CaptureRect;
  const double half = 0.5 * 49.5 / (499 * std::tan(Player->Camera->FieldOfView * 3.14159265 / 360));
  EXPECT_NEAR(rect[0], 0.5 - half, 0.003);
  EXPECT_NEAR(rect[2], 0.5 + half, 0.003);
  EXPECT_LT(rect[1], 0.5f);
  EXPECT_GT(rect[3], 0.6f);
  EXPECT_LT(rect[3], 1.0f) << "the mouth's foot is above the screen's bottom edge";
  CameraAt(500, 0, 0);  // looking away
  EXPECT_FALSE(Captured());
  CameraAt(250, 0, 0);  // within 3 m it keeps updating whatever the view
  EXPECT_TRUE(Captured());
  CameraAt(-100, 0, 0);  // behind A: shown, no picture
  EXPECT_TRUE(Portal->MeshA->IsVisible());
  EXPECT_FALSE(Captured());

  const struct {
    float Res;
    int32_t W, H;
  } sizes[] = {{0.5f, 640, 360}, {0.1f, 320, 180}};
  for (const auto& s : sizes) {
    CVarPortalRes.AsVariable()->Set(s.Res);
    CameraAt(500, 0, 180);
    EXPECT_EQ(Portal->Target->SizeX, s.W);
    EXPECT_EQ(Portal->Target->SizeY, s.H);
  }
}

TEST(PortalLevel, ALevelCannotReplaceWhatThePortalHoldsAndSaysSoOnce) {
  TestWorld test;
  ::testing::internal::CaptureStderr();
  test.Load("/Game/Tests/BadPortal", R"({"actors": [
    {"class": "CVNPortal", "name": "Doorway", "properties": {"Capture": null, "Delta": [0, 5000, 0]}}
  ]})");
  const std::string log = ::testing::internal::GetCapturedStderr();
  auto* portal = test.Find<CVNPortal>();
  ASSERT_NE(portal, nullptr);
  EXPECT_NE(portal->Capture, nullptr);
  EXPECT_EQ(portal->Delta, Vector(0, 5000, 0)) << "what a level may set is still set";
  size_t lines = 0;
  for (size_t at = log.find('\n'); at != std::string::npos; at = log.find('\n', at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << log;
  for (const char* part : {"/Game/Tests/BadPortal", "Doorway", "Capture"})
    EXPECT_NE(log.find(part), std::string::npos) << log;
  test.Step(1.0f / 60, 10);
}
