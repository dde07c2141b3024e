// The red hills as shipped: the crowd's figures stand on the ground as people 175 cm tall,
// the motel's room renumbers as the player walks out of it, its ticket display counts up
// when looked away from, its door swings, and the door home is within reach.
#include <string>

#include "Corvellin/CVNCrowd.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/TextRenderComponent.h"
#include "LevelTestSupport.h"

namespace {

using namespace LevelTest;

class RedHillsLevel : public ShippedLevel {
 protected:
  void SetUp() override {
    ShippedLevel::SetUp();
    Open("/Game/Dream/RedHills", "Door");
    Seconds(1.0f);  // the crowd takes its places on the first frame with a player
    Crowd = World->Find<CVNCrowd>();
    Motel = World->Find<CVNHorrorRooms>();
    ASSERT_NE(Crowd, nullptr);
    ASSERT_NE(Motel, nullptr);
  }
  CVNCrowd* Crowd = nullptr;
  CVNHorrorRooms* Motel = nullptr;
};

TEST_F(RedHillsLevel, TheCrowdStandsOnTheGroundAsPeopleFarOut) {
  ASSERT_TRUE(Crowd->bPlaced);
  ASSERT_GE(Crowd->Figures.size(), 10u);
  const Vector player = Player->GetActorLocation();
  for (const FigureSlot& slot : Crowd->Figures) {
    auto* figure = dynamic_cast<StaticMeshActor*>(slot.Figure.Get());
    ASSERT_NE(figure, nullptr);
    const Vector at = figure->GetActorLocation();
    HitResult ground;
    ASSERT_TRUE(GroundBelow(at + Vector(0, 0, 400), ground)) << figure->GetName();
    EXPECT_NEAR(at.Z, ground.ImpactPoint.Z - 3, 1.0) << "feet on the ground: " << figure->GetName();
    const Box bounds = figure->GetStaticMeshComponent()->GetBounds();
    EXPECT_NEAR(bounds.Min.Z, at.Z, 2.0) << "the origin is at the feet";
    EXPECT_NEAR(bounds.Max.Z - at.Z, 175, 5) << "a person's height";
    const double d = Vector::Dist2D(at, player);
    EXPECT_GE(d, 4000 - 1);
    EXPECT_LE(d, 11000 + 1);
  }
}

TEST_F(RedHillsLevel, WalkingOutOfTheRoomRenumbersItsDoor) {
  ASSERT_FALSE(Motel->MotelTexts.empty());
  // Inside, in line with the door (its number hangs over it).
  const Vector sign = Motel->MotelTexts[0].Get()->GetComponentLocation();
  const Vector inside(sign.X, (Motel->MotelInMin.Y + Motel->MotelInMax.Y) * 0.5, 150);
  HitResult floor;
  ASSERT_TRUE(GroundBelow(inside, floor)) << "the room has a floor";
  Place(floor.ImpactPoint + Vector(0, 0, 92), -90);
  const std::string before = Motel->MotelTexts[0].Get()->Text;
  // Out through the doorway, toward the road.
  World->KeyDown("W");
  for (int i = 0; i < 64 * 8 && Player->GetActorLocation().Y > Motel->MotelInMin.Y - 150; ++i) Step();
  World->KeyUp("W");
  EXPECT_LT(Player->GetActorLocation().Y, Motel->MotelInMin.Y) << "walked out through the door";
  EXPECT_NE(Motel->MotelTexts[0].Get()->Text, before);
}

TEST_F(RedHillsLevel, TheTicketDisplayCountsUpWhenLookedAwayFromAndTheDoorSwings) {
  ASSERT_FALSE(Motel->TicketTexts.empty());
  TextRenderComponent* ticket = Motel->TicketTexts[0].Get();
  const Vector k = ticket->GetComponentLocation();
  HitResult ground;
  ASSERT_TRUE(GroundBelow(k + Vector(0, -600, 0), ground)) << "ground before the display";
  Place(ground.ImpactPoint + Vector(0, 0, 92), 90);
  const std::string before = ticket->Text;
  Step(4);
  Look(-90);
  Step(2);
  EXPECT_NE(ticket->Text, before);

  ASSERT_FALSE(Motel->SwingDoors.empty());
  const double yaw0 = Motel->SwingDoors[0].Get()->GetActorRotation().Yaw;
  Seconds(3.0f);
  EXPECT_NE(Motel->SwingDoors[0].Get()->GetActorRotation().Yaw, yaw0);
}

TEST_F(RedHillsLevel, TheDoorHomeIsOfferedAndTheFloorsSoundAsTheyLook) {
  CVNSpot* home = SpotWith("door:/Game/Hill/Hill");
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(OfferedSomewhere(home));
  const Vector door = Motel->MotelTexts[0].Get()->GetComponentLocation();
  EXPECT_EQ(SurfaceAt(Vector(door.X, Motel->MotelInMin.Y + 100, 0)).rfind("StepWood", 0), 0u) << "the room's boards";
  EXPECT_EQ(SurfaceAt(Player->GetActorLocation() + Vector(0, 3000, 0)).rfind("StepEarth", 0), 0u) << "the earth";
}

}  // namespace
