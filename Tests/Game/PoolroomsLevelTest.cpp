// The pool rooms as shipped: the pool deep enough to wade slowly in, its steps walked down
// into it, tiled floors that sound of stone, doors a player can reach, and a stairwell whose
// loop box, offset and reset height fit its flight.
#include <algorithm>
#include <cmath>
#include <string>

#include "Corvellin/CVNStairLoop.h"
#include "Corvellin/CVNWater.h"
#include "Framework/StaticMeshActor.h"
#include "LevelTestSupport.h"

namespace {

using namespace LevelTest;

class PoolroomsLevel : public ShippedLevel {
 protected:
  void SetUp() override {
    ShippedLevel::SetUp();
    Open("/Game/Dream/Poolrooms", "Door");
    Water = World->Find<CVNWater>();
    Loop = World->Find<CVNStairLoop>();
    ASSERT_NE(Water, nullptr);
    ASSERT_NE(Loop, nullptr);
    ASSERT_EQ(Water->Boxes.size(), 1u);
  }
  // Holds W for up to the given seconds, stopping early once done() holds.
  template <typename Done>
  void WalkUntil(float seconds, Done done) {
    World->KeyDown("W");
    for (int i = 0; i < static_cast<int>(seconds * 64) && !done(); ++i) Step();
    World->KeyUp("W");
  }
  CVNWater* Water = nullptr;
  CVNStairLoop* Loop = nullptr;
};

TEST_F(PoolroomsLevel, WalkingDownThePoolStepsIntoTheDeepEndSlowsThePlayer) {
  const WaterBox& pool = Water->Boxes[0];
  const double midY = (pool.Box.Min.Y + pool.Box.Max.Y) / 2;
  // From the deck at the shallow end, walking along the pool's length.
  Place(Vector(pool.Box.Min.X - 150, midY, 92), 0);
  bool waded = false;
  WalkUntil(12.0f, [&] {
    if (Player->InWater && Player->SpeedScale == 1.0f) waded = true;
    return Player->SpeedScale < 1.0f;
  });
  EXPECT_TRUE(waded) << "the shallow end is wadeable at full speed";
  EXPECT_TRUE(Player->InWater);
  EXPECT_FLOAT_EQ(Player->SpeedScale, 0.7f) << "the deep end slows the player";
  // The deepest water is well past the depth at which wading slows.
  HitResult floor;
  ASSERT_TRUE(GroundBelow(Vector(pool.Box.Max.X - 60, midY, pool.SurfaceZ + 10), floor));
  EXPECT_GT(pool.SurfaceZ - floor.ImpactPoint.Z, 45 + 30);
  EXPECT_LT(pool.SurfaceZ - floor.ImpactPoint.Z, 160) << "the head stays above the water";
}

TEST_F(PoolroomsLevel, TiledFloorsSoundOfStoneEverywhere) {
  const WaterBox& pool = Water->Boxes[0];
  const Vector places[] = {
      Vector(-2800, 0, 0),                                // the foyer
      Vector(pool.Box.Min.X - 100, 0, 0),                 // the deck
      Vector(1000, 0, 0),                                 // the corridor
      Vector(Loop->LoopMin.X - 300, 0, Loop->LoopMax.Z),  // the stairs
  };
  for (const Vector& at : places) {
    const std::string heard = SurfaceAt(at);
    EXPECT_EQ(heard.rfind("StepTile", 0), 0u) << heard << " at " << at.X << ", " << at.Y;
  }
}

TEST_F(PoolroomsLevel, EveryDoorWithAPromptIsOfferedFromTheFloorBeforeIt) {
  int doors = 0;
  for (CVNSpot* spot : All<CVNSpot>()) {
    if (spot->Prompt.empty()) continue;  // the stairwell's door, until it is there
    ++doors;
    EXPECT_TRUE(OfferedSomewhere(spot)) << spot->Id;
  }
  EXPECT_GE(doors, 1);
  EXPECT_NE(SpotWith("door:/Game/Dream/RedHills"), nullptr);
}

TEST_F(PoolroomsLevel, WalkingDownTheStairsLoopsOntoTheSameFlightUntilTheDoorIsThere) {
  int kinds[6] = {};
  for (const LoopItem& item : Loop->Items) ++kinds[item.Kind];
  EXPECT_GE(kinds[LoopItem::Photo], 2);
  EXPECT_GE(kinds[LoopItem::Window], 2);
  EXPECT_GE(kinds[LoopItem::Bulb], 2);
  EXPECT_EQ(kinds[LoopItem::DoorActor], 1);
  EXPECT_EQ(kinds[LoopItem::DoorSpot], 1);
  CVNSpot* door = SpotWith("door:/Game/Dream/Pasture");
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->Prompt.empty()) << "shut at first";

  // From the top of the flight, walking down it, looking where the feet go.
  Place(Vector(Loop->AreaMin.X - 100, 0, 92), 0);
  Look(0, -25);
  int lastCount = 0;
  double lowestFeet = 1e9;
  WalkUntil(60.0f, [&] {
    if (Loop->LoopCount != lastCount) {
      // Each loop lands on the flight itself, standing, a loop's height up.
      EXPECT_EQ(Loop->LoopCount, lastCount + 1);
      lastCount = Loop->LoopCount;
    }
    lowestFeet = std::min(lowestFeet, Player->GetActorLocation().Z - 90);
    return Loop->LoopCount >= Loop->DoorAt;
  });
  EXPECT_EQ(Loop->LoopCount, Loop->DoorAt);
  EXPECT_GT(lowestFeet, Loop->ResetBelowZ) << "walking down never resets the count";
  EXPECT_GT(lowestFeet, Loop->LoopMin.Z);
  Step(16);
  EXPECT_TRUE(Player->GetCharacterMovement()->IsMovingOnGround()) << "standing on the steps";
  EXPECT_GT(Player->GetActorLocation().Z, Loop->LoopMin.Z) << "back up the flight, not below the box";
  EXPECT_GT(Player->GetActorLocation().X, Loop->AreaMin.X) << "still on the flight";

  Look(180);  // it comes only while nobody looks
  Step(4);
  EXPECT_FALSE(door->Prompt.empty()) << "the door is there now";
  EXPECT_TRUE(OfferedSomewhere(door));
}

TEST_F(PoolroomsLevel, TheLoopMovesByAWholeNumberOfStepsAndTheResetLiesBelowTheBox) {
  // A loop lands where the stairs look the same: whole steps of 17 up and 28 back.
  const double steps = Loop->Offset.Z / 17.0;
  EXPECT_NEAR(steps, std::round(steps), 1e-6);
  EXPECT_NEAR(-Loop->Offset.X, std::round(steps) * 28.0, 1e-6);
  EXPECT_LT(Loop->ResetBelowZ, Loop->LoopMin.Z);
  EXPECT_GT(Loop->LoopMax.X - Loop->LoopMin.X, 40) << "wider than a walking frame's step";
  for (const Vector& corner : {Loop->LoopMin, Loop->LoopMax}) {
    EXPECT_GT(corner.X, Loop->AreaMin.X);
    EXPECT_LT(corner.X, Loop->AreaMax.X);
  }
}

}  // namespace
