// Runs the real program offscreen with test scripts of its own in the Saved
// folder: the title's shot, the hill after the fade, a recording of the mix
// that is not silent, and quitting with status 0.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ShotImage.h"
#include "WavFile.h"

namespace {

namespace fs = std::filesystem;

// A fresh Saved folder for one run of the program with its own script.
class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Saved = fs::temp_directory_path() / ("cvn-script-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(Saved);
    fs::create_directories(Saved);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(Saved);
  }
  // Runs the program on this script; the exit status, or -1 when it did not exit by itself.
  // fps is the fixed frame rate; long scripted stretches take fewer frames at a low one.
  int Play(const std::string& script, int fps = 60) {
    std::ofstream(Saved / "test.txt", std::ios::binary) << script;
    const char* env = std::getenv("CVN_BINARY_DIR");
    const char* bin = env != nullptr && *env != 0 ? env : CVN_TEST_BINARY_DIR;
    // The GL driver leaks a few bytes of its own in the sanitized build; the
    // headless tests check our own code for leaks. The time-out only stops a
    // program that never quits.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 480 '" + std::string(bin) +
        "/corvellin' -Offscreen -NoSound -FixedFPS=" + std::to_string(fps) + " -ResX=1280 -ResY=720 -SavedDir='" +
        Saved.string() + "' -CVNTest";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path Shot(const std::string& name) const { return Saved / "Shots" / (name + ".png"); }

  fs::path Saved;
  double Seconds = 0;
};

TEST_F(ScriptRun, TheTitleShotHasTheTitlesPixels) {
  ASSERT_EQ(Play("wait 3.5\nshot ../title\nwait 0.6\nquit\n"), 0);
  EXPECT_FALSE(fs::exists(Saved / "title.png")) << "names stay in Shots";
  Image title;
  ASSERT_TRUE(LoadImage(Shot("title"), title));
  EXPECT_EQ(title.W, 1280);
  EXPECT_EQ(title.H, 720);
  // The title's bright glyphs stand from 0.14 H, about 0.1 H tall, centred.
  const int top = static_cast<int>(0.14f * static_cast<float>(title.H));
  const int bottom = static_cast<int>(0.24f * static_cast<float>(title.H));
  EXPECT_GT(title.BrightShare(top, bottom, 0.8f), 0.02f);
  float leftEdge = 0;
  for (int y = top; y < bottom; ++y) leftEdge = std::max(leftEdge, title.Luma(10, y));
  EXPECT_LT(leftEdge, 0.8f);
}

TEST_F(ScriptRun, StartWalkWaitAndShotShowTheHillAfterTheFade) {
  // On the meadow south of the house, walking along the rim with the open sky ahead.
  ASSERT_EQ(Play("start\ntp -6 -10 0.8 0 0\nwalk 3\nwait 4\nshot hill\nwait 0.6\nquit\n"), 0);
  Image hill;
  ASSERT_TRUE(LoadImage(Shot("hill"), hill));
  EXPECT_GT(hill.MeanLuma(), 0.1f) << "the fade is gone";
  // Blue sky above and the green of the hill below.
  const float sky = hill.Share(0, hill.H / 4, [](int r, int, int b) { return b > r + 25 && b > 150; });
  const float grass = hill.Share(hill.H * 3 / 4, hill.H, [](int r, int g, int b) { return g > r + 8 && g > b; });
  EXPECT_GT(sky, 0.6f);
  EXPECT_GT(grass, 0.6f);
  EXPECT_FALSE(fs::exists(Shot("shot"))) << "only the named shot";
}

TEST_F(ScriptRun, RecAndStoprecWriteAWavThatIsNotSilent) {
  ASSERT_EQ(Play("start\nrec\nwalk 3\nwait 3\nstoprec ../../sound\nwait 0.2\nquit\n"), 0);
  EXPECT_FALSE(fs::exists(Saved.parent_path().parent_path() / "sound.wav")) << "names stay in Shots";
  const std::vector<int16_t> samples = ReadWavSamples(Saved / "Shots" / "sound.wav");
  ASSERT_GT(samples.size(), 48000u) << "about three seconds of sound";
  int peak = 0;
  for (const int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 300) << "the hill's sound is heard";
}

TEST_F(ScriptRun, QuitEndsTheProgramWithStatusZeroAndSkipsTheRest) {
  ASSERT_EQ(Play("quit\nwait 100\nshot never\n"), 0);
  EXPECT_LT(Seconds, 30.0);
  EXPECT_FALSE(fs::exists(Shot("never")));
}

TEST_F(ScriptRun, LettingGoWithThePauseMenuOpenLandsInTheCity) {
  // The hill's menu must not follow the player down: its callbacks reached the hill's
  // director after it was gone, which the sanitized program stops on before the city's shot.
  std::ofstream(Saved / "test_city.txt", std::ios::binary) << "wait 4\nshot city\nwait 0.6\nquit\n";
  // The paused fall runs its full 22 s before the city opens, so at ten frames a second.
  ASSERT_EQ(Play("start\npause\nfall\n", 10), 0);
  Image city;
  ASSERT_TRUE(LoadImage(Shot("city"), city));
  EXPECT_GT(city.MeanLuma(), 0.02f) << "the street after the landing's fade";
}

}  // namespace
