#pragma once
// The headless machine's sound: nothing is heard, and a channel is busy for exactly the clip's
// length on the engine clock, so a run gives the same answers every time.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {

class SdlMixerSession;

class VirtualAudioDevice : public AudioDevice {
 public:
  static constexpr int kGameChannels = 40;
  static constexpr int kAllChannels = 64;

  VirtualAudioDevice();
  ~VirtualAudioDevice() override;

  // Decodes the file once per path only to learn its length; nullptr when it cannot be decoded.
  std::shared_ptr<AudioClip> load(const std::string& resourceName, const std::string& filePath) override;
  int play(int channel, const std::shared_ptr<AudioClip>& clip, int loops) override;
  void stop(int channel) override;
  bool isPlaying(int channel) override;
  void setVolume(int channel, float volume) override;
  void advance(double nowMs) override { nowMs_ = nowMs; }

  double nowMs() const { return nowMs_; }
  float volume(int channel) const;

 private:
  std::unique_ptr<SdlMixerSession> decoder_;
  std::map<std::string, double> durationsByPath_;  // negative: cannot be decoded
  // Index 0 is unused so channel numbers index directly.
  std::array<double, kAllChannels + 1> busyUntilMs_{};
  std::array<float, kAllChannels + 1> volumes_{};
  double nowMs_ = 0;
};

}  // namespace engine
