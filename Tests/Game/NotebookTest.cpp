// The notebook: typing into the box as a player does, entries trimmed and
// stacked newest first in UTF-8 with the mark, the closing line once per level.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Misc/DateTime.h"
#include "Framework/PlayerController.h"
#include "MenuTestSupport.h"
#include "UI/SMultiLineEditableTextBox.h"

namespace {

namespace fs = std::filesystem;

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

// A notebook that is there but cannot be read is never written over: the entry waits in
// memory, the player is told it was not kept, and the next opening offers it again.
TEST_F(NotebookTest, AnUnreadableNotebookIsNeverWrittenOver) {
  const fs::path file = fs::path(World.SavedDir()) / "notebook.txt";
  const fs::path elsewhere = fs::path(World.SavedDir()) / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, file);  // opens, but reads fail
  Keep("  written while the disk was failing ");
  EXPECT_TRUE(fs::is_symlink(file)) << "the old notebook was replaced";
  ASSERT_EQ(Director->LineQueue.size(), 1u);
  EXPECT_EQ(Director->LineQueue[0].Text.find("The page stays with you."), std::string::npos);
  EXPECT_EQ(Director->State, 1);

  fs::remove(file);
  World.WriteSaved("notebook.txt", kMark + "Mar 07 \xC2\xB7 older");
  Director->OpenNotebook();
  EXPECT_EQ(Director->NotebookTextBox->GetText(), "written while the disk was failing");
  Click("keep it");
  EXPECT_EQ(World.ReadSaved("notebook.txt"),
            kMark + Label() + kDot + "written while the disk was failing\nMar 07 \xC2\xB7 older");
  ASSERT_EQ(Director->LineQueue.size(), 2u);
  EXPECT_NE(Director->LineQueue[1].Text.find("The page stays with you."), std::string::npos);
  Director->OpenNotebook();
  EXPECT_EQ(Director->NotebookTextBox->GetText(), "") << "a kept entry is not offered again";
}

// A notebook of several MiB shows its newest entries, as many as fit the panel's paper and
// none beyond its edge, and a keep still carries every byte of it into the file.
TEST_F(NotebookTest, ALargeNotebookShowsWhatFitsThePanelAndKeepsAll) {
  std::string big;
  for (int i = 0; big.size() < 3u << 20; ++i) big += "Jan 01 \xC2\xB7 entry number " + std::to_string(i) + "\n";
  big += "Jan 01 \xC2\xB7 the oldest";
  World.WriteSaved("notebook.txt", kMark + big);
  Director->OpenNotebook();
  const CanvasCall* first = nullptr;
  float lowest = 0;
  int entryLines = 0;
  for (const CanvasCall* c : Draw().Texts()) {
    if (!c->Text.starts_with("Jan 01")) continue;
    if (first == nullptr) first = c;
    lowest = std::max(lowest, c->Y + c->Height);
    ++entryLines;
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Text, "Jan 01 \xC2\xB7 entry number 0");
  EXPECT_GT(entryLines, 5);
  // The panel, 760 high, is centred on the 720-high canvas; its paper ends 36 above its edge.
  EXPECT_LE(lowest, 360.0f + 380.0f - 36.0f) << "the entries run past the panel";
  Director->NotebookTextBox->SetText("new");
  Director->CloseNotebook(true);
  EXPECT_EQ(World.ReadSaved("notebook.txt"), kMark + Label() + kDot + "new\n" + big);
}

}  // namespace
