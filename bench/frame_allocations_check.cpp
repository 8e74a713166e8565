// The steady-state allocation figure for CI: counts, never time. Exits non-zero when
// Engine::step allocates on the benchmark scene.
#include <cstdio>

#include "bench/bench_scene.h"
#include "bench/counting_allocator.h"
#include "bench/frame_allocations.h"

int main() {
  const std::size_t beforeScene = flindle::bench::allocationCount();
  flindle::bench::BenchScene scene;
  if (!scene.ok()) {
    std::fprintf(stderr, "the benchmark scene could not be built\n");
    return 1;
  }
  // Building 500 pictures allocates; seeing none means the counting operator new is not linked in.
  if (flindle::bench::allocationCount() == beforeScene) {
    std::fprintf(stderr, "allocations are not being counted\n");
    return 1;
  }
  constexpr int kWarmUpFrames = 60;
  constexpr int kCountedFrames = 600;
  flindle::bench::FrameAllocations counted =
      flindle::bench::countFrameAllocations(scene.engine(), kWarmUpFrames, kCountedFrames);
  std::printf("%zu allocations in %d steady-state frames (%.3f per frame), %zu tweens running\n", counted.allocations,
              counted.frames, counted.perFrame(), scene.engine().tweens().runningCount());
  return counted.allocations == 0 ? 0 : 1;
}
