#pragma once
// Sound through SDL_mixer. Game channels 1–40 are SDL_mixer channels 1–40; channel 0 asks for a
// spare channel above 40. When no audio device can be opened the device stays usable and silent.
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;

namespace engine {

// One hold on SDL's audio subsystem and on SDL_mixer's open device. SDL and SDL_mixer count
// both, so each holder opens and closes its own and several may live in one process.
class SdlMixerSession {
 public:
  enum class Driver {
    Configured,            // whatever SDL_AUDIODRIVER or the platform picks
    DummyUnlessConfigured  // decoding only: the dummy driver when nothing is configured or
                           // the configured one cannot be opened
  };
  explicit SdlMixerSession(Driver driver);
  ~SdlMixerSession();
  SdlMixerSession(const SdlMixerSession&) = delete;
  SdlMixerSession& operator=(const SdlMixerSession&) = delete;

  bool isOpen() const { return mixerOpen_; }

 private:
  void open(bool forceDummyDriver);
  void close();

  bool subsystemStarted_ = false;
  bool mixerOpen_ = false;
};

// Length in ms of a sound file as decoded to the open mixer's format; falls back to reading a
// WAV header when the mixer is closed. Negative when the file cannot be decoded.
double decodedDurationMs(const SdlMixerSession& session, const std::string& filePath);

class SdlAudioClip : public AudioClip {
 public:
  // Takes ownership of chunk (may be null for a clip known only by its length).
  SdlAudioClip(std::string resourceName, double durationMs, Mix_Chunk* chunk, std::shared_ptr<SdlMixerSession> session);
  ~SdlAudioClip() override;
  SdlAudioClip(const SdlAudioClip&) = delete;
  SdlAudioClip& operator=(const SdlAudioClip&) = delete;

  Mix_Chunk* chunk() const { return chunk_; }

 private:
  Mix_Chunk* chunk_;
  // Keeps the mixer open until the chunk is freed, even when the clip outlives its device.
  std::shared_ptr<SdlMixerSession> session_;
};

class SdlAudioDevice : public AudioDevice {
 public:
  static constexpr int kGameChannels = 40;
  static constexpr int kAllChannels = 64;

  SdlAudioDevice();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // False when sound could not be opened and the device is silent.
  bool isOpen() const { return session_->isOpen(); }

  std::shared_ptr<AudioClip> load(const std::string& resourceName, const std::string& filePath) override;
  int play(int channel, const std::shared_ptr<AudioClip>& clip, int loops) override;
  void stop(int channel) override;
  bool isPlaying(int channel) override;
  void setVolume(int channel, float volume) override;

 private:
  std::shared_ptr<SdlMixerSession> session_;
};

}  // namespace engine
