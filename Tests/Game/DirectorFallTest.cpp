// Movements beyond walking: letting go at the hill's edge and the fall into
// the city, the landing there, warps to written positions, and ladders.
#include <cmath>
#include <random>
#include <string>

#include "Corvellin/CVNSpot.h"
#include "DirectorTestSupport.h"
#include "Framework/Engine.h"
#include "Framework/World.h"

namespace {

using namespace DirectorTest;

class DirectorFall : public Fixture {};

TEST_F(DirectorFall, LettingGoFallsIntoTheCityWhereThePlayerLandsAndGetsUp) {
  Enter("/Game/Hill/HillTest", Level({Floor(200000)}));
  Arrive();
  // 90 above the floor at 200000 is standing height. The player is 1400 out along Y, so the push
  // of 1500 checked below points straight away from the centre.
  Place(Vector(0, 1400, 200090), 90);
  Director->QueueLine("cut off", 5);
  Director->LetGo();
  EXPECT_EQ(Director->State, 7);
  // A single entry is left, so letting go has thrown out the line queued before it and put its own
  // in its place.
  ASSERT_EQ(Director->LineQueue.size(), 1u);
  EXPECT_EQ(Director->LineQueue[0].Text, "You let go.");
  EXPECT_NEAR(Director->FallVelocity.Y, 1500, 1e-6);
  // Without collision the floor right under the player cannot stop the fall.
  EXPECT_FALSE(Player->GetActorEnableCollision());
  double seconds = 0;
  // The change of map ends the loop. The limit of 20 s keeps a fall that never arrives from
  // running for ever; the check after the loop then fails.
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
  // 3.4 + 12.5 = 15.9 s, just short of the 16 s at which the player gets up. The 0.2 s that follow
  // carry the time past it.
  Seconds(12.5f);
  EXPECT_EQ(Director->State, 8);
  EXPECT_FALSE(Player->InputEnabled);
  Seconds(0.2f);
  EXPECT_EQ(Director->State, 1);
  EXPECT_TRUE(Player->InputEnabled);
  EXPECT_FLOAT_EQ(Player->LowerFactor, 0.0f);
  // The two bytes are a middle dot in UTF-8. The spaces after them matter: a hex escape takes in
  // every hex digit that follows, and the E of Esc is one.
  EXPECT_EQ(Director->Hint, "WASD to wander  \xC2\xB7  Esc to pause  \xC2\xB7  F8 back to the hill");
  EXPECT_NEAR(Director->HintUntil, World->GetWorld()->GetTimeSeconds() + 10, 0.25)
      << "set in the frame that passed 16 s";
}

TEST_F(DirectorFall, LettingGoOverTheCentreFallsStraightDown) {
  Enter("/Game/Hill/HillTest", Level({Floor(200000)}));
  Arrive();
  // At the centre there is no outward direction to push in, so the velocity must come out as zero
  // and not as the result of dividing by a zero length. A yaw of 37 is no multiple of a right
  // angle, so any turn would show.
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
  // Commas split the spec, empty parts are dropped and at least four must remain: X, Y and Z in
  // metres, then the yaw. So "1,,2,3,90" reads as 1, 2, 3, 90 and goes to (100, 200, 300). Each
  // part is read as its leading number, so "2x" is 2 and "abc" is 0. The fifth part is the line to
  // show, and later ones are ignored. A number that is not finite, or too large for a float like
  // 1e39, refuses the whole spec.
  const Case cases[] = {
      {"1,2,3", false, Vector(), 0, ""},
      {"1,,2,3,90", true, Vector(100, 200, 300), 90, ""},
      {"1,2,3,4,Hello, you", true, Vector(100, 200, 300), 4, "Hello"},
      {"-1.5, 2x,abc,45,", true, Vector(-150, 200, 0), 45, ""},
      {"", false, Vector(), 0, ""},
      {",,,", false, Vector(), 0, ""},
      {"1,2,3,4,line,after a fifth comma", true, Vector(100, 200, 300), 4, "line"},
      {"  7, 8 ,9,10,,", true, Vector(700, 800, 900), 10, ""},
      {"1;2;3;4", false, Vector(), 0, ""},
      {"nan,0,0,0", false, Vector(), 0, ""},
      {"0,inf,0,0", false, Vector(), 0, ""},
      {"0,0,-INFINITY,0", false, Vector(), 0, ""},
      {"0,0,1e39,0", false, Vector(), 0, ""},
      {"1e300,0,0,0", false, Vector(), 0, ""},
      {"0,0,0,nan", false, Vector(), 0, ""},
      {"0,0,0,1e39", false, Vector(), 0, ""},
  };
  for (const Case& c : cases) {
    Director->WarpPending = false;
    // An old line is put there first, so a spec without a fifth part has to clear it and not just
    // leave it alone.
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
    // Read after each step, so the last value is from the very frame that left the ladder, before
    // the player can drop. Top 3 means 300, and 5 of clearance and 90 up to the player's centre
    // make 395.
    exitZ = Player->GetActorLocation().Z;
  }
  World->KeyUp("W");
  EXPECT_FALSE(Player->OnLadder);
  EXPECT_NEAR(exitZ, 395, 5) << "feet 5 above the top";
  EXPECT_NEAR(Player->GetActorLocation().X, 60, 5) << "stepped 60 ahead along the ladder";

  Place(Vector(0, 1000, 90), 0);
  World->KeyDown("W");
  // Stops as soon as the warp is asked for, while its target can still be read. The first 5 of the
  // warp part is in metres, hence 500.
  for (int i = 0; i < 64 * 4 && !Director->WarpPending; ++i) Step();
  World->KeyUp("W");
  EXPECT_TRUE(Director->WarpPending);
  EXPECT_NEAR(Director->WarpTarget.X, 500, 1e-3);
}

TEST_F(DirectorFall, TheFallLastsAboutTenSecondsAndAsksForTheCityOnce) {
  Enter("/Game/Hill/HillTest", Level({Floor(200000)}));
  Arrive();
  Place(Vector(900, 0, 200090), 0);
  Director->LetGo();
  // The director's own frames: the engine would carry out the travel at the frame's end.
  Engine& engine = World->GetEngine();
  float seconds = 0;
  while (!engine.HasPendingTravel() && seconds < 30) {
    Director->Tick(kDt);
    seconds += kDt;
  }
  ASSERT_TRUE(engine.HasPendingTravel());
  EXPECT_NEAR(seconds, 10, 1);
  // The player started at 200090, so the city is asked for after a drop of about 40000.
  EXPECT_GT(Player->GetActorLocation().Z, 155000);
  EXPECT_LT(Player->GetActorLocation().Z, 165000);
  // The travel is cleared by hand, so a second request in the ticks below would show up as pending
  // again.
  engine.SetPendingTravel("", "");
  for (int i = 0; i < 128; ++i) Director->Tick(kDt);
  EXPECT_FALSE(engine.HasPendingTravel()) << "the city is asked for once";
}

TEST_F(DirectorFall, TheLandingsFadeLinesAndGettingUpComeAtTheirTimes) {
  Enter("/Game/Tests/RainTestLanding", Level({Floor(0)}), "Fell");
  ASSERT_EQ(Director->State, 8);
  const char* first = "It's raining down here.";
  struct Case {
    float T;
    float Dt;
    float Fade;
    std::vector<std::string> Lines;
  };
  const std::string second = "Nobody looks up. Nobody ever does.";
  const std::string third = "The ground is still holding you.";
  // T is the time reached and Dt the length of the frame that led there; a line is queued when its
  // moment falls inside that frame. The first is due at 3.5: a frame from 3.45 to 3.55 queues it,
  // one ending exactly at 3.5 does not yet, and one from 3.6 to 3.7 no longer does. The long frame
  // from 1 to 15 still queues all three, in order.
  const Case cases[] = {
      {1.9f, 0.1f, 1.0f, {}},
      {3.5f, 0.1f, 0.0f, {}},
      {3.55f, 0.1f, 0.0f, {first}},
      {3.7f, 0.1f, 0.0f, {}},
      {5.8f, 0.1f, 0.8f, {}},
      {9.0f, 0.1f, 1.0f, {}},
      {7.1f, 3.7f, 0.0f, {first, second}},
      {12.0f, 0.5f, 0.0f, {}},
      {12.25f, 0.5f, 0.0f, {third}},
      {15.0f, 14.0f, 0.0f, {first, second, third}},
  };
  for (const Case& c : cases) {
    // The whole queue is compared below, so nothing may be left over from the row before.
    Quiet();
    Director->StateTime = c.T;
    Director->LandTick(c.Dt);
    std::vector<std::string> queued;
    for (const LineEntry& e : Director->LineQueue) queued.push_back(e.Text);
    EXPECT_EQ(queued, c.Lines) << "at " << c.T << " after " << c.Dt;
    EXPECT_FLOAT_EQ(Director->FadeTarget, c.Fade) << "at " << c.T;
    EXPECT_EQ(Director->State, 8);
    EXPECT_FALSE(Player->InputEnabled);
  }
  Director->StateTime = 16.0f;
  Director->LandTick(kDt);
  EXPECT_EQ(Director->State, 8) << "up only after 16 s";
  // Exactly 16 s is still lying down; one frame beyond is enough to stand.
  Director->StateTime = 16.0f + kDt;
  Director->LandTick(kDt);
  EXPECT_EQ(Director->State, 1);
  EXPECT_TRUE(Player->InputEnabled);
  EXPECT_NEAR(Director->HintUntil, World->GetWorld()->GetTimeSeconds() + 10, 1e-3);
}

class DirectorLadder : public Fixture {
 protected:
  // A ladder 40 ahead of the player's spot at the origin, reaching 80.
  void EnterWithLadder(const std::string& id, std::initializer_list<std::string> more = {}) {
    std::string actors = Floor(0) + "," + Spot("Ladder", 40, 0, 0, id, "", 80, false);
    for (const std::string& a : more) actors += "," + a;
    Enter("/Game/Tests/Ladder", "{\"actors\": [" + actors + "]}");
    Arrive();
    Ladder = World->Find<CVNSpot>();
    ASSERT_NE(Ladder, nullptr);
    AtFoot();
  }
  // Puts the player back at the start for every round. A climb leaves its flag and movement mode
  // behind, and without the reset the next case could begin already on the ladder.
  void AtFoot() {
    Player->OnLadder = false;
    Player->GetCharacterMovement()->SetMovementMode(MovementMode::Walking);
    Place(Vector(0, 0, 92), 0);
  }
  CVNSpot* Ladder = nullptr;
};

TEST_F(DirectorLadder, TakesThePlayerOnlyWithTheFeetMoreThanFiftyBelowItsTop) {
  EnterWithLadder("ladder:top=3");
  struct Case {
    const char* Id;
    bool Climbs;
  };
  // The feet start about 2 above the floor, so a top of 0.6, which is 60, is far enough up and one
  // of 0.45 is not. The last top given wins, which is why "top=3;top=0.4" fails. Empty parts are
  // skipped, but the Id itself must begin with "ladder:" in any case. A missing or non-finite top
  // gives no ladder.
  const Case cases[] = {
      {"ladder:top=3", true},      {"LADDER:Top=0.6", true},
      {"ladder:top=0.45", false},  {"ladder:top=3;top=0.4", false},
      {";;ladder:top=3", false},   {"ladder:;;top=0.4;;top=2;", true},
      {"ladder:", false},          {"ladder:top=", false},
      {"ladder:top=nan", false},   {"ladder:top=inf", false},
      {"ladder:top=-1e39", false}, {"ladder:top=2x;warp=;", true},
      {"ladderx:top=3", false},
  };
  for (const Case& c : cases) {
    // The Id is changed on the live spot and takes effect at the next step, so the director must
    // not rely on a reading made when the level began.
    Ladder->Id = c.Id;
    AtFoot();
    World->KeyDown("W");
    Step();
    World->KeyUp("W");
    EXPECT_EQ(Player->OnLadder, c.Climbs) << c.Id;
  }
}

TEST_F(DirectorLadder, UpAndDownTogetherClimbAndGoingDownLeavesAtTheFoot) {
  EnterWithLadder("ladder:top=4");
  World->KeyDown("W");
  World->KeyDown("S");
  Step(64);
  EXPECT_TRUE(Player->OnLadder);
  EXPECT_GT(Player->GetActorLocation().Z, 92 + 120);
  // With both keys down the climb went up, so W must be released before S can take the player down
  // to the foot.
  World->KeyUp("W");
  for (int i = 0; i < 64 * 3 && Player->OnLadder; ++i) Step();
  World->KeyUp("S");
  EXPECT_FALSE(Player->OnLadder);
  EXPECT_TRUE(Player->GetCharacterMovement()->IsMovingOnGround());
  EXPECT_NEAR(Player->GetActorLocation().Z, 92, 12) << "at the foot";
  // Nothing held: the player hangs where it is.
  World->KeyDown("W");
  Step(20);
  World->KeyUp("W");
  Step();  // the key is up from this frame on
  // The height is taken only after the frame that sees the key released, so the last bit of
  // climbing is not mistaken for drift. Gravity must not pull a hanging player down.
  const double hung = Player->GetActorLocation().Z;
  Step(20);
  EXPECT_TRUE(Player->OnLadder);
  EXPECT_NEAR(Player->GetActorLocation().Z, hung, 1);
}

TEST_F(DirectorLadder, TheExitAtTheTopIsTheFarthestFreePointAhead) {
  // A wall on the top ahead of the ladder, its near face 50 in front of the player.
  EnterWithLadder("ladder:top=3",
                  {R"({"class": "StaticMeshActor", "name": "Wall", "location": [100, 0, 400], "scale": [1, 4, 2],
                       "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}})"});
  World->KeyDown("W");
  double startX = 0;
  Vector exit;
  for (int i = 0; i < 64 * 4; ++i) {
    // Taken before each step, so after the loop it holds the place from which the player stepped
    // off.
    startX = Player->GetActorLocation().X;
    Step();
    exit = Player->GetActorLocation();
    if (!Player->OnLadder) break;
  }
  World->KeyUp("W");
  EXPECT_FALSE(Player->OnLadder);
  EXPECT_NEAR(exit.Z, 395, 5);
  // 26 is the player's radius and the wall begins at 50, so the usual 60 ahead is blocked and the
  // centre can be at 24 at most, with half a unit to spare.
  EXPECT_LE(exit.X + 26, 50.5) << "clear of the wall";
  EXPECT_GT(exit.X - startX, 12) << "as far ahead as fits: 18 or 24";
}

// Junk of every kind in position specs and ladder Ids either does what it reads as or nothing, and never
// puts the player at a place or a view that is not finite.
TEST_F(DirectorLadder, JunkSpecsAndIdsNeverMakeANonFinitePlace) {
  EnterWithLadder("ladder:top=3");
  // The pieces are joined with nothing between them, so they also form new numbers and broken
  // ones, such as "1" and "e" followed by "9e9".
  const std::vector<std::string> pieces = {
      "0", "1",  "-2.5", "1e39",  "1e308", "nan", "NAN(1)", "inf", "-Infinity", "0x1p9", " ",   ",",   ",,",
      ";", ";;", "top=", "warp=", "TOP=",  "e",   "x",      ".",   "+",         "-",     "9e9", "abc", "\xC2\xB7"};
  // The seed is fixed and this generator gives the same sequence on every platform. Taking
  // remainders, not a library distribution, keeps the specs the same too, so a failure can be
  // repeated.
  std::mt19937 random(20261219);
  auto junk = [&](int most) {
    std::string out;
    // The count runs from 0 to most, so the empty text is among the inputs.
    const int n = static_cast<int>(random() % static_cast<unsigned>(most + 1));
    for (int i = 0; i < n; ++i) out += pieces[random() % pieces.size()];
    return out;
  };
  auto finite = [](const Vector& v) { return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z); };
  for (int i = 0; i < 400; ++i) {
    const std::string spec = junk(12);
    Director->WarpPending = false;
    Director->Warp(spec);
    // A refused spec is a fine result; only one that was accepted has to have a finite target and
    // yaw.
    if (Director->WarpPending) {
      EXPECT_TRUE(finite(Director->WarpTarget)) << spec;
      EXPECT_TRUE(std::isfinite(Director->WarpYaw)) << spec;
    }
  }
  Director->WarpPending = false;
  for (int i = 0; i < 150; ++i) {
    // The fixed prefix gets the junk past the first check, so it is the parts behind it that are
    // put to the test.
    Ladder->Id = "ladder:" + junk(10);
    AtFoot();
    Director->WarpPending = false;
    World->KeyDown("W");
    Step(4);
    World->KeyUp("W");
    ASSERT_TRUE(finite(Player->GetActorLocation())) << Ladder->Id;
    // A junk Id may also hold a warp part, so a warp asked for by the ladder must meet the same
    // rule as one asked for directly.
    if (Director->WarpPending) {
      EXPECT_TRUE(finite(Director->WarpTarget)) << Ladder->Id;
    }
  }
}

}  // namespace
