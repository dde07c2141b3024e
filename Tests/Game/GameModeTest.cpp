// Start of play: the first-run frame cap, the day cycle and the director,
// and the frame cap while the window is away.
#include <filesystem>

#include <gtest/gtest.h>

#include "Core/Config/ConfigCacheIni.h"
#include "Core/Console/ConsoleManager.h"
#include "Core/IO/Paths.h"
#include "Corvellin/CVNDayCycle.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNGameMode.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/GameUserSettings.h"
#include "Framework/PlayerController.h"
#include "Platform/PlatformApplication.h"
#include "TestWorld.h"

namespace {

// Each case loads a small level into a TestWorld and reads what starting or ticking play left
// behind: the frame limit in the user settings, the text of t.MaxFPS and the actors in the world.
// The focus flag and t.MaxFPS are shared by the whole process, so the fixture puts both back after
// a test. The focus cases set the flag first and then step, because the cap is expected to move on
// a tick.
const char* const EmptyLevel = R"({"actors": [{"class": "PlayerStart", "location": [0, 0, 100]}]})";

std::string MaxFps() { return ConsoleManager::Get().FindConsoleVariable("t.MaxFPS")->GetString(); }

class GameModeTest : public ::testing::Test {
 protected:
  // Runs after the test's local TestWorld is gone. Without it the paused case would leave the next
  // test unfocused and capped at 15.
  void TearDown() override {
    PlatformApplication::SetAppHasFocus(true);
    ConsoleManager::Get().FindConsoleVariable("t.MaxFPS")->Set("0", ECVF_SetByConsole);
  }
};

TEST_F(GameModeTest, FirstRunSetsSixtyOnceAndLaterRunsKeepTheUsersLimit) {
  const std::string saved = (std::filesystem::temp_directory_path() / "cvn-gamemode-fps").string();
  // A folder left by an aborted run could already hold the FpsDefaulted mark, and the first world
  // would then not count as a first run.
  std::filesystem::remove_all(saved);
  TestWorld::Options first;
  first.SavedDir = saved;
  {
    // The inner scope ends this world before the second one opens the same folder.
    TestWorld tw(first);
    tw.Load("/Game/Test/Empty", EmptyLevel);
    EXPECT_FLOAT_EQ(GameUserSettings::GetGameUserSettings()->GetFrameRateLimit(), 60.0f);
    const std::string ini = tw.ReadSaved("Config/GameUserSettings.ini");
    EXPECT_NE(ini.find("FpsDefaulted=True"), std::string::npos) << ini;
    // The player chooses 30 in the menu.
    GameUserSettings::GetGameUserSettings()->SetFrameRateLimit(30.0f);
    // Saving carries the 30 into the next world, where the mark in the same file keeps the start
    // from setting 60 again.
    GameUserSettings::GetGameUserSettings()->SaveSettings();
  }
  TestWorld::Options again;
  again.SavedDir = saved;
  TestWorld tw(again);
  tw.Load("/Game/Test/Empty", EmptyLevel);
  EXPECT_FLOAT_EQ(GameUserSettings::GetGameUserSettings()->GetFrameRateLimit(), 30.0f);
  std::filesystem::remove_all(saved);
}

TEST_F(GameModeTest, ALevelGetsOneDayCycleAndAlwaysOneDirector) {
  {
    TestWorld tw;
    tw.Load("/Game/Test/Empty", EmptyLevel);
    auto cycles = tw.GetWorld()->GetActorsOfClass<CVNDayCycle>();
    ASSERT_EQ(cycles.size(), 1u);
    // EmptyLevel places no day cycle, so this one was added when play started, at the origin.
    EXPECT_EQ(cycles[0]->GetActorLocation(), Vector());
    EXPECT_EQ(tw.GetWorld()->GetActorsOfClass<CVNDirector>().size(), 1u);
    EXPECT_TRUE(cycles[0]->HasActorBegunPlay());
    EXPECT_NE(dynamic_cast<CVNPlayer*>(tw.GetPawn()), nullptr);
    EXPECT_NE(dynamic_cast<CVNHUD*>(tw.GetPlayerController()->GetHUD()), nullptr);
  }
  TestWorld tw;
  tw.Load("/Game/Test/WithCycle", R"({"actors": [
      {"class": "/Script/Corvellin.CVNDayCycle", "name": "Placed", "properties": {"Hour": 9}}]})");
  auto cycles = tw.GetWorld()->GetActorsOfClass<CVNDayCycle>();
  ASSERT_EQ(cycles.size(), 1u);
  // The name shows that the placed cycle was kept; a second one added beside it would make the
  // count 2.
  EXPECT_EQ(cycles[0]->GetName(), "Placed");
  EXPECT_EQ(tw.GetWorld()->GetActorsOfClass<CVNDirector>().size(), 1u);
}

TEST_F(GameModeTest, FocusChangesSetTheFrameCapOnlyWhenFocusChanges) {
  TestWorld tw;
  tw.Load("/Game/Test/Empty", EmptyLevel);
  GameUserSettings::GetGameUserSettings()->SetFrameRateLimit(0.0f);  // uncapped
  // 42 is neither the unfocused cap of 15 nor the uncapped 0, so finding it later proves that no
  // tick wrote the variable.
  ConsoleManager::Get().FindConsoleVariable("t.MaxFPS")->Set("42", ECVF_SetByConsole);
  tw.Step();
  EXPECT_EQ(MaxFps(), "42") << "a tick without a change of focus sets nothing";

  PlatformApplication::SetAppHasFocus(false);
  tw.Step();
  EXPECT_EQ(MaxFps(), "15");
  // Overwrites the cap while focus is still away: three more ticks leave 42, so the cap is set at
  // the change and not on every unfocused tick.
  ConsoleManager::Get().FindConsoleVariable("t.MaxFPS")->Set("42", ECVF_SetByConsole);
  tw.Step(1.0f / 60, 3);
  EXPECT_EQ(MaxFps(), "42");

  PlatformApplication::SetAppHasFocus(true);
  tw.Step();
  // The value comes from the user's limit of 0, not from the 42 that stood before focus returned.
  EXPECT_EQ(MaxFps(), "0");
}

TEST_F(GameModeTest, AFocusChangeWhilePausedTakesEffectAfterResuming) {
  TestWorld tw;
  tw.Load("/Game/Test/Empty", EmptyLevel);
  tw.GetWorld()->SetPaused(true);
  PlatformApplication::SetAppHasFocus(false);
  // Five paused ticks leave this 60 alone, yet the change is not lost: the first tick after
  // resuming sets 15.
  ConsoleManager::Get().FindConsoleVariable("t.MaxFPS")->Set("60", ECVF_SetByConsole);
  tw.Step(1.0f / 60, 5);
  EXPECT_EQ(MaxFps(), "60");
  tw.GetWorld()->SetPaused(false);
  tw.Step();
  EXPECT_EQ(MaxFps(), "15");
}

TEST_F(GameModeTest, WithoutUserSettingsNothingIsMeasuredOrWrittenButPlayStarts) {
  TestWorld::Options options;
  options.bWithGameUserSettings = false;
  TestWorld tw(options);
  // The message is static and may hold text from an earlier test, so it is emptied before the load
  // that must not write it.
  CVNDirector::HardwareMessage.clear();
  tw.Load("/Game/Test/Empty", EmptyLevel);
  EXPECT_TRUE(CVNDirector::HardwareMessage.empty());
  EXPECT_FALSE(Paths::FileExists(Paths::GameUserSettingsIni()));
  EXPECT_EQ(tw.GetWorld()->GetActorsOfClass<CVNDayCycle>().size(), 1u);
  EXPECT_EQ(tw.GetWorld()->GetActorsOfClass<CVNDirector>().size(), 1u);
}

}  // namespace
