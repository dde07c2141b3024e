// The day cycle: the hour's rate, its wrap, the sun and night, the lamps, the stars and the clouds.
#include <cmath>

#include <gtest/gtest.h>

#include "Corvellin/CVNDayCycle.h"
#include "Framework/LightActors.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/VolumetricCloud.h"
#include "Framework/WorldRenderScene.h"
#include "Render/Material.h"
#include "Render/NullRenderScene.h"
#include "Render/StaticMesh.h"
#include "TestWorld.h"

namespace {

// Each light has a name, which Intensity looks up, and a tag. Lamp1 and Lamp2 share the tag Lamp,
// so a test can check that both are driven alike, while Porch has a tag and a brightness curve of
// its own.
const char* kLevel = R"({"actors": [
  {"class": "CVNDayCycle", "name": "Day", "properties": {"Hour": 12.0}},
  {"class": "DirectionalLight", "name": "Sun", "tags": ["Sun"]},
  {"class": "DirectionalLight", "name": "Moon", "tags": ["Moon"]},
  {"class": "PointLight", "name": "Lamp1", "tags": ["Lamp"]},
  {"class": "PointLight", "name": "Lamp2", "tags": ["Lamp"]},
  {"class": "PointLight", "name": "Porch", "tags": ["Porch"]},
  {"class": "StaticMeshActor", "name": "Stars", "tags": ["Stars"], "collision": false,
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Sphere",
                                          "OverrideMaterials": ["/Game/Materials/M_LampGlow"]}}}
]})";

// Gives -1 when the name is not found, the actor is no light or it has no component. Every
// intensity expected here is zero or more and the tolerances are tiny, so a missing light fails
// the comparison.
float Intensity(World* world, const char* name) {
  auto* light = dynamic_cast<Light*>(world->FindActorByName(name));
  return light != nullptr && light->GetLightComponent() != nullptr ? light->GetLightComponent()->GetIntensity() : -1.0f;
}

class DayCycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Test.Load("/Game/Tests/DayHill", kLevel);
    Day = Test.Find<CVNDayCycle>();
    ASSERT_NE(Day, nullptr);
  }
  // Applies an hour without ticking the world, so no time passes and Day->Hour stays exactly as
  // given.
  void At(float hour) {
    Day->Hour = hour;
    Day->ApplyHour();
  }
  TestWorld Test;
  CVNDayCycle* Day = nullptr;
};

TEST_F(DayCycleTest, SunDirectionAndNightFollowTheHour) {
  struct Row {
    float Hour;
    Vector Sun;
    float Night;
  };
  // The sun moves 15 degrees an hour on a tilted circle, counted from 6.3. At 6.5 it has turned 3
  // degrees: X is -cos 3 = -0.9986, and sin 3 = 0.0523 times 0.643 and 0.766 gives 0.0336 and
  // 0.0400. The Night values fit a smoothstep of the sun's height Z from 0.04 down to -0.2: at Z =
  // 0 a sixth of the way is covered, which gives 0.074.
  const Row rows[] = {{6.3f, {-1, 0, 0}, 0.074f},
                      {12.3f, {0, 0.643, 0.766}, 0.0f},
                      {18.3f, {1, 0, 0}, 0.074f},
                      {6.5f, {-0.9986, 0.0336, 0.0400}, 0.0f},
                      {0.3f, {0, -0.643, -0.766}, 1.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Hour);
    At(row.Hour);
    EXPECT_NEAR(Day->SunDir.X, row.Sun.X, 2e-3);
    EXPECT_NEAR(Day->SunDir.Y, row.Sun.Y, 2e-3);
    EXPECT_NEAR(Day->SunDir.Z, row.Sun.Z, 2e-3);
    EXPECT_NEAR(Day->Night, row.Night, 2e-3);
    // Sun and moon cross-fade on the same Night value. At 6.3, with Night 0.074, the sun is at
    // about 9.26 and the moon at about 0.08.
    EXPECT_NEAR(Intensity(Test.GetWorld(), "Sun"), (1.0f - Day->Night) * 10.0f, 1e-4);
    EXPECT_NEAR(Intensity(Test.GetWorld(), "Moon"), 1.1f * Day->Night, 1e-4);
  }
  // The sun light shines along -SunDir; the moon stays above the horizon on the far side.
  At(12.3f);
  auto* sun = Test.GetWorld()->FindActorByName("Sun");
  EXPECT_NEAR(Vector::Dot(sun->GetActorForwardVector(), -Day->SunDir), 1.0, 1e-6);
  auto* moon = Test.GetWorld()->FindActorByName("Moon");
  // A light's forward vector points away from its source, so the negated Z is the moon's height.
  // With the sun at its highest, a moon placed straight opposite would be at -0.766, so this shows
  // that its height is worked out differently.
  EXPECT_GT(-moon->GetActorForwardVector().Z, 0.25);
  // Night is fully up by about 19.31 and fully gone by about 6.50.
  At(19.32f);
  EXPECT_FLOAT_EQ(Day->Night, 1.0f);
  // 5.28 is 1.02 hours before 6.3, just as 19.32 is 1.02 hours after 18.3, so the sun is equally
  // far below the horizon at both.
  At(5.28f);
  EXPECT_FLOAT_EQ(Day->Night, 1.0f);
}

TEST_F(DayCycleTest, EachRateBandStartsAtItsBound) {
  struct Row {
    float Hour;
    float SecondsPerHour;
  };
  // The rows come in pairs on either side of a bound, and the bound itself already belongs to the
  // new band: 4.79 still takes 48 s an hour, 4.8 takes 66. The 48 s band runs from 20.8 through
  // midnight to 4.8.
  const Row rows[] = {{4.79f, 48},  {4.8f, 66},    {12.99f, 66}, {13.0f, 204}, {18.19f, 204},
                      {18.2f, 108}, {20.79f, 108}, {20.8f, 48},  {0.0f, 48},   {23.9f, 48}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Hour);
    EXPECT_FLOAT_EQ(CVNDayCycle::RateAt(row.Hour), 1.0f / row.SecondsPerHour);
    Day->Hour = row.Hour;
    Day->TimeScale = 2.0f;
    // Half a second at double speed counts as one second. The whole step uses the rate of the hour
    // it starts from: 4.79 goes on by 1/48 to 4.8108, although it passes the bound at 4.8 on the
    // way.
    Test.Step(0.5f);
    EXPECT_NEAR(Day->Hour, row.Hour + 1.0f / row.SecondsPerHour, 1e-5);
  }
}

TEST_F(DayCycleTest, AnHourReaching24WrapsInTheSameTick) {
  Day->Hour = 23.9f;
  Test.Step(9.6f);  // 0.2 game hours at 48 s an hour
  // 23.9 + 0.2 = 24.1, which wraps to 0.1. The part beyond 24 is kept; a reset to 0 would lose
  // game time at each midnight.
  EXPECT_NEAR(Day->Hour, 0.1f, 1e-4);
  EXPECT_FLOAT_EQ(Day->Night, 1.0f);
}

TEST_F(DayCycleTest, LampsComeOnInTheFirstHalfOfDuskAndObeyTheSwitch) {
  auto hourWithNight = [&](float night) {  // dusk: Night rises from 18.1 to 19.3
    float lo = 18.0f, hi = 19.4f;
    // Bisection, which works because Night only rises between lo and hi. Forty halvings of 1.4
    // hours go below what a float can tell apart, so the hour ends as close as it can get.
    for (int i = 0; i < 40; ++i) {
      const float mid = 0.5f * (lo + hi);
      At(mid);
      (Day->Night < night ? lo : hi) = mid;
    }
    // The last probe may have been on the other side of the answer, so the hour found is applied
    // once more and the lights match it when the lambda returns.
    At(0.5f * (lo + hi));
  };
  struct Row {
    float Night;
    bool bLampOn;
    float Lamp, Porch;
  };
  // With the switch on, a lamp gives 6 + 3 * min(1, 2 * Night), so Night 0.25 gives 7.5 and
  // anything from 0.5 up gives 9. The porch gives 0.7 * min(1, 2 * Night) and ignores the switch,
  // as the row with 0.9 and false shows.
  const Row rows[] = {{0.0f, true, 6.0f, 0.0f}, {0.25f, true, 7.5f, 0.35f}, {0.5f, true, 9.0f, 0.7f},
                      {0.9f, true, 9.0f, 0.7f}, {0.9f, false, 0.0f, 0.7f},  {0.0f, false, 0.0f, 0.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Night);
    Day->bLampOn = row.bLampOn;
    // Night is 0 all through the day, so no single hour belongs to it; noon is well inside that
    // stretch.
    if (row.Night == 0.0f) {
      At(12.0f);
    } else {
      hourWithNight(row.Night);
    }
    EXPECT_NEAR(Day->Night, row.Night, 1e-4);
    EXPECT_NEAR(Intensity(Test.GetWorld(), "Lamp1"), row.Lamp, 2e-3);
    EXPECT_NEAR(Intensity(Test.GetWorld(), "Lamp2"), row.Lamp, 2e-3);
    EXPECT_NEAR(Intensity(Test.GetWorld(), "Porch"), row.Porch, 2e-3);
  }
}

TEST_F(DayCycleTest, FrozenTimeStillAppliesTheLampSwitchAndTurnsTheStars) {
  Day->Hour = 20.0f;
  // A scale of zero stops the hour only. The tick must still run the rest of its work, or the lamp
  // switch would do nothing while time is frozen.
  Day->TimeScale = 0.0f;
  Test.Step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Day->Hour, 20.0f);
  EXPECT_NEAR(Intensity(Test.GetWorld(), "Lamp1"), 9.0f, 1e-4);
  Day->bLampOn = false;
  Test.Step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Intensity(Test.GetWorld(), "Lamp1"), 0.0f);
  const Rotator stars = Test.GetWorld()->FindActorByName("Stars")->GetActorRotation();
  EXPECT_NEAR(stars.Pitch, 0.0, 1e-3);
  // The stars turn 15 degrees an hour, so 20 hours make 300. Both sides are normalized because the
  // same yaw may be reported as 300 or as -60.
  EXPECT_NEAR(Rotator::NormalizeAxis(stars.Yaw), Rotator::NormalizeAxis(300.0), 1e-3);
  EXPECT_NEAR(stars.Roll, 23.0, 1e-3);
}

TEST(DayCycle, WithoutTaggedActorsItStillKeepsTimeAndNight) {
  TestWorld test;
  test.Load("/Game/Tests/Empty", R"({"actors": []})");
  CVNDayCycle* day = test.Find<CVNDayCycle>();  // the game mode's own, at 15.2
  ASSERT_NE(day, nullptr);
  EXPECT_FLOAT_EQ(day->Hour, 15.2f);
  day->Hour = 22.0f;
  test.Step(1.0f);
  EXPECT_NEAR(day->Hour, 22.0f + 1.0f / 48.0f, 1e-5);
  EXPECT_FLOAT_EQ(day->Night, 1.0f);
  EXPECT_FALSE(day->bTowerCloudsPending);  // no tower clouds: cleared on the first tick
}

TEST(DayCycle, TowerCloudsGoToTheWorldsCloudLayerOnTheFirstTick) {
  TestWorld test;
  // A placed cloud layer, and the tower-cloud material the hill names.
  test.Load("/Game/Tests/Clouds", R"({"actors": [
    {"class": "CVNDayCycle", "properties": {"TowerLayerHeightKm": 6.0, "TowerClouds": "/Game/Materials/M_TowerClouds"}},
    {"class": "VolumetricCloud", "name": "Sky"}]})");
  CVNDayCycle* day = test.Find<CVNDayCycle>();
  ASSERT_NE(day, nullptr);
  auto* sky = test.Find<VolumetricCloud>();
  ASSERT_NE(sky, nullptr);
  VolumetricCloudComponent* clouds = sky->GetCloudComponent();
  ASSERT_NE(day->TowerClouds, nullptr);
  ASSERT_NE(day->TowerClouds->GetBaseMaterial(), nullptr);
  EXPECT_EQ(day->TowerClouds->GetBaseMaterial()->ShaderName, "towerclouds");
  // Loading the level only resolves the material and leaves the hand-over pending. The cloud layer
  // has no material until the first tick, which sets it and clears the flag.
  EXPECT_TRUE(day->bTowerCloudsPending);
  EXPECT_EQ(clouds->GetMaterial(), nullptr);
  test.Step();
  EXPECT_FALSE(day->bTowerCloudsPending);
  // Compares pointers: the layer gets the very material the cycle holds, not an instance made from
  // it.
  EXPECT_EQ(clouds->GetMaterial(), day->TowerClouds);
  EXPECT_FLOAT_EQ(clouds->GetLayerHeight(), 6.0f);
}

}  // namespace

TEST(DayCycle, TheHillsStarDomeBrightensItsStarsWithTheNightAndIsNotDrawnByDay) {
  TestWorld test;
  test.Load("/Game/Tests/StarDome", R"({"actors": [
    {"class": "CVNDayCycle", "name": "Day"},
    {"class": "StaticMeshActor", "name": "StarDome", "tags": ["Stars"], "collision": false,
     "components": {"StaticMeshComponent": {"StaticMesh": "/Game/Hill/Meshes/Star_Dome",
                                            "OverrideMaterials": ["/Game/Materials/M_StarDome"]}}}]})");
  CVNDayCycle* day = test.Find<CVNDayCycle>();
  ASSERT_NE(day, nullptr);
  ASSERT_TRUE(day->StarMat.IsValid()) << "the dome's material became an instance the cycle drives";
  ASSERT_NE(day->StarMat->GetBaseMaterial(), nullptr);
  EXPECT_EQ(day->StarMat->GetBaseMaterial()->ShaderName, "stars");
  // A cast to a reference throws if the world draws with another kind of scene, so the test cannot
  // go on with a wrong one. LastView holds the draws that domeDrawn searches after each step.
  auto& scene = dynamic_cast<NullRenderScene&>(test.GetWorld()->GetSubsystem<WorldRenderScene>()->GetScene());
  const auto domeDrawn = [&] {
    for (const MeshDraw& d : scene.LastView.Draws) {
      if (d.Mesh != nullptr && d.Mesh->GetName() == "/Game/Hill/Meshes/Star_Dome") return true;
    }
    return false;
  };
  for (const float hour : {12.0f, 18.6f, 19.0f, 23.0f, 3.0f}) {
    day->Hour = hour;
    // With time frozen, Night belongs to exactly the hour set above when the parameter is
    // compared.
    day->TimeScale = 0.0f;
    test.Step();
    float stars = -1;
    ASSERT_TRUE(day->StarMat->GetScalarParameterValue("Night", stars)) << hour;
    // The power keeps the stars faint until late in the dusk: a Night of 0.5 gives only about
    // 0.09. At zero the dome must not be drawn at all, which the next check ties to the same
    // value.
    EXPECT_NEAR(stars, std::pow(day->Night, 3.5f), 1e-5) << hour;
    EXPECT_EQ(domeDrawn(), stars > 0.0f) << hour;
  }
  // The loop ends at 3.0 with the dome showing, so this covers the way back from drawn to hidden.
  day->Hour = 12.0f;
  test.Step();
  EXPECT_FALSE(domeDrawn()) << "hidden again by day";
}

TEST_F(DayCycleTest, AStarDomeThatIsGoneIsLeftAlone) {
  ASSERT_TRUE(Day->StarMat.IsValid());
  // The cycle's reference to the star material does not survive the dome, so a tick has to test it
  // before use. The ten steps that follow run with the dome gone.
  Test.GetWorld()->DestroyActor(Test.GetWorld()->FindActorByName("Stars"));
  Day->Hour = 23.0f;
  Test.Step(1.0f / 60, 10);
  EXPECT_FALSE(Day->StarMat.IsValid());
  EXPECT_GT(Day->Night, 0.9f) << "the night comes all the same";
}
