// The city level as shipped: the landing after the fall ends on its street,
// its ladders, the ground its steps are named from, F8 back to the hill, the
// back streets with every role they need inside their box, the streets inside
// the walking questions' box, and the roofs a player can stand under.
#include <algorithm>
#include <string>
#include <vector>

#include "Corvellin/CVNBackStreets.h"
#include "Corvellin/CVNRain.h"
#include "Corvellin/CVNSoundscape.h"
#include "Corvellin/CVNSpot.h"
#include "DirectorTestSupport.h"
#include "Framework/AudioComponent.h"
#include "Framework/CollisionQueryParams.h"
#include "Framework/DecalComponent.h"
#include "Framework/HitResult.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "Render/StaticMesh.h"

namespace {

using namespace DirectorTest;

// Steps the whole world and walks with key presses in the shipped levels, so the places, distances
// and waiting times in these tests must be kept in line with the level data.
class CityLevel : public Fixture {
 protected:
  // Bind follows the load, so that Director and Player are those of the level just loaded. State
  // is 8 while the player lies in the rain and 1 once walking, which 16.5 s are enough to reach.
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
  // Points every metre along a straight walk from a to b.
  static std::vector<Vector> Walk(const Vector& a, const Vector& b) {
    std::vector<Vector> out;
    // n whole metres give n + 1 points with both ends included, so a side of 3600 cm gives 37. The
    // walks used here are far longer than a metre, which keeps n above 0 for the division.
    const int n = static_cast<int>(Vector::Dist(a, b) / 100);
    for (int i = 0; i <= n; ++i) out.push_back(a + (b - a) * (static_cast<double>(i) / n));
    return out;
  }
  // The walking line of the back streets: the middle of the ring's four streets, at pawn height.
  static std::vector<Vector> Ring() {
    const Vector c[] = {{-300, 6900, 90}, {3300, 6900, 90}, {3300, 10500, 90}, {-300, 10500, 90}};
    std::vector<Vector> out;
    // The modulo leads the fourth side back to the first corner. Each corner appears twice, as the
    // end of one side and the start of the next.
    for (int i = 0; i < 4; ++i) {
      for (const Vector& p : Walk(c[i], c[(i + 1) % 4])) out.push_back(p);
    }
    return out;
  }
  static std::vector<Vector> MainStreet() { return Walk({-3800, 4050, 90}, {6300, 4050, 90}); }
  std::vector<Actor*> Tagged(const std::string& tag) const {
    std::vector<Actor*> out;
    for (Actor* actor : World->GetWorld()->GetActors()) {
      if (actor != nullptr && actor->ActorHasTag(tag)) out.push_back(actor);
    }
    return out;
  }
  // True when nothing blocks the Visibility channel. The player is left out of the trace, as the
  // pawn's own body says nothing about the level.
  bool Clear(const Vector& from, const Vector& to) const {
    HitResult hit;
    CollisionQueryParams params("CVNWatch", false, Player);
    return !World->GetWorld()->LineTraceSingleByChannel(hit, from, to, ECollisionChannel::Visibility, params);
  }
  // Counts every actor whose root is a decal, whatever placed it. The sand test therefore checks
  // for 0 on the street before it counts prints on the lot.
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
  // The limit of steps ends the loop when a climb fails, and the checks below then report it.
  // Height alone is not enough to stop: the player must also have let go of the ladder.
  for (int i = 0; i < 64 * 5; ++i) {
    Step();
    if (Player->GetActorLocation().Z > 500 && !Player->OnLadder) break;
  }
  World->KeyUp("W");
  Step(32);
  EXPECT_FALSE(Player->OnLadder);
  // 450 is the 4.5 m top in the spot's id, and 90 the height of the pawn's centre when it stands.
  EXPECT_NEAR(Player->GetActorLocation().Z, 450 + 90, 6) << "standing on the dock";

  Place(tower->GetActorLocation() + Vector(0, 0, 92), -90);
  World->KeyDown("W");
  // Stops as soon as the warp is pending, with the key released before the second in which the
  // warp is carried out.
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
  Place(Vector(3350, 2975, 100), 0);
  // Gives the pawn time to settle, so that the ground under it is the sand when the footsteps are
  // asked for.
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
  // Director and Player still point into the level that was left, so they must be bound again
  // before the checks below use them.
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

TEST_F(CityLevel, TheBackStreetsHaveEveryRoleTheyNeed) {
  Land();
  const auto* streets = World->Find<CVNBackStreets>();
  ASSERT_NE(streets, nullptr);
  for (const char* tag : {"LateWindowOn", "DoorOpenState", "DoorShutState", "WayOutWall", "WayOut"}) {
    const bool any = std::any_of(streets->TaggedActors.begin(), streets->TaggedActors.end(),
                                 [&](const TaggedActor& t) { return t.Tag == tag && t.Actor.IsValid(); });
    EXPECT_TRUE(any) << tag;
  }
  bool shutSpot = false, wayOutSpot = false;
  for (const TaggedActor& t : streets->TaggedActors) {
    // Begin play empties the prompts of the later roles and keeps the text in SavedPrompt, so that
    // is where to look. A plain mesh with the same tag is passed over, as it has no prompt to
    // offer.
    if (dynamic_cast<CVNSpot*>(t.Actor.Get()) == nullptr || t.SavedPrompt.empty()) continue;
    shutSpot = shutSpot || t.Tag == "DoorShutState";
    wayOutSpot = wayOutSpot || t.Tag == "WayOut";
  }
  EXPECT_TRUE(shutSpot) << "a shut door to try";
  EXPECT_TRUE(wayOutSpot) << "a way out to take";
  ASSERT_NE(streets->RingAudio, nullptr) << "a phone with its ring";
  EXPECT_EQ(streets->Heels.size(), 2u);
  for (const SoundBase* heel : streets->Heels) EXPECT_NE(heel, nullptr);
  ASSERT_NE(streets->ReflectSpotActor.Get(), nullptr);

  // The watcher: a figure standing on its feet, 185 cm tall.
  const Actor* watcher = streets->WatcherActor.Get();
  ASSERT_NE(watcher, nullptr);
  const auto* figure = watcher->GetComponentByClass<StaticMeshComponent>();
  ASSERT_TRUE(figure != nullptr && figure->GetStaticMesh() != nullptr);
  const Box bounds = figure->GetStaticMesh()->GetBoundingBox();
  // The watcher is put at a watch point's own location, so a mesh with its origin anywhere but at
  // the feet would float or sink.
  EXPECT_NEAR(bounds.Min.Z, 0, 1);
  EXPECT_NEAR(bounds.Max.Z, 185, 3);

  // Several watch points, each seen from somewhere on the ring 22 to 65 m away.
  int seen = 0;
  for (const WeakObjectPtr<Actor>& point : streets->WatchPoints) {
    const Vector at = point->GetActorLocation();
    for (const Vector& p : Ring()) {
      const double d = Vector::Dist2D(p, at);
      // The ring's points are at height 90, so the line starts at 165 and ends 185 above the watch
      // point, at the top of the figure. The break counts a point once, however many places see
      // it.
      if (d >= 2200 && d <= 6500 && Clear(p + Vector(0, 0, 75), at + Vector(0, 0, 185))) {
        ++seen;
        break;
      }
    }
  }
  EXPECT_GE(seen, 6);
}

TEST_F(CityLevel, TheStreetsLieInTheQuestionBoxAndOnlyTheBackStreetsInTheAreaBox) {
  Land();
  const auto* streets = World->Find<CVNBackStreets>();
  ASSERT_NE(streets, nullptr);
  auto inArea = [&](const Vector& p) {
    return streets->AreaMin.X < p.X && p.X < streets->AreaMax.X && streets->AreaMin.Y < p.Y &&
           p.Y < streets->AreaMax.Y && streets->AreaMin.Z < p.Z && p.Z < streets->AreaMax.Z;
  };
  auto inQuestions = [](const Vector& p) { return 2600 < p.Y && p.Y < 13500 && -4000 < p.X && p.X < 6500; };
  for (const Vector& p : Ring()) {
    EXPECT_TRUE(inArea(p)) << p.X << ", " << p.Y;
    EXPECT_TRUE(inQuestions(p)) << p.X << ", " << p.Y;
  }
  for (const Vector& p : MainStreet()) {
    // Outside the area box the streets count no loops and the phone does not start, so nothing
    // begins while the player is still on the main street.
    EXPECT_FALSE(inArea(p)) << p.X << ", " << p.Y;
    EXPECT_TRUE(inQuestions(p)) << p.X << ", " << p.Y;
  }
  EXPECT_TRUE(inQuestions(Player->GetActorLocation())) << "the landing";
  // The centre has the ring around it: a walk round the ring turns once about it.
  const Vector c = streets->Center;
  // If the centre lay outside the ring, a full round would bring the net angle back to 0 and no
  // loop would be counted.
  EXPECT_TRUE(c.X > -300 && c.X < 3300 && c.Y > 6900 && c.Y < 10500);
}

TEST_F(CityLevel, AWalkFromTheMainStreetThroughThePassageComesIntoTheBackStreets) {
  Land();
  // Yaw 90 looks along +Y, and nothing steers after this, so the way through the passage at x 1500
  // has to be free in a straight line.
  Place(Vector(1500, 4100, 100), 90);
  World->KeyDown("W");
  Seconds(20);
  World->KeyUp("W");
  EXPECT_GT(Player->GetActorLocation().Y, 6700) << "in the ring";
  EXPECT_TRUE(Player->GetCharacterMovement()->IsMovingOnGround());
}

TEST_F(CityLevel, TheRainStopsUnderTheCityRoofsAndGoesOnInTheOpen) {
  Land();
  const auto* rain = World->Find<CVNRain>();
  ASSERT_NE(rain, nullptr);
  ASSERT_FALSE(rain->RainSounds.empty()) << "the rain's own loop";
  ASSERT_FALSE(rain->Drops.empty());
  struct Case {
    const char* Name;
    Vector At;
    bool Covered;
  };
  const Case cases[] = {{"bus shelter", {-400, 3450, 110}, true}, {"arcade", {2900, 4650, 110}, true},
                        {"canopy", {5600, 3400, 110}, true},      {"passage", {1500, 5700, 100}, true},
                        {"main street", {0, 4050, 100}, false},   {"back street", {1500, 6900, 100}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Place(c.At, 0);
    // Four seconds let Cover settle at its end value before the exact comparison. The open places
    // come last, so they also show the filter going back from 900 to 18000.
    Seconds(4);
    EXPECT_FLOAT_EQ(rain->Cover, c.Covered ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(rain->RainSounds[0]->LowPassFilterFrequency, c.Covered ? 900.0f : 18000.0f);
  }
  EXPECT_TRUE(rain->RainSounds[0]->IsPlaying()) << "the loop goes on past its length";
}

TEST_F(CityLevel, WalkingTheRingShutsTheDoorsRingsThePhoneAndOpensTheWayOut) {
  Land();
  auto* streets = World->Find<CVNBackStreets>();
  ASSERT_NE(streets, nullptr);
  // With the landing this makes over 30 s, well past the first 15 s in which the phone keeps
  // quiet.
  Seconds(15);
  // Once round the ring on foot, turning at the corners; the phone box stands in the north-east one.
  const Vector corners[] = {{-300, 6900, 100}, {3300, 6900, 100}, {3300, 10500, 100}, {-300, 10500, 100}};
  const double yaws[] = {0, 90, 180, -90};
  for (int i = 0; i < 4; ++i) {
    // Every side starts from its exact corner, so drift on one is not carried into the next. The
    // yaws lead east, north, west and south, once round the centre.
    Place(corners[i], yaws[i]);
    World->KeyDown("W");
    Seconds(23);  // to the end of the street and against its wall
    World->KeyUp("W");
    // At the end of the first side the north-east corner is still about 36 m off: near enough for
    // the phone to ring, too far for it to be reached.
    if (i == 0) {
      EXPECT_TRUE(streets->RingAudio->IsPlaying()) << "ringing down the south street";
    }
  }
  EXPECT_EQ(streets->LoopCount, 1);
  EXPECT_EQ(streets->PhoneState, 2) << "reached in its corner";
  EXPECT_FALSE(streets->RingAudio->IsPlaying());
  // Back at the first corner and looking out of the ring, so that whatever was still in view at
  // the end of the walk can change before the checks.
  Place(Vector(-300, 6900, 100), -90);
  EXPECT_TRUE(streets->bWayOutOpen);
  for (const Actor* door : Tagged("DoorOpenState")) EXPECT_TRUE(door->IsHidden()) << door->GetName();
  for (const Actor* door : Tagged("DoorShutState")) EXPECT_FALSE(door->IsHidden()) << door->GetName();
  for (const Actor* wall : Tagged("WayOutWall")) EXPECT_TRUE(wall->IsHidden());
  for (const Actor* exit : Tagged("WayOut")) EXPECT_FALSE(exit->IsHidden());
}

}  // namespace
