#pragma once
// The game's audio mixer: clips loaded by resource name ("Audio/…"), numbered channels 1 to 40,
// volume fades that do not stop the channel, and a one-shot player with a completion. A clip that
// cannot be loaded is a silent clip: playing it stops its channel and plays nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/base/lifetime.h"

namespace engine {

class Resources;
class Diagnostics;

// A clip as the game holds it; `clip` is null for a silent clip.
struct Sound {
  std::string resourceName;
  std::shared_ptr<AudioClip> clip;
  bool isSilent() const { return !clip; }
};
using SoundRef = std::shared_ptr<const Sound>;

// What the mixer did, for recorders and tests.
struct AudioOperation {
  std::string op;  // play, stop, volume, fade, oneshot
  int channel = 0;
  std::string clip;
  int loops = 0;
  float volume = 0;
  double ms = 0;
};

class Mixer {
 public:
  static constexpr int kChannels = 40;

  Mixer(AudioDevice& device, const Resources& resources, Diagnostics& diagnostics);

  // A clip still arriving (Resources::isArriving) is silent until its file is there: it is looked
  // up again each time it is played.
  SoundRef load(const std::string& resourceName);

  // Plays on channel 1–40 (loops: 0 once, -1 forever), at the channel's current volume.
  void play(const SoundRef& sound, int channel, int loops = 0);
  struct Layer {
    SoundRef sound;
    int channel = 0;
    int loops = 0;
  };
  // Each as play() would, all starting on the same sample: layers of one piece of music.
  void playTogether(const std::vector<Layer>& layers);
  void stop(int channel);
  bool isPlaying(int channel);
  void setVolume(int channel, float volume);
  float volume(int channel) const;
  // Brings the volume to 0 over ms; the clip keeps playing. 0 ms silences at once.
  void fadeOut(int channel, double ms) { fadeTo(channel, 0, ms); }
  // Brings the volume to `volume` over ms, in a straight line from where it is now.
  void fadeTo(int channel, float volume, double ms);
  // Plays once on a spare channel and calls onComplete (on the event thread) when it has ended,
  // unless its owner has gone by then.
  void playOneShot(const SoundRef& sound, std::function<void()> onComplete, Owner owner);
  void playOneShot(const SoundRef& sound);
  void stopAll();

  // Reserving is a no-op bookkeeping step: channels 1–40 are always the game's own.
  void reserveChannels(int count) { reserved_ = count; }
  int reservedChannels() const { return reserved_; }

  // Advances fades and one-shot completions; called once a frame.
  void advance(double nowMs);

  void setObserver(std::function<void(const AudioOperation&)> observer) { observer_ = std::move(observer); }

 private:
  struct Fade {
    int channel;
    double start;
    double duration;
    float from;
    float to;
  };
  struct OneShot {
    int channel;
    std::function<void()> onComplete;
    Owner owner;
  };
  bool valid(int channel) const { return channel >= 1 && channel <= kChannels; }
  // play()'s bookkeeping; the clip to start, or null when the channel is only stopped.
  std::shared_ptr<AudioClip> prepareChannel(const SoundRef& sound, int channel, int loops);
  // Loads a still arriving clip whose file has come; its silence otherwise.
  void takeArrived(const SoundRef& sound);
  void report(AudioOperation op) {
    if (observer_) observer_(op);
  }
  AudioDevice& device_;
  const Resources& resources_;
  Diagnostics& diagnostics_;
  std::vector<float> volumes_;
  std::vector<Fade> fades_;
  std::vector<OneShot> oneShots_;
  std::vector<std::shared_ptr<Sound>> arriving_;
  std::function<void(const AudioOperation&)> observer_;
  double now_ = 0;
  int reserved_ = 0;
};

}  // namespace engine
