// Integrated loudness per ITU-R BS.1770-4 of a mono signal at 48 kHz: K-weighting, 400 ms blocks
// overlapping by 75 %, the absolute gate at -70 LUFS and the relative gate 10 LU below. A signal
// shorter than one block is measured as one block of itself and silence.
#pragma once

#include <optional>
#include <vector>

namespace flindle::test {

constexpr int kLoudnessRate = 48000;

// LUFS, or nothing when every block is below the absolute gate.
std::optional<double> integratedLoudness(const std::vector<float>& samples48k);
// The loudest 400 ms block (momentary loudness) in LUFS: how loud a short hit is heard.
std::optional<double> loudestMoment(const std::vector<float>& samples48k);

}  // namespace flindle::test
