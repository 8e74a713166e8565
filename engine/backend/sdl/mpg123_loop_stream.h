#pragma once
// MP3 loops streamed through libmpg123, the decoder SDL_mixer itself reads MP3 with, set up as
// SDL_mixer sets it up, so the samples are the ones a held clip would have.
#include <memory>
#include <string>

#include "engine/backend/sdl/loop_stream.h"

namespace engine {

// Null unless the file is an MP3 already at the mixer's frequency and channel count (anything
// else SDL_mixer converts on its own, and is held decoded instead). A LoopStreamOpener.
std::unique_ptr<LoopStream> openMpg123LoopStream(const std::string& filePath, int frequency, int channels,
                                                 long long passSamples);

}  // namespace engine
