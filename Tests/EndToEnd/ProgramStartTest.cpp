// The program as a newcomer meets it: -help, switches it cannot use, no
// display, no sound card and a missing start level, each answered in one
// clear line with the right exit status.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ProgramRun.h"
#include "ShotImage.h"

namespace {

namespace fs = std::filesystem;

// No display, no sound back end chosen, the sanitizer's leak report off (the GL driver's own).
const ChildProcess::EnvChanges kNoDisplay = {{"DISPLAY", std::nullopt},
                                             {"WAYLAND_DISPLAY", std::nullopt},
                                             {"SDL_VIDEODRIVER", std::nullopt},
                                             {"SDL_AUDIODRIVER", std::nullopt},
                                             {"ASAN_OPTIONS", "detect_leaks=0"}};

// Runs the real program under poor conditions and checks its exit status and what it printed. Each
// test works in a folder of its own, which SetUp empties and TearDown keeps when the test failed.
// RunProgram returns once the child has ended or been killed, so status and text are final when
// they are checked. Several tests count the lines on stderr exactly, so one more message from the
// program or a library it loads fails them.
class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test processes that run at the same time apart.
    Dir = fs::temp_directory_path() / ("cvn-start-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A failed run leaves its folder behind, and a later process can get the same id.
    fs::remove_all(Dir);
    fs::create_directories(Dir / "Shots");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(Dir);
  }
  std::string SavedSwitch() const { return "-SavedDir=" + (Dir / "Saved").string(); }
  // Counts lines, not occurrences: a line that holds text twice adds one.
  static size_t CountMentions(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }

  fs::path Dir;
};

TEST_F(ProgramStart, HelpPrintsTheSwitchesAndExitsWithoutADisplay) {
  for (const char* ask : {"-help", "--help", "-h"}) {
    // There is neither -Offscreen nor a display here, so status 0 shows that help is answered
    // before a display is needed; the same environment must give status 2 without a help switch.
    const ProgramRun run = RunProgram(CorvellinBinary(), {ask, SavedSwitch()}, kNoDisplay, 30);
    EXPECT_EQ(run.Status, 0) << ask << "\n" << run.Err;
    EXPECT_TRUE(run.Err.empty()) << ask << "\n" << run.Err;
    for (const char* name :
         {"-Offscreen", "-NoSound", "-FixedFPS=N", "-SavedDir=PATH", "-ResX=N", "-ResY=N", "-Seed=N", "-CVNTest",
          "-City", "-Pasture", "-Poolrooms", "-RedHills", "-CVNPhotos=PATH", "-t.MaxFPS=N", "-cvn.QuestionTest=N"}) {
      EXPECT_NE(run.Out.find(name), std::string::npos) << ask << " lists " << name;
    }
  }
}

TEST_F(ProgramStart, UnusableSwitchesAreNamedOnceAndTheDefaultsUsed) {
  const ProgramRun run =
      RunProgram(CorvellinBinary(),
                 {"-Offscreen", "-NoSound", "-ResX=abc", "-FixedFPS=-5", "-ResY=720x", "-Bogus", "-ExitAfterFrames=3",
                  "-ShotAtFrames=3", "-ShotDir=" + (Dir / "Shots").string(), SavedSwitch()},
                 {{"SDL_VIDEODRIVER", "offscreen"}, {"ASAN_OPTIONS", "detect_leaks=0"}}, 120);
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::vector<std::string> lines = run.ErrLines();
  for (const char* token : {"-ResX=abc", "-FixedFPS=-5", "-ResY=720x", "-Bogus"})
    EXPECT_EQ(CountMentions(lines, token), 1u) << token << " in:\n" << run.Err;
  // Four bad switches, four lines: the total also catches a complaint about one of the usable
  // switches.
  EXPECT_EQ(lines.size(), 4u) << run.Err;
  Image shot;
  ASSERT_TRUE(LoadImage(Dir / "Shots/frame_3.png", shot));
  EXPECT_EQ(shot.W, 1280);
  EXPECT_EQ(shot.H, 720);
}

TEST_F(ProgramStart, NoDisplayIsOneLineSuggestingOffscreenAndStatusTwo) {
  const ProgramRun run = RunProgram(CorvellinBinary(), {"-ExitAfterFrames=5", SavedSwitch()}, kNoDisplay, 30);
  EXPECT_EQ(run.Status, 2);
  const std::vector<std::string> lines = run.ErrLines();
  // Stops the test here when the count is wrong, as lines[0] below needs a line to be there.
  ASSERT_EQ(lines.size(), 1u) << run.Err;
  EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("-Offscreen"), std::string::npos) << lines[0];

  ChildProcess::EnvChanges unreachable = kNoDisplay;
  // Start applies the changes in order, so this entry at the end wins over the removal of DISPLAY
  // in kNoDisplay. Process id 12345 gives 12345 % 90 = 15 and display :915; the range is :900 to
  // :989.
  unreachable.emplace_back("DISPLAY", ":" + std::to_string(900 + ::getpid() % 90));  // no server there
  const ProgramRun nobody = RunProgram(CorvellinBinary(), {"-ExitAfterFrames=5", SavedSwitch()}, unreachable, 30);
  EXPECT_EQ(nobody.Status, 2);
  EXPECT_EQ(nobody.ErrLines().size(), 1u) << nobody.Err;
}

TEST_F(ProgramStart, ASoundCardThatWillNotOpenIsOneLine) {
  // ALSA on a card that does not exist complains in many lines of its own.
  const ProgramRun run = RunProgram(CorvellinBinary(), {"-Offscreen", "-ExitAfterFrames=5", SavedSwitch()},
                                    {{"SDL_VIDEODRIVER", "offscreen"},
                                     {"SDL_AUDIODRIVER", "alsa"},
                                     {"AUDIODEV", "hw:CARD=CvnNoSuchCard"},
                                     {"ASAN_OPTIONS", "detect_leaks=0"}},
                                    120);
  // -NoSound is left out above so that the device is tried; failing to open it must not end the
  // program with an error.
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::vector<std::string> lines = run.ErrLines();
  ASSERT_EQ(lines.size(), 1u) << run.Err;
  EXPECT_NE(lines[0].find("no sound device"), std::string::npos) << lines[0];
}

TEST_F(ProgramStart, AMissingStartLevelIsNamedAndTheProgramFails) {
  // An install folder of its own whose project settings name a level that is not there.
  fs::create_directories(Dir / "Install/Content");
  fs::create_directories(Dir / "Install/Config");
  std::ofstream(Dir / "Install/Config/DefaultGame.ini")
      << "[/Script/EngineSettings.GameMapsSettings]\nGlobalDefaultGameMode=/Script/Corvellin.CVNGameMode\n"
         "GameDefaultMap=/Game/Nowhere/Gone\n";
  std::error_code ec;
  // A hard link avoids a copy but cannot cross file systems; ec turns that failure into the copy
  // below instead of an exception. Removing Dir later drops only this name, not the built program.
  fs::create_hard_link(CorvellinBinary(), Dir / "Install/corvellin", ec);
  if (ec) fs::copy_file(CorvellinBinary(), Dir / "Install/corvellin");
  const ProgramRun run =
      RunProgram((Dir / "Install/corvellin").string(), {"-Offscreen", "-NoSound", "-ExitAfterFrames=5", SavedSwitch()},
                 {{"SDL_VIDEODRIVER", "offscreen"}, {"ASAN_OPTIONS", "detect_leaks=0"}}, 60);
  EXPECT_NE(run.Status, 0);
  // -2 means a time-out or a failed start, and would pass the check above as a failure of the
  // program.
  EXPECT_GT(run.Status, -2) << "it must end by itself";
  const std::vector<std::string> lines = run.ErrLines();
  ASSERT_EQ(lines.size(), 1u) << run.Err;
  EXPECT_NE(lines[0].find("/Game/Nowhere/Gone"), std::string::npos) << lines[0];
}

}  // namespace
