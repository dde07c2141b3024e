// Water: standing in a surface, slower in deep water, the splash and wading
// ripples (simulation impulses or ring sprites), the simulated square
// following the player in steps of 5 cm, and the pasture's own pond.
#include <gtest/gtest.h>

#include "Corvellin/CVNConsoleVariables.h"
#include "Corvellin/CVNPlayer.h"
#include "Corvellin/CVNWater.h"
#include "TestWorld.h"

namespace {

// A pool 10 m square whose surface is 60 cm above its floor, beside dry ground.
const char* kLevel = R"({"actors": [
  {"class": "PlayerStart", "name": "PlayerStart", "location": [-800, 0, 100]},
  {"class": "StaticMeshActor", "name": "Ground", "location": [0, 0, -50], "scale": [40, 40, 1],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}},
  {"class": "StaticMeshActor", "name": "Pool", "location": [500, 0, 30], "scale": [10, 10, 0.6], "tags": ["Water"],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube",
     "OverrideMaterials": ["/Game/Dream/Materials/M_Pond"], "CollisionProfileName": "NoCollision"}}},
  {"class": "CVNWater", "name": "Water"}
]})";

class WaterTest : public ::testing::Test {
 protected:
  void Start(int32_t sim) {
    CVarWaterSim.AsVariable()->Set(sim);
    Test.Load("/Game/Tests/Pool", kLevel);
    Water = Test.Find<CVNWater>();
    Player = dynamic_cast<CVNPlayer*>(Test.GetPawn());
    ASSERT_NE(Water, nullptr);
    ASSERT_NE(Player, nullptr);
  }
  void TearDown() override { CVarWaterSim.AsVariable()->Set(-1); }
  void StandAt(double x, double y, double z = 92.25) {
    Player->SetActorLocation(Vector(x, y, z));
    Test.Step();
  }
  TestWorld Test;
  CVNWater* Water = nullptr;
  CVNPlayer* Player = nullptr;
};

}  // namespace

TEST_F(WaterTest, InTheWaterByItsBoxAndDepthSlowerWhenDeep) {
  Start(1);
  ASSERT_EQ(Water->Boxes.size(), 1u);
  EXPECT_FLOAT_EQ(Water->Boxes[0].SurfaceZ, 60.0f);
  EXPECT_EQ(Water->WaterMIDs.size(), 1u);
  struct Row {
    double X, Z;
    bool In;
    float Speed;
  };
  // The pawn's centre stands 92 above its feet: feet at 0 give depth 60, deep enough to slow.
  // Depth 45 exactly is not yet deep; the surface counts while the feet are under it plus 2 cm.
  const Row rows[] = {{-800, 92.25, false, 1.0f}, {500, 92.25, true, 0.7f}, {1000, 92.25, false, 1.0f},
                      {500, 107.0, true, 1.0f},   {500, 106.5, true, 0.7f}, {500, 153.5, true, 1.0f},
                      {500, 154.0, false, 1.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.X + r.Z / 1000);
    Player->SetActorLocation(Vector(r.X, 0, r.Z));
    Water->Tick(1.0f / 60);
    EXPECT_EQ(Player->InWater, r.In);
    EXPECT_FLOAT_EQ(Player->SpeedScale, r.Speed);
  }
}

TEST_F(WaterTest, TheSimulationTakesTheImpulsesAndItsSquareFollowsInFiveCentimetreSteps) {
  Start(1);
  ASSERT_TRUE(Water->Simulate);
  ASSERT_EQ(Water->Fields.size(), 3u);
  Water->SimCentre = Vector2D(0, 0);
  Player->SetActorLocation(Vector(302.5, -2.5, 92.25));
  Water->WasInWater = false;
  Water->LastPos = Vector(302.5, -2.5, 92.25);
  Water->StepAccumulator = 0;
  Water->Tick(1.0f / 120);  // half a step: the impulse waits for the next one
  EXPECT_NEAR(Water->ImpulseStrength, 1.4, 1e-6);
  EXPECT_DOUBLE_EQ(Water->SimCentre.X, 305.0) << "halves round up";
  EXPECT_DOUBLE_EQ(Water->SimCentre.Y, 0.0) << "-2.5 rounds to 0";
  Water->Tick(1.0f / 120);
  EXPECT_DOUBLE_EQ(Water->ImpulseStrength, 0.0) << "one step took it";
  EXPECT_EQ(Water->FieldIndex, 1);
}

TEST_F(WaterTest, RingSpritesGrowFromAnImpulseAndTheFifteenthRestartsTheOldest) {
  Start(2);
  ASSERT_FALSE(Water->Simulate);
  ASSERT_EQ(Water->RingMeshes.size(), 14u);
  for (int i = 0; i < 15; ++i) Water->AddImpulse(Vector(500, 0, 60), 1.0f, 30);
  EXPECT_EQ(Water->NextRing, 1);
  EXPECT_FLOAT_EQ(Water->Rings[0].Age, 0.0f);
  EXPECT_TRUE(Water->RingMeshes[0]->IsVisible());
  EXPECT_NEAR(Water->RingMeshes[0]->GetComponentScale().X, 0.3, 1e-6);
  Player->SetActorLocation(Vector(-800, 0, 92.25));
  for (int i = 0; i < 102; ++i) Water->Tick(1.0f / 60);
  EXPECT_GT(Water->Rings[0].Age, 1.0f);
  EXPECT_FALSE(Water->RingMeshes[0]->IsVisible()) << "a ring ends after 1.7 s";
}

TEST(PastureWater, ThePondIsWadeable) {
  TestWorld test;
  test.LoadContent("/Game/Dream/Pasture");
  auto* water = test.Find<CVNWater>();
  ASSERT_NE(water, nullptr);
  ASSERT_EQ(water->Boxes.size(), 1u);
  const WaterBox& pond = water->Boxes[0];
  auto* player = dynamic_cast<CVNPlayer*>(test.GetPawn());
  ASSERT_NE(player, nullptr);
  player->SetActorLocation(Vector((pond.Box.Min.X + pond.Box.Max.X) / 2, (pond.Box.Min.Y + pond.Box.Max.Y) / 2, 100));
  test.StepSeconds(1.0f);
  EXPECT_TRUE(player->InWater) << "standing on the pond's bed";
  EXPECT_EQ(water->WadeSounds.size(), 4u);
  EXPECT_NE(water->SplashSound, nullptr);
}

TEST_F(WaterTest, APoolWhoseActorIsGoneLeavesTheWaterWorking) {
  Start(1);
  Test.GetWorld()->DestroyActor(Test.GetWorld()->FindActorByName("Pool"));
  StandAt(500, 0);
  Test.StepSeconds(0.5f);
  EXPECT_FALSE(Water->WaterMIDs[0].IsValid());
  EXPECT_TRUE(Player->InWater) << "its surface was taken at begin play";
}
