#pragma once
// The app's one seedable random generator. The same seed gives the same draws on every machine.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  void seed(std::uint32_t seed) { generator_.seed(seed); }
  // Uniform whole number from lo to hi inclusive.
  int between(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span);
    std::uint64_t draw;
    do draw = generator_();
    while (draw >= limit);
    return lo + static_cast<int>(draw % span);
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(generator_()) / 4294967296.0; }

 private:
  std::mt19937 generator_{0};
};

}  // namespace engine
