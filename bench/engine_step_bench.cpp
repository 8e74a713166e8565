// Time of one Engine::step on the shared scene: 500 pictures, 200 running tweens.
#include <benchmark/benchmark.h>

#include "bench/bench_scene.h"

namespace flindle::bench {
namespace {

// Times single steps after 60 untimed ones, which keep start-up work out of the figure.
void BM_EngineStep(benchmark::State& state) {
  BenchScene scene;
  if (!scene.ok()) {
    state.SkipWithError("the benchmark scene could not be built");
    return;
  }
  engine::Engine& engine = scene.engine();
  for (int i = 0; i < 60; ++i) engine.step();
  for (auto _ : state) engine.step();
  // Checked after the loop because a tween ending midway would make later steps lighter and the
  // average misleading. All 200 must still be running.
  if (engine.tweens().runningCount() != static_cast<size_t>(BenchScene::kTweenCount))
    state.SkipWithError("a tween ended during the run");
  state.counters["images"] = static_cast<double>(scene.imageCount());
  state.counters["tweens"] = static_cast<double>(engine.tweens().runningCount());
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace flindle::bench

BENCHMARK_MAIN();
