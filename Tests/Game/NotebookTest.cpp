// The notebook: typing into the box as a player does, entries trimmed and
// stacked newest first in UTF-8 with the mark, the closing line once per level.
#include <gtest/gtest.h>

#include "Core/Misc/DateTime.h"
#include "Framework/PlayerController.h"
#include "MenuTestSupport.h"
#include "UI/SMultiLineEditableTextBox.h"

namespace {

const std::string kMark = "\xEF\xBB\xBF";
const std::string kDot = " \xC2\xB7 ";

class NotebookTest : public MenuFixture {
 protected:
  std::string Label() const { return DateTime::Now().ToString("%b %d"); }
  void Keep(const std::string& text) {
    Director->OpenNotebook();
    Director->NotebookTextBox->SetText(text);
    Director->CloseNotebook(true);
  }
};

TEST_F(NotebookTest, TypedEntryIsKeptWithTheKeepButton) {
  Director->OpenNotebook();
  EXPECT_EQ(Director->State, 4);
  EXPECT_FALSE(World.GetWorld()->IsPaused());
  EXPECT_FALSE(Pawn()->InputEnabled);
  EXPECT_TRUE(World.GetPlayerController()->bShowMouseCursor);
  EXPECT_TRUE(Shows("Nobody else reads this. It stays on this computer."));
  Type("  a ro");
  Press("BackSpace");
  Type("ad");
  Press("Enter");
  Type("home");
  Press("Left");
  Type("X");
  // The typed letters were the box's: the game never saw them.
  EXPECT_TRUE(World.GetPlayerController()->GetPlayerInput().TextTyped.empty());
  EXPECT_EQ(Director->NotebookTextBox->GetText(), "  a rad\nhomXe");
  Click("keep it");
  EXPECT_EQ(Director->State, 1);
  EXPECT_TRUE(Pawn()->InputEnabled);
  EXPECT_FALSE(Director->NotebookWidget);
  EXPECT_EQ(World.ReadSaved("notebook.txt"), kMark + Label() + kDot + "a rad\nhomXe");

  // The next opening shows both lines under "earlier:".
  Director->OpenNotebook();
  bool shown = false;
  for (const std::string& t : DrawnTexts()) shown = shown || t.starts_with("homXe");
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Shows("earlier:"));
}

TEST_F(NotebookTest, EntriesStackNewestFirstAndTheClosingLineIsSaidOnce) {
  Keep("  first \t\n");
  Keep("second");
  EXPECT_EQ(World.ReadSaved("notebook.txt"), kMark + Label() + kDot + "second\n" + Label() + kDot + "first");
  ASSERT_EQ(Director->LineQueue.size(), 1u);
  EXPECT_FLOAT_EQ(Director->LineQueue[0].Seconds, 5.5f);
}

TEST_F(NotebookTest, AnOlderFileIsKeptAsTextAndReencoded) {
  // UTF-16 with its mark, as an edited file may be.
  World.WriteSaved("notebook.txt", std::string("\xFF\xFE"
                                               "o\0l\0d\0",
                                               8));
  Keep("new");
  EXPECT_EQ(World.ReadSaved("notebook.txt"), kMark + Label() + kDot + "new\nold");
}

TEST_F(NotebookTest, BlankEntriesAndEscapeWriteNothing) {
  Keep(" \n\t ");
  EXPECT_TRUE(World.ReadSaved("notebook.txt").empty());
  EXPECT_TRUE(Director->LineQueue.empty());
  Director->OpenNotebook();
  Type("not this");
  Director->CloseNotebook(false);  // what Escape does
  EXPECT_TRUE(World.ReadSaved("notebook.txt").empty());
  Director->OpenNotebook();
  EXPECT_EQ(Director->NotebookTextBox->GetText(), "");
}

TEST_F(NotebookTest, AnUnwritableSavedFolderLeavesTheNotebookWorking) {
  TestWorld::Options options;
  options.SavedDir = "/proc/cvn-no-such-folder";
  TestWorld other(options);
  other.Load("/Game/Tests/MenuTest", R"({"actors": []})");
  auto* director = other.Find<CVNDirector>();
  ASSERT_NE(director, nullptr);
  director->State = 1;
  director->OpenNotebook();
  director->NotebookTextBox->SetText("kept in mind");
  director->CloseNotebook(true);
  EXPECT_EQ(director->State, 1);
  EXPECT_EQ(director->LineQueue.size(), 1u);
}

}  // namespace
