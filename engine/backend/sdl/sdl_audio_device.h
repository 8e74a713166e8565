#pragma once
// Sound through SDL_mixer. Game channels 1–40 are SDL_mixer channels 1–40; channel 0 asks for a
// spare channel above 40. When no audio device can be opened the device stays usable and silent.
// A clip is decoded when loaded, to learn that it plays and how long it is, and let go; from its
// first play its samples are held within the device's budget (sample_cache.h), and decoded again
// when they were let go. A long clip looped forever (music) is streamed instead when the device
// has a stream opener for it (loop_stream.h): it plays a looping silent chunk whose channel effect
// fills in the decoded samples, so the channel's volume, stop and replacement work as for any clip.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/backend/sdl/loop_stream.h"
#include "engine/backend/sdl/sample_cache.h"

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
  // cache is null for a clip known only by its length (no sound could be opened). decodedBytes:
  // its samples' bytes in the open mixer's format, 0 without sound.
  SdlAudioClip(std::string resourceName, double durationMs, std::string filePath,
               std::shared_ptr<SdlMixerSession> session, std::shared_ptr<SampleCache> cache,
               std::size_t decodedBytes = 0);
  ~SdlAudioClip() override;
  SdlAudioClip(const SdlAudioClip&) = delete;
  SdlAudioClip& operator=(const SdlAudioClip&) = delete;

  const std::string& filePath() const { return filePath_; }
  std::size_t decodedBytes() const { return decodedBytes_; }
  // The decoded samples while the cache holds them, else null.
  Mix_Chunk* chunk() const { return chunk_; }
  // The samples, decoded again if they were let go; null without sound.
  Mix_Chunk* samples() { return cache_ ? cache_->samples(*this) : nullptr; }

 private:
  friend class SampleCache;
  std::string filePath_;
  std::size_t decodedBytes_;
  Mix_Chunk* chunk_ = nullptr;
  // Keeps the mixer open until the samples are freed, even when the clip outlives its device.
  std::shared_ptr<SdlMixerSession> session_;
  std::shared_ptr<SampleCache> cache_;
};

class SdlAudioDevice : public AudioDevice {
 public:
  static constexpr int kGameChannels = 40;
  static constexpr int kAllChannels = 64;
  // Samples held beyond those playing: about 16 s of the game's 32 kHz mono clips, the words and
  // effects heard lately, while music loops that have stopped are let go.
  static constexpr std::size_t kHeldSamplesBytes = 1u << 20;
  // Loops at least this long are streamed when they can be: shorter ones cost less held than a
  // decoder does.
  static constexpr double kStreamedLoopMs = 4000;

  // Without an opener every clip is held decoded.
  explicit SdlAudioDevice(std::size_t heldSamplesBytes = kHeldSamplesBytes, LoopStreamOpener openStream = {});
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // False when sound could not be opened and the device is silent.
  bool isOpen() const { return session_->isOpen(); }

  std::shared_ptr<AudioClip> load(const std::string& resourceName, const std::string& filePath) override;
  int play(int channel, const std::shared_ptr<AudioClip>& clip, int loops) override;
  // Every clip is decoded before the first starts, so that none starts a decode later than another.
  void playTogether(const std::vector<ChannelStart>& starts) override;
  void stop(int channel) override;
  bool isPlaying(int channel) override;
  void setVolume(int channel, float volume) override;

  const SampleCache& heldSamples() const { return *cache_; }
  // Channels now playing a streamed loop.
  int streamedChannels() const;

 private:
  // What a channel is to start: held samples or a stream; neither when it only stops.
  struct Prepared {
    int channel = 0;
    int loops = 0;
    Mix_Chunk* chunk = nullptr;
    std::unique_ptr<LoopStream> stream;
  };
  Prepared prepare(int channel, const std::shared_ptr<AudioClip>& clip, int loops);
  int start(Prepared& prepared);
  std::shared_ptr<SdlMixerSession> session_;
  std::shared_ptr<SampleCache> cache_;
  LoopStreamOpener openStream_;
  // The chunk a streamed channel plays: silence its effect writes over, looped forever.
  std::vector<unsigned char> silence_;
  Mix_Chunk* silentLoop_ = nullptr;
};

}  // namespace engine
