#pragma once
// Heap allocations made by Engine::step in steady state, counted with the replaced operator new.
#include <cstddef>

#include "engine/core/engine.h"

namespace flindle::bench {

struct FrameAllocations {
  std::size_t allocations = 0;
  int frames = 0;
  double perFrame() const { return frames > 0 ? static_cast<double>(allocations) / frames : 0; }
};

// Steps `warmUpFrames` uncounted (first-frame growth of containers is allowed), then counts the
// allocations of the next `frames` steps, and only those: nothing else runs between the reads.
FrameAllocations countFrameAllocations(engine::Engine& engine, int warmUpFrames, int frames);

}  // namespace flindle::bench
