// The hardware check: measured once per computer, again when the computer
// changes, the result is missing or the player asks.
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Core/Config/ConfigCacheIni.h"
#include "Core/IO/Paths.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Framework/GameUserSettings.h"
#include "TestWorld.h"

namespace {

// The tests start the same level repeatedly on one Saved folder and count how often the CPU
// benchmark hook is called. StartLevel replaces the world, installs the hook, clears the message
// and then loads, and the load is what triggers the check. Between starts a test changes the
// stored id or result and compares the running count.
const char* const EmptyLevel = R"({"actors": []})";

class HardwareCheckTest : public ::testing::Test {
 protected:
  // Starts a level in a world sharing one Saved folder; counts benchmarks.
  void StartLevel() {
    // Ends the old world before the new one is built; assigning over it would have both alive on
    // one folder for a moment.
    World.reset();
    TestWorld::Options options;
    options.SavedDir = Saved;
    World = std::make_unique<TestWorld>(options);
    // Has to be in place before Load. It returns a fixed 100, so the result does not depend on the
    // machine.
    GameUserSettings::CPUBenchmarkHook = [this](int) {
      ++Benchmarks;
      return 100.0f;
    };
    CVNDirector::HardwareMessage.clear();
    World->Load("/Game/Test/Empty", EmptyLevel);
  }
  std::string StoredId() const {
    std::string id;
    GConfig->GetString("CVN", "HardwareId", id, Paths::GameUserSettingsIni());
    return id;
  }
  void SetStoredId(const std::string& id) const {
    GConfig->SetString("CVN", "HardwareId", id, Paths::GameUserSettingsIni());
    // The next StartLevel builds a new world from the Saved folder, so the id must be on disk by
    // then.
    GConfig->Flush(Paths::GameUserSettingsIni());
  }
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    Saved = (std::filesystem::temp_directory_path() / ("cvn-hw-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(Saved);
  }
  void TearDown() override {
    // The world goes first, so nothing it might write while closing can bring the folder back.
    World.reset();
    std::filesystem::remove_all(Saved);
  }

  std::string Saved;
  std::unique_ptr<TestWorld> World;
  int Benchmarks = 0;
};

TEST_F(HardwareCheckTest, FirstStartMeasuresStoresTheIdAndTellsThePlayer) {
  StartLevel();
  EXPECT_EQ(Benchmarks, 1);
  EXPECT_EQ(CVNDirector::HardwareMessage,
            "Checked your PC  \xC2\xB7  graphics set to High  \xC2\xB7  change it any time in the pause menu");
  const std::string id = StoredId();
  EXPECT_EQ(id, CVNDirector::BuildHardwareId());
  // "GPU | CPU | N": three parts, the last the processor count.
  const auto parts = Str::ParseIntoArray(id, " | ", false);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_GT(Str::ToInt(parts[2]), 0);
  EXPECT_EQ(parts[1], Str::Trim(parts[1]));
}

TEST_F(HardwareCheckTest, LaterStartsOnTheSameComputerMeasureNothing) {
  StartLevel();
  StartLevel();
  EXPECT_EQ(Benchmarks, 1);
  // StartLevel cleared the message before loading, so an empty one means that the second start
  // said nothing.
  EXPECT_TRUE(CVNDirector::HardwareMessage.empty());
  // Letter case does not make another computer.
  SetStoredId(Str::ToUpper(CVNDirector::BuildHardwareId()));
  StartLevel();
  EXPECT_EQ(Benchmarks, 1);
}

TEST_F(HardwareCheckTest, AMissingIdOrResultOrAForcedCheckMeasuresAgain) {
  StartLevel();
  GConfig->RemoveKey("CVN", "HardwareId", Paths::GameUserSettingsIni());
  GConfig->Flush(Paths::GameUserSettingsIni());
  StartLevel();
  EXPECT_EQ(Benchmarks, 2);
  EXPECT_FALSE(CVNDirector::HardwareMessage.empty());

  // A stored id but no benchmark result in the engine's settings.
  GConfig->SetFloat("/Script/Engine.GameUserSettings", "LastCPUBenchmarkResult", -1.0f, Paths::GameUserSettingsIni());
  GConfig->Flush(Paths::GameUserSettingsIni());
  StartLevel();
  // The id still matches here, so the result of -1 alone causes the third measurement.
  EXPECT_EQ(Benchmarks, 3);

  CVNDirector::HardwareMessage.clear();
  // Id and result are both present after the third start, so only the forcing argument explains a
  // fourth measurement. The unforced call at the end finds both and returns nothing.
  EXPECT_FALSE(CVNDirector::RunHardwareCheck(true).empty());
  EXPECT_EQ(Benchmarks, 4);
  EXPECT_FALSE(CVNDirector::HardwareMessage.empty());
  EXPECT_TRUE(CVNDirector::RunHardwareCheck(false).empty());
}

TEST_F(HardwareCheckTest, WithoutAnEngineTheCheckDoesNothing) {
  World.reset();
  // Even a forced check returns an empty text when no world is running.
  EXPECT_EQ(CVNDirector::RunHardwareCheck(true), "");
}

}  // namespace
