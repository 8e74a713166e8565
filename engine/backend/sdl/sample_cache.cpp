/*
 * Decodes clips' samples on demand and keeps the holders in a list ordered by use, beside a
 * running byte total. samples() finds or decodes a chunk and leaves its clip at the back; trim()
 * walks from the front, freeing idle ones through release().
 */
#include "engine/backend/sdl/sample_cache.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "engine/backend/sdl/sdl_audio_device.h"

namespace engine {
namespace {

bool isPlaying(const Mix_Chunk* chunk) {
  int channels = Mix_AllocateChannels(-1);
  // A finished channel still reports its last chunk, so Mix_Playing must be asked too.
  for (int channel = 0; channel < channels; ++channel)
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
  return false;
}

}  // namespace

// Every clip holds the cache, so none is left to free.
SampleCache::~SampleCache() = default;

Mix_Chunk* SampleCache::samples(SdlAudioClip& clip) {
  auto found = std::find(held_.begin(), held_.end(), &clip);
  if (found != held_.end()) {
    // With a, b, c held, asking for a leaves b, c, a.
    std::rotate(found, found + 1, held_.end());
    return clip.chunk_;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(clip.filePath().c_str());
  if (!chunk) return nullptr;
  hold(clip, chunk);
  return chunk;
}

void SampleCache::hold(SdlAudioClip& clip, Mix_Chunk* chunk) {
  clip.chunk_ = chunk;
  held_.push_back(&clip);
  heldBytes_ += chunk->alen;
}

void SampleCache::release(SdlAudioClip& clip) {
  auto found = std::find(held_.begin(), held_.end(), &clip);
  if (found == held_.end()) return;
  held_.erase(found);
  heldBytes_ -= clip.chunk_->alen;
  Mix_FreeChunk(clip.chunk_);  // also halts any channel still playing it
  clip.chunk_ = nullptr;
}

void SampleCache::trim() {
  // Only a playing clip advances i: release() erases at i, which brings the next clip there.
  for (size_t i = 0; heldBytes_ > budget_ && i + 1 < held_.size();) {
    SdlAudioClip& clip = *held_[i];
    if (isPlaying(clip.chunk_)) {
      ++i;
      continue;
    }
    release(clip);
  }
}

}  // namespace engine
