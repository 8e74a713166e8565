/*
 * Sums how far the process-wide allocation count moves across each engine step, so allocations by
 * other threads during a step are included too.
 */
#include "bench/frame_allocations.h"

#include "bench/counting_allocator.h"

namespace flindle::bench {

FrameAllocations countFrameAllocations(engine::Engine& engine, int warmUpFrames, int frames) {
  for (int i = 0; i < warmUpFrames; ++i) engine.step();
  FrameAllocations result;
  for (int i = 0; i < frames; ++i) {
    std::size_t before = allocationCount();
    engine.step();
    result.allocations += allocationCount() - before;
    ++result.frames;
  }
  return result;
}

}  // namespace flindle::bench
