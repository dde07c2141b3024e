// The frame as a player meets it: each place loaded offscreen at 1280 x 720 on
// whatever GL the machine has (software GL here), the arrival done and the HUD
// up (the hill's title clicked away, the pasture's portal in view, the red
// hills' crowd placed), then whole frames (tick, scene, HUD) timed at every
// quality level. Repetitions give the median; each pass's share of the scene
// is measured afterwards with the GPU waited for at the end of every pass.
// BM_HardwareCheck reports the level the hardware check picks on this machine.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Core/Config/ConfigCacheIni.h"
#include "Framework/Engine.h"
#include "Framework/GameUserSettings.h"
#include "Framework/GameViewportClient.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"
#include "OffscreenEngine.h"
#include "Render/GLRenderer.h"
#include "TestWorld.h"

namespace {

// A benchmark index that makes the hardware check choose each level.
constexpr float kIndexForLevel[] = {15, 50, 100, 200, 200};

void PlayPlace(benchmark::State& state, const char* level) {
  const int quality = static_cast<int>(state.range(0));
  const std::string saved = "/tmp/cvn-render-bench-" + std::to_string(::getpid());
  std::error_code ec;
  std::filesystem::remove_all(saved, ec);
  // A fresh settings file each time, so the hardware check runs and chooses this level.
  ConfigCache().UnloadFile(saved + "/Config/GameUserSettings.ini");
  GameUserSettings::CPUBenchmarkHook = [quality](int) { return kIndexForLevel[quality]; };
  {
    Engine engine(OffscreenBenchConfig(saved));
    std::string error;
    std::unique_ptr<GameViewportClient> viewport = GameViewportClient::Create(engine, error);
    if (!viewport) {
      state.SkipWithError(error.c_str());
      return;
    }
    const std::string path(level);
    engine.LoadMap(path, path.find("/Hill/") != std::string::npos ? "" : "?Door");
    const auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60.0f);
    };
    frames(30);
    // The title asks for a click; the other places arrive by their door by themselves.
    if (PlayerController* pc = engine.GetWorld()->GetFirstPlayerController()) {
      pc->GetPlayerInput().KeyDown("LeftMouseButton");
      frames(1);
      pc->GetPlayerInput().KeyUp("LeftMouseButton");
    }
    frames(240);
    // CVN_BENCH_SHOT=DIR keeps each place's benchmarked view as DIR/<place>_<level>.png.
    if (const char* shot = std::getenv("CVN_BENCH_SHOT")) {
      RequestScreenshot(
          std::string(shot) + "/" + path.substr(path.rfind('/') + 1) + "_" + std::to_string(quality) + ".png", true,
          false);
      frames(1);
    }
    GLRenderer& renderer = viewport->GetRenderer();
    for (auto _ : state) {
      engine.Tick(1.0f / 60.0f);
      renderer.Finish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(renderer.GetTrianglesLastFrame());
    state.counters["draws"] = static_cast<double>(renderer.GetDrawCallsLastFrame());
    state.counters["overdraw"] = renderer.GetMeasuredOverdraw();
    // Each pass's share of the scene's time.
    renderer.SetPassTiming(true);
    renderer.GetPassTimes().clear();
    frames(20);
    renderer.SetPassTiming(false);
    double total = 0;
    for (const auto& [name, ms] : renderer.GetPassTimes()) total += ms;
    for (const auto& [name, ms] : renderer.GetPassTimes()) {
      state.counters[name + "%"] = total > 0 ? 100.0 * ms / total : 0.0;
    }
  }
  GameUserSettings::CPUBenchmarkHook = nullptr;
  ConfigCache().UnloadFile(saved + "/Config/GameUserSettings.ini");
  std::filesystem::remove_all(saved, ec);
}

void BM_Hill(benchmark::State& state) { PlayPlace(state, "/Game/Hill/Hill"); }
void BM_City(benchmark::State& state) { PlayPlace(state, "/Game/City/RainTest"); }
void BM_Pasture(benchmark::State& state) { PlayPlace(state, "/Game/Dream/Pasture"); }
void BM_Poolrooms(benchmark::State& state) { PlayPlace(state, "/Game/Dream/Poolrooms"); }
void BM_RedHills(benchmark::State& state) { PlayPlace(state, "/Game/Dream/RedHills"); }

// A later start (the machine measured before): the engine, its offscreen GL renderer, the
// hill loaded and its first frame drawn and finished. Process start-up and linking are not in it.
void BM_StartToFirstFrame(benchmark::State& state) {
  const std::string saved = "/tmp/cvn-start-bench-" + std::to_string(::getpid());
  std::error_code ec;
  std::filesystem::remove_all(saved, ec);
  const auto start = [&] {
    Engine engine(OffscreenBenchConfig(saved));
    std::string error;
    std::unique_ptr<GameViewportClient> viewport = GameViewportClient::Create(engine, error);
    if (!viewport) return error;
    engine.LoadMap("/Game/Hill/Hill", "");
    engine.Tick(1.0f / 60.0f);
    viewport->GetRenderer().Finish();
    return std::string();
  };
  // The first start measures the machine and keeps its settings, as a first run does.
  if (const std::string error = start(); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) start();
  ConfigCache().UnloadFile(saved + "/Config/GameUserSettings.ini");
  std::filesystem::remove_all(saved, ec);
}

// The level this machine's hardware check chooses (the real measurement, no stand-in).
void BM_HardwareCheck(benchmark::State& state) {
  GameUserSettings settings;
  for (auto _ : state) settings.RunHardwareBenchmark(10, 1.0f, 1.0f);
  state.counters["cpu_index"] = settings.GetLastCPUBenchmarkResult();
  state.counters["level"] =
      GameUserSettings::LevelForBenchmark(settings.GetLastCPUBenchmarkResult(), settings.GetLastGPUBenchmarkResult());
}

// Quality levels 0 (Low) to 3 (Epic); real time, as the frame's cost is on the GL driver's
// threads; five repetitions, reported as mean, median and spread. The CPU column is the whole
// process's (the driver's threads included): the work a frame takes, steadier than the wall
// clock on a shared machine.
void Levels(benchmark::internal::Benchmark* b) {
  b->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
  b->Repetitions(5);
  b->DisplayAggregatesOnly(true);
}
BENCHMARK(BM_Hill)->Apply(Levels);
BENCHMARK(BM_City)->Apply(Levels);
BENCHMARK(BM_Pasture)->Apply(Levels);
BENCHMARK(BM_Poolrooms)->Apply(Levels);
BENCHMARK(BM_RedHills)->Apply(Levels);
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_HardwareCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
