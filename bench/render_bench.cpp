// One software-rendered 1920×1080 frame of the shared scene, pictures decoded from real PNGs.
#include <benchmark/benchmark.h>

#include "bench/bench_scene.h"
#include "engine/backend/sdl/screenshot.h"

namespace flindle::bench {
namespace {

void BM_SoftwareRenderFrame(benchmark::State& state) {
  BenchScene scene;
  if (!scene.ok()) {
    state.SkipWithError("the benchmark scene could not be built");
    return;
  }
  engine::Engine& engine = scene.engine();
  engine::SoftwareCanvas canvas(engine.area(), scene.platform().fonts());
  if (!canvas.ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  engine.step();
  canvas.render(engine.display());  // loads the pictures once, as the game's first frame would
  if (canvas.renderer()->cachedImageCount() == 0) {
    state.SkipWithError("no picture was loaded");
    return;
  }
  for (auto _ : state) canvas.render(engine.display());
  state.counters["images"] = static_cast<double>(scene.imageCount());
  state.counters["textures"] = static_cast<double>(canvas.renderer()->cachedImageCount());
  state.counters["width"] = canvas.width();
  state.counters["height"] = canvas.height();
}
BENCHMARK(BM_SoftwareRenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flindle::bench

BENCHMARK_MAIN();
