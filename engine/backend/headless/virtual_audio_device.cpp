/*
 * Answers audio questions by arithmetic on the engine clock. load learns a clip's length, play
 * stores the time at which a channel falls free, and isPlaying compares that with the time last
 * given to advance. Nothing has to run when a clip ends.
 */
#include "engine/backend/headless/virtual_audio_device.h"

#include <algorithm>
#include <limits>

#include "engine/backend/sdl/sdl_audio_device.h"

namespace engine {

namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();
}

VirtualAudioDevice::VirtualAudioDevice()
    : decoder_(std::make_unique<SdlMixerSession>(SdlMixerSession::Driver::DummyUnlessConfigured)) {
  busyUntilMs_.fill(-kForever);
  volumes_.fill(1.0f);
}

VirtualAudioDevice::~VirtualAudioDevice() = default;

std::shared_ptr<AudioClip> VirtualAudioDevice::load(const std::string& resourceName, const std::string& filePath) {
  auto found = durationsByPath_.find(filePath);
  // A failed decode is stored too, as a negative length, so the file is not tried again.
  if (found == durationsByPath_.end())
    found = durationsByPath_.emplace(filePath, decodedDurationMs(*decoder_, filePath)).first;
  if (found->second < 0) return nullptr;
  return std::make_shared<AudioClip>(resourceName, found->second);
}

int VirtualAudioDevice::play(int channel, const std::shared_ptr<AudioClip>& clip, int loops) {
  if (channel < 0 || channel > kGameChannels) return -1;
  if (!clip) {
    if (channel != 0) stop(channel);
    return -1;
  }
  if (channel == 0) {
    // Channel 0 asks for a free channel, sought only in 41 to 64 so that it never takes one the
    // game addresses by number.
    for (int spare = kGameChannels + 1; spare <= kAllChannels; ++spare) {
      if (!isPlaying(spare)) {
        channel = spare;
        break;
      }
    }
    if (channel == 0) return -1;
  }
  // loops counts the repeats after the first pass: a 500 ms clip started at 1000 with loops 2 is
  // busy until 2500.
  busyUntilMs_[channel] = loops < 0 ? kForever : nowMs_ + clip->durationMs() * (loops + 1.0);
  return channel;
}

void VirtualAudioDevice::stop(int channel) {
  if (channel >= 1 && channel <= kAllChannels) busyUntilMs_[channel] = -kForever;
}

bool VirtualAudioDevice::isPlaying(int channel) {
  return channel >= 1 && channel <= kAllChannels && nowMs_ < busyUntilMs_[channel];
}

void VirtualAudioDevice::setVolume(int channel, float volume) {
  if (channel >= 1 && channel <= kAllChannels) volumes_[channel] = std::clamp(volume, 0.0f, 1.0f);
}

float VirtualAudioDevice::volume(int channel) const {
  return channel >= 1 && channel <= kAllChannels ? volumes_[channel] : 0.0f;
}

}  // namespace engine
