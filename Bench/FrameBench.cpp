// The game tick alone (no GL rendering) of each place as a player stands in
// it: the arrival done, walking a slow circle, the HUD drawn into a canvas
// that records its calls; and the grass's first fill, the one frame that
// builds every cell in reach at once. The farthest draw distance (the most
// grass cells) throughout. Medians of repeated runs.
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Corvellin/CVNDirector.h"
#include "Framework/Pawn.h"
#include "TestWorld.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A headless world: its null renderer paints the HUD and the widgets every frame, as the
// program's renderer does.
class PlayedPlace {
 public:
  PlayedPlace(const char* level, const char* options) {
    CVNDirector::FirstBeginPlayDone = true;
    World.WriteSaved("settings.txt", "drawdist=3\n");
    World.LoadContent(level, options);
  }
  ~PlayedPlace() = default;
  PlayedPlace(const PlayedPlace&) = delete;
  PlayedPlace& operator=(const PlayedPlace&) = delete;

  // The title is left with a click (the hill); the door and the landing arrive by themselves.
  void Arrive(float seconds) {
    World.Step(kDt, 10);
    World.Tap("LeftMouseButton", kDt);
    World.StepSeconds(seconds, kDt);
    World.KeyDown("W");
  }
  // One frame of walking, turning slowly so the walk stays near the arrival.
  void WalkFrame() {
    const Vector from = PawnLocation();
    World.Mouse(2.0, 0.0);
    World.Step(kDt);
    Walked += (PawnLocation() - from).Size2D();
  }
  Vector PawnLocation() const { return World.GetPawn() != nullptr ? World.GetPawn()->GetActorLocation() : Vector(); }
  double Walked = 0;
  TestWorld World;
};

void TickPlace(benchmark::State& state, const char* level, const char* options, float arrival) {
  PlayedPlace place(level, options);
  place.Arrive(arrival);
  for (int i = 0; i < 60; ++i) place.WalkFrame();
  place.Walked = 0;
  for (auto _ : state) place.WalkFrame();
  // Shows that the player really walks: centimetres a frame.
  state.counters["walk"] = place.Walked / static_cast<double>(state.iterations());
}

void BM_TickHill(benchmark::State& state) { TickPlace(state, "/Game/Hill/Hill", "", 6.0f); }
void BM_TickCity(benchmark::State& state) { TickPlace(state, "/Game/City/RainTest", "Fell", 17.0f); }
void BM_TickPasture(benchmark::State& state) { TickPlace(state, "/Game/Dream/Pasture", "Door", 6.0f); }
void BM_TickPoolrooms(benchmark::State& state) { TickPlace(state, "/Game/Dream/Poolrooms", "Door", 6.0f); }
void BM_TickRedHills(benchmark::State& state) { TickPlace(state, "/Game/Dream/RedHills", "Door", 6.0f); }

// The level's first frame, in which every grass field fills all the cells in its reach.
void FirstFill(benchmark::State& state, const char* level, const char* options) {
  for (auto _ : state) {
    PlayedPlace place(level, options);
    const auto start = std::chrono::steady_clock::now();
    place.World.Step(kDt);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
  }
}
void BM_FirstFillHill(benchmark::State& state) { FirstFill(state, "/Game/Hill/Hill", ""); }
void BM_FirstFillPasture(benchmark::State& state) { FirstFill(state, "/Game/Dream/Pasture", "Door"); }

}  // namespace

BENCHMARK(BM_TickHill)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TickCity)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TickPasture)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TickPoolrooms)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TickRedHills)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstFillHill)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstFillPasture)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
