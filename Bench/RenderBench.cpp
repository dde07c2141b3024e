// Renders the hill offscreen at 1280 x 720 from the player's start, scene
// and HUD, on whatever GL the machine has (software GL here).
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "Framework/Engine.h"
#include "Framework/GameViewportClient.h"
#include "Framework/World.h"
#include "Render/GLRenderer.h"
#include "TestWorld.h"

namespace {

void BM_RenderHill(benchmark::State& state) {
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
  engine.LoadMap("/Game/Hill/Hill");
  engine.Tick(1.0f / 60.0f);
  const char* shot = std::getenv("CVN_BENCH_SHOT");
  if (shot != nullptr) {
    RequestScreenshot(shot, false, false);
    engine.Tick(1.0f / 60.0f);
  }
  GLRenderer& renderer = viewport->GetRenderer();
  for (auto _ : state) {
    viewport->Draw();
    renderer.Finish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = static_cast<double>(renderer.GetTrianglesLastFrame());
}
// Real time: the frame's cost is on the GL driver's threads, not this one.
BENCHMARK(BM_RenderHill)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
