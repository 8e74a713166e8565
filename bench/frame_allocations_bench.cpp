// Heap allocations per Engine::step on the shared scene in steady state; anything but 0 fails.
// This executable replaces the global operator new with a counting one.
#include <benchmark/benchmark.h>

#include "bench/bench_scene.h"
#include "bench/counting_allocator.h"

namespace flindle::bench {
namespace {

void BM_EngineStepAllocations(benchmark::State& state) {
  BenchScene scene;
  if (!scene.ok()) {
    state.SkipWithError("the benchmark scene could not be built");
    return;
  }
  engine::Engine& engine = scene.engine();
  for (int i = 0; i < 60; ++i) engine.step();
  std::size_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    std::size_t before = allocationCount();
    engine.step();
    allocations += allocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
  state.counters["allocs_total"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("Engine::step allocated in steady state");
}
BENCHMARK(BM_EngineStepAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace flindle::bench

BENCHMARK_MAIN();
