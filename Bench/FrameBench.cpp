// The cost of one frame of a loaded level without rendering: every tick
// group, the camera and the frame's end.
#include <benchmark/benchmark.h>

#include "TestWorld.h"

static void BM_EmptyFrameOfTheHill(benchmark::State& state) {
  TestWorld tw;
  tw.LoadContent("/Game/Hill/Hill");
  for (auto _ : state) tw.Step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrameOfTheHill)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
