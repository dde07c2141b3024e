// How the player arrives: the title, through a door, after the fall; the
// developer switches that open another level once per run; the saved letter
// count; and the automation script each place picks.
#include <cmath>
#include <string>
#include <vector>

#include "Corvellin/CVNDayCycle.h"
#include "Corvellin/CVNGrassField.h"
#include "Corvellin/CVNSoundscape.h"
#include "Corvellin/CVNSpot.h"
#include "DirectorTestSupport.h"
#include "Framework/HitResult.h"
#include "Framework/World.h"

namespace {

using namespace DirectorTest;

class DirectorArrival : public Fixture {};

TEST_F(DirectorArrival, WithoutOptionsTheTitleWaitsInTheDarkWithInputOff) {
  Enter("/Game/Tests/Plain", Level({Floor(0)}));
  // The states these tests meet are 0 for the title, 1 for walking, 7 for the fall and 8 for lying
  // on the ground after it.
  EXPECT_EQ(Director->State, 0);
  EXPECT_FLOAT_EQ(Director->FadeAlpha, 1.0f);
  // Alpha is what the screen shows now and target is where it is heading, so the level starts
  // black and is already set to clear.
  EXPECT_FLOAT_EQ(Director->FadeTarget, 0.0f);
  EXPECT_FLOAT_EQ(Director->TitleAlpha, 1.0f);
  EXPECT_FALSE(Player->InputEnabled);
  EXPECT_TRUE(Player->OnStep) << "the director answers the pawn's steps";
  EXPECT_TRUE(Director->ScriptLines.empty()) << "no test.txt in the Saved folder";
}

TEST_F(DirectorArrival, TheLastOfTwoSoundscapesIsTheOneUsed) {
  Enter("/Game/Tests/TwoSounds",
        Level({R"({"class": "CVNSoundscape", "name": "First"})", R"({"class": "CVNSoundscape", "name": "Second"})"}));
  ASSERT_TRUE(Director->Soundscape.IsValid());
  // Compares with the last entry in the world's own list, so the check rests on the order of the
  // actors and not on their names.
  EXPECT_EQ(Director->Soundscape.Get(), World->GetWorld()->GetActorsOfClass<CVNSoundscape>().back());
}

TEST_F(DirectorArrival, FellArrivesLyingInTheDarkForTheLanding) {
  Enter("/Game/City/RainTest", Level({Floor(0)}), "Fell");
  EXPECT_EQ(Director->State, 8);
  EXPECT_FLOAT_EQ(Director->TitleAlpha, 0.0f);
  // The fade is held at black here, unlike at the title. The landing's own tick brings the target
  // down to 0 later, some time before 3.5 s.
  EXPECT_FLOAT_EQ(Director->FadeTarget, 1.0f);
  EXPECT_FALSE(Player->InputEnabled);
}

TEST_F(DirectorArrival, ASwitchOpensItsLevelBeforeTheHillsGrassFillsACell) {
  struct Case {
    const char* Switch;
    const char* Map;
  };
  for (const Case& c : {Case{"-City", "RainTest"}, Case{"-Pasture", "Pasture"}, Case{"-Poolrooms", "Poolrooms"},
                        Case{"-RedHills", "RedHills"}}) {
    SCOPED_TRACE(c.Switch);
    // The flag is static and outlives the world, so it must be cleared for each case; left set by
    // an earlier one, it would keep the switch from acting.
    CVNDirector::FirstBeginPlayDone = false;
    MakeWorld(std::string("-CVNTest ") + c.Switch);
    Engine& engine = World->GetEngine();
    // -1 means that no world has been torn down yet and -2 that the hill had no grass field, so
    // neither can pass for the expected 0.
    int hillCells = -1;
    auto chained = engine.OnWorldTearDown;
    // The leading colons are needed because the fixture has a member called World, which hides the
    // class of that name.
    engine.OnWorldTearDown = [&](::World& w) {
      // Only the first teardown counts, as that is the hill being left. A later one, of the level
      // that was opened, must not overwrite the number.
      if (hillCells < 0) {
        const auto fields = w.GetActorsOfClass<CVNGrassField>();
        hillCells = fields.empty() ? -2 : static_cast<int>(fields.front()->Cells.size());
      }
      // The handler that was set before still has to run, so the test's hook passes the call on to
      // it.
      if (chained) chained(w);
    };
    World->LoadContent("/Game/Hill/Hill");
    Step();
    EXPECT_EQ(World->GetWorld()->GetMapName(), c.Map);
    EXPECT_EQ(hillCells, 0) << "the hill's grass waited for nothing";
    // The hook holds references to hillCells and chained, which end with this round of the loop.
    // The old handler must be back before then, or the next teardown would use dead variables.
    engine.OnWorldTearDown = chained;
  }
}

TEST_F(DirectorArrival, PastureSwitchOpensThePastureOnceThenTheHillStaysTheHill) {
  CVNDirector::FirstBeginPlayDone = false;
  MakeWorld("-CVNTest -Pasture");
  World->LoadContent("/Game/Hill/Hill");
  Bind();
  EXPECT_EQ(Director->State, 0) << "the hill itself shows its title until the level changes";
  Step();
  ASSERT_EQ(World->GetWorld()->GetMapName(), "Pasture");
  // Director and Player are fetched again after each change of level, since the earlier ones
  // belong to the world that was left.
  Bind();
  EXPECT_EQ(Director->State, 1);
  EXPECT_FLOAT_EQ(Director->TitleAlpha, 0.0f);
  EXPECT_FLOAT_EQ(Director->FadeTarget, 0.0f);
  EXPECT_TRUE(Player->InputEnabled);
  EXPECT_FLOAT_EQ(Player->SpeedScale, 1.35f);
  ASSERT_EQ(Director->LineQueue.size(), 2u);
  EXPECT_EQ(Director->LineQueue[0].Text, "It's bright here. It's always been bright here.");
  EXPECT_FLOAT_EQ(Director->LineQueue[0].Seconds, 4.5f);
  EXPECT_FLOAT_EQ(Director->LineQueue[1].Seconds, 4.5f);
  Step(3);
  EXPECT_EQ(World->GetWorld()->GetMapName(), "Pasture") << "the switch acts once per run";

  // Going back to the hill is the sharper test: a switch that still acted would open the Pasture
  // again during the next three frames. The option Door makes the player arrive walking and not at
  // the title.
  GameplayStatics::OpenLevel(World->GetWorld(), "/Game/Hill/Hill", true, "Door");
  Step(3);
  EXPECT_EQ(World->GetWorld()->GetMapName(), "Hill");
  Bind();
  EXPECT_EQ(Director->State, 1) << "back on the hill by the door";
  ASSERT_TRUE(Director->Soundscape.IsValid());
  EXPECT_TRUE(Director->Soundscape->bStarted) << "walking at once, so the hill's sound plays";
  // Both have to be empty, since a line being shown has already left the queue.
  EXPECT_TRUE(Director->LineQueue.empty() && Director->CurrentLine.empty()) << "the hill has no door lines";
}

TEST_F(DirectorArrival, CitySwitchInTheCityOpensNothing) {
  CVNDirector::FirstBeginPlayDone = false;
  MakeWorld("-CVNTest -City");
  Enter("/Game/City/RainTest", Level({Floor(0)}));
  Step(2);
  EXPECT_EQ(World->GetWorld()->GetMapName(), "RainTest");
  // The first start uses up the switch even when the player is already in its level, so it cannot
  // open the city later in the run.
  EXPECT_TRUE(CVNDirector::FirstBeginPlayDone);
}

TEST_F(DirectorArrival, EachPlacePicksItsOwnScriptElseTestTxt) {
  struct Case {
    const char* Level;
    std::vector<std::string> Files;
    std::string Expected;  // first line of the chosen script, empty for none
  };
  // A place tries its own file first, then test.txt, and never the file of another place: the
  // Pasture with test_poolrooms.txt and test.txt picks test.txt. With neither file there is no
  // script.
  const Case cases[] = {
      {"/Game/Dream/Poolrooms", {"test_poolrooms.txt", "test.txt"}, "test_poolrooms.txt"},
      {"/Game/Dream/Poolrooms", {}, ""},
      {"/Game/Dream/Poolrooms", {"test.txt"}, "test.txt"},
      {"/Game/Dream/RedHills", {"test_redhills.txt", "test_pasture.txt"}, "test_redhills.txt"},
      {"/Game/Dream/Pasture", {"test_poolrooms.txt", "test.txt"}, "test.txt"},
      {"/Game/Dream/Pasture", {"test_pasture.txt"}, "test_pasture.txt"},
      {"/Game/City/RainTest", {"test_city.txt", "test.txt"}, "test_city.txt"},
  };
  for (const Case& c : cases) {
    // A fresh world for each case also means a fresh Saved folder. Otherwise the files of the
    // first case would still be there for the second, which expects none.
    MakeWorld("-CVNTest");
    // Each file starts with its own name, so the first script line tells which file was read. The
    // newline at the end must not count as a third line.
    for (const std::string& f : c.Files) World->WriteSaved(f, f + "\nwait 1\n");
    Enter(c.Level, Level({Floor(0)}));
    if (c.Expected.empty()) {
      EXPECT_TRUE(Director->ScriptLines.empty()) << c.Level;
    } else {
      ASSERT_EQ(Director->ScriptLines.size(), 2u) << c.Level;
      EXPECT_EQ(Director->ScriptLines[0], c.Expected) << c.Level;
    }
  }
  MakeWorld("");
  World->WriteSaved("test.txt", "wait 1\n");
  Enter("/Game/Tests/Plain", Level({Floor(0)}));
  EXPECT_TRUE(Director->ScriptLines.empty()) << "without -CVNTest no script is read";
}

TEST_F(DirectorArrival, SavedLetterCountIsReadAsItsLeadingNumber) {
  struct Case {
    const char* Text;
    int32_t Count;
  };
  // Reading stops at the first character that is not part of the number, and text without a
  // leading number counts as 0. A minus sign is kept, so -2 is not raised to 0.
  for (const Case& c : {Case{"3", 3}, Case{"abc", 0}, Case{"4 letters", 4}, Case{"-2", -2}, Case{"", 0}}) {
    MakeWorld();
    World->WriteSaved("letters.txt", c.Text);
    Enter("/Game/Tests/Plain", Level({Floor(0)}));
    EXPECT_EQ(Director->LettersRead, c.Count) << "'" << c.Text << "'";
  }
}

}  // namespace

namespace {

using namespace DirectorTest;

class HillContent : public Fixture {};

// The hill has everything the director offers there, and every spot the
// player uses stands within reach of an eye on the floor beside it.
TEST_F(HillContent, TheHillHoldsEveryKindOfSpotAndTheSwingPivot) {
  MakeWorld();
  World->LoadContent("/Game/Hill/Hill");
  Bind();
  EXPECT_TRUE(Director->SwingPivot.IsValid());
  EXPECT_TRUE(Director->DayCycle.IsValid());
  EXPECT_TRUE(Director->Soundscape.IsValid());
  std::vector<std::string> ids;
  for (const WeakObjectPtr<CVNSpot>& spot : Director->Spots) ids.push_back(spot->Id);
  // With prefix set, the Id only has to begin with the word, as for "say:", where the rest is the
  // spot's own content. Otherwise the whole Id has to match, whatever its case.
  auto has = [&ids](const std::string& id, bool prefix) {
    for (const std::string& i : ids) {
      if (prefix ? Str::StartsWith(i, id, true) : Str::EqualsIgnoreCase(i, id)) return true;
    }
    return false;
  };
  for (const char* word :
       {"porch", "swing", "cups", "calendar", "painting", "radio", "lamp", "mailbox", "bed", "sheets", "notebook"}) {
    EXPECT_TRUE(has(word, false)) << word;
  }
  EXPECT_TRUE(has("door:/Game/Dream/Pasture", false));
  for (const char* prefix : {"say:", "tp:", "warp:", "hear:"}) EXPECT_TRUE(has(prefix, true)) << prefix;

  // Standing on the floor right under a used spot, the eye is within the prompt's height.
  for (const WeakObjectPtr<CVNSpot>& weak : Director->Spots) {
    const CVNSpot* spot = weak.Get();
    // A spot without a prompt offers nothing to read or press, so the height limit does not apply
    // to it.
    if (spot->Prompt.empty()) continue;
    const Vector p = spot->GetActorLocation();
    double floor = 0;
    // Nine traces, at the spot and 60 to each side, run from 50 above it to 400 below, and the
    // highest hit counts as the floor. If nothing above 0 is hit, the floor stays at 0.
    for (const double dx : {0.0, 60.0, -60.0}) {
      for (const double dy : {0.0, 60.0, -60.0}) {
        const Vector at(p.X + dx, p.Y + dy, p.Z);
        HitResult hit;
        if (World->GetWorld()->LineTraceSingleByChannel(hit, at + Vector(0, 0, 50), at - Vector(0, 0, 400),
                                                        ECollisionChannel::Visibility) &&
            hit.ImpactPoint.Z > floor)
          floor = hit.ImpactPoint.Z;
      }
    }
    // 90 is the height of a standing player's centre above the floor, the same figure the tests
    // use when they place the player, and the eye is EyeHeight above that.
    const double eye = floor + 90 + CVNPlayer::EyeHeight;
    EXPECT_LE(std::abs(p.Z - eye), 220) << spot->Id;
    EXPECT_GE(spot->Radius, 100) << spot->Id;
  }
}

}  // namespace
