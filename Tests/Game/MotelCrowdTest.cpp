// The motel rooms and the crowd: room signs renumber as the player walks out,
// ticket displays count up once looked away from, doors swing; the crowd's
// figures keep their place around the player unless they are being looked at.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "Corvellin/CVNCrowd.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/CameraComponent.h"
#include "Framework/PlayerController.h"
#include "Framework/TextRenderActor.h"
#include "Framework/TextRenderComponent.h"
#include "TestWorld.h"

namespace {

// The positions carry the tests: the motel box reaches 300 units from the origin, so (0, 0) is
// inside and (1000, 0) outside, and the ticket hangs straight ahead at yaw 0. The ground cube, 100
// units scaled by 600, reaches 30000 units each way, past the farthest figure distance of 14000
// even after a 2000 walk. Door and figures have no collision, so they cannot block the player.
const char* kLevel = R"({"actors": [
  {"class": "PlayerStart", "name": "PlayerStart", "location": [0, 0, 100]},
  {"class": "StaticMeshActor", "name": "Ground", "location": [0, 0, -50], "scale": [600, 600, 1],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}},
  {"class": "TextRenderActor", "name": "Sign", "location": [0, 500, 200], "tags": ["MotelNumber"]},
  {"class": "TextRenderActor", "name": "Ticket", "location": [2000, 0, 150], "tags": ["TicketNumber"]},
  {"class": "StaticMeshActor", "name": "Door", "location": [0, -500, 0], "rotation": [0, 90, 0], "tags": ["SwingDoor"],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube", "CollisionProfileName": "NoCollision"}}},
  {"class": "CVNHorrorRooms", "name": "Motel", "properties": {"MotelInMin": [-300, -300, 0], "MotelInMax": [300, 300, 300]}},
  {"class": "StaticMeshActor", "name": "F0", "tags": ["CrowdFigure"],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cylinder", "CollisionProfileName": "NoCollision"}}},
  {"class": "StaticMeshActor", "name": "F1", "tags": ["CrowdFigure"],
   "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cylinder", "CollisionProfileName": "NoCollision"}}},
  {"class": "CVNCrowd", "name": "Crowd"}
]})";

class MotelCrowdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Test.Load("/Game/Tests/RedHills", kLevel);
    Motel = Test.Find<CVNHorrorRooms>();
    Crowd = Test.Find<CVNCrowd>();
    Player = dynamic_cast<CVNPlayer*>(Test.GetPawn());
    // A fatal failure in SetUp keeps the test body from running, so the tests use these pointers
    // unchecked.
    ASSERT_NE(Motel, nullptr);
    ASSERT_NE(Crowd, nullptr);
    ASSERT_NE(Player, nullptr);
  }
  // Position and view are both set before the single frame runs, so that frame sees them together.
  // Looking at something and then away therefore takes two calls, in that order.
  void StandAt(double x, double y, float yaw) {
    Player->SetActorLocation(Vector(x, y, 92.25), false, nullptr, true);
    Test.GetPlayerController()->SetControlRotation(Rotator(0, yaw, 0));
    Test.Step();
  }
  // Reads the text on the sign itself, not the motel's Room, so a number that changed without
  // reaching the sign would show up.
  std::string SignText() const {
    auto* sign = dynamic_cast<TextRenderActor*>(Test.GetWorld()->FindActorByName("Sign"));
    return sign->GetComponentByClass<TextRenderComponent>()->GetText();
  }
  std::string TicketText() const {
    auto* ticket = dynamic_cast<TextRenderActor*>(Test.GetWorld()->FindActorByName("Ticket"));
    return ticket->GetComponentByClass<TextRenderComponent>()->GetText();
  }
  TestWorld Test;
  CVNHorrorRooms* Motel = nullptr;
  CVNCrowd* Crowd = nullptr;
  CVNPlayer* Player = nullptr;
};

}  // namespace

TEST_F(MotelCrowdTest, WalkingOutOfTheRoomRenumbersItsSignsAndWalkingInDoesNot) {
  ASSERT_EQ(Motel->MotelTexts.size(), 1u);
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    StandAt(0, 0, 0);  // in
    const std::string before = SignText();
    EXPECT_EQ(before, std::to_string(Motel->Room));
    StandAt(1000, 0, 0);  // out
    EXPECT_NE(SignText(), before) << "a different number each time the player leaves";
    EXPECT_GE(Motel->Room, 201);
    EXPECT_LE(Motel->Room, 248);
    seen.insert(SignText());
  }
  // The last round ended outside, so this is the number drawn on the final exit.
  const std::string outside = SignText();
  StandAt(0, 0, 0);
  EXPECT_EQ(SignText(), outside) << "walking in changes nothing";
  // Differing from the previous number could be met by two numbers taking turns; this asks for at
  // least six in 20 exits.
  EXPECT_GT(seen.size(), 5u);
}

TEST_F(MotelCrowdTest, TicketsCountUpOnlyAfterBeingLookedAtAndDoorsSwing) {
  EXPECT_EQ(TicketText(), "037");
  StandAt(0, 0, 180);  // looking away from the start: nothing seen, nothing changes
  StandAt(0, 0, 180);
  EXPECT_EQ(TicketText(), "037");
  StandAt(0, 0, 0);   // looking at it from 20 m
  StandAt(0, 0, 90);  // and away
  // stoi reads base ten despite the leading zero, so "038" is 38. One look adds one to three to
  // 37.
  const int after = std::stoi(TicketText());
  EXPECT_GE(after, 38);
  EXPECT_LE(after, 40);
  StandAt(-700, 0, 0);  // 27 m away: too far to count as looking
  StandAt(-700, 0, 90);
  EXPECT_EQ(std::stoi(TicketText()), after);
  // One below the four-digit range, so even the smallest step of one gives 1000.
  Motel->Ticket = 999;
  StandAt(0, 0, 0);
  StandAt(0, 0, 90);
  EXPECT_EQ(TicketText().size(), 4u) << "from 1000 on, four digits";

  Actor* door = Test.GetWorld()->FindActorByName("Door");
  for (int i = 0; i < 600; ++i) {
    Test.Step();
    const double yaw = door->GetActorRotation().Yaw;
    // The door was placed at yaw 90, so it may swing from 3 degrees below that to 39 above. ASSERT
    // stops at the first bad frame instead of reporting up to 600.
    ASSERT_GT(yaw, 87.0);
    ASSERT_LT(yaw, 129.0);
  }
}

TEST_F(MotelCrowdTest, FiguresKeepTheirBearingAndDistanceUnlessSeen) {
  ASSERT_EQ(Crowd->Figures.size(), 2u);
  StandAt(0, 0, 0);
  ASSERT_TRUE(Crowd->bPlaced);
  for (const FigureSlot& slot : Crowd->Figures) {
    const Vector at = slot.Figure.Get()->GetActorLocation();
    EXPECT_NEAR(Vector2D(at.X, at.Y).Size(), slot.Distance, 1.0);
    EXPECT_GE(slot.Distance, 7000.0f);
    EXPECT_LE(slot.Distance, 14000.0f);
  }
  // Walk 20 m: every figure out of view comes along; one in view stays where it was.
  const FigureSlot& behind = Crowd->Figures[0];  // every fifth stands behind the first look
  const Vector before = behind.Figure.Get()->GetActorLocation();
  // The bearing was taken from the origin, but a 2000 walk against a distance of at least 7000
  // shifts the direction by at most about 17 degrees, so the figure stays near the middle of the
  // view.
  StandAt(2000, 0, behind.Bearing);  // now looking straight at it
  EXPECT_NEAR((behind.Figure.Get()->GetActorLocation() - before).Size(), 0.0, 1e-6) << "seen, it stays";
  StandAt(2000, 0, behind.Bearing + 180);  // turned away
  const Vector now = behind.Figure.Get()->GetActorLocation();
  // Measured from the player's new place, hence the 2000 taken off X. A figure directly behind
  // that had not followed would be 2000 too far, well beyond the tolerance of 1.
  EXPECT_NEAR(Vector2D(now.X - 2000, now.Y).Size(), behind.Distance, 1.0) << "unseen, it keeps its distance";
}
