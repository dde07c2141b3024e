// The menus and their level: a level change takes the old level's menus off
// the screen and gives the game its input back, and a menu whose director is
// gone does nothing when it is drawn or clicked.
#include <gtest/gtest.h>

#include "Framework/PlayerController.h"
#include "MenuTestSupport.h"

namespace {

const char* const kEmptyLevel = R"({"actors": []})";

// Each menu of the director: how it opens, its root, and a button of it.
struct Menu {
  const char* Name;
  void (CVNDirector::*Open)();
  std::shared_ptr<SWidget> CVNDirector::*Root;
  const char* Button;
};
const Menu kMenus[] = {
    {"pause menu", &CVNDirector::OpenPauseMenu, &CVNDirector::PauseWidget, "   Resume   "},
    {"notebook", &CVNDirector::OpenNotebook, &CVNDirector::NotebookWidget, "keep it"},
    {"photo dialog", &CVNDirector::ShowConsentDialog, &CVNDirector::ConsentWidget, "   Yes   "},
};

class MenuLifetimeTest : public MenuFixture {
 protected:
  // A fresh level with a walking player in it, and its director.
  CVNDirector& EnterLevel(const std::string& path) {
    World.Load(path, kEmptyLevel);
    Director = World.Find<CVNDirector>();
    Director->Player = dynamic_cast<CVNPlayer*>(World.GetPawn());
    Director->State = 1;
    return *Director;
  }
};

TEST_F(MenuLifetimeTest, ALevelChangeTakesTheOldLevelsMenusAlongAndGivesTheInputBack) {
  for (const Menu& menu : kMenus) {
    SCOPED_TRACE(menu.Name);
    CVNDirector& before = EnterLevel("/Game/Tests/Before");
    (before.*menu.Open)();
    ASSERT_TRUE(Shows(menu.Button));

    EnterLevel("/Game/Tests/After");
    EXPECT_TRUE(Layer().IsEmpty());
    EXPECT_FALSE(Shows(menu.Button));
    EXPECT_EQ(Layer().GetKeyboardFocus(), nullptr) << "keys go to the game again";
    EXPECT_EQ(World.GetPlayerController()->GetInputMode(), InputMode::GameOnly);
    EXPECT_FALSE(World.GetPlayerController()->bShowMouseCursor);
    EXPECT_FALSE(World.GetWorld()->IsPaused());
  }
}

TEST_F(MenuLifetimeTest, AMenuWhoseDirectorIsGoneDrawsAndClicksWithoutReachingIt) {
  for (const Menu& menu : kMenus) {
    SCOPED_TRACE(menu.Name);
    CVNDirector& director = EnterLevel("/Game/Tests/Menus");
    (director.*menu.Open)();
    const std::shared_ptr<SWidget> root = director.*menu.Root;
    ASSERT_TRUE(Layer().HasWidget(root));
    World.GetWorld()->DestroyActor(&director);
    World.Step();  // the director's memory goes at the end of the frame

    // The menu stays where it is: its texts read nothing, its button does nothing.
    EXPECT_TRUE(Shows(menu.Button));
    Click(menu.Button);
    EXPECT_TRUE(Layer().HasWidget(root));
  }
}

TEST_F(MenuLifetimeTest, PausingTwiceAndUnpausingTwiceLeavesNoMenuBehind) {
  Director->ScriptLines = {"pause", "pause", "unpause", "unpause"};
  World.Step();
  EXPECT_EQ(Director->State, 1);
  EXPECT_TRUE(Layer().IsEmpty());
  EXPECT_FALSE(Shows("Paused"));
  EXPECT_FALSE(World.GetWorld()->IsPaused());
  // Escape opens and closes it as ever.
  World.Tap("Escape");
  EXPECT_EQ(Director->State, 6);
  World.Tap("Escape");
  EXPECT_EQ(Director->State, 1);
  EXPECT_TRUE(Layer().IsEmpty());
}

}  // namespace
