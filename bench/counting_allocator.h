#pragma once
// Counts heap allocations made through operator new in this process. Linking counting_allocator.cpp
// replaces the global operator new and delete of the executable; only the allocation benchmark and
// its check do that.
#include <cstddef>

namespace flindle::bench {

// Allocations since the process started, every thread included.
std::size_t allocationCount();

}  // namespace flindle::bench
