/*
 * Measures loudness in two stages: the samples pass through two filters and become mean squares of
 * overlapping blocks, then each public function reduces those blocks to one figure. One takes the
 * loudest block; the other averages twice, setting its second gate from the first mean. Averages
 * are taken on mean squares and turned into decibels last, since decibels do not average as
 * energy.
 */
#include "tests/resources/loudness_meter.h"

#include <algorithm>
#include <cmath>

namespace flindle::test {
namespace {

// z1 and z2 carry the filter's memory between samples, so samples must go in order and each signal
// needs a fresh instance.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double operator()(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

double blockLoudness(double meanSquare) { return -0.691 + 10 * std::log10(meanSquare); }

// The K-weighted mean square of each 400 ms block, blocks 100 ms apart.
std::vector<double> weightedBlocks(const std::vector<float>& samples48k) {
  constexpr size_t kBlock = kLoudnessRate * 4 / 10;
  constexpr size_t kStep = kBlock / 4;
  // The two K-weighting stages at 48 kHz, as the recommendation gives them.
  Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
  Biquad highpass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
  std::vector<double> squared(std::max(samples48k.size(), kBlock), 0.0);
  for (size_t i = 0; i < squared.size(); ++i) {
    const double y = highpass(shelf(i < samples48k.size() ? samples48k[i] : 0.0));
    squared[i] = y * y;
  }
  std::vector<double> blocks;
  // Only whole blocks count: 48000 samples give starts 0 to 28800, seven blocks, and a leftover
  // shorter than a step is dropped.
  for (size_t start = 0; start + kBlock <= squared.size(); start += kStep) {
    double sum = 0;
    for (size_t i = start; i < start + kBlock; ++i) sum += squared[i];
    blocks.push_back(sum / kBlock);
  }
  return blocks;
}

}  // namespace

std::optional<double> loudestMoment(const std::vector<float>& samples48k) {
  double loudest = 0;
  for (double block : weightedBlocks(samples48k)) loudest = std::max(loudest, block);
  if (loudest <= 0 || blockLoudness(loudest) <= -70) return std::nullopt;
  return blockLoudness(loudest);
}

std::optional<double> integratedLoudness(const std::vector<float>& samples48k) {
  const std::vector<double> blocks = weightedBlocks(samples48k);
  auto gatedMean = [&](double gate) -> std::optional<double> {
    double sum = 0;
    int count = 0;
    for (double block : blocks) {
      if (block > 0 && blockLoudness(block) > gate) {
        sum += block;
        ++count;
      }
    }
    if (count == 0) return std::nullopt;
    return sum / count;
  };
  const auto aboveSilence = gatedMean(-70);
  if (!aboveSilence) return std::nullopt;
  const auto gated = gatedMean(blockLoudness(*aboveSilence) - 10);
  // The loudest block is never below the mean, so it passes this gate and gated holds a value.
  return blockLoudness(*gated);
}

}  // namespace flindle::test
