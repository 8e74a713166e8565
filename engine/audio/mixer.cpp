/*
 * Plays sounds on numbered channels through the device and keeps each channel's volume itself, in
 * volumes_, indexed by channel number. play and playTogether go through prepareChannel, which ends
 * a fade, looks again for a late clip and sets the volume before the clip starts. Timed fades and
 * one-shot completions wait in lists that advance works through each frame.
 */
#include "engine/audio/mixer.h"

#include <algorithm>

#include "engine/base/diagnostics.h"
#include "engine/storage/resources.h"

namespace engine {

Mixer::Mixer(AudioDevice& device, const Resources& resources, Diagnostics& diagnostics)
    : device_(device), resources_(resources), diagnostics_(diagnostics), volumes_(kChannels + 1, 1.0f) {}

SoundRef Mixer::load(const std::string& resourceName) {
  auto sound = std::make_shared<Sound>();
  sound->resourceName = resourceName;
  std::string path = resources_.find(resourceName);
  if (!path.empty()) sound->clip = device_.load(resourceName, path);
  // With the file still to come, the shared Sound is kept so that a later play can fill in its
  // clip for every holder. A file that is there but fails to decode is reported at once and not
  // tried again.
  if (!sound->clip && path.empty() && resources_.isArriving(resourceName))
    arriving_.push_back(sound);
  else if (!sound->clip)
    diagnostics_.missing(resourceName);
  return sound;
}

void Mixer::takeArrived(const SoundRef& sound) {
  if (!sound || !sound->isSilent() || arriving_.empty()) return;
  auto found = std::find(arriving_.begin(), arriving_.end(), sound);
  if (found == arriving_.end()) return;
  std::string path = resources_.find(sound->resourceName);
  if (path.empty()) return;
  (*found)->clip = device_.load(sound->resourceName, path);
  if (!(*found)->clip) diagnostics_.missing(sound->resourceName);
  // Dropped even if decoding failed, so a bad file is reported once. While there is no file, the
  // return above keeps the entry for the next play.
  arriving_.erase(found);
}

std::shared_ptr<AudioClip> Mixer::prepareChannel(const SoundRef& sound, int channel, int loops) {
  // A new clip on a fading channel keeps the channel's volume where the fade left it.
  fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [&](const Fade& f) { return f.channel == channel; }),
               fades_.end());
  takeArrived(sound);
  report({"play", channel, sound ? sound->resourceName : std::string(), loops, volumes_[channel], 0});
  if (!sound || sound->isSilent()) {
    device_.stop(channel);
    return nullptr;
  }
  device_.setVolume(channel, volumes_[channel]);
  return sound->clip;
}

void Mixer::play(const SoundRef& sound, int channel, int loops) {
  if (!valid(channel)) return;
  if (auto clip = prepareChannel(sound, channel, loops)) device_.play(channel, clip, loops);
}

void Mixer::playTogether(const std::vector<Layer>& layers) {
  std::vector<ChannelStart> starts;
  for (const Layer& layer : layers) {
    if (!valid(layer.channel)) continue;
    // Clips are gathered first so that one device call can start them together. A silent layer
    // only stops its channel.
    if (auto clip = prepareChannel(layer.sound, layer.channel, layer.loops))
      starts.push_back({layer.channel, std::move(clip), layer.loops});
  }
  if (!starts.empty()) device_.playTogether(starts);
}

void Mixer::stop(int channel) {
  if (!valid(channel)) return;
  report({"stop", channel, {}, 0, volumes_[channel], 0});
  device_.stop(channel);
}

bool Mixer::isPlaying(int channel) { return valid(channel) && device_.isPlaying(channel); }

void Mixer::setVolume(int channel, float volume) {
  if (!valid(channel)) return;
  volume = std::clamp(volume, 0.0f, 1.0f);
  // A fade left in place would overwrite this volume on the next advance.
  fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [&](const Fade& f) { return f.channel == channel; }),
               fades_.end());
  volumes_[channel] = volume;
  report({"volume", channel, {}, 0, volume, 0});
  device_.setVolume(channel, volume);
}

float Mixer::volume(int channel) const { return valid(channel) ? volumes_[channel] : 0.0f; }

void Mixer::fadeTo(int channel, float volume, double ms) {
  if (!valid(channel)) return;
  volume = std::clamp(volume, 0.0f, 1.0f);
  fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [&](const Fade& f) { return f.channel == channel; }),
               fades_.end());
  report({"fade", channel, {}, 0, volume, ms});
  // This also keeps a zero duration out of advance, which divides by it.
  if (ms <= 0) {
    volumes_[channel] = volume;
    device_.setVolume(channel, volume);
    return;
  }
  // Starts from the current volume at the last frame's time: a fade from 1 to 0 replaced halfway
  // goes on from 0.5.
  fades_.push_back({channel, now_, ms, volumes_[channel], volume});
}

void Mixer::playOneShot(const SoundRef& sound, std::function<void()> onComplete, Owner owner) {
  takeArrived(sound);
  report({"oneshot", 0, sound ? sound->resourceName : std::string(), 0, 1, 0});
  int channel = -1;
  if (sound && !sound->isSilent()) channel = device_.play(0, sound->clip, 0);
  // A silent or unplayable one-shot completes on the next frame, like a clip of no length.
  oneShots_.push_back({channel, std::move(onComplete), std::move(owner)});
}

// Nothing to call back, so nothing to own it.
void Mixer::playOneShot(const SoundRef& sound) { playOneShot(sound, nullptr, LifetimeToken()); }

void Mixer::stopAll() {
  // One-shots on spare channels play on, and volumes and fades stay as they are.
  for (int channel = 1; channel <= kChannels; ++channel) device_.stop(channel);
}

void Mixer::advance(double nowMs) {
  now_ = nowMs;
  device_.advance(nowMs);
  for (auto it = fades_.begin(); it != fades_.end();) {
    // A fade from 1 to 0 begun at 1000 ms over 500 ms has t = 0.5 and volume 0.5 at 1250 ms. At
    // 1600 ms t is held at 1, the volume lands on 0 and the fade is erased.
    double t = std::min(1.0, (nowMs - it->start) / it->duration);
    float volume = static_cast<float>(it->from + (it->to - it->from) * t);
    volumes_[it->channel] = volume;
    device_.setVolume(it->channel, volume);
    it = t >= 1 ? fades_.erase(it) : it + 1;
  }
  if (oneShots_.empty()) return;
  // Finished one-shots are moved out before their completions run, because a completion may start
  // another one-shot and grow oneShots_. The new one is first checked on the next frame.
  std::vector<OneShot> finished;
  for (auto it = oneShots_.begin(); it != oneShots_.end();) {
    if (it->channel < 0 || !device_.isPlaying(it->channel)) {
      finished.push_back(std::move(*it));
      it = oneShots_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& done : finished)
    if (done.onComplete && done.owner.alive()) done.onComplete();
}

}  // namespace engine
