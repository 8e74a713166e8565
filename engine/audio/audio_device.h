#pragma once
// What a backend supplies for sound: decoded clips and mixer channels 1 to 40, plus spare
// channels above them for one-shot sounds. All calls come from the event thread.
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A loaded clip. Backends derive from it to keep their decoded data.
class AudioClip {
 public:
  explicit AudioClip(std::string resourceName, double durationMs)
      : resourceName_(std::move(resourceName)), durationMs_(durationMs) {}
  virtual ~AudioClip() = default;
  const std::string& resourceName() const { return resourceName_; }
  double durationMs() const { return durationMs_; }

 private:
  std::string resourceName_;
  double durationMs_;
};

// One clip to start on a channel, as play() takes it.
struct ChannelStart {
  int channel = 0;
  std::shared_ptr<AudioClip> clip;
  int loops = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // nullptr when the file cannot be decoded.
  virtual std::shared_ptr<AudioClip> load(const std::string& resourceName, const std::string& filePath) = 0;
  // loops: 0 plays once, n plays n + 1 times, -1 forever. Channel 0 asks for any spare channel
  // above 40; the channel used is returned (-1 when none).
  virtual int play(int channel, const std::shared_ptr<AudioClip>& clip, int loops) = 0;
  // Starts clips on game channels so that they begin on the same sample (the layers of one piece
  // of music), each as play() would.
  virtual void playTogether(const std::vector<ChannelStart>& starts) {
    for (const ChannelStart& start : starts) play(start.channel, start.clip, start.loops);
  }
  virtual void stop(int channel) = 0;
  virtual bool isPlaying(int channel) = 0;
  virtual void setVolume(int channel, float volume) = 0;
  // Called once a frame with the engine clock, so a device on virtual time can follow it.
  virtual void advance(double nowMs) { (void)nowMs; }
};

}  // namespace engine
