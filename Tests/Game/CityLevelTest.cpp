// The city level as shipped: the landing after the fall ends on its street,
// its ladders, the ground its steps are named from, and F8 back to the hill.
#include <string>
#include <vector>

#include "Corvellin/CVNSoundscape.h"
#include "Corvellin/CVNSpot.h"
#include "DirectorTestSupport.h"
#include "Framework/AudioComponent.h"
#include "Framework/DecalComponent.h"
#include "Framework/World.h"

namespace {

using namespace DirectorTest;

class CityLevel : public Fixture {
 protected:
  void Land() {
    MakeWorld();
    World->LoadContent("/Game/City/RainTest", "Fell");
    Bind();
    ASSERT_EQ(Director->State, 8);
    Seconds(16.5f);
    ASSERT_EQ(Director->State, 1);
  }
  CVNSpot* SpotWith(const std::string& prefix) const {
    for (CVNSpot* spot : World->GetWorld()->GetActorsOfClass<CVNSpot>()) {
      if (Str::StartsWith(spot->Id, prefix, true)) return spot;
    }
    return nullptr;
  }
  int Footprints() const {
    int n = 0;
    for (const Actor* actor : World->GetWorld()->GetActors()) {
      if (actor != nullptr && dynamic_cast<const DecalComponent*>(actor->GetRootComponent()) != nullptr) ++n;
    }
    return n;
  }
};

TEST_F(CityLevel, TheFallEndsLyingOnTheStreetAndThePlayerGetsUpThere) {
  Land();
  const Vector at = Player->GetActorLocation();
  EXPECT_NEAR(at.Z, 90, 5) << "standing on the street";
  EXPECT_TRUE(Player->GetCharacterMovement()->IsMovingOnGround());
  EXPECT_TRUE(Player->GetCharacterMovement()->CurrentFloor.bBlockingHit);
  EXPECT_TRUE(Player->InputEnabled);
}

TEST_F(CityLevel, OneLadderStepsOffOntoTheDockAndTheOtherWarpsOntoTheRoof) {
  Land();
  CVNSpot* dock = SpotWith("ladder:top=4.5");
  CVNSpot* tower = SpotWith("ladder:top=3;warp=");
  ASSERT_NE(dock, nullptr);
  ASSERT_NE(tower, nullptr);

  Place(dock->GetActorLocation() + Vector(0, 0, 92), 0);
  World->KeyDown("W");
  for (int i = 0; i < 64 * 5; ++i) {
    Step();
    if (Player->GetActorLocation().Z > 500 && !Player->OnLadder) break;
  }
  World->KeyUp("W");
  Step(32);
  EXPECT_FALSE(Player->OnLadder);
  EXPECT_NEAR(Player->GetActorLocation().Z, 450 + 90, 6) << "standing on the dock";

  Place(tower->GetActorLocation() + Vector(0, 0, 92), -90);
  World->KeyDown("W");
  for (int i = 0; i < 64 * 5 && !Director->WarpPending; ++i) Step();
  World->KeyUp("W");
  ASSERT_TRUE(Director->WarpPending);
  Seconds(1.0f);
  EXPECT_GT(Player->GetActorLocation().Z, 2500) << "on the roof";
  EXPECT_TRUE(Queued("The rain is louder up here."));
}

TEST_F(CityLevel, TheSandLotTakesFootprintsAndTheStreetDoesNot) {
  Land();
  Director->Footstep();
  EXPECT_EQ(Footprints(), 0) << "stone street";
  Place(Vector(3350, 1500, 100), 0);
  Step(16);
  Director->Footstep();
  Director->Footstep();
  EXPECT_EQ(Footprints(), 2);
}

TEST_F(CityLevel, F8WhileWalkingFadesOutAndOpensTheHillByItsDoor) {
  Land();
  World->Tap("F8", kDt);
  EXPECT_EQ(Director->DoorDestination, "/Game/Hill/Hill");
  EXPECT_FALSE(Player->InputEnabled);
  float seconds = 0;
  while (World->GetWorld()->GetMapName() == "RainTest" && seconds < 5) {
    Step();
    seconds += kDt;
  }
  EXPECT_EQ(World->GetWorld()->GetMapName(), "Hill");
  EXPECT_GT(seconds, 1.5f) << "after the fade";
  Bind();
  EXPECT_EQ(Director->State, 1) << "arrived by the door, walking";
  EXPECT_TRUE(Player->InputEnabled);
  ASSERT_TRUE(Director->Soundscape.IsValid());
  ASSERT_NE(Director->Soundscape->WindC, nullptr) << "the hill's sound comes up with the arrival";
  EXPECT_TRUE(Director->Soundscape->WindC->IsPlaying());
}

TEST_F(CityLevel, F8DoesNothingDuringTheLandingOrOnTheHill) {
  MakeWorld();
  World->LoadContent("/Game/City/RainTest", "Fell");
  Bind();
  Seconds(5);
  World->Tap("F8", kDt);
  EXPECT_TRUE(Director->DoorDestination.empty()) << "lying in the rain";
  World->LoadContent("/Game/Hill/Hill", "Door");
  Bind();
  World->Tap("F8", kDt);
  EXPECT_TRUE(Director->DoorDestination.empty());
}

}  // namespace
