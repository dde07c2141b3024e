// The stair loop: the loop box carrying the player by its offset and counting,
// the reset below its height, nothing outside its area, the stages of the
// photos, windows, bulbs and door by count, changes held while seen, and the
// lines queued at their counts.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Corvellin/CVNPlayer.h"
#include "Corvellin/CVNSpot.h"
#include "Corvellin/CVNStairLoop.h"
#include "DirectorTestSupport.h"
#include "Framework/PointLightComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Render/MaterialInstanceDynamic.h"

namespace {

using DirectorTest::Level;

constexpr float kDt = DirectorTest::kDt;

// A cube actor at (x, y, z) with these tags.
std::string Box(const std::string& name, double x, double y, double z, const std::string& tag,
                const std::string& material = "/Game/Dream/Materials/M_Photo") {
  return Str::Printf(
      R"({"class": "StaticMeshActor", "name": "%s", "location": [%g, %g, %g], "scale": [0.1, 1, 1], "tags": ["%s"],
          "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube",
            "OverrideMaterials": ["%s"]}}})",
      name.c_str(), x, y, z, tag.c_str(), material.c_str());
}

// The loop box spans x and y from -100 to 100 and feet heights 50 to 150; the
// area is 2 km wide; feet below -500 reset. Items stand at x = at.
std::string StairLevel(double at, const std::string& extra = "") {
  std::string loop = R"({"class": "CVNStairLoop", "name": "Stairs", "properties": {
      "LoopMin": [-100, -100, 50], "LoopMax": [100, 100, 150], "Offset": [600, 0, 0], "ResetBelowZ": -500,
      "AreaMin": [-1000, -1000, -1000], "AreaMax": [1000, 1000, 1000],
      "Photos": ["/Game/Dream/Materials/M_Painted0", "/Game/Dream/Materials/M_Painted1",
                 "/Game/Dream/Materials/M_Painted2"])";
  loop += extra + "}}";
  return Level(
      {R"({"class": "PlayerStart", "name": "PlayerStart", "location": [0, 0, 300]})", DirectorTest::Floor(100),
       Box("Photo", at, -300, 250, "LoopPhoto"),
       Box("Window", at, 0, 250, "LoopWindow", "/Game/Materials/M_LampFlicker"),
       Box("DoorLeaf", at, 300, 200, "LoopDoor", "/Game/Materials/M_Wall"),
       Str::Printf(R"({"class": "CVNSpot", "name": "DoorSpot", "location": [%g, 300, 150], "tags": ["LoopDoor"],
                    "properties": {"Id": "door:/Game/Hill/Hill", "Prompt": "go through the door", "Radius": 170}})",
                   at),
       R"({"class": "PointLight", "name": "Bulb", "location": [-200, 0, 350], "tags": ["LoopBulb"],
                    "components": {"LightComponent": {"Intensity": 6}}})",
       loop});
}

class StairLoopTest : public DirectorTest::Fixture {
 protected:
  void Start(double at, const std::string& extra = "") {
    Enter("/Game/Tests/Stairs", StairLevel(at, extra));
    Loop = World->Find<CVNStairLoop>();
    ASSERT_NE(Loop, nullptr);
    Door = dynamic_cast<CVNSpot*>(World->GetWorld()->FindActorByName("DoorSpot"));
    ASSERT_NE(Door, nullptr);
    float radius = 0;
    Player->GetSimpleCollisionCylinder(radius, HalfHeight);
  }
  // Puts the pawn's feet at (x, y, feet), looking along yaw, and runs one tick of the loop alone.
  void TickAt(double x, double y, double feet, double yaw = 0) {
    Player->SetActorLocation(Vector(x, y, feet + HalfHeight), false, nullptr, true);
    World->GetPlayerController()->SetControlRotation(Rotator(0, yaw, 0));
    Loop->Tick(kDt);
  }
  Actor* Item(const char* name) const { return World->GetWorld()->FindActorByName(name); }
  MaterialInterface* Material(const char* name) const {
    return Item(name)->GetComponentByClass<StaticMeshComponent>()->GetMaterial(0);
  }
  float Glow() const {
    LinearColor c(-1, -1, -1, -1);
    auto* mid = dynamic_cast<MaterialInstanceDynamic*>(Material("Window"));
    if (mid != nullptr) mid->GetVectorParameterValue("Emissive", c);
    return c.R;
  }
  float Bulb() const { return Item("Bulb")->GetComponentByClass<PointLightComponent>()->GetIntensity(); }

  CVNStairLoop* Loop = nullptr;
  CVNSpot* Door = nullptr;
  float HalfHeight = 0;
};

}  // namespace

TEST_F(StairLoopTest, TheLoopBoxCarriesThePlayerByTheOffsetAndCounts) {
  Start(-600);
  EXPECT_EQ(Loop->Items.size(), 5u) << "photo, window, door leaf, door spot and bulb";
  TickAt(0, 0, 100);
  EXPECT_EQ(Loop->LoopCount, 1);
  EXPECT_NEAR(Player->GetActorLocation().X, 600, 1e-6);
  EXPECT_NEAR(Player->GetActorLocation().Z, 100 + HalfHeight, 1e-6);
  EXPECT_FALSE(Player->HaveLastZ) << "the jump takes no step smoothing";

  // Both boxes are strict on every side; feet below the reset height start over, inside the area only.
  struct Case {
    double X, Y, Feet;
    int32_t Count;  // after the tick, from 1
  };
  const Case cases[] = {
      {0, 0, 50, 1},      {0, 0, 150, 1},     {-100, 0, 100, 1},
      {0, 100, 100, 1},   {99, -99, 51, 2},   {0, 0, -501, 0},
      {0, 0, -500, 1},    {1000, 0, -600, 1}, {0, 0, -1000 - HalfHeight, 1},
      {0, -1000, 100, 1}, {999, 999, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y << ", " << c.Feet);
    Loop->LoopCount = 1;
    TickAt(c.X, c.Y, c.Feet);
    EXPECT_EQ(Loop->LoopCount, c.Count);
  }
}

TEST_F(StairLoopTest, EachCountSetsItsStagesOnItemsOutOfView) {
  Start(-600);
  EXPECT_TRUE(Item("DoorLeaf")->IsHidden()) << "the door starts shut";
  EXPECT_FALSE(Item("DoorLeaf")->GetActorEnableCollision());
  EXPECT_EQ(Door->Prompt, "") << "its spot offers nothing yet";
  struct Row {
    int32_t Count;
    int32_t Photo;  // index into Photos; 3 and 4 have no material and hide the photo
    float Glow;     // the window's red glow
    bool Open;
  };
  const Row rows[] = {{0, 0, 14, false},    {1, 0, 14, false},   {2, 1, 14, false}, {3, 1, 14, false},
                      {4, 2, 9, false},     {5, 2, 9, false},    {6, 3, 9, false},  {7, 4, 0.25f, false},
                      {8, 4, 0.25f, false}, {9, 4, 0.25f, true}, {3, 1, 14, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Count);
    Loop->LoopCount = r.Count;
    TickAt(500, 0, 100);  // the items stand 1100 cm behind
    const bool shown = r.Photo < 3;
    EXPECT_EQ(Item("Photo")->IsHidden(), !shown);
    if (shown) {
      EXPECT_EQ(Material("Photo"), Loop->Photos[static_cast<size_t>(r.Photo)]);
    }
    EXPECT_FLOAT_EQ(Glow(), r.Glow);
    EXPECT_EQ(Item("DoorLeaf")->IsHidden(), !r.Open);
    EXPECT_EQ(Item("DoorLeaf")->GetActorEnableCollision(), r.Open);
    EXPECT_EQ(Door->Prompt, r.Open ? "go through the door" : "");
  }
}

TEST_F(StairLoopTest, BulbsHoldUntilTheThirdLoopThenFlickerAndDimFromTheEighth) {
  Start(-600);
  float low = 1e9f, high = 0;
  for (int frame = 0; frame < 64 * 5; ++frame) {
    Loop->LoopCount = 2;
    TickAt(500, 0, 100);
    ASSERT_FLOAT_EQ(Bulb(), 6.0f) << "steady before the third loop";
  }
  for (int frame = 0; frame < 64 * 5; ++frame) {
    Loop->LoopCount = 3;
    TickAt(500, 0, 100);
    low = std::min(low, Bulb());
    high = std::max(high, Bulb());
  }
  EXPECT_LT(high, 6.0f + 1e-4f);
  EXPECT_GT(high, 5.4f) << "a hum near full";
  EXPECT_LT(low, 3.0f) << "five seconds hold a dim spell";
  EXPECT_GE(low, 6.0f * 0.8f * 0.15f - 1e-4f);
  for (int frame = 0; frame < 64; ++frame) {
    Loop->LoopCount = 8;
    TickAt(500, 0, 100);
    ASSERT_LE(Bulb(), 0.55f * 6.0f + 1e-4f);
  }
  TickAt(5000, 0, 100);
  const float left = Bulb();
  Loop->Tick(0.3f);
  EXPECT_FLOAT_EQ(Bulb(), left) << "outside the area a bulb keeps its last intensity";
}

TEST_F(StairLoopTest, ChangesWaitWhileTheItemIsSeenNearby) {
  struct Case {
    double PlayerX;  // items stand at x = -600, the player looks along +x or back at them
    double Yaw;
    bool Changes;
  };
  const Case cases[] = {{-300, 180, false}, {-300, 0, true}, {700, 180, false}, {900, 180, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.PlayerX << " yaw " << c.Yaw);
    Start(-600, R"(, "DoorAt": 2)");
    TickAt(c.PlayerX, 0, 100, 180);  // the first tick sets all stages, seen or not
    ASSERT_EQ(Material("Photo"), Loop->Photos[0]);
    Loop->LoopCount = 2;
    TickAt(c.PlayerX, 0, 100, c.Yaw);
    EXPECT_EQ(Material("Photo") == Loop->Photos[1], c.Changes);
    EXPECT_EQ(Item("DoorLeaf")->IsHidden(), !c.Changes);
    EXPECT_EQ(Door->Prompt, c.Changes ? "go through the door" : "");
    TickAt(c.PlayerX, 0, 100, 0);
    EXPECT_EQ(Material("Photo"), Loop->Photos[1]) << "looking away lets it change";
    EXPECT_FALSE(Item("DoorLeaf")->IsHidden());
  }
}

TEST_F(StairLoopTest, LinesGoToTheDirectorAtTheirCounts) {
  Start(-600, R"(, "Lines": ["3|Third.", " 03|Again the third.", "x|never", "no bar", "2|a|b", "2|", "-2|never"])");
  struct Row {
    int32_t Count;
    std::vector<std::string> Texts;
  };
  const Row rows[] = {{1, {}}, {2, {"a|b", ""}}, {3, {"Third.", "Again the third."}}, {4, {}}};
  Quiet();
  for (int pass = 0; pass < 2; ++pass) {
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << "pass " << pass << ", count " << r.Count);
      TickAt(0, 0, 100);
      ASSERT_EQ(Loop->LoopCount, r.Count);
      ASSERT_EQ(Director->LineQueue.size(), r.Texts.size());
      for (size_t i = 0; i < r.Texts.size(); ++i) {
        EXPECT_EQ(Director->LineQueue[i].Text, r.Texts[i]);
        EXPECT_FLOAT_EQ(Director->LineQueue[i].Seconds, 5.0f);
      }
      Quiet();
    }
    TickAt(0, 0, -600);  // down below the reset: the lines come again
    ASSERT_EQ(Loop->LoopCount, 0);
  }
}
