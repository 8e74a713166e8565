/*
 * Decodes audio clips to mono float samples through SDL_mixer, using the dummy driver unless the
 * environment names another. A MonoMixer must be constructed first and stay alive while decoding,
 * because the mixer converts each clip to the format it opened with. Start-up failures are kept as
 * an error text.
 */
#include "tests/resources/decoded_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace flindle::test {

MonoMixer::MonoMixer(int rate) : rate_(rate) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(rate, AUDIO_S16SYS, 1, 1024) != 0) {
    error_ = Mix_GetError();
    return;
  }
  int opened = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&opened, &format, &channels);
  // decode reads the bytes as single-channel Sint16, so any other format would give wrong samples.
  ok_ = opened == rate && channels == 1 && format == AUDIO_S16SYS;
  if (!ok_) error_ = "the mixer opened in another format";
}

MonoMixer::~MonoMixer() {
  Mix_CloseAudio();
  Mix_Quit();
  SDL_Quit();
}

std::vector<float> MonoMixer::decode(const std::filesystem::path& clip) const {
  Mix_Chunk* chunk = Mix_LoadWAV(clip.c_str());
  // A clip that fails to load gives an empty result.
  if (!chunk) return {};
  const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
  std::vector<float> out(chunk->alen / sizeof(Sint16));
  for (size_t i = 0; i < out.size(); ++i) out[i] = samples[i] / 32768.0f;
  Mix_FreeChunk(chunk);
  return out;
}

const std::filesystem::path& audioFolder() {
  static const std::filesystem::path folder = std::filesystem::path(FLINDLE_RESOURCE_DIR) / "Audio";
  return folder;
}

}  // namespace flindle::test
