#include "engine/backend/sdl/heap_policy.h"

#include <malloc.h>

namespace engine {

void returnLargeBlocksToTheSystem() {
  // Setting the threshold also stops glibc from moving it.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
}

void returnFreedHeap() { malloc_trim(0); }

}  // namespace engine
