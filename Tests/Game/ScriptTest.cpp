// The automation script: which lines run in one frame, the waits between
// them, the commands and their numbers, and lines that are blank, unknown,
// very long or badly written.
#include <string>
#include <vector>

#include "Core/IO/Paths.h"
#include "Corvellin/CVNDayCycle.h"
#include "DirectorTestSupport.h"
#include "Framework/LightActors.h"
#include "Framework/World.h"

namespace {

using namespace DirectorTest;

using Lines = std::vector<std::string>;

// Run builds a fresh engine, saves the script and enters the level; each Step then lets the
// director take lines off the front of ScriptLines. Frames last 1/64 second, so a wait of 0.25 is
// 16 frames. A wait passes in three stages: the frame that reads it, the frames that count it
// down, and one more that runs the next line.
class Script : public Fixture {
 protected:
  // A plain level with a floor at 0 whose "test.txt" holds the script.
  void Run(const std::string& script, std::initializer_list<std::string> extraActors = {}) {
    World.reset();  // one engine at a time
    MakeWorld();
    // Written before the level is entered, because the director already holds the lines when Enter
    // returns.
    World->WriteSaved("test.txt", script);
    std::string actors = Floor(0);
    for (const std::string& a : extraActors) actors += "," + a;
    Enter("/Game/Tests/Plain", "{\"actors\": [" + actors + "]}");
  }
  bool QuitAsked() { return World->GetEngine().IsQuitRequested(); }
};

TEST_F(Script, RunsEachFrameUpToTheNextWaitOrShot) {
  Run("start\nwalk 3\nwait 4\nshot hill\nafter\n");
  ASSERT_EQ(Director->ScriptLines, (Lines{"start", "walk 3", "wait 4", "shot hill", "after"}));
  Step();
  // start and walk ran in the first frame, then the wait ended the run.
  EXPECT_EQ(Director->State, 1);
  EXPECT_TRUE(Player->InputEnabled);
  EXPECT_NEAR(Director->TitleAlpha, 0.999f, 0.02f);
  EXPECT_NEAR(Player->WalkTime, 3.0f, 0.05f);
  // Still the full 4, as the frame that reads a wait does not count it down.
  EXPECT_FLOAT_EQ(Director->ScriptWait, 4.0f);
  EXPECT_EQ(Director->ScriptLines, (Lines{"shot hill", "after"}));
  // Four seconds of frames count the wait down to 0; the frame after takes the shot.
  Step(256);
  // 256 frames of 1/64 second take off exactly 4, and the frame that reaches 0 runs no line.
  EXPECT_FLOAT_EQ(Director->ScriptWait, 0.0f);
  EXPECT_EQ(Director->ScriptLines, (Lines{"shot hill", "after"}));
  Step();
  EXPECT_FLOAT_EQ(Director->ScriptWait, 0.5f);
  EXPECT_EQ(Director->ScriptLines, (Lines{"after"}));
  EXPECT_TRUE(Paths::DirectoryExists(Paths::Combine(World->SavedDir(), "Shots")));
  // The shot waits half a second before the next line.
  Step(32);
  EXPECT_EQ(Director->ScriptLines, (Lines{"after"}));
  Step();
  EXPECT_TRUE(Director->ScriptLines.empty());
}

// Reading stops at the first character that does not fit, so "2abc" is 2, and hex and exponents
// count. Values that are not finite as a float become 0: 1e300 would fit a double but not a float.
// Negative numbers are kept as they are.
TEST_F(Script, CommandsIgnoreCaseAndNumbersReadAsTheCLibraryReadsThem) {
  struct Case {
    const char* Line;
    float Wait;
  } const cases[] = {
      {"WAIT 2", 2.0f},     {"Wait\t\t2", 2.0f},   {"  wait   0.1  ", 0.1f}, {"wait", 0.0f},     {"wait abc", 0.0f},
      {"wait 2abc", 2.0f},  {"wait 1.5e1", 15.0f}, {"wait 0x10", 16.0f},     {"wait -1", -1.0f}, {"wait nan", 0.0f},
      {"wait 1e999", 0.0f}, {"wait 1e300", 0.0f},  {"wait 3 extra", 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    // The "hide" line is a marker: it must still be queued after the frame, whatever the wait was.
    Run(std::string(c.Line) + "\nhide\n");
    Step();
    EXPECT_FLOAT_EQ(Director->ScriptWait, c.Wait);
    EXPECT_EQ(Director->ScriptLines, (Lines{"hide"})) << "a wait ends the frame's run, even of 0";
    EXPECT_FALSE(Director->HideText);
  }
}

TEST_F(Script, BlankUnknownAndVeryLongLinesDoNothingAndTheRunGoesOn) {
  std::string script = "\n   \n\t\t\nfrobnicate 1 2\n";
  script += std::string(200000, 'x') + "\n";
  script += "state " + std::string(100000, ' ') + "junk\n";
  // Thousands of lines show that a frame's run has no small limit on its line count.
  for (int i = 0; i < 2000; ++i) script += "state\n";
  script += "walk\nHide\n";
  Run(script);
  // Set after Run, which makes the world anew, and not 0, so that the bare "walk" must overwrite
  // it.
  Player->WalkTime = 7.0f;
  Step();
  // No wait anywhere: everything ran in the first frame.
  EXPECT_TRUE(Director->ScriptLines.empty());
  EXPECT_TRUE(Director->HideText);
  EXPECT_FLOAT_EQ(Player->WalkTime, 0.0f) << "a missing number counts as 0";
  EXPECT_EQ(Director->State, 0) << "nothing left the title";
  Step(10);
  EXPECT_FLOAT_EQ(Director->ScriptWait, 0.0f);
}

TEST_F(Script, QuitEndsTheRunAndTheLinesAfterItNeverRun) {
  Run("wait 0.25\nquit\nhide\n");
  Step();
  EXPECT_FALSE(QuitAsked());
  // These 16 frames only use up the wait; "quit" runs in the next one.
  Step(16);
  EXPECT_FALSE(QuitAsked());
  Step();
  EXPECT_TRUE(QuitAsked());
  EXPECT_FALSE(Director->HideText);
  // Quit ends the frame's run just as a wait does, leaving the rest queued.
  EXPECT_EQ(Director->ScriptLines, (Lines{"hide"}));
  EXPECT_FLOAT_EQ(Director->ScriptWait, 0.0f) << "quit leaves the wait as it was";
}

// Numbers are metres, in the order x, y, z, yaw, pitch, and the last two may be left out as 0.
// "tp" counts from the hill at height 200000, so z 3 gives 200000 + 300 = 200300; "tpa" counts
// from the origin.
TEST_F(Script, TeleportsRelativeToTheHillOrTheOriginAndTurnTheView) {
  struct Case {
    const char* Line;
    Vector At;
    double Pitch, Yaw;
  } const cases[] = {
      {"tp 0 0 5 90", Vector(0, 0, 200500), 0, 90},
      {"tpa 0 0 5", Vector(0, 0, 500), 0, 0},
      {"TP 1 -2 3 45 10", Vector(100, -200, 200300), 10, 45},
      {"tpa 2.5 0 3", Vector(250, 0, 300), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    Run(std::string("start\n") + c.Line + "\nwait 1\n");
    Step();
    EXPECT_NEAR(Vector::Dist(Player->GetActorLocation(), c.At), 0.0, 5.0);
    const Rotator view = World->GetPlayerController()->GetControlRotation();
    EXPECT_NEAR(view.Pitch, c.Pitch, 1e-3);
    EXPECT_NEAR(view.Yaw, c.Yaw, 1e-3);
    EXPECT_NEAR(view.Roll, 0.0, 1e-3);
  }
}

// One command does two things, depending on the state: in play it uses the spot in view, and with
// a letter open it closes the letter. The teleport leaves the view along +x, toward the mailbox
// 100 units ahead.
TEST_F(Script, ActOpensTheLetterAtTheMailboxAndThenFoldsItUp) {
  Run("start\ntpa 0 0 0.9\nwait 0.25\nact\nwait 0.25\nact\nwait 1\n",
      {Spot("Mailbox", 100, 0, 162, "mailbox", "mailbox")});
  Step();
  Step(16);
  Step();
  ASSERT_EQ(Director->State, 3) << "act used the mailbox in view";
  EXPECT_FALSE(Director->LetterText.empty());
  EXPECT_FALSE(Player->InputEnabled);
  Step(16);
  Step();
  EXPECT_EQ(Director->State, 1) << "the second act folds the letter up";
  EXPECT_TRUE(Director->LetterText.empty());
  EXPECT_TRUE(Player->InputEnabled);
  // The mailbox was still ahead at the second act, so a count of 1 shows that act did not also use
  // it.
  EXPECT_EQ(World->ReadSaved("letters.txt"), "1") << "only one letter was taken";
}

TEST_F(Script, PausesUnpausesSetsTheHourAndBrightensTheLights) {
  Run("start\npause\nwait 0.25\nunpause\nhour 6.5\nbright\nwait 1\n",
      {R"({"class": "DirectionalLight", "name": "Extra"})"});
  Step();
  EXPECT_EQ(Director->State, 6) << "the menu is open while the script waits";
  // The wait must count down with the menu open, or "unpause" would never be reached.
  Step(16);
  Step();
  EXPECT_EQ(Director->State, 1);
  CVNDayCycle* day = World->Find<CVNDayCycle>();
  ASSERT_NE(day, nullptr);
  // The margin leaves room for the clock to move on within the frame.
  EXPECT_NEAR(day->Hour, 6.5f, 0.01f);
  const auto lights = World->GetWorld()->GetActorsOfClass<DirectionalLight>();
  // Without a light the loop below would check nothing and pass.
  ASSERT_FALSE(lights.empty());
  for (const DirectionalLight* light : lights) EXPECT_FLOAT_EQ(light->GetLightComponent()->GetIntensity(), 8.0f);
}

}  // namespace
