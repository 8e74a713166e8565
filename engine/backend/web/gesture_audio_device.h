#pragma once
// Sound that waits for the page's first gesture: browsers keep audio suspended until then. Until
// it comes, a looping clip (the menu music) is remembered per channel instead of played, so that
// it starts from its beginning when sound starts; a clip played once before then is dropped, since
// the browser would either swallow it or play it late over what follows. Nothing is played twice.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {

class GestureAudioDevice : public AudioDevice {
 public:
  explicit GestureAudioDevice(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

  // The page has had its gesture: the remembered loops start now, and later plays go through.
  void start();
  bool started() const { return started_; }

  std::shared_ptr<AudioClip> load(const std::string& resourceName, const std::string& filePath) override;
  int play(int channel, const std::shared_ptr<AudioClip>& clip, int loops) override;
  void stop(int channel) override;
  bool isPlaying(int channel) override;
  void setVolume(int channel, float volume) override;
  void advance(double nowMs) override { device_->advance(nowMs); }

 private:
  struct Waiting {
    std::shared_ptr<AudioClip> clip;
    int loops = -1;
  };
  std::unique_ptr<AudioDevice> device_;
  bool started_ = false;
  std::map<int, Waiting> waiting_;  // by game channel, before the gesture
};

}  // namespace engine
