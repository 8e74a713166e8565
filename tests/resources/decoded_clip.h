// Clips decoded the way the game loads them (SDL2_mixer chunks), as mono samples at a chosen rate.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace flindle::test {

// Opens SDL's audio (the dummy driver unless one was chosen) at `rate` Hz, mono, for its lifetime.
class MonoMixer {
 public:
  explicit MonoMixer(int rate);
  ~MonoMixer();
  MonoMixer(const MonoMixer&) = delete;
  MonoMixer& operator=(const MonoMixer&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  int rate() const { return rate_; }

  // Samples in -1..1; empty when the clip does not decode.
  std::vector<float> decode(const std::filesystem::path& clip) const;

 private:
  int rate_;
  bool ok_ = false;
  std::string error_;
};

const std::filesystem::path& audioFolder();

}  // namespace flindle::test
