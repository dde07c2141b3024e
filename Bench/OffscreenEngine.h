// The engine as the drawing benchmarks start it: the real GL renderer offscreen at
// 1280 x 720, no sound, the content of this source tree and a Saved folder of the bench's own.
#pragma once

#include <cstdlib>
#include <string>

#include "Framework/Engine.h"
#include "TestWorld.h"

inline EngineConfig OffscreenBenchConfig(const std::string& savedDir) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  EngineConfig config;
  config.RootDir = TestWorld::SourceDir();
  config.SavedDir = savedDir;
  config.bOffscreen = true;
  config.bNoSound = true;
  config.ResX = 1280;
  config.ResY = 720;
  return config;
}
