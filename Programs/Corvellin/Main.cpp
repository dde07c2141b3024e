// The game program: reads the command line, starts the engine on the
// project's start level and runs frames until asked to quit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Console/ConsoleManager.h"
#include "Core/IO/Paths.h"
#include "Core/Math/MathUtil.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/CommandLineSwitches.h"
#include "Core/Misc/Log.h"
#include "Core/Misc/Parse.h"
#include "Core/Misc/PlatformTime.h"
#include "Framework/Engine.h"
#include "Framework/GameViewportClient.h"
#include "Framework/LevelLoader.h"

namespace {

using Kind = CommandLineSwitches::Kind;

// Every switch the program reads, for -help and for naming the ones that cannot be used.
CommandLineSwitches KnownSwitches() {
  CommandLineSwitches known;
  known.AddHeading("Engine switches:");
  known.Add({"Offscreen", Kind::Flag, "no window: the same rendering, screenshots still work"});
  known.Add({"NoSound", Kind::Flag, "no sound card (the mixer still runs, recordings still work)"});
  // The two numbers after a numeric switch's text are its lowest and highest value. The floor of 1
  // here matters because main divides by the rate to get the frame step.
  known.Add({"FixedFPS", Kind::Number, "each frame advances the game by 1/N s", 1, 10000});
  known.Add({"SavedDir", Kind::Text, "the Saved folder (default $XDG_DATA_HOME/corvellin/Saved)"});
  known.Add({"ResX", Kind::Int, "window width in pixels (default 1280)", 64, 8192});
  known.Add({"ResY", Kind::Int, "window height in pixels (default 720)", 64, 8192});
  // The ceiling is the largest int32_t, because main reads the seed into one before casting it to
  // unsigned.
  known.Add({"Seed", Kind::Int, "fixes the random choices, so that a run repeats", 0, 2147483647});
  known.Add({"ExitAfterFrames", Kind::Int, "quits after N frames", 1, 100000000});
  // This range matches the bounds tested again in ReadFrameScript, so the two must change
  // together.
  known.Add({"ShotAtFrames", Kind::IntList, "screenshots at these frames (with -ShotDir)", 1, 99999999});
  known.Add({"ShotDir", Kind::Text, "where -ShotAtFrames writes its screenshots"});
  known.Add({"help", Kind::Flag, "prints this and quits (also --help, -h)"});
  known.AddHeading("Game switches:");
  known.Add({"CVNTest", Kind::Flag, "runs the automation script of the level from the Saved folder"});
  known.Add({"City", Kind::Flag, "opens the rainy city first"});
  known.Add({"Pasture", Kind::Flag, "opens the pasture first"});
  known.Add({"Poolrooms", Kind::Flag, "opens the pool rooms first"});
  known.Add({"RedHills", Kind::Flag, "opens the red hills first"});
  known.Add({"CVNAsk", Kind::Flag, "asks about the house photos under the automation script too"});
  known.Add({"CVNPhotosYes", Kind::Flag, "answers yes to the house photos"});
  known.Add({"CVNPhotos", Kind::Text, "the folder the house photos come from (default: your Pictures folder)"});
  return known;
}

// Test switches of the engine: stop after N frames, screenshots at listed frames.
struct FrameScript {
  // Zero means no limit; main only counts towards a quit when this is above zero.
  int32_t ExitAfterFrames = 0;
  std::vector<int32_t> ShotFrames;
  // While this is empty main requests no screenshots, even if frames are listed.
  std::string ShotDir;
};

FrameScript ReadFrameScript(const std::string& line, const CommandLineSwitches& known) {
  FrameScript script;
  known.GetInt(line, "ExitAfterFrames", script.ExitAfterFrames);
  std::string list;
  // A list with a bad item is named at start and left out whole.
  if (Parse::Value(line, "ShotAtFrames=", list) && known.Check({"-ShotAtFrames=" + list}).empty()) {
    // Splits at commas: "10,20" gives "10" with start moving to 3, then "20" with start moving to
    // 6, past the size of 5, which ends the loop. Clamping the missing last comma to the list's
    // size is what makes that final step work.
    size_t start = 0;
    while (start <= list.size()) {
      const size_t comma = std::min(list.find(',', start), list.size());
      const std::string item = list.substr(start, comma - start);
      char* end = nullptr;
      const long parsed = std::strtol(item.c_str(), &end, 10);
      // The whole item must be a number, so "12x" is dropped because end stops at the x. The upper
      // bound also keeps the cast to int32_t from overflowing.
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
  // Resolving the running program's own link finds the real folder even when it was started
  // through a symlink or from another working directory; argv[0] serves only when that fails.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  // Climbs one folder at a time: a program in /opt/game/bin tests /opt/game/bin, then /opt/game,
  // then /opt. The file system root itself is not tested. Both Content and Config must be present,
  // so a stray folder with one of the names does not end the search.
  for (std::filesystem::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / "Content", ec) && std::filesystem::is_directory(dir / "Config", ec)) {
      return dir.string();
    }
  }
  // The path fixed at build time is the last resort when no folder above the program qualifies.
  return CVN_DEFAULT_ROOT;
}

EngineConfig ReadEngineConfig(const std::string& line, const CommandLineSwitches& known, const char* argv0) {
  EngineConfig config;
  config.RootDir = FindRootDir(argv0);
  Parse::Value(line, "SavedDir=", config.SavedDir);
  // Besides removing the window, this lets main drop its frame cap when FixedFPS is set too.
  config.bOffscreen = Parse::Param(line, "Offscreen");
  config.bNoSound = Parse::Param(line, "NoSound");
  known.GetInt(line, "ResX", config.ResX);
  known.GetInt(line, "ResY", config.ResY);
  known.GetNumber(line, "FixedFPS", config.FixedFPS);
  return config;
}

// The console variables the line sets, leaving out the values they cannot take.
std::vector<std::pair<std::string, std::string>> ConsoleSettings(const std::string& line,
                                                                 const CommandLineSwitches& known) {
  std::vector<std::pair<std::string, std::string>> usable;
  // Each pair is put back into switch form, such as "-t.MaxFPS=60", and kept only if the check
  // reports no problem. Nothing is logged here because main has already warned about the full
  // token list.
  for (const auto& [name, value] : Parse::NameValueSwitches(line)) {
    if (known.Check({"-" + name + "=" + value}).empty()) usable.emplace_back(name, value);
  }
  return usable;
}

}  // namespace

int main(int argc, char** argv) {
  // This must come first, as the line and the tokens below are read from what it stores.
  CommandLine::Set(argc, argv);
  const std::string& line = CommandLine::Get();
  const CommandLineSwitches known = KnownSwitches();
  const std::vector<std::string> tokens = CommandLine::Tokens();
  if (CommandLineSwitches::WantsHelp(tokens)) {
    std::fputs(known.HelpText("Usage: corvellin [switches]  (The Veldrane)").c_str(), stdout);
    return 0;
  }
  // Unusable switches only produce warnings; the program still starts.
  for (const std::string& problem : known.Check(tokens)) Log::Warning("%s", problem.c_str());
  int32_t seed = 0;
  // Seeding comes before the engine and the level exist, so random draws made while they start up
  // repeat as well.
  Math::SeedRandom(known.GetInt(line, "Seed", seed) ? std::optional<uint32_t>(static_cast<uint32_t>(seed))
                                                    : std::nullopt);
  // Applied before the engine is constructed, so its startup already sees these values.
  ConsoleManager::Get().ApplyCommandLine(ConsoleSettings(line, known));

  // Declared before the viewport, so that on return the viewport is destroyed first, while the
  // engine it was created with still exists.
  Engine engine(ReadEngineConfig(line, known, argv[0]));
  const std::string start = engine.GetProjectSettings().StartLevel;
  if (start.empty()) {
    std::fprintf(stderr, "corvellin: no start level is set in Config/DefaultGame.ini\n");
    return 1;
  }
  // Checked before a window is opened, so a missing level ends the run with a message alone. The
  // exit code is 1 for level problems and 2 when the viewport cannot be created.
  if (!Paths::FileExists(LevelLoader::LevelPathToFile(start))) {
    std::fprintf(stderr, "corvellin: the start level %s is missing (no file %s)\n", start.c_str(),
                 LevelLoader::LevelPathToFile(start).c_str());
    return 1;
  }
  std::string error;
  std::unique_ptr<GameViewportClient> viewport = GameViewportClient::Create(engine, error);
  if (!viewport) {
    std::fprintf(stderr, "corvellin: %s; try -Offscreen to run without a display\n", error.c_str());
    return 2;
  }
  if (!engine.LoadMap(start)) {
    std::fprintf(stderr, "corvellin: the start level %s could not be read\n", start.c_str());
    return 1;
  }
  const FrameScript script = ReadFrameScript(line, known);
  int32_t frame = 0;

  // The variable is looked up once but its value is read every frame, so a change made during play
  // takes effect on the next frame.
  ConsoleVariable* maxFps = ConsoleManager::Get().FindConsoleVariable("t.MaxFPS");
  const float fixed = engine.GetConfig().FixedFPS;
  // Taken after the level has loaded, so loading time does not count towards the first step.
  double last = PlatformTime::Seconds();
  while (!engine.IsQuitRequested()) {
    double now = PlatformTime::Seconds();
    // Fixed-step runs without a window go as fast as the machine allows.
    const bool uncapped = fixed > 0 && engine.GetConfig().bOffscreen;
    const float cap = maxFps != nullptr && !uncapped ? maxFps->GetFloat() : 0.0f;
    if (cap > 0) {
      const double frameTime = 1.0 / cap;
      if (now - last < frameTime) {
        // At a cap of 60 a frame should last about 16.7 ms; if 10 ms have passed, this sleeps for
        // the other 6.7. The clock is read again so that the step includes the sleep.
        PlatformTime::Sleep(frameTime - (now - last));
        now = PlatformTime::Seconds();
      }
    }
    // Long stalls (a benchmark, a breakpoint) must not become one huge step.
    const float dt = fixed > 0 ? 1.0f / fixed : static_cast<float>(std::min(now - last, 0.25));
    // Holds the start of this frame, so the next difference covers all of this frame's work.
    last = now;
    viewport->PumpEvents();
    // Counted before the tick, so the first frame is number 1.
    ++frame;
    for (const int32_t shot : script.ShotFrames) {
      if (shot == frame && !script.ShotDir.empty()) {
        RequestScreenshot(script.ShotDir + "/frame_" + std::to_string(frame) + ".png", true, false);
      }
    }
    engine.Tick(dt);
    // The quit is noticed at the loop's condition, after this tick: a limit of 10 runs ten ticks.
    if (script.ExitAfterFrames > 0 && frame >= script.ExitAfterFrames) engine.RequestQuit();
  }
  return 0;
}
