// The back streets: roles found at begin play, loops counted around the centre, doors and
// windows that change only out of view, the phone, the way out, the heel steps, the watcher
// at its points and at the reflect spot, leaving the box, and level data that is missing.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Audio/AudioMixer.h"
#include "Core/Math/MathUtil.h"
#include "Corvellin/CVNBackStreets.h"
#include "Corvellin/CVNConsoleVariables.h"
#include "Corvellin/CVNSpot.h"
#include "DirectorTestSupport.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/SoundEngine.h"

namespace {

using DirectorTest::Level;

constexpr float kDt = DirectorTest::kDt;
constexpr double kPi = 3.14159265358979323846;

// The tags go into the JSON array as they stand, so the caller quotes them and sets the commas:
// "DoorOpenState", "WayOutWall" makes two tags and an empty string none.
std::string Cube(const std::string& name, double x, double y, double z, const std::string& tags, double scale = 1.0,
                 double yaw = 0) {
  return Str::Printf(
      R"({"class": "StaticMeshActor", "name": "%s", "location": [%g, %g, %g], "rotation": [0, %g, 0],
          "scale": [%g, %g, %g], "tags": [%s],
          "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}})",
      name.c_str(), x, y, z, yaw, scale, scale, scale, tags.c_str());
}

std::string TaggedSpot(const std::string& name, double x, double y, const std::string& tag, const std::string& prompt) {
  return Str::Printf(R"({"class": "CVNSpot", "name": "%s", "location": [%g, %g, 100], "tags": ["%s"],
                         "properties": {"Id": "say:here", "Prompt": "%s"}})",
                     name.c_str(), x, y, tag.c_str(), prompt.c_str());
}

// The streets' settings: a 400 m box around the centre at the origin, the phone 100 m east.
const char* const kStreets = R"("Center": [0, 0, 0], "AreaMin": [-20000, -20000, -1000],
    "AreaMax": [20000, 20000, 1000], "PhoneAt": [10000, 0, 100], "Ring": "/Game/Sounds/PhoneRing",
    "Heels": ["/Game/Sounds/Heel0", "/Game/Sounds/Heel1"])";

// Doors 30 m and 70 m east, windows south, the way out west, the watcher's points north
// around (0, 10000), the reflect spot at (-3000, 10000) facing east.
std::string StreetsLevel(const std::string& settings = kStreets, const std::string& extra = "") {
  // Seen from (0, 10000) looking east, EdgePoint lies 30 m off at 60 degrees (1500 and 2598 are
  // 3000 times its cosine and sine), PlainPoint 30 m straight ahead and NearPoint 15 m off at 45
  // degrees. The watcher tests rest on these angles and distances, so moving a point changes what
  // they prove.
  std::vector<std::string> actors = {
      R"({"class": "PlayerStart", "name": "PlayerStart", "location": [0, 0, 100]})",
      Cube("DoorOpen", 3000, 0, 100, R"("DoorOpenState")"),
      TaggedSpot("DoorShut", 3000, 0, "DoorShutState", "knock"),
      Cube("FarDoor", 7000, 300, 100, R"("DoorOpenState")"),
      Cube("Window", 0, -5000, 300, R"("LateWindowOn")"),
      Cube("Window2", 0, -9000, 300, R"("LateWindowOn")"),
      Cube("Wall", -5000, 0, 100, R"("WayOutWall")"),
      TaggedSpot("Exit", -5000, 0, "WayOut", "go back up the hill"),
      Cube("Both", -6000, 0, 100, R"("DoorOpenState", "WayOutWall")"),
      Cube("Watcher", 0, 0, 0, R"("Watcher")", 0.5),
      Cube("EdgePoint", 1500, 10000 + 2598, 0, R"("WatchPoint")", 0.2),
      Cube("PlainPoint", 3000, 10000, 0, R"("WatchPoint")", 0.2),
      Cube("NearPoint", 1061, 10000 + 1061, 0, R"("WatchPoint")", 0.2),  // at the edge of view, 15 m off
      Cube("Reflect", -3000, 10000, 100, R"("ReflectSpot")", 0.2),
      R"({"class": "CVNBackStreets", "name": "Streets", "properties": {)" + settings + "}}"};
  // extra is the JSON of a whole actor without a comma, because the loop below sets the commas;
  // settings is the inside of the properties object without its braces.
  if (!extra.empty()) actors.push_back(extra);
  std::string out = R"({"actors": [)";
  for (size_t i = 0; i < actors.size(); ++i) out += (i > 0 ? "," : "") + actors[i];
  return out + "]}";
}

// Start loads a level and finds the streets in it; TickAt then poses the pawn and ticks the
// streets by hand, so a test decides place, view and speed. Tests also write fields such as
// RunTime and LoopCount directly to skip the waiting.
class BackStreetsTest : public DirectorTest::Fixture {
 protected:
  // The console variable lives outside the world, so a 1 left by the watch test would carry over
  // to later tests in the same process.
  void TearDown() override { CVarWatchTest->Set(0); }
  // May be called several times in one test; each call enters the level anew, so actors found
  // earlier must be looked up again. A failed assertion here leaves only Start, not the test that
  // called it.
  void Start(const std::string& settings = kStreets, const std::string& extra = "") {
    Enter("/Game/Tests/BackStreets", StreetsLevel(settings, extra));
    Streets = World->Find<CVNBackStreets>();
    ASSERT_NE(Streets, nullptr);
    Mixer().bKeepHistory = true;
    Mixer().History.clear();
  }
  AudioMixer& Mixer() { return World->GetEngine().GetSubsystem<SoundEngine>()->GetMixer(); }
  // Puts the pawn at (x, y) on the floor, looking along yaw, and runs one tick of the streets alone.
  void TickAt(double x, double y, double yaw = 0, double speed = 0) {
    Player->SetActorLocation(Vector(x, y, 100), false, nullptr, true);
    World->GetPlayerController()->SetControlRotation(Rotator(0, yaw, 0));
    const double r = Math::DegreesToRadians(yaw);
    // Nothing but the streets is ticked, so the pawn stays at (x, y) and can walk on the spot at,
    // say, 300 cm/s.
    Player->GetCharacterMovement()->Velocity = Vector(speed * std::cos(r), speed * std::sin(r), 0);
    Streets->Tick(kDt);
  }
  // The number of ticks is cut down to a whole one, so a time shorter than one tick runs nothing.
  void TickFor(float seconds, double x, double y, double yaw = 0, double speed = 0) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) TickAt(x, y, yaw, speed);
  }
  Actor* Named(const char* name) const { return World->GetWorld()->FindActorByName(name); }
  bool Shown(const char* name) const { return !Named(name)->IsHidden(); }
  CVNSpot* SpotNamed(const char* name) const { return dynamic_cast<CVNSpot*>(Named(name)); }
  // The sounds played since the last clear whose sound is a heel step.
  std::vector<VoiceSettings> HeelSteps() const {
    std::vector<VoiceSettings> out;
    // Mixer is not const, hence the cast; the history is only read. Sounds are matched by pointer
    // against Heels, so a level without heels gives an empty list.
    for (const VoiceSettings& v : const_cast<BackStreetsTest*>(this)->Mixer().History) {
      for (SoundBase* heel : Streets->Heels) {
        if (v.Sound == heel) out.push_back(v);
      }
    }
    return out;
  }
  Actor* Watcher() const { return Named("Watcher"); }

  CVNBackStreets* Streets = nullptr;
};

}  // namespace

TEST_F(BackStreetsTest, BeginPlayHidesTheLaterRolesAndEmptiesTheirPrompts) {
  Start();
  // Eight actors carry the nine tags: Both holds two and so has an entry for each role.
  EXPECT_EQ(Streets->TaggedActors.size(), 9u) << "one entry per role tag an actor carries";
  EXPECT_EQ(Streets->WatchPoints.size(), 3u);
  EXPECT_EQ(Streets->WatcherActor.Get(), Watcher());
  EXPECT_EQ(Streets->ReflectSpotActor.Get(), Named("Reflect"));
  EXPECT_FALSE(Shown("Watcher"));
  EXPECT_FALSE(Watcher()->GetActorEnableCollision());
  for (const char* later : {"DoorShut", "Window", "Window2", "Exit"}) {
    EXPECT_FALSE(Shown(later)) << later;
    EXPECT_FALSE(Named(later)->GetActorEnableCollision()) << later;
  }
  for (const char* placed : {"DoorOpen", "FarDoor", "Wall", "Both"}) EXPECT_TRUE(Shown(placed)) << placed;
  EXPECT_EQ(SpotNamed("DoorShut")->Prompt, "");
  EXPECT_EQ(SpotNamed("Exit")->Prompt, "");

  ASSERT_NE(Streets->RingAudio, nullptr);
  EXPECT_FALSE(Streets->RingAudio->IsPlaying());
  EXPECT_TRUE(Streets->RingAudio->GetComponentLocation().Equals(Vector(10000, 0, 100)));
  EXPECT_FLOAT_EQ(Streets->RingAudio->AttenuationSettings->FalloffDistance, 7000);
  EXPECT_FLOAT_EQ(Streets->Near->FalloffDistance, 2200);
  EXPECT_DOUBLE_EQ(Streets->Near->AttenuationShapeExtents.X, 150);
}

// The count follows the net angle, not the distance walked. After 1.05 turns and 2.1 back the net
// is -1.05, one whole turn that is already counted, so the count stays 1. With 3.1 back the net is
// -2.05, which makes two.
TEST_F(BackStreetsTest, LoopsCountInEitherDirectionAndTurningBackNeverUncounts) {
  struct Case {
    const char* Name;
    std::vector<double> Turns;  // walked in order: full turns, signed (+ counter-clockwise)
    int32_t Loops;
  };
  const Case cases[] = {
      {"almost one", {0.97}, 0},
      {"one counter-clockwise", {1.02}, 1},
      {"one clockwise", {-1.02}, 1},
      {"one each way", {1.02, -1.02}, 1},
      {"half and back, twice", {0.5, -0.5, 0.5, -0.5}, 0},
      {"two and a bit", {2.05}, 2},
      {"one, then two back", {1.05, -2.1}, 1},
      {"one, then three back", {1.05, -3.1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Start();
    double angle = 0;
    TickAt(2000, 0);
    for (double turns : c.Turns) {
      // A step is 4 degrees and the number of steps is cut down: 1.02 turns give 91 steps or 364
      // degrees, just over a loop, and 0.97 give 87 steps or 348 degrees, just under.
      const int steps = static_cast<int>(std::fabs(turns) * 90);
      for (int i = 0; i < steps; ++i) {
        angle += (turns > 0 ? 2 : -2) * kPi / 90;
        TickAt(2000 * std::cos(angle), 2000 * std::sin(angle));
      }
    }
    EXPECT_EQ(Streets->LoopCount, c.Loops);
  }

  // However far the turned angle has come, one tick adds one loop.
  Streets->TurnedAngle = static_cast<float>(6.5 * kPi);
  // 6.5 pi is three and a quarter turns against a count of 0, so three loops are owed at once and
  // a single tick must still add just one.
  Streets->LoopCount = 0;
  TickAt(2000 * std::cos(0.01), 2000 * std::sin(0.01));
  EXPECT_EQ(Streets->LoopCount, 1);
}

TEST_F(BackStreetsTest, DoorsSwapOnceOutOfViewOrFarFromTheFirstLoopOn) {
  Start();
  TickAt(0, 0, 0);
  EXPECT_TRUE(Shown("DoorOpen")) << "no loop yet";
  Streets->LoopCount = 1;
  // The rows share one level and a swap is final, so the row that shuts the door, 77 degrees, has
  // to come last. The door lies due east of the origin, which makes the yaw itself the angle off
  // the view.
  struct Case {
    double Yaw;
    bool NearOpen;  // the door 30 m ahead, and its shut twin the opposite
  };
  // 75.5 degrees off the view is the edge of the cone; a door 70 m off swaps even in view.
  for (const Case& c : {Case{0, true}, Case{74, true}, Case{-74, true}, Case{77, false}}) {
    SCOPED_TRACE(c.Yaw);
    TickAt(0, 0, c.Yaw);
    EXPECT_EQ(Shown("DoorOpen"), c.NearOpen);
    EXPECT_EQ(Shown("DoorShut"), !c.NearOpen);
    // Gone from the first row on, although almost straight ahead at yaw 0: at about 7006 cm the
    // distance alone is enough.
    EXPECT_FALSE(Shown("FarDoor"));
  }
  EXPECT_EQ(SpotNamed("DoorShut")->Prompt, "knock");
  EXPECT_TRUE(Named("DoorShut")->GetActorEnableCollision());
  TickAt(0, 0, 0);
  EXPECT_FALSE(Shown("DoorOpen")) << "once shut, shut";
}

TEST_F(BackStreetsTest, LateWindowsLightWithinFourteenMetresAndOnlyOutOfView) {
  Start();
  TickAt(0, -3500, -90);
  EXPECT_EQ(Streets->LateWindowTrigger, 0) << "15 m from the nearest";
  TickAt(0, -3610, -90);
  EXPECT_EQ(Streets->LateWindowTrigger, 1);
  EXPECT_FALSE(Shown("Window")) << "in view and near";
  EXPECT_FALSE(Shown("Window2")) << "in view, 54 m away";
  // Turning round puts both windows behind the pawn. Window2 lights too, though 5390 cm off: the
  // 14 m matter only for the trigger, which the nearest window has set for both.
  TickAt(0, -3610, 90);
  EXPECT_TRUE(Shown("Window"));
  EXPECT_TRUE(Shown("Window2"));
  EXPECT_TRUE(Streets->bLateWindowsAllShown);
}

TEST_F(BackStreetsTest, ThePhoneRingsWaitsToBeReachedAndRingsAgainAfterBeingLeft) {
  Start();
  AudioComponent* ring = Streets->RingAudio;
  TickAt(9700, 0);
  EXPECT_EQ(Streets->PhoneState, 0) << "not in the first 15 s";
  TickAt(7000, 0);
  EXPECT_FALSE(ring->IsPlaying());
  Streets->RunTime = 16;

  struct Step {
    double X;  // along the line to the phone at x = 10000
    int32_t State;
    bool Ringing;
  };
  // State 0 is idle, 1 ringing, 2 reached. The rows are one walk, each starting from the state the
  // last one left, which is why 7000 gives three different results. 25000 is 150 m from the phone
  // and still keeps state 1, because the distance is not judged outside the box; 2999, inside it
  // and 7001 cm off, does reset the state.
  const Step steps[] = {
      {5000, 0, false},   // 50 m: too far to hear it start
      {7000, 1, true},    // 30 m: it rings
      {25000, 1, false},  // out of the box: silent, still ringing in its state
      {7000, 1, false},   // back: silent until left far or reached
      {2999, 0, false},   // beyond 70 m: idle again
      {6000, 1, true},    // rings again
      {9451, 2, false},   // reached
      {7000, 2, false},   // reached is final
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.X);
    TickAt(s.X, 0);
    EXPECT_EQ(Streets->PhoneState, s.State);
    EXPECT_EQ(ring->IsPlaying(), s.Ringing);
  }
  EXPECT_TRUE(Streets->bPhoneReached);
}

TEST_F(BackStreetsTest, ThePhoneCountsAsReachedWhenThePlayerComesBeforeItRings) {
  Start();
  Streets->RunTime = 16;
  // The phone is 400 cm away and its state still 0, so it goes straight to 2 and skips the
  // ringing.
  TickAt(9600, 0);
  EXPECT_EQ(Streets->PhoneState, 2);
  EXPECT_TRUE(Streets->bPhoneReached);
  EXPECT_FALSE(Streets->RingAudio->IsPlaying());
}

TEST_F(BackStreetsTest, TheWayOutOpensOnlyAfterALoopAndThePhoneAndOutOfView) {
  struct Case {
    int32_t Loops;
    bool Reached;
    double Yaw;
    bool Open;
  };
  for (const Case& c :
       {Case{0, true, 0, false}, Case{1, false, 0, false}, Case{1, true, 180, false}, Case{1, true, 0, true}}) {
    SCOPED_TRACE(testing::Message() << c.Loops << " " << c.Reached << " " << c.Yaw);
    Start();
    Streets->LoopCount = c.Loops;
    Streets->bPhoneReached = c.Reached;
    // The wall is 30 m to the west: yaw 180 looks at it, yaw 0 has it behind. The phone is 120 m
    // away, so this tick cannot count it as reached.
    TickAt(-2000, 0, c.Yaw);
    EXPECT_EQ(Streets->bWayOutOpen, c.Open);
    EXPECT_EQ(Shown("Exit"), c.Open);
    EXPECT_EQ(Shown("Wall"), !c.Open);
    EXPECT_EQ(SpotNamed("Exit")->Prompt, c.Open ? "go back up the hill" : "");
  }
}

TEST_F(BackStreetsTest, HeelStepsFollowBehindAtTheWalkersPaceAndNeverRepeatASound) {
  Start();
  Streets->RunTime = 12.5f;
  const float feet = 100 - Player->GetCapsuleComponent()->GetScaledCapsuleHalfHeight();
  TickFor(4, 0, 0, 30, 300);
  ASSERT_TRUE(Streets->bHeelsActive);
  const std::vector<VoiceSettings> steps = HeelSteps();
  // 300 cm/s at a pace of 0.86 to 0.96 gives 2.2 to 3.2 steps a second.
  EXPECT_GE(steps.size(), 8u);
  // Over 4 s those rates make 8.8 to 12.8 steps; the bounds are rounded outwards.
  EXPECT_LE(steps.size(), 13u);
  const Vector back(-std::cos(kPi / 6), -std::sin(kPi / 6), 0);
  // back is a unit vector and side stands at right angles to it, so the dot products below are
  // plain centimetres: 6.5 to 10 m behind the walker and up to 1.4 m to either side.
  const Vector side(back.Y, -back.X, 0);
  for (size_t i = 0; i < steps.size(); ++i) {
    const Vector d = steps[i].Location - Vector(0, 0, 100);
    EXPECT_GE(Vector::Dot(d, back), 650 - 1e-3);
    EXPECT_LE(Vector::Dot(d, back), 1000 + 1e-3);
    EXPECT_LE(std::fabs(Vector::Dot(d, side)), 140 + 1e-3);
    EXPECT_NEAR(steps[i].Location.Z, feet + 5, 1e-3);
    EXPECT_FLOAT_EQ(steps[i].Volume, 0.5f);
    EXPECT_EQ(steps[i].Attenuation, Streets->Near);
    EXPECT_GE(steps[i].Pitch, 0.94f);
    EXPECT_LE(steps[i].Pitch, 1.05f + 1e-6f);
    if (i > 0) {
      EXPECT_NE(steps[i].Sound, steps[i - 1].Sound) << "step " << i;
    }
  }
}

TEST_F(BackStreetsTest, AfterStoppingALateStepComesAndTheSequenceRestsAfterFiveSeconds) {
  struct Case {
    int32_t Pending;
    float Before, After;  // seconds after stopping
    float Volume;
  };
  for (const Case& c : {Case{1, 0.5f, 0.52f, 0.55f}, Case{2, 1.15f, 1.17f, 0.45f}, Case{0, 5.0f, 5.0f, 0}}) {
    SCOPED_TRACE(c.Pending);
    Start();
    Streets->RunTime = 12.5f;
    TickAt(0, 0, 0, 300);
    ASSERT_TRUE(Streets->bHeelsActive);
    TickAt(0, 0, 0, 0);  // the first tick standing
    const float stopped = Streets->StopTime;
    // Written over after the stop has been noticed, so the row decides which late step comes. Two
    // pending still give a single step, only later and softer: after about 1.15 s at 0.45 instead
    // of 0.5 s at 0.55.
    Streets->PendingSteps = c.Pending;
    Mixer().History.clear();
    while (Streets->RunTime + kDt - stopped <= c.Before) TickAt(0, 0, 0, 0);
    // The loop above looks at where the next tick would end and halts before c.Before is passed;
    // the one below runs until c.After is passed. A late step therefore has to fall between the
    // two.
    EXPECT_TRUE(HeelSteps().empty());
    while (Streets->RunTime - stopped <= c.After) TickAt(0, 0, 0, 0);
    if (c.Pending > 0) {
      ASSERT_EQ(HeelSteps().size(), 1u);
      EXPECT_FLOAT_EQ(HeelSteps()[0].Volume, c.Volume);
    }
    TickFor(5.1f - (Streets->RunTime - stopped), 0, 0, 0, 0);
    EXPECT_FALSE(Streets->bHeelsActive);
    EXPECT_EQ(HeelSteps().size(), c.Pending > 0 ? 1u : 0u);
    // The rest of 25 to 55 s starts when the sequence ends, up to about 0.1 s before this check,
    // hence the slack.
    EXPECT_GE(Streets->NextHeelsTime, Streets->RunTime + 24.9f);
    EXPECT_LE(Streets->NextHeelsTime, Streets->RunTime + 55.1f);
  }
}

TEST_F(BackStreetsTest, TheWatcherStandsAtTheEdgeOfViewAndGoesWhenLookedAtOrApproached) {
  Start();
  Streets->RunTime = 26;
  // Only EdgePoint qualifies: PlainPoint is in plain view and NearPoint is too near.
  TickAt(0, 10000, 0);
  ASSERT_TRUE(Streets->bWatcherShown) << "at the edge of view, 30 m away";
  EXPECT_TRUE(Shown("Watcher"));
  EXPECT_TRUE(Watcher()->GetActorLocation().Equals(Named("EdgePoint")->GetActorLocation()));
  EXPECT_NEAR(Watcher()->GetActorRotation().Yaw, -120, 0.1) << "facing the player";
  EXPECT_FALSE(Watcher()->GetActorEnableCollision());

  TickFor(1, 0, 10000, 0);
  EXPECT_TRUE(Shown("Watcher")) << "not looked at yet";
  TickAt(0, 10000, 60);
  EXPECT_TRUE(Streets->bWatcherSeen);
  // One tick of looking is enough to be seen. The two runs last about 0.24 s together, so the
  // figure lingers for about 0.2 s instead of vanishing on the spot.
  TickFor(0.19f, 0, 10000, 0);
  EXPECT_TRUE(Shown("Watcher"));
  TickFor(0.05f, 0, 10000, 0);
  EXPECT_FALSE(Shown("Watcher")) << "looked at, then away";
  EXPECT_GE(Streets->NextWatcherTime, Streets->RunTime + 29.9f);
  EXPECT_LE(Streets->NextWatcherTime, Streets->RunTime + 70.1f);

  // Unseen it goes after 25 s; approached, at once.
  Streets->NextWatcherTime = 0;
  TickAt(0, 10000, 0);
  ASSERT_TRUE(Shown("Watcher"));
  TickFor(24.9f, 0, 10000, 0);
  EXPECT_TRUE(Shown("Watcher"));
  TickFor(0.2f, 0, 10000, 0);
  EXPECT_FALSE(Shown("Watcher"));
  Streets->NextWatcherTime = 0;
  TickAt(0, 10000, 0);
  ASSERT_TRUE(Shown("Watcher"));
  TickAt(1500 - 800, 10000 + 2598 - 800, 0);
  EXPECT_FALSE(Shown("Watcher"));
}

// Blind is centred exactly halfway to EdgePoint and hides it, while the line to NearPoint just
// passes its corner. PlainPoint is out as well, being in plain view, so the search ends with no
// point at all.
TEST_F(BackStreetsTest, TheWatcherNeedsALineOfSightAndStartsNoEarlierThan25Seconds) {
  // A wall between the player and the point at the edge of view.
  Start(kStreets, Cube("Blind", 750, 10000 + 1299, 300, "", 5));
  Streets->RunTime = 20;
  TickAt(0, 10000, 0);
  EXPECT_FALSE(Streets->bWatcherShown) << "not before 25 s";
  Streets->RunTime = 26;
  TickAt(0, 10000, 0);
  EXPECT_FALSE(Streets->bWatcherShown) << "the one point in sight is too near";
  EXPECT_NEAR(Streets->NextWatcherTime, Streets->RunTime + 2, 1e-4) << "searches again in 2 s";
}

TEST_F(BackStreetsTest, WatchTestShowsTheWatcherInPlainViewUntilThePlayerLeaves) {
  Start();
  CVarWatchTest->Set(1);
  TickFor(1.1f, 0, 10000, 0);
  ASSERT_TRUE(Shown("Watcher"));
  EXPECT_TRUE(Watcher()->GetActorLocation().Equals(Named("PlainPoint")->GetActorLocation()));
  TickFor(30, 0, 10000, 0);
  TickFor(1, 0, 10000, 90);
  EXPECT_TRUE(Shown("Watcher")) << "looked at, looked away, 30 s later";
  TickAt(0, 25000, 0);
  EXPECT_FALSE(Shown("Watcher")) << "out of the box";
}

TEST_F(BackStreetsTest, AtTheReflectSpotTheWatcherStandsBehindOnceAndGoesWhenFaced) {
  Start();
  const float feet = 100 - Player->GetCapsuleComponent()->GetScaledCapsuleHalfHeight();
  // The clock is still near 0 here, so the reflect spot does not wait for the 25 s that the watch
  // points need.
  TickAt(-3100, 10000, 0);
  ASSERT_TRUE(Streets->bReflectActive);
  EXPECT_TRUE(Shown("Watcher"));
  // The pawn stands at x -3100 and looks east, so -3330 is 230 cm behind its back, at the height
  // of its feet.
  EXPECT_TRUE(Watcher()->GetActorLocation().Equals(Vector(-3330, 10000, feet), 1e-3));
  TickFor(2, -3100, 10000, 0);
  EXPECT_TRUE(Shown("Watcher")) << "behind the player while the window is watched";
  TickAt(-3100, 10000, 180);
  EXPECT_FALSE(Shown("Watcher"));
  EXPECT_FALSE(Streets->bReflectActive);
  EXPECT_NEAR(Streets->NextWatcherTime, Streets->RunTime + 40, 1e-3);

  TickFor(1, -2000, 10000, 180);
  TickFor(1, -3100, 10000, 0);
  EXPECT_FALSE(Shown("Watcher")) << "once per level";
}

TEST_F(BackStreetsTest, LeavingTheBoxSilencesAndHidesButKeepsTheCount) {
  Start();
  Streets->RunTime = 26;
  Streets->LoopCount = 1;
  TickAt(0, 10000, 0, 300);
  ASSERT_TRUE(Shown("Watcher"));
  Streets->bHeelsActive = true;
  // 20000 is AreaMax.Y itself: a pawn exactly on the border counts as outside.
  TickAt(0, 20000, 0, 300);
  EXPECT_FALSE(Shown("Watcher"));
  EXPECT_FALSE(Streets->bHeelsActive);
  // With the angle forgotten, coming back on another side of the centre starts a new measurement
  // instead of counting the jump as walking.
  EXPECT_FALSE(Streets->bHaveAngle);
  EXPECT_EQ(Streets->LoopCount, 1);
}

TEST_F(BackStreetsTest, MissingOrWrongLevelDataDegradesQuietly) {
  // No ring: no phone. No heels: sequences run silently. An inverted box is never entered.
  Start(R"("Center": [0, 0, 0], "AreaMin": [-20000, -20000, -1000], "AreaMax": [20000, 20000, 1000],
          "PhoneAt": [10000, 0, 100])");
  EXPECT_EQ(Streets->RingAudio, nullptr);
  Streets->RunTime = 16;
  // With a ring, this place and time would give state 2, as in the tests above. Without one the
  // state stays 0, and so the way out stays shut below.
  TickAt(9700, 0);
  EXPECT_EQ(Streets->PhoneState, 0);
  Streets->LoopCount = 1;
  TickAt(-2000, 0);
  EXPECT_FALSE(Shown("Exit")) << "no phone, no way out";
  TickFor(3, 0, 0, 0, 300);
  EXPECT_TRUE(Streets->bHeelsActive);
  EXPECT_TRUE(HeelSteps().empty());

  Start(R"("AreaMin": [1000, -1000, -1000], "AreaMax": [-1000, 1000, 1000])");
  Streets->LoopCount = 1;
  TickAt(0, 0, 180);
  EXPECT_TRUE(Shown("DoorOpen")) << "the box is never entered";

  // Actors destroyed while the streets run are skipped; the others still change.
  Start();
  Named("DoorShut")->Destroy();
  Watcher()->Destroy();
  Streets->LoopCount = 1;
  // At 26 s the watcher is due as well, so the tick meets both destroyed actors. DoorOpen, over
  // 100 m off and out of view, must still go.
  Streets->RunTime = 26;
  TickAt(0, 10000, 180);
  EXPECT_FALSE(Shown("DoorOpen"));
}

TEST_F(BackStreetsTest, TheViewConeIsStrictAndATargetAtTheEyeLiesAtRightAngles) {
  const Vector eye(0, 0, 0), forward(1, 0, 0);
  EXPECT_TRUE(CVNBackStreets::IsInViewCone(Vector(100, 0, 0), eye, forward, 0.99f));
  EXPECT_FALSE(CVNBackStreets::IsInViewCone(Vector(0, 100, 0), eye, forward, 0.0f));
  // A target at the eye has no direction and is given a cosine of 0, which passes a limit of -0.5
  // but not a limit of 0.
  EXPECT_TRUE(CVNBackStreets::IsInViewCone(eye, eye, forward, -0.5f));
  EXPECT_FALSE(CVNBackStreets::IsInViewCone(eye, eye, forward, 0.0f));
}
