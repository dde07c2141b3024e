// Renders a level offscreen at 1280 x 720 from where the player arrives, scene
// and HUD, on whatever GL the machine has (software GL here): the hill, the
// rainy city and the pasture's meadow.
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Framework/Engine.h"
#include "Framework/GameViewportClient.h"
#include "Framework/World.h"
#include "Render/GLRenderer.h"
#include "TestWorld.h"

namespace {

void RenderLevel(benchmark::State& state, const char* level) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  EngineConfig config;
  config.RootDir = TestWorld::SourceDir();
  config.SavedDir = "/tmp/cvn-render-bench";
  config.bOffscreen = true;
  config.bNoSound = true;
  config.ResX = 1280;
  config.ResY = 720;
  Engine engine(config);
  std::string error;
  std::unique_ptr<GameViewportClient> viewport = GameViewportClient::Create(engine, error);
  if (!viewport) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine.LoadMap(level);
  // A second of play: the arrival settles and the places fill in around the player.
  for (int i = 0; i < 60; ++i) engine.Tick(1.0f / 60.0f);
  // CVN_BENCH_SHOT=DIR keeps each level's benchmarked view as DIR/<level>.png.
  const char* shot = std::getenv("CVN_BENCH_SHOT");
  if (shot != nullptr) {
    const std::string name(level);
    RequestScreenshot(std::string(shot) + "/" + name.substr(name.rfind('/') + 1) + ".png", false, false);
    engine.Tick(1.0f / 60.0f);
  }
  GLRenderer& renderer = viewport->GetRenderer();
  for (auto _ : state) {
    engine.RenderFrame();
    renderer.Finish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = static_cast<double>(renderer.GetTrianglesLastFrame());
}
void BM_RenderHill(benchmark::State& state) { RenderLevel(state, "/Game/Hill/Hill"); }
void BM_RenderCity(benchmark::State& state) { RenderLevel(state, "/Game/City/RainTest"); }
void BM_RenderPasture(benchmark::State& state) { RenderLevel(state, "/Game/Dream/Pasture"); }

// Real time: the frame's cost is on the GL driver's threads, not this one.
BENCHMARK(BM_RenderHill)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RenderCity)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RenderPasture)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
