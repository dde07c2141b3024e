// Feeds arbitrary bytes to the level loader as a level file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "Framework/Engine.h"
#include "Framework/LevelLoader.h"
#include "Framework/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Engine* engine = [] {
    EngineConfig config;
    config.bHeadless = true;
    config.bNoSound = true;
    config.bWithGameUserSettings = false;
    config.SavedDir = (std::filesystem::temp_directory_path() / "cvn-fuzz-level").string();
    return new Engine(config);  // lives for the whole run
  }();
  (void)engine;
  World world;
  LevelLoader::LoadLevelText(world, std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  world.BeginPlay();
  world.Tick(1.0f / 60.0f);
  return 0;
}
