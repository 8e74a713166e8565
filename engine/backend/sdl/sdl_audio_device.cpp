#include "engine/backend/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <functional>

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

// A streamed channel's effect: its silent chunk's bytes replaced by the stream's, before the
// channel's volume is applied, in the channel's place in the mix. A channel at volume 0 adds
// nothing to the mix, so its stream is only kept in step.
void fillFromStream(int channel, void* buffer, int bytes, void* stream) {
  auto* loop = static_cast<LoopStream*>(stream);
  if (Mix_Volume(channel, -1) == 0) {
    loop->skip(bytes);
    return;  // the silent chunk's own bytes stay
  }
  loop->read(static_cast<unsigned char*>(buffer), bytes);
}
// SDL_mixer drops a channel's effects when it stops, finishes or starts something else.
void closeStream(int, void* stream) { delete static_cast<LoopStream*>(stream); }

void noEffect(int, void*, int, void*) {}
void runAction(int, void* action) { (*static_cast<const std::function<void()>*>(action))(); }

// Runs action while the mixer's audio thread is held between two passes, so that channels it
// starts begin on the same sample. SDL_mixer 2.6 has no lock of its own to call, but it removes
// an effect, and calls the effect's done callback, holding it.
void betweenMixerPasses(const std::function<void()>& action) {
  if (!Mix_RegisterEffect(MIX_CHANNEL_POST, noEffect, runAction, const_cast<std::function<void()>*>(&action))) {
    action();
    return;
  }
  Mix_UnregisterEffect(MIX_CHANNEL_POST, noEffect);
}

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
                           std::shared_ptr<SdlMixerSession> session, std::shared_ptr<SampleCache> cache,
                           std::size_t decodedBytes)
    : AudioClip(std::move(resourceName), durationMs),
      filePath_(std::move(filePath)),
      decodedBytes_(decodedBytes),
      session_(std::move(session)),
      cache_(std::move(cache)) {}

SdlAudioClip::~SdlAudioClip() {
  if (cache_) cache_->release(*this);
}

SdlAudioDevice::SdlAudioDevice(std::size_t heldSamplesBytes, LoopStreamOpener openStream)
    : session_(std::make_shared<SdlMixerSession>(SdlMixerSession::Driver::Configured)),
      cache_(std::make_shared<SampleCache>(heldSamplesBytes)),
      openStream_(std::move(openStream)) {
  if (!session_->isOpen()) return;
  Mix_AllocateChannels(kAllChannels + 1);
  // Channels 0–40 are only ever played by number, so a request for any channel lands above 40.
  Mix_ReserveChannels(kGameChannels + 1);
  if (openStream_) {
    silence_.assign(4096, 0);
    silentLoop_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
  }
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!session_->isOpen()) return;
  for (int channel = 1; channel <= kAllChannels; ++channel) Mix_HaltChannel(channel);
  if (silentLoop_) Mix_FreeChunk(silentLoop_);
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
  const std::size_t bytes = chunk->alen;
  Mix_FreeChunk(chunk);
  return std::make_shared<SdlAudioClip>(resourceName, ms, filePath, session_, cache_, bytes);
}

// A stream for a long loop on a game channel when one opens, else the clip's samples; with
// neither the channel is stopped.
SdlAudioDevice::Prepared SdlAudioDevice::prepare(int channel, const std::shared_ptr<AudioClip>& clip, int loops) {
  Prepared prepared;
  prepared.channel = channel;
  prepared.loops = loops < -1 ? -1 : loops;
  if (channel != 0 && !isGameChannel(channel)) return prepared;
  auto* sdlClip = dynamic_cast<SdlAudioClip*>(clip.get());
  if (session_->isOpen() && sdlClip) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (silentLoop_ && channel != 0 && prepared.loops == -1 && sdlClip->durationMs() >= kStreamedLoopMs &&
        Mix_QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS)
      prepared.stream = openStream_(sdlClip->filePath(), frequency, channels,
                                    static_cast<long long>(sdlClip->decodedBytes() / (2 * channels)));
    if (!prepared.stream) prepared.chunk = sdlClip->samples();
  }
  if (!prepared.chunk && !prepared.stream && channel != 0) stop(channel);
  return prepared;
}

int SdlAudioDevice::start(Prepared& prepared) {
  int channel = prepared.channel == 0 ? -1 : prepared.channel;
  if (prepared.chunk) return Mix_PlayChannel(channel, prepared.chunk, prepared.loops);
  if (!prepared.stream) return -1;
  // Stopping first drops the effects of what played there; effects set on a stopped channel
  // stay for what it plays next.
  Mix_HaltChannel(channel);
  LoopStream* stream = prepared.stream.release();
  if (!Mix_RegisterEffect(channel, fillFromStream, closeStream, stream)) {
    delete stream;
    return -1;
  }
  int started = Mix_PlayChannel(channel, silentLoop_, -1);
  if (started < 0) Mix_UnregisterAllEffects(channel);
  return started;
}

int SdlAudioDevice::play(int channel, const std::shared_ptr<AudioClip>& clip, int loops) {
  Prepared prepared = prepare(channel, clip, loops);
  int started = start(prepared);
  cache_->trim();
  return started;
}

void SdlAudioDevice::playTogether(const std::vector<ChannelStart>& starts) {
  // Decoded or opened first, then started between two passes of the mixer: on the same sample.
  std::vector<Prepared> prepared;
  prepared.reserve(starts.size());
  for (const ChannelStart& s : starts) prepared.push_back(prepare(s.channel, s.clip, s.loops));
  betweenMixerPasses([&] {
    for (Prepared& p : prepared) start(p);
  });
  cache_->trim();
}

int SdlAudioDevice::streamedChannels() const {
  int streamed = 0;
  for (int channel = 1; silentLoop_ && channel <= kGameChannels; ++channel)
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == silentLoop_) ++streamed;
  return streamed;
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
