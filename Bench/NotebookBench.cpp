// The cost of one frame with the notebook open over earlier entries of a given size: the
// panel is measured, arranged and drawn on a recording canvas, as the game does every frame.
#include <string>

#include <benchmark/benchmark.h>

#include "Corvellin/CVNDirector.h"
#include "Render/NullCanvas.h"
#include "TestWorld.h"

static void BM_NotebookFrame(benchmark::State& state) {
  TestWorld world;
  std::string notebook = "\xEF\xBB\xBF";
  for (int i = 0; notebook.size() < static_cast<size_t>(state.range(0)); ++i)
    notebook += "Mar 07 \xC2\xB7 a walk up the hill, entry " + std::to_string(i) + "\n";
  world.WriteSaved("notebook.txt", notebook);
  world.Load("/Game/Tests/Bench", R"({"actors": []})");
  CVNDirector* director = world.Find<CVNDirector>();
  director->State = 1;
  director->OpenNotebook();
  NullCanvas canvas;
  for (auto _ : state) {
    world.Step(1.0f / 60.0f);
    canvas.Clear();
    world.GetEngine().DrawOverlay(canvas);
  }
  state.counters["texts"] = static_cast<double>(canvas.Texts().size());
}
BENCHMARK(BM_NotebookFrame)->Arg(4 << 10)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
