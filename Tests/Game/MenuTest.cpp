// The pause menu: opening and closing, the live option marks, the steppers,
// the frame cap, the buttons clicked with the mouse, and pausing the world.
#include <gtest/gtest.h>

#include "Framework/GameUserSettings.h"
#include "Framework/PlayerController.h"
#include "MenuTestSupport.h"

namespace {

class MenuTest : public MenuFixture {
 protected:
  GameUserSettings& Settings() { return *GameUserSettings::GetGameUserSettings(); }
};

TEST_F(MenuTest, OpeningPausesFreesTheCursorAndClosingRestoresTheState) {
  for (const int32_t from : {0, 1, 2}) {
    Director->State = from;
    Director->OpenPauseMenu();
    EXPECT_EQ(Director->State, 6);
    EXPECT_TRUE(World.GetWorld()->IsPaused());
    EXPECT_TRUE(World.GetPlayerController()->bShowMouseCursor);
    EXPECT_EQ(World.GetPlayerController()->GetInputMode(), InputMode::GameAndUI);
    EXPECT_FALSE(Pawn()->InputEnabled);
    EXPECT_TRUE(Shows("Paused"));
    EXPECT_TRUE(Shows("Nothing will change while you're gone."));
    EXPECT_TRUE(Shows("Esc to go back"));

    Click("   Resume   ");
    EXPECT_EQ(Director->State, from);
    EXPECT_FALSE(World.GetWorld()->IsPaused());
    EXPECT_FALSE(World.GetPlayerController()->bShowMouseCursor);
    EXPECT_EQ(World.GetPlayerController()->GetInputMode(), InputMode::GameOnly);
    // From the title the pawn stays still; otherwise it walks again.
    EXPECT_EQ(Pawn()->InputEnabled, from != 0);
    EXPECT_FALSE(Director->PauseWidget);
    EXPECT_FALSE(Shows("Paused"));
    EXPECT_FALSE(World.ReadSaved("settings.txt").empty());
  }
}

TEST_F(MenuTest, DoesNotOpenDuringADoorOrWarpFade) {
  Director->DoorDestination = "/Game/Dream/Pasture";
  Director->OpenPauseMenu();
  EXPECT_EQ(Director->State, 1);
  Director->DoorDestination.clear();
  Director->WarpPending = true;
  Director->OpenPauseMenu();
  EXPECT_EQ(Director->State, 1);
  EXPECT_FALSE(Director->PauseWidget);
  EXPECT_FALSE(World.GetWorld()->IsPaused());
}

TEST_F(MenuTest, OptionMarksFollowValuesSetElsewhereOnTheNextFrame) {
  Director->OpenPauseMenu();
  Director->QuestionsEnabled = false;
  EXPECT_TRUE(Shows("[ Off ]"));
  EXPECT_TRUE(Shows("On"));
  Director->QuestionsEnabled = true;
  EXPECT_TRUE(Shows("[ On ]"));
  EXPECT_TRUE(Shows("Off"));
  // Painted is marked until the player's own photos are chosen.
  EXPECT_TRUE(Shows("[ Painted ]"));
  Director->PhotoConsent = 1;
  EXPECT_TRUE(Shows("[ Yours ]"));
  EXPECT_TRUE(Shows("Painted"));
}

TEST_F(MenuTest, GraphicsAndDrawDistanceRowsMarkTwiceOnceOrNotAtAll) {
  Director->OpenPauseMenu();
  auto marks = [this](const std::string& label) {
    const auto texts = DrawnTexts();
    return std::count(texts.begin(), texts.end(), "[ " + label + " ]");
  };
  // Draw distance following the graphics level: both rows mark the same option.
  Settings().SetOverallScalabilityLevel(1);
  Director->DrawDistance = -1;
  EXPECT_EQ(marks("Medium"), 2);
  // A custom mix has no option in either row.
  Settings().SetShadowQuality(3);
  ASSERT_EQ(Settings().GetOverallScalabilityLevel(), -1);
  for (const char* label : {"Low", "Medium", "High", "Epic"}) EXPECT_EQ(marks(label), 0) << label;
  // A draw distance of its own: the rows part ways.
  Click("Low", 1);
  EXPECT_EQ(Director->DrawDistance, 0);
  // Graphics "High" then meets the chosen view distance and foliage (Low): a
  // custom mix, so only the draw-distance mark stays.
  Click("High", 0);
  EXPECT_EQ(Settings().GetOverallScalabilityLevel(), -1);
  EXPECT_EQ(marks("High"), 0);
  EXPECT_EQ(marks("Low"), 1);
}

TEST_F(MenuTest, FrameCapMarksOnlyItsFourLimits) {
  Settings().SetFrameRateLimit(30);
  Director->OpenPauseMenu();
  Click("60");
  EXPECT_FLOAT_EQ(Settings().GetFrameRateLimit(), 60);
  EXPECT_TRUE(Shows("[ 60 ]"));
  Settings().SetFrameRateLimit(45);
  for (const char* label : {"[ 30 ]", "[ 60 ]", "[ 120 ]", "[ Uncapped ]"}) EXPECT_FALSE(Shows(label)) << label;
  Click("Uncapped");
  EXPECT_FLOAT_EQ(Settings().GetFrameRateLimit(), 0);
  EXPECT_TRUE(Shows("[ Uncapped ]"));
}

TEST_F(MenuTest, SteppersStopAtTheirLimitsAndRoundTheVolume) {
  Director->OpenPauseMenu();
  Pawn()->MouseSensitivity = 2.0f;
  Click("  +  ", 0);
  EXPECT_FLOAT_EQ(Pawn()->MouseSensitivity, 2.0f);
  EXPECT_TRUE(Shows("2.0"));
  Pawn()->MouseSensitivity = 0.1f;
  Click("  -  ", 0);
  EXPECT_FLOAT_EQ(Pawn()->MouseSensitivity, 0.1f);
  EXPECT_TRUE(Shows("0.1"));

  Director->Volume = 0;
  Click("  -  ", 1);
  EXPECT_TRUE(Shows("0%"));
  Director->Volume = 0.95f;
  Click("  +  ", 1);
  EXPECT_FLOAT_EQ(Director->Volume, 1.0f);
  EXPECT_TRUE(Shows("100%"));
  Click("  +  ", 1);
  EXPECT_TRUE(Shows("100%"));
  // Every step saves.
  EXPECT_NE(World.ReadSaved("settings.txt").find("volume=1.00\n"), std::string::npos);
}

TEST_F(MenuTest, WithoutAPawnTheSensitivityReadsTheDefaultAndStillSaves) {
  Director->Player = nullptr;
  Director->OpenPauseMenu();
  EXPECT_TRUE(Shows("0.6"));
  Click("  +  ", 0);
  EXPECT_TRUE(Shows("0.6"));
  EXPECT_EQ(World.ReadSaved("settings.txt").rfind("sensitivity=0.60\n", 0), 0u);
}

TEST_F(MenuTest, CheckMyPcRunsTheCheckAndShowsDone) {
  CVNDirector::HardwareMessage.clear();
  Director->OpenPauseMenu();
  EXPECT_FALSE(Shows("done"));
  Click("  Check my PC again  ");
  EXPECT_FALSE(CVNDirector::HardwareMessage.empty());
  EXPECT_TRUE(Shows("done"));
}

TEST_F(MenuTest, QuitSavesTheSettingsBeforeTheGameEnds) {
  Director->OpenPauseMenu();
  Click("   Quit to desktop   ");
  EXPECT_FALSE(World.ReadSaved("settings.txt").empty());
  EXPECT_TRUE(World.GetEngine().IsQuitRequested());
}

}  // namespace
