// The director's frame: the title's click, lines one after another, the
// say-once pattern, the keys of each state, sleep, walk-in spots, the hill's
// edge and the fall rescue, warps and doors.
#include <cmath>
#include <cstdlib>
#include <string>

#include "Corvellin/CVNDayCycle.h"
#include "DirectorTestSupport.h"
#include "Framework/World.h"

namespace {

using namespace DirectorTest;

// State is a bare number in these checks: 0 is the title, 1 walking, 2 seated, 3 a letter, 5
// asleep, 6 the pause menu and 7 the fall. Several tests write the director's fields directly to
// reach a state without playing up to it.
class DirectorFlow : public Fixture {};

TEST_F(DirectorFlow, AClickOnTheTitleArrivesWithTheHintAndTwoLines) {
  Enter("/Game/Tests/Plain", Level({Floor(0)}));
  Step(10);
  EXPECT_EQ(Director->State, 0);
  EXPECT_FALSE(Player->InputEnabled);
  World->Tap("LeftMouseButton", kDt);
  EXPECT_EQ(Director->State, 1);
  EXPECT_TRUE(Player->InputEnabled);
  EXPECT_FLOAT_EQ(Director->TitleAlpha, 0.999f);
  EXPECT_EQ(Director->Hint,
            "WASD to wander  \xC2\xB7  mouse to look  \xC2\xB7  E to sit, read, rest  \xC2\xB7  H hides the text  "
            "\xC2\xB7  Esc to pause");
  // HintUntil is a point on the world's clock, not a time left, so the check adds 14 to now. After
  // the two seconds run below, the hint must still be up.
  EXPECT_NEAR(Director->HintUntil, World->GetWorld()->GetTimeSeconds() + 14, 1e-3);
  ASSERT_EQ(Director->LineQueue.size(), 2u);
  EXPECT_EQ(Director->LineQueue[0].Text, "It's still afternoon here.");
  EXPECT_FLOAT_EQ(Director->LineQueue[0].Seconds, 4.5f);
  EXPECT_FLOAT_EQ(Director->LineQueue[1].Seconds, 5.0f);
  Seconds(1.0f);
  // 0.02 leaves room for about two frames, each taking 0.6 / 64 = 0.009. A second later 0.399 -
  // 0.6 would be negative, so the exact 0 below shows that the alpha is clamped.
  EXPECT_NEAR(Director->TitleAlpha, 0.999f - 0.6f, 0.02f) << "the title fades at 0.6 a second";
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(Director->TitleAlpha, 0.0f);
  EXPECT_GT(Director->HintAlpha, 0.9f);
}

TEST_F(DirectorFlow, QueuedLinesShowOneAfterAnotherWithTheirFadesAndHolds) {
  Enter("/Game/Tests/Plain", Level({Floor(0)}));
  Director->QueueLine("one", 1.0f);
  Director->QueueLine("two", 2.0f);
  // Each line takes 1.6 s in, its hold and 1.8 s out; the next starts the frame after.
  struct Seen {
    // -1 means not seen yet; real times start at 1/64, so a sign test is enough to record only the
    // first frame of each event.
    double Start = -1, FullAt = -1, OutAt = -1;
  } one, two, three;
  // 15 s must hold all three lines: 4.4 s for the first, 5.4 s for the second and 3.9 s for the
  // third make 13.7 s.
  for (int i = 0; i < 64 * 15; ++i) {
    Step();
    const double t = (i + 1) * static_cast<double>(kDt);
    Seen* s = Director->CurrentLine == "one" ? &one : Director->CurrentLine == "two" ? &two : &three;
    // The choice above falls through to three for empty text too. Without this skip a blank
    // display would stamp three.Start, and the third line would then never be queued.
    if (Director->CurrentLine.empty()) continue;
    if (s->Start < 0) s->Start = t;
    if (s->FullAt < 0 && Director->LineAlpha >= 1.0f) s->FullAt = t;
    if (s->FullAt >= 0 && s->OutAt < 0 && Director->LineStage == 3) s->OutAt = t;
    // A line queued while "two" fades out waits for the fade to end.
    if (Director->CurrentLine == "two" && Director->LineStage == 3 && Director->LineQueue.empty() && three.Start < 0)
      Director->QueueLine("three", 0.5f);
  }
  EXPECT_NEAR(one.FullAt - one.Start, 1.6, 0.05);
  EXPECT_NEAR(one.OutAt - one.FullAt, 1.0, 0.05);
  EXPECT_NEAR(two.Start - one.OutAt, 1.8, 0.05);
  EXPECT_NEAR(two.OutAt - two.FullAt, 2.0, 0.05);
  // The third line was queued as the fade-out began, so a gap of 1.8 s shows that it did not cut
  // the fade short.
  EXPECT_NEAR(three.Start - two.OutAt, 1.8, 0.05);
  // Text in CurrentLine does not mean that a line is showing. The fixture's Queued matches it too,
  // so tests call Quiet first to drop what an earlier line left behind.
  EXPECT_EQ(Director->CurrentLine, "three") << "the text stays after its fade-out";
  EXPECT_FLOAT_EQ(Director->LineAlpha, 0.0f);
  EXPECT_EQ(Director->LineStage, 0);
}

TEST_F(DirectorFlow, SayOnceSaysTheFirstLineOnceAndThenAPoolLineSevenTimesInTen) {
  Enter("/Game/Tests/Plain", Level({Floor(0)}));
  const std::vector<std::string> pool = {"a", "b"};
  Director->TellOnce("Porch", "first", pool);
  ASSERT_EQ(LinesWaiting(), 1);
  Director->TellOnce("porch", "first", pool);
  EXPECT_EQ(LinesWaiting(), 1) << "a line is waiting, so nothing more; keys ignore case";
  // Stage 2 with an empty queue tests the display on its own; with a line still waiting, the queue
  // alone would silence the call.
  Director->LineStage = 2;
  Director->LineQueue.clear();
  Director->TellOnce("porch", "first", pool);
  EXPECT_EQ(LinesWaiting(), 0) << "a line is showing";

  std::srand(11);
  int said = 0, a = 0;
  for (int i = 0; i < 2000; ++i) {
    // No frame runs in this loop, so a line queued in one pass would stay and silence the
    // following passes.
    Quiet();
    Director->TellOnce("porch", "first", pool);
    if (LinesWaiting() == 1) {
      ++said;
      EXPECT_NE(Director->LineQueue[0].Text, "first");
      EXPECT_FLOAT_EQ(Director->LineQueue[0].Seconds, 5.5f);
      if (Director->LineQueue[0].Text == "a") ++a;
    }
  }
  // The standard deviation of a 0.7 share over 2000 draws is about 0.01, so 0.04 allows four of
  // them; the even split over about 1400 lines gets 0.06 against 0.013.
  EXPECT_NEAR(said / 2000.0, 0.7, 0.04);
  EXPECT_NEAR(a / static_cast<double>(said), 0.5, 0.06);
  Quiet();
  Director->TellOnce("porch", "first", {});
  EXPECT_EQ(LinesWaiting(), 0) << "without a pool a said key stays silent";
}

TEST_F(DirectorFlow, EscapeOnTheTitleOpensThePauseMenuButInTheLetterFoldsIt) {
  Enter("/Game/Tests/Plain", Level({Floor(0)}));
  World->Tap("Escape", kDt);
  EXPECT_EQ(Director->State, 6);
  EXPECT_NE(Director->PauseWidget, nullptr);
  World->Tap("Escape", kDt);
  EXPECT_NE(Director->State, 6) << "the back key closes the menu again";

  // The letter state is set by hand, with input off as the mailbox leaves it, so that closing it
  // has something to restore.
  Director->State = 3;
  Director->LetterText = "a letter";
  Player->InputEnabled = false;
  World->Tap("Escape", kDt);
  EXPECT_EQ(Director->State, 1);
  EXPECT_TRUE(Director->LetterText.empty());
  EXPECT_TRUE(Player->InputEnabled);
  EXPECT_EQ(Director->PauseWidget, nullptr);
}

TEST_F(DirectorFlow, SpaceLetsGoAtTheEdgeAndStandsUpElsewhere) {
  Enter("/Game/Hill/HillTest", Level({Floor(200000)}));
  Arrive();
  Place(Vector(1200, 0, 200090), 0);
  Director->SitDown("porch", Vector(1200, 0, 200170), 90, 110, nullptr, 8);
  World->Tap("SpaceBar", kDt);
  EXPECT_EQ(Director->State, 1) << "off the porch, Space stands up";
  EXPECT_FALSE(Player->Seated);

  // The kind is matched without regard to case. The seat lies on the +x side, so letting go must
  // throw the player along +x, outward.
  Director->SitDown("Edge", Vector(1530, 0, 200085), 0, 100, nullptr, 8);
  World->Tap("SpaceBar", kDt);
  EXPECT_EQ(Director->State, 7) << "at the edge, Space lets go";
  EXPECT_FALSE(Player->Seated);
  EXPECT_FALSE(Player->InputEnabled);
  EXPECT_GT(Director->FallVelocity.X, 1000);
}

TEST_F(DirectorFlow, WalkingOffTheHillLetsGoWhileAFallElsewhereIsRescued) {
  Enter("/Game/Hill/HillTest", Level({Floor(200000)}));
  Arrive();
  Place(Vector(0, 0, 200000 - 260));
  EXPECT_EQ(Director->State, 7) << "below the hilltop the scripted fall starts";

  // A small ledge in the city: stand on it, then drop far below it.
  Enter("/Game/City/RainTest", Level({R"({"class": "StaticMeshActor", "name": "Ledge", "location": [0, 0, -50],
      "scale": [4, 4, 1], "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}})"}));
  Arrive();
  Place(Vector(0, 0, 95), 30);
  Seconds(1.0f);
  ASSERT_TRUE(Director->HaveSafeSpot);
  const Vector safe = Director->SafeSpot;
  Place(Vector(3000, 0, -1000), 30);
  for (int i = 0; i < 64 * 4 && !Director->WarpPending; ++i) Step();
  ASSERT_TRUE(Director->WarpPending) << "a long fast drop warps back";
  EXPECT_FLOAT_EQ(Director->FadeSpeed, 3.5f);
  EXPECT_TRUE(Director->WarpLine.empty());
  // At 3.5 a second a full fade takes about 0.29 s. Half a second therefore covers the fade-out
  // and the jump but not the whole way back, which is why the usual speed is checked a second
  // later.
  Seconds(0.5f);
  EXPECT_FALSE(Director->WarpPending);
  EXPECT_NEAR(Player->GetActorLocation().X, safe.X, 2);
  EXPECT_NEAR(Player->GetActorLocation().Z, safe.Z, 10);
  EXPECT_NEAR(World->GetPlayerController()->GetControlRotation().Yaw, 30, 0.1);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(Director->FadeSpeed, 0.45f) << "the fade speed comes back once the screen is clear";
}

TEST_F(DirectorFlow, SleepSetsTheHourOnceEvenWithLongFramesAndWakesAfterEight) {
  Enter("/Game/Tests/Plain", Level({Floor(0)}));
  Arrive();
  CVNDayCycle* cycle = Director->DayCycle.Get();
  ASSERT_NE(cycle, nullptr);
  Director->WakeHour = 17.4f;
  Director->WakeLine = "evening";
  Director->State = 5;
  Director->StateTime = 0;
  // A long line holds the display, so everything queued stays in the queue to be counted.
  Director->CurrentLine = "hold";
  Director->LineStage = 2;
  Director->LineHold = 1000;
  Director->LineQueue.clear();
  bool hourSet = false;
  for (int i = 0; i < 8; ++i) {
    // Seven frames reach 7.7 s and the eighth 8.8 s, so the wake falls on the last one. Steps this
    // long can jump right over a narrow time window.
    World->Step(1.1f);
    if (!hourSet && std::abs(cycle->Hour - 17.4f) < 0.5f) {
      hourSet = true;
      cycle->Hour = 3.0f;  // a second setting would bring it back
    }
  }
  int slept = 0;
  for (const LineEntry& e : Director->LineQueue) slept += e.Text == "You sleep without dreaming." ? 1 : 0;
  EXPECT_TRUE(hourSet);
  EXPECT_LT(cycle->Hour, 10.0f) << "the hour was set only once";
  EXPECT_EQ(slept, 1);
  EXPECT_EQ(Director->State, 1);
  EXPECT_TRUE(Queued("evening"));
  EXPECT_FLOAT_EQ(Director->FadeTarget, 0.0f);
}

TEST_F(DirectorFlow, HearSpotsSpeakOncePerLevelAndWarpSpotsCarryThePlayer) {
  Enter("/Game/Tests/Walk", Level({Floor(0), Spot("Hear1", 300, 0, 90, "hear:Something hums.", "", 100, false),
                                   Spot("Hear2", 300, 400, 90, "HEAR:something hums.", "", 100, false),
                                   Spot("Empty", -300, 0, 90, "warp:", "", 100, false),
                                   Spot("Warp", 0, 600, 90, "warp:1,,2,3,90", "", 100, false)}));
  Arrive();
  Quiet();
  Place(Vector(300, 0, 90));
  EXPECT_TRUE(Queued("Something hums."));
  Quiet();
  Place(Vector(0, 0, 90));
  Place(Vector(300, 0, 90));
  Place(Vector(300, 400, 90));
  EXPECT_EQ(LinesWaiting(), 0) << "walked through again, or the same words in capitals: silent";

  Place(Vector(-300, 0, 90));
  EXPECT_FALSE(Director->WarpPending) << "an empty position warps nowhere";
  Place(Vector(0, 600, 90));
  EXPECT_TRUE(Director->WarpPending);
  EXPECT_FALSE(Player->InputEnabled);
  Seconds(0.5f);
  // The Id's numbers are in units of 100 and its empty field is skipped: warp:1,,2,3,90 gives x
  // 100, y 200 and yaw 90. Height is not checked, as the pawn arrives above the floor and falls.
  EXPECT_NEAR(Player->GetActorLocation().X, 100, 1);
  EXPECT_NEAR(Player->GetActorLocation().Y, 200, 1);
  EXPECT_NEAR(World->GetPlayerController()->GetControlRotation().Yaw, 90, 0.1);
  EXPECT_TRUE(Player->InputEnabled);
}

TEST_F(DirectorFlow, HTogglesTheTextAndTheTickRunsWithoutAPawn) {
  Enter("/Game/Tests/Plain", Level({Floor(0)}));
  World->Tap("H", kDt);
  EXPECT_TRUE(Director->HideText);
  World->Tap("H", kDt);
  EXPECT_FALSE(Director->HideText);
  // Only the director's pointer is cleared; the pawn itself stays in the level.
  Director->Player = nullptr;
  Director->QueueLine("still", 1.0f);
  World->Tap("LeftMouseButton", kDt);
  Step(10);
  EXPECT_EQ(Director->State, 0) << "without a pawn the title cannot be left";
  EXPECT_EQ(Director->CurrentLine, "still") << "lines and fades still run";
  EXPECT_LT(Director->FadeAlpha, 1.0f);
}

}  // namespace
