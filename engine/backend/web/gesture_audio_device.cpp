/*
 * Stands in front of another audio device and holds back play() until start() is called. Loops
 * asked for earlier wait in waiting_, one per channel, while loading, volume and stop go to the
 * wrapped device at any time.
 */
#include "engine/backend/web/gesture_audio_device.h"

namespace engine {

void GestureAudioDevice::start() {
  if (started_) return;
  started_ = true;
  std::map<int, Waiting> waiting;
  // Emptied before playing, so isPlaying() now depends on the device alone.
  waiting.swap(waiting_);
  for (auto& [channel, entry] : waiting) device_->play(channel, entry.clip, entry.loops);
}

std::shared_ptr<AudioClip> GestureAudioDevice::load(const std::string& resourceName, const std::string& filePath) {
  return device_->load(resourceName, filePath);
}

int GestureAudioDevice::play(int channel, const std::shared_ptr<AudioClip>& clip, int loops) {
  if (started_) return device_->play(channel, clip, loops);
  // A spare channel (0) only ever carries one-shots; they are dropped.
  if (channel <= 0) return -1;
  // A one-shot or a null clip also displaces the loop waiting on its channel.
  if (loops < 0 && clip)
    waiting_[channel] = {clip, loops};
  else
    waiting_.erase(channel);
  return channel;
}

void GestureAudioDevice::stop(int channel) {
  waiting_.erase(channel);
  device_->stop(channel);
}

bool GestureAudioDevice::isPlaying(int channel) { return waiting_.count(channel) > 0 || device_->isPlaying(channel); }

void GestureAudioDevice::setVolume(int channel, float volume) { device_->setVolume(channel, volume); }

}  // namespace engine
