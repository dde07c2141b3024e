// Street life: the traffic lights' phases on lenses and glows, and the
// lamps' hum and flicker, the same for every street-life actor.
#include <cmath>

#include <gtest/gtest.h>

#include "Corvellin/CVNStreetLife.h"
#include "Framework/LightActors.h"
#include "Render/MaterialInstanceDynamic.h"
#include "TestWorld.h"

namespace {

// One level holds a signal, a glow, a lamp and a lamp head beside the street-life actor, which
// gathers them by tag into its lists while loading. The tests step the world, sometimes after
// setting the actor's clock, and read back what its tick wrote: emissive colours on the dynamic
// materials and the lamp's intensity. The lists hold weak references, so an item may vanish while
// its entry remains.
const char* kLevel = R"({"actors": [
  {"class": "StaticMeshActor", "name": "Signal", "tags": ["TrafficLight"],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Game/City/Meshes/Traffic_Light.Traffic_Light",
     "OverrideMaterials": ["/Game/Materials/M_TrafficHousing", "/Game/Materials/M_TrafficLens",
                           "/Game/Materials/M_TrafficLens", "/Game/Materials/M_TrafficLens"]}}},
  {"class": "PointLight", "name": "Glow", "tags": ["TrafficGlow"]},
  {"class": "PointLight", "name": "Lamp", "tags": ["Flicker"], "components": {"LightComponent": {"Intensity": 8}}},
  {"class": "StaticMeshActor", "name": "Head", "tags": ["Flicker"],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube",
     "OverrideMaterials": ["/Game/Materials/M_LampFlicker"]}}},
  {"class": "CVNStreetLife", "name": "Life"}
]})";

// The colour starts at -1, so a material that is gone or lacks the parameter fails even the
// loosest lower bound in the signal test.
LinearColor Emissive(const WeakObjectPtr<MaterialInstanceDynamic>& mid) {
  LinearColor c(-1, -1, -1, -1);
  if (mid.IsValid()) mid->GetVectorParameterValue("Emissive", c);
  return c;
}

class StreetLifeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Test.Load("/Game/Tests/Street", kLevel);
    Life = Test.Find<CVNStreetLife>();
    ASSERT_NE(Life, nullptr);
    // The tests index entry 0 directly, so a list that gathered nothing has to stop them here.
    ASSERT_EQ(Life->LensR.size(), 1u);
    ASSERT_EQ(Life->LensY.size(), 1u);
    ASSERT_EQ(Life->LensG.size(), 1u);
    ASSERT_EQ(Life->Glows.size(), 1u);
    ASSERT_EQ(Life->FlickerLights.size(), 1u);
    ASSERT_EQ(Life->FlickerHeads.size(), 1u);
  }
  TestWorld Test;
  CVNStreetLife* Life = nullptr;
};

}  // namespace

TEST_F(StreetLifeTest, TheSignalCyclesGreenYellowRedFromThreeSecondsIntoGreen) {
  struct Row {
    float Clock;
    char Lit;
  };
  // The rows straddle the switches near 11, 14.5 and 26.5 s. With clock 0 already three seconds
  // into green, that makes 14 s of green, 3.5 of yellow and 12 of red.
  const Row rows[] = {{0.5f, 'G'}, {10.9f, 'G'}, {11.1f, 'Y'}, {14.4f, 'Y'}, {14.6f, 'R'}, {26.4f, 'R'}, {26.6f, 'G'}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Clock);
    // The step adds one frame, so the tick sees the row's own time.
    Life->Clock = row.Clock - 1.0f / 60;
    Test.Step();
    EXPECT_GT(Emissive(Life->LensG[0]).G, row.Lit == 'G' ? 5.0f : -1.0f);
    EXPECT_LT(Emissive(Life->LensG[0]).G, row.Lit == 'G' ? 8.0f : 0.03f);
    EXPECT_LT(Emissive(Life->LensY[0]).R, row.Lit == 'Y' ? 9.0f : 0.03f);
    EXPECT_GT(Emissive(Life->LensY[0]).R, row.Lit == 'Y' ? 7.0f : 0.0f);
    EXPECT_LT(Emissive(Life->LensR[0]).R, row.Lit == 'R' ? 10.0f : 0.03f);
    EXPECT_GT(Emissive(Life->LensR[0]).R, row.Lit == 'R' ? 8.0f : 0.0f);
  }
  // All three lengths at zero leave no cycle to take a remainder of, so the actor needs a fixed
  // answer.
  Life->GreenSeconds = Life->YellowSeconds = Life->RedSeconds = 0;
  Test.Step();
  EXPECT_GT(Emissive(Life->LensR[0]).R, 8.0f) << "with no cycle the signal stays red";
}

TEST_F(StreetLifeTest, LampsHumBetweenFlickersAndTwoStreetsFlickerAlike) {
  // Spawned before the first step, so both actors run through the same frames.
  auto* other = Test.GetWorld()->SpawnActor<CVNStreetLife>();
  ASSERT_NE(other, nullptr);
  EXPECT_FLOAT_EQ(Life->HeadColor.R, 1.0f) << "the head's own emissive colour";
  EXPECT_FLOAT_EQ(Life->HeadColor.G, 0.86f);
  float lowest = 1, highest = 0;
  bool dipped = false;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    Test.Step();
    ASSERT_FLOAT_EQ(Life->FlickerLevel, other->FlickerLevel) << "frame " << frame;
    const float level = Life->FlickerLevel;
    EXPECT_NEAR(Life->FlickerLights[0]->GetIntensity(), 8.0f * level, 1e-4f);
    // The head dims faster than the lamp: at level 0.5 the light gives 4 of its 8, the head 0.125
    // of its red.
    EXPECT_NEAR(Emissive(Life->FlickerHeads[0]).R, std::pow(level, 3.0f), 1e-4f);
    if (Life->Clock < 1.9f) {
      lowest = std::min(lowest, level);
      highest = std::max(highest, level);
    }
    dipped = dipped || level < 0.3f;
  }
  EXPECT_GE(lowest, 0.84f - 1e-3f) << "a steady hum before the first flicker";
  EXPECT_LE(highest, 1.0f);
  EXPECT_TRUE(dipped) << "half a minute holds flickers";
}

TEST_F(StreetLifeTest, LightsWhoseActorsAreGoneAreSkippedAndTheLampFlickersOn) {
  World* world = Test.GetWorld();
  // The lamp is spared to show that dead entries do not stop the tick from reaching live ones.
  for (const char* name : {"Signal", "Glow", "Head"}) world->DestroyActor(world->FindActorByName(name));
  for (int frame = 0; frame < 60 * 5; ++frame) {
    Test.Step();
    ASSERT_NEAR(Life->FlickerLights[0]->GetIntensity(), 8.0f * Life->FlickerLevel, 1e-4f) << "frame " << frame;
  }
  EXPECT_FALSE(Life->LensG[0].IsValid());
  EXPECT_FALSE(Life->FlickerHeads[0].IsValid());
}
