// The real program in a real window on a virtual X server, driven with the
// keyboard and mouse through xdotool: what the automation script cannot do
// (a click, Escape, E, typing, F8, a menu button) is tested here against the
// screen's pixels and the files in the Saved folder.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ProgramRun.h"
#include "ShotImage.h"
#include "VirtualDisplay.h"
#include "WavFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Generous: on a loaded machine software GL may give a few frames a second.
constexpr double kScreenWait = 90;

// Share of pixels in the box [x0, x1) x [y0, y1) (fractions of the screen) for which test holds.
float ShareIn(const Image& image, double x0, double y0, double x1, double y1,
              const std::function<bool(int r, int g, int b)>& test) {
  const int ax = static_cast<int>(x0 * image.W), bx = static_cast<int>(x1 * image.W);
  const int ay = static_cast<int>(y0 * image.H), by = static_cast<int>(y1 * image.H);
  int hits = 0, all = 0;
  for (int y = ay; y < by; ++y) {
    for (int x = ax; x < bx; ++x, ++all) {
      const unsigned char* p = &image.Pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.W) + x) * 3];
      hits += test(p[0], p[1], p[2]) ? 1 : 0;
    }
  }
  return all > 0 ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

bool Bright(int r, int g, int b) { return r > 215 && g > 215 && b > 215; }
// The toolkit's grey buttons.
bool ButtonGrey(int r, int g, int b) { return r > 80 && r < 140 && std::abs(r - g) < 12 && b >= g && b - r < 25; }
// The warm paper of the letters and the notebook.
bool Paper(int r, int g, int b) { return r > 235 && g > 230 && b > 215 && r - b >= 2 && r - b < 30; }

// The title's bright glyphs in their band around 0.14 of the height.
bool TitleShown(const Image& image) { return ShareIn(image, 0.2, 0.14, 0.8, 0.24, Bright) > 0.02f; }
// The pause menu's column of grey buttons right of the screen's middle.
float MenuButtons(const Image& image) { return ShareIn(image, 0.5, 0.3, 0.7, 0.75, ButtonGrey); }
bool MenuShown(const Image& image) { return MenuButtons(image) > 0.05f; }
bool MenuGone(const Image& image) { return MenuButtons(image) < 0.01f; }
bool PaperShown(const Image& image) { return ShareIn(image, 0.35, 0.25, 0.65, 0.75, Paper) > 0.5f; }

// The centre of the n-th run (from the left) of at least minLength pixels of a button's
// grey on the lowest screen row in [y0, y1) that has that many runs; false when none.
bool FindButton(const Image& image, int y0, int y1, int minLength, int n, int& cx, int& cy) {
  auto isButton = [&](int x, int y) {
    const unsigned char* p = &image.Pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.W) + x) * 3];
    return ButtonGrey(p[0], p[1], p[2]);
  };
  for (int y = y1 - 1; y >= y0; --y) {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int x = 0; x <= image.W; ++x) {
      const bool on = x < image.W && isButton(x, y);
      if (on && start < 0) start = x;
      if (!on && start >= 0) {
        if (x - start >= minLength) runs.emplace_back(start, x);
        start = -1;
      }
    }
    if (static_cast<int>(runs.size()) > n) {
      cx = (runs[static_cast<size_t>(n)].first + runs[static_cast<size_t>(n)].second) / 2;
      cy = y;
      return true;
    }
  }
  return false;
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("cvn-window-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir / "Saved");
    ASSERT_TRUE(Display.Start(kWidth, kHeight, Dir)) << ReadTextFile(Dir / "xvfb.err");
  }
  void TearDown() override {
    Game.Kill();
    if (!HasFailure())
      fs::remove_all(Dir);
    else
      TearDownCapture();
  }
  // Starts the game in a window with these switches and scripts in its Saved folder, and focuses it.
  void Play(const std::vector<std::string>& switches,
            const std::vector<std::pair<std::string, std::string>>& scripts = {}) {
    for (const auto& [name, text] : scripts) std::ofstream(Dir / "Saved" / name, std::ios::binary) << text;
    std::vector<std::string> args{"-NoSound", "-ResX=" + std::to_string(kWidth), "-ResY=" + std::to_string(kHeight),
                                  "-SavedDir=" + (Dir / "Saved").string()};
    args.insert(args.end(), switches.begin(), switches.end());
    // The GL driver's own leaks are not ours; the headless tests check our code for leaks.
    ASSERT_TRUE(Game.Start(CorvellinBinary(), args,
                           {{"DISPLAY", Display.Name()},
                            {"SDL_VIDEODRIVER", std::nullopt},
                            {"SDL_AUDIODRIVER", "dummy"},
                            {"ASAN_OPTIONS", "detect_leaks=0"}},
                           Dir / "game.out", Dir / "game.err"));
    ASSERT_TRUE(Display.FocusWindow("The Veldrane", kScreenWait)) << ReadTextFile(Dir / "game.err");
  }
  // Presses and releases a key, held for a moment as a hand would (a frame or two of the game).
  bool Key(const std::string& key) const {
    if (!Display.Xdotool({"keydown", key})) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    return Display.Xdotool({"keyup", key});
  }
  // Waits for test to hold on the screen; Last keeps the last capture.
  bool Screen(const std::function<bool(const Image&)>& test) { return Display.WaitFor(test, kScreenWait, Last); }
  // Waits until the script has taken the shot of that name (it is then at that line).
  bool ScriptReached(const std::string& shot) const {
    const fs::path path = Dir / "Saved/Shots" / (shot + ".png");
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(kScreenWait)) {
      if (fs::exists(path)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return false;
  }
  // Waits for a file of the Saved folder to hold text.
  bool SavedHolds(const std::string& name, const std::string& text) const {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(kScreenWait)) {
      if (ReadTextFile(Dir / "Saved" / name).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return false;
  }
  // Keeps the last capture beside the run's files (a PPM), for a look when a test fails.
  void TearDownCapture() const {
    std::ofstream out(Dir / "last.ppm", std::ios::binary);
    out << "P6\n" << Last.W << " " << Last.H << "\n255\n";
    out.write(reinterpret_cast<const char*>(Last.Pixels.data()), static_cast<std::streamsize>(Last.Pixels.size()));
  }

  fs::path Dir;
  VirtualDisplay Display;
  ChildProcess Game;
  Image Last;
};

// A script that puts the player there (metres, yaw, pitch), takes the shot "ready" once the
// view has settled and ends, leaving the game to the keys (a running script keeps the
// pause menu open).
std::string StandAt(const std::string& where) { return "start\nwait 0.5\ntpa " + where + "\nwait 1.5\nshot ready\n"; }

TEST_F(RealWindow, AClickArrivesFromTheTitle) {
  Play({});
  ASSERT_TRUE(Screen(TitleShown)) << "the title screen";
  ASSERT_TRUE(Display.Xdotool({"mousemove", "640", "400", "click", "1"}));
  EXPECT_TRUE(Screen([](const Image& i) { return !TitleShown(i); })) << "the title fades after the click";
}

TEST_F(RealWindow, EscapeOpensAndClosesThePauseMenu) {
  Play({"-CVNTest"}, {{"test.txt", StandAt("0 6 2001.5 -90 -35")}});  // looking down at the grass
  ASSERT_TRUE(ScriptReached("ready"));
  ASSERT_TRUE(Screen([](const Image& i) { return !TitleShown(i) && MenuGone(i); })) << "arrived";
  ASSERT_TRUE(Key("Escape"));
  EXPECT_TRUE(Screen(MenuShown)) << "the pause menu's text";
  ASSERT_TRUE(Key("Escape"));
  EXPECT_TRUE(Screen(MenuGone)) << "the menu is gone";
}

TEST_F(RealWindow, EAtTheMailboxShowsALetter) {
  Play({"-CVNTest"}, {{"test.txt", StandAt("1.3 10.0 2002.0 90 -30")}});
  ASSERT_TRUE(ScriptReached("ready"));
  ASSERT_FALSE(PaperShown(Last));
  ASSERT_TRUE(Key("e"));
  EXPECT_TRUE(Screen(PaperShown)) << "the letter's paper";
  EXPECT_TRUE(SavedHolds("letters.txt", "1"));
  ASSERT_TRUE(Key("e"));
  EXPECT_TRUE(Screen([](const Image& i) { return !PaperShown(i); })) << "E folds it back up";
}

TEST_F(RealWindow, AnEntryTypedInTheNotebookAndKeptIsWritten) {
  Play({"-CVNTest"}, {{"test.txt", StandAt("2.09 0.0 2006.4 -90 -35")}});
  ASSERT_TRUE(ScriptReached("ready"));
  ASSERT_TRUE(Key("e"));
  ASSERT_TRUE(Screen(PaperShown)) << "the notebook's page";
  ASSERT_TRUE(Display.Xdotool({"type", "--delay", "60", "a quiet morning"}));
  // The two buttons under the writing box: "keep it" is the first.
  int x = 0, y = 0;
  ASSERT_TRUE(FindButton(Last, kHeight / 3, kHeight * 2 / 3, 30, 0, x, y));
  ASSERT_TRUE(Display.Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
  EXPECT_TRUE(SavedHolds("notebook.txt", "a quiet morning"));
  EXPECT_TRUE(Screen([](const Image& i) { return !PaperShown(i); })) << "the notebook closes";
}

TEST_F(RealWindow, F8InTheCityBringsTheHillBackWithItsSound) {
  // The hill records what it plays once the player is back.
  Play({"-City", "-CVNTest"},
       {{"test_city.txt", "start\nwait 2\nshot ready\n"}, {"test.txt", "wait 3\nrec\nwait 3\nstoprec hill\n"}});
  ASSERT_TRUE(ScriptReached("ready"));
  ASSERT_TRUE(Screen([](const Image& i) { return i.MeanLuma() < 0.2f; })) << "the city at night";
  ASSERT_TRUE(Key("F8"));
  EXPECT_TRUE(Screen([](const Image& i) { return i.MeanLuma() > 0.3f; })) << "the hill by day";
  const fs::path wav = Dir / "Saved/Shots/hill.wav";
  const auto start = std::chrono::steady_clock::now();
  while (!fs::exists(wav) && std::chrono::steady_clock::now() - start < std::chrono::seconds(120))
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // written whole
  const std::vector<int16_t> samples = ReadWavSamples(wav);
  ASSERT_GT(samples.size(), 48000u) << "at least a second of the hill's sound";
  double sum = 0;
  for (const int16_t s : samples) sum += static_cast<double>(s) * s;
  EXPECT_GT(std::sqrt(sum / static_cast<double>(samples.size())), 30.0) << "the hill's soundscape is playing";
}

TEST_F(RealWindow, QuitToDesktopExitsWithStatusZero) {
  Play({"-CVNTest"}, {{"test.txt", StandAt("0 6 2001.5 -90 -35")}});
  ASSERT_TRUE(ScriptReached("ready"));
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(Screen(MenuShown));
  // Resume and Quit to desktop are the two wide buttons at the menu's foot.
  int x = 0, y = 0;
  ASSERT_TRUE(FindButton(Last, kHeight / 2, kHeight * 4 / 5, 120, 1, x, y));
  ASSERT_TRUE(Display.Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
  EXPECT_EQ(Game.Wait(kScreenWait), 0) << ReadTextFile(Dir / "game.err");
}

}  // namespace
