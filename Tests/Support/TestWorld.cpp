// The headless test engine.
#include "TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Core/Config/ConfigCacheIni.h"
#include "Core/IO/Paths.h"
#include "Core/Misc/CommandLine.h"
#include "Framework/GameUserSettings.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"

namespace {

// Runs an engine headless and silent on a saved folder, driven by hand: a test loads a level,
// feeds input and steps frames. Command line, config cache and benchmark hook are process-wide, so
// the constructor settles them before creating the engine. Input goes to the first player
// controller and is dropped when there is none.
std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "cvn-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  return made != nullptr ? std::string(made) : std::string("/tmp");
}

}  // namespace

std::string TestWorld::SourceDir() {
  const char* env = std::getenv("CVN_SOURCE_DIR");
  // An empty variable counts as unset and falls back to the compiled-in path.
  if (env != nullptr && *env != 0) return env;
  return CVN_TEST_SOURCE_DIR;
}

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(const Options& options) {
  Saved = options.SavedDir;
  // A folder passed in by the test is not owned and outlives this world, so a later one can start
  // from what it saved.
  if (Saved.empty()) {
    Saved = MakeTempDir();
    bOwnsSaved = true;
  }
  CommandLine::Set(options.CommandLine);
  // Each test world reads its own ini files from disk afresh.
  ConfigCache().UnloadFile(Saved + "/Config/GameUserSettings.ini");
  // The benchmark's result is fixed so test runs choose the same quality.
  GameUserSettings::CPUBenchmarkHook = [](int) { return 100.0f; };
  EngineConfig config;
  config.RootDir = SourceDir();
  config.SavedDir = Saved;
  config.bHeadless = true;
  config.bNoSound = true;
  config.bWithGameUserSettings = options.bWithGameUserSettings;
  EnginePtr = std::make_unique<Engine>(config);
}

TestWorld::~TestWorld() {
  // The engine goes first, while its folder still exists; dropping the cached ini after that keeps
  // these settings from reaching the next world.
  EnginePtr.reset();
  ConfigCache().UnloadFile(Paths::GameUserSettingsIni());
  if (bOwnsSaved) {
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(Saved, ec);
  }
}

void TestWorld::Load(const std::string& levelPath, const std::string& levelJson, const std::string& levelOptions) {
  std::string opts = levelOptions;
  // "A=1" becomes "?A=1"; empty options stay empty.
  if (!opts.empty() && opts[0] != '?') opts = "?" + opts;
  EnginePtr->LoadMapFromText(levelPath, levelJson, opts);
}

void TestWorld::LoadContent(const std::string& levelPath, const std::string& levelOptions) {
  std::string opts = levelOptions;
  if (!opts.empty() && opts[0] != '?') opts = "?" + opts;
  EnginePtr->LoadMap(levelPath, opts);
}

void TestWorld::Step(float dt, int frames) {
  for (int i = 0; i < frames; ++i) EnginePtr->Tick(dt);
}

void TestWorld::StepSeconds(float seconds, float dt) {
  // Rounds to the nearest whole frame, so a quotient of 59.999 still gives 60; 0.1 s at 0.03 gives
  // 3 frames. dt must not be zero.
  const int frames = static_cast<int>(seconds / dt + 0.5f);
  Step(dt, frames);
}

PlayerController* TestWorld::GetPlayerController() const {
  return GetWorld() != nullptr ? GetWorld()->GetFirstPlayerController() : nullptr;
}

Pawn* TestWorld::GetPawn() const {
  PlayerController* pc = GetPlayerController();
  return pc != nullptr ? pc->GetPawn() : nullptr;
}

void TestWorld::KeyDown(const std::string& key) {
  if (PlayerController* pc = GetPlayerController()) pc->GetPlayerInput().KeyDown(key);
}

void TestWorld::KeyUp(const std::string& key) {
  if (PlayerController* pc = GetPlayerController()) pc->GetPlayerInput().KeyUp(key);
}

// The key is held for exactly one tick; the release is seen by the engine only at the next Step.
void TestWorld::Tap(const std::string& key, float dt) {
  KeyDown(key);
  Step(dt);
  KeyUp(key);
}

void TestWorld::Mouse(double dx, double dy) {
  if (PlayerController* pc = GetPlayerController()) pc->GetPlayerInput().AddMouseDelta(dx, dy);
}

void TestWorld::Analog(const std::string& axis, float value) {
  if (PlayerController* pc = GetPlayerController()) pc->GetPlayerInput().SetAnalog(axis, value);
}

void TestWorld::WriteSaved(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path p = std::filesystem::path(Saved) / name;
  // The name may hold subfolders, such as "Config/GameUserSettings.ini", and opening a stream does
  // not create them.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, the same as an empty one.
std::string TestWorld::ReadSaved(const std::string& name) const {
  std::ifstream in(std::filesystem::path(Saved) / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
