#include "engine/backend/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Every clip of the game is 32 kHz mono and clips are held decoded in the mixer's format: mixing in
// the clips' own format loses nothing and keeps them 2.75 times smaller than 44.1 kHz stereo.
constexpr int kFrequency = 32000;
constexpr int kOutputChannels = 1;
constexpr int kChunkSize = 1024;

double bytesToMs(double bytes, int frequency, Uint16 format, int channels) {
  double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  return bytesPerSecond > 0 ? bytes * 1000.0 / bytesPerSecond : -1;
}

double chunkDurationMs(const Mix_Chunk* chunk) {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (!chunk || Mix_QuerySpec(&frequency, &format, &channels) == 0) return -1;
  return bytesToMs(chunk->alen, frequency, format, channels);
}

// Without an open mixer only WAV files can still be measured, from their header and data.
double wavDurationMs(const std::string& filePath) {
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(filePath.c_str(), &spec, &buffer, &length)) return -1;
  double ms = bytesToMs(length, spec.freq, spec.format, spec.channels);
  SDL_FreeWAV(buffer);
  return ms;
}

bool isGameChannel(int channel) { return channel >= 1 && channel <= SdlAudioDevice::kGameChannels; }
bool isAnyChannel(int channel) { return channel >= 1 && channel <= SdlAudioDevice::kAllChannels; }

}  // namespace

SdlMixerSession::SdlMixerSession(Driver driver) {
  const char* configured = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  bool dummy = driver == Driver::DummyUnlessConfigured && (configured == nullptr || *configured == '\0');
  open(dummy);
  // A decoder must not depend on the machine having sound: when the configured driver cannot be
  // opened, decode through the dummy driver after all.
  if (!mixerOpen_ && driver == Driver::DummyUnlessConfigured && !dummy) {
    close();
    open(true);
  }
}

void SdlMixerSession::open(bool forceDummyDriver) {
  // The hint only chooses the driver for this start of the subsystem; it is put back at once so
  // nothing else in the process sees it.
  if (forceDummyDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (forceDummyDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!subsystemStarted_) return;
  // Mix_Init is not counted and Mix_Quit would unload decoders other sessions still use, so the
  // decoders stay loaded until the process ends.
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  mixerOpen_ = Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) == 0;
}

void SdlMixerSession::close() {
  if (mixerOpen_) Mix_CloseAudio();
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixerOpen_ = false;
  subsystemStarted_ = false;
}

SdlMixerSession::~SdlMixerSession() { close(); }

double decodedDurationMs(const SdlMixerSession& session, const std::string& filePath) {
  if (!session.isOpen()) return wavDurationMs(filePath);
  Mix_Chunk* chunk = Mix_LoadWAV(filePath.c_str());
  if (!chunk) return -1;
  double ms = chunkDurationMs(chunk);
  Mix_FreeChunk(chunk);
  return ms;
}

SdlAudioClip::SdlAudioClip(std::string resourceName, double durationMs, std::string filePath,
                           std::shared_ptr<SdlMixerSession> session, std::shared_ptr<SampleCache> cache)
    : AudioClip(std::move(resourceName), durationMs),
      filePath_(std::move(filePath)),
      session_(std::move(session)),
      cache_(std::move(cache)) {}

SdlAudioClip::~SdlAudioClip() {
  if (cache_) cache_->release(*this);
}

SdlAudioDevice::SdlAudioDevice(std::size_t heldSamplesBytes)
    : session_(std::make_shared<SdlMixerSession>(SdlMixerSession::Driver::Configured)),
      cache_(std::make_shared<SampleCache>(heldSamplesBytes)) {
  if (!session_->isOpen()) return;
  Mix_AllocateChannels(kAllChannels + 1);
  // Channels 0–40 are only ever played by number, so a request for any channel lands above 40.
  Mix_ReserveChannels(kGameChannels + 1);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!session_->isOpen()) return;
  for (int channel = 1; channel <= kAllChannels; ++channel) Mix_HaltChannel(channel);
}

std::shared_ptr<AudioClip> SdlAudioDevice::load(const std::string& resourceName, const std::string& filePath) {
  if (!session_->isOpen()) {
    double ms = decodedDurationMs(*session_, filePath);
    if (ms < 0) return nullptr;
    return std::make_shared<SdlAudioClip>(resourceName, ms, filePath, session_, nullptr);
  }
  // Decoded only to learn that it plays and how long it is: the game loads every clip at start,
  // and most are not heard for a while.
  Mix_Chunk* chunk = Mix_LoadWAV(filePath.c_str());
  if (!chunk) return nullptr;
  double ms = std::max(0.0, chunkDurationMs(chunk));
  Mix_FreeChunk(chunk);
  return std::make_shared<SdlAudioClip>(resourceName, ms, filePath, session_, cache_);
}

// The clip's samples when it can start on the channel; otherwise the channel is stopped and null.
Mix_Chunk* SdlAudioDevice::startableSamples(int channel, const std::shared_ptr<AudioClip>& clip) {
  if (channel != 0 && !isGameChannel(channel)) return nullptr;
  auto* sdlClip = dynamic_cast<SdlAudioClip*>(clip.get());
  Mix_Chunk* chunk = session_->isOpen() && sdlClip ? sdlClip->samples() : nullptr;
  if (!chunk && channel != 0) stop(channel);
  return chunk;
}

int SdlAudioDevice::start(int channel, Mix_Chunk* chunk, int loops) {
  if (loops < -1) loops = -1;
  return Mix_PlayChannel(channel == 0 ? -1 : channel, chunk, loops);
}

int SdlAudioDevice::play(int channel, const std::shared_ptr<AudioClip>& clip, int loops) {
  Mix_Chunk* chunk = startableSamples(channel, clip);
  if (!chunk) return -1;
  int started = start(channel, chunk, loops);
  cache_->trim();
  return started;
}

void SdlAudioDevice::playTogether(const std::vector<ChannelStart>& starts) {
  std::vector<Mix_Chunk*> chunks;
  chunks.reserve(starts.size());
  for (const ChannelStart& s : starts) chunks.push_back(startableSamples(s.channel, s.clip));
  // Decoded first, so the starts follow each other within microseconds, as held clips always did.
  for (size_t i = 0; i < starts.size(); ++i)
    if (chunks[i]) start(starts[i].channel, chunks[i], starts[i].loops);
  cache_->trim();
}

void SdlAudioDevice::stop(int channel) {
  if (session_->isOpen() && isAnyChannel(channel)) Mix_HaltChannel(channel);
}

bool SdlAudioDevice::isPlaying(int channel) {
  return session_->isOpen() && isAnyChannel(channel) && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::setVolume(int channel, float volume) {
  if (!session_->isOpen() || !isAnyChannel(channel)) return;
  volume = std::clamp(volume, 0.0f, 1.0f);
  Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

}  // namespace engine
