#pragma once
// The shared in-place shuffle. It reseeds the app's random generator from the wall clock in whole
// seconds first, so two shuffles within one second apply the same permutation, and every draw
// after a shuffle continues from that reseeded state.
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace flindle {

template <typename T>
std::vector<T>& randomizeTable(engine::Engine& engine, std::vector<T>& list) {
  engine.random().seed(static_cast<std::uint32_t>(engine.wallClockSeconds()));
  for (int n = static_cast<int>(list.size()); n >= 2; --n) {
    int j = engine.random().between(1, n);
    std::swap(list[static_cast<size_t>(n - 1)], list[static_cast<size_t>(j - 1)]);
  }
  return list;
}

}  // namespace flindle
