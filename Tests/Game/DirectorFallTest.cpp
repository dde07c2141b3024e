// Movements beyond walking: letting go at the hill's edge and the fall into
// the city, the landing there, warps to written positions, and ladders.
#include <string>

#include "DirectorTestSupport.h"
#include "Framework/World.h"

namespace {

using namespace DirectorTest;

class DirectorFall : public Fixture {};

TEST_F(DirectorFall, LettingGoFallsIntoTheCityWhereThePlayerLandsAndGetsUp) {
  Enter("/Game/Hill/HillTest", Level({Floor(200000)}));
  Arrive();
  Place(Vector(0, 1400, 200090), 90);
  Director->QueueLine("cut off", 5);
  Director->LetGo();
  EXPECT_EQ(Director->State, 7);
  ASSERT_EQ(Director->LineQueue.size(), 1u);
  EXPECT_EQ(Director->LineQueue[0].Text, "You let go.");
  EXPECT_NEAR(Director->FallVelocity.Y, 1500, 1e-6);
  EXPECT_FALSE(Player->GetActorEnableCollision());
  double seconds = 0;
  while (World->GetWorld()->GetMapName() == "HillTest" && seconds < 20) {
    Step();
    seconds += kDt;
  }
  ASSERT_EQ(World->GetWorld()->GetMapName(), "RainTest");
  EXPECT_NEAR(seconds, 10, 1.5) << "a fall from the hill lasts about ten seconds";

  Bind();
  EXPECT_EQ(Director->State, 8);
  Seconds(3.4f);
  EXPECT_TRUE(Director->LineQueue.empty() && Director->CurrentLine.empty()) << "no line before 3.5 s";
  Seconds(12.5f);
  EXPECT_EQ(Director->State, 8);
  EXPECT_FALSE(Player->InputEnabled);
  Seconds(0.2f);
  EXPECT_EQ(Director->State, 1);
  EXPECT_TRUE(Player->InputEnabled);
  EXPECT_FLOAT_EQ(Player->LowerFactor, 0.0f);
  EXPECT_EQ(Director->Hint, "WASD to wander  \xC2\xB7  Esc to pause  \xC2\xB7  F8 back to the hill");
  EXPECT_NEAR(Director->HintUntil, World->GetWorld()->GetTimeSeconds() + 10, 0.25)
      << "set in the frame that passed 16 s";
}

TEST_F(DirectorFall, LettingGoOverTheCentreFallsStraightDown) {
  Enter("/Game/Hill/HillTest", Level({Floor(200000)}));
  Arrive();
  Place(Vector(0, 0, 200090), 37);
  Director->LetGo();
  EXPECT_DOUBLE_EQ(Director->FallVelocity.X, 0);
  EXPECT_DOUBLE_EQ(Director->FallVelocity.Y, 0);
  Seconds(1);
  EXPECT_NEAR(World->GetPlayerController()->GetControlRotation().Yaw, 37, 1e-3) << "the yaw is left alone";
  EXPECT_NEAR(Player->GetActorLocation().X, 0, 1e-6);
}

TEST_F(DirectorFall, PositionSpecsReadTheirPartsAndLines) {
  Enter("/Game/Tests/Plain", Level({Floor(0)}));
  Arrive();
  struct Case {
    const char* Spec;
    bool Warps;
    Vector Target;
    float Yaw;
    const char* Line;
  };
  const Case cases[] = {
      {"1,2,3", false, Vector(), 0, ""},
      {"1,,2,3,90", true, Vector(100, 200, 300), 90, ""},
      {"1,2,3,4,Hello, you", true, Vector(100, 200, 300), 4, "Hello"},
      {"-1.5, 2x,abc,45,", true, Vector(-150, 200, 0), 45, ""},
      {"", false, Vector(), 0, ""},
  };
  for (const Case& c : cases) {
    Director->WarpPending = false;
    Director->WarpLine = "older line";
    Director->Warp(c.Spec);
    EXPECT_EQ(Director->WarpPending, c.Warps) << c.Spec;
    if (!c.Warps) continue;
    EXPECT_NEAR(Director->WarpTarget.X, c.Target.X, 1e-3) << c.Spec;
    EXPECT_NEAR(Director->WarpTarget.Y, c.Target.Y, 1e-3) << c.Spec;
    EXPECT_NEAR(Director->WarpTarget.Z, c.Target.Z, 1e-3) << c.Spec;
    EXPECT_FLOAT_EQ(Director->WarpYaw, c.Yaw) << c.Spec;
    EXPECT_EQ(Director->WarpLine, c.Line) << c.Spec;
    EXPECT_FLOAT_EQ(Director->FadeSpeed, 3.5f);
  }
}

TEST_F(DirectorFall, ALadderClimbsToItsTopAndStepsOffOrWarpsOn) {
  Enter("/Game/Tests/Ladder", Level({Floor(0), Spot("Ladder", 40, 0, 0, "Ladder:top=3", "", 80, false),
                                     Spot("Far", 40, 1000, 0, "ladder:TOP=2;warp=5,5,1,0", "", 80, false)}));
  Arrive();
  Place(Vector(0, 0, 90), 0);
  World->KeyDown("W");
  Step();
  EXPECT_TRUE(Player->OnLadder);
  double exitZ = 0;
  for (int i = 0; i < 64 * 4 && Player->OnLadder; ++i) {
    Step();
    exitZ = Player->GetActorLocation().Z;
  }
  World->KeyUp("W");
  EXPECT_FALSE(Player->OnLadder);
  EXPECT_NEAR(exitZ, 395, 5) << "feet 5 above the top";
  EXPECT_NEAR(Player->GetActorLocation().X, 60, 5) << "stepped 60 ahead along the ladder";

  Place(Vector(0, 1000, 90), 0);
  World->KeyDown("W");
  for (int i = 0; i < 64 * 4 && !Director->WarpPending; ++i) Step();
  World->KeyUp("W");
  EXPECT_TRUE(Director->WarpPending);
  EXPECT_NEAR(Director->WarpTarget.X, 500, 1e-3);
}

}  // namespace
