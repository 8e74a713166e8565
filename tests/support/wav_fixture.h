/*
 * Builds 16-bit mono samples in memory, then writes a 44-byte header and the samples in one pass,
 * since the sample count fixes both header sizes.
 */
#pragma once
// Writes a short sine-wave WAV, so audio tests have a real clip to decode.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

inline void writeSineWav(const std::string& path, double seconds, int rate = 22050) {
  // The fraction is dropped: 0.5 s at 22050 gives 11025 samples.
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::vector<std::int16_t> data(samples);
  for (std::uint32_t i = 0; i < samples; ++i)
    data[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
  auto u32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  // Counts the bytes after this field: 36 of header plus two per sample, so 11025 samples give
  // 22086.
  u32(out, 36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(out, 16);
  u16(out, 1);
  u16(out, 1);
  u32(out, static_cast<std::uint32_t>(rate));
  // Bytes per second: one channel of two-byte samples.
  u32(out, static_cast<std::uint32_t>(rate * 2));
  u16(out, 2);
  u16(out, 16);
  out.write("data", 4);
  u32(out, samples * 2);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(samples * 2));
}

}  // namespace testing_support
