// Line traces and capsule sweeps per second against a rolling terrain of
// 20,000 triangles (the grass field fills itself with vertical traces), and a
// frame in which a crowd of boxes moves before the next trace.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "Physics/CollisionScene.h"

namespace {

constexpr int kGrid = 100;  // 100 x 100 quads = 20,000 triangles
constexpr double kCell = 100.0;

CollisionGeometry MakeTerrain() {
  CollisionGeometry g;
  for (int y = 0; y <= kGrid; ++y) {
    for (int x = 0; x <= kGrid; ++x) {
      const double h = 120.0 * std::sin(x * 0.21) * std::cos(y * 0.17);
      g.Vertices.push_back(Vector(x * kCell, y * kCell, h));
    }
  }
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      const auto i = static_cast<uint32_t>(y * (kGrid + 1) + x);
      const auto row = static_cast<uint32_t>(kGrid + 1);
      g.Indices.insert(g.Indices.end(), {i, i + 1, i + row + 1, i, i + row + 1, i + row});
    }
  }
  return g;
}

struct Terrain {
  Terrain() {
    CollisionBodySettings settings;
    scene.AddBody(MakeTerrain(), Transform::Identity, settings);
  }
  CollisionScene scene;
};

Terrain& SharedTerrain() {
  static Terrain t;
  return t;
}

// A small deterministic stream of positions over the terrain.
struct Points {
  uint32_t State = 12345;
  double Next() {
    State = State * 196314165u + 907633515u;
    return (State >> 9) / 8388608.0 * kGrid * kCell;
  }
};

void BM_LineTraceVertical(benchmark::State& state) {
  const CollisionScene& scene = SharedTerrain().scene;
  CollisionQueryFilter filter;
  filter.bTraceComplex = true;
  Points p;
  CollisionQueryHit hit;
  for (auto _ : state) {
    const double x = p.Next();
    const double y = p.Next();
    benchmark::DoNotOptimize(scene.LineTrace(Vector(x, y, 1000), Vector(x, y, -1000), filter, hit));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineTraceVertical);

void BM_CapsuleSweepDown(benchmark::State& state) {
  const CollisionScene& scene = SharedTerrain().scene;
  CollisionQueryFilter filter;
  filter.Channel = ECollisionChannel::Pawn;
  const CollisionShape capsule = CollisionShape::MakeCapsule(28, 90);
  Points p;
  CollisionQueryHit hit;
  for (auto _ : state) {
    const double x = p.Next();
    const double y = p.Next();
    benchmark::DoNotOptimize(scene.Sweep(Vector(x, y, 400), Vector(x, y, -400), Quat::Identity, capsule, filter, hit));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CapsuleSweepDown);

void BM_CapsuleSweepAcross(benchmark::State& state) {
  const CollisionScene& scene = SharedTerrain().scene;
  CollisionQueryFilter filter;
  filter.Channel = ECollisionChannel::Pawn;
  const CollisionShape capsule = CollisionShape::MakeCapsule(28, 90);
  Points p;
  CollisionQueryHit hit;
  for (auto _ : state) {
    const double x = p.Next();
    const double y = p.Next();
    // A walking frame's move: 3 cm just above the ground.
    benchmark::DoNotOptimize(
        scene.Sweep(Vector(x, y, 220), Vector(x + 3, y, 220), Quat::Identity, capsule, filter, hit));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CapsuleSweepAcross);

}  // namespace

// Twelve figure-sized boxes move, as a crowd does every frame, then one trace
// finds the ground: the cost is building the trace scenes again.
void BM_CrowdMovesThenTrace(benchmark::State& state) {
  Terrain terrain;
  CollisionGeometry figure;
  figure.Boxes.push_back({Vector(), Quat::Identity, Vector(25, 25, 90)});
  std::vector<uint32_t> figures;
  for (int i = 0; i < 12; ++i) {
    figures.push_back(terrain.scene.AddBody(figure, Transform(Vector(500.0 * i, 5000, 300)), CollisionBodySettings{}));
  }
  const CollisionQueryFilter filter;
  CollisionQueryHit hit;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < figures.size(); ++i) {
      terrain.scene.SetBodyTransform(figures[i],
                                     Transform(Vector(500.0 * static_cast<double>(i) + frame % 100, 5000, 300)));
    }
    benchmark::DoNotOptimize(terrain.scene.LineTrace(Vector(2000, 2000, 1000), Vector(2000, 2000, -1000), filter, hit));
  }
}
BENCHMARK(BM_CrowdMovesThenTrace)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
