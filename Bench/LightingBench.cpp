// The cost of the shadow, sky and post-process passes: the hill at noon,
// offscreen at 1280 x 720, at each quality level, the player standing still
// (the shadow maps are kept) and walking (the sun's cascades move with the view);
// at High with each shadow level, and all Low and all Epic.
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "Corvellin/CVNDayCycle.h"
#include "Framework/Engine.h"
#include "Framework/GameUserSettings.h"
#include "Framework/GameViewportClient.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"
#include "OffscreenEngine.h"
#include "Render/GLRenderer.h"
#include "TestWorld.h"

namespace {

void HillAtNoon(benchmark::State& state, bool walking) {
  Engine engine(OffscreenBenchConfig("/tmp/cvn-lighting-bench"));
  std::string error;
  std::unique_ptr<GameViewportClient> viewport = GameViewportClient::Create(engine, error);
  if (!viewport) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine.LoadMap("/Game/Hill/Hill");
  for (int i = 0; i < 60; ++i) engine.Tick(1.0f / 60.0f);
  // Every group at the first level, then the shadows at the second.
  if (GameUserSettings* settings = engine.GetGameUserSettings()) {
    settings->SetOverallScalabilityLevel(static_cast<int>(state.range(0)));
    settings->SetShadowQuality(static_cast<int>(state.range(1)));
  }
  World* world = engine.GetWorld();
  for (CVNDayCycle* day : world->GetActorsOfClass<CVNDayCycle>()) {
    day->Hour = 12.3f;
    day->TimeScale = 0.0f;
    day->ApplyHour();
  }
  PlayerController* pc = world->GetFirstPlayerController();
  Pawn* pawn = pc != nullptr ? pc->GetPawn() : nullptr;
  GLRenderer& renderer = viewport->GetRenderer();
  engine.Tick(1.0f / 60.0f);
  for (auto _ : state) {
    if (walking && pawn != nullptr)
      pawn->K2_SetActorLocation(pawn->GetActorLocation() + Vector(0, -5, 0), false, nullptr, true);
    engine.Tick(1.0f / 60.0f);
    renderer.Finish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = static_cast<double>(renderer.GetTrianglesLastFrame());
}
void BM_HillStanding(benchmark::State& state) { HillAtNoon(state, false); }
void BM_HillWalking(benchmark::State& state) { HillAtNoon(state, true); }

// Real time: the frame's cost is on the GL driver's threads, not this one.
void Levels(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "shadows"});
  for (const auto& [level, shadows] :
       {std::pair{2, 0}, std::pair{2, 1}, std::pair{2, 2}, std::pair{2, 3}, std::pair{0, 0}, std::pair{3, 3}})
    b->Args({level, shadows});
  b->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
}
BENCHMARK(BM_HillStanding)->Apply(Levels);
BENCHMARK(BM_HillWalking)->Apply(Levels);

}  // namespace

BENCHMARK_MAIN();
