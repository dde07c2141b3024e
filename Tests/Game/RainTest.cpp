// The rain: its layers follow the camera; under a roof the drops fade and
// hide and the rain sounds go quiet and muffled, and back out in the open.
#include <gtest/gtest.h>

#include "Corvellin/CVNRain.h"
#include "Framework/AudioComponent.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/StaticMeshActor.h"
#include "Render/Material.h"
#include "Render/MaterialInstanceDynamic.h"
#include "TestWorld.h"

namespace {

// A roof 4 m square at 4 m, and a thin beam along y that only the middle three rays meet.
const char* kLevel = R"({"actors": [
  {"class": "PlayerStart", "name": "PlayerStart", "location": [0, 0, 100]},
  {"class": "StaticMeshActor", "name": "Floor", "location": [0, 0, -50], "scale": [100, 100, 1],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}},
  {"class": "StaticMeshActor", "name": "Roof", "location": [0, 0, 400], "scale": [4, 4, 0.2],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}},
  {"class": "StaticMeshActor", "name": "Beam", "location": [1000, 0, 400], "scale": [0.3, 2, 0.2],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}},
  {"class": "StaticMeshActor", "name": "Drops", "tags": ["RainDrops"],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Plane",
                                          "OverrideMaterials": ["/Game/Materials/M_RainSplash"]}}},
  {"class": "StaticMeshActor", "name": "PlainDrops", "tags": ["RainDrops"],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Plane"}}}
]})";

// Each test moves the pawn with StandAt, steps the world and reads the rain's public fields. Cover
// eases over time, so a test that wants a settled value must step whole seconds after moving.
// Drops, DropsMID and BaseOpacities share one index: 0 is the mesh with the splash material, 1 the
// plain one.
class RainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Test.Load("/Game/Tests/Rain", kLevel);
    // A rain sound, then a rain actor that finds it (placed actors are collected at begin play).
    Actor* speaker = Test.GetWorld()->SpawnActor<Actor>();
    // The tag must be on before the rain actor spawns, because the rain collects its sounds only
    // once.
    speaker->Tags.push_back("RainSound");
    Sound = speaker->CreateDefaultSubobject<AudioComponent>("Rain");
    speaker->SetRootComponent(Sound);
    Sound->RegisterComponent();
    // Set before the rain spawns, since this volume becomes BaseVolumes[0], the full level that
    // cover scales down.
    Sound->VolumeMultiplier = 0.8f;
    Rain = Test.GetWorld()->SpawnActor<CVNRain>();
    ASSERT_NE(Rain, nullptr);
    ASSERT_EQ(Rain->Drops.size(), 2u);
    ASSERT_EQ(Rain->RainSounds.size(), 1u);
  }
  // Runs a single frame, enough for the layers to follow but only the start of a fade.
  void StandAt(const Vector& at) {
    Test.GetPawn()->SetActorLocation(at);
    Test.Step();
  }
  TestWorld Test;
  CVNRain* Rain = nullptr;
  AudioComponent* Sound = nullptr;
};

}  // namespace

TEST_F(RainTest, LayersFollowTheCameraAndDropsStartFromTheirMaterialsOpacity) {
  StandAt(Vector(2000, 300, 100));
  const Vector camera = Test.GetPlayerController()->GetPlayerCameraManager()->GetCameraLocation();
  // The pawn has just jumped 2000 units, so a rain that took the previous frame's camera would
  // miss this tolerance by far.
  EXPECT_LT((Rain->GetActorLocation() - camera).Size(), 0.01);
  EXPECT_LT((Rain->Near->GetComponentLocation() - camera).Size(), 0.01);
  EXPECT_FLOAT_EQ(Rain->BaseOpacities[0], 0.22f) << "the splash material's own opacity";
  EXPECT_FLOAT_EQ(Rain->BaseOpacities[1], 0.3f) << "a material without one fades from 0.3";
  EXPECT_FLOAT_EQ(Rain->BaseVolumes[0], 0.8f);
}

TEST_F(RainTest, UnderARoofTheDropsGoAndTheSoundIsMuffledUntilTheOpenSkyAgain) {
  StandAt(Vector(0, 0, 100));
  // Stops partway through the fade: cover is already above 0.9 but still short of 0.98, so the
  // drops must be showing.
  Test.StepSeconds(1.0f);
  EXPECT_GT(Rain->Cover, 0.9f);
  EXPECT_LT(Rain->Cover, 0.98f);
  EXPECT_TRUE(Rain->Drops[0]->IsVisible()) << "still fading";
  Test.StepSeconds(2.5f);
  EXPECT_FLOAT_EQ(Rain->Cover, 1.0f);
  EXPECT_FALSE(Rain->Drops[0]->IsVisible());
  // Starts at -1 so that a lookup that leaves the value untouched cannot pass for a full fade to
  // 0.
  float opacity = -1;
  ASSERT_NE(Rain->DropsMID[0], nullptr);
  Rain->DropsMID[0]->GetScalarParameterValue("Opacity", opacity);
  EXPECT_FLOAT_EQ(opacity, 0.0f);
  // Full cover leaves 0.35 of the sound's own volume: 0.35 * 0.8 = 0.28.
  EXPECT_NEAR(Sound->VolumeMultiplier, 0.35f * 0.8f, 1e-5f);
  EXPECT_TRUE(Sound->bEnableLowPassFilter);
  EXPECT_FLOAT_EQ(Sound->LowPassFilterFrequency, 900.0f);

  StandAt(Vector(3000, 0, 100));
  EXPECT_LT(Rain->Cover, 0.98f);
  EXPECT_TRUE(Rain->Drops[0]->IsVisible()) << "shown again as soon as the cover drops";
  Test.StepSeconds(4.0f);
  EXPECT_FLOAT_EQ(Rain->Cover, 0.0f);
  // Volume is worked out from the stored base, so it returns to exactly 0.8 rather than building
  // on the muffled 0.28.
  EXPECT_FLOAT_EQ(Sound->VolumeMultiplier, 0.8f);
  EXPECT_FLOAT_EQ(Sound->LowPassFilterFrequency, 18000.0f);
  Rain->DropsMID[0]->GetScalarParameterValue("Opacity", opacity);
  EXPECT_FLOAT_EQ(opacity, 0.22f);
}

TEST_F(RainTest, ThreeRaysOfFiveAreOpenSkyAndThePlayersOwnPawnIsNoRoof) {
  // The beam is 30 units wide in x and 200 long in y, centred over this spot.
  StandAt(Vector(1000, 0, 100));
  Test.StepSeconds(2.0f);
  EXPECT_FLOAT_EQ(Rain->Cover, 0.0f) << "a beam over only three of the rays";
  StandAt(Vector(3000, 0, 100));
  Test.StepSeconds(2.0f);
  EXPECT_FLOAT_EQ(Rain->Cover, 0.0f) << "the rays start inside the pawn's capsule";
}

TEST_F(RainTest, DropsAndSoundsWhoseActorsAreGoneAreSkipped) {
  World* world = Test.GetWorld();
  // The entries at index 0 stay in the arrays and turn invalid, so PlainDrops is still found at
  // index 1.
  world->DestroyActor(world->FindActorByName("Drops"));
  world->DestroyActor(Sound->GetOwner());
  Sound = nullptr;
  // Standing under the roof makes the rain fade and hide its drops while some of its entries are
  // dead.
  StandAt(Vector(0, 0, 100));
  Test.StepSeconds(3.5f);
  EXPECT_FALSE(Rain->DropsMID[0].IsValid());
  EXPECT_FALSE(Rain->RainSounds[0].IsValid());
  EXPECT_FALSE(Rain->Drops[1]->IsVisible()) << "the drops still there hide under the roof";
}
