// The game program: reads the command line, starts the engine on the
// project's start level and runs frames until asked to quit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/Console/ConsoleManager.h"
#include "Core/IO/Paths.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/Parse.h"
#include "Core/Misc/PlatformTime.h"
#include "Framework/Engine.h"
#include "Framework/GameViewportClient.h"

namespace {

// Test switches of the engine: stop after N frames, screenshots at listed frames.
struct FrameScript {
  int32_t ExitAfterFrames = 0;
  std::vector<int32_t> ShotFrames;
  std::string ShotDir;
};

FrameScript ReadFrameScript(const std::string& line) {
  FrameScript script;
  Parse::Value(line, "ExitAfterFrames=", script.ExitAfterFrames);
  std::string list;
  if (Parse::Value(line, "ShotAtFrames=", list)) {
    size_t start = 0;
    while (start <= list.size()) {
      const size_t comma = std::min(list.find(',', start), list.size());
      const std::string item = list.substr(start, comma - start);
      char* end = nullptr;
      const long parsed = std::strtol(item.c_str(), &end, 10);
      if (!item.empty() && end != nullptr && *end == 0 && parsed > 0 && parsed < 100000000)
        script.ShotFrames.push_back(static_cast<int32_t>(parsed));
      start = comma + 1;
    }
  }
  Parse::Value(line, "ShotDir=", script.ShotDir);
  return script;
}

// The install folder: the one holding Content/ beside or above the program.
std::string FindRootDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  for (std::filesystem::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / "Content", ec) && std::filesystem::is_directory(dir / "Config", ec)) {
      return dir.string();
    }
  }
  return CVN_DEFAULT_ROOT;
}

EngineConfig ReadEngineConfig(const std::string& line, const char* argv0) {
  EngineConfig config;
  config.RootDir = FindRootDir(argv0);
  Parse::Value(line, "SavedDir=", config.SavedDir);
  config.bOffscreen = Parse::Param(line, "Offscreen");
  config.bNoSound = Parse::Param(line, "NoSound");
  Parse::Value(line, "ResX=", config.ResX);
  Parse::Value(line, "ResY=", config.ResY);
  config.ResX = std::clamp(config.ResX, 64, 8192);
  config.ResY = std::clamp(config.ResY, 64, 8192);
  float fps = 0;
  if (Parse::Value(line, "FixedFPS=", fps) && fps > 0 && fps < 10000) config.FixedFPS = fps;
  return config;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine::Set(argc, argv);
  const std::string& line = CommandLine::Get();
  ConsoleManager::Get().ApplyCommandLine(Parse::NameValueSwitches(line));

  Engine engine(ReadEngineConfig(line, argv[0]));
  const std::string start = engine.GetProjectSettings().StartLevel;
  if (start.empty()) {
    std::fprintf(stderr, "corvellin: no start level is set in Config/DefaultGame.ini\n");
    return 1;
  }
  std::string error;
  std::unique_ptr<GameViewportClient> viewport = GameViewportClient::Create(engine, error);
  if (!viewport) {
    std::fprintf(stderr, "corvellin: %s; try -Offscreen to run without a display\n", error.c_str());
    return 2;
  }
  engine.LoadMap(start);
  const FrameScript script = ReadFrameScript(line);
  int32_t frame = 0;

  ConsoleVariable* maxFps = ConsoleManager::Get().FindConsoleVariable("t.MaxFPS");
  const float fixed = engine.GetConfig().FixedFPS;
  double last = PlatformTime::Seconds();
  while (!engine.IsQuitRequested()) {
    double now = PlatformTime::Seconds();
    // Fixed-step runs without a window go as fast as the machine allows.
    const bool uncapped = fixed > 0 && engine.GetConfig().bOffscreen;
    const float cap = maxFps != nullptr && !uncapped ? maxFps->GetFloat() : 0.0f;
    if (cap > 0) {
      const double frameTime = 1.0 / cap;
      if (now - last < frameTime) {
        PlatformTime::Sleep(frameTime - (now - last));
        now = PlatformTime::Seconds();
      }
    }
    // Long stalls (a benchmark, a breakpoint) must not become one huge step.
    const float dt = fixed > 0 ? 1.0f / fixed : static_cast<float>(std::min(now - last, 0.25));
    last = now;
    viewport->PumpEvents();
    ++frame;
    for (const int32_t shot : script.ShotFrames) {
      if (shot == frame && !script.ShotDir.empty()) {
        RequestScreenshot(script.ShotDir + "/frame_" + std::to_string(frame) + ".png", true, false);
      }
    }
    engine.Tick(dt);
    if (script.ExitAfterFrames > 0 && frame >= script.ExitAfterFrames) engine.RequestQuit();
  }
  return 0;
}
